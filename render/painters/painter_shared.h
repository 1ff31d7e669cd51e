// What every painter shares: an object's window rectangle for the band
// instance being drawn, the test against the region being updated, the
// highlight of selected detail rows, the draw-text flags of alignment and
// line height, and the text output with its opaque and rotated routes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/gdi.h"

struct CompiledExpr;
struct ObjectRecord;
struct PaintContext;
struct ReportObject;

// The position attributes an object's rectangle is computed from.
struct PaintPlacement {
  CompiledExpr* x;
  CompiledExpr* y;
  CompiledExpr* width;
  CompiledExpr* height;
};

// The object's window rectangle for the report's evalRow: x after its left
// neighbours for `slideRow` when it slides left, y below its upper
// neighbours for `slideRow` when it slides up, and, with `autosize` set and
// the object's height.autosize flag on, its content's height for
// `autosizeRow`. Every side is kept within -32767 ... 32767.
RECT gfPaintObjectRect(ReportObject* report, PaintContext* pc, ObjectRecord* object, const PaintPlacement& at,
                       int32_t slideRow, int32_t autosizeRow, bool autosize);

// True when `rect` is to be drawn: always during metafile output and when
// the context has no update region, else when it meets the region.
bool gfPaintRectNeedsPaint(const PaintContext* pc, const RECT* rect);

// True when the border of `kind` around `rect` meets what is being updated.
bool gfPaintBorderedNeedsPaint(ReportObject* report, const PaintContext* pc, int16_t kind, const RECT* rect);

// True while the report prints (not in print preview).
bool gfPaintPrinting(const ReportObject* report);

// True when the row's text takes the highlight colours: the object lies in
// the detail band, primary row `row` is selected in the control's view and
// the report is not printing.
bool gfPaintRowHighlighted(ReportObject* report, const ObjectRecord* object, int32_t row);

// True when primary row `row` is selected in the control's view.
bool gfPaintRowSelected(const ReportObject* report, int32_t row);

// The colour value of the system colour `index`.
uint32_t gfPaintSystemColour(int index);

// Sets the text colour by the highlight rule: COLOR_HIGHLIGHTTEXT over a
// transparent background when highlighted, else `colour`.
void gfPaintApplyTextColour(ReportObject* report, PaintContext* pc, bool highlighted, uint32_t colour);

// Draw-text flags of an alignment value: 1 right, 2 centred, 3 justified
// (GFDT_JUSTIFY), any other left.
uint32_t gfPaintAlignmentFlags(int32_t alignment);

// The line rule: DT_SINGLELINE (with DT_VCENTER when printing) for a
// rectangle lower than one and a half of the selected font's lines, else
// DT_WORDBREAK.
uint32_t gfPaintLineRuleFlags(ReportObject* report, const PaintContext* pc, const RECT* rect);

// How the shared text output may draw.
struct TextRoute {
  bool wrapped;      // the wrapped-text route for justified or autosized text
  bool rightToLeft;  // DrawTextRtoL instead of DrawText
};

// Draws `text` into `rect` with `flags` as every text painter does: a
// rotated font (and, over a transparent background, metafile output)
// through gfPaintRotatedText; an opaque background is filled with its
// colour first and the text drawn transparent over it, OPAQUE set again
// afterwards.
void gfPaintOutputText(ReportObject* report, PaintContext* pc, const char* text, RECT* rect, uint32_t flags,
                       TextRoute route);

// The text to draw for a number whose text is `text`: itself when it fits
// the width of `rect` (measured as gfPaintRotatedText measures), else as
// many '#' characters as fit, held in `fill`, so that a value too wide for
// its cell never shows with digits cut off.
const char* gfPaintFitNumberText(const PaintContext* pc, const char* text, const RECT& rect, std::string* fill);

// Fills `rect` with the context's background colour (a temporary solid
// brush and PatBlt PATCOPY).
void gfPaintFillBackground(PaintContext* pc, const RECT* rect);

// Draws `text` turned by logFont's escapement about the top centre of
// `rect`, its lines anchored by the alignment in `drawFlags`; measured on
// the measuring DC during metafile output, else on the context's DC.
void gfPaintRotatedText(ReportObject* report, PaintContext* pc, const char* text, const RECT* rect,
                        const LOGFONT* logFont, uint32_t drawFlags);

// The LOGFONT of the font the context has selected; a zero LOGFONT when none.
LOGFONT gfPaintSelectedLogFont(const PaintContext* pc);

// Keeps a value for the duration of a scope and puts it back on every way
// out.
template <typename Value>
class PaintRestore {
 public:
  explicit PaintRestore(Value& slot) : slot_(slot), saved_(slot) {}
  ~PaintRestore() { slot_ = saved_; }
  PaintRestore(const PaintRestore&) = delete;
  PaintRestore& operator=(const PaintRestore&) = delete;

 private:
  Value& slot_;
  Value saved_;
};
