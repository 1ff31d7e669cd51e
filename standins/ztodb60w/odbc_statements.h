// The statement commands of the ODBC driver: prepare, describe, execute,
// fetch and deliver into the engine's bindings, rows affected, procedures,
// blobs and identity values. Each leaves its outcome in the block.
#pragma once

#include "standins/ztodb60w/odbc_session.h"

// 21: prepares the text argument, on the statement handle of the previous
// prepare when there is one (its cursor closed first).
void odbcPrepare(DbiBlock* block, OdbcSession& session);

// 22: number 0 describes the prepared statement's result columns into a new
// description list of DescribedColumn in the block's heap; number 1 runs it.
void odbcExecute(DbiBlock* block, OdbcSession& session);

// 25: runs the prepared statement when nothing ran it yet, then fetches the
// next row; error 1 and DBMS status 100 when there is none.
void odbcFetch(DbiBlock* block, OdbcSession& session);

// 102: runs a prepared statement nothing ran yet; after a fetched row,
// delivers each column into the engine's FetchColumnBinding of the same
// position that has a buffer, as text with a 32-bit indicator in front
// (the text length, or -1 for NULL).
void odbcDeliver(DbiBlock* block, OdbcSession& session);

// 23: closes the open cursor.
void odbcEndFetch(DbiBlock* block, OdbcSession& session);

// 38: the rows the last statement changed, in the result.
void odbcRowsAffected(DbiBlock* block, OdbcSession& session);

// 75: runs the procedure call text, positioned on result set `number`.
void odbcExecProcedure(DbiBlock* block, OdbcSession& session);

// 73: the stored procedures as an ShList of ProcedureDirectoryEntry.
void odbcProcedureDirectory(DbiBlock* block, OdbcSession& session);

// 120 and 121: reads or writes the blob column of the row a FROM clause
// text selects.
void odbcSelectBlob(DbiBlock* block, OdbcSession& session);
void odbcUpdateBlob(DbiBlock* block, OdbcSession& session);

// 276: the identity value the last insert gave, as the DBMS reports it.
void odbcIdentityValue(DbiBlock* block, OdbcSession& session);
