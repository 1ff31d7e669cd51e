// The key table: which navigation each key asks for, and what the host
// hears when the move runs against an edge.
#include "control/input/key_down.h"

#include "control/cursor/move_cursor.h"
#include "control/edit_text/accept_text.h"
#include "control/input/input_state.h"
#include "control/notify/notify_parent.h"
#include "control/window/control_messages.h"
#include "control/window/control_style.h"
#include "format/edit_style/check_clicks.h"
#include "format/edit_style/check_values.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"

namespace {

struct Modifiers {
  bool shift;
  bool control;
  bool alt;
  bool none() const { return !shift && !control && !alt; }
};

Modifiers modifiers() {
  return Modifiers{GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0};
}

bool rowHighlight(const ReportObject* report) { return (report->windowStyle & GFCS_ROW_HIGHLIGHT) != 0; }

int32_t currentRow(const ReportObject* report) { return report->table != nullptr ? report->table->currentRow : -1; }

// Tab and Shift+Tab: a column move, and when it is refused (or there are
// no rows) the tab-out notification, which alone makes the key taken. At
// the edge the cell stays but the person is leaving the report, so what
// was typed is taken first; a refused text keeps them in the cell.
int32_t tabOut(ReportObject* report, int16_t code, bool enabled, uint16_t notification) {
  const int16_t refused = gfScrollRequest(report, code, 0);
  if (refused != 0 && gfAcceptText(report, nullptr) == 0) return 1;
  if ((refused != 0 || gfInputRowCount(report) == 0) && enabled) {
    gfNotifyParent(report, notification);
    return 1;
  }
  return refused;
}

// A row move; refused, the edge notification when it is enabled; otherwise
// a row-highlight control tells the host the row moved.
void rowMove(ReportObject* report, int16_t code, bool edgeEnabled, uint16_t edge) {
  const int16_t refused = gfScrollRequest(report, code, 0);
  if (refused != 0 && edgeEnabled) {
    gfNotifyParent(report, edge);
  } else if (rowHighlight(report)) {
    gfNotifyParent(report, GFN_ROWMOVED);
  }
}

bool firstRowUpEnabled(const ReportObject* report) { return (report->eventMaskB & GFMASKB_FIRSTROWUP) != 0; }
bool lastRowDownEnabled(const ReportObject* report) { return (report->eventMaskB & GFMASKB_LASTROWDOWN) != 0; }

// Steps the current radio-button column to the previous or next value.
int32_t stepRadio(ReportObject* report, int step) {
  RECT cell{};
  if (gfInputCurrentCellRect(report, &cell) == 0) return 0;
  return gfDrawCheckCellActivate(report, &gfInputCurrentColumn(report)->head, &cell, step, step);
}

// Up, Down, Left and Right without modifiers. `backward` for Up and Left;
// `radioAnyRows` for Left and Right, which step radio buttons whatever the
// number of rows.
int32_t arrow(ReportObject* report, bool backward, bool horizontal) {
  if (gfInputInPreview(report)) {
    const UINT message = horizontal ? WM_HSCROLL : WM_VSCROLL;
    const WPARAM code = backward ? (horizontal ? SB_LINELEFT : SB_LINEUP) : (horizontal ? SB_LINERIGHT : SB_LINEDOWN);
    SendMessage(report->window, message, code, 0);
    return 0;
  }
  const bool radio = gfInputCurrentStyleCode(report) == EDITSTYLE_RADIOBUTTONS;
  if (radio && (horizontal || gfInputRowCount(report) == 1)) return stepRadio(report, backward ? RADIO_PREVIOUS : RADIO_NEXT);
  if (backward) {
    rowMove(report, GF_NAV_PRIOR_ROW, firstRowUpEnabled(report), GFN_FIRSTROWUP);
  } else {
    rowMove(report, GF_NAV_NEXT_ROW, lastRowDownEnabled(report), GFN_LASTROWDOWN);
  }
  return 0;
}

int32_t enter(ReportObject* report, Modifiers held) {
  if ((report->eventMask & GFMASK_ENTER) != 0 && gfNotifyParent(report, GFN_ENTER) != 0) return 1;
  if (held.shift) {
    if (gfScrollRequest(report, GF_NAV_PRIOR_ROW, 0) != 0 && firstRowUpEnabled(report)) {
      gfNotifyParent(report, GFN_FIRSTROWUP);
    }
  } else if (held.none()) {
    if (gfScrollRequest(report, GF_NAV_NEXT_ROW, 0) != 0 && lastRowDownEnabled(report)) {
      gfNotifyParent(report, GFN_LASTROWDOWN);
    }
  }
  return 0;
}

// Home and End without modifiers: a row-highlight control goes to the first
// or last row and says so when the row changed; another control goes to the
// first or last column of the row.
int32_t homeOrEnd(ReportObject* report, bool home) {
  if (!rowHighlight(report)) return gfScrollRequest(report, home ? GF_NAV_FIRST_COLUMN : GF_NAV_LAST_COLUMN, 0);
  const int32_t before = currentRow(report);
  const int16_t refused = gfScrollRequest(report, home ? GF_NAV_FIRST_ROW : GF_NAV_LAST_ROW, 0);
  if (currentRow(report) != before) gfNotifyParent(report, GFN_ROWMOVED);
  return refused;
}

}  // namespace

int32_t gfWinKeyDown(ReportObject* report, int virtualKey, LPARAM) {
  const Modifiers held = modifiers();
  switch (virtualKey) {
    case VK_TAB:
      if (held.shift) {
        return tabOut(report, GF_NAV_PRIOR_COLUMN, (report->eventMask & GFMASK_BACKTABOUT) != 0, GFN_BACKTABOUT);
      }
      if (held.control || held.alt) return 0;
      return tabOut(report, GF_NAV_NEXT_COLUMN, (report->eventMaskB & GFMASKB_TABOUT) != 0, GFN_TABOUT);
    case VK_RETURN: return enter(report, held);
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
      if (!held.none()) return 0;
      return arrow(report, virtualKey == VK_UP || virtualKey == VK_LEFT, virtualKey == VK_LEFT || virtualKey == VK_RIGHT);
    case VK_PRIOR:
    case VK_NEXT:
      if (!held.none()) return 0;
      return gfScrollRequest(report, virtualKey == VK_PRIOR ? GF_NAV_PRIOR_PAGE : GF_NAV_NEXT_PAGE, 0);
    case VK_HOME:
    case VK_END:
      if (held.control) return gfScrollRequest(report, virtualKey == VK_HOME ? GF_NAV_FIRST_ROW : GF_NAV_LAST_ROW, 0);
      if (!held.none()) return 0;
      return homeOrEnd(report, virtualKey == VK_HOME);
    case VK_ESCAPE:
      if (held.none()) SendMessage(report->window, GFM_REFRESHEDIT, 0, 0);
      return 0;
    default: return 0;
  }
}
