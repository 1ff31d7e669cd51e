// Answers and error texts are freed in the report heap they were made in.
#include "props/modify_result.h"

#include "files/control_calls.h"
#include "model/records/report_object.h"
#include "props/modify/modify.h"
#include "runtime/memory/pool_heap.h"

void gfModFreeResult(HWND window, char* text) {
  ReportObject* report = filesControlCalls().reportOfWindow(window);
  if (report == nullptr || text == nullptr || text == gfModNoReportError) return;
  shPoolFree(report->heap, text);
}
