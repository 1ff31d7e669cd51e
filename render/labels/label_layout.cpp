// Label set-up and removal: the clones of the detail objects, one per label
// cell, their private position records and their row binding.
#include "render/labels/label_layout.h"

#include <algorithm>
#include <cstring>

#include "expr/compile/compiler.h"
#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "expr/tree/tree_utilities.h"
#include "expr/tree/tree_walks.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/record_layouts.h"
#include "model/records/report_object.h"
#include "render/geometry/object_geometry.h"
#include "render/layout/object_layout.h"
#include "render/units.h"
#include "render/view_calls.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Turns the detail objects of a label report into one clone per label cell, and takes those clones
// away again. Set-up walks the templates and, for each copy index, copies the record, freezes its
// geometry at row 0, shifts it into its cell, binds it to its row and clips it. Clones sit
// together at the tail of the detail band, which both the set-up walk and the removal rely on to
// tell them from templates. Clones own their expressions, except for one hidden visibility that
// those clipped away entirely share and that is freed separately.
constexpr const char* kLabelVisibilityText = "1\tif(getrow()>rowcount(),0,1)";
constexpr const char* kHiddenVisibilityText = "0";

int32_t pitchX(const ReportObject* report) { return int32_t{report->labelWidth} + report->labelColumnsSpacing; }
int32_t pitchY(const ReportObject* report) { return int32_t{report->labelHeight} + report->labelRowsSpacing; }

// The shared flag marks a root that several clones may point to. Removal tests it to detach such a
// root from a clone before freeing the clone, and freeShared clears it before the one real free.
CompiledExpr* sharedVisibility(ReportObject* report, const char* text) {
  CompiledExpr* root = gfExprCompile(report, text, ROOT_INTEGER);
  if (auto* integer = exprRootAs<IntegerRoot>(root)) integer->shared = 1;
  return root;
}

// Frees a visibility compiled shared once nothing refers to it.
void freeShared(ReportObject* report, CompiledExpr* root) {
  if (auto* integer = exprRootAs<IntegerRoot>(root)) {
    integer->shared = 0;
    gfFreeExpr(report, root);
  }
}

// A private copy of `root` whose row references look k rows further.
CompiledExpr* copyWithOffset(ReportObject* report, CompiledExpr* root, int32_t k) {
  if (root == nullptr) return nullptr;
  auto* copy = reinterpret_cast<CompiledExpr*>(gfExprCopy(report->heap, report->allocTag, &root->head));
  if (copy == nullptr) return nullptr;
  // Cleared because the copy belongs to one clone. With the flag set, removal would take it for
  // the common hidden visibility and detach it instead of freeing it with its clone.
  if (auto* integer = exprRootAs<IntegerRoot>(copy)) integer->shared = 0;
  gfExprSetRowOffset(report, &copy->head, static_cast<int16_t>(k));
  return copy;
}

int32_t unitsOf(CompiledExpr* root) {
  const auto* integer = exprRootAs<IntegerRoot>(root);
  return integer != nullptr ? integer->defaultValue : 0;
}

// Sets a constant position record to `units` and its pixels to match.
void setUnits(ReportObject* report, CompiledExpr* root, int32_t units) {
  auto* integer = exprRootAs<IntegerRoot>(root);
  if (integer == nullptr) return;
  // Units and pixels have to change together: clipping compares units, but decides from the cached
  // pixels whether anything is left.
  integer->defaultValue = units;
  integer->cached = integer->axis == AXIS_HORIZONTAL ? gfUnitsToPixelsX(report, units) : gfUnitsToPixelsY(report, units);
}

void shiftBy(ReportObject* report, CompiledExpr* root, int32_t delta) {
  if (root != nullptr) setUnits(report, root, unitsOf(root) + delta);
}

void limitTo(ReportObject* report, CompiledExpr* root, int32_t low, int32_t high) {
  // The inner max keeps the range valid for std::clamp, which requires that low is not above high;
  // a cell of negative size collapses to its low edge.
  if (root != nullptr) setUnits(report, root, std::clamp(unitsOf(root), low, std::max(low, high)));
}

// Clips one axis of an object: start at least `low`, start + extent at
// most `high`. True when nothing of the extent is left in pixels.
bool clipAxis(ReportObject* report, CompiledExpr* start, CompiledExpr* extent, int32_t low, int32_t high) {
  if (start == nullptr || extent == nullptr) return false;
  // Moving the start leaves the extent as it is, so the far end moves along and is checked
  // afterwards. With low 0 and high 101, start 90 and extent 50 end at 140, so the extent becomes
  // 11. Start 120 and extent 10 give an extent of -19, whose pixels are not positive, so the
  // result is true. An extent that needed no cut gives false, even if it was 0 from the start.
  if (unitsOf(start) < low) setUnits(report, start, low);
  if (unitsOf(start) + unitsOf(extent) > high) {
    setUnits(report, extent, high - unitsOf(start));
    return exprRootAs<IntegerRoot>(extent)->cached <= 0;
  }
  return false;
}

CompiledExpr* slotValue(CompiledExpr** slot) { return slot != nullptr ? *slot : nullptr; }

void zeroHeight(BandRecord* band) {
  if (band != nullptr) band->height = 0;
}

void zeroPageBands(ReportObject* report) {
  zeroHeight(report->summary);
  zeroHeight(report->footer);
  for (BandRecord* header = report->header; header != nullptr; header = header->next) zeroHeight(header);
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    zeroHeight(group->header);
    zeroHeight(group->trailer);
  }
}

bool isClone(const ObjectRecord* object) {
  // The copy number is stored as k + 1, so the clone for k = 0 has 1 and passes this test, while 0
  // is left to mean that the object is no clone.
  return (object->flags & OBJFLAG_GENERATED) != 0 && object->layout != nullptr && object->layout->labelCopy > 0;
}

void forgetObject(ReportObject* report, const ObjectRecord* object) {
  for (ObjectRecord** held : {&report->hotObject, &report->clickedObject, &report->layerHitObject,
                              &report->buttonEventObject}) {
    // These pointers outlive the clones, so one still naming a freed clone would dangle.
    if (*held == object) *held = nullptr;
  }
}

void freeLayout(ReportObject* report, ObjectLayout* layout) {
  if (layout == nullptr) return;
  shListDestroy(layout->leftNeighbours);
  shListDestroy(layout->aboveNeighbours);
  shPoolFree(report->heap, layout);
}

// Frees what a clone owns; its visibility only when it is its own copy.
void freeClone(ReportObject* report, ObjectRecord* clone) {
  const ObjectGeometrySlots slots = gfLayoutGeometrySlots(clone);
  for (CompiledExpr** slot : {slots.x, slots.y, slots.width, slots.height, slots.x2, slots.y2}) {
    if (slot != nullptr) gfFreeExpr(report, *slot);
  }
  if (auto* compute = objectAs<ComputeObject>(clone)) gfFreeExpr(report, compute->expression);
  // The caller must have set this to null if it was the shared hidden visibility, which other
  // clones may still point to.
  gfFreeExpr(report, clone->visible);
  freeLayout(report, clone->layout);
  shPoolFree(report->heap, clone);
}

}  // namespace

LabelCell gfLayoutLabelCell(const ReportObject* report, int32_t k) {
  // At least 1, so that the divisions below cannot divide by zero. With 3 columns and 2 rows, k =
  // 4 lands in row 1, column 1 when labels run across, and in column 2, row 0 when they run top
  // down. At a label width of 100 and a spacing of 10, column 1 spans 110 to 211.
  const int32_t columns = std::max<int32_t>(report->labelColumns, 1);
  const int32_t rows = std::max<int32_t>(report->labelRows, 1);
  LabelCell cell{};
  if (report->labelTopDown == 0) {
    cell.row = k / columns;
    cell.column = k % columns;
  } else {
    cell.column = k / rows;
    cell.row = k % rows;
  }
  cell.left = cell.column * pitchX(report);
  cell.right = cell.left + report->labelWidth + 1;
  cell.top = cell.row * pitchY(report);
  cell.bottom = cell.top + report->labelHeight + 1;
  return cell;
}

void gfLayoutConstAttr(ReportObject* report, CompiledExpr** slot, int horizontal) {
  if (slot == nullptr || *slot == nullptr) return;
  // The source is replaced in the slot but not freed: in a fresh clone it is still the template's
  // record, reached through a copied pointer. The caller must have evaluated it for the wanted
  // row, since the pixels are read from its cache.
  CompiledExpr* source = *slot;
  auto* constant = static_cast<IntegerRoot*>(shPoolAlloc(report->heap, sizeof(IntegerRoot), report->allocTag));
  std::memset(static_cast<void*>(constant), 0, sizeof(IntegerRoot));
  constant->root.head.type = source->head.type;
  constant->root.text = source->text != nullptr ? shStrDup(report->heap, source->text, report->allocTag) : nullptr;
  constant->axis = horizontal != 0 ? AXIS_HORIZONTAL : AXIS_VERTICAL;
  const auto* integer = exprRootAs<IntegerRoot>(source);
  const int32_t pixels = integer != nullptr ? integer->cached : 0;
  // A constant's units are its default; an expression's come back from the
  // pixels it gave for the row (a value without an axis gives units as
  // they are).
  int32_t units = integer != nullptr ? integer->defaultValue : 0;
  if (source->tree != nullptr && integer != nullptr && integer->axis == AXIS_NONE) {
    units = pixels;
  } else if (source->tree != nullptr) {
    units = horizontal != 0 ? gfUnitsFromPixelsX(report, pixels) : gfUnitsFromPixelsY(report, pixels);
  }
  constant->defaultValue = units;
  constant->cached = pixels;
  *slot = &constant->root;
}

void gfLayoutClipLabelObject(ReportObject* report, ObjectRecord* clone, int32_t row, int32_t column, CompiledExpr* x,
                             CompiledExpr* y, CompiledExpr* width, CompiledExpr* height,
                             CompiledExpr* hiddenVisibility) {
  const int32_t left = column * pitchX(report);
  const int32_t top = row * pitchY(report);
  // Both axes are clipped before the results are combined, so the height is cut even when no width
  // is left.
  const bool noWidth = clipAxis(report, x, width, left, left + report->labelWidth + 1);
  const bool noHeight = clipAxis(report, y, height, top, top + report->labelHeight + 1);
  if ((noWidth || noHeight) && hiddenVisibility != nullptr) {
    // The visibility freed here must already be the clone's private copy, which is why cloning
    // copies it before it clips.
    gfFreeExpr(report, clone->visible);
    clone->visible = hiddenVisibility;
  }
}

void gfLayoutClipLabelLine(ReportObject* report, int32_t row, int32_t column, CompiledExpr* x1, CompiledExpr* y1,
                           CompiledExpr* x2, CompiledExpr* y2) {
  const int32_t left = column * pitchX(report);
  const int32_t top = row * pitchY(report);
  // Each coordinate is limited by itself, so a slanted line that leaves the cell changes its
  // slope: in cell 0 of a label 100 by 100, a line from 0,0 to 200,50 ends at 101,50. A line is
  // not hidden, even when it lies wholly outside.
  limitTo(report, x1, left, left + report->labelWidth + 1);
  limitTo(report, x2, left, left + report->labelWidth + 1);
  limitTo(report, y1, top, top + report->labelHeight + 1);
  limitTo(report, y2, top, top + report->labelHeight + 1);
}

ObjectRecord* gfLayoutCloneLabel(ReportObject* report, ObjectRecord* object, int32_t k, CompiledExpr* labelVisibility,
                                 CompiledExpr* hiddenVisibility) {
  const RecordLayout* layout = objectKindLayout(object->kind);
  if (layout == nullptr) return nullptr;
  auto* clone = static_cast<ObjectRecord*>(shPoolAlloc(report->heap, layout->nativeSize, report->allocTag));
  // The byte copy leaves the clone pointing at the template's geometry, expression and visibility.
  // The steps below replace each with a private copy, because freeClone frees them all and would
  // otherwise destroy the template's.
  std::memcpy(static_cast<void*>(clone), object, layout->nativeSize);
  clone->flags |= OBJFLAG_GENERATED;
  // Drops the copied pointer to the template's layout record, so that the copy number goes into a
  // record of the clone's own.
  clone->layout = nullptr;
  gfLayoutAllocObjectLayout(report, clone)->labelCopy = static_cast<int16_t>(k + 1);
  if (clone->kind != KIND_COLUMN && clone->visible == nullptr) clone->visible = labelVisibility;

  BandRecord* band = report->detail;
  clone->band = band;
  // Appending at the tail keeps the clones behind the templates, as the set-up loop and the
  // removal expect.
  clone->previous = band->lastObject;
  clone->next = nullptr;
  if (band->lastObject != nullptr) band->lastObject->next = clone;
  band->lastObject = clone;
  if (band->firstObject == nullptr) band->firstObject = clone;

  const LabelCell cell = gfLayoutLabelCell(report, k);
  // Positions given by expressions are evaluated for row 0 whatever k is, so the copies of one
  // template start from the same geometry and differ only by the shift and clipping.
  report->evalRow = 0;
  const ObjectGeometrySlots slots = gfLayoutGeometrySlots(clone);
  const struct {
    CompiledExpr** slot;
    int horizontal;
  } positions[] = {{slots.x, 1}, {slots.y, 0}, {slots.width, 1}, {slots.height, 0}, {slots.x2, 1}, {slots.y2, 0}};
  for (const auto& position : positions) {
    if (position.slot == nullptr || *position.slot == nullptr) continue;
    gfEvalInteger(report, *position.slot);
    gfLayoutConstAttr(report, position.slot, position.horizontal);
  }
  const int32_t dx = cell.column * pitchX(report);
  const int32_t dy = cell.row * pitchY(report);
  shiftBy(report, slotValue(slots.x), dx);
  shiftBy(report, slotValue(slots.x2), dx);
  shiftBy(report, slotValue(slots.y), dy);
  shiftBy(report, slotValue(slots.y2), dy);

  // A column finds its row through this index, whereas computed expressions and visibilities carry
  // k as a row offset inside their trees.
  if (auto* column = objectAs<ColumnObject>(clone)) column->rowInDetail = k;
  if (auto* compute = objectAs<ComputeObject>(clone)) compute->expression = copyWithOffset(report, compute->expression, k);
  clone->visible = copyWithOffset(report, clone->visible, k);

  if (slots.isLine) {
    gfLayoutClipLabelLine(report, cell.row, cell.column, slotValue(slots.x), slotValue(slots.y), slotValue(slots.x2),
                          slotValue(slots.y2));
  } else {
    gfLayoutClipLabelObject(report, clone, cell.row, cell.column, slotValue(slots.x), slotValue(slots.y),
                            slotValue(slots.width), slotValue(slots.height), hiddenVisibility);
  }
  return clone;
}

void gfLayoutSetupLabels(ReportObject* report) {
  if (report->processing != PROCESSING_LABEL || report->detail == nullptr) return;
  report->stateFlags |= STATE_PRINT_PREVIEW;
  zeroPageBands(report);
  const int32_t perDetail = int32_t{report->labelRows} * report->labelColumns;
  report->rowsPerDetail = perDetail > 0 ? perDetail : 1;

  // The default is 1, and the expression gives 0 for a cell beyond the last row. With 6 labels per
  // sheet and 8 rows, the second sheet's copies with k from 2 to 5 look at rows 9 to 12 and stay
  // hidden.
  CompiledExpr* labelVisibility = sharedVisibility(report, kLabelVisibilityText);
  CompiledExpr* hiddenVisibility = sharedVisibility(report, kHiddenVisibilityText);
  BandRecord* band = report->detail;
  ObjectRecord* firstClone = nullptr;
  // The loop appends to the list it walks, so it must stop at the first clone; otherwise it would
  // go on to clone the clones without end.
  for (ObjectRecord* o = band->firstObject; o != nullptr && !isClone(o); o = o->next) {
    if (o->kind == KIND_CROSSTAB) continue;
    for (int32_t k = 0; k < report->rowsPerDetail; ++k) {
      ObjectRecord* clone = gfLayoutCloneLabel(report, o, k, labelVisibility, hiddenVisibility);
      if (firstClone == nullptr) firstClone = clone;
    }
    gfLayoutAllocObjectLayout(report, o)->labelTemplate = 1;
  }
  // Can go already, since every clone that took it now holds its own copy with a row offset.
  freeShared(report, labelVisibility);
  bool hiddenUsed = false;
  // The hidden visibility is assigned as it is, not copied, so it must live on while at least one
  // clone points to it. Removal frees it in that case.
  for (ObjectRecord* o = firstClone; o != nullptr; o = o->next) hiddenUsed = hiddenUsed || o->visible == hiddenVisibility;
  if (!hiddenUsed) freeShared(report, hiddenVisibility);

  // Counts the spacing after the last label row too: 3 rows of height 100 with spacing 10 give
  // 330, so consecutive sheets keep the same pitch.
  band->height = pitchY(report) * report->labelRows;
  report->designSlack = -1;
  renderCellCalls().buildTabOrder(report);
}

void gfLayoutRemoveLabelClones(ReportObject* report) {
  BandRecord* band = report->detail;
  if (band == nullptr) return;
  CompiledExpr* hiddenVisibility = nullptr;
  // Works backwards from the tail and stops at the first object that is not a clone, so the
  // templates in front are untouched.
  while (band->lastObject != nullptr && isClone(band->lastObject)) {
    ObjectRecord* clone = band->lastObject;
    band->lastObject = clone->previous;
    if (clone->previous != nullptr) {
      clone->previous->next = nullptr;
    } else {
      band->firstObject = nullptr;
    }
    forgetObject(report, clone);
    if (const auto* integer = exprRootAs<IntegerRoot>(clone->visible); integer != nullptr && integer->shared != 0) {
      // Remembered and detached here, then freed once after the loop, because several clones can
      // hold this same root.
      hiddenVisibility = clone->visible;
      clone->visible = nullptr;
    }
    freeClone(report, clone);
  }
  freeShared(report, hiddenVisibility);
  for (ObjectRecord* o = band->firstObject; o != nullptr; o = o->next) {
    if (o->layout != nullptr) o->layout->labelTemplate = 0;
  }
}

void gfLayoutRebuildLabels(ReportObject* report) {
  // Removal has to come first: set-up clones every template again, so clones still in the band
  // would be joined by a second set.
  gfLayoutRemoveLabelClones(report);
  gfLayoutSetupLabels(report);
}
