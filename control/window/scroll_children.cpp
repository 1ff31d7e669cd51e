// Creating and destroying the scroll-bar children.
#include "control/window/scroll_children.h"

#include "control/window/control_classes.h"
#include "control/window/control_style.h"
#include "model/records/report_object.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/input/input.h"
#include "platform/user/windows/window.h"

namespace {

// Brings a control's scroll-bar child windows into line with the style bits in its record, so it
// can run again whenever those bits change. Children are found by id through the window each time,
// and the record holds only the split cursor and split position. Creation skips an id that exists
// and destruction skips one that doesn't, so a second call with the same style keeps the same
// windows.
constexpr DWORD kChildStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

void makeChild(HWND window, const char* className, DWORD style, int id) {
  if (GetDlgItem(window, id) != 0) return;
  CreateWindow(className, "", kChildStyle | style, 0, 0, 0, 0, window, static_cast<HMENU>(id), gfCtlInstance(),
               nullptr);
}

void destroyChild(HWND window, int id) {
  if (HWND child = GetDlgItem(window, id)) DestroyWindow(child);
}

}  // namespace

void gfWinMakeScrollChildren(ReportObject* report) {
  HWND window = report->window;
  const uint32_t style = report->windowStyle;
  report->controlFlags &= ~CTLFLAG_SCROLL_STATE;
  if ((style & GFCS_SCROLL_CHILDREN) != 0 && (style & WS_HSCROLL) != 0) {
    makeChild(window, "SCROLLBAR", 0, GF_CHILD_HSCROLL_LEFT);
    makeChild(window, "SCROLLBAR", 0, GF_CHILD_HSCROLL_RIGHT);
    makeChild(window, "STATIC", SS_BLACKRECT, GF_CHILD_SPLIT_BOX);
    // Loaded once and kept over repeated calls; the teardown below zeroes the handle, so switching
    // the style back loads it again.
    if (report->splitCursor == 0) report->splitCursor = LoadCursor(gfCtlInstance(), MAKEINTRESOURCE(GF_CURSOR_SPLIT));
    if ((style & WS_VSCROLL) != 0) {
      report->controlFlags &= ~CTLFLAG_SCROLL_STATE_V;
      makeChild(window, "SCROLLBAR", SBS_VERT, GF_CHILD_VSCROLL);
      makeChild(window, "STATIC", 0, GF_CHILD_SIZE_BOX);
    } else {
      destroyChild(window, GF_CHILD_VSCROLL);
      destroyChild(window, GF_CHILD_SIZE_BOX);
    }
    return;
  }
  // Relies on the five child ids being consecutive, 1 to 5.
  for (int id = GF_CHILD_HSCROLL_LEFT; id <= GF_CHILD_SIZE_BOX; ++id) destroyChild(window, id);
  if (report->splitCursor != 0) DestroyCursor(report->splitCursor);
  report->splitCursor = 0;
  report->splitX = 0;
}
