// The geometry, visibility, highlight, flag and text-output rules that the
// text, data, picture and shape painters share.
#include "render/painters/painter_shared.h"

#include <algorithm>
#include <cstring>

#include "data/row_records.h"
#include "expr/eval/attribute_eval.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/util/color_values.h"
#include "platform/user/paint/system_metrics.h"
#include "render/gdi_cache/gdi_cache.h"
#include "render/gdi_cache/paint_select.h"
#include "render/geometry/borders.h"
#include "render/geometry/object_geometry.h"
#include "render/layout/object_layout.h"
#include "render/paint_context.h"
#include "render/text/rotated_text.h"
#include "render/text/text_flags.h"
#include "render/text/wrapped_text.h"
#include "render/units.h"
#include "runtime/ui/right_to_left.h"

namespace {

// Places objects in window coordinates, tests them against the update region, and chooses the
// colours, flags and route for their text. The paint context carries the state these steps share:
// the selected font, the background colour and mode, and the measuring DC. They must be set before
// gfPaintOutputText runs, because it reads them to choose between filling the background, rotating
// and plain drawing. Code that changes the DC's background mode must keep the context's bkMode in
// step with it. The helper here takes 64-bit values so that sums can be limited before they are
// narrowed.
int32_t clamped(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, -32767, 32767)); }

constexpr uint16_t kSlidesUp = OBJFLAG_SLIDEUP_ALL_ABOVE | OBJFLAG_SLIDEUP_DIRECTLY_ABOVE;

}  // namespace

RECT gfPaintObjectRect(ReportObject* report, PaintContext* pc, ObjectRecord* object, const PaintPlacement& at,
                       int32_t slideRow, int32_t autosizeRow, bool autosize) {
  // Position comes from the layout functions only when a slide flag is set; otherwise the
  // attribute is evaluated directly.
  const int32_t x = (object->flags & OBJFLAG_SLIDELEFT) != 0 ? gfLayoutObjectX(report, object, pc, at.x, slideRow)
                                                               : gfEvalInteger(report, at.x);
  const int32_t y = (object->flags & kSlidesUp) != 0 ? gfLayoutObjectY(report, object, pc, at.y, slideRow)
                                                      : gfEvalInteger(report, at.y);
  // Both the caller's switch and the object's flag are needed; with either missing, the height
  // attribute decides.
  const int32_t height = autosize && (object->flags & OBJFLAG_HEIGHT_AUTOSIZE) != 0
                             ? gfLayoutObjectHeight(report, object, pc, autosizeRow)
                             : gfEvalInteger(report, at.height);
  RECT rect{};
  rect.left = gfUnitsDocToWindowX(report, pc->rightPane, x, 1);
  // The sum is made in 64 bits so that it cannot overflow before the limit applies: left 32000
  // plus width 5000 gives 32767.
  rect.right = clamped(int64_t{rect.left} + gfEvalInteger(report, at.width));
  // y counts from the band's start, so bandY is added before the conversion to window units.
  rect.top = clamped(gfUnitsDocToWindowY(report, pc->band, pc->bandY + y, 1));
  rect.bottom = clamped(int64_t{rect.top} + height);
  return rect;
}

bool gfPaintRectNeedsPaint(const PaintContext* pc, const RECT* rect) {
  if (pc->updateRgn == 0 || gfPaintIsMetafile(pc->hdc)) return true;
  return RectInRegion(pc->updateRgn, rect) != FALSE;
}

bool gfPaintBorderedNeedsPaint(ReportObject* report, const PaintContext* pc, int16_t kind, const RECT* rect) {
  RECT outer{};
  // Testing the outer rectangle means an update that touches only the border still repaints the
  // object.
  gfDrawBorderOuterRect(report, kind, rect, &outer);
  return gfPaintRectNeedsPaint(pc, &outer);
}

bool gfPaintPrinting(const ReportObject* report) {
  // Preview counts as not printing even with STATE_PRINTING set, so it keeps the selection
  // highlight and the unmasked picture drawing.
  return (report->stateFlags & STATE_PRINTING) != 0 && (report->stateFlags & STATE_PRINT_PREVIEW) == 0;
}

bool gfPaintRowSelected(const ReportObject* report, int32_t row) {
  const RowViewState* view = gfLayoutRowView(report, row);
  // A row without view state counts as not selected.
  return view != nullptr && (view->viewFlags & VIEWFLAG_SELECTED) != 0;
}

bool gfPaintRowHighlighted(ReportObject* report, const ObjectRecord* object, int32_t row) {
  return object->band == report->detail && gfPaintRowSelected(report, row) && !gfPaintPrinting(report);
}

uint32_t gfPaintSystemColour(int index) { return COLORVALUE_SYSTEM_INDEX | static_cast<uint32_t>(index); }

void gfPaintApplyTextColour(ReportObject* report, PaintContext* pc, bool highlighted, uint32_t colour) {
  if (!highlighted) {
    gfPaintSetTextColor(report, colour, pc);
    return;
  }
  gfPaintSetTextColor(report, gfPaintSystemColour(COLOR_HIGHLIGHTTEXT), pc);
  // The context remembers the DC's mode, so SetBkMode is called only on a change, and both are
  // updated together. A nonzero mode also makes gfPaintOutputText skip its background fill, which
  // would cover the highlight behind the text.
  if (pc->bkMode != 1) {
    SetBkMode(pc->hdc, TRANSPARENT);
    pc->bkMode = 1;
  }
}

uint32_t gfPaintAlignmentFlags(int32_t alignment) {
  switch (alignment) {
    case 1: return DT_RIGHT;
    case 2: return DT_CENTER;
    case 3: return GFDT_JUSTIFY;
    default: return DT_LEFT;
  }
}

uint32_t gfPaintLineRuleFlags(ReportObject* report, const PaintContext* pc, const RECT* rect) {
  const int32_t line = pc->font != nullptr ? pc->font->lineHeight : 0;
  // With a line height of 16 the limit is 24: a height of 23 gives a single line, 24 wraps.
  // Without a font the limit is 0, so any rectangle that is not inverted wraps.
  if (rect->bottom - rect->top < line + line / 2) {
    // DT_VCENTER takes effect only together with DT_SINGLELINE, so it is added in this branch
    // alone.
    return DT_SINGLELINE | (gfPaintPrinting(report) ? DT_VCENTER : 0u);
  }
  return DT_WORDBREAK;
}

LOGFONT gfPaintSelectedLogFont(const PaintContext* pc) {
  return pc->font != nullptr ? pc->font->logFont : LOGFONT{};
}

void gfPaintFillBackground(PaintContext* pc, const RECT* rect) {
  // The top byte of a COLORREF can select palette forms; masking it leaves a plain RGB value.
  HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(pc->bkColor) & 0x00FFFFFF);
  HGDIOBJ previous = SelectObject(pc->hdc, brush);
  PatBlt(pc->hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, PATCOPY);
  // The brush must be out of the DC before it is deleted, since GDI does not delete a selected
  // brush.
  SelectObject(pc->hdc, previous);
  DeleteObject(brush);
}

void gfPaintRotatedText(ReportObject*, PaintContext* pc, const char* text, const RECT* rect, const LOGFONT* logFont,
                        uint32_t drawFlags) {
  uint16_t flags = 0x843;
  // The right bit is tested first, so it wins if both are set; with neither, the starting value
  // stays.
  if ((drawFlags & DT_RIGHT) != 0) flags = 0x849;
  else if ((drawFlags & DT_CENTER) != 0) flags = 0x845;
  HDC measure = gfPaintIsMetafile(pc->hdc) && pc->measureDC != 0 ? pc->measureDC : pc->hdc;
  gfDrawRotatedText(pc->hdc, text, rect, logFont, flags, measure);
}

namespace {

// The transparent route of the text output.
void drawTransparent(ReportObject* report, PaintContext* pc, const char* text, RECT* rect, uint32_t flags,
                     TextRoute route, const LOGFONT& font) {
  // Rotation and metafile output come before the other routes, so neither wrapping nor
  // right-to-left applies to them here.
  if (font.lfEscapement > 0 || gfPaintIsMetafile(pc->hdc)) {
    gfPaintRotatedText(report, pc, text, rect, &font, flags);
  } else if (route.wrapped) {
    // Wrapping wins over right-to-left when both are set. GFDT_JUSTIFY is passed on here, while
    // the two routes below remove it.
    gfDrawTextWrapped(pc->hdc, text, -1, rect, static_cast<uint16_t>(flags), pc->clipRgn);
  } else if (route.rightToLeft) {
    shDrawTextRtoL(pc->hdc, text, -1, rect, flags & ~GFDT_JUSTIFY);
  } else {
    DrawText(pc->hdc, text, -1, rect, flags & ~GFDT_JUSTIFY);
  }
}

}  // namespace

const char* gfPaintFitNumberText(const PaintContext* pc, const char* text, const RECT& rect, std::string* fill) {
  HDC measure = gfPaintIsMetafile(pc->hdc) && pc->measureDC != 0 ? pc->measureDC : pc->hdc;
  const int width = rect.right - rect.left;
  SIZE extent{};
  GetTextExtentPoint(measure, text, static_cast<int>(std::strlen(text)), &extent);
  // The result is either `text` itself or the buffer of `fill`, so both must outlive its use.
  if (extent.cx <= width) return text;
  SIZE mark{};
  GetTextExtentPoint(measure, "#", 1, &mark);
  // A width of 50 with a mark 8 wide gives six marks. The test prevents a division by zero and
  // turns a width of zero or less into an empty string.
  fill->assign(mark.cx > 0 && width > 0 ? static_cast<std::size_t>(width / mark.cx) : 0, '#');
  return fill->c_str();
}

void gfPaintOutputText(ReportObject* report, PaintContext* pc, const char* text, RECT* rect, uint32_t flags,
                       TextRoute route) {
  const LOGFONT font = gfPaintSelectedLogFont(pc);
  if (pc->bkMode != 0) {
    drawTransparent(report, pc, text, rect, flags, route, font);
    return;
  }
  // Rotated text over an opaque background leaves before the fill, so the rectangle behind it is
  // not painted.
  if (font.lfEscapement > 0) {
    gfPaintRotatedText(report, pc, text, rect, &font, flags);
    return;
  }
  gfPaintFillBackground(pc, rect);
  // The mode changes only around this draw and pc->bkMode is left alone. Without the return to
  // OPAQUE, the DC would no longer match the context.
  SetBkMode(pc->hdc, TRANSPARENT);
  drawTransparent(report, pc, text, rect, flags, route, font);
  SetBkMode(pc->hdc, OPAQUE);
}
