// Taking one object apart, the table's array of column objects in tab
// order, which a column object's coming and going changes, and the layout
// a summary band that gains or loses its objects asks for. The values an
// object holds are found through the field tables of its kind, so that every
// value and text of every kind is freed without a list per kind here.
#include <algorithm>
#include <cstring>
#include <vector>

#include "composite/nested/nested_instances.h"
#include "data/graph_layer.h"
#include "expr/dependencies/dependencies.h"
#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/record_layouts.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "ole/object_painting.h"
#include "props/control_calls.h"
#include "props/item_names.h"
#include "props/modify/structure_statements.h"
#include "props/modify_context.h"
#include "props/values/value_freeing.h"
#include "render/grid/grid_column_table.h"
#include "render/view_calls.h"
#include "runtime/containers/hash_table.h"
#include "runtime/containers/list.h"
#include "runtime/images/image_object.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Removes one object from its report and frees what it holds. gfModTakeObjectApart clears the name
// table and the edit rebuild list, then calls gfModDestroyObject, which drops dependencies,
// unlinks the object from its band, does the work of its kind and frees its fields, layout block
// and record in that order. Column objects end in gfModRebuildTabOrder, which walks the bands and
// so needs the object unlinked first. Work on the whole report is either returned as a relayout
// flag or noted in the context. The summary functions compare the band's state before and after a
// change.
void unlinkFromBand(ObjectRecord* object) {
  BandRecord* band = object->band;
  if (object->previous != nullptr) object->previous->next = object->next;
  else if (band != nullptr) band->firstObject = object->next;
  if (object->next != nullptr) object->next->previous = object->previous;
  else if (band != nullptr) band->lastObject = object->previous;
  object->next = object->previous = nullptr;
}

// Frees every value, text, font and expression list that the fields of
// `layout` lead to in `record`, embedded records included, and nulls them.
// Links to other records (bands, objects) are left alone.
void freeFields(ModifyContext* context, void* record, const RecordLayout& layout) {
  // Each field is an array of `count` elements, a plain field having one. An offset of 16 with a
  // stride of 8 and a count of 3 visits bytes 16, 24 and 32 of the record.
  for (uint16_t index = 0; index < layout.fieldCount; ++index) {
    const FieldLayout& field = layout.fields[index];
    for (uint16_t element = 0; element < field.count; ++element) {
      void* at = static_cast<char*>(record) + field.nativeOffset + element * field.nativeStride;
      if (field.kind == FieldKind::Embedded) {
        // An embedded record lies inside this one, so its fields are freed in place through its
        // own layout and there is no block to free for it.
        freeFields(context, at, *field.record);
        continue;
      }
      if (field.kind != FieldKind::Pointer) continue;
      void*& pointer = *static_cast<void**>(at);
      switch (field.target) {
        case PointerTarget::CompiledExpr: gfModFreeAttrValue(context, static_cast<CompiledExpr*>(pointer)); break;
        case PointerTarget::Text: shPoolFree(context->heap, pointer); break;
        case PointerTarget::FontSpec: gfModFreeFont(context, static_cast<FontSpec*>(pointer)); break;
        case PointerTarget::ExpressionList: gfModFreeExpressionList(context, static_cast<ExpressionList*>(pointer)); break;
        // This continues the element loop, not the switch, so a link to another record skips the
        // nulling below and keeps its value.
        default: continue;
      }
      pointer = nullptr;
    }
  }
}

// The edit-style record of a column object with its texts and values.
void freeEditStyle(ModifyContext* context, ColumnObject* column) {
  // The slot is handled as an untyped pointer because the record behind it differs by edit style;
  // `editStyle` picks the layout that describes it.
  void*& record = *reinterpret_cast<void**>(&column->edit);
  if (record == nullptr) return;
  // A style without a layout has no fields to free, but its record block is still given back
  // below.
  if (const RecordLayout* layout = editStyleLayout(column->editStyle)) freeFields(context, record, *layout);
  shPoolFree(context->heap, record);
  // Nulling the slot makes a second call return at once, and leaves no stale pointer for the walk
  // over the column's own fields that follows in both callers.
  record = nullptr;
}

// A column object leaves the tab order and its column.
void detachColumnObject(ReportObject* report, ColumnObject* column) {
  TableRecord* table = report->table;
  // Column ids run from 1 to slotCount - 1 as indices into `columns`; with a slotCount of 5, ids 1
  // to 4 pass. Anything else has no entry to clear.
  if (table == nullptr || column->columnId < 1 || column->columnId >= table->slotCount) return;
  if (column->tabSequence != GF_NO_TAB_STOP) propsControlCalls().leaveTabOrder(report->window, column->columnId, &column->head);
  TableColumn& entry = table->columns[column->columnId];
  // The entry may point to another object showing the same column; that link has to stay.
  if (entry.object == &column->head) entry.object = nullptr;
  if (table->displayColumnCount > 0) --table->displayColumnCount;
}

// The nested reports of `band` numbered 1, 2, ... in band order.
void renumberNested(BandRecord* band) {
  int16_t number = 0;
  // A null band gives an empty walk. Objects of other kinds take no number: a nested report, a
  // text and a nested report get 1, none and 2.
  for (ObjectRecord* object = band != nullptr ? band->firstObject : nullptr; object != nullptr; object = object->next) {
    if (auto* nested = objectAs<NestedReportObject>(object)) nested->number = ++number;
  }
}

// The nonzero result ends the walk at the first object of the kind, which is all
// detachNestedReport needs to know.
int anyObject(ReportObject*, ObjectRecord*, void*) { return 1; }

// The nesting record of a top control, with its child list and name table.
void freeNestingRecord(ReportObject* report) {
  NestedLink* link = report->nestedLink;
  // Only a record without a parent is freed here; a report that is itself nested keeps its link.
  if (link == nullptr || link->parent != nullptr) return;
  // The list and the name table are reached through the link, so they go before it.
  shListDestroy(link->childList);
  if (link->nameTable != nullptr) shHashDestroy(link->nameTable);
  shPoolFree(report->heap, link);
  report->nestedLink = nullptr;
}

void detachNestedReport(ReportObject* report, BandRecord* band) {
  renumberNested(band);
  // The object being destroyed must already be off its band here, or the walk would find it and
  // the nesting state would never be cleared.
  if (forEachObject(report, nullptr, anyObject, KIND_REPORT) != nullptr) return;
  report->modeFlags &= ~MODE_HAS_NESTED;
  freeNestingRecord(report);
}

// The object drops out of the report's list of suppressed objects.
void dropFromSparseObjects(ReportObject* report, ObjectRecord* object) {
  if (report->sparseObjects == nullptr) return;
  ObjectRecord** first = report->sparseObjects;
  // Closes the gaps in place and keeps the order: removing A from A, B, A, C leaves B, C and a
  // count of 2. The array keeps its size, and slots past the count hold leftovers that must not be
  // read.
  ObjectRecord** last = std::remove(first, first + report->sparseObjectCount, object);
  report->sparseObjectCount = static_cast<int16_t>(last - first);
}

int collectColumnObject(ReportObject*, ObjectRecord* object, void* list) {
  static_cast<std::vector<ObjectRecord*>*>(list)->push_back(object);
  // Zero keeps the walk going, so every column object is collected.
  return 0;
}

bool noTabStopReport(ReportObject* report) {
  return report->processing == PROCESSING_LABEL || (report->modeFlags & MODE_HAS_NESTED) != 0 ||
         gfPropIsNestedChild(report) != 0;
}

}  // namespace

// Empties an object without removing it: the record, its layout block and its place in the band
// remain, with the freed fields nulled.
void gfModFreeObjectValues(ReportObject* report, ObjectRecord* object) {
  ModifyContext context{};
  context.heap = report->heap;
  context.report = context.windowReport = report;
  if (auto* column = objectAs<ColumnObject>(object)) freeEditStyle(&context, column);
  if (const RecordLayout* layout = objectKindLayout(object->kind)) freeFields(&context, object, *layout);
}

int gfModDestroyObject(ReportObject* report, ObjectRecord* object) {
  ModifyContext context{};
  context.heap = report->heap;
  context.report = context.windowReport = report;
  gfExprRemoveDependencies(report, object);
  BandRecord* band = object->band;
  // The child states of the rows are kept by number, which changes for the
  // nested reports after this one: theirs go while the band still links them.
  if (object->kind == KIND_REPORT) gfObjResetNestedInstances(report, object, 1);
  unlinkFromBand(object);
  // Runs after the unlinking but before any field is freed, while the object's record is still
  // whole.
  gfExprInvalidateObject(report, object, -1, 1);
  gfGridFreeColumnTable(report);
  dropFromSparseObjects(report, object);
  propsControlCalls().forgetSelected(report, object);
  // Counts named objects only, and the test for a positive count keeps it from going below zero.
  if (object->name != nullptr && report->namedObjectCount > 0) --report->namedObjectCount;
  int relayout = 0;
  switch (object->kind) {
    case KIND_BITMAP: shImageFree(objectAs<BitmapObject>(object)->cachedPicture); break;
    case KIND_BUTTON: shImageFree(objectAs<ButtonObject>(object)->cachedPicture); break;
    case KIND_COLUMN:
      detachColumnObject(report, objectAs<ColumnObject>(object));
      freeEditStyle(&context, objectAs<ColumnObject>(object));
      break;
    case KIND_REPORT:
      detachNestedReport(report, band);
      // Only a nested report asks the caller for a new layout; the other kinds return 0.
      relayout = 1;
      break;
    case KIND_GRAPH: gfFreeObjectGraphs(report, object); break;
    case KIND_OLE: ztoleReleaseObjectInstances(report, object, 1, 0); break;
    default: break;
  }
  // The field pointers live in the object's record, so what they lead to is freed before the
  // record itself.
  if (const RecordLayout* layout = objectKindLayout(object->kind)) freeFields(&context, object, *layout);
  // The kind is read now because the record is gone by the time the tab order is rebuilt.
  const bool wasColumn = object->kind == KIND_COLUMN;
  shPoolFree(report->heap, object->layout);
  shPoolFree(report->heap, object);
  // The display array may still hold the freed object. The rebuild frees that array without
  // reading its entries and fills a new one from the bands.
  if (wasColumn) gfModRebuildTabOrder(report);
  return relayout;
}

void gfModTakeObjectApart(ModifyContext* context, ObjectRecord* object) {
  ReportObject* report = context->report;
  if (object->name != nullptr && report->objectNames != nullptr &&
      shHashLookup(report->objectNames, object->name) == object) {
    shHashRemoveCurrent(report->objectNames);
  }
  ShList* queued = context->editRebuildList;
  for (void* item = shListFirst(queued); item != nullptr; item = shListNext(queued)) {
    if (item != object) continue;
    shListRemoveCurrent(queued);
    // The walk ends with the removal, so the list is not stepped on from a removed item.
    break;
  }
  // Noted before the object is destroyed, because gfModDestroyObject gives up the grid column
  // table this test looks at.
  if (report->gridColumns != nullptr) context->rebuildGridColumns = 1;
  if (gfModDestroyObject(report, object) != 0) context->relayout = 1;
}

void gfModFreeDependencies(ReportObject* report, ExprDependency* list) {
  while (list != nullptr) {
    // The link is read before the node that holds it is freed.
    ExprDependency* next = list->next;
    shPoolFree(report->heap, list);
    list = next;
  }
}

void gfModLayOutForClientSize(ReportObject* report) {
  // Packs the height into the high 16 bits and the width into the low 16: 300 high and 400 wide
  // give 300 * 65536 + 400 = 19661200. The mask keeps a negative width from overwriting the
  // height.
  renderViewCalls().layoutForClientSize(report, (int32_t{report->clientHeight} << 16) | (report->clientWidth & 0xFFFF));
}

bool gfModSummaryHasObjects(const ReportObject* report) {
  return report->summary != nullptr && report->summary->firstObject != nullptr;
}

// `hadObjects` is the answer of gfModSummaryHasObjects from before the change. Going from two
// objects to one changes nothing here; going from one to none, or from none to one, lays the
// report out again.
void gfModSummaryChanged(ModifyContext* context, bool hadObjects) {
  if (gfModSummaryHasObjects(context->report) == hadObjects) return;
  gfModLayOutForClientSize(context->report);
  context->relayout = 1;
}

void gfModRebuildTabOrder(ReportObject* report) {
  TableRecord* table = report->table;
  if (table == nullptr) return;
  std::vector<ObjectRecord*> objects;
  forEachObject(report, &objects, collectColumnObject, KIND_COLUMN);
  const auto count = static_cast<int32_t>(objects.size());
  // At least one slot more than there are column objects, so a null entry follows the last. With 3
  // objects, 1 row per detail and 5 slots the array has max(4, 6) = 6 entries, of which 3 to 5
  // stay null.
  const int32_t room = std::max(count + 1, report->rowsPerDetail * table->slotCount + 1);
  shPoolFree(report->heap, table->displayColumns);
  const uint32_t size = static_cast<uint32_t>(room) * sizeof(ObjectRecord*);
  table->displayColumns = static_cast<ObjectRecord**>(shPoolAlloc(report->heap, size, report->allocTag));
  std::memset(static_cast<void*>(table->displayColumns), 0, size);
  int16_t tabStops = 0;
  const bool noTabStops = noTabStopReport(report);
  for (int32_t index = 0; index < count; ++index) {
    auto* column = objectAs<ColumnObject>(objects[static_cast<std::size_t>(index)]);
    table->displayColumns[index] = &column->head;
    // A column loses its tab stop when its sequence is 0, when the whole report has none, or when
    // it lies outside the detail band. The mark is written to the object, so a later rebuild does
    // not bring the old sequence back.
    if (column->tabSequence == 0 || noTabStops || column->head.band != report->detail) {
      column->tabSequence = GF_NO_TAB_STOP;
    } else if (column->tabSequence != GF_NO_TAB_STOP) {
      ++tabStops;
    }
  }
  table->displayColumnCount = static_cast<int16_t>(count);
  table->currentCellColumnCount = tabStops;
  // Up to here the array is in the order of the walk; the sort needs the entries, the sequences
  // and both counts in place.
  propsControlCalls().sortTabOrder(report);
}
