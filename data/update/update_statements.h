// The statements an update sends for one row: DELETE by the row's original
// key or columns, INSERT of its updatable values, UPDATE of its modified
// columns; the WHERE clause they share; running each with the host's SQL
// preview; and what follows a statement that ran (the changed-row check,
// identity and timestamp read-back).
#pragma once

#include <cstdint>

#include "data/row_records.h"

struct UpdateContext;

// Outcomes of a row's statement and of gfUpdateExecute.
constexpr int UPDATE_FAILED = 0;
constexpr int UPDATE_DONE = 1;
constexpr int UPDATE_SKIPPED = 2;  // the host told the update to skip the statement

// Appends " WHERE " and the row's predicates by original values: the key
// columns (and tsequal on the timestamp) when the where mode is 0 or the
// table has a timestamp column, else the columns the where mode names.
// Returns the number of NULL key predicates, or -1 with the reason in the
// block when a value could not be written.
int gfBuildWhereClause(UpdateContext* context, RowRecord** rows, int32_t row);

// Each builds and runs the row's statement; UPDATE_DONE, UPDATE_SKIPPED, or
// UPDATE_FAILED with the reason in the block. A row with nothing to write
// sends nothing and is done. `reuse` receives 1 when a parameter statement
// may be kept open for the next row.
int gfUpdateDeleteRow(UpdateContext* context, RowRecord** rows, int32_t row, int* reuse);
int gfUpdateInsertRow(UpdateContext* context, RowRecord** rows, int32_t row);
int gfUpdateUpdateRow(UpdateContext* context, RowRecord** rows, int32_t row, int* reuse);

// Runs the statement built: the host previews it first when it asked to
// (reply 0 runs it, 1 stops the update, anything else skips the statement);
// then it runs as it stands, or with its bound parameters. UPDATE_DONE when
// it ran without error, UPDATE_SKIPPED, or UPDATE_FAILED (a stop leaves
// its own message in the block).
int gfUpdateExecute(UpdateContext* context);

// After an INSERT ran: the identity value the database gave the row, when
// the table has an identity column and the row no value in it yet
// (command 276), stored into the row. 1, also when there is no value to
// read; 0 with the reason in the block.
int gfUpdateFetchIdentity(UpdateContext* context, RowRecord** rows, int32_t row);

// Reads the row's timestamp back with "select <timestamp> from <table>
// where <key predicates by current values>", parameters off, into the row.
// 1, or 0 with the reason in the block (no row is "Row changed between
// retrieve and update.").
int gfUpdateReselectTimestamp(UpdateContext* context, RowRecord** rows, int32_t row);

// Closes a prepared parameter statement that was kept open (command 246).
void gfUpdateCloseStatement(UpdateContext* context);
