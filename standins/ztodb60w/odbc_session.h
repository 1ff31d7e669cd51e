// The ODBC driver's state for one block: its ODBC environment, connection and
// statement, where the statement stands, and the texts it answers with; and
// the reporting of ODBC diagnostics into the block without the log-on texts.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <string>

#include "data/dbi/dbi_block.h"

struct OdbcSession {
  uint32_t id = 0;  // the block's driver handle while logged on
  SQLHENV environment = SQL_NULL_HENV;
  SQLHDBC connection = SQL_NULL_HDBC;
  SQLHSTMT statement = SQL_NULL_HSTMT;
  bool connected = false;
  bool prepared = false;
  bool executed = false;
  bool rowFetched = false;
  ShList* described = nullptr;  // the description list this driver made
  std::string dbmsProduct;      // SQL_DBMS_NAME of the connection
  std::string answerText;       // literal texts answered by pointer
};

// The session of `block`, made on first use.
OdbcSession& odbcSessionOf(DbiBlock* block);

// Forgets the session of `block`, disconnecting and freeing its handles.
void odbcForgetSession(DbiBlock* block);

// Sets the block's error to -1 and its message to `text`.
void odbcFail(DbiBlock* block, const std::string& text);

// Sets the block's error to -1, its DBMS status to the native error and its
// message to the first diagnostic record of `handle` ("[state] text"), with
// every occurrence of the block's log-on texts masked.
void odbcFailWithDiagnostics(DbiBlock* block, SQLSMALLINT handleType, SQLHANDLE handle, const char* what);

// True for SQL_SUCCESS and SQL_SUCCESS_WITH_INFO.
inline bool odbcSucceeded(SQLRETURN code) { return code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO; }

// Logs the block on: the connection string is the parameter text (or
// "DSN=" and the data source name when it is empty), with UID and PWD from
// the log-on texts 6 and 7 when they are given. Manual commit is chosen, so
// that commit and rollback decide. Sets the driver handle and the block's
// quote character. The composed string is wiped after use.
void odbcLogOn(DbiBlock* block, OdbcSession& session);

// Logs the block off, dropping what was not committed, and clears its
// driver handle.
void odbcLogOff(DbiBlock* block, OdbcSession& session);

// Ends a transaction (SQL_COMMIT or SQL_ROLLBACK).
void odbcEndTransaction(DbiBlock* block, OdbcSession& session, SQLSMALLINT completion);

// Frees the session's statement handle, forgetting where it stood.
void odbcCloseStatement(OdbcSession& session);

// A fresh statement handle of the session's connection (the caller frees it),
// or SQL_NULL_HSTMT with the failure in the block.
SQLHSTMT odbcNewStatement(DbiBlock* block, OdbcSession& session);
