// The texts the HTML export writes, and what makes report data safe in
// them: row values, titles and names are escaped for HTML, and font face
// names lose every character that could end a CSS declaration, block or
// the style element, so that a downloaded report cannot put markup or
// script into the exported page.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_buffer.h"

// One of the export's two texts, with the heap and tag it grows in.
struct HtmlText {
  PoolHeap* heap;
  uint32_t tag;
  TextBuffer* buffer;

  // Appends `text` as it stands (the export's own markup).
  void append(const char* text) const;
  // Appends a signed number in decimal ("%li").
  void appendNumber(long value) const;
  // Appends `text` (null: nothing) with &, <, >, " and ' written as
  // character references.
  void appendEscaped(const char* text) const;
};

// `face` (null: "") without the characters that could close a quoted CSS
// string, a declaration or a block, or the style element itself: ; { } < >
// both quotes, the backslash and control characters.
std::string gfCssFontName(const char* face);
