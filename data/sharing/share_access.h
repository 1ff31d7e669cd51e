// Reaching the table that holds a control's rows, and the value hooks through
// which cell values pass when a table's value-hook word is set. The hooks
// pass every value through unchanged.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;
struct RowRecord;
struct TableRecord;

// The window a share-list item names.
inline HWND gfShareListWindow(void* item) { return static_cast<HWND>(reinterpret_cast<uintptr_t>(item)); }

// The share-list item that names `window`.
inline void* gfShareListItem(HWND window) { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }

// The control's own table, whether or not it shares another's rows.
TableRecord* gfShareControlObject(ReportObject* control);

// The control that holds the rows `control` shows: the control of its
// primary window when it is a secondary, else the control itself; null when
// the primary window has no control any more.
ReportObject* gfShareDataControl(ReportObject* control);

// The table that holds the rows `control` shows (that of gfShareDataControl);
// null as there.
TableRecord* gfShareDataObject(ReportObject* control);

// The value-hook word of the data-owning table, which is then cleared; 0
// when there is no such table.
uint16_t gfShareTakeValueFlag(ReportObject* control);

// Before a value read from a cell is used: the value unchanged.
void* gfShareValueIn(ReportObject* control, int16_t column, uint16_t hook, void* value);

// After the use of a value read from a cell: 1.
int gfShareValueOut(ReportObject* control, int16_t column, uint16_t hook, void* value);

// Stores `value` (or null) into slot `column` of row `row` of `rows`: 1.
int gfShareStoreValue(ReportObject* control, uint16_t hook, RowRecord** rows, int32_t row, int16_t column,
                      void* value);

// Frees a non-null cell value in the pool of the data-owning control (the
// control's own when that is gone).
void gfShareFreeValue(ReportObject* control, int16_t column, uint16_t hook, void* value);
