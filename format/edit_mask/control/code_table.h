// The code table of an edit-mask control: display texts paired with the data
// texts they stand for, read from "display<TAB>data/display<TAB>data" text
// ("//" is a "/" of a text), the walk the spin steps through, and the
// lookups and type-ahead the control uses.
#pragma once

#include <string>
#include <vector>

struct MaskCodeEntry {
  std::string display;
  std::string data;
  bool hasData;
};

struct MaskCodeTable {
  std::vector<MaskCodeEntry> entries;
  std::vector<int> walk;  // indexes of the entries that have a data text
  int current = -1;       // index into `walk`, -1 when no entry is current
};

// Reads a code-table text; a leading "/" is skipped. Null for a null text.
MaskCodeTable* emParseCodeTable(const char* text);
void emFreeCodeTable(MaskCodeTable* table);

// The display text of the entry whose data is `data` (null: "null!"); null
// when none.
const char* emCodeDisplay(const MaskCodeTable* table, const char* data);
// The data text of the entry whose display is `display` (null: the entry
// whose data is "null!"); null when none.
const char* emCodeData(const MaskCodeTable* table, const char* display);

// The walk position after (up) or before (down) the current one, wrapping;
// the first (up) or last (down) when none is current. -1 for an empty walk.
int emCodeStep(const MaskCodeTable* table, bool up);

// The walk position of the next entry after the current one (else from the
// first) whose display starts with `c` (case-sensitive); -1 when none.
int emCodeTypeAhead(const MaskCodeTable* table, char c);
