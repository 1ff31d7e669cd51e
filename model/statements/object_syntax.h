// What the object statement parsers share: the attributes every object has
// (name, tag, pointer, visibility, band, the slide and size flags), the
// attribute-reading loop that tries the kind's families before its own
// keyword table, value readers, and building and placing the object.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/syntax/compile_context.h"
#include "model/records/object_record.h"
#include "model/syntax/syntax_values.h"

struct KeywordTable;

constexpr int16_t NO_KEYWORD = -1;

// The ids a kind's keyword table gives the attributes that mean the same in
// every object statement; NO_KEYWORD where the kind has no such attribute or
// reads it itself.
struct HeadAttributeIds {
  int16_t name = NO_KEYWORD;
  int16_t tag = NO_KEYWORD;
  int16_t pointer = NO_KEYWORD;
  int16_t visible = NO_KEYWORD;
  int16_t band = NO_KEYWORD;
  int16_t moveable = NO_KEYWORD;
  int16_t resizeable = NO_KEYWORD;
  int16_t slideLeft = NO_KEYWORD;
  int16_t slideUp = NO_KEYWORD;
  int16_t hideSnaked = NO_KEYWORD;
  int16_t heightAutosize = NO_KEYWORD;
  int16_t widthAutosize = NO_KEYWORD;
  int16_t rightToLeft = NO_KEYWORD;
  int16_t sizeToDisplay = NO_KEYWORD;
  int16_t attributes = NO_KEYWORD;  // an error in every object statement
  int16_t type = NO_KEYWORD;        // an error too, where the kind does not read it
};

struct ObjectSyntax {
  const KeywordTable* table;
  HeadAttributeIds head;
};

// What a statement has read for the object head, and the family records of
// its kind (null where the kind has no such family).
struct ObjectDraft {
  char* name = nullptr;
  CompiledExpr* visible = nullptr;
  CompiledExpr* tag = nullptr;
  CompiledExpr* pointer = nullptr;
  BandRecord* band = nullptr;
  uint16_t flags = 0;
  BackgroundPair* background = nullptr;
  FontSpec* font = nullptr;
  PenSpec* pen = nullptr;
  BrushSpec* brush = nullptr;
};

// The ids of the x, y, width and height attributes in a kind's table.
struct GeometryIds {
  int16_t x;
  int16_t y;
  int16_t width;
  int16_t height;
};

// Where a kind keeps its x, y, width and height values, which most kinds
// require.
struct ObjectGeometry {
  CompiledExpr** x;
  CompiledExpr** y;
  CompiledExpr** width;
  CompiledExpr** height;

  bool complete() const { return *x != nullptr && *y != nullptr && *width != nullptr && *height != nullptr; }
  // Default x plus default width: the right edge handed to placement.
  int32_t rightEdge() const;
};

// Tries the draft's families on the next word, in the order background,
// font, brush, pen: 1 handled, 0 error, -1 none of them.
int gfSynFamilyAttr(CompileContext* ctx, ObjectDraft& draft);

// Reads a head attribute of id `id` into the draft: 1 handled, 0 error (a bad
// value, ATTRIBUTES or TYPE), -1 when `id` is no head attribute of `ids`.
int gfSynHeadAttr(CompileContext* ctx, const HeadAttributeIds& ids, int16_t id, ObjectDraft& draft);

// Reads an object statement's attributes up to its closing ")": each word
// goes to the draft's families first, then to the syntax's table, where head
// attributes go into the draft and every other id to readOwn(id), which
// returns false for a bad value or an attribute the statement refuses.
// Returns 0, or 1 at the first error.
template <typename ReadOwn>
int gfSynReadObjectAttributes(CompileContext* ctx, const ObjectSyntax& syntax, ObjectDraft& draft, ReadOwn&& readOwn) {
  for (;;) {
    const int family = gfSynFamilyAttr(ctx, draft);
    if (family == 0) return 1;
    if (family == 1) continue;
    int16_t id = 0;
    const int found = gfSynAttributeKeyword(ctx, *syntax.table, &id);
    if (found == 0) return 0;
    if (found < 0) return 1;
    const int head = gfSynHeadAttr(ctx, syntax.head, id, draft);
    if (head == 0) return 1;
    if (head < 0 && !readOwn(id)) return 1;
  }
}

// Value readers for the attribute that was just named: each returns false
// when no valid value follows. Integer values carry `axis` (0 none, 1
// horizontal, 2 vertical); integer and string values are shared.
bool gfSynIntValue(CompileContext* ctx, CompiledExpr** out, int16_t axis = 0);
bool gfSynStringValue(CompileContext* ctx, CompiledExpr** out);
bool gfSynListValue(CompileContext* ctx, CompiledExpr** out);
// An integer; nonzero sets `bit` in *flags, 0 clears it.
bool gfSynIntegerFlag(CompileContext* ctx, uint16_t* flags, uint16_t bit);
// A boolean word; yes sets `bit` in *flags, no clears it.
bool gfSynBooleanFlag(CompileContext* ctx, uint8_t* flags, uint8_t bit);
bool gfSynBooleanWord(CompileContext* ctx, int16_t* out);
bool gfSynPlainInteger(CompileContext* ctx, int32_t* out);
bool gfSynShortInteger(CompileContext* ctx, int16_t* out);  // an integer that fits 16 bits
bool gfSynQuotedText(CompileContext* ctx, char** out);       // a copy in the report's heap

// Reads the geometry attribute `id` when `ids` names it: x and width
// horizontal, y and height vertical (the width with `widthAxis`, which is 0
// where a kind's width carries no axis). Returns 1 handled, 0 bad value, -1
// not a geometry id.
int gfSynGeometryAttr(CompileContext* ctx, const ObjectGeometry& geometry, const GeometryIds& ids, int16_t id,
                      int16_t widthAxis = 1);

// The constant part of an integer value: its default value, 0 for none.
int32_t gfSynDefaultInteger(const CompiledExpr* value);

// A zeroed record of `size` bytes in the report's heap holding the draft's
// head and `kind`. Null only when memory failed.
ObjectRecord* gfSynNewObject(CompileContext* ctx, std::size_t size, int16_t kind, const ObjectDraft& draft);

// The same for a kind record whose kind part the statement filled in
// `parts`: the new object holds the draft's head and a copy of the rest.
template <typename KindRecord>
KindRecord* gfSynStoreObject(CompileContext* ctx, int16_t kind, const ObjectDraft& draft, const KindRecord& parts) {
  auto* object = reinterpret_cast<KindRecord*>(gfSynNewObject(ctx, sizeof(KindRecord), kind, draft));
  if (object == nullptr) return nullptr;
  const ObjectRecord head = object->head;
  *object = parts;
  object->head = head;
  return object;
}

// Places a built object in the draft's band with its right edge (report
// units, before the border allowance) and hands it back through newObject.
// Returns 0, or 1 when placement refused it (no band).
int gfSynFinishObject(CompileContext* ctx, ObjectRecord* object, const ObjectDraft& draft, int32_t rightEdge,
                      ObjectRecord** newObject);

template <typename KindRecord>
int gfSynFinishObject(CompileContext* ctx, KindRecord* object, const ObjectDraft& draft, int32_t rightEdge,
                      ObjectRecord** newObject) {
  return gfSynFinishObject(ctx, object != nullptr ? &object->head : nullptr, draft, rightEdge, newObject);
}
