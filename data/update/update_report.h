// Telling the host and the user that an update failed: the database-error
// notification with the message and the statement, the error dialog, and
// the end of the transaction's part in it (rolled back on the engine's own
// connection, the statement closed on the host's).
#pragma once

#include <cstdint>

struct DbiBlock;
struct ReportObject;
struct UpdateContext;

// Reports the failed statement of `context`: rolls back the engine's own
// connection (the message then says no changes were made) or closes the
// statement on the host's connection (the message then says that what was
// sent before stays in the host's transaction); the top control's table
// holds the message as its last database error while the host hears of it
// (GFN_DBERROR with the error, the message, the statement, buffer and row);
// a reply of 0 shows the dialog. A control whose window died during the
// dialog unwinds to its saved catch point with GF_UNWIND_CONTROL_GONE.
void gfUpdateReportFailure(UpdateContext* context);

// Reports that the engine's own connection of `control` could not start:
// "Transaction error: " and the block's message, told to the host as above
// (with no statement) and shown when it replies 0.
void gfUpdateReportTransactionError(ReportObject* control, DbiBlock* block);
