// Resolving the tilde escapes of graph texts.
#include "bgraph/text/text_escapes.h"

#include <algorithm>

namespace {

bool isOctal(char c) { return c >= '0' && c <= '7'; }
bool isDecimal(char c) { return c >= '0' && c <= '9'; }
bool isUpperHex(char c) { return isDecimal(c) || (c >= 'A' && c <= 'F'); }

int hexDigit(char c) { return isDecimal(c) ? c - '0' : c - 'A' + 10; }

// Reads up to `most` digits of `base` accepted by `accepts` from `*p`,
// moving `*p` past them; -1 (nothing read) when the first is not one.
template <typename Accepts>
int readNumber(const char** p, int most, int base, Accepts accepts) {
  int number = -1;
  for (int read = 0; read < most && accepts(**p); ++read, ++*p) {
    const int digit = base == 16 ? hexDigit(**p) : **p - '0';
    number = (number < 0 ? 0 : number) * base + digit;
  }
  return number;
}

// The character a plain letter after a tilde stands for, or 0 when the
// letter is not one of the named escapes.
char namedEscape(char c) {
  switch (c) {
    case 'n':
    case 'N': return '\n';
    case 'r':
    case 'R': return '\r';
    case 't':
    case 'T': return '\t';
    case 'b':
    case 'B': return 8;
    case 'f':
    case 'F':
    case 'v':
    case 'V': return 11;
    default: return 0;
  }
}

// The character of the escape whose first character after the tilde is at
// `*p`, moving `*p` past the escape.
int resolveEscape(const char** p) {
  const char lead = **p;
  if (isDecimal(lead)) return readNumber(p, 3, 10, isDecimal) % 256;
  if (lead == 'o' || lead == 'O') {
    const char* digits = *p + 1;
    const int number = readNumber(&digits, 3, 8, isOctal);
    if (number >= 0) {
      *p = digits;
      return number % 256;
    }
  }
  if (lead == 'h' || lead == 'H') {
    const char* digits = *p + 1;
    const int number = readNumber(&digits, 2, 16, isUpperHex);
    if (number >= 0) {
      *p = digits;
      return number;
    }
  }
  ++*p;
  const char named = namedEscape(lead);
  return static_cast<unsigned char>(named ? named : lead);
}

}  // namespace

std::string bgrResolveTildes(const char* text) {
  std::string resolved;
  if (!text) return resolved;
  for (const char* p = text; *p;) {
    if (*p != '~') {
      resolved += *p++;
      continue;
    }
    ++p;
    if (!*p) break;
    const int character = resolveEscape(&p);
    if (character == 0) break;
    resolved += static_cast<char>(character);
  }
  return resolved;
}

int bgrTextLineCount(const char* text) {
  const std::string resolved = bgrResolveTildes(text);
  return 1 + static_cast<int>(std::count(resolved.begin(), resolved.end(), '\n'));
}
