// Packing the shown grid columns left to right, onto page-wide strips while
// printing or previewing, and shifting columns after a resize.
#include <algorithm>

#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_column_table.h"
#include "render/grid/grid_positions.h"
#include "render/units.h"
#include "runtime/containers/list.h"
#include "runtime/values/int32_range.h"

namespace {


// A heading in a header level with a further level below keeps its width:
// it spans the columns under it.
bool spansColumns(const ReportObject* report, const BandRecord* band) {
  // A band that is not in the header list falls through to false, so its objects take the column's
  // width, as do those of the last header level.
  for (const BandRecord* level = report->header; level != nullptr; level = level->next) {
    if (level == band) return level->next != nullptr;
  }
  return false;
}

// Packing writes positions only for these kinds; other members, such as lines, stay where they
// are.
bool positioned(const ObjectRecord* m) {
  return m->kind == KIND_COLUMN || m->kind == KIND_COMPUTE || m->kind == KIND_TEXT || m->kind == KIND_TABLEBLOB;
}

// The column's visibility passed on to its members: a constant visible
// record is given to all of them; a row-dependent one leaves theirs alone.
void passVisibility(ObjectRecord* column, ObjectRecord* member, bool hidden) {
  CompiledExpr* visible = column->visible;
  if (visible == nullptr || visible->tree != nullptr || member == column) return;
  if (hidden) {
    // From here on several objects point to this one record, so it is marked as shared before it
    // is handed on.
    if (auto* integer = exprRootAs<IntegerRoot>(visible)) integer->shared = 1;
    member->visible = visible;
  } else {
    // An object without a visible record counts as shown, so clearing the pointer is enough.
    member->visible = nullptr;
  }
}

// Preview packs strips edge to edge, while printing leaves both margins between them. With margins
// of 50 each and a width of 800, preview gives strips of 700 with nothing between, printing strips
// of 750 with 100 between. Preview wins if both flags are set, and a width of 0 means one endless
// line.
GridStrips stripsOf(const ReportObject* report) {
  if ((report->stateFlags & STATE_PRINT_PREVIEW) != 0) {
    const int32_t width = report->pageWidthPx - report->marginLeftPx - report->marginRightPx;
    return {width, 0, width};
  }
  if ((report->stateFlags & STATE_PRINTING) != 0) {
    const int32_t width = report->clientWidth - report->marginLeftPx;
    return {width, report->marginLeftPx + report->marginRightPx, width};
  }
  return {0, 0, 0};
}

bool printingOrPreviewing(const ReportObject* report) {
  return (report->stateFlags & (STATE_PRINT_PREVIEW | STATE_PRINTING)) != 0;
}

}  // namespace

// Tab order is renumbered after packing, when the new positions are in place. The shift that
// packing returns is not used here.
void gfGridLayoutColumns(ReportObject* report, int16_t gap) {
  if (report->gridColumns == nullptr) return;
  const GridStrips strips = stripsOf(report);
  // A control without width (hidden or not yet sized) has no strip to fill.
  if (printingOrPreviewing(report) && strips.width <= 0) return;
  gfGridPackColumns(report, gap, strips);
  gfGridRenumberTabOrder(report);
}

// x is the next column's left edge and b the end of the current strip. Without strips, a gap of 2
// and widths 50 and 30 give x 2 and 54. With strips of 100, widths 60 and 50 give 2 and then 102,
// because 64 + 50 passes 100. Returns how far the caller must move the columns if the first one
// did not fit the room left in the first strip, otherwise 0.
int32_t gfGridPackColumns(ReportObject* report, int16_t gap, const GridStrips& strips) {
  GridColumnTable* table = report->gridColumns;
  if (table == nullptr || strips.width < 0) return 0;
  const int32_t s = strips.width;
  const bool striped = s > 0;
  const int32_t marginUnits = gfUnitsFromPixelsX(report, strips.margins);
  int32_t b = striped ? std::clamp(strips.firstRoom, 0, s) : 0;
  int32_t moved = 0;
  int32_t x = gap;
  int32_t passed = 0;
  report->reportWidth = 0;
  for (int16_t i = 0; i < table->shownCount; ++i) {
    ObjectRecord* column = table->columns[i].column;
    const int16_t w = gfGridColumnWidth(report, column);
    const bool hidden = column->visible != nullptr && gfEvalInteger(report, column->visible) == 0;
    ShList* members = table->columns[i].members;
    bool first = true;
    for (auto* m = static_cast<ObjectRecord*>(shListFirst(members)); m != nullptr;
         m = static_cast<ObjectRecord*>(shListNext(members))) {
      passVisibility(column, m, hidden);
      if (positioned(m)) {
        // Only a column's first member can send it to a new strip, so the members after it take
        // the same x.
        if (striped && first && x + w > b) {
          if (i == 0 && moved == 0 && b < s) {
            // The columns start on the next strip; x stays relative to them.
            moved = b + strips.margins;
            b = s;
          } else if (i > 0) {
            if (strips.margins != 0) {
              b += strips.margins;
              // Counts the margins crossed, one for each strip the column touches: a width of 250
              // over strips of 100 counts 3. They are taken off again below, so the report width
              // holds no margins.
              passed += (w + s - 1) / s;
            }
            x = b + gap;
            b += s;
          }
        }
        const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(m);
        gfGridWritePosition(report, attrs.x, x, false);
        if (!spansColumns(report, m->band)) {
          gfGridWritePosition(report, attrs.width, w, m == column, gfLayoutGeometryAttrs(column).width);
          // The sum is made in 64 bits because two 32-bit values may overflow, and is then
          // clamped. It reads the attributes just written, so it must follow both writes.
          const int64_t right = int64_t{gfGridAttrUnits(attrs.x)} + gfGridAttrUnits(attrs.width) -
                                int64_t{passed} * marginUnits;
          report->reportWidth = std::max(report->reportWidth, shClampToInt32(right));
        }
      }
      first = false;
    }
    // A column wider than a strip also runs across the margins between its pieces. A width of 250
    // over strips of 100 with margins of 20 advances x by the gap, 120, 120 and 50; the gap is
    // added once. A column without width takes no room and no gap, so the next one gets the same
    // x.
    if (w > 0 && striped) {
      int32_t rest = w;
      bool leading = true;
      while (rest != 0) {
        int32_t step;
        if (rest > s) {
          rest -= s;
          step = s + strips.margins;
          b += step;
        } else {
          step = rest;
          rest = 0;
        }
        x += (leading ? gap : 0) + step;
        leading = false;
      }
    } else if (w > 0) {
      x += w + gap;
    }
  }
  return moved;
}

// Covers the columns from "from" up to but not including "to", hidden ones too, and leaves widths
// alone.
void gfGridShiftColumns(ReportObject* report, int32_t delta, int16_t from, int16_t to) {
  GridColumnTable* table = report->gridColumns;
  if (table == nullptr) return;
  for (int16_t i = std::max<int16_t>(from, 0); i < to && i < table->totalCount; ++i) {
    ShList* members = table->columns[i].members;
    for (auto* m = static_cast<ObjectRecord*>(shListFirst(members)); m != nullptr;
         m = static_cast<ObjectRecord*>(shListNext(members))) {
      if (m->kind == KIND_CROSSTAB) continue;
      const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(m);
      // Both ends of a line must move, or it would be stretched. Positions without an integer root
      // are left as they are.
      for (CompiledExpr* attr : {attrs.x, attrs.isLine ? attrs.x2 : nullptr}) {
        auto* integer = exprRootAs<IntegerRoot>(attr);
        if (integer != nullptr) gfGridWritePosition(report, attr, integer->cached + delta, false);
      }
    }
  }
}
