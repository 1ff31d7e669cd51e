// Element lengths and section search over compiled display formats.
#include "format/format_sections.h"

#include "format/value_format.h"

namespace {

// Bytes from `element` up to and including `close`, or up to the terminator.
size_t colourGroupLength(const DisplayFormat* element, uint8_t close) {
  size_t n = 1;
  while (element[n] != 0 && element[n] != close) ++n;
  // An unclosed group ends before the terminator, so a walk that adds this length lands on the NUL
  // and stops.
  return element[n] == close ? n + 1 : n;
}

// The code and up to `operands` following bytes, stopping at the terminator.
size_t withOperands(const DisplayFormat* element, size_t operands) {
  // Counts are stored plus one and so are never 0; a NUL here can only be the end of the code.
  size_t n = 1;
  while (n <= operands && element[n] != 0) ++n;
  return n;
}

bool isMarker(FormatFamily family, uint8_t byte) {
  // Dates and strings must start at 29, because 28 is the end-of-section byte of date formats and
  // would otherwise be taken for a marker.
  const uint8_t first = family == FormatFamily::Number ? FMT_MARKER_POSITIVE : FMT_MARKER_ZERO;
  return byte >= first && byte <= FMT_MARKER_FIFTH;
}

}  // namespace

size_t fmtElementLength(FormatFamily family, const DisplayFormat* element) {
  const uint8_t code = element[0];
  switch (family) {
    case FormatFamily::Number:
      switch (code) {
        case NumberCode::GROUPED_INTEGER:
        case NumberCode::INTEGER:
        case NumberCode::DECIMALS:
        case NumberCode::MANTISSA_GROUPED:
        case NumberCode::MANTISSA_INTEGER:
        case NumberCode::MANTISSA_DECIMALS:
        case NumberCode::EXPONENT_DIGITS:
        case NumberCode::MASK_POSITIONS:
          return withOperands(element, 2);
        case NumberCode::COLOUR_OPEN:
          return colourGroupLength(element, NumberCode::COLOUR_CLOSE);
        default:
          return 1;
      }
    case FormatFamily::DateTime:
      if (code == DateCode::MICROSECONDS) return withOperands(element, 1);
      if (code == DateCode::COLOUR_OPEN) return colourGroupLength(element, DateCode::COLOUR_CLOSE);
      return 1;
    case FormatFamily::String:
      if (code == StringCode::COLOUR_OPEN) return colourGroupLength(element, StringCode::COLOUR_CLOSE);
      return 1;
  }
  return 1;
}

uint8_t fmtSectionEnd(FormatFamily family) {
  switch (family) {
    case FormatFamily::Number:
      return NumberCode::END;
    case FormatFamily::DateTime:
      return DateCode::END;
    case FormatFamily::String:
      return StringCode::END;
  }
  return 0;
}

// Each section that does not match is crossed element by element up to its end byte, and the
// search resumes at the next marker. The first section with the wanted marker wins.
const DisplayFormat* fmtFindSection(FormatFamily family, const DisplayFormat* code, uint8_t marker) {
  if (code == nullptr) return nullptr;
  const uint8_t end = fmtSectionEnd(family);
  const DisplayFormat* p = code;
  while (*p != 0) {
    if (!isMarker(family, *p)) {
      ++p;
      continue;
    }
    const DisplayFormat* body = p + 1;
    if (*p == marker) return body;
    p = body;
    // The header's count has to be skipped with it: a digit mask of 17 positions stores 18, which
    // is also the end byte of number sections.
    if (family == FormatFamily::Number && *p != 0) p += withOperands(p, 1);  // header and its count
    while (*p != 0 && *p != end) p += fmtElementLength(family, p);
    // The walk may also have stopped at the terminator, which must not be stepped over.
    if (*p == end) ++p;
  }
  return nullptr;
}

COLORREF fmtColourValue(const DisplayFormat* group) {
  COLORREF value = 0;
  // The closing code and the terminator are not digits, so either one ends the number. "255"
  // builds up as 2, 25, 255.
  for (const DisplayFormat* p = group + 1; *p >= '0' && *p <= '9'; ++p) value = value * 10 + (*p - '0');
  return value;
}

uint8_t fmtChoiceMarker(int choice, uint8_t valueMarker) {
  switch (choice) {
    case FMT_CHOICE_VALUE:
      return valueMarker;
    case FMT_CHOICE_NULL:
      return FMT_MARKER_NULL;
    case FMT_CHOICE_FIFTH:
      return FMT_MARKER_FIFTH;
    default:
      // No section has marker 0, so a search with this result finds nothing and returns null.
      return 0;
  }
}
