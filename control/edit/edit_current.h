// The windows and edit style of the current cell, wherever they come from:
// the column's edit slot, or in query mode the query edit and the sort
// row's field and list.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ColumnObject;
struct ReportObject;

struct CurrentEdit {
  ColumnObject* column;  // null: no current column (the rest is empty)
  int16_t slotIndex;     // the column's slot, -1 none
  HWND edit;
  HWND dropDown;
  uint32_t flags;     // edit-style flags
  bool queryEdit;     // the query edit (or the sort row's field) serves the cell
  bool sortRow;       // the cell is on the query sort row
};

CurrentEdit gfEditCurrent(ReportObject* report);

// The WM_COMMAND id of the current cell's edit children: 7 on the query
// sort row, else its slot index + 10.
WPARAM gfEditCommandId(const CurrentEdit& current);
