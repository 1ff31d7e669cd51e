// wsprintf's conversions, written into a bounded output.
#include "platform/user/wsprintf.h"

#include <cstdint>
#include <string>

namespace {

// The text being built, cut at the limit.
class Output {
 public:
  // Once the limit is reached, characters are dropped but formatting goes on, so later conversions
  // still take their arguments. The one place kept free is for the closing NUL.
  void put(char c) {
    if (text_.size() < WSPRINTF_LIMIT - 1) text_ += c;
  }
  void put(const std::string& piece) {
    for (char c : piece) put(c);
  }
  // `body` padded to `width` with `fill`, on the right when `left`. A zero
  // fill goes after a sign or hex prefix of length `prefix`.
  void field(const std::string& body, int width, bool left, char fill, std::size_t prefix) {
    std::size_t size = body.size();
    // A body as wide as the field or wider gets no padding and is never cut. The comparison comes
    // first because the subtraction is unsigned and would wrap.
    std::size_t padding = width > 0 && static_cast<std::size_t>(width) > size ? width - size : 0;
    // Left alignment wins over zero fill, since zeros on the right would change the number.
    if (left) {
      put(body);
      put(std::string(padding, ' '));
    } else if (fill == '0') {
      // "-42" in a width of 6 with zero fill has prefix 1 and padding 3, which gives "-00042".
      put(body.substr(0, prefix));
      put(std::string(padding, '0'));
      put(body.substr(prefix));
    } else {
      put(std::string(padding, ' '));
      put(body);
    }
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

struct Spec {
  bool left = false;
  bool zero = false;
  bool alternate = false;
  bool isLong = false;
  int width = 0;
  // -1 means no precision was given. That differs from 0, which cuts a string to nothing.
  int precision = -1;
};

// The digits of `value` in `base`, at least `precision` of them.
std::string digits(uint32_t value, unsigned base, bool upper, int precision) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string result;
  // The body runs at least once, so 0 gives "0" even with a precision of 0.
  do {
    result.insert(result.begin(), set[value % base]);
    value /= base;
  } while (value != 0);
  if (precision >= 0 && static_cast<int>(result.size()) < precision)
    result.insert(0, static_cast<std::size_t>(precision) - result.size(), '0');
  return result;
}

// Writes one integer conversion of type d, i, u, x or X.
void integer(Output& out, const Spec& spec, char type, va_list& arguments) {
  // The list comes in by reference, so the next conversion goes on after this argument. The short
  // form reads a full int, as variadic calls promote, and keeps its low 16 bits: -1 under %u
  // prints 65535.
  uint32_t raw = spec.isLong ? static_cast<uint32_t>(va_arg(arguments, LONG))
                             : static_cast<uint16_t>(va_arg(arguments, int));
  bool isSigned = type == 'd' || type == 'i';
  bool negative = false;
  uint32_t magnitude = raw;
  if (isSigned) {
    // The sign is taken at the argument's own width, so 40000 under %d prints -25536. The 64-bit
    // type lets the lowest 32-bit value be negated without overflow.
    int64_t value = spec.isLong ? static_cast<int32_t>(raw) : static_cast<int16_t>(raw);
    negative = value < 0;
    magnitude = static_cast<uint32_t>(negative ? -value : value);
  }
  bool hex = type == 'x' || type == 'X';
  std::string prefix = negative ? "-" : (hex && spec.alternate && raw != 0 ? (type == 'X' ? "0X" : "0x") : "");
  std::string body = prefix + digits(magnitude, hex ? 16 : 10, type == 'X', spec.precision);
  // A precision turns zero fill off: %06.3d of 7 prints three spaces and "007".
  out.field(body, spec.width, spec.left, spec.zero && spec.precision < 0 ? '0' : ' ', prefix.size());
}

}  // namespace

int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments) {
  if (!buffer) return 0;
  Output out;
  va_list remaining;
  // A va_list parameter may have decayed to a pointer where the type is an array. This local copy
  // is a true va_list that integer() can take by reference.
  va_copy(remaining, arguments);
  for (const char* at = format ? format : ""; *at; ++at) {
    if (*at != '%') {
      out.put(*at);
      continue;
    }
    Spec spec;
    ++at;
    // Flags may come in any order and repeat. A leading 0 is taken here, so %08d means zero fill
    // and width 8.
    for (;; ++at) {
      if (*at == '-') spec.left = true;
      else if (*at == '0') spec.zero = true;
      else if (*at == '#') spec.alternate = true;
      else break;
    }
    while (*at >= '0' && *at <= '9') spec.width = spec.width * 10 + (*at++ - '0');
    if (*at == '.') {
      spec.precision = 0;
      ++at;
      while (*at >= '0' && *at <= '9') spec.precision = spec.precision * 10 + (*at++ - '0');
    }
    if (*at == 'l' || *at == 'L') {
      spec.isLong = true;
      ++at;
    }
    char type = *at;
    // The format ended inside a conversion. Going on would let the loop's ++at step past the NUL.
    if (type == '\0') break;
    switch (type) {
      case 'd': case 'i': case 'u': case 'x': case 'X': integer(out, spec, type, remaining); break;
      case 'c': {
        char c = static_cast<char>(va_arg(remaining, int));
        out.field(std::string(1, c), spec.width, spec.left, ' ', 0);
        break;
      }
      case 's': {
        const char* text = va_arg(remaining, const char*);
        std::string piece = text ? text : "(null)";
        // "%.3s" of "gridform" leaves "gri", and the width then applies to the cut piece.
        if (spec.precision >= 0 && piece.size() > static_cast<std::size_t>(spec.precision)) piece.resize(spec.precision);
        out.field(piece, spec.width, spec.left, ' ', 0);
        break;
      }
      default: out.put(type); break;
    }
  }
  va_end(remaining);
  const std::string& text = out.text();
  // Copying by length keeps a NUL that a %c of 0 put into the text, and the result counts it.
  text.copy(buffer, text.size());
  buffer[text.size()] = '\0';
  return static_cast<int>(text.size());
}

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int written = wvsprintf(buffer, format, arguments);
  va_end(arguments);
  return written;
}
