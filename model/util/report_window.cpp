// The report's window through USER: parent chains, invalidation and help.
#include "model/util/report_window.h"

#include "model/records/nested_link.h"
#include "model/records/report_object.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/dialogs/help.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "runtime/text/number_text.h"

namespace {

// Connects a report to its window and to the help system. A report's own window is preferred; a
// nested child without one borrows the window of its top control for invalidation, but not as the
// owner of help. Help passes the file policy first, then settles the topic and owner, and last
// picks the WinHelp command from the report's help type.
constexpr int16_t HELPTYPE_CONTEXT = 1;
constexpr int16_t HELPTYPE_KEYWORD = 2;

bool hasPopupStyle(HWND window) { return (static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & WS_POPUP) != 0; }

HWND reportWindow(const ReportObject* report) {
  if (report->window != 0) return report->window;
  const NestedLink* link = report->nestedLink;
  if (link != nullptr && link->parent != nullptr && link->top != nullptr) return link->top->window;
  return 0;
}

}  // namespace

HWND gfModelTopWindow(HWND window, int stopAtPopup) {
  for (;;) {
    if (stopAtPopup != 0 && hasPopupStyle(window)) return window;
    // For a popup GetParent gives its owner, so without stopAtPopup the walk goes on past a popup
    // to the owner's chain.
    const HWND parent = GetParent(window);
    if (parent == 0) return window;
    window = parent;
  }
}

int gfModelRectsOverlap(const RECT* first, const RECT* second) {
  // The comparisons are strict: a right edge of 20 overlaps a left edge of 20, but not one of 21.
  if (first->right < second->left || second->right < first->left) return 0;
  if (first->bottom < second->top || second->bottom < first->top) return 0;
  return 1;
}

int gfModelInvalidate(const ReportObject* report, const RECT* rectangle) {
  const HWND window = reportWindow(report);
  if (window != 0) InvalidateRect(window, rectangle, FALSE);
  return 0;
}

int gfModelShowHelp(const ReportObject* report, const char* topic) {
  if (report->helpFile == nullptr || !untrustedFileAllowed(report->helpFile)) return 0;
  if (topic == nullptr) topic = report->helpTopic != nullptr ? report->helpTopic : "";
  const HWND owner = report->window != 0 ? gfModelTopWindow(report->window, 1) : 0;
  switch (report->helpCommand) {
    case HELPTYPE_CONTEXT:
      // The topic text is converted to a context number, "17" becoming 17.
      return WinHelp(owner, report->helpFile, HELP_CONTEXT, static_cast<uintptr_t>(shAtol(topic)));
    case HELPTYPE_KEYWORD:
      return WinHelp(owner, report->helpFile, HELP_KEY, reinterpret_cast<uintptr_t>(topic));
    default:
      return WinHelp(owner, report->helpFile, HELP_CONTENTS, 0);
  }
}
