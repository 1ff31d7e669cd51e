// Walking a compiled display format: the length of each element and the
// search for a section by its marker. A walk steps over count bytes and colour
// digits as whole elements, so that a count that happens to equal a marker or
// an end-of-section byte is never taken for one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/format_codes.h"
#include "platform/win_types.h"

enum class FormatFamily { Number, DateTime, String };

// The bytes of the element that starts at `element` (the code itself, its
// count bytes or its colour digits and closing code), never passing the
// terminator.
size_t fmtElementLength(FormatFamily family, const DisplayFormat* element);

// The end-of-section byte of the family.
uint8_t fmtSectionEnd(FormatFamily family);

// The first byte after the marker of the section with marker `marker` in
// `code` (for numbers, its header), or null when the code has no such section
// or is null. The section runs to its end-of-section byte.
const DisplayFormat* fmtFindSection(FormatFamily family, const DisplayFormat* code, uint8_t marker);

// The COLORREF of the colour group whose opening code is at `group`: its
// decimal digits read as a 32-bit value (wrapping, as the digits are not
// checked when compiled).
COLORREF fmtColourValue(const DisplayFormat* group);

// The marker a section choice of the formatters asks for: `valueMarker` for
// choice 0, the null section's for 1, marker 31 for 2; 0 for other choices.
uint8_t fmtChoiceMarker(int choice, uint8_t valueMarker);
