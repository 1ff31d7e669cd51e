// Event arguments, replies, notification masks, the library list and the
// record of a control, for the host.
#include "control/api/host/host_state_api.h"

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/notify/event_args.h"
#include "files/report_file/report_file_open.h"
#include "model/records/report_object.h"
#include "runtime/memory/pool_heap.h"

namespace {

void freeLibraryList(ReportObject* report) {
  if (report->libraries != nullptr) {
    // The list ends at a null entry, so no count is needed to walk it; the strings go before the
    // array that holds their pointers.
    for (char** name = report->libraries; *name != nullptr; ++name) shPoolFree(report->heap, *name);
    shPoolFree(report->heap, report->libraries);
  }
  report->libraries = nullptr;
  // This may point at the same array as libraries, so it is cleared and not freed a second time.
  report->programLibraries = nullptr;
  report->libraryCount = 0;
}

}  // namespace

intptr_t* gfApiGetEventArgs(HWND window) {
  ReportObject* report = gfApiControlFromHwnd(window);
  // The host gets the record's own array, not a copy, so a pointer taken early shows the values of
  // later notifications.
  return report != nullptr ? report->eventArgs : nullptr;
}

int32_t gfApiSetReply(HWND window, int32_t reply) {
  ReportObject* report = gfApiControlFromHwnd(window);
  if (report == nullptr) return GF_API_BAD_ARGUMENT;
  gfEventSetReply(report, reply);
  return 0;
}

int32_t gfApiSetNotifyMask(HWND window, uint32_t mask, uint32_t masks) {
  ReportObject* report = gfApiControlFromHwnd(window);
  if (report == nullptr) return GF_API_BAD_ARGUMENT;
  report->eventMask = mask;
  // With masks 0xBBBBAAAA, mask A becomes 0xAAAA and mask B 0xBBBB.
  report->eventMaskA = LOWORD(masks);
  report->eventMaskB = HIWORD(masks);
  return 0;
}

int32_t gfApiSetLibraryList(ReportObject* report, const char* const* names, int16_t count) {
  if (report == nullptr || names == nullptr || !gfModelIsReport(report) || gfApiIsNestedMember(report)) {
    return GF_API_BAD_ARGUMENT;
  }
  // The old list goes before the copy is made, so a refused copy does not bring it back, and the
  // names passed in must not be the report's own strings.
  freeLibraryList(report);
  return gfReportCopyLibraryList(report, names, count) ? 0 : GF_API_BAD_ARGUMENT;
}

ReportObject* gfApiGetReportObject(HWND window) {
  ReportObject* report = gfApiControlFromHwnd(window);
  return report != nullptr && !gfApiIsNestedMember(report) ? report : nullptr;
}
