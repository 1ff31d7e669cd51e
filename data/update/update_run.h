// The Update operation: a report's deleted, changed and new rows written to
// the database in one transaction, with the host told before and after and
// shown each statement when it asks.
#pragma once

#include <cstdint>

#include "control/notify/notify_codes.h"

struct ReportObject;

// Writes the rows of `control` to its database: a DELETE for each loaded row
// of the delete buffer, a DELETE and an INSERT for each row whose key
// changed (unless keys are updated in place), an INSERT for each new row and
// an UPDATE for each modified one, primary buffer before filter buffer. On
// the engine's own connection everything is committed together or rolled
// back; on the host's block the statements join the host's transaction.
// With `keepFlags` 0 the rows that were written are settled afterwards
// (gfUpdateSettleRows); with `skipAccept` 0 the pending edit is accepted
// first. 0 on success; -1 when the report cannot update, the host refused,
// the connection failed or a statement failed (the failure is reported and
// the rows keep their flags, so that nothing is lost).
int32_t gfUpdate(ReportObject* control, int32_t keepFlags, int16_t skipAccept);
