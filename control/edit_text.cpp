// The in-place edit's text: the edit child's window text.
#include "control/edit_text.h"

#include "model/records/report_object.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

// Sizes a pool block from the edit window's text length plus one byte for the terminator, then
// copies the text in. The `IsWindow` test covers a handle whose window is already destroyed.
char* gfEditGetText(ReportObject* report) {
  if (report->editWindow == 0 || !IsWindow(report->editWindow)) return nullptr;
  int length = GetWindowTextLength(report->editWindow);
  auto* text = static_cast<char*>(shPoolAlloc(report->heap, static_cast<uint32_t>(length) + 1, report->allocTag));
  GetWindowText(report->editWindow, text, length + 1);
  return text;
}
