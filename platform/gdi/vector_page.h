// Printed pages as vector PDF. A printer DC draws every figure into its page
// raster and, while a document is open, the same figure onto the page's
// cairo canvas: paths for shapes, text in its fonts, images for bitmaps, the
// DC's clip as a clip path. Where a raster operation has no PDF equivalent
// (XOR and the other operations that read the page), the canvas shows the
// raster's own pixels of the area instead. Internal to the GDI.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi/dc_state.h"
#include "platform/gdi/raster.h"

class RealizedFont;

// One PDF document of pages `paperWidth` × `paperHeight` points whose canvas
// coordinates are device pixels of a printer's printable area: `dpi` pixels
// an inch, device (0, 0) at `offset` pixels from the paper's top-left.
class VectorDocument {
 public:
  VectorDocument() = default;
  ~VectorDocument();
  VectorDocument(const VectorDocument&) = delete;
  VectorDocument& operator=(const VectorDocument&) = delete;

  // Starts the document at `path`. False when the file cannot be created;
  // the document then stays closed. The file's bytes go through
  // FaultPoint::PrintOutput, so that a test can fill the disk.
  bool open(const std::string& path, double paperWidth, double paperHeight, POINT offset, int dpi);
  bool isOpen() const { return canvas_ != nullptr; }
  // The current page's canvas; null while closed.
  cairo_t* canvas() const { return canvas_; }
  // Ends the current page, shown `copies` times (at least once), and starts
  // the next. False when writing failed.
  bool endPage(int copies);
  // Writes the document out and closes it. False when anything failed, a
  // byte not written or the file not closed cleanly: the file then holds a
  // document without its end, which the caller removes.
  bool close();
  // Closes the document as it stands, for one that is being thrown away.
  void abandon();

 private:
  void startCanvas();
  static cairo_status_t writeBytes(void* document, const unsigned char* data, unsigned int length);

  std::FILE* file_ = nullptr;
  bool writeFailed_ = false;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* canvas_ = nullptr;
  POINT offset_{0, 0};
  double scale_ = 1;
};

// The vector canvas the DC's drawing also goes to, or null when the DC is
// not a printer DC with a document open (printer.cpp).
cairo_t* vectorCanvas(const DeviceContext& dc);

// Drawing on the DC's vector canvas, clipped to the DC's clip, for one
// figure: the canvas's state is restored when the drawing ends. Does
// nothing (tests false) when the DC has no vector canvas. Every figure is
// drawn into the raster first, so that a fallback finds its pixels there.
class PageDrawing {
 public:
  explicit PageDrawing(DeviceContext& dc);
  ~PageDrawing();
  PageDrawing(const PageDrawing&) = delete;
  PageDrawing& operator=(const PageDrawing&) = delete;
  explicit operator bool() const { return canvas_ != nullptr; }
  cairo_t* canvas() const { return canvas_; }

  // Paints the current path, filled under `rule`, as `brush` paints pixels
  // through `rop2`, and clears the path: a colour the operation gives
  // whatever the page holds is painted, an operation that keeps the page
  // paints nothing, and any other shows the raster's pixels in the path.
  void fill(const BrushPaint& brush, int rop2, cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING);
  void fill(uint32_t color, int rop2, cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING);
  // Shows the raster's pixels inside the current path and clears the path.
  void showRaster(cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING);
  // Shows `pixels` (`width` × `height` COLORREF values, rows top down)
  // mapped by `toPixels` from canvas coordinates, inside the current path,
  // which it clears.
  void showImage(const uint32_t* pixels, int width, int height, const cairo_matrix_t& toPixels);

 private:
  DeviceContext& dc_;
  cairo_t* canvas_ = nullptr;
};

// The ROP2 that a ternary raster operation without a source is: the same
// function of pattern (as pen) and destination.
int rop2OfPatternRop(uint8_t rop3);

// Adds the device rectangle to the canvas's path.
void addRectPath(cairo_t* canvas, const RECT& rect);
// Adds the closed polygon of device points to the canvas's path.
void addPolygonPath(cairo_t* canvas, const std::vector<POINT>& points);

// Draws a run of text on the DC's vector canvas, when it has one: code
// `text[i]` with its pen at `pens[i]` (device pixels on the baseline) and
// advance `advances[i]`, in `font` and colour `color`. Only characters whose
// cell centre lies inside the DC's clip become text; the visible parts of
// the others, and all of a run in a font without outlines, show the
// raster's pixels. Control characters draw nothing.
void drawPageText(DeviceContext& dc, const RealizedFont& font, const std::vector<POINT>& pens,
                  const std::vector<int>& advances, const uint8_t* text, uint32_t color);
