// The string formatter: runs a string section of a compiled display format
// over a text, one character per @ position, the whole text for [GENERAL].
#include "format/format_output.h"
#include "format/format_sections.h"
#include "format/value_format.h"

COLORREF fmtFormatString(char* out, int size, const DisplayFormat* format, const char* text, int choice) {
  FormatOutput output(out, size);
  const uint8_t wanted = fmtChoiceMarker(choice, FMT_MARKER_ZERO);
  const DisplayFormat* section = fmtFindSection(FormatFamily::String, format, wanted);
  if (section == nullptr) {
    if (choice == FMT_CHOICE_VALUE && text != nullptr) output.putText(text);
    return 0;
  }
  COLORREF colour = 0;
  const char* next = text;
  for (const DisplayFormat* p = section; *p != 0 && *p != StringCode::END;
       p += fmtElementLength(FormatFamily::String, p)) {
    switch (*p) {
      case StringCode::CHARACTER:
        output.put(next != nullptr && *next != '\0' ? *next++ : ' ');
        break;
      case StringCode::GENERAL:
        if (text != nullptr) output.putText(text);
        break;
      case StringCode::COLOUR_OPEN:
        colour = fmtColourValue(p);
        break;
      default:
        output.put(static_cast<char>(*p));
        break;
    }
  }
  return colour;
}
