// The calls expression functions make into the layers above the expression
// engine: Describe() asks the property interface, GetText() the control's
// edit, LookUpDisplay() the code tables of composite reports. The engine
// fills the table in where it starts (gfEngineConnectLayers), so that this
// library links nothing above itself.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

struct ExprReportCalls {
  // gfDescribe: the answer to a request for the control of a window, a pool
  // text of that control, or null. Null when not filled in: Describe() then
  // answers the null string.
  char* (*describe)(HWND window, const char* request) = nullptr;
  // gfEditGetText: the open edit's text in its column's data form, a pool
  // text of the control, or null. Null when not filled in: GetText() then
  // answers the null string.
  char* (*editText)(ReportObject* control) = nullptr;
  // gfItemDisplayText: the display text of an item into a buffer of `size`
  // bytes. Null when not filled in: LookUpDisplay() then answers the empty
  // text.
  void (*itemDisplayText)(ReportObject* report, char* buffer, int size, int32_t row, int16_t column) = nullptr;
};

// The one table every evaluation calls through.
ExprReportCalls& exprReportCalls();
