// The event-argument slots and the reply of a notification.
#include "control/notify/event_args.h"

#include <cstring>

#include "model/records/report_object.h"

namespace {

// Bounds-checked access to the record's six pointer-sized slots: argument 1 is eventArgs[0], and a
// number outside 1 to 6 reads as 0 or null and writes nothing.
constexpr int kArgumentCount = 6;

bool isArgument(int number) { return number >= 1 && number <= kArgumentCount; }

}  // namespace

int32_t gfEventArgInt(const ReportObject* report, int number) {
  return isArgument(number) ? static_cast<int32_t>(report->eventArgs[number - 1]) : 0;
}

const char* gfEventArgText(const ReportObject* report, int number) {
  return isArgument(number) ? reinterpret_cast<const char*>(report->eventArgs[number - 1]) : nullptr;
}

void gfEventSetArg(ReportObject* report, int number, int32_t value) {
  if (isArgument(number)) report->eventArgs[number - 1] = value;
}

void gfEventSetArgText(ReportObject* report, int number, const char* text) {
  // The slot keeps the pointer and no copy, so the text must stay alive until the notification has
  // returned.
  if (isArgument(number)) report->eventArgs[number - 1] = reinterpret_cast<intptr_t>(text);
}

void gfEventClearArgs(ReportObject* report) { std::memset(report->eventArgs, 0, sizeof report->eventArgs); }

void gfEventSetReply(ReportObject* report, int32_t value) { report->reply = value; }
