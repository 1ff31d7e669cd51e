// The attributes every object statement shares: the head attributes, the
// background, font, pen and brush families, value readers over the compile's
// value primitives, the sharing of font records, default display formats,
// and building and placing the finished object.
#include "model/statements/object_syntax.h"

#include <cstring>

#include "expr/tree/expr_tree.h"
#include "model/records/attribute_records.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/statements/object_placement.h"
#include "model/statements/object_statements.h"
#include "model/statements/statement_parsers.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/keyword_tables.h"
#include "model/syntax/syntax_errors.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"
#include "runtime/values/int32_range.h"

namespace {

// Takes the next word when `table` knows it and requires "=" after it: 1
// with *id set, 0 for a missing "=", -1 when the word is not in the table
// (it is pushed back) or no word follows.
int familyKeyword(CompileContext* ctx, const KeywordTable& table, int16_t* id) {
  Token* word = shLexNextToken(ctx->lexer, LEX_WORD);
  if (word == nullptr) return -1;
  *id = findKeyword(word->text(), table.entries, table.count);
  if (*id < 0) {
    // The word goes back so that the next family, or the statement's own table, can try it.
    // gfSynFamilyAttr depends on this when it asks several families in turn.
    shLexPushBack(ctx->lexer, word, LEX_WORD);
    return -1;
  }
  shLexRelease(ctx->lexer, word);
  // The word is already consumed at this point, so a missing "=" is a definite error (0) and not a
  // "try elsewhere" (-1).
  return gfSynExpectEquals(ctx) != 0 ? 1 : 0;
}

// Writes the bit both ways, so a later attribute can clear what an earlier one set: flags 5 with
// bit 4 turned off become 1. The other bits are kept.
void setFlag(uint16_t* flags, uint16_t bit, bool on) {
  if (on) {
    *flags |= bit;
  } else {
    *flags &= static_cast<uint16_t>(~bit);
  }
}

// One attribute decides both bits, so a repeated one replaces the earlier choice entirely instead
// of adding to it.
bool readSlideUp(CompileContext* ctx, ObjectDraft& draft) {
  int allAbove = 0;
  int directlyAbove = 0;
  if (gfSynSlideUp(ctx, &allAbove, &directlyAbove) != 0) return false;
  setFlag(&draft.flags, OBJFLAG_SLIDEUP_ALL_ABOVE, allAbove != 0);
  setFlag(&draft.flags, OBJFLAG_SLIDEUP_DIRECTLY_ABOVE, directlyAbove != 0);
  return true;
}

// Pointers, movable and resizable objects make the control track the mouse.
void trackMouse(CompileContext* ctx) { ctx->report->stateFlags |= STATE_MOUSE_TRACKING; }

// The bit is tested after it has been written, so a value of 0 does not start mouse tracking.
// Clearing the bit later does not stop it either, since the state belongs to the whole report and
// other objects may need it.
bool readTrackedFlag(CompileContext* ctx, ObjectDraft& draft, uint16_t bit) {
  if (!gfSynIntegerFlag(ctx, &draft.flags, bit)) return false;
  if ((draft.flags & bit) != 0) trackMouse(ctx);
  return true;
}

// For head attributes written as a boolean word; those written as an integer go through
// gfSynIntegerFlag. On a bad word the flags stay as they were.
bool readHeadBoolean(CompileContext* ctx, ObjectDraft& draft, uint16_t bit) {
  int16_t on = 0;
  if (!gfSynBooleanWord(ctx, &on)) return false;
  setFlag(&draft.flags, bit, on != 0);
  return true;
}

// A null band without an error passes here. It is gfSynPlaceObject that turns a null band into a
// syntax error.
bool readBand(CompileContext* ctx, ObjectDraft& draft) {
  int error = 0;
  draft.band = gfSynBandName(ctx, &error);
  return error == 0;
}

bool readName(CompileContext* ctx, ObjectDraft& draft) {
  int error = 0;
  draft.name = gfSynName(ctx, &error);
  return error == 0 && draft.name != nullptr;
}

bool readPointer(CompileContext* ctx, ObjectDraft& draft) {
  int error = 0;
  draft.pointer = gfSynSharedValue(ctx, &error, ROOT_POINTER, 0);
  if (error != 0 || draft.pointer == nullptr) return false;
  trackMouse(ctx);
  return true;
}

// Indexed by font keyword id in gfSynFontAttr and walked in full by sameFontValues. A new font
// field needs an entry here as well as an id: if it were left out of the comparison, fonts
// differing in that field alone would be merged.
constexpr CompiledExpr* FontValues::*kFontFields[] = {
    &FontValues::height,    &FontValues::width,     &FontValues::weight,     &FontValues::italic,
    &FontValues::underline, &FontValues::strikethrough, &FontValues::charset, &FontValues::pitch,
    &FontValues::family,    &FontValues::escapement, &FontValues::orientation, &FontValues::face,
};
// Pins ids 0, 1, 9 and 11. The ids between them are not checked, so their order must be kept in
// step with the table by hand.
static_assert(KW_FONT_HEIGHT == 0 && KW_FONT_WIDTH == 1 && KW_FONT_ESCAPEMENT == 9 && KW_FONT_FACE == 11,
              "kFontFields follows the order of the font keyword ids");

// Compares pointers, not the values behind them. Two fonts match when all their fields point to
// the same expressions, which the sharing in gfSynSharedValue makes possible. A field null in both
// also matches.
bool sameFontValues(const FontValues& a, const FontValues& b) {
  for (CompiledExpr* FontValues::*field : kFontFields) {
    if (a.*field != b.*field) return false;
  }
  return true;
}

}  // namespace

// Results of 0 and -1 from familyKeyword are passed on unchanged, as in the other families. Any id
// but KW_BACKGROUND_MODE is stored as the color, so a further keyword in the table would need its
// own branch.
int gfSynBackgroundAttr(CompileContext* ctx, BackgroundPair* record) {
  int16_t id = 0;
  const int found = familyKeyword(ctx, BackgroundKeywords, &id);
  if (found <= 0) return found;
  return gfSynIntValue(ctx, id == KW_BACKGROUND_MODE ? &record->mode : &record->color) ? 1 : 0;
}

int gfSynBrushAttr(CompileContext* ctx, BrushSpec* record) {
  int16_t id = 0;
  const int found = familyKeyword(ctx, BrushKeywords, &id);
  if (found <= 0) return found;
  return gfSynIntValue(ctx, id == KW_BRUSH_HATCH ? &record->hatch : &record->color) ? 1 : 0;
}

int gfSynPenAttr(CompileContext* ctx, PenSpec* record) {
  int16_t id = 0;
  const int found = familyKeyword(ctx, PenKeywords, &id);
  if (found <= 0) return found;
  switch (id) {
    case KW_PEN_STYLE: return gfSynIntValue(ctx, &record->style) ? 1 : 0;
    // The width is the one pen value that is a distance, so it alone is read with an axis.
    case KW_PEN_WIDTH: return gfSynIntValue(ctx, &record->width, AXIS_HORIZONTAL) ? 1 : 0;
    default: return gfSynIntValue(ctx, &record->color) ? 1 : 0;
  }
}

int gfSynFontAttr(CompileContext* ctx, FontSpec* record) {
  int16_t id = 0;
  const int found = familyKeyword(ctx, FontKeywords, &id);
  if (found <= 0) return found;
  // The keyword id selects the field through the member-pointer table, so this function needs no
  // case per attribute. The face is the only string among them, and the width the only one read
  // with an axis.
  CompiledExpr** field = &(record->values.*kFontFields[id]);
  if (id == KW_FONT_FACE) return gfSynStringValue(ctx, field) ? 1 : 0;
  return gfSynIntValue(ctx, field, id == KW_FONT_WIDTH ? AXIS_HORIZONTAL : AXIS_NONE) ? 1 : 0;
}

FontSpec* gfSynMakeFont(CompileContext* ctx, const FontSpec* fontSpec) {
  for (void* item = shListFirst(ctx->fonts); item != nullptr; item = shListNext(ctx->fonts)) {
    auto* earlier = static_cast<FontSpec*>(item);
    if (sameFontValues(earlier->values, fontSpec->values)) {
      // The mark is set when a second request matches, so a font handed out once stays unmarked.
      // Since the record then serves several objects, changing it for one would change it for all
      // of them.
      earlier->shared = 1;
      return earlier;
    }
  }
  ReportObject* report = ctx->report;
  auto* font = static_cast<FontSpec*>(shPoolAlloc(report->heap, sizeof(FontSpec), report->allocTag));
  if (font == nullptr) return nullptr;
  *font = FontSpec{};
  // Only the values are copied into the fresh record, so a shared mark on the caller's copy is not
  // carried over.
  font->values = fontSpec->values;
  // Entering the font in the list is what lets later calls find it.
  shListAppend(ctx->fonts, font);
  return font;
}

CompiledExpr* gfSynDefaultFormat(CompileContext* ctx, uint8_t valueKind) {
  const char* text = valueKind == DATATYPE_TIME       ? "[time]"
                     : valueKind == DATATYPE_DATETIME ? "[shortdate] [time]"
                                                      : "[general]";
  CompiledExpr* format = gfSynCompileValue(ctx, text, ROOT_FORMAT, 1);
  // A null result, or one whose root is not a format, skips this block and is returned as it is,
  // so callers still have to check for null.
  if (auto* root = exprRootAs<FormatRoot>(format)) {
    root->columnType = valueKind;
    format->flags |= EXPR_FLAG_DEFAULT_CONSTANT;
  }
  return format;
}

// A null family pointer in the draft means that the object does not have that family. The rest are
// tried until one returns 0 or 1, so an error also ends the search. For a pen word on an object
// with background and pen, the background returns -1 and puts the word back, then the pen takes
// it.
int gfSynFamilyAttr(CompileContext* ctx, ObjectDraft& draft) {
  int result = -1;
  if (draft.background != nullptr) result = gfSynBackgroundAttr(ctx, draft.background);
  if (result < 0 && draft.font != nullptr) result = gfSynFontAttr(ctx, draft.font);
  if (result < 0 && draft.brush != nullptr) result = gfSynBrushAttr(ctx, draft.brush);
  if (result < 0 && draft.pen != nullptr) result = gfSynPenAttr(ctx, draft.pen);
  return result;
}

// The ids come from the caller because each statement has its own keyword table. The result
// follows the family convention: 1 handled, 0 error, -1 when the id is not a head attribute and
// the caller should go on looking.
int gfSynHeadAttr(CompileContext* ctx, const HeadAttributeIds& ids, int16_t id, ObjectDraft& draft) {
  bool ok = false;
  if (id == ids.name) {
    ok = readName(ctx, draft);
  } else if (id == ids.tag) {
    ok = gfSynStringValue(ctx, &draft.tag);
  } else if (id == ids.pointer) {
    ok = readPointer(ctx, draft);
  } else if (id == ids.visible) {
    ok = gfSynIntValue(ctx, &draft.visible);
  } else if (id == ids.band) {
    ok = readBand(ctx, draft);
  } else if (id == ids.moveable) {
    ok = readTrackedFlag(ctx, draft, OBJFLAG_MOVEABLE);
  } else if (id == ids.resizeable) {
    ok = readTrackedFlag(ctx, draft, OBJFLAG_RESIZEABLE);
  } else if (id == ids.slideLeft) {
    ok = readHeadBoolean(ctx, draft, OBJFLAG_SLIDELEFT);
  } else if (id == ids.slideUp) {
    ok = readSlideUp(ctx, draft);
  } else if (id == ids.hideSnaked) {
    ok = gfSynIntegerFlag(ctx, &draft.flags, OBJFLAG_HIDESNAKED);
  } else if (id == ids.heightAutosize) {
    ok = readHeadBoolean(ctx, draft, OBJFLAG_HEIGHT_AUTOSIZE);
  } else if (id == ids.widthAutosize) {
    ok = readHeadBoolean(ctx, draft, OBJFLAG_WIDTH_AUTOSIZE);
  } else if (id == ids.rightToLeft) {
    ok = gfSynIntegerFlag(ctx, &draft.flags, OBJFLAG_RIGHTTOLEFT);
  } else if (id == ids.sizeToDisplay) {
    ok = gfSynIntegerFlag(ctx, &draft.flags, OBJFLAG_SIZETODISPLAY);
  } else if (id == ids.attributes || id == ids.type) {
    // These two ids are recognised but refused: the result is 0, an error, and not the -1 that
    // would send the caller on to its own attributes.
    ok = false;
  } else {
    return -1;
  }
  return ok ? 1 : 0;
}

// *out is overwritten even when reading fails, so callers must go by the result and not by the
// pointer.
bool gfSynIntValue(CompileContext* ctx, CompiledExpr** out, int16_t axis) {
  int error = 0;
  *out = gfSynSharedValue(ctx, &error, ROOT_INTEGER, axis);
  return error == 0 && *out != nullptr;
}

bool gfSynStringValue(CompileContext* ctx, CompiledExpr** out) {
  int error = 0;
  *out = gfSynSharedValue(ctx, &error, ROOT_STRING, 0);
  return error == 0 && *out != nullptr;
}

// Unlike the integer and string readers, this one accepts a null value as long as no error was
// reported, so *out may be null after success.
bool gfSynListValue(CompileContext* ctx, CompiledExpr** out) {
  int error = 0;
  *out = gfSynAttrValue(ctx, &error, ROOT_LIST);
  return error == 0;
}

// Any value other than 0 sets the bit, -1 as well as 1.
bool gfSynIntegerFlag(CompileContext* ctx, uint16_t* flags, uint16_t bit) {
  int32_t value = 0;
  if (gfSynInteger(ctx, &value) != 0) return false;
  setFlag(flags, bit, value != 0);
  return true;
}

// The 8-bit counterpart of readHeadBoolean. The flags are left alone when the word is bad.
bool gfSynBooleanFlag(CompileContext* ctx, uint8_t* flags, uint8_t bit) {
  int16_t on = 0;
  if (!gfSynBooleanWord(ctx, &on)) return false;
  if (on != 0) {
    *flags |= bit;
  } else {
    *flags &= static_cast<uint8_t>(~bit);
  }
  return true;
}

bool gfSynBooleanWord(CompileContext* ctx, int16_t* out) {
  int error = 0;
  *out = gfSynBoolean(ctx, &error);
  return error == 0;
}

bool gfSynPlainInteger(CompileContext* ctx, int32_t* out) { return gfSynInteger(ctx, out) == 0; }

// gfSynIntegerField's result is passed on as it is, whereas gfSynInteger returns 0 for success and
// has to be compared. Swapping one for the other would invert the outcome.
bool gfSynShortInteger(CompileContext* ctx, int16_t* out) { return gfSynIntegerField(ctx, out); }

bool gfSynQuotedText(CompileContext* ctx, char** out) {
  *out = gfSynText(ctx);
  return *out != nullptr;
}

// The geometry holds pointers to the caller's own fields, so values are stored directly in them.
// The axis of x, y and height is fixed, while the caller chooses the one for width.
int gfSynGeometryAttr(CompileContext* ctx, const ObjectGeometry& geometry, const GeometryIds& ids, int16_t id,
                      int16_t widthAxis) {
  bool ok = false;
  if (id == ids.x) {
    ok = gfSynIntValue(ctx, geometry.x, AXIS_HORIZONTAL);
  } else if (id == ids.y) {
    ok = gfSynIntValue(ctx, geometry.y, AXIS_VERTICAL);
  } else if (id == ids.width) {
    ok = gfSynIntValue(ctx, geometry.width, widthAxis);
  } else if (id == ids.height) {
    ok = gfSynIntValue(ctx, geometry.height, AXIS_VERTICAL);
  } else {
    return -1;
  }
  return ok ? 1 : 0;
}

// Works from default values: x 100 and width 400 give 500. Both x and width are dereferenced, so
// they must point to fields, though a field that is still null counts as 0. The sum is clamped and
// cannot wrap.
int32_t ObjectGeometry::rightEdge() const { return shAddClamped(gfSynDefaultInteger(*x), gfSynDefaultInteger(*width)); }

int32_t gfSynDefaultInteger(const CompiledExpr* value) {
  const auto* integer = exprRootAs<IntegerRoot>(value);
  return integer != nullptr ? integer->defaultValue : 0;
}

// `size` is that of the complete record of the object's kind and must cover at least ObjectRecord.
// Clearing all of it leaves the kind's own fields zero until the caller fills them. The band is
// not copied from the draft here, because gfSynPlaceObject sets it when it links the object.
ObjectRecord* gfSynNewObject(CompileContext* ctx, std::size_t size, int16_t kind, const ObjectDraft& draft) {
  ReportObject* report = ctx->report;
  auto* object = static_cast<ObjectRecord*>(shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag));
  if (object == nullptr) return nullptr;
  std::memset(object, 0, size);
  object->name = draft.name;
  object->visible = draft.visible;
  object->tag = draft.tag;
  object->pointer = draft.pointer;
  object->kind = kind;
  object->flags = draft.flags;
  return object;
}

int gfSynFinishObject(CompileContext* ctx, ObjectRecord* object, const ObjectDraft& draft, int32_t rightEdge,
                      ObjectRecord** newObject) {
  // Lets a failed gfSynNewObject end as an ordinary error. Any other object should be filled in by
  // now, since placement already reads its border, flags and name.
  if (object == nullptr) return 1;
  if (gfSynPlaceObject(ctx, draft.band, object, rightEdge) != 0) return 1;
  if (newObject != nullptr) *newObject = object;
  return 0;
}
