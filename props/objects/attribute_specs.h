// The description of one object kind's attributes that the shared reader
// and setter walk: per keyword id the form of its value, where the object
// keeps it, and what a change of it sets off (widening, a dropped picture,
// the crosstab carry-over, a relayout). Kind files hold one such table per
// kind and hooks for the attributes no form covers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"

struct DescribeContext;
struct KeywordTable;
struct ModifyContext;
struct ObjectRecord;

enum class AttrForm : uint8_t {
  Attributes,  // read-only: the listed words
  Name,        // read-only
  Type,        // read-only
  Band,        // read-only
  Pointer,     // pointer value in the common head
  Visible,     // integer value in the common head, "1" when unset
  Tag,         // text value in the common head
  Value,       // a value record of `root` at `slot`
  Flag,        // plain integer; nonzero sets `bit` of the head's flags, "1"/"0"
  YesNoFlag,   // boolean word for `bit` of the head's flags, "yes"/"no"
  SlideLeft,
  SlideUp,
  None,     // neither read nor set
  Special,  // handled by the kind's hooks
};

// Marks of a change.
constexpr uint8_t MARK_WIDEN = 0x01;      // the report may widen
constexpr uint8_t MARK_PICTURE = 0x02;    // the cached picture is dropped
constexpr uint8_t MARK_CARRY = 0x04;      // carried to generated crosstab objects
constexpr uint8_t MARK_RELAYOUT = 0x08;   // the report is laid out again
constexpr uint8_t MARK_NO_READ = 0x10;    // Describe fails
constexpr uint8_t MARK_READ_ONLY = 0x20;  // Modify fails

struct AttrSpec {
  int16_t id;
  AttrForm form;
  uint8_t marks;
  uint16_t root;  // root type of a Value
  int16_t axis;   // axis mark of an integer Value
  uint16_t slot;  // offset of the value's pointer in the kind record
  uint16_t bit;   // of a Flag or YesNoFlag
};

// Attribute groups a kind accepts, tried in this order.
constexpr uint8_t GROUP_BACKGROUND = 0x01;
constexpr uint8_t GROUP_BRUSH = 0x02;
constexpr uint8_t GROUP_PEN = 0x04;
constexpr uint8_t GROUP_FONT = 0x08;

constexpr uint16_t NO_SLOT = 0xFFFF;

struct KindSpec {
  const KeywordTable* table;
  const char* typeWord;
  const AttrSpec* attributes;
  uint16_t count;
  uint8_t groups;
  // Offsets in the kind record: the groups (the font's is that of its
  // pointer), and the values the report is widened with.
  uint16_t background, brush, pen, font;
  uint16_t x, width, border;
  uint16_t picture;  // the cached picture of a kind with MARK_PICTURE entries
  bool pointerCarries;  // a pointer change is carried to crosstab objects
  // Hooks for Special attributes (and, for `afterChange`, every applied
  // change): the reader returns 0 answered, nonzero failed; the setter the
  // handler result.
  int (*read)(DescribeContext* context, ObjectRecord* object, const AttrSpec& spec);
  int (*set)(ModifyContext* context, ObjectRecord* object, const AttrSpec& spec);
  void (*afterChange)(ModifyContext* context, ObjectRecord* object, const AttrSpec& spec);
};

// Answers `attribute` of `object` through its groups and its kind's table.
int gfObjDescribe(DescribeContext* context, ObjectRecord* object, const char* attribute, const KindSpec& kind);

// Applies the statement's value for `attribute` of `object`.
int gfObjModify(ModifyContext* context, ObjectRecord* object, const char* attribute, const KindSpec& kind);

// The value pointer at `offset` of `object`'s kind record.
template <typename T = struct CompiledExpr*>
T* objSlot(ObjectRecord* object, uint16_t offset) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
}

// Entry builders for the kind tables.
constexpr AttrSpec attr(int16_t id, AttrForm form, uint8_t marks = 0) { return {id, form, marks, 0, 0, NO_SLOT, 0}; }
constexpr AttrSpec value(int16_t id, uint16_t slot, uint16_t root, int16_t axis = 0, uint8_t marks = 0) {
  return {id, AttrForm::Value, marks, root, axis, slot, 0};
}
constexpr AttrSpec flag(int16_t id, uint16_t bit, AttrForm form = AttrForm::Flag) {
  return {id, form, 0, 0, 0, NO_SLOT, bit};
}

// Short names the kind tables are written with.
namespace kind_tables {
using F = AttrForm;
constexpr int16_t H = AXIS_HORIZONTAL;
constexpr int16_t V = AXIS_VERTICAL;
constexpr uint16_t I = ROOT_INTEGER;
constexpr uint16_t S = ROOT_STRING;
constexpr uint8_t W = MARK_WIDEN;
constexpr uint8_t C = MARK_CARRY;
constexpr uint8_t P = MARK_PICTURE;
constexpr uint8_t R = MARK_RELAYOUT;
}  // namespace kind_tables
