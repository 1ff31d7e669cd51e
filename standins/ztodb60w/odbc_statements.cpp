// Statement commands of the ODBC driver over unixODBC.
#include "standins/ztodb60w/odbc_statements.h"

#include <algorithm>
#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/dbi/dbi_commands.h"
#include "standins/ztodb60w/engine_imports.h"

namespace {

// Carries out the engine's database commands as ODBC calls and reports each outcome through the
// block. Prepare, execute, fetch, deliver, end-fetch and row-count share the one statement handle
// in the session, and its `prepared`, `executed` and `rowFetched` flags decide what a command may
// do next. The usual path is prepare, describe, fetch and deliver in turn for each row, then
// end-fetch; fetch and deliver run the statement themselves when nothing has run it. A procedure
// call replaces the shared statement with one that has already run. Blob, procedure-list and
// identity commands each open a statement of their own and free it, so an open cursor on the
// shared one is not touched.
constexpr int32_t kLongestCharColumn = 32767;
constexpr int kNameSize = 256;

// The driver type code, length and long-data flag of an ODBC column type.
void describeType(SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT digits, DescribedColumn* column) {
  // The clamp comes before the cast, so a driver that reports 2147483647 for an unbounded text
  // column yields 32767, and a size beyond 32 bits cannot turn negative.
  column->length = static_cast<int32_t>(std::min<SQLULEN>(size, kLongestCharColumn));
  switch (sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
      column->dataType = DTC_CHAR;
      return;
    case SQL_DOUBLE:
    case SQL_FLOAT:
      column->dataType = DTC_NUMBER;
      return;
    case SQL_REAL:
      column->dataType = DTC_REAL;
      return;
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIT:
      column->dataType = DTC_LONG;
      return;
    // BIGINT goes with the decimals because its values run to 19 digits, more than the 32-bit
    // integer used for DTC_LONG holds.
    case SQL_BIGINT:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
      column->dataType = DTC_DECIMAL;
      column->scale = digits;
      return;
    case SQL_TYPE_DATE:
    case SQL_DATE:
      column->dataType = DTC_DATE;
      return;
    case SQL_TYPE_TIME:
    case SQL_TIME:
      column->dataType = DTC_TIME;
      return;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
      column->dataType = DTC_DATETIME;
      return;
    // A type not listed above, such as a binary column, is marked by type 0 together with the
    // long-data flag. The other cases leave that flag alone, so the caller must pass a zeroed
    // column.
    default:
      column->dataType = 0;
      column->longData = 1;
      return;
  }
}

// Tells the engine's list of bindings from the list odbcExecute made. Both sit in
// `descriptionList`, but the latter holds DescribedColumn items, which odbcDeliver would misread
// as FetchColumnBinding.
bool ownsBindings(const DbiBlock* block, const OdbcSession& session) {
  return block->descriptionList != nullptr && block->descriptionList != session.described;
}

// Runs the prepared statement; false with the failure in the block.
bool run(DbiBlock* block, OdbcSession& session) {
  SQLRETURN code = SQLExecute(session.statement);
  if (code == SQL_NO_DATA) code = SQL_SUCCESS;  // a searched update or delete that met no row
  if (!odbcSucceeded(code)) {
    odbcFailWithDiagnostics(block, SQL_HANDLE_STMT, session.statement, "Execute failed");
    return false;
  }
  // From here on odbcFetch and odbcDeliver do not run the statement again. `rowFetched` is cleared
  // because a new result starts before its first row.
  session.executed = true;
  session.rowFetched = false;
  return true;
}

bool needPrepared(DbiBlock* block, const OdbcSession& session) {
  if (session.statement != SQL_NULL_HSTMT && session.prepared) return true;
  odbcFail(block, "No statement was prepared.");
  return false;
}

// Copies a fetched column into a binding's buffer as text.
void deliverColumn(DbiBlock* block, OdbcSession& session, SQLUSMALLINT number, FetchColumnBinding* binding) {
  // A binding without a buffer is skipped, and at least one byte is needed for the terminator
  // SQLGetData writes.
  if (binding->buffer == nullptr || binding->value == nullptr || binding->bufferLength < 1) return;
  SQLLEN indicator = 0;
  SQLRETURN code = SQLGetData(session.statement, number, SQL_C_CHAR, binding->value, binding->bufferLength, &indicator);
  int32_t length;
  if (code == SQL_NO_DATA) {
    length = -1;
  } else if (!odbcSucceeded(code)) {
    odbcFailWithDiagnostics(block, SQL_HANDLE_STMT, session.statement, "Reading a column failed");
    return;
  } else if (indicator == SQL_NULL_DATA) {
    length = -1;
    binding->value[0] = '\0';
  } else {
    // ODBC reports the full length of the value, not what was stored. With a bufferLength of 11, a
    // 25-character value arrives as 10 characters and a terminator, so the length is cut from 25
    // to 10. SQL_NO_TOTAL means the driver doesn't know the length, and the full 10 is taken.
    SQLLEN fitting = binding->bufferLength - 1;
    length = static_cast<int32_t>(indicator == SQL_NO_TOTAL || indicator > fitting ? fitting : indicator);
  }
  // Copied bytewise, so the buffer need not be aligned for a 32-bit integer.
  std::memcpy(binding->buffer, &length, sizeof length);
}

// Building a std::string from a null pointer is undefined, so a missing argument becomes empty
// text here.
std::string textOf(const char* text) { return text != nullptr ? text : ""; }

// The text from the word WHERE of a FROM clause text on, outside quotes;
// empty when it has none.
std::string whereClause(const std::string& text) {
  char quote = '\0';
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Inside quotes only the same quote character ends the stretch. A doubled quote, as in
    // 'it''s', closes and reopens at once, so the state is right again after it.
    if (quote != '\0') {
      if (c == quote) quote = '\0';
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      continue;
    }
    // The word must stand between blanks or at an end of the text, so "nowhere" doesn't match. In
    // "FROM T WHERE ID=1" the match is at index 7, with blanks at 6 and 12, and "WHERE ID=1" is
    // returned.
    bool before = i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1]));
    bool after = i + 5 >= text.size() || std::isspace(static_cast<unsigned char>(text[i + 5]));
    if (before && after && text.size() >= i + 5 && strncasecmp(text.c_str() + i, "where", 5) == 0) {
      return text.substr(i);
    }
  }
  return "";
}

// Runs `sql` on a statement of its own, which the caller frees; null with
// the failure in the block.
SQLHSTMT runDirect(DbiBlock* block, OdbcSession& session, const std::string& sql, const char* what) {
  SQLHSTMT statement = odbcNewStatement(block, session);
  if (statement == SQL_NULL_HSTMT) return SQL_NULL_HSTMT;
  // SQLExecDirect takes a non-const pointer, hence the copy.
  std::string text = sql;
  if (!odbcSucceeded(SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS))) {
    // The diagnostics belong to the handle, so they must be read before it is freed.
    odbcFailWithDiagnostics(block, SQL_HANDLE_STMT, statement, what);
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return SQL_NULL_HSTMT;
  }
  return statement;
}

// Reads a column of the current row as text of at most 255 bytes. NULL and a failed read both come
// back empty, so callers cannot tell them from an empty value.
std::string columnText(SQLHSTMT statement, SQLUSMALLINT number) {
  char buffer[kNameSize] = {};
  SQLLEN indicator = 0;
  if (!odbcSucceeded(SQLGetData(statement, number, SQL_C_CHAR, buffer, sizeof buffer, &indicator))) return "";
  return indicator == SQL_NULL_DATA ? "" : buffer;
}

// Empty text becomes a null pointer rather than an empty string; other text is duplicated on the
// block's heap under its owner tag.
char* heapText(DbiBlock* block, const std::string& text) {
  return text.empty() ? nullptr : shStrDup(block->heap, text.c_str(), block->ownerTag);
}

}  // namespace

void odbcPrepare(DbiBlock* block, OdbcSession& session) {
  // The statement handle is kept from one prepare to the next: an update
  // prepares a statement a row, and a fresh handle each time costs more
  // than the statement itself. Columns are read with SQLGetData and nothing
  // binds parameters to this handle, so closing its cursor is enough.
  if (session.statement != SQL_NULL_HSTMT) {
    // Results left from the previous run are dropped here; without an open cursor the call does
    // nothing.
    SQLFreeStmt(session.statement, SQL_CLOSE);
    session.prepared = session.executed = session.rowFetched = false;
  } else {
    session.statement = odbcNewStatement(block, session);
  }
  if (session.statement == SQL_NULL_HSTMT) return;
  std::string text = textOf(block->text);
  if (!odbcSucceeded(SQLPrepare(session.statement, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS))) {
    odbcFailWithDiagnostics(block, SQL_HANDLE_STMT, session.statement, "Prepare failed");
    odbcCloseStatement(session);
    return;
  }
  session.prepared = true;
}

void odbcExecute(DbiBlock* block, OdbcSession& session) {
  if (!needPrepared(block, session)) return;
  if (block->number != 0) {
    run(block, session);
    return;
  }
  SQLSMALLINT count = 0;
  // A statement that returns no rows, such as an update, has zero columns and so gets an empty
  // list, not an error.
  if (!odbcSucceeded(SQLNumResultCols(session.statement, &count))) {
    odbcFailWithDiagnostics(block, SQL_HANDLE_STMT, session.statement, "Describe failed");
    return;
  }
  ShList* list = shListCreate(block->heap, block->ownerTag);
  for (SQLUSMALLINT number = 1; number <= count; ++number) {
    SQLCHAR name[kNameSize] = {};
    SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!odbcSucceeded(SQLDescribeCol(session.statement, number, name, sizeof name, &nameLength, &sqlType, &size,
                                      &digits, &nullable))) {
      odbcFailWithDiagnostics(block, SQL_HANDLE_STMT, session.statement, "Describe failed");
      return;
    }
    auto* column = static_cast<DescribedColumn*>(shPoolAlloc(block->heap, sizeof(DescribedColumn), block->ownerTag));
    // describeType sets only the fields its case needs, so the rest must already be zero.
    std::memset(column, 0, sizeof *column);
    column->name = heapText(block, reinterpret_cast<char*>(name));
    describeType(sqlType, size, digits, column);
    shListAppend(list, column);
  }
  // The list is published only once every column is described; a failure above leaves the former
  // `descriptionList` in place. The session remembers the same pointer so that ownsBindings can
  // recognise it.
  block->descriptionList = list;
  session.described = list;
}

void odbcFetch(DbiBlock* block, OdbcSession& session) {
  if (!needPrepared(block, session)) return;
  // The first fetch after a prepare runs the statement; later ones find `executed` set and just
  // move on.
  if (!session.executed && !run(block, session)) return;
  SQLRETURN code = SQLFetch(session.statement);
  if (code == SQL_NO_DATA) {
    // `executed` stays set at the end of the rows, so another fetch doesn't start the query over.
    // Clearing `rowFetched` keeps odbcDeliver from reading past the last row.
    session.rowFetched = false;
    block->error = 1;
    block->dbmsStatus = 100;
    return;
  }
  if (!odbcSucceeded(code)) {
    odbcFailWithDiagnostics(block, SQL_HANDLE_STMT, session.statement, "Fetch failed");
    return;
  }
  session.rowFetched = true;
}

void odbcDeliver(DbiBlock* block, OdbcSession& session) {
  if (!needPrepared(block, session)) return;
  // For a statement not yet run, this command only runs it. Delivering values takes a fetch and
  // then another call.
  if (!session.executed) {
    run(block, session);
    return;
  }
  if (!session.rowFetched || !ownsBindings(block, session)) return;
  SQLUSMALLINT number = 1;
  // The column number advances for skipped bindings too, so list position and result column stay
  // in step.
  for (void* item = shListFirst(block->descriptionList); item != nullptr;
       item = shListNext(block->descriptionList), ++number) {
    deliverColumn(block, session, number, static_cast<FetchColumnBinding*>(item));
    if (block->error != 0) return;
  }
}

void odbcEndFetch(DbiBlock*, OdbcSession& session) {
  if (session.statement != SQL_NULL_HSTMT) SQLFreeStmt(session.statement, SQL_CLOSE);
  // `prepared` is kept, so a later fetch or deliver runs the same statement again from its start.
  session.executed = session.rowFetched = false;
}

void odbcRowsAffected(DbiBlock* block, OdbcSession& session) {
  // odbcEndFetch clears `executed`, so the row count has to be asked for before the cursor is
  // closed.
  if (session.statement == SQL_NULL_HSTMT || !session.executed) {
    odbcFail(block, "No statement was run.");
    return;
  }
  SQLLEN rows = 0;
  if (!odbcSucceeded(SQLRowCount(session.statement, &rows))) {
    odbcFailWithDiagnostics(block, SQL_HANDLE_STMT, session.statement, "Row count failed");
    return;
  }
  block->result = static_cast<intptr_t>(rows);
}

void odbcExecProcedure(DbiBlock* block, OdbcSession& session) {
  odbcCloseStatement(session);
  session.statement = runDirect(block, session, textOf(block->text), "Procedure failed");
  if (session.statement == SQL_NULL_HSTMT) return;
  // Both flags are set although nothing was prepared: needPrepared then lets fetch and deliver
  // through, and neither runs the call a second time.
  session.prepared = session.executed = true;
  // The statement already stands on its first result set, so number 3 takes two moves and number 0
  // or 1 takes none.
  for (int set = 1; set < block->number; ++set) {
    if (!odbcSucceeded(SQLMoreResults(session.statement))) {
      odbcFail(block, "The procedure has no result set " + std::to_string(block->number) + ".");
      return;
    }
  }
}

void odbcProcedureDirectory(DbiBlock* block, OdbcSession& session) {
  SQLHSTMT statement = odbcNewStatement(block, session);
  if (statement == SQL_NULL_HSTMT) return;
  if (!odbcSucceeded(SQLProcedures(statement, nullptr, 0, nullptr, 0, nullptr, 0))) {
    odbcFailWithDiagnostics(block, SQL_HANDLE_STMT, statement, "Procedure list failed");
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return;
  }
  ShList* list = shListCreate(block->heap, block->ownerTag);
  while (odbcSucceeded(SQLFetch(statement))) {
    auto* entry = static_cast<ProcedureDirectoryEntry*>(
        shPoolAlloc(block->heap, sizeof(ProcedureDirectoryEntry), block->ownerTag));
    std::memset(entry, 0, sizeof *entry);
    // Copying one byte less than the field holds leaves the last zero from the memset as
    // terminator, so a long name is cut but still ends. Columns 3, 2 and 7 of the SQLProcedures
    // result are the name, schema and remarks.
    std::strncpy(entry->name, columnText(statement, 3).c_str(), sizeof entry->name - 1);
    entry->owner = heapText(block, columnText(statement, 2));
    entry->remark = heapText(block, columnText(statement, 7));
    shListAppend(list, entry);
  }
  SQLFreeHandle(SQL_HANDLE_STMT, statement);
  block->result = reinterpret_cast<intptr_t>(list);
}

void odbcSelectBlob(DbiBlock* block, OdbcSession& session) {
  // No blank is put between the column and the FROM text, so one of the two must bring it.
  std::string sql = "SELECT " + textOf(block->columnArgument) + textOf(block->text);
  SQLHSTMT statement = runDirect(block, session, sql, "Blob select failed");
  if (statement == SQL_NULL_HSTMT) return;
  SQLRETURN code = SQLFetch(statement);
  if (code == SQL_NO_DATA) block->dbmsStatus = 100;
  std::vector<uint8_t> bytes;
  bool isNull = true;
  // Each SQLGetData call continues where the last one stopped and reports the bytes remaining
  // before it. For 10000 bytes the indicators are 10000, 5904 and 1808, which adds 4096, 4096 and
  // 1808; the last call returns plain SQL_SUCCESS and ends the loop.
  while (odbcSucceeded(code)) {
    uint8_t chunk[4096];
    SQLLEN indicator = 0;
    code = SQLGetData(statement, 1, SQL_C_BINARY, chunk, sizeof chunk, &indicator);
    if (!odbcSucceeded(code) || indicator == SQL_NULL_DATA) break;
    isNull = false;
    SQLLEN got = indicator == SQL_NO_TOTAL || indicator > static_cast<SQLLEN>(sizeof chunk) ? sizeof chunk : indicator;
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (code == SQL_SUCCESS) break;
  }
  if (code == SQL_ERROR) odbcFailWithDiagnostics(block, SQL_HANDLE_STMT, statement, "Blob read failed");
  SQLFreeHandle(SQL_HANDLE_STMT, statement);
  // No row and a NULL value both leave `isNull` set and the result untouched, whereas an empty
  // blob still gets a record, of length 0.
  if (block->error != 0 || isNull) return;
  // For this command `size` carries the heap pointer, and the record goes there under
  // `tagArgument`, not on the block's own heap.
  auto* heap = reinterpret_cast<PoolHeap*>(block->size);
  auto* record = static_cast<DbiBlobRecord*>(
      shPoolAlloc(heap, static_cast<uint32_t>(sizeof(DbiBlobRecord) + bytes.size()), block->tagArgument));
  record->length = static_cast<int32_t>(bytes.size());
  if (!bytes.empty()) std::memcpy(record->bytes, bytes.data(), bytes.size());
  block->result = reinterpret_cast<intptr_t>(record);
}

void odbcUpdateBlob(DbiBlock* block, OdbcSession& session) {
  auto* record = static_cast<DbiBlobRecord*>(block->pointer);
  std::string where = whereClause(textOf(block->text));
  // Without the WHERE clause the UPDATE below would overwrite the column in every row of the
  // table.
  if (record == nullptr || where.empty()) {
    odbcFail(block, "A blob update needs a blob and a WHERE clause.");
    return;
  }
  std::string sql = "UPDATE " + textOf(block->tableArgument) + " SET " + textOf(block->columnArgument) + " = ? " + where;
  SQLHSTMT statement = odbcNewStatement(block, session);
  if (statement == SQL_NULL_HSTMT) return;
  // ODBC keeps the addresses of the data and of this length and reads them at execution, so both
  // must live until SQLExecDirect returns.
  SQLLEN length = record->length;
  SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY, static_cast<SQLULEN>(length), 0,
                   record->bytes, length, &length);
  SQLRETURN code = SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);
  SQLLEN rows = 0;
  if (code == SQL_NO_DATA) {
    block->dbmsStatus = 100;
  } else if (!odbcSucceeded(code)) {
    odbcFailWithDiagnostics(block, SQL_HANDLE_STMT, statement, "Blob write failed");
  } else if (odbcSucceeded(SQLRowCount(statement, &rows)) && rows == 0) {
    block->dbmsStatus = 100;
  }
  SQLFreeHandle(SQL_HANDLE_STMT, statement);
}

namespace {

// The engine's decimal form: a 14-byte DEC in a zero-filled 16-byte piece.
constexpr std::size_t kDecimalValueSize = 16;

// Leaves `text` in the block's buffer as a decimal rounded to the block's
// precision; false (nothing written) when the buffer is too small or the
// text is no number.
bool decimalIdentity(DbiBlock* block, const std::string& text) {
  if (static_cast<std::size_t>(block->size) < kDecimalValueSize) return false;
  // The value is converted and rounded in this aligned local copy, so a failure at either step
  // leaves the caller's buffer as it was. A negative `number` skips the rounding.
  alignas(8) unsigned char decimal[kDecimalValueSize] = {};
  auto* value = reinterpret_cast<DEC*>(decimal);
  if (CONVASCIITODECIMAL(value, text.c_str()) == nullptr) return false;
  if (block->number >= 0 && shDecRound(value, value, static_cast<int16_t>(block->number)) == nullptr) return false;
  std::memcpy(block->pointer, decimal, sizeof decimal);
  return true;
}

}  // namespace

void odbcIdentityValue(DbiBlock* block, OdbcSession& session) {
  std::string query;
  if (strncasecmp(session.dbmsProduct.c_str(), "SQLite", 6) == 0) query = "SELECT last_insert_rowid()";
  if (strncasecmp(session.dbmsProduct.c_str(), "PostgreSQL", 10) == 0) query = "SELECT lastval()";
  // With any other DBMS, or with no buffer to fill, the command ends without an error and without
  // setting the result.
  if (query.empty() || block->pointer == nullptr || block->size <= 0) return;
  SQLHSTMT statement = runDirect(block, session, query, "Identity value failed");
  if (statement == SQL_NULL_HSTMT) return;
  std::string value = odbcSucceeded(SQLFetch(statement)) ? columnText(statement, 1) : "";
  SQLFreeHandle(SQL_HANDLE_STMT, statement);
  if (value.empty()) return;
  auto size = static_cast<std::size_t>(block->size);
  if ((block->mode == DTC_LONG || block->mode == DTC_ULONG) && size >= sizeof(int32_t)) {
    // Parsing in 64 bits lets an unsigned value above 2147483647 through: 4294967295 is stored
    // with all 32 bits set, which a DTC_ULONG reader sees as the same number.
    auto number = static_cast<int32_t>(std::strtoll(value.c_str(), nullptr, 10));
    std::memcpy(block->pointer, &number, sizeof number);
  } else if (block->mode == DTC_NUMBER && size >= sizeof(double)) {
    double number = std::strtod(value.c_str(), nullptr);
    std::memcpy(block->pointer, &number, sizeof number);
  } else if (block->mode == DTC_DECIMAL) {
    if (!decimalIdentity(block, value)) return;
  } else {
    // Other modes get text, as does a numeric mode whose buffer is too small for its number. With
    // a size of 4, "12345" is stored as "123" and a terminator.
    std::strncpy(static_cast<char*>(block->pointer), value.c_str(), size - 1);
    static_cast<char*>(block->pointer)[size - 1] = '\0';
  }
  // Reached only after a value was written, so 1 tells the caller that the buffer is filled.
  block->result = 1;
}
