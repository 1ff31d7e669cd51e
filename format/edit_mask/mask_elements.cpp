// Splitting a mask into elements.
#include "format/edit_mask/mask_elements.h"

#include <cstring>

#include "format/edit_mask/mask_chars.h"

namespace {

// Turns the record's mask text into a flat list of elements in display order. The text is first
// cut into cells, then each cell becomes a literal or a placeholder, or joins a run of the same
// letter that forms one date or time field. Whether an hour was already met is carried along the
// walk, because it decides how a later M run is read. Each cell belongs to exactly one element, so
// the cell counts add up to the mask's display length.
MaskElementKind fieldKind(char upper, int run, bool hourSeen) {
  switch (upper) {
    case 'Y': return MaskElementKind::Year;
    case 'D': return MaskElementKind::Day;
    case 'J': return MaskElementKind::DayOfYear;
    case 'H': return MaskElementKind::Hour;
    case 'S': return MaskElementKind::Second;
    case 'F': return MaskElementKind::Fraction;
    case 'M':
      if (hourSeen) return MaskElementKind::Minute;
      return run == 3 ? MaskElementKind::MonthName : MaskElementKind::Month;
    default: return MaskElementKind::Placeholder;
  }
}

}  // namespace

std::vector<MaskElement> emMaskElements(const EditMaskRecord* record) {
  std::vector<MaskElement> elements;
  const char* mask = record->maskText != nullptr ? record->maskText : "";
  const std::vector<MaskCell> cells = emMaskCells(mask);
  const bool dateType = emIsDateType(record->valueType);
  const bool twelveHour = (record->modeFlags & EM_MODE_TWELVE_HOUR) != 0;
  bool hourSeen = false;
  for (size_t i = 0; i < cells.size();) {
    const MaskCell& cell = cells[i];
    // The table lookup depends on the value type, so the same letter can be a placeholder in one
    // type and a literal in another.
    if (cell.escaped || emFindMaskChar(cell.character, record->valueType) == nullptr) {
      const bool amPm = !cell.escaped && dateType && twelveHour &&
                        (std::strncmp(mask + cell.maskIndex, "AM/PM", 5) == 0 ||
                         std::strncmp(mask + cell.maskIndex, "am/pm", 5) == 0);
      elements.push_back({amPm ? MaskElementKind::AmPm : MaskElementKind::Literal, cell.character, amPm ? 5 : 1});
      i += amPm ? 5 : 1;
      continue;
    }
    const char upper = emMaskUpper(cell.character);
    // These stay one element per cell, so a string formatter can hand out one character for each.
    if (!dateType || upper == 'X' || upper == '!' || upper == '^') {
      elements.push_back({MaskElementKind::Placeholder, cell.character, 1});
      ++i;
      continue;
    }
    int run = 1;
    // An escaped cell ends the run: "YY~Y" is a two-digit year followed by a literal Y.
    while (i + static_cast<size_t>(run) < cells.size() && !cells[i + static_cast<size_t>(run)].escaped &&
           emMaskUpper(cells[i + static_cast<size_t>(run)].character) == upper) {
      ++run;
    }
    const MaskElementKind kind = fieldKind(upper, run, hourSeen);
    if (kind == MaskElementKind::Hour) hourSeen = true;
    elements.push_back({kind, cell.character, run});
    i += static_cast<size_t>(run);
  }
  return elements;
}
