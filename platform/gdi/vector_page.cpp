// Printed pages as vector PDF through cairo's PDF surface: the document and
// its page canvases, painting paths as the GDI's brushes and raster
// operations paint pixels, the raster's pixels where PDF has no such
// operation, images, and text in the embedded fonts of the raster's faces.
#include "platform/gdi/vector_page.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>

#include "platform/fault_points.h"
#include "platform/gdi/font_engine.h"

namespace {

// A COLORREF pixel (red in the low byte) as cairo's native RGB word.
uint32_t cairoPixel(uint32_t pixel) { return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF); }

void setColor(cairo_t* canvas, uint32_t pixel) {
  cairo_set_source_rgb(canvas, (pixel & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0, ((pixel >> 16) & 0xFF) / 255.0);
}

// What a ROP2 makes of one pen colour on a vector page.
enum class RopEffect { Paint, Keep, ReadsPage };

// The effect of `rop2` with pen `pen`: Paint (with `result` the colour it
// gives on any page), Keep (the page stays as it is) or ReadsPage. Raster
// operations work bit by bit, so black and white destinations decide.
RopEffect ropEffect(int rop2, uint32_t pen, uint32_t& result) {
  uint32_t onBlack = applyRop2(rop2, pen, 0);
  uint32_t onWhite = applyRop2(rop2, pen, 0xFFFFFF);
  if (onBlack == onWhite) {
    result = onBlack;
    return RopEffect::Paint;
  }
  return onBlack == 0 && onWhite == 0xFFFFFF ? RopEffect::Keep : RopEffect::ReadsPage;
}

// An 8×8 pattern brush (a hatch, or a bitmap's pattern) as a repeating
// cairo pattern aligned to the brush origin: a tile of vector rectangles,
// one for each run of like pixels in a row, in the colours `rop2` gives
// them, the transparent pixels left out. Null when the operation reads the
// page for any of its pixels.
cairo_pattern_t* patternSource(const BrushPaint& brush, int rop2) {
  cairo_rectangle_t cell{0, 0, 8, 8};
  cairo_surface_t* tile = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &cell);
  cairo_t* canvas = cairo_create(tile);
  bool readsPage = false;
  for (int y = 0; y < 8 && !readsPage; ++y)
    for (int x = 0; x < 8;) {
      int start = x++;
      uint32_t pixel = brush.pattern[y * 8 + start];
      bool opaque = brush.opaque[y * 8 + start];
      while (x < 8 && brush.opaque[y * 8 + x] == opaque && (!opaque || brush.pattern[y * 8 + x] == pixel)) ++x;
      if (!opaque) continue;
      uint32_t color = 0;
      RopEffect effect = ropEffect(rop2, pixel, color);
      readsPage = readsPage || effect == RopEffect::ReadsPage;
      if (effect != RopEffect::Paint) continue;
      setColor(canvas, color);
      cairo_rectangle(canvas, start, y, x - start, 1);
      cairo_fill(canvas);
    }
  cairo_destroy(canvas);
  if (readsPage) {
    cairo_surface_destroy(tile);
    return nullptr;
  }
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
  cairo_surface_destroy(tile);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_matrix_t toTile;
  cairo_matrix_init_translate(&toTile, -brush.origin.x, -brush.origin.y);
  cairo_pattern_set_matrix(pattern, &toTile);
  return pattern;
}

// An opaque cairo image of COLORREF pixels.
cairo_surface_t* imageOf(const uint32_t* pixels, int width, int height, std::size_t pixelStride) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(image);
  auto* data = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    const uint32_t* in = pixels + y * pixelStride;
    for (int x = 0; x < width; ++x) row[x] = cairoPixel(in[x]);
  }
  cairo_surface_mark_dirty(image);
  return image;
}

// Windows-1252 text as UTF-8, with how many bytes each character took.
std::string utf8Of(const uint8_t* text, std::size_t length, std::vector<cairo_text_cluster_t>& clusters) {
  std::string result;
  for (std::size_t i = 0; i < length; ++i) {
    uint32_t code = unicodeOfAnsi(text[i]);
    std::size_t before = result.size();
    if (code < 0x80) {
      result += static_cast<char>(code);
    } else if (code < 0x800) {
      result += static_cast<char>(0xC0 | (code >> 6));
      result += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      result += static_cast<char>(0xE0 | (code >> 12));
      result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (code & 0x3F));
    }
    clusters.push_back({static_cast<int>(result.size() - before), 1});
  }
  return result;
}

}  // namespace

VectorDocument::~VectorDocument() { abandon(); }

bool VectorDocument::open(const std::string& path, double paperWidth, double paperHeight, POINT offset, int dpi) {
  abandon();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  writeFailed_ = false;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&VectorDocument::writeBytes, this, paperWidth, paperHeight);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  surface_ = surface;
  offset_ = offset;
  scale_ = 72.0 / dpi;
  startCanvas();
  return true;
}

cairo_status_t VectorDocument::writeBytes(void* document, const unsigned char* data, unsigned int length) {
  auto* self = static_cast<VectorDocument*>(document);
  if (faultShouldFail(FaultPoint::PrintOutput) || std::fwrite(data, 1, length, self->file_) != length)
    self->writeFailed_ = true;
  return self->writeFailed_ ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

void VectorDocument::startCanvas() {
  canvas_ = cairo_create(surface_);
  cairo_scale(canvas_, scale_, scale_);
  cairo_translate(canvas_, offset_.x, offset_.y);
}

bool VectorDocument::endPage(int copies) {
  if (!canvas_) return false;
  for (int copy = 1; copy < copies; ++copy) cairo_copy_page(canvas_);
  cairo_show_page(canvas_);
  bool ok = cairo_status(canvas_) == CAIRO_STATUS_SUCCESS && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(canvas_);
  startCanvas();
  return ok;
}

bool VectorDocument::close() {
  if (!surface_) return false;
  // The page under way, empty after the last endPage, is never shown.
  cairo_destroy(canvas_);
  canvas_ = nullptr;
  cairo_surface_finish(surface_);
  bool ok = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS && !writeFailed_;
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  // The last buffered bytes reach the disk only here.
  if (std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  return ok;
}

void VectorDocument::abandon() {
  if (!surface_) return;
  close();
}

PageDrawing::PageDrawing(DeviceContext& dc) : dc_(dc), canvas_(vectorCanvas(dc)) {
  if (!canvas_) return;
  cairo_save(canvas_);
  cairo_new_path(canvas_);
  const std::vector<RECT>& clip = dc.clipRects();
  bool wholePage = clip.size() == 1 && clip[0].left <= 0 && clip[0].top <= 0 && clip[0].right >= dc.caps.horzRes &&
                   clip[0].bottom >= dc.caps.vertRes;
  if (wholePage) return;
  for (const RECT& rect : clip) addRectPath(canvas_, rect);
  cairo_clip(canvas_);
}

PageDrawing::~PageDrawing() {
  if (canvas_) cairo_restore(canvas_);
}

void PageDrawing::fill(uint32_t color, int rop2, cairo_fill_rule_t rule) {
  BrushPaint paint;
  paint.kind = BrushPaint::Solid;
  paint.color = color;
  fill(paint, rop2, rule);
}

void PageDrawing::fill(const BrushPaint& brush, int rop2, cairo_fill_rule_t rule) {
  if (!canvas_) return;
  cairo_set_fill_rule(canvas_, rule);
  if (brush.kind == BrushPaint::None) {
    cairo_new_path(canvas_);
    return;
  }
  if (brush.kind == BrushPaint::Pattern) {
    cairo_pattern_t* source = patternSource(brush, rop2);
    if (!source) {
      showRaster(rule);
      return;
    }
    cairo_set_source(canvas_, source);
    cairo_pattern_destroy(source);
    cairo_fill(canvas_);
    return;
  }
  uint32_t color = 0;
  switch (ropEffect(rop2, brush.color, color)) {
    case RopEffect::Keep: cairo_new_path(canvas_); return;
    case RopEffect::ReadsPage: showRaster(rule); return;
    case RopEffect::Paint:
      setColor(canvas_, color);
      cairo_fill(canvas_);
      return;
  }
}

void PageDrawing::showRaster(cairo_fill_rule_t rule) {
  if (!canvas_) return;
  cairo_save(canvas_);
  cairo_set_fill_rule(canvas_, rule);
  cairo_clip(canvas_);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  cairo_clip_extents(canvas_, &x0, &y0, &x1, &y1);
  const Surface& page = *dc_.surface;
  int left = std::max(0, static_cast<int>(std::floor(x0)) + dc_.origin.x);
  int top = std::max(0, static_cast<int>(std::floor(y0)) + dc_.origin.y);
  int right = std::min(page.width, static_cast<int>(std::ceil(x1)) + dc_.origin.x);
  int bottom = std::min(page.height, static_cast<int>(std::ceil(y1)) + dc_.origin.y);
  if (left < right && top < bottom) {
    cairo_surface_t* image = imageOf(page.row(top) + left, right - left, bottom - top, static_cast<std::size_t>(page.width));
    cairo_set_source_surface(canvas_, image, left - dc_.origin.x, top - dc_.origin.y);
    cairo_pattern_set_filter(cairo_get_source(canvas_), CAIRO_FILTER_NEAREST);
    cairo_paint(canvas_);
    cairo_surface_destroy(image);
  }
  cairo_restore(canvas_);
  cairo_new_path(canvas_);
}

void PageDrawing::showImage(const uint32_t* pixels, int width, int height, const cairo_matrix_t& toPixels) {
  if (!canvas_ || width <= 0 || height <= 0) return;
  cairo_surface_t* image = imageOf(pixels, width, height, static_cast<std::size_t>(width));
  cairo_pattern_t* source = cairo_pattern_create_for_surface(image);
  cairo_surface_destroy(image);
  cairo_pattern_set_matrix(source, &toPixels);
  cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
  cairo_set_source(canvas_, source);
  cairo_pattern_destroy(source);
  cairo_fill(canvas_);
}

int rop2OfPatternRop(uint8_t rop3) {
  // ROP3 bit P·4 + S·2 + D holds the result for those inputs; S is 1 here.
  auto bit = [&](int index) { return (rop3 >> index) & 1; };
  return 1 + (bit(7) << 3 | bit(6) << 2 | bit(3) << 1 | bit(2));
}

void addRectPath(cairo_t* canvas, const RECT& rect) {
  cairo_rectangle(canvas, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void addPolygonPath(cairo_t* canvas, const std::vector<POINT>& points) {
  if (points.empty()) return;
  cairo_move_to(canvas, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(canvas, points[i].x, points[i].y);
  cairo_close_path(canvas);
}

void drawPageText(DeviceContext& dc, const RealizedFont& font, const std::vector<POINT>& pens,
                  const std::vector<int>& advances, const uint8_t* text, uint32_t color) {
  PageDrawing page(dc);
  if (!page) return;
  cairo_t* canvas = page.canvas();
  const FontOutline& outline = font.outline();
  const TEXTMETRIC& metrics = font.metrics();
  double cosine = std::cos(font.escapementRadians), sine = std::sin(font.escapementRadians);
  // A point `along` the baseline and `down` from it, from a pen.
  auto at = [&](POINT pen, double along, double down) {
    return std::pair<double, double>{pen.x + along * cosine + down * sine, pen.y - along * sine + down * cosine};
  };
  std::vector<cairo_glyph_t> glyphs;
  std::vector<uint8_t> shown;
  bool hidden = false;
  for (std::size_t i = 0; i < pens.size(); ++i) {
    uint8_t code = text[i];
    if (code < 0x20) continue;
    auto [cx, cy] = at(pens[i], advances[i] / 2.0, metrics.tmHeight / 2.0 - metrics.tmAscent);
    bool inside = false;
    for (const RECT& rect : dc.clipRects())
      inside = inside || (cx >= rect.left && cx < rect.right && cy >= rect.top && cy < rect.bottom);
    if (inside && outline.face) {
      if (outline.glyphs[code] == 0) continue;
      auto [x, y] = at(pens[i], outline.shift[code], 0);
      glyphs.push_back({outline.glyphs[code], x, y});
      shown.push_back(code);
      continue;
    }
    // The character's cell, whose pixels stand in for it.
    auto [x0, y0] = at(pens[i], 0, -metrics.tmAscent);
    auto [x1, y1] = at(pens[i], advances[i], -metrics.tmAscent);
    auto [x2, y2] = at(pens[i], advances[i], metrics.tmDescent);
    auto [x3, y3] = at(pens[i], 0, metrics.tmDescent);
    cairo_move_to(canvas, x0, y0);
    cairo_line_to(canvas, x1, y1);
    cairo_line_to(canvas, x2, y2);
    cairo_line_to(canvas, x3, y3);
    cairo_close_path(canvas);
    hidden = true;
  }
  if (hidden) page.showRaster();
  if (glyphs.empty()) return;
  cairo_set_font_face(canvas, outline.face);
  cairo_matrix_t matrix;
  cairo_matrix_init_rotate(&matrix, -font.escapementRadians);
  cairo_matrix_scale(&matrix, outline.emX, outline.emY);
  cairo_set_font_matrix(canvas, &matrix);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(canvas, options);
  cairo_font_options_destroy(options);
  setColor(canvas, color);
  std::vector<cairo_text_cluster_t> clusters;
  std::string utf8 = utf8Of(shown.data(), shown.size(), clusters);
  cairo_show_text_glyphs(canvas, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(), static_cast<int>(glyphs.size()),
                         clusters.data(), static_cast<int>(clusters.size()), cairo_text_cluster_flags_t(0));
}
