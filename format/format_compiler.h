// What the three display-format compilers share: the bounded writer of the
// code string, the reading of a [key] and the colour names every family
// knows. Used only by the compilers in this folder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/format_codes.h"

// Writes a code string into a caller buffer of `size` bytes, counting every
// byte, the terminator included, against it. Once a byte does not fit the
// writer is full and takes nothing more: the compile then ends with
// FMT_TOO_LARGE.
class FormatCodeWriter {
 public:
  FormatCodeWriter(DisplayFormat* out, uint32_t size) : out_(out), size_(size) {}

  // Appends one byte; false when it does not fit.
  bool put(uint8_t byte) {
    if (length_ >= size_) return false;
    out_[length_++] = byte;
    return true;
  }

  // Appends the bytes of a NUL-terminated text; false when they do not fit.
  bool putText(const char* text);

  // The bytes written so far, for the rewrites a compiler makes in place.
  DisplayFormat* code() { return out_; }
  uint32_t length() const { return length_; }

 private:
  DisplayFormat* out_;
  uint32_t size_;
  uint32_t length_ = 0;
};

// A key read after its `[`: a colour value's digits or a key name, pointing
// into the format text.
struct FormatKey {
  bool colourDigits;
  const char* text;  // the digits or the name, not NUL-terminated
  size_t textLength;
  size_t length;     // characters read, `]` included
};

// Reads the key that starts just after a `[` at `text`, up to its `]`.
// Returns FMT_VALID and fills `key`; FMT_BAD_COLOUR when digits are followed
// by anything but a digit or `]`; FMT_UNKNOWN_KEY for a name of more than 19
// characters; FMT_UNEXPECTED_END when the text ends first.
int fmtReadKey(const char* text, FormatKey* key);

// True when the `length` characters at `text` are `expected` (upper case)
// without regard to ASCII letter case.
bool fmtTextIs(const char* text, size_t length, const char* expected);

// True when the key is a name, and that name is `expected` (upper case)
// without regard to ASCII letter case.
bool fmtKeyIs(const FormatKey& key, const char* expected);

// True when the key is a colour: digits, or one of the names BLACK, BLUE,
// CYAN, GREEN, MAGENTA, RED, WHITE and YELLOW in any case.
bool fmtIsColourKey(const FormatKey& key);

// Writes the colour group of a colour key: `open`, the decimal digits of the
// colour value, `close`. False when the writer is full.
bool fmtPutColour(FormatCodeWriter& code, const FormatKey& key, uint8_t open, uint8_t close);
