// Check-box states and cycling, and the radio-button grid and its picks.
#include "format/edit_style/check_values.h"

#include <cstring>
#include <strings.h>

#include "composite/code_table.h"
#include "model/records/object_record.h"

namespace {

// A null value matches no text, not even an empty one, so a style value left undefined is skipped
// by the comparisons below.
bool sameText(const char* value, const char* text) { return value != nullptr && std::strcmp(value, text) == 0; }

bool sameTextAnyCase(const char* value, const char* text) {
  return value != nullptr && strcasecmp(value, text) == 0;
}

const char* orNoText(const char* value) { return value != nullptr ? value : ""; }

}  // namespace

// The on value is tested first, so it wins when two of the style's values are the same text.
CheckState gfCheckStateOf(const EditStyleCheckBox* style, const char* text) {
  if (sameText(style->on, text)) return CHECK_ON;
  if (sameText(style->off, text)) return CHECK_OFF;
  if (sameText(style->other, text)) return CHECK_OTHER;
  return style->off != nullptr ? CHECK_OFF : CHECK_ON;
}

// With on "Y", off "N" and other "?", clicks run Y, N, ?, Y: "?" matches neither test and falls
// through to the last return.
const char* gfCheckNextValue(const EditStyleCheckBox* style, const char* text) {
  if (sameTextAnyCase(style->on, text)) return orNoText(style->off);
  if (sameTextAnyCase(style->off, text)) return orNoText(style->other != nullptr ? style->other : style->on);
  return orNoText(style->on);
}

bool gfRadioGridOf(const CodeTable* table, int columns, const RECT& cell, RadioGrid* grid) {
  if (table == nullptr || table->count < 2 || columns <= 0) return false;
  grid->count = table->count;
  grid->columns = columns;
  // Rounds up so that a part-filled last column still counts: 5 entries in 2 columns give (5 + 1)
  // / 2 = 3 rows.
  grid->rows = (grid->count + columns - 1) / columns;
  grid->slotWidth = (cell.right - cell.left) / columns;
  grid->slotHeight = (cell.bottom - cell.top) / grid->rows;
  // Both sizes must be positive because gfRadioPickedIndex divides by them.
  return grid->slotWidth > 0 && grid->slotHeight > 0;
}

// Entries run down a column first: with 3 rows, index 4 stands in column 1, row 1.
RECT gfRadioSlotRect(const RadioGrid& grid, const RECT& cell, int index) {
  const int left = cell.left + (index / grid.rows) * grid.slotWidth;
  const int top = cell.top + (index % grid.rows) * grid.slotHeight;
  return {left, top, left + grid.slotWidth, top + grid.slotHeight};
}

int gfRadioSelectedIndex(const CodeTable* table, const char* text) {
  for (int index = 0; index < table->count; ++index) {
    if (sameText(table->entries[index]->data, text)) return index;
  }
  return table->count;
}

int gfRadioPickedIndex(const RadioGrid& grid, const RECT& cell, int current, int x, int y) {
  const int n = grid.count;
  if (x == RADIO_PREVIOUS && y == RADIO_PREVIOUS) return current >= 1 && current <= n - 1 ? current - 1 : 0;
  // With nothing selected the first entry is taken; the last entry returns itself, which the
  // caller treats as no change.
  if (x == RADIO_NEXT && y == RADIO_NEXT) {
    if (current >= n) return 0;
    return current < n - 1 ? current + 1 : current;
  }
  if (x == RADIO_INDEX) return y;
  // The reverse of gfRadioSlotRect. With 5 entries in 3 rows, the empty slot at column 1, row 2
  // gives 5, which the caller rejects as outside the entries.
  return (y - cell.top) / grid.slotHeight + ((x - cell.left) / grid.slotWidth) * grid.rows;
}
