// Finding the control behind a window handle, and the bracket every
// window-handle function runs in: the control found, a nested member's
// context entered, and left again on every way out.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;
struct TableRecord;

// The records a window handle leads to.
struct ApiRecords {
  ReportObject* report;
  TableRecord* table;
};

// Non-zero with the control's records stored in `*records` when `window` is
// a live window whose first window long points to a record that begins with
// the tag "zgf" and a NUL; else 0 (and `*records` is left alone).
int gfApiRecordsFromHwnd(HWND window, ApiRecords* records);

// The ReportObject of `window` under the same tests, or null.
ReportObject* gfApiControlFromHwnd(HWND window);

// True for the control of a nested report instance inside another control.
bool gfApiIsNestedMember(const ReportObject* report);

// The bracket of one window-handle call: finds the control of `window` and,
// for a nested member, enters its context. status() is 0 when the call may
// go on, GF_API_BAD_ARGUMENT when the window is no control or the member
// could not be entered. The destructor leaves an entered context.
class ApiCall {
 public:
  explicit ApiCall(HWND window);
  ~ApiCall();
  ApiCall(const ApiCall&) = delete;
  ApiCall& operator=(const ApiCall&) = delete;

  int16_t status() const { return status_; }
  ReportObject* report() const { return records_.report; }
  TableRecord* table() const { return records_.table; }
  // True when the control is a nested member (whether entered or not).
  bool nested() const { return nested_; }

 private:
  ApiRecords records_{};
  int16_t status_;
  bool nested_ = false;
  bool entered_ = false;
};
