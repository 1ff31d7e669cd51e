// Pictures that painters load by a name a report gives: a picture file named
// by a bitmap-typed computed field, a column's value or a `filename`
// attribute. A report may come from a web page, so a name is loaded only
// when it is a plain relative name that the untrusted-content policy allows,
// or a library entry of the report.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

struct CompiledExpr;
struct ImageObject;
struct ObjectRecord;
struct PaintContext;
struct ReportObject;

// True when `name` may be loaded for a report: not empty, not absolute (no
// leading slash or backslash, no drive letter), no UNC name, and no ".."
// among its parts.
bool gfPaintPictureNameAllowed(const char* name);

// What a picture is loaded with besides its name: the colour that is drawn
// transparent, when any.
struct PictureOptions {
  uint32_t transparentColour;  // used when hasTransparent
  bool hasTransparent;
};

// Loads the picture `name` for `hdc` at width x height through the image
// loader, from an entry of the report's libraries when one has it (through
// the report's owner when it has one), else from the file; the loader opens
// files only where the untrusted-content policy allows;
// null when the name is refused or nothing loads. The caller frees it with
// shImageFree.
ImageObject* gfPaintLoadPicture(ReportObject* report, HDC hdc, const char* name, int32_t width, int32_t height,
                                const PictureOptions& options);

// Draws a loaded picture with its top-left corner at (x, y); while the
// report prints, through masks (shImageDrawMasked).
void gfPaintDrawPicture(ReportObject* report, PaintContext* pc, ImageObject* image, int x, int y);

// Loads `name` at the size of `rect`, draws it at the rectangle's corner and
// frees it: the one-draw pictures of computed fields and picture columns.
void gfPaintPictureOnce(ReportObject* report, PaintContext* pc, const char* name, const RECT* rect);

// Draws column `object` of primary row `row` as the picture `fileName` at
// the column's rectangle for that row; nothing when it does not load.
void gfPaintColumnPicture(ReportObject* report, PaintContext* pc, int32_t row, ObjectRecord* object,
                          const char* fileName);

// The picture attributes of a bitmap object or a button.
struct PictureAttributes {
  CompiledExpr* fileName;
  CompiledExpr* transparentColor;
  CompiledExpr* page;
  CompiledExpr* rotation;
};

// The picture an object keeps in `kept`, loaded at width x height for the
// report's evalRow when it keeps none; null when it does not load.
ImageObject* gfPaintKeptPicture(ReportObject* report, HDC hdc, ImageObject** kept, const PictureAttributes& picture,
                                int32_t width, int32_t height);

// After drawing: frees the kept picture when any of its attributes holds an
// expression, so that the next row loads its own.
void gfPaintReleaseRowPicture(ImageObject** kept, const PictureAttributes& picture);
