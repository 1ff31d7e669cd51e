// The statements of objects that hold other content: REPORT (a nested
// report, with its nest arguments and its number within its band kind), OLE,
// TABLEBLOB (an OLE object kept in a blob column) and CROSSTAB (the crosstab
// definition, which has no geometry).
#include <vector>

#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/attribute_records.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/statements/object_statements.h"
#include "model/statements/object_syntax.h"
#include "model/statements/statement_parsers.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/keyword_tables.h"
#include "model/syntax/syntax_errors.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"

namespace {

// Turns the statements of four container objects into stored records. Each parser hands a syntax
// table and a callback to gfSynReadObjectAttributes, which fills a shared draft while the callback
// fills zeroed, type-specific parts. Checks that span several attributes run after that read, and
// only then are report-wide flags, counters or column links changed. The parts are then stored as
// a record and passed to gfSynFinishObject. Nest arguments and client names need expressions
// compiled, so they have their own readers.
constexpr ObjectSyntax kNestedSyntax{
    &NestedReportKeywords,
    {.name = KW_NESTED_NAME, .tag = KW_NESTED_TAG, .pointer = KW_NESTED_POINTER, .visible = KW_NESTED_VISIBLE,
     .band = KW_NESTED_BAND, .slideLeft = KW_NESTED_SLIDELEFT, .slideUp = KW_NESTED_SLIDEUP,
     .hideSnaked = KW_NESTED_HIDESNAKED, .heightAutosize = KW_NESTED_HEIGHT_AUTOSIZE,
     .attributes = KW_NESTED_ATTRIBUTES, .type = KW_NESTED_TYPE}};

constexpr GeometryIds kNestedGeometry{KW_NESTED_X, KW_NESTED_Y, KW_NESTED_WIDTH, KW_NESTED_HEIGHT};

constexpr ObjectSyntax kOleSyntax{
    &OleKeywords,
    {.name = KW_OLE_NAME, .tag = KW_OLE_TAG, .pointer = KW_OLE_POINTER, .visible = KW_OLE_VISIBLE,
     .band = KW_OLE_BAND, .moveable = KW_OLE_MOVEABLE, .resizeable = KW_OLE_RESIZEABLE,
     .slideLeft = KW_OLE_SLIDELEFT, .slideUp = KW_OLE_SLIDEUP, .hideSnaked = KW_OLE_HIDESNAKED,
     .sizeToDisplay = KW_OLE_SIZETODISPLAY, .attributes = KW_OLE_ATTRIBUTES}};

constexpr GeometryIds kOleGeometry{KW_OLE_X, KW_OLE_Y, KW_OLE_WIDTH, KW_OLE_HEIGHT};

constexpr ObjectSyntax kTableBlobSyntax{
    &TableBlobKeywords,
    {.name = KW_TABLEBLOB_NAME, .tag = KW_TABLEBLOB_TAG, .pointer = KW_TABLEBLOB_POINTER,
     .visible = KW_TABLEBLOB_VISIBLE, .band = KW_TABLEBLOB_BAND, .moveable = KW_TABLEBLOB_MOVEABLE,
     .resizeable = KW_TABLEBLOB_RESIZEABLE, .slideLeft = KW_TABLEBLOB_SLIDELEFT, .slideUp = KW_TABLEBLOB_SLIDEUP,
     .hideSnaked = KW_TABLEBLOB_HIDESNAKED, .attributes = KW_TABLEBLOB_ATTRIBUTES, .type = KW_TABLEBLOB_TYPE}};

constexpr GeometryIds kTableBlobGeometry{KW_TABLEBLOB_X, KW_TABLEBLOB_Y, KW_TABLEBLOB_WIDTH, KW_TABLEBLOB_HEIGHT};

constexpr ObjectSyntax kCrosstabSyntax{&CrosstabKeywords, {.band = KW_CROSSTAB_BAND}};

// The counter that numbers the nested reports of a band's kind.
int16_t* nestedCounter(CompileContext* ctx, const BandRecord* band) {
  const ReportObject* report = ctx->report;
  // The count doubles as the mark for no match. A band that matches nothing below leaves it in
  // place, and the caller gets null instead of an index past the counters.
  int kind = NESTED_BAND_KIND_COUNT;
  if (band == report->footer) {
    kind = NESTED_FOOTER;
  } else if (band == report->detail) {
    kind = NESTED_DETAIL;
  } else if (band == report->summary) {
    kind = NESTED_SUMMARY;
  } else if (band == report->background) {
    kind = NESTED_BACKGROUND;
  } else if (band == report->foreground) {
    kind = NESTED_FOREGROUND;
  }
  // Headers and groups are linked lists, so they cannot join the chain above and are searched in
  // full. A match here replaces a kind found earlier.
  for (const BandRecord* header = report->header; header != nullptr; header = header->next) {
    if (band == header) kind = NESTED_HEADER;
  }
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    if (band == group->header) kind = NESTED_GROUP_HEADER;
    if (band == group->trailer) kind = NESTED_GROUP_TRAILER;
  }
  return kind < NESTED_BAND_KIND_COUNT ? &ctx->nestedCounters[kind] : nullptr;
}

// Sets or clears a single bit and leaves the others alone, so flags read from other attributes
// survive. If the word cannot be read, the flags stay as they were.
bool readNestedFlag(CompileContext* ctx, uint16_t* flags, uint16_t bit) {
  int16_t on = 0;
  if (!gfSynBooleanWord(ctx, &on)) return false;
  *flags = static_cast<uint16_t>(on != 0 ? *flags | bit : *flags & ~bit);
  return true;
}

// Success is judged by the error alone, because an empty argument list is valid and comes back as
// null.
bool readNestArguments(CompileContext* ctx, ExpressionList** out) {
  int error = 0;
  *out = gfSynParseNestArguments(ctx, &error);
  return error == 0;
}

// An empty name is refused just like a missing one, so a stored nested report that gave this
// attribute has a name with text.
bool readDataObject(CompileContext* ctx, char** out) {
  *out = gfSynText(ctx);
  return *out != nullptr && (*out)[0] != '\0';
}

// One nest argument: a value of any type, a number defaulting to null.
CompiledExpr* nestArgument(CompileContext* ctx, const Token* text) {
  CompiledExpr* value = gfSynCompileValue(ctx, text->text(), ROOT_ANY, 0);
  if (auto* number = exprRootAs<NumberRoot>(value)) number->defaultValue = EXPR_NULL_NUMBER;
  // The null default has to be in place before linking, and the linked result is what callers
  // keep, as it may be another pointer.
  return gfSynLinkAttrValue(ctx, value);
}

// The items sit directly behind the list's header in one pool block. For three items the size is
// the offset of items plus three pointers. The vector's pointers are copied, so the vector itself
// can go away afterwards.
ExpressionList* newExpressionList(ReportObject* report, const std::vector<CompiledExpr*>& items) {
  const std::size_t bytes = offsetof(ExpressionList, items) + sizeof(CompiledExpr*) * items.size();
  auto* list = static_cast<ExpressionList*>(shPoolAlloc(report->heap, static_cast<uint32_t>(bytes), report->allocTag));
  if (list == nullptr) return nullptr;
  list->count = static_cast<int16_t>(items.size());
  list->reserved = 0;
  for (std::size_t i = 0; i < items.size(); ++i) list->items[i] = items[i];
  return list;
}

// A table blob's client name: a value of any type that must give a string;
// any other result becomes an unresolved empty string.
bool readClientName(CompileContext* ctx, CompiledExpr** out) {
  int error = 0;
  CompiledExpr* value = gfSynAttrValue(ctx, &error, ROOT_ANY);
  if (error != 0 || value == nullptr) return false;
  // An unresolved value is kept whatever its root, since its final type is not known yet.
  if (value->head.type == ROOT_STRING || gfSynIsUnresolved(value)) {
    *out = value;
    return true;
  }
  ExprSymbolTable* symbols = gfSynExpressionContext(ctx);
  // The replacement constant is made with the text of the rejected value, so that value may be
  // freed only after gfExprConstant has run. A number, for instance, ends up as a string root that
  // carries the unresolved flag.
  symbols->text = value->text;
  *out = gfExprConstant(symbols, ROOT_STRING);
  gfFreeExpr(ctx->report, value);
  if (*out == nullptr) return false;
  (*out)->flags |= EXPR_FLAG_UNRESOLVED;
  return true;
}

bool isBlobColumn(const TableColumn& column) { return column.type == DATATYPE_BLOB || column.type == DATATYPE_OLE; }

}  // namespace

// Expects an outer pair of parentheses with each argument in its own pair: (("a"), ("b")) gives a
// list of two, in source order. An empty () returns null without touching *error, so callers must
// test the error and not the pointer. Any missing parenthesis or string sets *error to 1.
ExpressionList* gfSynParseNestArguments(CompileContext* ctx, int* error) {
  TokenStream* ts = ctx->lexer;
  if (shLexAccept(ts, LEX_LPAREN) == 0) {
    *error = 1;
    return nullptr;
  }
  std::vector<CompiledExpr*> items;
  // The closing parenthesis is tried before each argument, which ends the loop and also lets a
  // comma stand after the last argument.
  while (shLexAccept(ts, LEX_RPAREN) == 0) {
    Token* text = nullptr;
    if (shLexAccept(ts, LEX_LPAREN) == 0 || (text = gfSynRawString(ctx)) == nullptr) {
      *error = 1;
      return nullptr;
    }
    items.push_back(nestArgument(ctx, text));
    // The token goes back only once nestArgument has compiled its text.
    shLexRelease(ts, text);
    if (shLexAccept(ts, LEX_RPAREN) == 0) {
      *error = 1;
      return nullptr;
    }
    gfSynOptionalComma(ctx);
  }
  if (items.empty()) return nullptr;
  ExpressionList* list = newExpressionList(ctx->report, items);
  if (list == nullptr) *error = 1;
  return list;
}

int gfSynParseReport(CompileContext* ctx, ObjectRecord** newObject) {
  ReportObject* report = ctx->report;
  ObjectDraft draft;
  NestedReportObject parts{};
  const ObjectGeometry geometry{&parts.x, &parts.y, &parts.width, &parts.height};
  const int result = gfSynReadObjectAttributes(ctx, kNestedSyntax, draft, [&](int16_t id) {
    const int read = gfSynGeometryAttr(ctx, geometry, kNestedGeometry, id);
    if (read >= 0) return read == 1;
    // The values of moveable and resizeable are read and dropped. They still have to be consumed,
    // or the lexer would meet them as the next attribute.
    int32_t ignored = 0;
    switch (id) {
      case KW_NESTED_BORDER: return gfSynIntValue(ctx, &parts.border);
      case KW_NESTED_CRITERIA: return gfSynQuotedText(ctx, &parts.criteria);
      case KW_NESTED_DATAOBJECT: return readDataObject(ctx, &parts.dataObject);
      case KW_NESTED_NEST_ARGUMENTS: return readNestArguments(ctx, &parts.nestArguments);
      case KW_NESTED_NEWPAGE: return readNestedFlag(ctx, &parts.flags, NESTFLAG_NEWPAGE);
      case KW_NESTED_TRAIL_FOOTER: return readNestedFlag(ctx, &parts.flags, NESTFLAG_TRAIL_FOOTER);
      case KW_NESTED_MOVEABLE:
      case KW_NESTED_RESIZEABLE: return gfSynPlainInteger(ctx, &ignored);
      default: return false;
    }
  });
  if (result != 0 || !geometry.complete()) return 1;
  // Done after the read so that it wins over the statement: outside composite reports the bit is
  // on even if the attribute said no.
  if (report->processing != PROCESSING_COMPOSITE) parts.flags |= NESTFLAG_TRAIL_FOOTER;
  // The counter is raised before it is copied, so a counter at 0 numbers this report 1. Without a
  // counter for the band the number stays 0. The band must be known by now, hence the place after
  // the attributes.
  if (int16_t* counter = nestedCounter(ctx, draft.band)) parts.number = ++*counter;
  parts.ownerRow = -1;
  report->modeFlags |= MODE_HAS_NESTED;
  return gfSynFinishObject(ctx, gfSynStoreObject(ctx, KIND_REPORT, draft, parts), draft, geometry.rightEdge(),
                           newObject);
}

int gfSynParseOle(CompileContext* ctx, ObjectRecord** newObject) {
  ReportObject* report = ctx->report;
  ObjectDraft draft;
  OleObject parts{};
  const ObjectGeometry geometry{&parts.x, &parts.y, &parts.width, &parts.height};
  const int result = gfSynReadObjectAttributes(ctx, kOleSyntax, draft, [&](int16_t id) {
    const int read = gfSynGeometryAttr(ctx, geometry, kOleGeometry, id);
    if (read >= 0) return read == 1;
    switch (id) {
      case KW_OLE_BORDER: return gfSynIntValue(ctx, &parts.border);
      case KW_OLE_GROUPBY: return gfSynListValue(ctx, &parts.groupBy);
      case KW_OLE_TARGET: return gfSynListValue(ctx, &parts.target);
      case KW_OLE_CLIENTNAME: return gfSynQuotedText(ctx, &parts.clientName);
      case KW_OLE_ACTIVATION: return gfSynPlainInteger(ctx, &parts.activation);
      case KW_OLE_DISPLAYTYPE: return gfSynPlainInteger(ctx, &parts.displayType);
      case KW_OLE_CONTENTSALLOWED: return gfSynPlainInteger(ctx, &parts.contentsAllowed);
      case KW_OLE_LINKUPDATEOPTIONS: return gfSynPlainInteger(ctx, &parts.linkUpdateOptions);
      case KW_OLE_RANGE: return gfSynShortInteger(ctx, &parts.range);
      case KW_OLE_TYPE: return gfSynShortInteger(ctx, &parts.type);
      case KW_OLE_BINARYINDEX: return gfSynPlainInteger(ctx, &parts.binaryIndex);
      default: return false;
    }
  });
  if (result != 0 || !geometry.complete()) return 1;
  // An index of 0 is the same as leaving the attribute out, because parts starts zeroed; the flag
  // marks just the nonzero ones.
  if (parts.binaryIndex != 0) parts.flags |= OLEFLAG_BINARY_INDEX;
  parts.owner = report;
  report->modeFlags |= MODE_HAS_OLE;
  return gfSynFinishObject(ctx, gfSynStoreObject(ctx, KIND_OLE, draft, parts), draft, geometry.rightEdge(),
                           newObject);
}

int gfSynParseTableBlob(CompileContext* ctx, ObjectRecord** newObject) {
  TableRecord* table = ctx->report->table;
  // The column id is checked against the table and the column is linked to the object, so the
  // table has to exist before this statement is read.
  if (table == nullptr) return 1;
  ObjectDraft draft;
  TableBlobObject parts{};
  const ObjectGeometry geometry{&parts.x, &parts.y, &parts.width, &parts.height};
  int32_t id = 0;
  const int result = gfSynReadObjectAttributes(ctx, kTableBlobSyntax, draft, [&](int16_t keyword) {
    const int read = gfSynGeometryAttr(ctx, geometry, kTableBlobGeometry, keyword);
    if (read >= 0) return read == 1;
    switch (keyword) {
      case KW_TABLEBLOB_ID: return gfSynPlainInteger(ctx, &id);
      case KW_TABLEBLOB_TABLE: return gfSynQuotedText(ctx, &parts.table);
      case KW_TABLEBLOB_KEYCLAUSE: return gfSynQuotedText(ctx, &parts.keyClause);
      case KW_TABLEBLOB_CLIENTNAME: return readClientName(ctx, &parts.clientName);
      case KW_TABLEBLOB_OLECLASS: return gfSynStringValue(ctx, &parts.oleClass);
      case KW_TABLEBLOB_TEMPLATE: return gfSynStringValue(ctx, &parts.templateName);
      case KW_TABLEBLOB_BORDER: return gfSynIntValue(ctx, &parts.border);
      default: return false;
    }
  });
  // The range tests come before isBlobColumn because it indexes the columns with id. With a
  // slotCount of 5 the ids 1 to 4 pass; a statement without an id keeps 0 and is refused. The
  // bound also precedes the narrowing to int16_t below.
  if (result != 0 || !geometry.complete() || id < 1 || id >= table->slotCount || !isBlobColumn(table->columns[id])) {
    return 1;
  }
  // Table, key clause and client name are all required, while either an OLE class or a template is
  // enough.
  if (parts.table == nullptr || parts.keyClause == nullptr || parts.clientName == nullptr ||
      (parts.oleClass == nullptr && parts.templateName == nullptr)) {
    return 1;
  }
  parts.columnId = static_cast<int16_t>(id);
  auto* object = gfSynStoreObject(ctx, KIND_TABLEBLOB, draft, parts);
  // The column points at the stored record's head and not at parts, which is local. It is set only
  // when storing worked.
  if (object != nullptr) table->columns[id].object = &object->head;
  return gfSynFinishObject(ctx, object, draft, geometry.rightEdge(), newObject);
}

int gfSynParseCrosstab(CompileContext* ctx, ObjectRecord** newObject) {
  ObjectDraft draft;
  CrosstabDefinition parts{};
  const int result = gfSynReadObjectAttributes(ctx, kCrosstabSyntax, draft, [&](int16_t id) {
    switch (id) {
      case KW_CROSSTAB_COLUMNS: return gfSynListValue(ctx, &parts.columns);
      case KW_CROSSTAB_ROWS: return gfSynListValue(ctx, &parts.rows);
      case KW_CROSSTAB_VALUES: return gfSynListValue(ctx, &parts.values);
      case KW_CROSSTAB_SOURCENAMES: return gfSynQuotedText(ctx, &parts.sourceNames);
      case KW_CROSSTAB_CROSSTABONLY: return gfSynBooleanFlag(ctx, &parts.crosstabOnly, uint8_t{1});
      default: return false;
    }
  });
  if (result != 0) return 1;
  // This comes from the compile context and not from an attribute, so it must be set there before
  // the statement is parsed.
  parts.dynamic = ctx->crosstabDynamic;
  // The definition lives in the foreground whatever band the statement
  // names: that is where the link phase, the writer and the crosstab build
  // look for it.
  draft.band = gfSynForegroundBand(ctx->report);
  // With no geometry there is no right edge to report, so 0 is passed.
  return gfSynFinishObject(ctx, gfSynStoreObject(ctx, KIND_CROSSTAB, draft, parts), draft, 0, newObject);
}
