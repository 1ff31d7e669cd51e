// The painters of text objects, computed fields and group boxes.
#include <cstring>
#include <string>

#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "render/gdi_cache/paint_select.h"
#include "render/geometry/borders.h"
#include "render/paint_context.h"
#include "render/painters/group_box_layout.h"
#include "render/painters/painter_pictures.h"
#include "render/painters/painter_shared.h"
#include "render/painters/painters.h"
#include "render/text/text_flags.h"
#include "render/text/wrapped_text.h"
#include "render/view_calls.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/ui/right_to_left.h"

namespace {

// DT_NOCLIP for a borderless text printed in a report that is neither grid
// nor crosstab, so that it may run past its rectangle on paper.
uint32_t printClipFlags(const ReportObject* report, int16_t kind) {
  // Grids and crosstabs keep their clipping on paper too, so a long text cannot run into the
  // neighbouring cell.
  const bool gridLike = report->processing == PROCESSING_GRID || report->processing == PROCESSING_CROSSTAB;
  return gfPaintPrinting(report) && kind == BORDER_NONE && !gridLike ? DT_NOCLIP : 0u;
}

bool showDefinition(const ReportObject* report) { return (report->stateFlags & STATE_SHOW_DEFINITION) != 0; }

// The border is an expression, so its kind is evaluated at each paint. Callers do this once and
// use the result for the update test, the clipping and the drawing.
int16_t borderKind(ReportObject* report, CompiledExpr* border) {
  return static_cast<int16_t>(gfEvalInteger(report, border));
}

// A pool text freed when the holder goes.
class PoolText {
 public:
  // Takes over `text`, which must come from this report's heap because the destructor frees it
  // there. Null is allowed and reads as an empty string. The report must outlive the holder.
  PoolText(ReportObject* report, char* text) : report_(report), text_(text) {}
  ~PoolText() {
    if (text_ != nullptr) shPoolFree(report_->heap, text_);
  }
  // A copy would free the same block a second time.
  PoolText(const PoolText&) = delete;
  PoolText& operator=(const PoolText&) = delete;
  const char* get() const { return text_ != nullptr ? text_ : ""; }

 private:
  ReportObject* report_;
  char* text_;
};

// Gives the definition view a text of its own, so that PoolText can free it just like a display
// text while the expression keeps its original. Null and empty input both give a one-byte block
// holding the NUL.
char* poolCopy(ReportObject* report, const char* text) {
  const std::size_t length = text != nullptr ? std::strlen(text) : 0;
  auto* copy = static_cast<char*>(shPoolAlloc(report->heap, length + 1, report->allocTag));
  if (length > 0) std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

}  // namespace

void gfPaintTextObject(ReportObject* report, PaintContext* pc, ObjectRecord* object) {
  auto* text = objectAs<TextObject>(object);
  if (text == nullptr) return;
  RECT rect = gfPaintObjectRect(report, pc, object, {text->x, text->y, text->width, text->height}, report->evalRow,
                                report->evalRow, true);
  const int16_t kind = borderKind(report, text->border);
  // Nothing is selected into the DC before this test, so an object outside the update area costs
  // only its rectangle and border kind.
  if (!gfPaintBorderedNeedsPaint(report, pc, kind, &rect)) return;

  gfPaintSelectFont(report, text->font, pc, 0);
  gfPaintSetBackground(report, &text->background, pc);
  gfPaintApplyTextColour(report, pc, gfPaintRowHighlighted(report, object, report->evalRow),
                         static_cast<uint32_t>(gfEvalInteger(report, text->color)));
  const char* shown = gfEvalString(report, text->text);

  const uint32_t alignment = gfPaintAlignmentFlags(gfEvalInteger(report, text->alignment));
  // DT_NOPREFIX is left out on purpose of the display: "a&b" in a text object marks a mnemonic,
  // while the compute painter below shows the ampersand.
  const uint32_t flags = alignment | gfPaintLineRuleFlags(report, pc, &rect) | printClipFlags(report, kind);
  // Justified text and objects that size their own height take the wrapping path of the output
  // routine.
  const bool wrapped = (alignment & GFDT_JUSTIFY) != 0 || (object->flags & OBJFLAG_HEIGHT_AUTOSIZE) != 0;
  gfPaintOutputText(report, pc, shown != nullptr ? shown : "", &rect, flags, {wrapped, false});
  gfDrawBorder(report, pc, object, &rect, kind, nullptr);
}

// Shows either the expression's source or its value for the current row. The two views share the
// rectangle, font and border steps; pictures, number fitting, wrapping and format colours belong
// to the value view only.
void gfPaintComputeObject(ReportObject* report, PaintContext* pc, ObjectRecord* object) {
  auto* compute = objectAs<ComputeObject>(object);
  if (compute == nullptr || compute->expression == nullptr) return;
  const bool definition = showDefinition(report);
  RECT rect = gfPaintObjectRect(report, pc, object, {compute->x, compute->y, compute->width, compute->height},
                                report->evalRow, report->evalRow, !definition);
  const int16_t kind = borderKind(report, compute->border);
  if (!gfPaintBorderedNeedsPaint(report, pc, kind, &rect)) return;

  COLORREF formatColour = 0;
  // Both branches hand over a block from the report's heap, which the holder frees on every way
  // out, including the early return for pictures.
  PoolText shown(report, definition ? poolCopy(report, compute->expression->text)
                                    : gfValueToDisplayText(report, object, &formatColour));
  // For a bitmap expression the display text names the picture instead of being drawn, so font,
  // colours and text flags are skipped and only the border follows.
  if (!definition && compute->expression->head.type == ROOT_BITMAP) {
    gfPaintPictureOnce(report, pc, shown.get(), &rect);
    gfDrawBorder(report, pc, object, &rect, kind, nullptr);
    return;
  }

  gfPaintSelectFont(report, compute->font, pc, 0);
  gfPaintSetBackground(report, &compute->background, pc);
  // A colour from the display format goes before the object's own; 0 counts as none, and then the
  // object's colour expression is evaluated.
  const uint32_t colour =
      formatColour != 0 ? formatColour : static_cast<uint32_t>(gfEvalInteger(report, compute->color));
  gfPaintApplyTextColour(report, pc, gfPaintRowHighlighted(report, object, report->evalRow), colour);
  // Comes after the normal background and text colour, so that colours set for a selected row are
  // the ones in force when the text is drawn.
  renderCellCalls().selectionColors(report, pc, object);

  const uint32_t alignment = gfPaintAlignmentFlags(gfEvalInteger(report, compute->alignment));
  uint32_t flags = DT_NOPREFIX | DT_WORDBREAK | alignment | gfPaintLineRuleFlags(report, pc, &rect);
  // An expression's source stays on one line, and `wrapped` below is kept false for it as well.
  if (definition) flags |= DT_SINGLELINE;
  const bool wrapped =
      !definition && ((alignment & GFDT_JUSTIFY) != 0 || (object->flags & OBJFLAG_HEIGHT_AUTOSIZE) != 0);
  // Storage for the '#' marks. `text` may point into it, so it has to live until the output call
  // is done.
  std::string fill;
  const char* text = shown.get() != nullptr ? shown.get() : "";
  // Only numeric values are replaced when too wide, since a cut-off number would read as a
  // different one: 1400000 in a cell 65 wide becomes "######" at 10 pixels a character. Other
  // values are left to be clipped.
  if (!definition && compute->expression->head.type == ROOT_NUMBER) text = gfPaintFitNumberText(pc, text, rect, &fill);
  gfPaintOutputText(report, pc, text, &rect, flags, {wrapped, false});
  gfDrawBorder(report, pc, object, &rect, kind, nullptr);
}

void gfPaintGroupBoxObject(ReportObject* report, PaintContext* pc, ObjectRecord* object) {
  auto* box = objectAs<GroupBoxObject>(object);
  if (box == nullptr) return;
  RECT rect = gfPaintObjectRect(report, pc, object, {box->x, box->y, box->width, box->height}, report->evalRow,
                                report->evalRow, false);
  const int16_t kind = borderKind(report, box->border);
  // Unlike in the other painters, font and background are set before the update test, because the
  // rectangle to test is a result of the layout. It includes the caption, which reaches above the
  // frame's top line.
  gfPaintSelectFont(report, box->font, pc, 0);
  gfPaintSetBackground(report, &box->background, pc);
  RECT caption{}, textRect{}, frame{}, clear{};
  const RECT visible = gfPaintGroupBoxLayout(report, pc, object, &rect, &caption, &textRect, &frame, &clear);
  if (!gfPaintRectNeedsPaint(pc, &visible)) return;

  gfPaintApplyTextColour(report, pc, gfPaintRowHighlighted(report, object, report->evalRow),
                         static_cast<uint32_t>(gfEvalInteger(report, box->color)));
  const char* value = gfEvalString(report, box->text);
  const char* text = value != nullptr ? value : "";
  const uint32_t flags = DT_SINGLELINE | printClipFlags(report, kind);
  // The frame is drawn before the fills and the text, not last as in the other painters. Its top
  // line runs at the height of the caption's middle, so drawn later it could cross the text.
  gfDrawBorder(report, pc, object, &clear, kind, &caption);

  const bool rightToLeft = (object->flags & OBJFLAG_RIGHTTOLEFT) != 0;
  const bool metafile = gfPaintIsMetafile(pc->hdc);
  const LOGFONT font = gfPaintSelectedLogFont(pc);
  // A bkMode of 0 in the paint context means opaque; the end of this function stores 1 for
  // transparent.
  const bool opaque = pc->bkMode == 0;
  if (opaque) {
    gfPaintFillBackground(pc, &clear);
    gfPaintFillBackground(pc, &caption);
  }
  // Any background has been filled by now, so the text itself is drawn without one.
  SetBkMode(pc->hdc, TRANSPARENT);
  // The order of the tests matters: a metafile takes the rotated-text routine with the selected
  // font whatever the direction, and wrapping applies only to opaque, self-sizing, left-to-right
  // boxes.
  if (metafile) {
    gfPaintRotatedText(report, pc, text, &textRect, &font, flags);
  } else if (opaque && (object->flags & OBJFLAG_HEIGHT_AUTOSIZE) != 0 && !rightToLeft) {
    gfDrawTextWrapped(pc->hdc, text, -1, &textRect, static_cast<uint16_t>(flags), pc->clipRgn);
  } else if (rightToLeft) {
    shDrawTextRtoL(pc->hdc, text, -1, &textRect, flags);
  } else {
    DrawText(pc->hdc, text, -1, &textRect, flags);
  }
  // Brings the DC and pc->bkMode back into step, since the mode was changed on the DC directly.
  if (opaque) SetBkMode(pc->hdc, OPAQUE);
  else pc->bkMode = 1;
}
