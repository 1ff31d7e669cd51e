// Bitmaps, table blobs, nested reports and OLE objects: the kinds without
// attribute groups. Bitmaps keep a cached picture that a change of a
// picture attribute drops; the plain texts of table blobs, nested reports
// and OLE objects live in the report's heap rather than in value records.
//
// A nested report's NEWPAGE and TRAIL_FOOTER outside the detail band, and
// its CRITERIA and DATAOBJECT without a quoted text, succeed without
// reading anything, so the statement loop goes on at the value token. A new
// DATAOBJECT must load from the report's libraries before it is taken, and
// drops the child instances the old definition made.
#include <cstddef>
#include <iterator>

#include "composite/nested/nested_instances.h"
#include "composite/nested/nested_rows.h"
#include "expr/dependencies/dependencies.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "files/report_file/report_file_open.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/statements/object_statements.h"
#include "model/syntax/keyword_tables.h"
#include "props/control_calls.h"
#include "props/describe_context.h"
#include "props/describe_writers.h"
#include "props/modify/report_setter_support.h"
#include "props/modify_context.h"
#include "props/objects/attribute_specs.h"
#include "props/objects/object_attributes.h"
#include "props/objects/picture_names.h"
#include "props/prop_texts.h"
#include "props/values/attribute_groups.h"
#include "props/values/value_freeing.h"
#include "props/values/value_parsers.h"
#include "runtime/memory/pool_heap.h"

namespace {

using namespace kind_tables;

// A table row names its field by byte offset into the kind's own struct, narrowed to 16 bits.
// Naming the wrong struct still compiles when it has a field of that name, and the row then
// addresses different memory, so the struct must match the table.
#define AT(Kind, field) static_cast<uint16_t>(offsetof(Kind, field))

// FILENAME is the one F::Special row here, which is why readBitmap and setBitmap ignore the row
// they are given. A second F::Special row would be answered with the file name until both
// functions look at the id. The X, WIDTH and BORDER rows carry W, and those are the slots
// bitmapKind hands over.
constexpr AttrSpec kBitmap[] = {
    attr(KW_BITMAP_ATTRIBUTES, F::Attributes),
    attr(KW_BITMAP_POINTER, F::Pointer),
    value(KW_BITMAP_BORDER, AT(BitmapObject, border), I, 0, W),
    attr(KW_BITMAP_NAME, F::Name),
    {KW_BITMAP_FILENAME, F::Special, P, S, 0, AT(BitmapObject, fileName), 0},
    value(KW_BITMAP_HEIGHT, AT(BitmapObject, height), I, V, P),
    value(KW_BITMAP_INVERT, AT(BitmapObject, invert), I),
    attr(KW_BITMAP_BAND, F::Band),
    value(KW_BITMAP_STRETCH, AT(BitmapObject, stretch), I, 0, P | MARK_NO_READ),
    attr(KW_BITMAP_TAG, F::Tag),
    attr(KW_BITMAP_TYPE, F::Type),
    value(KW_BITMAP_WIDTH, AT(BitmapObject, width), I, H, W | P),
    value(KW_BITMAP_X, AT(BitmapObject, x), I, H, W),
    value(KW_BITMAP_Y, AT(BitmapObject, y), I, V),
    flag(KW_BITMAP_RESIZEABLE, OBJFLAG_RESIZEABLE),
    flag(KW_BITMAP_MOVEABLE, OBJFLAG_MOVEABLE),
    attr(KW_BITMAP_SLIDELEFT, F::SlideLeft),
    attr(KW_BITMAP_SLIDEUP, F::SlideUp),
    flag(KW_BITMAP_HIDESNAKED, OBJFLAG_HIDESNAKED),
    value(KW_BITMAP_ROTATION, AT(BitmapObject, rotation), I, 0, P),
    value(KW_BITMAP_PAGE, AT(BitmapObject, page), I, 0, P),
    value(KW_BITMAP_TRANSPARENTCOLOR, AT(BitmapObject, transparentColor), I, 0, P),
    attr(KW_BITMAP_VISIBLE, F::Visible),
};

// KEYCLAUSE, TABLE and ID have no slot and are served by readTableBlob and setTableBlob. The
// read-only mark on ID matters, because setTableBlob takes every id other than TABLE for the key
// clause. HIDESNAKED has the form F::None, with neither a slot nor a flag, unlike the same word of
// a bitmap.
constexpr AttrSpec kTableBlob[] = {
    attr(KW_TABLEBLOB_ATTRIBUTES, F::Attributes),
    value(KW_TABLEBLOB_BORDER, AT(TableBlobObject, border), I, 0, W),
    value(KW_TABLEBLOB_TEMPLATE, AT(TableBlobObject, templateName), S),
    value(KW_TABLEBLOB_CLIENTNAME, AT(TableBlobObject, clientName), S),
    attr(KW_TABLEBLOB_KEYCLAUSE, F::Special),
    value(KW_TABLEBLOB_HEIGHT, AT(TableBlobObject, height), I, V),
    attr(KW_TABLEBLOB_ID, F::Special, MARK_READ_ONLY),
    attr(KW_TABLEBLOB_NAME, F::Name),
    attr(KW_TABLEBLOB_POINTER, F::Pointer),
    value(KW_TABLEBLOB_OLECLASS, AT(TableBlobObject, oleClass), S),
    attr(KW_TABLEBLOB_BAND, F::Band),
    attr(KW_TABLEBLOB_TABLE, F::Special),
    attr(KW_TABLEBLOB_TAG, F::Tag),
    attr(KW_TABLEBLOB_TYPE, F::Type),
    value(KW_TABLEBLOB_WIDTH, AT(TableBlobObject, width), I, H, W),
    value(KW_TABLEBLOB_X, AT(TableBlobObject, x), I, H, W),
    value(KW_TABLEBLOB_Y, AT(TableBlobObject, y), I, V),
    flag(KW_TABLEBLOB_RESIZEABLE, OBJFLAG_RESIZEABLE),
    flag(KW_TABLEBLOB_MOVEABLE, OBJFLAG_MOVEABLE),
    attr(KW_TABLEBLOB_SLIDELEFT, F::SlideLeft),
    attr(KW_TABLEBLOB_SLIDEUP, F::SlideUp),
    attr(KW_TABLEBLOB_HIDESNAKED, F::None),
    attr(KW_TABLEBLOB_VISIBLE, F::Visible),
};

// The five F::Special rows (CRITERIA, DATAOBJECT, NEST_ARGUMENTS, NEWPAGE and TRAIL_FOOTER) each
// need a case in both readNestedReport and setNestedReport, since an id without one ends in the
// failing default. RESIZEABLE and MOVEABLE are written out in full to carry the read-only mark.
constexpr AttrSpec kNestedReport[] = {
    attr(KW_NESTED_ATTRIBUTES, F::Attributes),
    attr(KW_NESTED_NAME, F::Name),
    attr(KW_NESTED_POINTER, F::Pointer),
    attr(KW_NESTED_BAND, F::Band),
    attr(KW_NESTED_TAG, F::Tag),
    attr(KW_NESTED_TYPE, F::Type),
    value(KW_NESTED_X, AT(NestedReportObject, x), I, H, R),
    value(KW_NESTED_Y, AT(NestedReportObject, y), I, V, R),
    value(KW_NESTED_HEIGHT, AT(NestedReportObject, height), I, V),
    {KW_NESTED_HEIGHT_AUTOSIZE, F::YesNoFlag, R, 0, 0, NO_SLOT, OBJFLAG_HEIGHT_AUTOSIZE},
    value(KW_NESTED_WIDTH, AT(NestedReportObject, width), I, H, R),
    {KW_NESTED_RESIZEABLE, F::Flag, MARK_READ_ONLY, 0, 0, NO_SLOT, OBJFLAG_RESIZEABLE},
    {KW_NESTED_MOVEABLE, F::Flag, MARK_READ_ONLY, 0, 0, NO_SLOT, OBJFLAG_MOVEABLE},
    attr(KW_NESTED_VISIBLE, F::Visible),
    attr(KW_NESTED_CRITERIA, F::Special),
    attr(KW_NESTED_DATAOBJECT, F::Special),
    attr(KW_NESTED_HIDESNAKED, F::None),
    attr(KW_NESTED_SLIDELEFT, F::SlideLeft, R),
    attr(KW_NESTED_SLIDEUP, F::SlideUp),
    attr(KW_NESTED_NEST_ARGUMENTS, F::Special),
    value(KW_NESTED_BORDER, AT(NestedReportObject, border), I, 0, R),
    attr(KW_NESTED_NEWPAGE, F::Special),
    attr(KW_NESTED_TRAIL_FOOTER, F::Special),
};

// The F::Special integers need matching entries further down: a case in oleInteger for the 32-bit
// ones and a line in kOleIntegers for those that can be set. BINARYINDEX is read-only and has
// neither, so setOle fails for it even if it is called.
constexpr AttrSpec kOle[] = {
    attr(KW_OLE_ATTRIBUTES, F::Attributes),
    attr(KW_OLE_NAME, F::Name),
    attr(KW_OLE_POINTER, F::Pointer),
    attr(KW_OLE_BAND, F::Band),
    attr(KW_OLE_TAG, F::Tag),
    value(KW_OLE_X, AT(OleObject, x), I, H, W),
    value(KW_OLE_Y, AT(OleObject, y), I, V),
    value(KW_OLE_HEIGHT, AT(OleObject, height), I, V),
    value(KW_OLE_WIDTH, AT(OleObject, width), I, H, W),
    value(KW_OLE_BORDER, AT(OleObject, border), I, 0, MARK_NO_READ),
    attr(KW_OLE_RANGE, F::Special),
    flag(KW_OLE_RESIZEABLE, OBJFLAG_RESIZEABLE),
    flag(KW_OLE_MOVEABLE, OBJFLAG_MOVEABLE),
    attr(KW_OLE_VISIBLE, F::Visible),
    attr(KW_OLE_SLIDELEFT, F::SlideLeft),
    attr(KW_OLE_SIZETODISPLAY, F::None),
    attr(KW_OLE_SLIDEUP, F::SlideUp),
    flag(KW_OLE_HIDESNAKED, OBJFLAG_HIDESNAKED),
    attr(KW_OLE_BINARYINDEX, F::Special, MARK_READ_ONLY),
    attr(KW_OLE_ACTIVATION, F::Special),
    attr(KW_OLE_DISPLAYTYPE, F::Special),
    attr(KW_OLE_CONTENTSALLOWED, F::Special),
    attr(KW_OLE_LINKUPDATEOPTIONS, F::Special),
    value(KW_OLE_GROUPBY, AT(OleObject, groupBy), ROOT_LIST),
    value(KW_OLE_TARGET, AT(OleObject, target), ROOT_LIST),
    attr(KW_OLE_CLIENTNAME, F::Special),
    attr(KW_OLE_TYPE, F::Type),
};

// A null text is answered as a question mark, while an empty text is written as it is, so the two
// stay distinguishable in the answer.
void writeTextOrUnknown(DescribeContext* context, const char* text) {
  gfDescWriteText(context, text != nullptr ? text : "?");
}

// A plain text kept in the report's heap: the next quoted string replaces
// `*field`. 0 applied, 1 when no quoted string follows.
int replacePlainText(ModifyContext* context, char** field) {
  // The string is read before the field is touched, so a statement without a quoted string leaves
  // the old text in place.
  const char* text = modReadString(context);
  if (text == nullptr) return 1;
  modReplaceText(context->report, field, text);
  return 0;
}

// The file name is a compiled value and goes through gfDescWriteValue, unlike the plain texts of
// the other three kinds, which are written as character strings.
int readBitmap(DescribeContext* context, ObjectRecord* object, const AttrSpec&) {
  gfDescWriteValue(context, objectAs<BitmapObject>(object)->fileName);
  return 0;
}

// The address of the slot is passed, not its value, so that gfObjSetPictureName can put a new
// value in it. Its result is handed on unchanged as the result of the statement.
int setBitmap(ModifyContext* context, ObjectRecord* object, const AttrSpec&) {
  return gfObjSetPictureName(context, object, &objectAs<BitmapObject>(object)->fileName);
}

int readTableBlob(DescribeContext* context, ObjectRecord* object, const AttrSpec& spec) {
  const TableBlobObject* blob = objectAs<TableBlobObject>(object);
  if (spec.id == KW_TABLEBLOB_ID) {
    // The cast makes the answer unsigned: a column id held as -1 is written as 65535.
    gfDescWriteLong(context, static_cast<uint16_t>(blob->columnId));
    return 0;
  }
  // ID has already returned, so whatever is not TABLE here is the key clause. The text is written
  // in escaped form, which needs a temporary copy.
  char* escaped = gfPropEscapeText(context, spec.id == KW_TABLEBLOB_TABLE ? blob->table : blob->keyClause);
  // A failed escape returns before anything is written, so the answer gets no partial text from
  // this attribute.
  if (escaped == nullptr) return 1;
  gfDescWriteText(context, escaped);
  // The escaped copy comes from the describe context's heap and belongs to this function, so it
  // goes back to the same heap once it has been written.
  shPoolFree(context->heap, escaped);
  return 0;
}

int setTableBlob(ModifyContext* context, ObjectRecord* object, const AttrSpec& spec) {
  TableBlobObject* blob = objectAs<TableBlobObject>(object);
  // The same two-way choice as in readTableBlob, but on the address of the field, so that
  // replacePlainText can exchange the pointer.
  const int result = replacePlainText(context, spec.id == KW_TABLEBLOB_TABLE ? &blob->table : &blob->keyClause);
  // The object is repainted only after a text was really replaced; without a quoted string the
  // result is 1 and nothing has changed on screen.
  if (result == 0) gfModInvalidateObject(context, object);
  return result;
}

int readNestedReport(DescribeContext* context, ObjectRecord* object, const AttrSpec& spec) {
  const NestedReportObject* nested = objectAs<NestedReportObject>(object);
  switch (spec.id) {
    case KW_NESTED_CRITERIA: writeTextOrUnknown(context, nested->criteria); return 0;
    case KW_NESTED_DATAOBJECT: writeTextOrUnknown(context, nested->dataObject); return 0;
    case KW_NESTED_NEST_ARGUMENTS:
      // The empty text opens a new answer, and gfPropNestArgumentsText then adds the arguments to
      // it. With no arguments the answer stays empty, where a missing criteria or definition name
      // gives a question mark.
      gfDescWriteText(context, "");
      gfPropNestArgumentsText(context, nested);
      return 0;
    case KW_NESTED_NEWPAGE: gfDescWriteYesNo(context, nested->flags & NESTFLAG_NEWPAGE); return 0;
    case KW_NESTED_TRAIL_FOOTER: gfDescWriteYesNo(context, nested->flags & NESTFLAG_TRAIL_FOOTER); return 0;
    default: return 1;
  }
}

// A criteria text of nothing but tabs and line ends removes the criteria.
bool onlyLineSpace(const char* text) {
  // An empty text never enters the loop and counts as line space too. A blank is not in the set,
  // so a text of one blank and a line feed is kept as criteria.
  for (; *text != '\0'; ++text) {
    if (*text != '\t' && *text != '\r' && *text != '\n') return false;
  }
  return true;
}

int setNestedFlag(ModifyContext* context, NestedReportObject* nested, uint16_t bit) {
  // Reports outside the detail band leave here before the value is parsed, so even a malformed
  // value is not noticed and neither the flags nor relayout change.
  if (nested->head.band != context->report->detail) return 0;
  int error = 0;
  const int on = gfModParseBoolean(context, &error);
  if (error != 0) return 1;
  // Only the given bit changes. With flags 5 and bit 4, switching off gives 5 & ~4 = 1 and
  // switching on gives 5 again. The operators work on int, hence the cast back to 16 bits.
  nested->flags = static_cast<uint16_t>(on != 0 ? nested->flags | bit : nested->flags & ~bit);
  // Set even when the bit already had this value. afterNestedChange looks at this flag to decide
  // whether the nested reports must be marked dirty.
  context->relayout = 1;
  return 0;
}

// A definition name is taken only when the report's libraries hold it; the
// loaded definition only proves that and goes again at once.
int setDataObject(ModifyContext* context, ObjectRecord* object, NestedReportObject* nested) {
  // The name is used again after the load and the reset below, so the text returned here must stay
  // valid until modReplaceText has taken it.
  const char* name = modReadString(context);
  if (name == nullptr) return 0;
  ReportObject* report = context->report;
  // This check comes first because everything after it changes the report. If the libraries do not
  // hold the name, the statement fails with the old definition name and its child instances
  // intact.
  ReportObject* loaded = gfCreateObjectFromLibrary(report->libraries, report->libraryCount, name, report->ownerContext);
  if (loaded == nullptr) return 1;
  propsControlCalls().destroyReport(loaded);
  // The instances go before the name changes, so that none made from the old definition is left
  // beside the new name.
  gfObjResetNestedInstances(report, object, 0);
  modReplaceText(report, &nested->dataObject, name);
  context->relayout = 1;
  return 0;
}

int setNestArguments(ModifyContext* context, ObjectRecord* object, NestedReportObject* nested) {
  int error = 0;
  // The new list is parsed in full before the old one is touched, so an error keeps the present
  // arguments. A null list without an error is accepted and leaves the report without arguments.
  ExpressionList* arguments = gfSynParseNestArguments(&context->compile, &error);
  if (error != 0) return 1;
  gfModFreeExpressionList(context, nested->nestArguments);
  nested->nestArguments = arguments;
  // The dependencies follow the expressions the object holds, so they are dropped and registered
  // again, and registering has to come after the new list is stored. relayout is not set here,
  // unlike in setDataObject and setNestedFlag.
  gfExprRemoveDependencies(context->report, object);
  gfRegisterObjectDependencies(context->report, object);
  return 0;
}

int setNestedReport(ModifyContext* context, ObjectRecord* object, const AttrSpec& spec) {
  NestedReportObject* nested = objectAs<NestedReportObject>(object);
  switch (spec.id) {
    case KW_NESTED_CRITERIA: {
      const char* text = modReadString(context);
      if (text == nullptr) return 0;
      // A criteria text of line space is stored as an empty string. For example, a quoted text of
      // one tab and one line feed replaces the old criteria with an empty text. Neither relayout
      // nor the child instances are touched here.
      modReplaceText(context->report, &nested->criteria, onlyLineSpace(text) ? "" : text);
      return 0;
    }
    case KW_NESTED_DATAOBJECT: return setDataObject(context, object, nested);
    case KW_NESTED_NEST_ARGUMENTS: return setNestArguments(context, object, nested);
    case KW_NESTED_NEWPAGE: return setNestedFlag(context, nested, NESTFLAG_NEWPAGE);
    case KW_NESTED_TRAIL_FOOTER: return setNestedFlag(context, nested, NESTFLAG_TRAIL_FOOTER);
    default: return 1;
  }
}

// A change that lays the report out again lays out the children too.
void afterNestedChange(ModifyContext* context, ObjectRecord*, const AttrSpec&) {
  // The flag belongs to the whole modify context, not to this attribute. If an earlier change left
  // it set, a harmless one such as a new tag marks the nested reports dirty as well.
  if (context->relayout != 0) gfObjMarkNestedDirty(context->report);
}

// The plain integers of an OLE object and the range each may take.
struct OleInteger {
  // The keyword id, by which setOle finds the entry. It must be unique in kOleIntegers, because
  // the first match is used.
  int16_t id;
  int32_t low;
  int32_t high;
};

// A new integer needs an entry here and a case in oleInteger. With the entry alone, setOle would
// get no field pointer and store the number in the object's range instead.
constexpr OleInteger kOleIntegers[] = {
    {KW_OLE_RANGE, -32768, 32767},        {KW_OLE_ACTIVATION, 0, 1}, {KW_OLE_DISPLAYTYPE, 0, 1},
    {KW_OLE_CONTENTSALLOWED, 0, 2},       {KW_OLE_LINKUPDATEOPTIONS, 0, 1},
};

// Gives the 32-bit field behind an id, for reading and writing alike. RANGE is left out on
// purpose: it is stored through a 16-bit cast, and a null result makes setOle take that path.
int32_t* oleInteger(OleObject* ole, int16_t id) {
  switch (id) {
    case KW_OLE_ACTIVATION: return &ole->activation;
    case KW_OLE_DISPLAYTYPE: return &ole->displayType;
    case KW_OLE_CONTENTSALLOWED: return &ole->contentsAllowed;
    case KW_OLE_LINKUPDATEOPTIONS: return &ole->linkUpdateOptions;
    default: return nullptr;
  }
}

int readOle(DescribeContext* context, ObjectRecord* object, const AttrSpec& spec) {
  OleObject* ole = objectAs<OleObject>(object);
  switch (spec.id) {
    case KW_OLE_RANGE: gfDescWriteLong(context, ole->range); return 0;
    case KW_OLE_BINARYINDEX: gfDescWriteLong(context, ole->binaryIndex); return 0;
    case KW_OLE_CLIENTNAME: writeTextOrUnknown(context, ole->clientName); return 0;
    default: {
      const int32_t* field = oleInteger(ole, spec.id);
      // Null means the id has neither a case of its own above nor a field in oleInteger, so the
      // attribute fails without writing an answer.
      if (field == nullptr) return 1;
      gfDescWriteLong(context, *field);
      return 0;
    }
  }
}

int setOle(ModifyContext* context, ObjectRecord* object, const AttrSpec& spec) {
  OleObject* ole = objectAs<OleObject>(object);
  // The client name is handled apart from the integers and returns at once, so changing it does
  // not invalidate the object as a changed integer does.
  if (spec.id == KW_OLE_CLIENTNAME) return replacePlainText(context, &ole->clientName);
  for (const OleInteger& entry : kOleIntegers) {
    if (entry.id != spec.id) continue;
    int32_t number = 0;
    int failed = 1;
    // The limits come from the table entry: CONTENTSALLOWED may be 0, 1 or 2, ACTIVATION only 0 or
    // 1. A failed read returns before any field is written.
    if (modReadInteger(context, entry.low, entry.high, false, &number, &failed) == 0) return 1;
    if (int32_t* field = oleInteger(ole, spec.id)) {
      *field = number;
    } else {
      // Reached for RANGE alone. Its entry limits the number to -32768..32767, which is exactly
      // what 16 bits hold, so a number within the limits survives the cast unchanged.
      ole->range = static_cast<int16_t>(number);
    }
    gfModInvalidateObject(context, object);
    return 0;
  }
  return 1;
}

// The initialiser is positional and must follow the member order of KindSpec; a member inserted
// there has to be inserted here as well. The slots these kinds do not use are NO_SLOT and the
// hooks are null, and each builder below then fills in what its kind needs.
constexpr KindSpec plainKind(const KeywordTable* table, const char* word, const AttrSpec* specs, uint16_t count,
                             uint16_t x, uint16_t width, uint16_t border, bool pointerCarries) {
  return {table, word,   specs,          count, 0,       NO_SLOT, NO_SLOT, NO_SLOT, NO_SLOT,
          x,     width,  border,         NO_SLOT, pointerCarries, nullptr, nullptr, nullptr};
}

KindSpec bitmapKind() {
  KindSpec kind = plainKind(&BitmapKeywords, "bitmap", kBitmap, static_cast<uint16_t>(std::size(kBitmap)),
                            AT(BitmapObject, x), AT(BitmapObject, width), AT(BitmapObject, border), false);
  // Of the four kinds here, bitmaps are the one with a picture slot. Without it the shared walk
  // would not know which field holds the cached picture to drop.
  kind.picture = AT(BitmapObject, cachedPicture);
  kind.read = readBitmap;
  kind.set = setBitmap;
  return kind;
}

KindSpec tableBlobKind() {
  KindSpec kind = plainKind(&TableBlobKeywords, "tableblob", kTableBlob, static_cast<uint16_t>(std::size(kTableBlob)),
                            AT(TableBlobObject, x), AT(TableBlobObject, width), AT(TableBlobObject, border), false);
  kind.read = readTableBlob;
  kind.set = setTableBlob;
  return kind;
}

KindSpec nestedReportKind() {
  // X, WIDTH and BORDER are ordinary rows of the table, yet their slots are not handed to the
  // kind, and none of those rows carries W.
  KindSpec kind = plainKind(&NestedReportKeywords, "report", kNestedReport,
                            static_cast<uint16_t>(std::size(kNestedReport)), NO_SLOT, NO_SLOT, NO_SLOT, false);
  kind.read = readNestedReport;
  kind.set = setNestedReport;
  kind.afterChange = afterNestedChange;
  return kind;
}

KindSpec oleKind() {
  // The border slot is NO_SLOT although the table has a BORDER row, which fits that row lacking W.
  // OLE objects are also the one kind here that passes true for pointerCarries.
  KindSpec kind = plainKind(&OleKeywords, "ole", kOle, static_cast<uint16_t>(std::size(kOle)), AT(OleObject, x),
                            AT(OleObject, width), NO_SLOT, true);
  kind.read = readOle;
  kind.set = setOle;
  return kind;
}

// These are filled by ordinary functions, so they may be initialised at program start rather than
// at compile time. Code that runs during the static initialisation of another source file must not
// rely on them.
const KindSpec kBitmapKind = bitmapKind();
const KindSpec kTableBlobKind = tableBlobKind();
const KindSpec kNestedReportKind = nestedReportKind();
const KindSpec kOleKind = oleKind();

#undef AT

}  // namespace

// Each kind's describe and modify functions must pass the same KindSpec, so that a word is read
// from the field it was written to.
int gfDescBitmap(DescribeContext* c, ObjectRecord* o, char* a) { return gfObjDescribe(c, o, a, kBitmapKind); }
int gfDescTableBlob(DescribeContext* c, ObjectRecord* o, char* a) { return gfObjDescribe(c, o, a, kTableBlobKind); }
int gfDescNestedReport(DescribeContext* c, ObjectRecord* o, char* a) {
  return gfObjDescribe(c, o, a, kNestedReportKind);
}
int gfDescOle(DescribeContext* c, ObjectRecord* o, char* a) { return gfObjDescribe(c, o, a, kOleKind); }

int gfModBitmap(ModifyContext* c, ObjectRecord* o, char* a) { return gfObjModify(c, o, a, kBitmapKind); }
int gfModTableBlob(ModifyContext* c, ObjectRecord* o, char* a) { return gfObjModify(c, o, a, kTableBlobKind); }
int gfModNestedReport(ModifyContext* c, ObjectRecord* o, char* a) { return gfObjModify(c, o, a, kNestedReportKind); }
int gfModOle(ModifyContext* c, ObjectRecord* o, char* a) { return gfObjModify(c, o, a, kOleKind); }
