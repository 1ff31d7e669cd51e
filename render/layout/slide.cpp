// Slide-left and slide-up: an object placed after its left neighbours or
// below its upper neighbours as they are for one row. The neighbours'
// visibility is judged for that row, so a neighbour with a row-dependent
// visible expression counts only on the rows where it shows.
#include <algorithm>

#include "expr/eval/attribute_eval.h"
#include "expr/eval/evaluation_row.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_nested_layout.h"
#include "render/layout/nested_extent.h"
#include "render/layout/object_layout.h"
#include "runtime/containers/list.h"

namespace {

// True when `s` is a column whose row in the detail line does not exist.
bool rowMissing(ReportObject* report, ObjectRecord* s, int32_t row) {
  const auto* column = objectAs<ColumnObject>(s);
  if (column == nullptr) return false;
  const int32_t count = report->table != nullptr ? report->table->primary.count : 0;
  return column->rowInDetail + row >= count;
}

// Ends a reader: closes the pass it opened, or caches `value` under `bit`.
int32_t finish(ReportObject* report, ObjectRecord* object, bool opened, int32_t value, int32_t ObjectLayout::*slot,
               uint16_t bit) {
  if (opened) {
    gfLayoutPrepareBandSlide(report, object->band, 0);
  } else if (object->layout != nullptr && (object->layout->cacheFlags & LAYOUT_CACHING) != 0) {
    object->layout->*slot = value;
    object->layout->cacheFlags |= bit;
  }
  return value;
}

// The above list of `object` for the row, built when it has none. Null when
// no autosizing neighbour can move it.
ShList* aboveList(ReportObject* report, ObjectRecord* object, int32_t y, bool* opened) {
  if (object->layout != nullptr && object->layout->aboveNeighbours != nullptr) {
    *opened = gfLayoutPrepareBandSlide(report, object->band, 1) != 0;
  } else {
    *opened = gfLayoutBuildAboveNeighbours(report, object, y) != 0;
  }
  return object->layout != nullptr ? object->layout->aboveNeighbours : nullptr;
}

// Visits the neighbours in `list` that show for the row, in list order, up
// to the first column whose row does not exist.
template <typename Visit>
void forEachShownNeighbour(ReportObject* report, ShList* list, int32_t row, Visit visit) {
  for (auto* s = static_cast<ObjectRecord*>(shListFirst(list)); s != nullptr;
       s = static_cast<ObjectRecord*>(shListNext(list))) {
    if (rowMissing(report, s, row)) break;
    if (gfLayoutObjectVisible(report, s)) visit(s);
  }
}

struct Lowest {
  ObjectRecord* best = nullptr;
  int32_t max = 0;
  int32_t bestHeight = 0;
};

// The neighbour whose bottom is lowest for the row; ties keep the earlier.
// A nested report that takes no height of its own for the row reaches down
// to the bottom its child was laid out to; it then counts with height 0, so
// that what is below is placed at that bottom.
Lowest lowestNeighbour(ReportObject* report, ShList* list, PaintContext* pc, int32_t row) {
  Lowest lowest;
  forEachShownNeighbour(report, list, row, [&](ObjectRecord* s) {
    const int32_t h = gfLayoutObjectRowHeight(report, s, pc, row, 1);
    const int32_t b = gfLayoutObjectRowY(report, s, pc, row) + h;
    NestedExtent child{};
    if (h == 0 && gfLayoutNestedExtent(report, s, row, &child) && child.bottom > lowest.max) {
      lowest = Lowest{s, child.bottom, 0};
    }
    if (b > lowest.max) lowest = Lowest{s, b, h};
  });
  return lowest;
}

struct Farthest {
  ObjectRecord* best = nullptr;
  int32_t max = 0;
  int32_t bestWidth = 0;
};

// The neighbour whose right edge reaches farthest for the row; ties keep
// the earlier. A nested report whose child is laid out for the row reaches
// to the child's right edge and counts with width 0; the object is then
// placed right at that edge.
Farthest farthestNeighbour(ReportObject* report, ShList* list, PaintContext* pc, int32_t row) {
  Farthest farthest;
  forEachShownNeighbour(report, list, row, [&](ObjectRecord* s) {
    NestedExtent child{};
    if (gfLayoutNestedExtent(report, s, row, &child)) {
      if (child.right > farthest.max) farthest = Farthest{s, child.right, 0};
      return;
    }
    const int32_t sx = gfLayoutObjectRowX(report, s, pc, row);
    int32_t w = gfLayoutObjectWidth(report, s, pc, row, sx);
    if (s->kind == KIND_COLUMN || s->kind == KIND_COMPUTE) w = std::min(w, gfLayoutObjectDesignWidth(report, s));
    if (sx + w > farthest.max) farthest = Farthest{s, sx + w, w};
  });
  return farthest;
}

}  // namespace

int32_t gfLayoutObjectX(ReportObject* report, ObjectRecord* object, PaintContext* pc, CompiledExpr* xAttribute,
                        int32_t row) {
  if (gfLayoutCacheValid(object, LAYOUT_X_VALID)) return object->layout->cachedX;
  bool opened = false;
  int32_t x = 0;
  {
    EvaluationRow scope(report, row);
    const int32_t designX = gfEvalIntegerDefault(report, xAttribute);
    if (object->layout != nullptr && object->layout->leftNeighbours != nullptr) {
      opened = gfLayoutPrepareBandSlide(report, object->band, 1) != 0;
    } else {
      opened = gfLayoutBuildLeftNeighbours(report, object, designX) != 0;
    }
    ShList* list = object->layout != nullptr ? object->layout->leftNeighbours : nullptr;
    if (list == nullptr || shListCount(list) == 0) {
      const int32_t nested = object->kind == KIND_REPORT ? gfGridNestedLayout(report, object, designX) : 0;
      x = nested != 0 ? nested : gfEvalInteger(report, xAttribute);
    } else {
      const Farthest farthest = farthestNeighbour(report, list, pc, row);
      if (farthest.best == nullptr) {
        x = designX;
      } else if (farthest.best->kind == KIND_REPORT && farthest.bestWidth == 0) {
        x = farthest.max;
      } else {
        x = designX + farthest.max - gfLayoutObjectDesignX(report, farthest.best) -
            gfLayoutObjectDesignWidth(report, farthest.best);
      }
      if (object->kind == KIND_REPORT) {
        const int32_t nested = gfGridNestedLayout(report, object, x);
        x = nested != 0 ? nested : gfEvalInteger(report, xAttribute);
      }
    }
  }
  return finish(report, object, opened, x, &ObjectLayout::cachedX, LAYOUT_X_VALID);
}

int32_t gfLayoutObjectY(ReportObject* report, ObjectRecord* object, PaintContext* pc, CompiledExpr* yAttribute,
                        int32_t row) {
  if (gfLayoutCacheValid(object, LAYOUT_Y_VALID)) return object->layout->cachedY;
  bool opened = false;
  int32_t y = 0;
  {
    EvaluationRow scope(report, row);
    y = gfEvalInteger(report, yAttribute);
    ShList* list = aboveList(report, object, y, &opened);
    if (list != nullptr && shListCount(list) != 0) {
      const Lowest lowest = lowestNeighbour(report, list, pc, row);
      if (lowest.best != nullptr && lowest.bestHeight == 0) {
        y = lowest.max;
      } else if (lowest.best != nullptr) {
        const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(lowest.best);
        y = y + lowest.max - gfLayoutObjectAttrY(report, lowest.best) - gfEvalInteger(report, attrs.height);
      }
    }
  }
  return finish(report, object, opened, y, &ObjectLayout::cachedY, LAYOUT_Y_VALID);
}

int32_t gfLayoutNestedStackTop(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row) {
  if (gfLayoutCacheValid(object, LAYOUT_STACK_TOP_VALID)) return object->layout->cachedStackTop;
  bool opened = false;
  int32_t top = 0;
  {
    EvaluationRow scope(report, row);
    const int32_t y = gfEvalInteger(report, gfLayoutGeometryAttrs(object).y);
    ShList* list = aboveList(report, object, y, &opened);
    if (list != nullptr) {
      top = y;
      const Lowest lowest = shListCount(list) != 0 ? lowestNeighbour(report, list, pc, row) : Lowest{};
      // A neighbour's bottom for the row is where the nested report starts.
      if (lowest.best != nullptr) top = lowest.max;
    }
  }
  return finish(report, object, opened, top, &ObjectLayout::cachedStackTop, LAYOUT_STACK_TOP_VALID);
}
