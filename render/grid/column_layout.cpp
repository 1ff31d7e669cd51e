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

namespace {


// A heading in a header level with a further level below keeps its width:
// it spans the columns under it.
bool spansColumns(const ReportObject* report, const BandRecord* band) {
  for (const BandRecord* level = report->header; level != nullptr; level = level->next) {
    if (level == band) return level->next != nullptr;
  }
  return false;
}

bool positioned(const ObjectRecord* m) {
  return m->kind == KIND_COLUMN || m->kind == KIND_COMPUTE || m->kind == KIND_TEXT || m->kind == KIND_TABLEBLOB;
}

// The column's visibility passed on to its members: a constant visible
// record is given to all of them; a row-dependent one leaves theirs alone.
void passVisibility(ObjectRecord* column, ObjectRecord* member, bool hidden) {
  CompiledExpr* visible = column->visible;
  if (visible == nullptr || visible->tree != nullptr || member == column) return;
  if (hidden) {
    if (auto* integer = exprRootAs<IntegerRoot>(visible)) integer->shared = 1;
    member->visible = visible;
  } else {
    member->visible = nullptr;
  }
}

struct Strips {
  int32_t width;  // 0: no strips
  int32_t margins;  // added per strip while printing
  bool active;
};

Strips stripsOf(const ReportObject* report) {
  if ((report->stateFlags & STATE_PRINT_PREVIEW) != 0) {
    return {report->pageWidthPx - report->marginLeftPx - report->marginRightPx, 0, true};
  }
  if ((report->stateFlags & STATE_PRINTING) != 0) {
    return {report->clientWidth - report->marginLeftPx, report->marginLeftPx + report->marginRightPx, true};
  }
  return {0, 0, false};
}

}  // namespace

void gfGridLayoutColumns(ReportObject* report, int16_t gap) {
  GridColumnTable* table = report->gridColumns;
  if (table == nullptr) return;
  const Strips strips = stripsOf(report);
  // A control without width (hidden or not yet sized) has no strip to fill.
  if (strips.active && strips.width <= 0) return;
  const int32_t s = strips.width;
  const int32_t marginUnits = gfUnitsFromPixelsX(report, strips.margins);
  int32_t b = s;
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
        if (strips.active && first && i > 0 && x + w > b) {
          if (strips.margins != 0) {
            b += strips.margins;
            passed += (w + s - 1) / s;
          }
          x = b + gap;
          b += s;
        }
        const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(m);
        gfGridWritePosition(report, attrs.x, x, false);
        if (!spansColumns(report, m->band)) {
          gfGridWritePosition(report, attrs.width, w, m == column);
          report->reportWidth = std::max(report->reportWidth,
                                         gfGridAttrUnits(attrs.x) + gfGridAttrUnits(attrs.width) - passed * marginUnits);
        }
      }
      first = false;
    }
    if (w > 0 && s > 0) {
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
  gfGridRenumberTabOrder(report);
}

void gfGridShiftColumns(ReportObject* report, int32_t delta, int16_t from, int16_t to) {
  GridColumnTable* table = report->gridColumns;
  if (table == nullptr) return;
  for (int16_t i = std::max<int16_t>(from, 0); i < to && i < table->totalCount; ++i) {
    ShList* members = table->columns[i].members;
    for (auto* m = static_cast<ObjectRecord*>(shListFirst(members)); m != nullptr;
         m = static_cast<ObjectRecord*>(shListNext(members))) {
      if (m->kind == KIND_CROSSTAB) continue;
      const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(m);
      for (CompiledExpr* attr : {attrs.x, attrs.isLine ? attrs.x2 : nullptr}) {
        auto* integer = exprRootAs<IntegerRoot>(attr);
        if (integer != nullptr) gfGridWritePosition(report, attr, integer->cached + delta, false);
      }
    }
  }
}
