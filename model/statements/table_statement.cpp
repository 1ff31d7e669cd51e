// The TABLE statement: the report's columns and data source. Columns,
// arguments and settings are read into a draft first; after the last
// attribute the TableRecord is built, the expression context is rebuilt over
// its columns, and the texts that are expressions (validations, filter,
// sort) are compiled against it.
#include <cstring>
#include <vector>

#include "data/sort/sort_text.h"
#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/tree/expr_tree.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/statements/retrieve_arguments.h"
#include "model/statements/statement_parsers.h"
#include "model/statements/table_statement.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/compile_context.h"
#include "model/syntax/keyword_tables.h"
#include "model/syntax/syntax_errors.h"
#include "model/syntax/syntax_values.h"
#include "runtime/containers/hash_table.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

namespace {

// Counts only the columns of the statement. The row status slot that newTable adds comes on top,
// so 1000 columns give 1001 slots.
constexpr int MAX_TABLE_COLUMNS = 1000;
constexpr int32_t ROW_STATUS_LENGTH = 26;
constexpr uint8_t MAX_DECIMAL_SCALE = 18;
constexpr int32_t MAX_UPDATE_WHERE = 2;

// Holds two kinds of text. Language, sort sequence and update table lie in the report's heap and
// pass to the TableRecord as they are, like the arguments and crosstab data; retrieve, procedure,
// sort and filter are scratch copies that buildTable scans or compiles.
struct TableDraft {
  std::vector<ColumnDraft*> columns;
  int keyCount = 0;
  ArgumentDeclarationList* arguments = nullptr;
  CrosstabData* crosstabData = nullptr;
  // Carries the "(n)" of CROSSTABDATA from tableKeyword, which reads it before the "=", to
  // readCrosstabChunk, which reads the text after it.
  int32_t lastCrosstabChunk = 0;
  char* retrieve = nullptr;
  char* procedure = nullptr;
  bool unbound = false;
  char* language = nullptr;
  char* sort = nullptr;
  // Noted while reading, because the sort is parsed only in buildTable, when the lexer has moved
  // past it.
  SourcePosition sortPosition{};
  char* sortSequence = nullptr;
  char* filter = nullptr;
  char* updateTable = nullptr;
  int32_t updateWhere = 0;
  int16_t dataStorage = 0;
  uint8_t flags = 0;
};

// Sets the bit when the word equals setWhenTrue and otherwise leaves the flags as they are. With
// setWhenTrue false the meaning is turned round: UPDATEWHERECLAUSE=no sets
// TCFLAG_NOT_IN_UPDATE_WHERE.
bool readBoolean(CompileContext* ctx, uint8_t* flags, uint8_t bit, bool setWhenTrue = true) {
  int error = 0;
  const bool yes = gfSynBoolean(ctx, &error) != 0;
  if (error != 0) return false;
  if (yes == setWhenTrue) *flags |= bit;
  return true;
}

// For texts that outlive the statement. A repeated attribute frees the earlier text, so *out must
// be null or a block from the report's heap on entry.
bool readText(CompileContext* ctx, char** out) {
  char* text = gfSynText(ctx);
  if (text == nullptr) return false;
  if (*out != nullptr) shPoolFree(ctx->report->heap, *out);
  *out = text;
  return true;
}

// A text needed only while the statement is read (an expression or select
// text compiled or scanned at its end), under the compile's mark.
bool readScratchText(CompileContext* ctx, char** out, SourcePosition* position = nullptr) {
  Token* text = gfSynRawString(ctx);
  if (text == nullptr) return false;
  *out = shStrDup(ctx->heap, text->text(), ctx->mark);
  // Released only after the copy above, since the characters belong to the token.
  shLexRelease(ctx->lexer, text);
  if (position != nullptr) *position = gfSynPosition(ctx);
  return *out != nullptr;
}

// A text that is read and not kept.
bool skipText(CompileContext* ctx) {
  Token* text = gfSynRawString(ctx);
  if (text == nullptr) return false;
  shLexRelease(ctx->lexer, text);
  return true;
}

// TYPE: a column type word, with "(n)" after CHAR and DECIMAL.
bool readColumnType(CompileContext* ctx, TableColumn& column) {
  Token* word = shLexNextToken(ctx->lexer, LEX_WORD);
  if (word == nullptr) return false;
  const int16_t id = findKeyword(word->text(), ColumnTypeKeywords.entries, ColumnTypeKeywords.count);
  shLexRelease(ctx->lexer, word);
  int32_t size = 0;
  switch (id) {
    case KW_COLTYPE_BLOB: column.type = DATATYPE_BLOB, column.length = 0; return true;
    case KW_COLTYPE_DATE: column.type = DATATYPE_DATE, column.length = 12; return true;
    case KW_COLTYPE_DATETIME: column.type = DATATYPE_DATETIME, column.length = 12; return true;
    case KW_COLTYPE_LONG: column.type = DATATYPE_LONG, column.length = 4; return true;
    case KW_COLTYPE_NUMBER: column.type = DATATYPE_NUMBER, column.length = 8; return true;
    case KW_COLTYPE_REAL: column.type = DATATYPE_REAL, column.length = 4; return true;
    case KW_COLTYPE_TIME: column.type = DATATYPE_TIME, column.length = 12; return true;
    case KW_COLTYPE_TIMESTAMP: column.type = DATATYPE_TIMESTAMP, column.length = 0; return true;
    case KW_COLTYPE_ULONG: column.type = DATATYPE_ULONG, column.length = 4; return true;
    case KW_COLTYPE_CHAR:
      // char(20) gives a length of 21; the upper limit of INT32_MAX - 1 keeps that addition from
      // overflowing.
      if (gfSynIntegerIn(ctx, &size, 0, INT32_MAX - 1) != 0) return false;
      column.type = DATATYPE_CHAR;
      column.length = size + 1;
      return true;
    case KW_COLTYPE_DECIMAL:
      if (gfSynIntegerIn(ctx, &size, 0, INT32_MAX) != 0) return false;
      column.type = DATATYPE_DECIMAL;
      column.length = 16;
      // A larger scale is cut down, not refused: decimal(2) gives 2 and decimal(25) gives 18. The
      // cut also makes the value fit the 8-bit field.
      column.scale = static_cast<uint8_t>(size < MAX_DECIMAL_SCALE ? size : MAX_DECIMAL_SCALE);
      return true;
    default:
      return false;
  }
}

bool readColumnAttribute(CompileContext* ctx, int16_t id, ColumnDraft& draft) {
  TableColumn& column = draft.column;
  int error = 0;
  switch (id) {
    case KW_TABLECOLUMN_TYPE:
      // Remembered apart from the type itself, so that gfSynParseTableColumn can tell whether TYPE
      // was given.
      draft.hasType = readColumnType(ctx, column);
      return draft.hasType;
    case KW_TABLECOLUMN_NAME: {
      char* name = gfSynName(ctx, &error);
      if (column.name != nullptr) shPoolFree(ctx->report->heap, column.name);
      column.name = name;
      // The error is tested first, so the length is taken only of a name that was read. A name of
      // exactly COLUMN_NAME_MAX characters still passes.
      return error == 0 && std::strlen(name) <= COLUMN_NAME_MAX;
    }
    case KW_TABLECOLUMN_DBNAME: return readText(ctx, &column.dbName);
    case KW_TABLECOLUMN_COMPUTE: return readText(ctx, &column.computeText);
    case KW_TABLECOLUMN_ID: return gfSynIntegerField(ctx, &column.id);
    case KW_TABLECOLUMN_INITIAL: return readText(ctx, &column.initial);
    case KW_TABLECOLUMN_VALUES: return readText(ctx, &column.values);
    // Validation texts stay scratch text here: they are expressions that may use columns not yet
    // read, so compileValidations handles them once the table stands.
    case KW_TABLECOLUMN_VALIDATION: return readScratchText(ctx, &draft.validationText);
    case KW_TABLECOLUMN_VALIDATIONMSG:
      return readScratchText(ctx, &draft.validationMessageText);
    case KW_TABLECOLUMN_KEY: return readBoolean(ctx, &column.flags, TCFLAG_KEY);
    case KW_TABLECOLUMN_IDENTITY: return readBoolean(ctx, &column.flags, TCFLAG_IDENTITY);
    case KW_TABLECOLUMN_UPDATE: return readBoolean(ctx, &column.flags, TCFLAG_UPDATE);
    case KW_TABLECOLUMN_UPDATEWHERECLAUSE: return readBoolean(ctx, &column.flags, TCFLAG_NOT_IN_UPDATE_WHERE, false);
    case KW_TABLECOLUMN_CRITERIA_DIALOG: return readBoolean(ctx, &column.flags, TCFLAG_CRITERIA_DIALOG);
    default: return false;
  }
}

// One item of the ARGUMENTS list: "(" quoted name "," type word ")" and an
// optional ",".
bool readArgument(CompileContext* ctx, std::vector<ArgumentDeclaration>& arguments) {
  if (shLexAccept(ctx->lexer, LEX_LPAREN) == 0) return false;
  char* name = gfSynText(ctx);
  if (name == nullptr || gfSynExpectOperator(ctx, ",") == 0) return false;
  Token* word = shLexNextToken(ctx->lexer, LEX_WORD);
  if (word == nullptr) return false;
  const int16_t id = findKeyword(word->text(), ArgumentTypeKeywords.entries, ArgumentTypeKeywords.count);
  shLexRelease(ctx->lexer, word);
  ArgumentDeclaration argument{name, 0, 0};
  switch (id) {
    // Each list type sets isList and falls through to its single type for the kind, so
    // "numberlist" ends as ARGKIND_NUMBER with isList 1.
    case KW_ARGTYPE_STRINGLIST: argument.isList = 1; [[fallthrough]];
    case KW_ARGTYPE_STRING: argument.kind = ARGKIND_STRING; break;
    case KW_ARGTYPE_NUMBERLIST: argument.isList = 1; [[fallthrough]];
    case KW_ARGTYPE_NUMBER: argument.kind = ARGKIND_NUMBER; break;
    case KW_ARGTYPE_DATETIMELIST: argument.isList = 1; [[fallthrough]];
    case KW_ARGTYPE_DATETIME: argument.kind = ARGKIND_DATETIME; break;
    case KW_ARGTYPE_DATELIST: argument.isList = 1; [[fallthrough]];
    case KW_ARGTYPE_DATE: argument.kind = ARGKIND_DATE; break;
    case KW_ARGTYPE_TIMELIST: argument.isList = 1; [[fallthrough]];
    case KW_ARGTYPE_TIME: argument.kind = ARGKIND_TIME; break;
    default: return false;
  }
  if (shLexAccept(ctx->lexer, LEX_RPAREN) == 0) return false;
  // Added only after the closing ")" was found, so the list never holds a half-read argument.
  arguments.push_back(argument);
  gfSynOptionalComma(ctx);
  return true;
}

}  // namespace

// Reads one column from its "(" to its ")". The draft lies in the compile's heap under its mark,
// so a caller that wants to keep the column must copy it out, as newTable does. Null stands for a
// syntax error as well as for failed memory.
ColumnDraft* gfSynParseTableColumn(CompileContext* ctx) {
  if (shLexAccept(ctx->lexer, LEX_LPAREN) == 0) return nullptr;
  auto* draft = static_cast<ColumnDraft*>(shPoolAlloc(ctx->heap, sizeof(ColumnDraft), ctx->mark));
  if (draft == nullptr) return nullptr;
  *draft = ColumnDraft{};
  for (;;) {
    int16_t id = 0;
    const int found = gfSynAttributeKeyword(ctx, TableColumnKeywords, &id);
    if (found == 0) break;
    if (found < 0 || !readColumnAttribute(ctx, id, *draft)) return nullptr;
  }
  const bool computed = draft->column.computeText != nullptr;
  // A computed column needs neither type nor database name; any other column needs both. TYPE
  // alone is therefore refused, while COMPUTE alone is enough.
  if (!(draft->hasType || computed) || !(draft->column.dbName != nullptr || computed)) return nullptr;
  // The attribute loop stops in front of the ")", which has to be consumed here.
  if (shLexAccept(ctx->lexer, LEX_RPAREN) == 0) return nullptr;
  return draft;
}

// The items are gathered in a vector because their number is known only at the ")"; then header
// and items go into one block of the report's heap. "()" gives a list with count 0, not null, so
// callers can treat null as failure.
ArgumentDeclarationList* gfSynArguments(CompileContext* ctx) {
  if (shLexAccept(ctx->lexer, LEX_LPAREN) == 0) return nullptr;
  std::vector<ArgumentDeclaration> arguments;
  while (shLexAccept(ctx->lexer, LEX_RPAREN) == 0) {
    if (!readArgument(ctx, arguments)) return nullptr;
  }
  ReportObject* report = ctx->report;
  const std::size_t size = sizeof(ArgumentDeclarationList) + arguments.size() * sizeof(ArgumentDeclaration);
  auto* list = static_cast<ArgumentDeclarationList*>(shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag));
  if (list == nullptr) return nullptr;
  list->count = static_cast<uint16_t>(arguments.size());
  list->reserved = 0;
  for (std::size_t index = 0; index < arguments.size(); ++index) list->items[index] = arguments[index];
  return list;
}

// Stores a copy of `text` as chunk n, counted from 0, and enlarges the array when n lies beyond
// it. Growing may move the block, so the caller must go on with the returned pointer and drop the
// one it passed in.
CrosstabData* gfSynCrosstabData(CompileContext* ctx, int32_t n, CrosstabData* chunks, const char* text) {
  ReportObject* report = ctx->report;
  const uint16_t have = chunks != nullptr ? chunks->count : 0;
  if (chunks == nullptr || n >= have) {
    const std::size_t size = sizeof(CrosstabData) + sizeof(char*) * static_cast<std::size_t>(n + 1);
    auto* grown = static_cast<CrosstabData*>(shPoolRealloc(report->heap, chunks, static_cast<uint32_t>(size), report->allocTag));
    if (grown == nullptr) return nullptr;
    // With 2 chunks present and n = 4, slots 2 to 4 are cleared. This marks the skipped ones as
    // empty and keeps the test below from freeing an uninitialized pointer in slot n.
    for (int32_t slot = have; slot <= n; ++slot) grown->chunks[slot] = nullptr;
    grown->reserved = 0;
    chunks = grown;
  }
  if (chunks->chunks[n] != nullptr) shPoolFree(report->heap, chunks->chunks[n]);
  chunks->chunks[n] = shStrDup(report->heap, text, report->allocTag);
  chunks->count = static_cast<uint16_t>(n + 1);
  return chunks;
}

// The text is compiled in the current expression context, so buildTable calls this only after
// rebuilding that context over the new table's columns.
CompiledExpr* gfSynTableFilter(CompileContext* ctx, const char* text) {
  return gfSynCompileValue(ctx, text, ROOT_BOOLEAN, 0);
}

namespace {

bool readCrosstabChunk(CompileContext* ctx, TableDraft& draft) {
  Token* text = gfSynRawString(ctx);
  if (text == nullptr) return false;
  CrosstabData* chunks = gfSynCrosstabData(ctx, draft.lastCrosstabChunk, draft.crosstabData, text->text());
  shLexRelease(ctx->lexer, text);
  if (chunks == nullptr) return false;
  // Taken over only on success; after a failure the draft still holds its earlier array.
  draft.crosstabData = chunks;
  return true;
}

bool readDataStorage(CompileContext* ctx, TableDraft& draft) {
  Token* word = shLexNextToken(ctx->lexer, LEX_WORD);
  if (word == nullptr) return false;
  // -1 marks a word that is neither of the two, which makes the statement fail.
  int16_t storage = -1;
  if (keywordCompare(word->text(), "memory") == 0) storage = 0;
  if (keywordCompare(word->text(), "disk") == 0) storage = 1;
  shLexRelease(ctx->lexer, word);
  if (storage < 0) return false;
  draft.dataStorage = storage;
  return true;
}

// The order of reading fixes the slots: the first column read becomes slot 1 of the table, because
// slot 0 is the row status.
bool readTableColumn(CompileContext* ctx, TableDraft& draft) {
  ColumnDraft* column = gfSynParseTableColumn(ctx);
  if (column == nullptr) return false;
  draft.columns.push_back(column);
  if (column->column.flags & TCFLAG_KEY) ++draft.keyCount;
  return true;
}

bool readTableAttribute(CompileContext* ctx, int16_t id, TableDraft& draft) {
  switch (id) {
    // Both keywords are read alike, and their columns share one sequence of slots.
    case KW_TABLE_COLUMN:
    case KW_TABLE_WORKCOLUMN: return readTableColumn(ctx, draft);
    case KW_TABLE_ARGUMENTS: return (draft.arguments = gfSynArguments(ctx)) != nullptr;
    case KW_TABLE_CROSSTABDATA: return readCrosstabChunk(ctx, draft);
    // The text has to be read to move the lexer past it, but nothing of it reaches the table.
    case KW_TABLE_DATA: return skipText(ctx);
    case KW_TABLE_DATA_STORAGE: return readDataStorage(ctx, draft);
    case KW_TABLE_RETRIEVE: return readScratchText(ctx, &draft.retrieve);
    case KW_TABLE_PROCEDURE: return readScratchText(ctx, &draft.procedure);
    case KW_TABLE_UNBOUND:
      // The presence of the attribute decides; its text is read and ignored.
      draft.unbound = true;
      return skipText(ctx);
    case KW_TABLE_LANGUAGE: return readText(ctx, &draft.language);
    case KW_TABLE_RETRIEVE_ASNEEDED: return readBoolean(ctx, &draft.flags, TABLEFLAG_RETRIEVE_ASNEEDED);
    case KW_TABLE_SORT: return readScratchText(ctx, &draft.sort, &draft.sortPosition);
    case KW_TABLE_SORT_SEQUENCE: return readText(ctx, &draft.sortSequence);
    case KW_TABLE_FILTER: return readScratchText(ctx, &draft.filter);
    case KW_TABLE_UPDATE: return readText(ctx, &draft.updateTable);
    case KW_TABLE_UPDATEWHERE:
      return gfSynIntegerIn(ctx, &draft.updateWhere, 0, MAX_UPDATE_WHERE) == 0;
    case KW_TABLE_UPDATEKEYINPLACE: return readBoolean(ctx, &draft.flags, TABLEFLAG_UPDATE_KEY_IN_PLACE);
    default: return false;
  }
}

// The keyword of the next table attribute, with CROSSTABDATA's "(n)" and
// the "(" that any other keyword may carry before its "=". 1 with *id set,
// 0 when no word follows, -1 on error.
int tableKeyword(CompileContext* ctx, TableDraft& draft, int16_t* id) {
  TokenStream* ts = ctx->lexer;
  Token* word = shLexNextToken(ts, LEX_WORD);
  // No word, as at the closing ")", ends the attribute list without an error.
  if (word == nullptr) return 0;
  *id = findKeyword(word->text(), TableKeywords.entries, TableKeywords.count);
  shLexRelease(ts, word);
  if (*id < 0) return -1;
  // The "(" test stands first so that it runs, and consumes the "(", for every keyword; behind the
  // id test it would leave the "(" of other keywords in the stream. CROSSTABDATA without "(n)"
  // uses the last number read, or 0 at the start.
  if (shLexAccept(ts, LEX_LPAREN) != 0 && *id == KW_TABLE_CROSSTABDATA) {
    if (gfSynIntegerIn(ctx, &draft.lastCrosstabChunk, 0, INT32_MAX) != 0) return -1;
    if (shLexAccept(ts, LEX_RPAREN) == 0) return -1;
  }
  return gfSynExpectEquals(ctx) != 0 ? 1 : -1;
}

// Allocates the record with one slot more than there are columns: 3 columns give 4 slots, with the
// row status in slot 0 and draft column 0 in slot 1.
TableRecord* newTable(CompileContext* ctx, const TableDraft& draft) {
  ReportObject* report = ctx->report;
  // Fits 16 bits because buildTable has already refused more than MAX_TABLE_COLUMNS columns.
  const int16_t slots = static_cast<int16_t>(draft.columns.size() + 1);
  const std::size_t size = tableRecordSize(slots);
  auto* table = static_cast<TableRecord*>(shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag));
  if (table == nullptr) return nullptr;
  // Everything not set below starts as null or 0; countColumns relies on this when it increments
  // its counters.
  std::memset(static_cast<void*>(table), 0, size);
  table->updateTable = draft.updateTable;
  table->crosstabData = draft.crosstabData;
  table->viewCount = 1;
  table->slotCount = slots;
  table->slotCountCopy = slots;
  table->columns[0].type = DATATYPE_ROW_STATUS;
  table->columns[0].length = ROW_STATUS_LENGTH;
  for (int16_t index = 1; index < slots; ++index) {
    TableColumn& column = table->columns[index];
    // Copies the whole column, string pointers included, so the table takes over the texts the
    // draft holds in the report's heap.
    column = draft.columns[index - 1]->column;
    // The slot number replaces whatever an ID attribute put there.
    column.id = index;
    // One column with this flag is enough to set it on the row status slot too, where it speaks
    // for the whole table.
    if (column.flags & TCFLAG_CRITERIA_DIALOG) table->columns[0].flags |= TCFLAG_CRITERIA_DIALOG;
  }
  table->arguments = draft.arguments;
  return table;
}

// Counts the computed and blob columns and builds the key array of the
// other key columns. False when memory failed.
bool countColumns(CompileContext* ctx, TableRecord* table) {
  ReportObject* report = ctx->report;
  std::vector<int16_t> keys;
  for (int16_t index = 1; index < table->slotCount; ++index) {
    const TableColumn& column = table->columns[index];
    // A computed column never enters the key list, even with its key flag set: if 1, 2 and 3 are
    // keys and 2 is computed, the list is 1, 3.
    if (column.computeText != nullptr) {
      ++table->computedColumnCount;
    } else if (column.flags & TCFLAG_KEY) {
      keys.push_back(index);
    }
    // Tested apart from the branches above, so a computed blob column counts in both totals.
    if (column.type == DATATYPE_BLOB || column.type == DATATYPE_OLE) ++table->blobColumnCount;
  }
  // Without key columns table->keyColumns stays null instead of pointing to an empty list.
  if (!keys.empty()) {
    const std::size_t size = sizeof(KeyColumnList) + keys.size() * sizeof(int16_t);
    auto* list = static_cast<KeyColumnList*>(shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag));
    if (list == nullptr) return false;
    list->count = static_cast<uint16_t>(keys.size());
    for (std::size_t index = 0; index < keys.size(); ++index) list->columns[index] = keys[index];
    table->keyColumns = list;
  }
  return true;
}

// Compiles the columns' validation rules and messages.
void compileValidations(CompileContext* ctx, TableRecord* table, const TableDraft& draft) {
  for (int16_t index = 1; index < table->slotCount; ++index) {
    TableColumn& column = table->columns[index];
    // Slot and draft column differ by one because of the row status, so the draft's columns must
    // still be in the order newTable copied them.
    const ColumnDraft& read = *draft.columns[index - 1];
    if (read.validationText != nullptr) {
      column.validation = gfSynCompileValue(ctx, read.validationText, ROOT_BOOLEAN, 0);
    }
    // An empty message is taken as none and leaves validationMessage null; the rule above has no
    // such exception.
    if (read.validationMessageText != nullptr && read.validationMessageText[0] != '\0') {
      column.validationMessage =
          gfSynCompileValue(ctx, read.validationMessageText, ROOT_STRING, 0);
    }
  }
}

// The order decides when several sources are given: a retrieve text wins over a procedure, and
// either wins over UNBOUND. buildTable picks the text to scan in the same order, so the two must
// change together.
int16_t retrieveMode(const TableDraft& draft) {
  if (draft.retrieve != nullptr) return RETRIEVE_SELECT;
  if (draft.procedure != nullptr) return RETRIEVE_PROCEDURE;
  if (draft.unbound) return RETRIEVE_UNBOUND;
  return RETRIEVE_NONE;
}

// Turns the finished draft into the report's table. The order matters: the table is attached to
// the report first, then the expression context is rebuilt, and only then are validations, sort
// and filter compiled, since they refer to the columns.
int buildTable(CompileContext* ctx, const TableDraft& draft) {
  // Checked before newTable, which narrows the count to 16 bits.
  if (draft.columns.size() > MAX_TABLE_COLUMNS) return 1;
  ReportObject* report = ctx->report;
  TableRecord* table = newTable(ctx, draft);
  if (table == nullptr) return 1;
  report->table = table;
  if (!countColumns(ctx, table) || gfSynRebuildExpressionContext(ctx) == nullptr) return 1;
  compileValidations(ctx, table, draft);
  table->flags = draft.flags;
  table->updateWhere = static_cast<int16_t>(draft.updateWhere);
  table->dataStorage = draft.dataStorage;
  table->language = draft.language;
  const char* select = draft.retrieve != nullptr ? draft.retrieve : draft.procedure;
  // Also fills the table's reference list, which the binding at the end works on.
  if (select != nullptr) table->selectText = gfSynScanRetrieveArgs(ctx, table, select);
  table->retrieveMode = retrieveMode(draft);
  if (draft.sort != nullptr) {
    gfParseSortSpec(report, ctx->symbols, draft.sort, &table->sort, 0);
    // A sort that yields no result does not fail the statement; its text and noted position go to
    // gfSynUnresolvedSort instead.
    if (table->sort == nullptr) table->sort = gfSynUnresolvedSort(ctx, draft.sort, draft.sortPosition);
  }
  if (draft.filter != nullptr) table->filter = gfSynTableFilter(ctx, draft.filter);
  table->sortSequence = draft.sortSequence;
  // Needs both the declared arguments from newTable and the references from the scan. A text with
  // ":id" but no such argument fails the statement here, while a table without references passes.
  return gfSynBindRetrieveArgs(ctx, table) != 0 ? 0 : 1;
}

}  // namespace

// Reads every attribute before building anything, so they may come in any order, a filter even
// before the columns it names. A syntax error returns before report->table is touched.
int gfCompileTable(CompileContext* ctx) {
  TableDraft draft;
  for (;;) {
    int16_t id = 0;
    const int found = tableKeyword(ctx, draft, &id);
    if (found == 0) break;
    if (found < 0 || !readTableAttribute(ctx, id, draft)) return 1;
  }
  return buildTable(ctx, draft);
}
