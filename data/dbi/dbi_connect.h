// The engine's own connection of a report and the transaction wrappers the
// update and the data layer call on a TransactionRecord: connect from the
// report's connection texts (or the host's block), commit, roll back, start,
// run a statement at once, bind the columns of a fetch, open a second block
// for a second statement, disconnect.
#pragma once

#include <cstdint>

#include "data/dbi/dbi_block.h"

// Messages of the connection.
constexpr unsigned GF_MSG_CANNOT_CONNECT = 14050;   // "Cannot connect!\r\n\r\n%s"
constexpr unsigned GF_MSG_NO_TRANSACTION = 14081;
constexpr unsigned GF_MSG_ERROR_CAPTION = 14144;    // "Gridform Error", over boxes of a report without its own caption

// Fills `transaction` for one operation of `control` and returns it, or null.
// The table's retrieve mode must be RETRIEVE, PROCEDURE or UNBOUND (else null
// with no message). With connection texts 1 to 7 all given, a block is made
// and logged on through the connection hooks; when one is missing the host
// is asked for a block with GFN_NEEDTRANSACTION. A failure becomes the
// table's last database error while the host hears of it (GFN_DBERROR, when
// it asked) and, unless the host answered or the control is quiet, a
// task-modal message box shows it; a control whose window dies meanwhile
// unwinds to its error catch point with GF_UNWIND_CONTROL_GONE.
TransactionRecord* gfConnect(ReportObject* control, TransactionRecord* transaction);

// Commands 1, 6 and 58 on the transaction's block; 1 on success, 0 when the
// block reports an error (which stays in the block).
int dbiCommitTransaction(TransactionRecord* transaction);
int dbiRollbackTransaction(TransactionRecord* transaction);
int dbiStartOwnConnection(TransactionRecord* transaction);

// Prepares `statement` to be run by the engine (command 21, number 1) and
// runs it (command 102 alone). 1 on success, 0 on an error.
int dbiExecuteImmediate(TransactionRecord* transaction, char* statement);

// Ends the transaction's connection and returns 1: a second block gets
// command 71 and is released; the block is released unless it is the host's
// own (the control's table holds it), which the engine never releases.
int gfDisconnect(TransactionRecord* transaction);

// Executes the prepared statement of `block` for a fetch of columns `first`
// up to `end` - 1 of the control's table. When the driver asks for bindings
// (command 275) and `flag` is set, the block's description list becomes a
// new list of FetchColumnBinding, one per bindable column (computed, blob and
// destroyed columns skipped; a column that cannot be bound ends the list),
// and the driver runs the statement with the following fetch; otherwise, or
// when no binding could be made, command 22 with number 1 runs it. The
// outcome is the block's error.
void dbiBindAndExecute(ReportObject* control, DbiBlock* block, int first, int end, int flag);

// A second block for a second statement on the connection of `block`, or
// null. dbiOpenSecondBlock asks command 52 (an error: null) and 112;
// dbiOpenOfferedSecondBlock asks 203 (a zero result: null) and 204. A non-zero
// answer to 112 (204) asks the sharing hook for a block that shares the
// connection (told of `block` by command 116); a zero answer makes a new
// block of the same driver and connection texts (dbiCreateDriverBlock). The
// block is logged on with the log-on texts of `block` (by the second routine
// only when it was made without an error; one made with an error is
// released and null returned) and, by the first routine, sent command 113.
// The caller hands it back (dbiReleaseBlock, or gfDisconnect through the
// transaction's second block).
DbiBlock* dbiOpenSecondBlock(DbiBlock* block);
DbiBlock* dbiOpenOfferedSecondBlock(DbiBlock* block);

// Frees `piece` of `heap`.
void gfPoolFreeAdapter(PoolHeap* heap, void* piece);
