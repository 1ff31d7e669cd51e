// ZT_ODBC_Rout, the ODBC driver's one entry point: every command of the
// engine's database interface answered through unixODBC. The DBMS behind it
// is whatever the connection string names (SQLite through its ODBC driver,
// PostgreSQL, or any other ODBC data source).
#include <string>

#include "standins/ztodb60w/odbc_answers.h"
#include "standins/ztodb60w/odbc_session.h"
#include "standins/ztodb60w/odbc_statements.h"

namespace {

// Commands that change nothing for this driver and succeed as they are.
bool answersNothing(uint16_t command) {
  return command == DBI_CMD_AFTER_CONNECT || command == DBI_CMD_DIALOG_BOX || command == DBI_CMD_DECIMAL_LITERAL ||
         command == DBI_CMD_NUMERIC_LITERAL || command == DBI_CMD_TABLE_HINT_WORDS ||
         command == DBI_CMD_FROM_LIST_REJECT_WORDS;
}

void dispatch(DbiBlock* block) {
  uint16_t command = block->command;
  if (command == DBI_CMD_RELEASE) {
    odbcForgetSession(block);
    block->driverHandle = 0;
    return;
  }
  if (answersNothing(command) || odbcCapability(block)) return;
  OdbcSession& session = odbcSessionOf(block);
  switch (command) {
    case DBI_CMD_LOGON: return odbcLogOn(block, session);
    case DBI_CMD_LOGOFF: return odbcLogOff(block, session);
    case DBI_CMD_COMMIT: return odbcEndTransaction(block, session, SQL_COMMIT);
    case DBI_CMD_ROLLBACK: return odbcEndTransaction(block, session, SQL_ROLLBACK);
    case DBI_CMD_PREPARE: return odbcPrepare(block, session);
    case DBI_CMD_EXECUTE: return odbcExecute(block, session);
    case DBI_CMD_FETCH: return odbcFetch(block, session);
    case DBI_CMD_DELIVER: return odbcDeliver(block, session);
    case DBI_CMD_END_FETCH: return odbcEndFetch(block, session);
    case DBI_CMD_CLOSE_STATEMENT: return odbcCloseStatement(session);
    case DBI_CMD_ROWS_AFFECTED: return odbcRowsAffected(block, session);
    case DBI_CMD_FORMAT_STRING: return odbcFormatString(block, session);
    case DBI_CMD_PROCEDURE_DIRECTORY: return odbcProcedureDirectory(block, session);
    case DBI_CMD_EXEC_PROCEDURE: return odbcExecProcedure(block, session);
    case DBI_CMD_SELECT_BLOB: return odbcSelectBlob(block, session);
    case DBI_CMD_UPDATE_BLOB: return odbcUpdateBlob(block, session);
    case DBI_CMD_IDENTITY_VALUE: return odbcIdentityValue(block, session);
    case DBI_CMD_QUOTE_IDENTIFIER: return odbcQuoteIdentifier(block);
    case DBI_CMD_FROM_LIST_END_WORDS:
    case DBI_CMD_TABLE_SKIP_WORDS: return odbcWordList(block);
    case DBI_CMD_IS_SPECIAL_NAME: return odbcSpecialName(block);
    default: return odbcFail(block, "The ODBC driver does not support command " + std::to_string(command) + ".");
  }
}

}  // namespace

// The dispatcher: answers the block's command; the answer is always 0, the
// outcome is in the block. Nothing thrown inside leaves it.
extern "C" int32_t ZT_ODBC_Rout(DbiBlock* block) {
  if (block == nullptr) return 0;
  try {
    dispatch(block);
  } catch (...) {
    odbcFail(block, "The ODBC driver failed.");
  }
  return 0;
}
