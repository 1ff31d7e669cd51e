// The recompile of a report's values for a new table definition. A value
// that several holders share is met once per holder: the first meeting
// compiles it and every later one takes the same new value, which is never
// compiled twice.
#include "props/modify/table_recompile.h"

#include <unordered_map>
#include <unordered_set>

#include "expr/compile/symbol_table.h"
#include "expr/tree/expr_tree.h"
#include "model/records/attribute_records.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/record_layouts.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/statements/object_statements.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/band_linking.h"
#include "model/util/object_walk.h"
#include "props/modify_context.h"
#include "props/values/value_freeing.h"

namespace {

// What a value carries beside its text: the axis of an integer, the column
// type of a format, the shared mark.
void keepMarks(CompiledExpr* from, CompiledExpr* to) {
  auto* integer = exprRootAs<IntegerRoot>(from);
  if (auto* target = exprRootAs<IntegerRoot>(to); integer != nullptr && target != nullptr) target->axis = integer->axis;
  auto* format = exprRootAs<FormatRoot>(from);
  if (auto* target = exprRootAs<FormatRoot>(to); format != nullptr && target != nullptr) {
    target->columnType = format->columnType;
  }
  int16_t* shared = gfSynSharedMark(from);
  if (int16_t* target = gfSynSharedMark(to); shared != nullptr && target != nullptr) *target = *shared;
}

class Recompiler {
 public:
  explicit Recompiler(ModifyContext* context) : context_(context) {}

  // The value to hold instead of `value`: its text compiled again as
  // `rootType` (0: its own type), in the default form when `defaultForm`
  // is set. A value without an expression stays. Null only for a value
  // that was null.
  CompiledExpr* renew(CompiledExpr* value, uint16_t rootType, int defaultForm) {
    if (value == nullptr || value->text == nullptr || fresh_.count(value) != 0) return value;
    if (value->tree == nullptr) return value;
    if (auto found = renewed_.find(value); found != renewed_.end()) return found->second;
    CompiledExpr* result =
        gfSynCompileValue(&context_->compile, value->text, rootType != 0 ? rootType : value->head.type, defaultForm);
    if (result == nullptr) return value;
    keepMarks(value, result);
    renewed_[value] = result;
    fresh_.insert(result);
    gfModFreeAttrValue(context_, value);
    return result;
  }

  // An attribute value read as its own type: every type but numbers and
  // lists in the default form.
  CompiledExpr* renewAttribute(CompiledExpr* value) {
    if (value == nullptr) return value;
    const uint16_t type = value->head.type;
    return renew(value, 0, type != ROOT_NUMBER && type != ROOT_LIST ? 1 : 0);
  }

  // A value of any type (a computed field, a nest argument); with
  // `nullNumber` a number defaults to null.
  CompiledExpr* renewAny(CompiledExpr* value, bool nullNumber) {
    CompiledExpr* result = renew(value, ROOT_ANY, 0);
    if (result == value || !nullNumber) return result;
    if (auto* number = exprRootAs<NumberRoot>(result)) number->defaultValue = EXPR_NULL_NUMBER;
    return result;
  }

  // The display format to hold instead of `value` for values of column
  // type `type`: the value itself when it is made for that type already,
  // else the same text compiled for it (a shared value stays with its
  // other holders).
  CompiledExpr* retype(CompiledExpr* value, uint8_t type) {
    auto* format = exprRootAs<FormatRoot>(value);
    if (format == nullptr || format->columnType == type || value->text == nullptr) return value;
    CompiledExpr* result = gfSynCompileValue(&context_->compile, value->text, ROOT_FORMAT, 1);
    auto* typed = exprRootAs<FormatRoot>(result);
    if (typed == nullptr) return value;
    typed->columnType = type;
    fresh_.insert(result);
    gfModFreeAttrValue(context_, value);
    return result;
  }

  // Every value the fields of `layout` lead to in `record`: value slots,
  // font values and expression lists, embedded records included.
  void renewRecord(void* record, const RecordLayout& layout) {
    for (uint16_t index = 0; index < layout.fieldCount; ++index) {
      const FieldLayout& field = layout.fields[index];
      for (uint16_t element = 0; element < field.count; ++element) {
        void* at = static_cast<char*>(record) + field.nativeOffset + element * field.nativeStride;
        if (field.kind == FieldKind::Embedded) {
          renewRecord(at, *field.record);
        } else if (field.kind == FieldKind::Pointer) {
          renewPointer(*static_cast<void**>(at), field.target);
        }
      }
    }
  }

 private:
  void renewPointer(void*& pointer, PointerTarget target) {
    if (pointer == nullptr) return;
    switch (target) {
      case PointerTarget::CompiledExpr: pointer = renewAttribute(static_cast<CompiledExpr*>(pointer)); break;
      case PointerTarget::FontSpec: renewRecord(&static_cast<FontSpec*>(pointer)->values, FontValuesLayout); break;
      case PointerTarget::ExpressionList: {
        auto* list = static_cast<ExpressionList*>(pointer);
        for (int16_t item = 0; item < list->count; ++item) list->items[item] = renewAny(list->items[item], true);
        break;
      }
      default: break;
    }
  }

  ModifyContext* context_;
  std::unordered_map<CompiledExpr*, CompiledExpr*> renewed_;
  std::unordered_set<CompiledExpr*> fresh_;
};

struct ObjectWalk {
  Recompiler* recompiler;
  ReportObject* report;
  std::vector<ObjectRecord*> lostComputes;
};

// A compute's expression of any type, a number null by default, and its
// format typed after it; a compute whose expression no longer compiles is
// lost.
void renewCompute(ObjectWalk& walk, ComputeObject* compute) {
  compute->expression = walk.recompiler->renewAny(compute->expression, true);
  if (compute->expression == nullptr || gfSynIsUnresolved(compute->expression)) {
    walk.lostComputes.push_back(&compute->head);
    return;
  }
  const uint8_t kind = gfSynValueKindOf(compute->expression);
  if (kind != 0) compute->format = walk.recompiler->retype(compute->format, kind);
}

// A column object's display format follows its column's (new) type.
void renewColumnFormat(ObjectWalk& walk, ColumnObject* column) {
  const TableRecord* table = walk.report->table;
  if (column->columnId < 1 || column->columnId >= table->slotCount) return;
  column->format = walk.recompiler->retype(column->format, table->columns[column->columnId].type);
}

int renewObject(ReportObject*, ObjectRecord* object, void* argument) {
  auto& walk = *static_cast<ObjectWalk*>(argument);
  if (auto* compute = objectAs<ComputeObject>(object)) renewCompute(walk, compute);
  if (auto* column = objectAs<ColumnObject>(object)) renewColumnFormat(walk, column);
  // A table blob's client name is read as a value of any type.
  if (auto* blob = objectAs<TableBlobObject>(object)) blob->clientName = walk.recompiler->renewAny(blob->clientName, false);
  if (const RecordLayout* layout = objectKindLayout(object->kind)) walk.recompiler->renewRecord(object, *layout);
  return 0;
}

void renewGroups(Recompiler& recompiler, ReportObject* report) {
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    for (int16_t index = 0; index < group->expressionCount; ++index) {
      group->expressions[index] = recompiler.renewAny(group->expressions[index], false);
    }
    if (group->sort == nullptr || gfSynIsUnresolved(group->sort->keys[0].root)) continue;
    for (int16_t key = 0; key < group->sort->count; ++key) {
      group->sort->keys[key].root = recompiler.renew(group->sort->keys[key].root, 0, 0);
    }
  }
}

}  // namespace

std::vector<ObjectRecord*> gfModRecompileReport(ModifyContext* context) {
  Recompiler recompiler(context);
  ObjectWalk walk{&recompiler, context->report, {}};
  renewGroups(recompiler, context->report);
  forEachObject(context->report, &walk, renewObject, 0);
  gfSynLinkBands(&context->compile);
  return walk.lostComputes;
}
