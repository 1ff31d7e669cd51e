// The control's edit slots: one entry per distinct set of in-place edit
// windows (the edit over the current cell and, for the drop-down styles, the
// list or child report that drops down under it). Columns whose edit windows
// would be identical share a slot; the use count says how many do. The
// table is the report's `editSlots`, a pool block of entries that grows one
// entry at a time; a column keeps the number of its slot.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ColumnObject;
struct ObjectRecord;
struct ReportObject;

struct EditSlot {
  uint32_t windowStyle;  // the edit's style; with exStyle, styleFlags and color the sharing key
  uint32_t exStyle;
  HWND edit;      // 0 for check box and radio slots and where nothing is edited
  HWND dropDown;  // the list of a drop-down list, the child control of a drop-down child report
  WNDPROC savedProc;  // the edit's class procedure, which the subclass passes messages on to
  uint32_t styleFlags;  // the column's edit-style flags
  int16_t dropDownWidth;  // a drop-down child's width in percent of the cell, else 0
  HBRUSH brush;     // the background brush, or 0
  COLORREF color;   // the cell background
  int16_t useCount;  // 0 marks a free entry
};

struct EditSlotTable {
  int16_t count;
  EditSlot* entries;
};

// The window property naming an edit's slot index (a drop-down child's holds
// its owning control's window instead).
constexpr char kEditSlotProperty[] = "gfprop";

// The first edit window id: slot index + 10.
constexpr int kEditIdBase = 10;

// The number of entries in the table (free ones included).
int16_t gfEditSlotCount(const ReportObject* report);

// Entry `index`, or null outside the table.
EditSlot* gfEditSlotAt(ReportObject* report, int index);

// The slot index `column` is edited with, -1 for none; and setting it.
int16_t gfColumnSlotIndex(const ColumnObject* column);
void gfColumnSetSlotIndex(ColumnObject* column, int16_t index);

// The slot of column object `object`, or null when it has none.
EditSlot* gfEditSlotOf(ReportObject* report, const ObjectRecord* object);

// The control's current slot (`currentEditSlot`), or null.
EditSlot* gfEditCurrentSlot(ReportObject* report);

// The column object of the current cell, or null.
ColumnObject* gfEditCurrentColumn(ReportObject* report);

// The edit-style code (low byte) of `flags`.
inline uint32_t gfEditStyleCode(uint32_t flags) { return flags & 0xFF; }

// A column's edit-style flags as the slots see them: 0 counts as an
// editable drop-down list when its table column has a values list, else as
// a plain edit.
uint32_t gfEditColumnFlags(const ReportObject* report, const ColumnObject* column);

// The flags that stand for a column's edit-style word of 0: an editable
// drop-down list when its table column has a values list, else an edit.
uint32_t gfEditDefaultFlags(const ReportObject* report, const ColumnObject* column);

// True when `edit` is the static child of a drop-down that may not be
// typed in.
bool gfEditIsStatic(HWND edit);

// The length of the text in the current edit, 0 without one.
int gfEditTextLength(ReportObject* report);
