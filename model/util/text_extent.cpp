// Text measuring over the GDI's text extents.
#include "model/util/text_extent.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"

namespace {

// Measures text in the font currently selected into the device context. gfModelTextExtent takes
// one of three paths: line by line for a text with a CR, a stripped copy for a text with
// mnemonics, or the text as it stands. Each path ends in measureRun, and nothing is kept between
// calls.
constexpr std::size_t MNEMONIC_TEXT_LIMIT = 256;

SIZE measureRun(HDC dc, const char* text, std::size_t length) {
  const DWORD extent = GetTextExtent(dc, text, static_cast<int>(length));
  return SIZE{LOWORD(extent), HIWORD(extent)};
}

void measureLines(HDC dc, const char* text, SIZE* size) {
  int widest = 0;
  int tallest = 0;
  int lines = 0;
  for (const char* line = text;;) {
    ++lines;
    const char* end = std::strchr(line, '\r');
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - line) : std::strlen(line);
    const SIZE extent = measureRun(dc, line, length);
    widest = std::max(widest, static_cast<int>(extent.cx));
    tallest = std::max(tallest, static_cast<int>(extent.cy));
    if (end == nullptr) break;
    line = end + 1;
  }
  size->cx = widest;
  // A CR at the very end opens one more, empty line: "a\r" counts as two lines, so its height is
  // twice the tallest.
  size->cy = tallest * lines;
}

// The text as a menu or label shows it: "&x" is x, "&&" is "&".
std::size_t stripMnemonicsInto(const char* text, char* out) {
  std::size_t length = 0;
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at == '&') {
      // The next character decides: "a&&b&c" becomes "a&bc" with length 4, and a lone ampersand at
      // the end is dropped.
      if (at[1] != '&') continue;
      ++at;
    }
    out[length++] = *at;
  }
  out[length] = '\0';
  return length;
}

}  // namespace

int16_t gfModelLineHeight(HDC dc) {
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  return static_cast<int16_t>(metrics.tmHeight + metrics.tmExternalLeading);
}

void gfModelTextExtent(HDC dc, const char* text, SIZE* size, int stripMnemonics) {
  if (text == nullptr) {
    *size = SIZE{0, 0};
    return;
  }
  const std::size_t length = std::strlen(text);
  // Tested before the mnemonics, so ampersands in a text of several lines are measured as they
  // stand.
  if (length > 1 && std::strchr(text, '\r') != nullptr) {
    measureLines(dc, text, size);
    return;
  }
  if (stripMnemonics != 0 && length < MNEMONIC_TEXT_LIMIT && std::strchr(text, '&') != nullptr) {
    // Stripping never lengthens a text, so at most 255 characters and the terminator go in here.
    char shown[MNEMONIC_TEXT_LIMIT];
    *size = measureRun(dc, shown, stripMnemonicsInto(text, shown));
    return;
  }
  *size = measureRun(dc, text, length);
}
