// The freeing of attribute values goes through the expression engine, which
// owns the trees and texts of a value.
#include "props/values/value_freeing.h"

#include <initializer_list>

#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/attribute_records.h"
#include "model/records/graph_object.h"
#include "model/records/report_object.h"
#include "props/modify_context.h"
#include "runtime/memory/pool_heap.h"

namespace {

// The root type is tested before the cast because `shared` has to be read through the record that
// matches it. Any other root type answers false, so its value is freed without a look at a mark.
// The value must not be null.
bool carriesSharedMark(const CompiledExpr* value) {
  if (value->head.type == ROOT_INTEGER) return reinterpret_cast<const IntegerRoot*>(value)->shared != 0;
  if (value->head.type == ROOT_STRING) return reinterpret_cast<const StringRoot*>(value)->shared != 0;
  return false;
}

// Takes the addresses of the fields, not the values, so that each field can be nulled once its
// value is handled. A shared value is not freed, yet its field is nulled too: this holder lets go
// and the others keep the value.
void freeAll(ModifyContext* context, std::initializer_list<CompiledExpr**> values) {
  for (CompiledExpr** value : values) {
    gfModFreeAttrValue(context, *value);
    *value = nullptr;
  }
}

}  // namespace

// The null test has to stay first, since the mark is read from the value itself.
void gfModFreeAttrValue(ModifyContext* context, CompiledExpr* value) {
  if (value == nullptr || carriesSharedMark(value)) return;
  gfFreeExpr(context->report, value);
}

void gfModFreeExpressionList(ModifyContext* context, ExpressionList* list) {
  if (list == nullptr) return;
  // The items go before the list because they are read out of it. A shared item outlives the list,
  // which only drops its pointer.
  for (int16_t index = 0; index < list->count; ++index) gfModFreeAttrValue(context, list->items[index]);
  shPoolFree(context->heap, list);
}

// The record's own mark is tested before its values: a shared font keeps all of them, marked or
// not. The pointer comes by value, so the caller's copy still has to be cleared.
void gfModFreeFont(ModifyContext* context, FontSpec* font) {
  if (font == nullptr || font->shared != 0) return;
  FontValues& v = font->values;
  freeAll(context, {&v.charset, &v.face, &v.family, &v.height, &v.italic, &v.pitch, &v.strikethrough, &v.weight,
                    &v.width, &v.underline, &v.orientation, &v.escapement});
  shPoolFree(context->report->heap, font);
}

// As with the other embedded groups, the pen must not be null. Its fields are null afterwards, so
// freeing the same group again does nothing.
void gfModFreePen(ModifyContext* context, PenSpec* pen) { freeAll(context, {&pen->style, &pen->width, &pen->color}); }

void gfModFreeBrush(ModifyContext* context, BrushSpec* brush) { freeAll(context, {&brush->hatch, &brush->color}); }

void gfModFreeBackground(ModifyContext* context, BackgroundPair* background) {
  freeAll(context, {&background->mode, &background->color});
}

// Only the fields listed here are freed and nulled, so a value field added to the axis needs an
// entry here as well.
void gfModFreeGraphAxis(ModifyContext* context, GraphAxis* axis) {
  freeAll(context, {&axis->autoScale, &axis->displayEveryNLabels, &axis->dropLines, &axis->frame, &axis->label,
                    &axis->majorDivisions, &axis->majorGridLine, &axis->majorTick, &axis->maximumValue,
                    &axis->minimumValue, &axis->maximumDateTime, &axis->minimumDateTime, &axis->minorDivisions,
                    &axis->minorGridLine, &axis->minorTick, &axis->originLine, &axis->primaryLine, &axis->roundTo,
                    &axis->roundToUnit, &axis->scaleType, &axis->scaleValue, &axis->secondaryLine,
                    &axis->shadeBackEdge});
}
