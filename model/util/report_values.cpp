// Value walks over the record layouts: a field of pointer target
// CompiledExpr is a value; embedded records, font records, expression lists
// and edit-style records are followed to the values they hold.
#include "model/util/report_values.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/record_layouts.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"

namespace {

// Finds the compiled-expression fields of a report and hands the address of each to a visitor.
// Objects and the HTML table settings are walked by their record layouts, walkRecord and
// walkPointer calling each other to follow nested records; bands, sort keys and the table are
// walked by named fields. The report walk reaches its objects through forEachObject, whose
// callback starts a new walk for each, so that each column object brings its own edit style.
struct ValueWalk {
  ValueSlotFn visit;
  void* data;
  uint32_t editStyle;  // of the column object being walked; selects its edit-style record
};

void walkRecord(const RecordLayout& layout, void* record, ValueWalk& walk);

// The element count of a field: fixed, or the native value of the count
// field stored at `countAt`.
std::size_t elementCount(const RecordLayout& layout, const FieldLayout& field, const void* record) {
  if (field.countAt < 0) return field.count;
  for (uint16_t i = 0; i < layout.fieldCount; ++i) {
    const FieldLayout& counter = layout.fields[i];
    // The counter is identified by its `at` position, but its value is read at `nativeOffset`; the
    // two must not be mixed.
    if (counter.at != field.countAt) continue;
    int16_t count = 0;
    std::memcpy(&count, static_cast<const char*>(record) + counter.nativeOffset, sizeof count);
    // A negative count becomes 0, since the cast to size_t would turn it into a huge number of
    // elements.
    return count > 0 ? static_cast<std::size_t>(count) : 0;
  }
  return 0;
}

void* pointerAt(char* element) {
  void* pointer = nullptr;
  std::memcpy(&pointer, element, sizeof pointer);
  return pointer;
}

void walkPointer(const FieldLayout& field, char* element, ValueWalk& walk) {
  switch (field.target) {
    // The slot is offered even when it holds null, unlike the pointers below, which are followed
    // only when set.
    case PointerTarget::CompiledExpr: walk.visit(reinterpret_cast<CompiledExpr**>(element), walk.data); return;
    case PointerTarget::FontSpec:
      if (void* font = pointerAt(element)) walkRecord(FontSpecLayout, font, walk);
      return;
    case PointerTarget::ExpressionList:
      if (void* list = pointerAt(element)) walkRecord(ExpressionListLayout, list, walk);
      return;
    case PointerTarget::EditStyleRecord: {
      // The record's layout depends on the column's edit style, which the pointer field itself
      // does not tell; without a layout the record is skipped.
      const RecordLayout* style = editStyleLayout(walk.editStyle);
      if (void* record = pointerAt(element); style != nullptr && record != nullptr) walkRecord(*style, record, walk);
      return;
    }
    // Pointers to other targets are not followed, so values reachable only through them are not
    // offered.
    default: return;
  }
}

void walkRecord(const RecordLayout& layout, void* record, ValueWalk& walk) {
  for (uint16_t i = 0; i < layout.fieldCount; ++i) {
    const FieldLayout& field = layout.fields[i];
    char* first = static_cast<char*>(record) + field.nativeOffset;
    const std::size_t count = elementCount(layout, field, record);
    for (std::size_t n = 0; n < count; ++n) {
      // Elements lie `nativeStride` bytes apart: with a stride of 8 the third one (n = 2) starts
      // 16 bytes after the first.
      char* element = first + n * field.nativeStride;
      if (field.kind == FieldKind::Embedded) {
        walkRecord(*field.record, element, walk);
      } else if (field.kind == FieldKind::Pointer) {
        walkPointer(field, element, walk);
      }
    }
  }
}

void walkSortKeys(SortKeyList* keys, ValueWalk& walk) {
  if (keys == nullptr) return;
  for (int16_t i = 0; i < keys->count; ++i) walk.visit(&keys->keys[i].root, walk.data);
}

void walkBand(BandRecord* band, ValueWalk& walk) {
  if (band == nullptr) return;
  walk.visit(&band->color, walk.data);
  walk.visit(&band->pointer, walk.data);
}

void walkTable(TableRecord* table, ValueWalk& walk) {
  if (table == nullptr) return;
  walk.visit(&table->filter, walk.data);
  walkSortKeys(table->sort, walk);
  // Slot 0 holds no column: a slotCount of 3 means columns 1 and 2.
  for (int16_t column = 1; column < table->slotCount; ++column) {
    walk.visit(&table->columns[column].compute, walk.data);
    walk.visit(&table->columns[column].validation, walk.data);
    walk.visit(&table->columns[column].validationMessage, walk.data);
  }
}

int walkObject(ReportObject*, ObjectRecord* object, void* argument) {
  auto* walk = static_cast<ValueWalk*>(argument);
  gfModelForEachObjectValue(object, walk->visit, walk->data);
  // Zero keeps forEachObject going through the remaining objects.
  return 0;
}

}  // namespace

void gfModelForEachObjectValue(ObjectRecord* object, ValueSlotFn visit, void* data) {
  const RecordLayout* layout = objectKindLayout(object->kind);
  if (layout == nullptr) return;
  const auto* column = objectAs<ColumnObject>(object);
  // Objects that are not columns get edit style 0.
  ValueWalk walk{visit, data, column != nullptr ? column->editStyle : 0};
  walkRecord(*layout, object, walk);
}

void gfModelForEachReportValue(ReportObject* report, ValueSlotFn visit, void* data) {
  // This walk's edit style stays 0; the objects do not use it, as walkObject passes on only the
  // visitor and its data.
  ValueWalk walk{visit, data, 0};
  visit(&report->pointer, data);
  if (report->htmlTable != nullptr) walkRecord(HtmlTableSettingsLayout, report->htmlTable, walk);
  for (BandRecord* header = report->header; header != nullptr; header = header->next) walkBand(header, walk);
  walkBand(report->detail, walk);
  walkBand(report->footer, walk);
  walkBand(report->summary, walk);
  walkBand(report->background, walk);
  walkBand(report->foreground, walk);
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    walkBand(group->header, walk);
    walkBand(group->trailer, walk);
    walkSortKeys(group->sort, walk);
    for (int16_t i = 0; i < group->expressionCount; ++i) visit(&group->expressions[i], data);
  }
  // A filter of 0 offers objects of each kind.
  forEachObject(report, &walk, walkObject, 0);
  walkTable(report->table, walk);
}
