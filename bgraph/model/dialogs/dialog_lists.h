// The name and value lists of the graph's property dialogs: each list
// turns its values into texts of the string table and back, and fills a
// combo box (or list box) in its own order; the rotation texts of angles;
// and the small conversions the dialogs make (data types and list indexes,
// column type names, text-part selectors, quoting for report syntax). The
// dialogs themselves are not part of the system, so nothing calls most of
// these; the texts of most lists are not in the string table, and their
// loaders answer null.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

enum class BgrDialogList {
  LineStyle,        // 5700.., values 0..5
  Alignment,        // 5200.., values 0..2
  LegendPosition,   // 2100.., values 0..4
  FiveWay,          // 2701.., values 1..5
  RoundToUnit,      // 2800.., values 0..9
  GraphStyle,       // 2000.., values 0..3
  FourWay,          // 1800.., values 0..3
  PieLimited,       // 1900.., values 0..2
  ThreeWay,         // 2600.., values 0..2
  FourWayPlain,     // 2900.., values 0..3
  NineWay,          // 4501.., values 1..9
};

// The text of `value` in the list (one shared buffer per list); null for a
// value outside the list or a missing string.
const char* bgrDialogListText(BgrDialogList list, int16_t value);

// The value whose text equals `text` byte for byte; 99 when none (a null
// text too).
int16_t bgrDialogListValue(BgrDialogList list, const char* text);

// Empties the combo box (a list box with `listBox`) and adds the list's
// texts in its order: line styles 5, 0..4; alignments 1, 0, 2; legend
// positions 0, 4, 3, 1, 2; the four-way choice 0, 2, 1, 3; the others in
// value order. 0.
int16_t bgrFillDialogList(BgrDialogList list, HWND control, bool listBox);

// The five-way choice: 1 only with `withFirst`, then 2, 4, 5, 3. The
// nine-way choice: 1, 8, then 2 to 7, or 9 alone with `ninth`. The
// three-way choice limited for pies: 0 alone for the pie family. 0.
int16_t bgrFillFiveWayList(HWND comboBox, bool withFirst);
int16_t bgrFillNineWayList(HWND control, bool listBox, bool ninth);
int16_t bgrFillPieLimitedList(HWND comboBox, int16_t family);

// The round-to units an axis of `dataType` offers (strings 9, numbers 8,
// date-time 1..7 and 0, dates 1..3 and 0, times 4..7 and 0, others 0); the
// text of 9, 8 or 0 is selected and the box enabled but for strings and
// numbers. 0.
int16_t bgrFillRoundToUnitList(HWND comboBox, int16_t dataType);

// The one graph style text of a graph type: 1 for the stacked types, 2 for
// the pies, else 0. 0.
int16_t bgrFillGraphStyleList(HWND comboBox, int16_t graphType);

// The text of an angle in tenths of a degree, brought into 0..3599 by a
// mathematical modulo (-450 is 3150): 0 "(None)", up to 450 "45 Degrees
// Left", up to 1800 "90 Degrees Left", below 3150 "90 Degrees Right", else
// "45 Degrees Right". Null when the string is missing.
const char* bgrRotationText(int32_t angle);

// The angle of a rotation text: 0, 450, 900, 3150 or 2700; -1 for none.
int32_t bgrRotationFromText(const char* text);

// Fills the combo box with the rotation texts of 0, 450, 900, 3150, 2700.
// 0.
int16_t bgrFillRotationList(HWND comboBox);

// List index 0..4 to data type 1..5 (else 0), and back (else 5).
int16_t bgrDataTypeFromIndex(int16_t index);
int16_t bgrIndexFromDataType(int16_t dataType);

// The label report's column type of a data type: "char(255)", "number",
// "datetime", "date" or "time"; null for other types.
const char* bgrColumnTypeText(int16_t dataType);

// A text-part selector: 0..9 kept, anything else 99.
int16_t bgrCheckTextSelector(int16_t selector);

// Copies `text` into `buffer` of `size` bytes with "~" before every double
// quote, NUL-terminated, never writing more than `size` bytes. 0; -1 for a
// null text or buffer, -2 for a size of 0 or less, -3 when the text did not
// fit (the buffer holds the whole characters that did, an escaped quote
// counting as two).
int16_t bgrQuoteForSyntax(const char* text, char* buffer, int32_t size);
