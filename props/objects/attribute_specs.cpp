// The shared reader and setter of object attributes. Groups come first, as
// their words ("font.height") never clash with a kind's own; then the kind's
// table decides, and an entry without a description fails like an unknown
// word.
#include "props/objects/attribute_specs.h"

#include <cstddef>

#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "model/records/attribute_records.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/syntax/keyword_tables.h"
#include "props/describe_writers.h"
#include "props/modify_context.h"
#include "props/objects/group_readers.h"
#include "props/values/attribute_groups.h"
#include "props/values/value_parsers.h"
#include "runtime/images/image_object.h"

namespace {

// Turns a kind's group offset into a typed pointer into the object. NO_SLOT (0xFFFF) has to be
// caught here: objSlot adds the offset unchecked, so it would point 65535 bytes past the start of
// the record.
template <typename T>
T* groupAt(ObjectRecord* object, uint16_t offset) {
  return offset == NO_SLOT ? nullptr : objSlot<T>(object, offset);
}

// The object holds a pointer to its font rather than the font itself, so there is one more step
// than for the other groups. Null means either that the kind has no font slot or that the slot is
// empty.
FontSpec* fontOf(ObjectRecord* object, const KindSpec& kind) {
  FontSpec** slot = groupAt<FontSpec*>(object, kind.font);
  return slot != nullptr ? *slot : nullptr;
}

// Goes from word to keyword id through the kind's keyword table, then from id to entry by a linear
// search in which the first match wins. A word the table knows but no entry describes gives null,
// just like an unknown word.
const AttrSpec* findSpec(const KindSpec& kind, const char* attribute) {
  const int16_t id = findKeyword(attribute, kind.table->entries, kind.table->count);
  if (id < 0) return nullptr;
  for (uint16_t at = 0; at < kind.count; ++at) {
    if (kind.attributes[at].id == id) return &kind.attributes[at];
  }
  return nullptr;
}

// -1 when no group of the kind knows the attribute, else the group's result.
int describeGroups(DescribeContext* context, ObjectRecord* object, const char* attribute, const KindSpec& kind) {
  // Group results differ from handler results: negative means the word is not the group's, 1 means
  // done, and 0 means it was the group's but failed. Each later group is tried only while the
  // result is still negative, so the first group that knows the word ends the search.
  int result = -1;
  if ((kind.groups & GROUP_BACKGROUND) != 0) {
    result = gfDescBackground(context, object, groupAt<BackgroundPair>(object, kind.background), attribute);
  }
  if (result < 0 && (kind.groups & GROUP_BRUSH) != 0) {
    result = gfDescBrush(context, object, groupAt<BrushSpec>(object, kind.brush), attribute);
  }
  if (result < 0 && (kind.groups & GROUP_PEN) != 0) {
    result = gfDescPen(context, object, groupAt<PenSpec>(object, kind.pen), attribute);
  }
  if (result < 0 && (kind.groups & GROUP_FONT) != 0) {
    result = gfDescFont(context, object, fontOf(object, kind), attribute);
  }
  return result;
}

// Same order and same results as describeGroups, so a word is set by the group that also reads it.
// The two chains must be changed together.
int modifyGroups(ModifyContext* context, ObjectRecord* object, const char* attribute, const KindSpec& kind) {
  int result = -1;
  if ((kind.groups & GROUP_BACKGROUND) != 0) {
    result = gfModSetBackgroundAttr(context, object, groupAt<BackgroundPair>(object, kind.background), attribute);
  }
  if (result < 0 && (kind.groups & GROUP_BRUSH) != 0) {
    result = gfModSetBrushAttr(context, object, groupAt<BrushSpec>(object, kind.brush), attribute);
  }
  if (result < 0 && (kind.groups & GROUP_PEN) != 0) {
    result = gfModSetPenAttr(context, object, groupAt<PenSpec>(object, kind.pen), attribute);
  }
  if (result < 0 && (kind.groups & GROUP_FONT) != 0) {
    // The font setter returns the font pointer to keep, which is stored back into the object, and
    // reports its outcome through `result` instead of its return value.
    FontSpec** slot = groupAt<FontSpec*>(object, kind.font);
    *slot = gfModSetFontAttr(context, object, *slot, attribute, &result);
  }
  return result;
}

// The kind's own table is written first, and it alone is passed 1; the groups follow in the order
// in which they are tried.
void writeAttributeList(DescribeContext* context, const KindSpec& kind) {
  gfDescAttributeList(context, *kind.table, 1);
  if ((kind.groups & GROUP_BACKGROUND) != 0) gfDescAttributeList(context, BackgroundKeywords, 0);
  if ((kind.groups & GROUP_BRUSH) != 0) gfDescAttributeList(context, BrushKeywords, 0);
  if ((kind.groups & GROUP_PEN) != 0) gfDescAttributeList(context, PenKeywords, 0);
  if ((kind.groups & GROUP_FONT) != 0) gfDescAttributeList(context, FontKeywords, 0);
}

// A value of the statement for `spec`, replacing the one at `offset`.
int replaceValue(ModifyContext* context, ObjectRecord* object, uint16_t offset, uint16_t root, int16_t axis) {
  CompiledExpr* parsed = nullptr;
  // Integers take their own parser because only that one is given the axis; for other roots the
  // axis is ignored.
  if (root == ROOT_INTEGER) {
    parsed = gfModParseAxisInteger(context, axis);
  } else {
    int error = 0;
    parsed = gfModParseValue(context, &error, root);
    if (error != 0) parsed = nullptr;
  }
  // The old value is replaced only after the new one has been parsed, so a failed statement leaves
  // the object as it was.
  if (parsed == nullptr) return 1;
  gfModReplaceValue(context, object, objSlot(object, offset), parsed);
  return 0;
}

void setHeadFlag(ModifyContext* context, ObjectRecord* object, uint16_t bit, bool on) {
  // The operators widen to int, so the result is cut back to the 16 bits of the flags word. With
  // flags 0x0005 and bit 0x0004, switching off gives 0x0001.
  object->flags = static_cast<uint16_t>(on ? object->flags | bit : object->flags & ~bit);
  // Mouse tracking is turned on for the whole report once an object can be moved or resized.
  // Clearing the bit leaves tracking on, since other objects may still need it.
  if (on && (bit & (OBJFLAG_MOVEABLE | OBJFLAG_RESIZEABLE)) != 0) context->report->stateFlags |= STATE_MOUSE_TRACKING;
  gfModInvalidateObject(context, object);
}

// The mark is set only when the context has a crosstab report; for other reports the call does
// nothing.
void carryOver(ModifyContext* context) {
  if (context->crosstabReport != nullptr) context->crosstabCarryOver = 1;
}

CompiledExpr* valueAt(ObjectRecord* object, uint16_t offset) {
  return offset == NO_SLOT ? nullptr : *objSlot(object, offset);
}

// What an applied change sets off, by the entry's marks.
void afterChange(ModifyContext* context, ObjectRecord* object, const AttrSpec& spec, const KindSpec& kind) {
  // Runs after the new value is stored, so the report is widened with the changed position or
  // size. A kind without one of the three slots passes null for it.
  if ((spec.marks & MARK_WIDEN) != 0) {
    gfModWidenReport(context, valueAt(object, kind.x), valueAt(object, kind.width), valueAt(object, kind.border));
  }
  if ((spec.marks & MARK_PICTURE) != 0 && kind.picture != NO_SLOT) {
    ImageObject** picture = objSlot<ImageObject*>(object, kind.picture);
    // The cached picture belongs to the old value. The slot is emptied after the free so that no
    // stale pointer stays in the object.
    if (*picture != nullptr) shImageFree(*picture);
    *picture = nullptr;
  }
  if ((spec.marks & MARK_CARRY) != 0) carryOver(context);
  if ((spec.marks & MARK_RELAYOUT) != 0) context->relayout = 1;
  // The kind's hook comes last and so finds the picture dropped and the relayout mark already set.
  if (kind.afterChange != nullptr) kind.afterChange(context, object, spec);
}

int applySpec(ModifyContext* context, ObjectRecord* object, const AttrSpec& spec, const KindSpec& kind) {
  switch (spec.form) {
    case AttrForm::Pointer: {
      if (replaceValue(context, object, offsetof(ObjectRecord, pointer), ROOT_POINTER, AXIS_NONE) != 0) return 1;
      // Reached only once the pointer value is stored; the cursor refresh after it then works with
      // the new value.
      context->report->stateFlags |= STATE_MOUSE_TRACKING;
      gfModRefreshCursor(context);
      if (kind.pointerCarries) carryOver(context);
      return 0;
    }
    case AttrForm::Visible:
      return replaceValue(context, object, offsetof(ObjectRecord, visible), ROOT_INTEGER, AXIS_NONE);
    case AttrForm::Tag: return replaceValue(context, object, offsetof(ObjectRecord, tag), ROOT_STRING, AXIS_NONE);
    case AttrForm::Value: return replaceValue(context, object, spec.slot, spec.root, spec.axis);
    case AttrForm::Flag: {
      int32_t number = 0;
      if (gfModParseInteger(context, &number) == 0) return 1;
      setHeadFlag(context, object, spec.bit, number != 0);
      return 0;
    }
    case AttrForm::YesNoFlag: {
      int error = 0;
      const int on = gfModParseBoolean(context, &error);
      if (error != 0) return 1;
      setHeadFlag(context, object, spec.bit, on != 0);
      return 0;
    }
    case AttrForm::SlideLeft: return gfModSetSlideLeft(context, object);
    case AttrForm::SlideUp: return gfModSetSlideUp(context, object);
    // A kind without a setter hook fails its Special attributes. The default below also fails the
    // read-only forms, even when their entry lacks MARK_READ_ONLY.
    case AttrForm::Special: return kind.set != nullptr ? kind.set(context, object, spec) : 1;
    default: return 1;
  }
}

}  // namespace

int gfObjDescribe(DescribeContext* context, ObjectRecord* object, const char* attribute, const KindSpec& kind) {
  const int group = describeGroups(context, object, attribute, kind);
  // Translates the group result into a handler result: 1 (done) becomes 0, and 0 (failed) becomes
  // 1.
  if (group >= 0) return group == 1 ? 0 : 1;
  const AttrSpec* spec = findSpec(kind, attribute);
  if (spec == nullptr || (spec->marks & MARK_NO_READ) != 0) return 1;
  switch (spec->form) {
    case AttrForm::Attributes: writeAttributeList(context, kind); return 0;
    case AttrForm::Name: gfDescWriteText(context, object->name != nullptr ? object->name : "?"); return 0;
    case AttrForm::Type: gfDescWriteText(context, kind.typeWord); return 0;
    case AttrForm::Band: gfDescBandName(context, object); return 0;
    case AttrForm::Pointer: gfDescWriteValue(context, object->pointer); return 0;
    case AttrForm::Visible:
      if (object->visible == nullptr) {
        gfDescWriteText(context, "1");
      } else {
        gfDescWriteValue(context, object->visible);
      }
      return 0;
    case AttrForm::Tag: gfDescWriteValue(context, object->tag); return 0;
    // The slot is used without a test for NO_SLOT, so a Value entry needs a real offset, as the
    // `value` builder takes one.
    case AttrForm::Value: gfDescWriteValue(context, *objSlot(object, spec->slot)); return 0;
    case AttrForm::Flag: gfDescWriteText(context, (object->flags & spec->bit) != 0 ? "1" : "0"); return 0;
    case AttrForm::YesNoFlag: gfDescWriteYesNo(context, object->flags & spec->bit); return 0;
    case AttrForm::SlideLeft: gfDescSlideLeft(context, object); return 0;
    case AttrForm::SlideUp: gfDescSlideUp(context, object); return 0;
    case AttrForm::Special: return kind.read != nullptr ? kind.read(context, object, *spec) : 1;
    case AttrForm::None: return 1;
  }
  // Reached only by a form outside the enum, as each listed case returns.
  return 1;
}

int gfObjModify(ModifyContext* context, ObjectRecord* object, const char* attribute, const KindSpec& kind) {
  const int group = modifyGroups(context, object, attribute, kind);
  // A group change skips the kind's table and with it afterChange; the crosstab carry-over is the
  // one follow-up made here.
  if (group == 1) {
    carryOver(context);
    return 0;
  }
  if (group == 0) return 1;
  const AttrSpec* spec = findSpec(kind, attribute);
  if (spec == nullptr || (spec->marks & MARK_READ_ONLY) != 0) return 1;
  const int result = applySpec(context, object, *spec, kind);
  // Follow-ups run only for an applied change, so a failed value neither drops the picture nor
  // asks for a relayout.
  if (result == 0) afterChange(context, object, *spec, kind);
  return result;
}
