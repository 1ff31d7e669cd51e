// The text a column cell shows for its row: the column's name while the
// definition is shown, the criteria text in query mode, else the row's
// value formatted by the column's display format for its data type.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct PaintContext;
struct ReportObject;

// Value kinds besides the data types: a code-table display value and an
// edit-mask text.
constexpr int16_t VALUEKIND_CODE_TABLE = 15;
constexpr int16_t VALUEKIND_EDIT_MASK = 17;

// The bytes a timestamp value holds; it is kept as a fixed-size record that
// need not end with a NUL inside it.
constexpr int kTimestampValueBytes = 32;

// Writes into `buffer` (`size` bytes, at least 1) the display text of column
// object `object` for primary row `row` shown as value kind `valueKind`;
// returns the colour the display format names (0 for none). A null value is
// formatted with the format's null section; a data type without a formatter
// shows an empty text.
COLORREF gfPaintColumnDisplayText(ReportObject* report, ObjectRecord* object, int32_t row, int16_t valueKind,
                                  char* buffer, int size);

// Formats `value` (the stored form of a value of `type`, or null) with the
// column's display format into `buffer`; returns the format's colour.
COLORREF gfPaintFormatColumnValue(ReportObject* report, ObjectRecord* object, uint8_t type, const void* value,
                                  char* buffer, int size);

// The display text of an edit-mask column: the value through the mask of
// the column's edit-mask control, or under the column's display format
// (its colour to `colourOut`) when the column uses its format away from
// its edit, or has no edit-mask control.
void gfPaintEditMaskText(ReportObject* report, PaintContext* paintContext, ObjectRecord* object, const void* value,
                         COLORREF* colourOut, char* buffer, int size);
