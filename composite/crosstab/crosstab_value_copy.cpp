// The attribute values of a crosstab copy: every value a copy holds is its
// own (a deep copy of the template's), found through the field tables of
// the object's kind, so that destroying the copies of a build frees each
// value exactly once.
#include <cstring>

#include "composite/crosstab/crosstab_heading_tokens.h"
#include "composite/crosstab/crosstab_names.h"
#include "composite/crosstab/crosstab_objects.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/tree_walks.h"
#include "model/records/object_record.h"
#include "model/records/record_layouts.h"
#include "model/records/report_object.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// The copy holds its value alone: the template's shared mark does not
// come with it.
void clearSharedMark(CompiledExpr* value) {
  if (auto* integer = exprRootAs<IntegerRoot>(value)) integer->shared = 0;
  if (auto* text = exprRootAs<StringRoot>(value)) text->shared = 0;
  if (auto* format = exprRootAs<FormatRoot>(value)) format->shared = 0;
  if (auto* pointer = exprRootAs<PointerRoot>(value)) pointer->shared = 0;
}

FontSpec* copyFont(ReportObject* report, const FontSpec* font, const CrosstabCopyRequest& request) {
  if (font == nullptr) return nullptr;
  auto* copy = static_cast<FontSpec*>(shPoolAlloc(report->heap, sizeof(FontSpec), report->allocTag));
  std::memcpy(static_cast<void*>(copy), font, sizeof(FontSpec));
  FontValues& v = copy->values;
  for (CompiledExpr** value : {&v.charset, &v.face, &v.family, &v.height, &v.italic, &v.pitch, &v.strikethrough,
                               &v.weight, &v.width, &v.underline, &v.orientation, &v.escapement})
    *value = gfCrossCopyValue(report, *value, request);
  copy->cachedFont = nullptr;
  copy->shared = 0;
  return copy;
}

ExpressionList* copyList(ReportObject* report, const ExpressionList* list, const CrosstabCopyRequest& request) {
  if (list == nullptr) return nullptr;
  const auto bytes = static_cast<uint32_t>(sizeof(ExpressionList) + sizeof(CompiledExpr*) * list->count);
  auto* copy = static_cast<ExpressionList*>(shPoolAlloc(report->heap, bytes, report->allocTag));
  copy->count = list->count;
  copy->reserved = list->reserved;
  for (int16_t at = 0; at < list->count; ++at) copy->items[at] = gfCrossCopyValue(report, list->items[at], request);
  return copy;
}

// Every field of `layout` in `record` (a byte copy of the template's) made
// the copy's own; links to bands and objects are left to the caller.
void copyFields(ReportObject* report, void* record, const RecordLayout& layout, const CrosstabCopyRequest& request) {
  for (uint16_t index = 0; index < layout.fieldCount; ++index) {
    const FieldLayout& field = layout.fields[index];
    for (uint16_t element = 0; element < field.count; ++element) {
      void* at = static_cast<char*>(record) + field.nativeOffset + element * field.nativeStride;
      if (field.kind == FieldKind::Embedded) {
        copyFields(report, at, *field.record, request);
        continue;
      }
      if (field.kind == FieldKind::Transient) {
        std::memset(at, 0, field.nativeStride);
        continue;
      }
      if (field.kind != FieldKind::Pointer) continue;
      void*& pointer = *static_cast<void**>(at);
      switch (field.target) {
        case PointerTarget::CompiledExpr:
          pointer = gfCrossCopyValue(report, static_cast<CompiledExpr*>(pointer), request);
          break;
        case PointerTarget::Text:
          pointer = pointer != nullptr ? shStrDup(report->heap, static_cast<char*>(pointer), report->allocTag) : nullptr;
          break;
        case PointerTarget::FontSpec: pointer = copyFont(report, static_cast<FontSpec*>(pointer), request); break;
        case PointerTarget::ExpressionList:
          pointer = copyList(report, static_cast<ExpressionList*>(pointer), request);
          break;
        case PointerTarget::ObjectRecord:
        case PointerTarget::BandRecord:
        case PointerTarget::EditStyleRecord: break;
        default: pointer = nullptr; break;
      }
    }
  }
}

void copyEditStyle(ReportObject* report, ColumnObject* column, const CrosstabCopyRequest& request) {
  void*& record = *reinterpret_cast<void**>(&column->edit);
  const RecordLayout* layout = editStyleLayout(column->editStyle);
  if (record == nullptr || layout == nullptr) {
    record = nullptr;
    return;
  }
  void* copy = shPoolAlloc(report->heap, layout->nativeSize, report->allocTag);
  std::memcpy(copy, record, layout->nativeSize);
  copyFields(report, copy, *layout, request);
  record = copy;
}

}  // namespace

void gfCrossRenumberColumns(ReportObject* report, ExprNode* tree, const CrosstabCopyRequest& request) {
  if (tree == nullptr || request.valueCount <= 0) return;
  ShList* references = shListCreate(report->heap, report->allocTag);
  gfExprCollectColumnRefs(references, tree);
  for (void* item = shListFirst(references); item != nullptr; item = shListNext(references)) {
    auto* reference = exprAs<ColumnRefNode>(static_cast<ExprNode*>(item));
    const int16_t value = static_cast<int16_t>(reference->column - request.rowColumns);
    if (value < 1 || value > request.valueCount) continue;
    reference->column = static_cast<int16_t>(request.rowColumns + request.group * request.valueCount + value);
  }
  shListDestroy(references);
}

CompiledExpr* gfCrossCopyValue(ReportObject* report, const CompiledExpr* value, const CrosstabCopyRequest& request) {
  if (value == nullptr) return nullptr;
  CompiledExpr* copy = nullptr;
  if (request.heading != nullptr) {
    // One entry without a name: every "@name" becomes the heading.
    alignas(CrosstabNameMap) unsigned char storage[sizeof(CrosstabNameMap) + sizeof(CrosstabName)];
    auto* map = reinterpret_cast<CrosstabNameMap*>(storage);
    map->count = 1;
    map->names[0] = CrosstabName{nullptr, request.heading};
    copy = reinterpret_cast<CompiledExpr*>(gfExprCopyMapped(report, &value->head, map));
    // The literals of an expression took the heading as data; its text
    // takes it as an escaped literal, so that no heading reads as syntax.
    // A constant's text is its value and takes the heading as it is.
    if (copy != nullptr && value->text != nullptr) {
      shPoolFree(report->heap, copy->text);
      copy->text = copy->tree != nullptr
                       ? gfCrossPutHeadingInExpression(report->heap, report->allocTag, value->text, request.heading)
                       : gfCrossSubstituteAt(report, map, value->text);
    }
  } else {
    copy = reinterpret_cast<CompiledExpr*>(gfExprCopyMapped(report, &value->head, nullptr));
  }
  if (copy == nullptr) return nullptr;
  clearSharedMark(copy);
  gfCrossRenumberColumns(report, copy->tree, request);
  // A list (a graph's series, categories and values) keeps its
  // expressions as roots of their own.
  if (auto* list = exprRootAs<ExprListRoot>(copy))
    for (int16_t at = 0; at < list->count; ++at)
      if (list->items[at] != nullptr) gfCrossRenumberColumns(report, list->items[at]->tree, request);
  return copy;
}

void gfCrossCopyValues(ReportObject* report, ObjectRecord* object, const ObjectRecord* templateObject,
                       const CrosstabCopyRequest& request) {
  const RecordLayout* layout = objectKindLayout(templateObject->kind);
  if (layout == nullptr) return;
  std::memcpy(static_cast<void*>(object), templateObject, layout->nativeSize);
  copyFields(report, object, *layout, request);
  if (auto* column = objectAs<ColumnObject>(object)) {
    copyEditStyle(report, column, request);
    column->editSlotNumber = 0;
  }
}
