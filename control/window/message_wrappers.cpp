// The wrappers of the private messages and message delivery to controls.
#include "control/window/message_wrappers.h"

#include <cstring>

#include "composite/nested/nested_rows.h"
#include "control/window/control_classes.h"
#include "control/window/control_messages.h"
#include "control/window/part_dispatch.h"
#include "control/window/window_proc.h"
#include "data/sharing/data_sharing.h"
#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"

namespace {

// Carries messages across control boundaries: into a nested child's context and out again, to the
// control that owns shared rows, to a window's children, and to nested instances that use a given
// transaction. Entering a nested child goes through its link to the parent record, and a
// successful entry has to be matched by gfWinLeaveNested. Direct delivery to a window procedure
// happens only after the window's class and its record have been checked; otherwise SendMessage is
// used. The broadcast passes its parameters to the enumeration callback through a structure on the
// stack.
struct Broadcast {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Returning TRUE keeps the enumeration going whatever the child answered.
BOOL sendToChild(HWND child, LPARAM data) {
  const auto* broadcast = reinterpret_cast<const Broadcast*>(data);
  SendMessage(child, broadcast->message, broadcast->wParam, broadcast->lParam);
  return TRUE;
}

void resetObjectInstances(ReportObject* report, NestedReportObject* object, DbiBlock* transaction) {
  for (int32_t row = 0; row < report->table->primary.count; ++row) {
    NestedChildList* list = nullptr;
    // A row without a slot for nested children is skipped, so rows whose instances were never made
    // cost nothing more.
    if (gfNestedRowSlot(report, report->detail, row, &list, 0) == 0 || list == nullptr) continue;
    // Object numbers start at 1 and the state array at 0, so object 3 is found at index 2. An
    // object numbered beyond the row's list has no instance there.
    const int index = object->number - 1;
    if (index < 0 || index >= list->count || list->states[index] == nullptr) continue;
    ReportObject* child = list->states[index]->child;
    if (child == nullptr || child->table == nullptr || child->table->transaction != transaction) continue;
    gfWinRowApiDispatch(child, child->window, GFM_RESETTRANSOBJECT, 0, reinterpret_cast<LPARAM>(transaction));
  }
}

// Only a live window of the control's own class has a record at window long
// 0 that may be read; another class may keep anything there.
bool isControlWindow(HWND window) {
  // The buffer has one byte more than the class name needs. A longer name that merely begins with
  // the control's class, such as ztgfg60x, therefore keeps its extra character and fails the
  // comparison instead of being cut down to a match.
  char className[sizeof kControlClass + 1] = {};
  if (IsWindow(window) == FALSE || GetClassName(window, className, sizeof className) == 0) return false;
  return std::strcmp(className, kControlClass) == 0;
}

}  // namespace

bool gfWinIsNestedChild(const ReportObject* report) {
  return gfNestIsChild(report);
}

int gfWinEnterNested(ReportObject* report) {
  NestedLink* link = report->nestedLink;
  auto* object = objectAs<NestedReportObject>(link->object);
  if (object == nullptr) return 0;
  ReportObject* entered = gfEnterNestedRow(link->parent, static_cast<int16_t>(object->number - 1), link->parentRow,
                                           object->head.band, &object->head);
  // Entry counts as successful only if the record that became active is the one the message was
  // meant for.
  return entered == report ? 1 : 0;
}

void gfWinLeaveNested(ReportObject* report, bool saveRows) {
  // The rows are saved while the child's context is still entered; after the leave, the child no
  // longer stands for that parent row.
  if (saveRows) gfWinNestedSaveRows(report);
  gfLeaveNestedRow(report);
}

bool gfWinToDataOwner(ReportObject* report, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // An owning window of 0 means that the control holds its own rows. `*result` is then left
  // untouched, so the caller must look at it only after true.
  if (report->table == nullptr || report->table->owningWindow == 0) return false;
  *result = gfSendControlMessage(report->table->owningWindow, message, wParam, lParam);
  return true;
}

void gfWinRefreshSharing(ReportObject* report) {
  if (report->table != nullptr && report->table->shareList != nullptr) gfShareRefreshViews(report);
}

LRESULT gfSendControlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (isControlWindow(window)) {
    const auto* report = reinterpret_cast<const ReportObject*>(GetWindowLong(window, 0));
    if (gfModelIsReport(report) && report->processing != PROCESSING_RICH_TEXT) {
      return GFWINPROC(window, message, wParam, lParam);
    }
  }
  return SendMessage(window, message, wParam, lParam);
}

void gfWinBroadcastToChildren(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Broadcast broadcast{message, wParam, lParam};
  // EnumChildWindows returns only after the last callback, so the address of the local structure
  // stays valid throughout.
  EnumChildWindows(window, sendToChild, reinterpret_cast<LPARAM>(&broadcast));
}

void gfWinResetNestedTrans(ReportObject* report, DbiBlock* transaction) {
  if (report->table == nullptr || report->detail == nullptr) return;
  for (ObjectRecord* object = report->detail->firstObject; object != nullptr; object = object->next) {
    // Objects of other kinds give null here and are passed over.
    if (auto* nested = objectAs<NestedReportObject>(object)) resetObjectInstances(report, nested, transaction);
  }
}
