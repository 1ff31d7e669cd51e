// The values behind check-box and radio-button cells: which state a cell
// text shows, which value a click sets next, and how radio buttons stand in
// their grid and which one a click or key chooses.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct CodeTable;
struct EditStyleCheckBox;

enum CheckState { CHECK_OFF, CHECK_ON, CHECK_OTHER };

// The state `text` shows, compared with exact letter case: on, off or other
// by the style's values; any other text is off when an off value exists and
// on when it does not.
CheckState gfCheckStateOf(const EditStyleCheckBox* style, const char* text);

// The value a click sets after `text`, compared without regard to case:
// on -> off; off -> other when the style has one, else on; anything else ->
// on. A value the style leaves undefined comes back as "" (no text).
const char* gfCheckNextValue(const EditStyleCheckBox* style, const char* text);

// Where n radio buttons stand in k columns of a cell: r rows, filled top to
// bottom and then left to right, in slots of the given size.
struct RadioGrid {
  int count;
  int columns;
  int rows;
  int slotWidth;
  int slotHeight;
};

// The grid of `table`'s entries in `columns` columns of `cell`; false (and
// nothing to show) with fewer than two entries, no columns or a slot of no
// width or height.
bool gfRadioGridOf(const CodeTable* table, int columns, const RECT& cell, RadioGrid* grid);

// The slot of entry `index` within `cell`.
RECT gfRadioSlotRect(const RadioGrid& grid, const RECT& cell, int index);

// The index of the first entry whose data text equals `text` (exact case),
// or the entry count when none does.
int gfRadioSelectedIndex(const CodeTable* table, const char* text);

// Keys and points a radio-button cell takes (the x of gfDrawCheckCellActivate).
constexpr int RADIO_PREVIOUS = -1;
constexpr int RADIO_NEXT = -2;
constexpr int RADIO_INDEX = -3;

// The index a click or key picks from `current` (the count when none is
// selected): (RADIO_PREVIOUS or RADIO_NEXT, any y), (RADIO_INDEX, n), or a
// point (x, y) in the cell. The result may lie outside the entries, which
// then means no change.
int gfRadioPickedIndex(const RadioGrid& grid, const RECT& cell, int current, int x, int y);
