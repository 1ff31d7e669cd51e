// The pieces the display-format compilers share: the bounded code writer,
// key reading and the colour names.
#include "format/format_compiler.h"

#include <cstring>

#include "format/display_format.h"

namespace {

// Longest key name; a longer one is an unknown key.
constexpr size_t MAX_KEY_NAME = 19;

// The value is kept as decimal text because a compiled colour group holds digits, so a named
// colour is written the same way as a typed number. BLUE is 255 * 65536 = 16711680.
struct NamedColour {
  const char* name;
  const char* digits;  // the COLORREF value, red in the low byte, in decimal
};

constexpr NamedColour NAMED_COLOURS[] = {
    {"BLACK", "0"},          {"BLUE", "16711680"}, {"CYAN", "16776960"}, {"GREEN", "65280"},
    {"MAGENTA", "16711935"}, {"RED", "255"},       {"WHITE", "16777215"}, {"YELLOW", "65535"},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

const NamedColour* findNamedColour(const FormatKey& key) {
  if (key.colourDigits) return nullptr;
  for (const NamedColour& colour : NAMED_COLOURS) {
    if (fmtKeyIs(key, colour.name)) return &colour;
  }
  return nullptr;
}

}  // namespace

bool FormatCodeWriter::putText(const char* text) {
  for (; *text != '\0'; ++text) {
    if (!put(static_cast<uint8_t>(*text))) return false;
  }
  return true;
}

// The first character alone decides the kind of key, so "25x]" is a bad colour and not an unknown
// name. An empty key "]" is valid with a text length of 0 and then matches no name. "RED]" gives a
// text length of 3 and a length of 4.
int fmtReadKey(const char* text, FormatKey* key) {
  key->colourDigits = isDigit(text[0]);
  key->text = text;
  size_t n = 0;
  for (; text[n] != ']'; ++n) {
    if (text[n] == '\0') return FMT_UNEXPECTED_END;
    if (key->colourDigits && !isDigit(text[n])) return FMT_BAD_COLOUR;
    if (!key->colourDigits && n == MAX_KEY_NAME) return FMT_UNKNOWN_KEY;
  }
  key->textLength = n;
  key->length = n + 1;
  return FMT_VALID;
}

bool fmtTextIs(const char* text, size_t length, const char* expected) {
  // Equal lengths are required first, which keeps the index into the expected text within its
  // bounds.
  if (std::strlen(expected) != length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (asciiUpper(text[i]) != expected[i]) return false;
  }
  return true;
}

bool fmtKeyIs(const FormatKey& key, const char* expected) {
  return !key.colourDigits && fmtTextIs(key.text, key.textLength, expected);
}

bool fmtIsColourKey(const FormatKey& key) { return key.colourDigits || findNamedColour(key) != nullptr; }

// RED becomes the opening code, '2', '5', '5' and the closing code, five bytes in all. When the
// buffer fills midway the group stays unfinished in it, so a false result must end the compile.
bool fmtPutColour(FormatCodeWriter& code, const FormatKey& key, uint8_t open, uint8_t close) {
  if (!code.put(open)) return false;
  if (const NamedColour* colour = findNamedColour(key)) {
    if (!code.putText(colour->digits)) return false;
  } else {
    for (size_t i = 0; i < key.textLength; ++i) {
      if (!code.put(static_cast<uint8_t>(key.text[i]))) return false;
    }
  }
  return code.put(close);
}
