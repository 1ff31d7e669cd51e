// The string display-format compiler: @ positions, the [GENERAL] key,
// colours and literals. Unlike the other two it never complains about where
// the text ends: what it has written stands.
#include <cstring>

#include "format/display_format.h"
#include "format/format_compiler.h"

namespace {

// Compiles a string format in one pass, writing code bytes as it reads. A section marker is
// written when the first character of a section arrives, and each following character becomes a
// position code, a key's code or a literal byte. The first failed write or bad key stops the loop,
// and its result is returned. The marker and section state live in the object, so an instance
// serves one compile.
class StringCompiler {
 public:
  StringCompiler(DisplayFormat* out, uint32_t size) : code_(out, size) {}

  int compile(const char* text);

 private:
  int put(uint8_t byte) { return code_.put(byte) ? FMT_VALID : FMT_TOO_LARGE; }
  int key(const char* text, size_t* pos);

  FormatCodeWriter code_;
  // Starts one below the first marker because compile() increments before it writes.
  uint8_t marker_ = FMT_MARKER_ZERO - 1;
  bool inSection_ = false;
};

int StringCompiler::compile(const char* text) {
  int result = FMT_VALID;
  size_t pos = 0;
  while (result == FMT_VALID && text[pos] != '\0') {
    if (!inSection_) {
      if (++marker_ > FMT_MARKER_FIFTH) return FMT_TOO_MANY_SECTIONS;
      inSection_ = true;
      if (put(marker_) != FMT_VALID) return FMT_TOO_LARGE;
    }
    const char c = text[pos++];
    switch (c) {
      case ';':
        // The next section opens when another character follows, so "@;" gives 29, 1, 5, 5 without
        // a second marker.
        inSection_ = false;
        result = put(StringCode::END);
        break;
      case '@':
        result = put(StringCode::CHARACTER);
        break;
      case '[':
        result = key(text, &pos);
        break;
      case '\'':
        // Inside quotes ";" and "@" are plain literals, and a missing closing quote simply ends
        // the run at the terminator.
        while (result == FMT_VALID && text[pos] != '\0' && text[pos] != '\'') {
          result = put(static_cast<uint8_t>(text[pos++]));
        }
        if (text[pos] == '\'') ++pos;
        break;
      case '\\':
        if (text[pos] != '\0') result = put(static_cast<uint8_t>(text[pos++]));
        break;
      default:
        result = put(static_cast<uint8_t>(c));
        break;
    }
  }
  // Written even when no section was opened: an empty text compiles to END and the terminator.
  if (result == FMT_VALID) result = put(StringCode::END);
  if (result == FMT_VALID) result = put(0);
  return result;
}

// A key after its `[`; a key the text ends inside is dropped.
int StringCompiler::key(const char* text, size_t* pos) {
  FormatKey key;
  const int result = fmtReadKey(text + *pos, &key);
  if (result == FMT_UNEXPECTED_END) {
    *pos = std::strlen(text);
    return FMT_VALID;
  }
  if (result != FMT_VALID) return result;
  *pos += key.length;
  if (fmtIsColourKey(key)) {
    return fmtPutColour(code_, key, StringCode::COLOUR_OPEN, StringCode::COLOUR_CLOSE) ? FMT_VALID : FMT_TOO_LARGE;
  }
  if (fmtKeyIs(key, "GENERAL")) return put(StringCode::GENERAL);
  return FMT_UNKNOWN_KEY;
}

}  // namespace

int fmtCompileStringFormat(DisplayFormat* out, const char* text, uint32_t size) {
  StringCompiler compiler(out, size);
  return compiler.compile(text != nullptr ? text : "");
}
