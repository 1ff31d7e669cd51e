// What Describe and Modify ask of the report control above them beyond the
// view and cell tables of the painting layer: scrolling and splitting, the
// tab order, the edit slots, edit children and code tables of columns,
// progress notices, the selection's data, and freeing a report that has no
// window. The
// control fills the table in (gfCtlInstallLayerCalls), so this library links
// nothing above itself; until then each entry does nothing.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct CodeTable;
struct ObjectRecord;
struct ReportObject;

// What Modify needs of a column's edit slot: its edit window, its list or
// drop-down child window, whether its edit mask spins, and whether it is the
// current slot. All empty when the column has no slot.
struct PropsEditSlot {
  HWND edit = 0;
  HWND dropDown = 0;
  bool spins = false;
  bool current = false;
};

struct PropsControlCalls {
  // Scrolls the view vertically to `position` (pixels from the top).
  void (*scrollTo)(ReportObject* report, int32_t position) = [](ReportObject*, int32_t) {};
  // Scrolls the view horizontally to `position`, the right pane's view
  // with `rightPane`.
  void (*scrollHorizontalTo)(ReportObject* report, bool rightPane, int32_t position) =
      [](ReportObject*, bool, int32_t) {};
  // Splits the view into two panes at `x`, on a control whose scroll bars
  // are child windows.
  void (*setSplit)(ReportObject* report, int32_t x) = [](ReportObject*, int32_t) {};
  // The top of `row` in the view's pixels.
  int32_t (*rowTop)(const ReportObject* report, int32_t row) = [](const ReportObject*, int32_t) -> int32_t {
    return 0;
  };
  // Tells the parent how far a long piece of work has come (a message id).
  void (*notifyProgress)(ReportObject* report, UINT messageId) = [](ReportObject*, UINT) {};
  PropsEditSlot (*editSlot)(ReportObject* report, const ObjectRecord* object) =
      [](ReportObject*, const ObjectRecord*) { return PropsEditSlot{}; };
  // A drop-down child's width in percent of the cell, kept in the slot.
  void (*setDropDownWidth)(ReportObject* report, const ObjectRecord* object, int16_t percent) =
      [](ReportObject*, const ObjectRecord*, int16_t) {};
  // Gives the current typing edit the text limit `limit`.
  void (*setEditLimit)(ReportObject* report, int limit) = [](ReportObject*, int) {};
  // Fills the drop-down `list` with the entries of `table` afresh.
  void (*fillList)(ReportObject* report, const CodeTable* table, HWND list) =
      [](ReportObject*, const CodeTable*, HWND) {};
  // Makes the edit children of column `object` again.
  void (*recreateEditChildren)(ReportObject* report, ObjectRecord* object) = [](ReportObject*, ObjectRecord*) {};
  // Empties the code table of `column` of the control `window`.
  void (*clearCodeTable)(HWND window, int16_t column) = [](HWND, int16_t) {};
  // Takes column `object` (number `column`) out of the tab order of `window`.
  void (*leaveTabOrder)(HWND window, int16_t column, ObjectRecord* object) = [](HWND, int16_t, ObjectRecord*) {};
  // Gives column `object` tab sequence `sequence` (0: no tab stop).
  void (*setTabSequence)(ReportObject* report, ObjectRecord* object, int16_t sequence) =
      [](ReportObject*, ObjectRecord*, int16_t) {};
  // Sorts the tab-walk list again.
  void (*sortTabOrder)(ReportObject* report) = [](ReportObject*) {};
  // Takes `object` out of every selected range before it is freed.
  void (*forgetSelected)(ReportObject* report, ObjectRecord* object) = [](ReportObject*, ObjectRecord*) {};
  // The selected cells' data as a new pool text of the report the caller
  // frees, or null.
  char* (*selectedData)(ReportObject* report) = [](ReportObject*) -> char* { return nullptr; };
  // Frees a report that has no window.
  void (*destroyReport)(ReportObject* report) = [](ReportObject*) {};
};

// The one table Describe and Modify call through.
PropsControlCalls& propsControlCalls();
