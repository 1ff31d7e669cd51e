// What the private messages of a control share: entering a nested child's
// context for its parent row (N), handing a message to the control that
// owns shared rows (S), refreshing the controls that share the rows (R),
// delivering a message to a control, and the broadcasts and transaction
// resets that reach child windows and nested instances.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct DbiBlock;
struct ReportObject;

// True for the record of a nested report's child instance.
bool gfWinIsNestedChild(const ReportObject* report);

// Enters a nested child's context for its current parent row. Nonzero on
// success (the entry is then paired with gfLeaveNestedRow).
int gfWinEnterNested(ReportObject* report);

// The nested wrapper: for a nested child, `body` runs inside the child's
// context (with the changed rows saved back into the parent row afterwards
// when `saveRows` is set) and the message answers 0 when the context cannot
// be entered; for any other control `body` simply runs.
template <typename Body>
LRESULT gfWinNested(ReportObject* report, bool saveRows, Body&& body);

// The shared wrapper: when another control owns the rows this control
// shows, the message goes to that control (gfSendControlMessage), its
// answer lands in `*result` and true is returned; else false.
bool gfWinToDataOwner(ReportObject* report, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// The refresh wrapper: the other controls that share the rows are refreshed.
void gfWinRefreshSharing(ReportObject* report);

// Delivers a private message to `window`: a control window (class
// ztgfg60, its first window long a record tagged "zgf") gets it through
// GFWINPROC directly, except a rich-text control (processing 7); every other
// window, a foreign or stale handle among them, through SendMessage.
LRESULT gfSendControlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends the message to every child window of `window`.
void gfWinBroadcastToChildren(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Disconnects every nested instance of the detail band's nested objects,
// over all primary rows, that is connected through `transaction`.
void gfWinResetNestedTrans(ReportObject* report, DbiBlock* transaction);

// ---- the nested wrapper's body

void gfWinLeaveNested(ReportObject* report, bool saveRows);

template <typename Body>
LRESULT gfWinNested(ReportObject* report, bool saveRows, Body&& body) {
  if (!gfWinIsNestedChild(report)) return body();
  if (gfWinEnterNested(report) == 0) return 0;
  struct Leave {
    ReportObject* report;
    bool saveRows;
    ~Leave() { gfWinLeaveNested(report, saveRows); }
  } leave{report, saveRows};
  return body();
}
