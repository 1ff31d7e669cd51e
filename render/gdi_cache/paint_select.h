// Selecting an object's font, brush and pen from the report's GDI cache into
// the paint context's DC, and setting background mode and colours, each
// skipped when the context already holds the value.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

struct BackgroundPair;
struct BrushSpec;
struct FontSpec;
struct PaintContext;
struct PenSpec;
struct ReportObject;

// Selects the object's font into pc's hdc (measureOnly 0), or makes sure its
// cache entry has a font and metrics for a display DC without leaving it
// selected (measureOnly 1). A dynamic record is looked up anew for the
// report's evalRow. Returns 1 when a font was found or made, 0 when GDI made
// none.
int16_t gfPaintSelectFont(ReportObject* report, FontSpec* font, PaintContext* pc, int measureOnly);

// Selects the object's brush: hatch values 0 to 5 are hatched brushes, 6 a
// solid one, any other value (7 is transparent) the stock NULL_BRUSH. A
// nested child report takes the brushes of its top control.
void gfPaintSelectBrush(ReportObject* report, BrushSpec* brush, PaintContext* pc);

// Selects the object's pen: styles 1 to 6 are GDI's dash, dot, dash-dot,
// dash-dot-dot, null and inside-frame styles, any other value solid; a width
// of 0 or less draws one pixel. A nested child report takes the pens of its
// top control.
void gfPaintSelectPen(ReportObject* report, PenSpec* pen, PaintContext* pc);

// Whether the background pair shows what lies behind the object: when the
// object gives neither background attribute, when the mode is 1, or when the
// colour has the transparent flag. Every other mode, 0 included, is opaque.
bool gfPaintBackgroundIsTransparent(ReportObject* report, const BackgroundPair* background);

// Sets the background mode (transparent as gfPaintBackgroundIsTransparent
// says, else opaque) and colour.
void gfPaintSetBackground(ReportObject* report, const BackgroundPair* background, PaintContext* pc);

// Sets the text colour given as a colour value.
void gfPaintSetTextColor(ReportObject* report, uint32_t colour, PaintContext* pc);

// Puts `hdc` in MM_TEXT, as every DC the engine draws or measures on is.
void gfPaintSetMapMode(ReportObject* report, HDC hdc);
