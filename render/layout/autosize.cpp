// Autosize height and displayed width: the height an autosizing text needs
// for one row, and the width a left-aligned text occupies, which is what
// slide-left places its objects after.
#include <cstdlib>

#include "expr/eval/attribute_eval.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/text_extent.h"
#include "render/gdi_cache/paint_select.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_nested_layout.h"
#include "render/layout/nested_extent.h"
#include "render/layout/object_layout.h"
#include "render/nested_calls.h"
#include "render/nested_row_state.h"
#include "render/paint_context.h"
#include "render/text/text_flags.h"
#include "render/text/wrapped_text.h"
#include "render/units.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Works out how high an autosizing object must be and how wide an object appears for one row.
// gfLayoutObjectHeight and gfLayoutObjectWidth are the ways in: they take the simple cases and the
// cached value first, then hand the object to a measurement that suits its kind and store the
// result through cacheResult. Text is fetched by ShownText and measured on the paint context's
// device with the object's font. For nested reports the child is entered for the row, laid out
// where needed, read and left again, so each successful enterRow needs its leaveRow.
constexpr int DISPLAY_TEXT_SIZE = 1024;

// The alignment attribute: 1 right, 2 centred, 3 justified, else left.
int32_t alignmentOf(ReportObject* report, CompiledExpr* alignment) {
  return alignment != nullptr ? gfEvalInteger(report, alignment) : 0;
}

// Any value outside 1 to 3, a missing alignment's 0 among them, counts as left.
bool notLeftAligned(int32_t alignment) { return alignment >= 1 && alignment <= 3; }

uint16_t measureFlags(int32_t alignment) {
  const uint16_t base = GFDT_CALCRECT | GFDT_NOPREFIX | GFDT_NOCLIP | GFDT_WORDBREAK;
  switch (alignment) {
    case 1: return base | GFDT_RIGHT;
    case 2: return base | GFDT_CENTER;
    case 3: return base | GFDT_JUSTIFY;
    default: return base;
  }
}

// The text an object shows for a row, owned by this holder.
class ShownText {
 public:
  // Column and compute text comes as a pool piece that this holder must free, while a text
  // object's string is borrowed from the evaluator. Other kinds leave the text null, which
  // gfLayoutIsBlankText reports as blank. Just the column's text is fetched by `row`; the other
  // two are evaluated without it and so depend on the report's current evaluation row.
  ShownText(ReportObject* report, ObjectRecord* object, int32_t row) : report_(report) {
    if (auto* column = objectAs<ColumnObject>(object)) {
      owned_ = static_cast<char*>(shPoolAlloc(report->heap, DISPLAY_TEXT_SIZE, report->allocTag));
      renderNestedCalls().itemDisplayText(report, owned_, DISPLAY_TEXT_SIZE, row, column->columnId);
      text_ = owned_;
    } else if (objectAs<ComputeObject>(object) != nullptr) {
      // The call wants somewhere to put a colour; measuring has no use for it.
      COLORREF colour = 0;
      owned_ = gfValueToDisplayText(report, object, &colour);
      text_ = owned_;
    } else if (auto* text = objectAs<TextObject>(object)) {
      text_ = gfEvalString(report, text->text);
    }
  }
  ~ShownText() {
    if (owned_ != nullptr) shPoolFree(report_->heap, owned_);
  }
  // A copy would hold the same pool piece and free it a second time.
  ShownText(const ShownText&) = delete;
  ShownText& operator=(const ShownText&) = delete;
  const char* text() const { return text_; }

 private:
  ReportObject* report_;
  char* owned_ = nullptr;
  const char* text_ = nullptr;
};

struct TextParts {
  FontSpec* font;
  CompiledExpr* alignment;
};

// An object of another kind gets a null font, which measuredHeight answers with 0.
TextParts textParts(ObjectRecord* object) {
  if (auto* column = objectAs<ColumnObject>(object)) return {column->font, column->alignment};
  if (auto* compute = objectAs<ComputeObject>(object)) return {compute->font, compute->alignment};
  if (auto* text = objectAs<TextObject>(object)) return {text->font, text->alignment};
  return {nullptr, nullptr};
}

// Stores the value in the layout slot and marks it valid with `bit`, but just while caching is
// switched on for the object; the value is returned either way. Slot and bit must belong together,
// or a later lookup would take the wrong number as valid.
int32_t cacheResult(ObjectRecord* object, int32_t value, int32_t ObjectLayout::*slot, uint16_t bit) {
  ObjectLayout* layout = object->layout;
  if (layout != nullptr && (layout->cacheFlags & LAYOUT_CACHING) != 0) {
    layout->*slot = value;
    layout->cacheFlags |= bit;
  }
  return value;
}

int32_t measuredHeight(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row) {
  const TextParts parts = textParts(object);
  if (parts.font == nullptr) return 0;
  // Without a paint context there is no device to measure on, so the ordinary row height is used.
  if (pc == nullptr) return gfLayoutObjectRowHeight(report, object, pc, row, 0);
  const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(object);
  // The width is the measure the text is wrapped to, so a narrower object comes out higher.
  const RECT rect{0, 0, gfEvalInteger(report, attrs.width), gfEvalInteger(report, attrs.height)};
  ShownText shown(report, object, row);
  // Blank text takes up no height at all, which lets an autosizing object collapse for that row.
  if (gfLayoutIsBlankText(shown.text()) != 0) return 0;
  // The font has to be selected before the measuring call, which works with whatever font the
  // device holds.
  gfPaintSelectFont(report, parts.font, pc, 0);
  return gfDrawTextWrapped(pc->hdc, shown.text(), -1, &rect, measureFlags(alignmentOf(report, parts.alignment)), 0);
}

// Declared ahead because measuredWidth falls back on it.
int32_t widthAttribute(ReportObject* report, ObjectRecord* object);

// Returns the extent of the text itself, which may be smaller or larger than the width attribute.
// That attribute is the answer when there is no device to measure on.
int32_t measuredWidth(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row, int stripMnemonics) {
  const TextParts parts = textParts(object);
  if (pc == nullptr) return widthAttribute(report, object);
  ShownText shown(report, object, row);
  gfPaintSelectFont(report, parts.font, pc, 0);
  SIZE size{};
  // When the target is a metafile, the text is measured on the context's separate measuring device
  // if it has one, otherwise on the target itself.
  const HDC dc = gfPaintIsMetafile(pc->hdc) && pc->measureDC != 0 ? pc->measureDC : pc->hdc;
  gfModelTextExtent(dc, shown.text(), &size, stripMnemonics);
  return size.cx;
}

int32_t widthAttribute(ReportObject* report, ObjectRecord* object) {
  return gfEvalInteger(report, gfLayoutGeometryAttrs(object).width);
}

// A slide-left nested report whose child is a grid or crosstab is as wide
// as the child's columns laid out for the row from `x`; any other nested
// report as its width attribute.
int32_t nestedWidth(ReportObject* report, ObjectRecord* object, int32_t row, int32_t x) {
  if ((object->flags & OBJFLAG_SLIDELEFT) == 0) return widthAttribute(report, object);
  // Nested objects are numbered from 1 and the row calls take an index from 0, so number 1 becomes
  // index 0.
  const auto index = static_cast<int16_t>(reinterpret_cast<NestedReportObject*>(object)->number - 1);
  ReportObject* child = renderNestedCalls().enterRow(report, index, row, object->band, object);
  if (child == nullptr) return widthAttribute(report, object);
  int32_t width = 0;
  if (child->processing == PROCESSING_GRID || child->processing == PROCESSING_CROSSTAB) {
    // The columns must be laid out from `x` before reportWidth is read, since that layout is what
    // the width is taken from. The width is in the child's units and is converted with the child,
    // not the parent.
    gfGridNestedLayout(report, object, x);
    width = gfUnitsToPixelsX(child, child->reportWidth);
  } else {
    width = widthAttribute(report, object);
  }
  renderNestedCalls().leaveRow(child);
  return width;
}

int32_t displayedWidth(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row, int32_t x) {
  switch (object->kind) {
    case KIND_REPORT: return nestedWidth(report, object, row, x);
    case KIND_LINE: {
      const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(object);
      // Both end pixels count and the line may run either way: from 40 to 10 the width is 31.
      return std::abs(gfEvalInteger(report, attrs.x) - gfEvalInteger(report, attrs.x2)) + 1;
    }
    case KIND_CROSSTAB: return 0;
    case KIND_COLUMN: {
      auto* column = reinterpret_cast<ColumnObject*>(object);
      // Text that is right-aligned, centred or justified is placed within the full width, so the
      // object occupies all of it however short the text is.
      if (notLeftAligned(alignmentOf(report, column->alignment))) return widthAttribute(report, object);
      // With several rows in one detail, a column shows a later row than the detail's first: row
      // 10 with an offset of 2 reads row 12.
      const int32_t r = row + column->rowInDetail;
      const int32_t count = report->table != nullptr ? report->table->primary.count : 0;
      // Past the last row there is no text to measure. A report without a table has a count of 0
      // and ends up here too.
      if (r >= count) return widthAttribute(report, object);
      const uint32_t style = column->editStyle & EDITSTYLE_CODE_MASK;
      // These styles show a control and not just the text, so the text's extent would not tell
      // their width.
      if (style == EDITSTYLE_CHECKBOX || style == EDITSTYLE_RADIOBUTTONS) {
        return gfLayoutObjectDesignWidth(report, object);
      }
      return measuredWidth(report, object, pc, r, 0);
    }
    case KIND_COMPUTE:
    case KIND_TEXT: {
      if (notLeftAligned(alignmentOf(report, textParts(object).alignment))) return widthAttribute(report, object);
      // Mnemonic marks are stripped for text objects but not for computes, where such a character
      // is part of the value.
      return measuredWidth(report, object, pc, row, object->kind == KIND_TEXT ? 1 : 0);
    }
    default:
      // A kind outside the known range has no width; the remaining known kinds use their
      // attribute.
      if (object->kind < 0 || object->kind >= OBJECT_KIND_COUNT) return 0;
      return widthAttribute(report, object);
  }
}

}  // namespace

// Returns 1 for null, for an empty string and for spaces alone. A tab or line break counts as
// content.
int16_t gfLayoutIsBlankText(const char* text) {
  if (text == nullptr) return 1;
  for (; *text != '\0'; ++text) {
    if (*text != ' ') return 0;
  }
  return 1;
}

namespace {

// The laid-out height of the child of nested report `object` for `row`: 0
// when the report's link turns autosize off for its nested objects. The
// child is laid out again when it has none yet, its state is stale or a
// link above asks for it; 0 (not cached) when no child can be had. In
// preview the child's printer pixels are taken to the screen at the preview
// zoom.
int32_t nestedHeight(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row) {
  if (report->nestedLink != nullptr && (report->nestedLink->layoutMarks & NESTMARK_NO_AUTOSIZE) != 0) {
    // The zero is cached like a measured height, so the link is not asked again while the cache
    // holds.
    return cacheResult(object, 0, &ObjectLayout::cachedHeight, LAYOUT_HEIGHT_VALID);
  }
  const bool recompute = gfLayoutNestedRecompute(report);
  auto* nested = objectAs<NestedReportObject>(object);
  const auto index = static_cast<int16_t>(nested->number - 1);
  ReportObject* child = renderNestedCalls().enterRow(report, index, row, object->band, object);
  NestedRowState* state = child != nullptr ? renderNestedCalls().rowState(report, index, row, object->band) : nullptr;
  if (child == nullptr || recompute || state == nullptr || (state->flags & NESTSTATE_RELOAD) != 0) {
    if (child != nullptr) child->designSlack = -1;
    // The old height is made invalid before the layout is tried. If that fails, the early return
    // stores nothing, and a bit left set would pass the old height off as current.
    if (object->layout != nullptr) object->layout->cacheFlags &= static_cast<uint16_t>(~LAYOUT_HEIGHT_VALID);
    // Just the sign of the result matters here: negative means failure. The height itself is read
    // from the child's link further down.
    if (renderNestedCalls().childHeight(report, child, object, row, pc != nullptr ? pc->hdc : 0) < 0) {
      if (child != nullptr) renderNestedCalls().leaveRow(child);
      return 0;
    }
    // The layout may have brought the child into being, so it is entered now, and its row state
    // fetched, before anything is read from it.
    if (child == nullptr) {
      child = renderNestedCalls().enterRow(report, index, row, object->band, object);
      if (child == nullptr) return 0;
      state = renderNestedCalls().rowState(report, index, row, object->band);
    }
  }
  // Read while the child is still entered for this row, since its link is shared by the rows it is
  // laid out for.
  const int32_t height = gfLayoutPreviewScaled(report, child, child->nestedLink->accumulatedHeight);
  renderNestedCalls().leaveRow(child);
  // The height now matches the state, so the mark is cleared; otherwise the next uncached call
  // would lay the child out again.
  if (state != nullptr) state->flags &= static_cast<uint16_t>(~NESTSTATE_RELOAD);
  return cacheResult(object, height, &ObjectLayout::cachedHeight, LAYOUT_HEIGHT_VALID);
}

}  // namespace

// An object that does not autosize skips the cache and gets its row height. For the others a valid
// cached height comes before any measuring, and a nested report does its own caching because its
// failures must not be stored.
int32_t gfLayoutObjectHeight(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row) {
  if ((object->flags & OBJFLAG_HEIGHT_AUTOSIZE) == 0) return gfLayoutObjectRowHeight(report, object, pc, row, 0);
  if (gfLayoutCacheValid(object, LAYOUT_HEIGHT_VALID)) return object->layout->cachedHeight;
  if (object->kind == KIND_REPORT) return nestedHeight(report, object, pc, row);
  return cacheResult(object, measuredHeight(report, object, pc, row), &ObjectLayout::cachedHeight,
                     LAYOUT_HEIGHT_VALID);
}

// An object sized to the display takes the client width before the cache is looked at, so it
// follows a resized window. `x` matters just to nested grids and crosstabs. The stored width
// records neither `row` nor `x`, so a cached value must be dropped before the object is asked
// about another row.
int32_t gfLayoutObjectWidth(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row, int32_t x) {
  if ((object->flags & OBJFLAG_SIZETODISPLAY) != 0) return report->clientWidth;
  if (gfLayoutCacheValid(object, LAYOUT_WIDTH_VALID)) return object->layout->cachedWidth;
  return cacheResult(object, displayedWidth(report, object, pc, row, x), &ObjectLayout::cachedWidth,
                     LAYOUT_WIDTH_VALID);
}
