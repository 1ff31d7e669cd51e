// What report files, import and Save As ask of the report control above
// them: the report a control window holds, accepting and converting text
// as the control's edit does, the drop-down window of a column's edit slot
// and the texts of items as the control gives them. The control fills the
// table in (gfCtlInstallFilesCalls), so this library links nothing above
// itself; until then no window holds a report and no text is taken.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;

// The drop-down window of a column's edit slot and the slot's edit-style
// flags; both 0 when the column has no slot.
struct FilesEditDropDown {
  HWND window = 0;
  uint32_t styleFlags = 0;
};

struct FilesControlCalls {
  // The report record of a report control window, or null.
  ReportObject* (*reportOfWindow)(HWND window) = [](HWND) -> ReportObject* { return nullptr; };
  // Accepts `text` (a pool text of the control, owned by the call; null:
  // the open edit's text) into the current item; 1 when the cell may be left.
  int16_t (*acceptText)(ReportObject* control, char* text) = [](ReportObject*, char*) -> int16_t { return 1; };
  // Converts `text` for (row, column) as the control's edit would: a new
  // typed value, or null when it equals the stored value or is refused
  // (`*ok` 0 only when refused). The text is owned by the call.
  void* (*convertText)(ReportObject* control, char* text, int32_t row, int16_t column, int16_t slot,
                       int16_t* ok) = [](ReportObject*, char*, int32_t, int16_t, int16_t, int16_t* ok) -> void* {
    *ok = 0;
    return nullptr;
  };
  // The edit-style flags of the cell (row, column number) of `object`.
  uint32_t (*editSlotFlags)(const ReportObject* report, int32_t row, int16_t columnNumber,
                            const ObjectRecord* object) = [](const ReportObject*, int32_t, int16_t,
                                                             const ObjectRecord*) -> uint32_t { return 0; };
  FilesEditDropDown (*editDropDown)(ReportObject* report, const ObjectRecord* object) =
      [](ReportObject*, const ObjectRecord*) { return FilesEditDropDown{}; };
  // The text of item (row, column) of the primary buffer as the control
  // gives it to its callers, into a buffer of `size` bytes; its length.
  int32_t (*itemText)(ReportObject* report, int32_t row, int16_t column, char* buffer, int size) =
      [](ReportObject*, int32_t, int16_t, char* buffer, int size) -> int32_t {
    if (size > 0) buffer[0] = '\0';
    return 0;
  };
};

// The one table report files, import and Save As call through.
FilesControlCalls& filesControlCalls();
