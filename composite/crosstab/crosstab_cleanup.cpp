// Removing the objects of a crosstab's previous build: every object of
// every band but the crosstab definition, the control's edit slots and
// query windows, and the aggregate lists and cached values whose nodes
// those objects held. Values that several objects share are collected
// first and freed once, after every object that holds them is gone.
#include <string>
#include <unordered_set>
#include <vector>

#include "composite/crosstab/crosstab_objects.h"
#include "control/edit/edit_children.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "data/row_release.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/record_layouts.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/windows/window.h"
#include "props/modify/structure_statements.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Looks for the mark on integer and string roots; a value with another kind of root counts as
// unshared, so collectFields passes it by.
bool sharedMark(const CompiledExpr* value) {
  if (const auto* integer = exprRootAs<IntegerRoot>(value)) return integer->shared != 0;
  if (const auto* text = exprRootAs<StringRoot>(value)) return text->shared != 0;
  return false;
}

// The values marked shared that the objects of `band` hold, each once.
struct SharedValues {
  // Holds the addresses of expressions and fonts alike. The expressions inside shared fonts are
  // added during release, so no address is freed twice across the two lists.
  std::unordered_set<void*> seen;
  std::vector<CompiledExpr*> values;
  std::vector<FontSpec*> fonts;

  // Walks a record by its layout table instead of by named members, so one routine serves every
  // object kind that has a layout. Pointers are tested but not followed: the expressions inside a
  // shared font are not gathered through the font here.
  void collectFields(void* record, const RecordLayout& layout) {
    for (uint16_t index = 0; index < layout.fieldCount; ++index) {
      const FieldLayout& field = layout.fields[index];
      for (uint16_t element = 0; element < field.count; ++element) {
        // An array field is stepped through by its stride: element 2 of a field at offset 40 with
        // stride 8 lies at offset 56.
        void* at = static_cast<char*>(record) + field.nativeOffset + element * field.nativeStride;
        // An embedded record lies inside its parent, so the recursion takes the address itself and
        // reads no pointer.
        if (field.kind == FieldKind::Embedded) collectFields(at, *field.record);
        if (field.kind != FieldKind::Pointer) continue;
        void* pointer = *static_cast<void**>(at);
        // The null test has to precede the reading of the marks. The set test lists a value once
        // even when five objects hold it.
        if (pointer == nullptr || seen.count(pointer) != 0) continue;
        if (field.target == PointerTarget::CompiledExpr && sharedMark(static_cast<CompiledExpr*>(pointer))) {
          seen.insert(pointer);
          values.push_back(static_cast<CompiledExpr*>(pointer));
        } else if (field.target == PointerTarget::FontSpec && static_cast<FontSpec*>(pointer)->shared != 0) {
          seen.insert(pointer);
          fonts.push_back(static_cast<FontSpec*>(pointer));
        }
      }
    }
  }

  void collect(BandRecord* band) {
    for (ObjectRecord* object = band != nullptr ? band->firstObject : nullptr; object != nullptr; object = object->next) {
      // The definition outlives the cleanup, so nothing is gathered for freeing through it.
      if (object->kind == KIND_CROSSTAB) continue;
      if (const RecordLayout* layout = objectKindLayout(object->kind)) collectFields(object, *layout);
    }
  }

  void release(ReportObject* report) {
    for (CompiledExpr* value : values) {
      // The mark comes off before the free, so gfFreeExpr is handed the value as an unshared one.
      if (auto* integer = exprRootAs<IntegerRoot>(value)) integer->shared = 0;
      if (auto* text = exprRootAs<StringRoot>(value)) text->shared = 0;
      gfFreeExpr(report, value);
    }
    for (FontSpec* font : fonts) {
      FontValues& v = font->values;
      // One expression may serve several attributes or may already have been freed from the list
      // above. The insert answers false for an address seen before, and that one is skipped.
      for (CompiledExpr* value : {v.charset, v.face, v.family, v.height, v.italic, v.pitch, v.strikethrough, v.weight,
                                  v.width, v.underline, v.orientation, v.escapement})
        if (value != nullptr && seen.insert(value).second) gfFreeExpr(report, value);
      // The attributes are read through the font block, so the block goes only after its
      // expressions.
      shPoolFree(report->heap, font);
    }
  }
};

template <typename Visit>
void forEachBand(ReportObject* report, Visit visit) {
  for (BandRecord* band = report->header; band != nullptr; band = band->next) visit(band);
  // From here on bands are passed without a null test, so a visitor must accept null; collect and
  // destroyObjects both do.
  visit(report->detail);
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    visit(group->header);
    visit(group->trailer);
  }
  visit(report->summary);
  visit(report->footer);
  visit(report->background);
  visit(report->foreground);
}

void destroyObjects(ReportObject* report, BandRecord* band) {
  if (band == nullptr) return;
  for (ObjectRecord* object = band->firstObject; object != nullptr;) {
    // The link is read first because the object may be gone by the time the loop advances.
    ObjectRecord* next = object->next;
    // The definition stays: it is what the build is made from.
    if (object->kind != KIND_CROSSTAB) gfModDestroyObject(report, object);
    object = next;
  }
}

// Group values cached in the rows' view states name the nodes of the
// group lists.
void freeRowGroupValues(ReportObject* report, RowBuffer& buffer) {
  TableRecord* table = report->table;
  for (int32_t row = 0; row < buffer.count; ++row) {
    RowRecord* record = buffer.rows[row];
    // A row without a status or without cached views has nothing to free.
    if (record == nullptr || record->status == nullptr || record->status->views == nullptr) continue;
    for (int view = 0; view < tblViewCount(table); ++view) {
      RowViewState* state = record->status->views[view];
      ReportObject* owner = state != nullptr ? tblViewStateOwner(report, view, state) : nullptr;
      // A view state on these rows can belong to another report, whose cached values must stay.
      if (owner == report) tblFreeRowGroupValues(report, state);
    }
  }
}

// Both parameters are references to the holder's own fields, so setting them to null clears the
// holder and a second call finds nothing to free.
void freeList(ReportObject* report, AggregateList*& list, AggregateValues*& values) {
  // The values are freed with the help of their list, so the list block must still exist here and
  // goes afterwards. Without a list the values are given back as one plain block.
  if (list != nullptr) gfAggFreeValues(report, list, values);
  else if (values != nullptr) shPoolFree(report->heap, values);
  if (list != nullptr) shPoolFree(report->heap, list);
  list = nullptr;
  values = nullptr;
}

// Every aggregate list whose nodes the objects hold, with its cached values,
// while the nodes still exist.
void releaseAggregates(ReportObject* report, CrosstabWork* work) {
  freeList(report, work->keptObjectAggregates, work->keptObjectValues);
  freeList(report, work->keptPageAggregates, work->keptPageValues);
  if (TableRecord* table = report->table) {
    // The rows of all three buffers give up their group values before the group lists are freed
    // below.
    freeRowGroupValues(report, table->primary);
    freeRowGroupValues(report, table->filtered);
    freeRowGroupValues(report, table->deleted);
    freeList(report, table->aggregates, table->aggregateValues);
  }
  // Only the list block is freed for a group, since the group values were cached in the rows' view
  // states and went above.
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    if (group->aggregates != nullptr) shPoolFree(report->heap, group->aggregates);
    group->aggregates = nullptr;
  }
}

void destroyIfWindow(HWND& window) {
  // IsWindow passes over a handle whose window has already been destroyed; the field is zeroed in
  // either case.
  if (window != 0 && IsWindow(window)) DestroyWindow(window);
  window = 0;
}

}  // namespace

void gfCrossTabCleanupDynamic(ReportObject* report, CrosstabWork* work) {
  SharedValues shared;
  // Gathering reads the objects, so it must precede their destruction. Without the flag the lists
  // stay empty and the release at the end frees nothing.
  if ((report->crosstabFlags & CROSSFLAG_KEEP_EXPRESSIONS) != 0)
    forEachBand(report, [&](BandRecord* band) { shared.collect(band); });
  releaseAggregates(report, work);
  const AllocMark mark = shPoolNewTag(report->heap);
  shPoolTraceMark(report->heap, mark, "gfCrossTabCleanupDynamic");
  forEachBand(report, [&](BandRecord* band) { destroyObjects(report, band); });
  shPoolFreeTag(report->heap, mark);
  // The registry of computed fields named computes that are gone.
  shPoolFree(report->heap, report->computeFields);
  // Pointer and count are reset together so that no loop over the count reaches the freed array.
  report->computeFields = nullptr;
  report->computeFieldCount = 0;
  gfEditDestroyChildren(report);
  destroyIfWindow(report->queryEdit);
  destroyIfWindow(report->queryField);
  destroyIfWindow(report->listWindow);
  shared.release(report);
  work->objectsRebuilt = 1;
}

void gfCrossTabCleanupHeader(ReportObject* report) {
  // Only the last band of the header chain is searched; the bands before it keep their objects.
  BandRecord* last = report->header;
  while (last != nullptr && last->next != nullptr) last = last->next;
  if (last == nullptr) return;
  for (ObjectRecord* object = last->firstObject; object != nullptr;) {
    ObjectRecord* next = object->next;
    const auto* text = objectAs<TextObject>(object);
    // The text must be exactly one space: an empty text or two spaces stay. The null tests come
    // first because a std::string cannot be built from a null pointer.
    if (text != nullptr && text->text != nullptr && text->text->text != nullptr && std::string(text->text->text) == " ")
      gfModDestroyObject(report, object);
    object = next;
  }
}
