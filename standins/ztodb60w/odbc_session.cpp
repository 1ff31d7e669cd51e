// Sessions of the ODBC driver: connecting, disconnecting, transactions and
// the diagnostics the block reports.
#include "standins/ztodb60w/odbc_session.h"

#include <cstring>
#include <map>

namespace {

// Keeps one OdbcSession for each block in a table keyed by the block's address and takes it
// through log-on, transactions and log-off. The map's entries never move, so a session reference
// stays valid while other blocks come and go, until odbcForgetSession erases it. A failed log-on,
// a log-off and a forgotten session all end in freeHandles, which returns the session to its
// unconnected state. Failures are not returned but written into the block, with diagnostics
// fetched before the handle they belong to is freed.
std::map<DbiBlock*, OdbcSession>& sessions() {
  static std::map<DbiBlock*, OdbcSession> table;
  return table;
}

// Starts at 1 because a driver handle of 0 marks a block that is not logged on.
uint32_t nextSessionId = 1;

void setMessage(DbiBlock* block, const std::string& text) {
  std::memset(block->message, 0, sizeof block->message);
  // Longer texts are cut; the last byte stays zero from the memset, since strncpy adds no
  // terminator to a text that fills its limit.
  std::strncpy(block->message, text.c_str(), sizeof block->message - 1);
}

// Masks every occurrence of `secret` in `text`.
void mask(std::string& text, const char* secret) {
  // An empty text would be found at every position and the loop would never end.
  if (secret == nullptr || *secret == '\0') return;
  std::size_t length = std::strlen(secret);
  // The search goes on behind the three asterisks, so a secret that is itself "*" does not match
  // its own mask again.
  for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3)) {
    text.replace(at, length, "***");
  }
}

// Overwrites a text that held a secret before it goes.
void wipe(std::string& text) {
  // Writing through volatile keeps the compiler from dropping stores to memory that is not read
  // again.
  volatile char* bytes = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = '\0';
  text.clear();
}

// An ODBC connection-string value, braced when it holds a character the
// string gives a meaning to.
std::string attributeValue(const char* value) {
  std::string text = value;
  // A leading blank calls for braces too. Inside them only the closing brace is doubled: a}b
  // becomes {a}}b}.
  if (text.find_first_of(";{}=") == std::string::npos && text.find(' ') != 0) return text;
  std::string braced = "{";
  for (char c : text) {
    braced += c;
    if (c == '}') braced += '}';
  }
  return braced + "}";
}

bool given(const char* text) { return text != nullptr && *text != '\0'; }

// Handles go in the order ODBC demands: statement, connection, environment. It copes with a
// session that got only part of the way through log-on, and a second call finds null handles and
// does nothing.
void freeHandles(OdbcSession& session) {
  odbcCloseStatement(session);
  if (session.connection != SQL_NULL_HDBC) {
    // SQLDisconnect refuses while a transaction is open, so the rollback must come before it.
    if (session.connected) {
      SQLEndTran(SQL_HANDLE_DBC, session.connection, SQL_ROLLBACK);  // what was not committed is dropped
      SQLDisconnect(session.connection);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, session.connection);
  }
  if (session.environment != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, session.environment);
  session.connection = SQL_NULL_HDBC;
  session.environment = SQL_NULL_HENV;
  session.connected = false;
}

std::string infoText(SQLHDBC connection, SQLUSMALLINT item) {
  char buffer[128] = {};
  SQLSMALLINT length = 0;
  // A failed query gives an empty text, which the log-on takes as an unknown product or no quote
  // character.
  if (!odbcSucceeded(SQLGetInfo(connection, item, buffer, sizeof buffer, &length))) return "";
  return buffer;
}

// Runs one setting statement of the session and commits it at once, so
// that no later rollback takes it back.
bool applySetting(OdbcSession& session, const char* setting) {
  SQLHSTMT statement = SQL_NULL_HSTMT;
  if (!odbcSucceeded(SQLAllocHandle(SQL_HANDLE_STMT, session.connection, &statement))) return false;
  std::string sql = setting;
  bool set = odbcSucceeded(SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS));
  SQLFreeHandle(SQL_HANDLE_STMT, statement);
  // If the setting failed, no commit is tried and the log-on that asked for it is given up.
  return set && odbcSucceeded(SQLEndTran(SQL_HANDLE_DBC, session.connection, SQL_COMMIT));
}

// Engine text is Windows-1252, and the engine writes string literals with
// their quotes doubled and nothing else escaped: a server that converts text
// or may read backslashes in literals as escapes is told so (PostgreSQL).
// Other servers take the bytes and literals as they are.
bool speakEngineText(OdbcSession& session) {
  // rfind from position 0 tests only the start of the name. An empty product name also ends here,
  // without any settings.
  if (session.dbmsProduct.rfind("PostgreSQL", 0) != 0) return true;
  return applySetting(session, "SET client_encoding TO 'WIN1252'") &&
         applySetting(session, "SET standard_conforming_strings TO on");
}

}  // namespace

OdbcSession& odbcSessionOf(DbiBlock* block) { return sessions()[block]; }

void odbcForgetSession(DbiBlock* block) {
  auto found = sessions().find(block);
  if (found == sessions().end()) return;
  // OdbcSession has no destructor that frees handles, so they must go before the entry is erased.
  freeHandles(found->second);
  sessions().erase(found);
}

void odbcFail(DbiBlock* block, const std::string& text) {
  block->error = -1;
  setMessage(block, text);
}

// Must run before any other ODBC call on the same handle, because the next call replaces its
// diagnostics. Without a record the message is just `what` and the DBMS status 0.
void odbcFailWithDiagnostics(DbiBlock* block, SQLSMALLINT handleType, SQLHANDLE handle, const char* what) {
  SQLCHAR state[6] = {};
  SQLINTEGER native = 0;
  SQLCHAR text[SQL_MAX_MESSAGE_LENGTH] = {};
  SQLSMALLINT length = 0;
  std::string message = what;
  if (odbcSucceeded(SQLGetDiagRec(handleType, handle, 1, state, &native, text, sizeof text, &length))) {
    message += ": [" + std::string(reinterpret_cast<char*>(state)) + "] " + reinterpret_cast<char*>(text);
  }
  // Masking precedes the cut to the message's size in odbcFail; a log-on text cut in the middle
  // would no longer be recognised.
  mask(message, block->connection7);
  mask(message, block->logonName);
  mask(message, block->connection5);
  mask(message, block->connection9);
  odbcFail(block, message);
  block->dbmsStatus = native;
}

void odbcLogOn(DbiBlock* block, OdbcSession& session) {
  // Logging on again drops the old connection and its uncommitted work first, or its handles would
  // be overwritten and lost.
  if (session.connected) odbcLogOff(block, session);
  std::string connect = given(block->parameters) ? block->parameters : "";
  // The parameter text wins over the data source name; a name such as my;db becomes DSN={my;db}.
  if (connect.empty() && given(block->dataSourceName)) connect = "DSN=" + attributeValue(block->dataSourceName);
  if (connect.empty()) {
    odbcFail(block, "No ODBC connection string or data source name was given.");
    return;
  }
  if (given(block->logonName)) connect += ";UID=" + attributeValue(block->logonName);
  if (given(block->connection7)) connect += ";PWD=" + attributeValue(block->connection7);

  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &session.environment);
  // The ODBC version has to be set before a connection handle can be allocated from the
  // environment.
  SQLSetEnvAttr(session.environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, session.environment, &session.connection);
  SQLRETURN code = SQLDriverConnect(session.connection, nullptr, reinterpret_cast<SQLCHAR*>(connect.data()),
                                    SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
  // Wiped before the outcome is looked at, so that the success and failure paths both leave no
  // composed password behind.
  wipe(connect);
  if (!odbcSucceeded(code)) {
    odbcFailWithDiagnostics(block, SQL_HANDLE_DBC, session.connection, "Connection failed");
    freeHandles(session);
    return;
  }
  // Set before the remaining steps, so that freeHandles also disconnects when one of them fails.
  session.connected = true;
  code = SQLSetConnectAttr(session.connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                           SQL_IS_UINTEGER);
  if (!odbcSucceeded(code)) {
    odbcFailWithDiagnostics(block, SQL_HANDLE_DBC, session.connection, "Manual commit is not available");
    freeHandles(session);
    return;
  }
  session.dbmsProduct = infoText(session.connection, SQL_DBMS_NAME);
  if (!speakEngineText(session)) {
    odbcFailWithDiagnostics(block, SQL_HANDLE_DBC, session.connection, "The session settings cannot be made");
    freeHandles(session);
    return;
  }
  std::string quote = infoText(session.connection, SQL_IDENTIFIER_QUOTE_CHAR);
  // ODBC reports a blank when the source has no identifier quotes. That, an empty answer or a
  // longer one is stored as zero, for which odbcQuoteIdentifier uses the double quote.
  block->quoteCharacter = quote.size() == 1 && quote[0] != ' ' ? quote[0] : '\0';
  session.id = nextSessionId++;
  // After 4294967295 the counter wraps to 0, which is skipped in favour of 1.
  if (session.id == 0) session.id = nextSessionId++;
  block->driverHandle = session.id;
}

// The session's entry stays in the table, so the same block can log on again.
void odbcLogOff(DbiBlock* block, OdbcSession& session) {
  freeHandles(session);
  block->driverHandle = 0;
}

void odbcEndTransaction(DbiBlock* block, OdbcSession& session, SQLSMALLINT completion) {
  if (!session.connected) {
    odbcFail(block, "The block is not connected.");
    return;
  }
  if (!odbcSucceeded(SQLEndTran(SQL_HANDLE_DBC, session.connection, completion))) {
    odbcFailWithDiagnostics(block, SQL_HANDLE_DBC, session.connection,
                            completion == SQL_COMMIT ? "Commit failed" : "Rollback failed");
  }
}

void odbcCloseStatement(OdbcSession& session) {
  // The flags are reset together with the handle, so they never describe a statement that is gone;
  // without a statement this changes nothing else.
  if (session.statement != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, session.statement);
  session.statement = SQL_NULL_HSTMT;
  session.prepared = session.executed = session.rowFetched = false;
}

SQLHSTMT odbcNewStatement(DbiBlock* block, OdbcSession& session) {
  SQLHSTMT statement = SQL_NULL_HSTMT;
  if (!session.connected) {
    odbcFail(block, "The block is not connected.");
    return SQL_NULL_HSTMT;
  }
  if (!odbcSucceeded(SQLAllocHandle(SQL_HANDLE_STMT, session.connection, &statement))) {
    // The diagnostics are read from the connection, as there is no statement handle to ask when
    // its allocation fails.
    odbcFailWithDiagnostics(block, SQL_HANDLE_DBC, session.connection, "No statement handle");
    return SQL_NULL_HSTMT;
  }
  return statement;
}
