// The event-argument block and reply of the notification in progress. The
// sender fills arguments 1 to 6 before notifying; the host reads them and
// may answer through the reply while it handles the notification. Each
// slot is pointer-sized, since texts (object names, edited text) travel in
// them.
#pragma once

#include <cstdint>

struct ReportObject;

// Argument `number` (1 to 6) as a 32-bit value; 0 for another number.
int32_t gfEventArgInt(const ReportObject* report, int number);

// Argument `number` (1 to 6) as a text; null for another number.
const char* gfEventArgText(const ReportObject* report, int number);

// Stores `value` (or the pointer `text`) as argument `number` (1 to 6);
// another number is ignored.
void gfEventSetArg(ReportObject* report, int number, int32_t value);
void gfEventSetArgText(ReportObject* report, int number, const char* text);

// Clears the six arguments.
void gfEventClearArgs(ReportObject* report);

// The host's answer to the notification in progress, which the sender
// reads back when the notification returns.
void gfEventSetReply(ReportObject* report, int32_t value);
