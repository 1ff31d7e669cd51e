// The number display-format compiler: placeholders, decimal point, percent,
// scientific notation, digit masks, literals, colours and the [CURRENCY],
// [ENGLISH] and [GENERAL] keys, into the byte code the number formatter runs.
#include <cstdio>
#include <cstring>

#include "format/display_format.h"
#include "format/format_compiler.h"
#include "format/format_sections.h"
#include "format/locale.h"
#include "platform/kernel/profile.h"

namespace {

// Counts are stored plus one in a byte, so a group holds at most this many
// placeholders of a kind and a digit mask this many positions.
constexpr uint32_t MAX_COUNT = 254;

bool isPlaceholder(char c) { return c == '#' || c == '0'; }

// The locale's currency patterns: N is "#,##0" with the currency decimals,
// S the currency symbol with every character escaped, so that no character
// of it (a quote, a digit, a placeholder) is read as format code.
void buildCurrencyPatterns(char* positive, char* negative, size_t size) {
  // With two currency digits, number becomes "#,##0.00"; with none it stays "#,##0" and gets no
  // decimal point.
  const LocaleSettings& locale = fmtLocale();
  char number[32] = "#,##0";
  if (locale.currencyDigits > 0) {
    size_t n = std::strlen(number);
    number[n++] = '.';
    // The bound n + 1 < sizeof number keeps one byte free for the terminator, so a large digit
    // count is cut off rather than written past the array.
    for (int i = 0; i < locale.currencyDigits && n + 1 < sizeof number; ++i) number[n++] = '0';
    number[n] = '\0';
  }
  // Two bytes for each byte of the symbol's array leave room for a backslash before every
  // character and for the terminator.
  char s[2 * sizeof locale.currencySymbol];
  size_t n = 0;
  for (const char* p = locale.currencySymbol; *p != '\0'; ++p) {
    s[n++] = '\\';
    s[n++] = *p;
  }
  s[n] = '\0';
  // Placement 0 and any value other than 1 to 3 put the symbol directly before the number.
  switch (locale.currencyPlacement) {
    case 1: std::snprintf(positive, size, "%s%s", number, s); break;
    case 2: std::snprintf(positive, size, "%s %s", s, number); break;
    case 3: std::snprintf(positive, size, "%s %s", number, s); break;
    default: std::snprintf(positive, size, "%s%s", s, number); break;
  }
  // The minus is quoted because a bare '-' would reach otherCharacter, which under country 1 can
  // turn the section into a digit mask. Parentheses need no quotes, since compile takes them as
  // literals.
  switch (locale.negativeCurrency) {
    case 1: std::snprintf(negative, size, "'-'%s%s", s, number); break;
    case 2: std::snprintf(negative, size, "%s'-'%s", s, number); break;
    case 3: std::snprintf(negative, size, "%s%s'-'", s, number); break;
    case 4: std::snprintf(negative, size, "(%s%s)", number, s); break;
    case 5: std::snprintf(negative, size, "'-'%s%s", number, s); break;
    case 6: std::snprintf(negative, size, "%s'-'%s", number, s); break;
    case 7: std::snprintf(negative, size, "%s%s'-'", number, s); break;
    default: std::snprintf(negative, size, "(%s%s)", s, number); break;
  }
}

// Compiles in one pass over text_, writing code as it reads. Elements already written are recoded
// in place when a later character changes their meaning: exponent turns them into mantissa groups,
// switchToDigitMask into mask positions. The text may also grow ahead of pos_ when currency
// inserts a pattern. The text position and marker are never rewound, so an instance serves one
// compile call.
class NumberCompiler {
 public:
  NumberCompiler(DisplayFormat* out, uint32_t size) : code_(out, size) {}

  int compile(const char* text);

 private:
  int startSection();
  int endSection() { return code_.put(NumberCode::END) ? FMT_VALID : FMT_TOO_LARGE; }
  int placeholderGroup();
  int maskPosition();
  int decimalPoint();
  int percent();
  int exponent();
  int key();
  int currency();
  int otherCharacter();
  int switchToDigitMask();
  int literal(char c) { return code_.put(static_cast<uint8_t>(c)) ? FMT_VALID : FMT_TOO_LARGE; }
  int writeGroup(uint8_t element, uint32_t zeros, uint32_t hashes);
  bool exponentFollows() const;
  bool isCountryOne();

  // A section starts with its marker, header and header count, and its elements follow from
  // sectionStart_ + 3. Both accessors need startSection to have put those three bytes; if it
  // fails, compile stops before they are used.
  DisplayFormat& header() { return code_.code()[sectionStart_ + 1]; }
  DisplayFormat& headerCount() { return code_.code()[sectionStart_ + 2]; }
  bool nothingWrittenInSection() const { return code_.length() == sectionStart_ + 3; }

  FormatCodeWriter code_;
  char text_[FMT_NUMBER_TEXT_LIMIT];  // private copy: [CURRENCY] inserts into it
  size_t textLength_ = 0;
  size_t pos_ = 0;
  bool wholeTextIsCurrency_ = false;
  // One below the first marker, because startSection increments it before writing.
  uint8_t marker_ = FMT_MARKER_POSITIVE - 1;
  uint32_t sectionStart_ = 0;
  // True until a decimal point or an exponent is read in the section; it decides whether
  // placeholders form an integer group and whether a period is still allowed.
  bool integerPart_ = true;
  bool integerGroupSeen_ = false;
  bool exponent_ = false;
  bool digitMask_ = false;
  uint32_t maskPositions_ = 0;
  int country_ = -1;  // WIN.INI [intl] iCountry, read when first needed
};

// Each pass of the loop handles the character at pos_ and either moves past it or changes the
// state so that the same character is read differently next time. The first result other than
// FMT_VALID ends the loop and is returned.
int NumberCompiler::compile(const char* text) {
  textLength_ = std::strlen(text);
  if (textLength_ + 1 > sizeof text_) return FMT_INVALID;
  std::memcpy(text_, text, textLength_ + 1);
  // Decided before anything is inserted, because currency changes text_ and its length.
  wholeTextIsCurrency_ = fmtTextIs(text_, textLength_, "[CURRENCY]");
  if (textLength_ == 0) return FMT_UNEXPECTED_END;
  int result = startSection();
  while (result == FMT_VALID && pos_ < textLength_) {
    const char c = text_[pos_];
    // Tested ahead of the digit mask, so a semicolon ends a masked section too. A section must
    // have text after its semicolon: "0;" gives FMT_UNEXPECTED_END, while "0;;0" has an empty
    // middle section and compiles.
    if (c == ';') {
      ++pos_;
      result = endSection();
      if (result == FMT_VALID) result = startSection();
      if (result == FMT_VALID && pos_ == textLength_) result = FMT_UNEXPECTED_END;
      continue;
    }
    // Inside a mask, quotes, backslashes, brackets, periods and percent signs lose their meaning
    // and are written as literals.
    if (digitMask_) {
      ++pos_;
      result = isPlaceholder(c) ? maskPosition() : literal(c);
      continue;
    }
    switch (c) {
      case '#':
      case '0':
        result = placeholderGroup();
        break;
      case '.':
        result = decimalPoint();
        break;
      case '%':
        result = percent();
        break;
      case 'E':
      case 'e':
        result = exponentFollows() ? exponent() : otherCharacter();
        break;
      case '\\':
        if (pos_ + 1 == textLength_) return FMT_UNEXPECTED_END;
        result = literal(text_[pos_ + 1]);
        pos_ += 2;
        break;
      case '\'': {
        // The search starts after the opening quote and stops at the terminator of text_. An empty
        // pair of quotes writes nothing, and a backslash between quotes is an ordinary character.
        const char* close = std::strchr(text_ + pos_ + 1, '\'');
        if (close == nullptr) return FMT_UNEXPECTED_END;
        for (const char* p = text_ + pos_ + 1; p < close && result == FMT_VALID; ++p) result = literal(*p);
        pos_ = static_cast<size_t>(close - text_) + 1;
        break;
      }
      case ':':
      case '$':
      case '+':
      case '(':
      case ')':
      case ' ':
        result = literal(c);
        ++pos_;
        break;
      case '[':
        result = key();
        break;
      default:
        result = otherCharacter();
        break;
    }
  }
  if (result == FMT_VALID) result = endSection();
  // The zero after the last section's END stops readers that walk the code.
  if (result == FMT_VALID && !code_.put(0)) result = FMT_TOO_LARGE;
  return result;
}

// Moves to the next marker and resets the state that belongs to one section. The count byte starts
// at 1, meaning zero placeholders, because a stored 0 would read as a terminator.
int NumberCompiler::startSection() {
  ++marker_;
  if (marker_ > FMT_MARKER_FIFTH) return FMT_TOO_MANY_SECTIONS;
  sectionStart_ = code_.length();
  integerPart_ = true;
  integerGroupSeen_ = false;
  exponent_ = false;
  digitMask_ = false;
  maskPositions_ = 0;
  const bool fits = code_.put(marker_) && code_.put(NumberCode::HEADER_PLAIN) && code_.put(1);
  return fits ? FMT_VALID : FMT_TOO_LARGE;
}

// Collects a run of placeholders into one element that keeps only the two counts, not their order:
// "#,##0" becomes a grouped integer with one zero and three hashes. A second integer group in a
// section, as in "000 0000", makes the section a digit mask instead; pos_ has not moved, so the
// placeholder is read again there.
int NumberCompiler::placeholderGroup() {
  if (integerPart_ && integerGroupSeen_) return switchToDigitMask();
  uint32_t zeros = 0;
  uint32_t hashes = 0;
  bool grouped = false;
  for (; pos_ < textLength_; ++pos_) {
    const char c = text_[pos_];
    if (c == '0') {
      ++zeros;
    } else if (c == '#') {
      ++hashes;
    } else if (integerPart_ && c == ',' && isPlaceholder(text_[pos_ + 1])) {
      // A comma belongs to the group only when a placeholder follows it. Reading one character
      // ahead is within bounds, as the last one is followed by the terminator.
      grouped = true;
    } else {
      break;
    }
  }
  uint8_t element = NumberCode::DECIMALS;
  if (integerPart_) {
    integerGroupSeen_ = true;
    element = grouped ? NumberCode::GROUPED_INTEGER : NumberCode::INTEGER;
  } else if (exponent_) {
    element = NumberCode::EXPONENT_DIGITS;
  }
  return writeGroup(element, zeros, hashes);
}

int NumberCompiler::writeGroup(uint8_t element, uint32_t zeros, uint32_t hashes) {
  // A count of 255 would be stored as 0, which readers take for the end of the code.
  if (zeros > MAX_COUNT || hashes > MAX_COUNT) return FMT_INVALID;
  // Nothing reads the header count of these sections; it saturates rather
  // than wrap to a terminator.
  const uint32_t placeholders = zeros + hashes;
  headerCount() = static_cast<uint8_t>(placeholders < MAX_COUNT ? placeholders + 1 : MAX_COUNT + 1);
  const bool fits = code_.put(element) && code_.put(static_cast<uint8_t>(zeros + 1)) &&
                    code_.put(static_cast<uint8_t>(hashes + 1));
  return fits ? FMT_VALID : FMT_TOO_LARGE;
}

// Writes a group of one zero and no hashes, stored as 2 and 1, so that literals can stand between
// positions. The header count must follow the total, since the formatter prepares that many digits
// before it runs the elements.
int NumberCompiler::maskPosition() {
  if (++maskPositions_ > MAX_COUNT) return FMT_INVALID;
  headerCount() = static_cast<uint8_t>(maskPositions_ + 1);
  const bool fits = code_.put(NumberCode::MASK_POSITIONS) && code_.put(2) && code_.put(1);
  return fits ? FMT_VALID : FMT_TOO_LARGE;
}

int NumberCompiler::decimalPoint() {
  if (!integerPart_) return FMT_TOO_MANY_PERIODS;
  integerPart_ = false;
  ++pos_;
  return code_.put(NumberCode::DECIMAL_POINT) ? FMT_VALID : FMT_TOO_LARGE;
}

// Only a plain section can become a percent, so a second sign or one after an exponent is refused.
// The header makes the formatter multiply by 100, and the literal shows the sign.
int NumberCompiler::percent() {
  if (header() != NumberCode::HEADER_PLAIN) return FMT_BAD_CHARACTER;
  header() = NumberCode::HEADER_PERCENT;
  ++pos_;
  return literal('%');
}

// The third character is read only when the second is a sign, so the lookahead never passes the
// terminator.
bool NumberCompiler::exponentFollows() const {
  const char sign = text_[pos_ + 1];
  return (sign == '+' || sign == '-') && isPlaceholder(text_[pos_ + 2]);
}

// For "0.00E+00", the groups before the letter become mantissa groups, and the zeros after the
// sign, left for the main loop, become exponent digits. The value 1234.5 then shows as 1.23E+03.
int NumberCompiler::exponent() {
  if (header() != NumberCode::HEADER_PLAIN) return FMT_BAD_CHARACTER;
  const char letter = text_[pos_];
  const uint8_t sign = text_[pos_ + 1] == '+' ? NumberCode::EXPONENT_SIGN : NumberCode::EXPONENT_MINUS;
  pos_ += 2;
  if (literal(letter) != FMT_VALID || !code_.put(sign)) return FMT_TOO_LARGE;
  header() = NumberCode::HEADER_SCIENTIFIC;
  integerPart_ = false;
  exponent_ = true;
  DisplayFormat* code = code_.code();
  // Stepping by element length keeps the loop on element codes, so a count byte is never mistaken
  // for one.
  for (uint32_t i = sectionStart_ + 3; i < code_.length(); i += fmtElementLength(FormatFamily::Number, code + i)) {
    switch (code[i]) {
      case NumberCode::GROUPED_INTEGER: code[i] = NumberCode::MANTISSA_GROUPED; break;
      case NumberCode::INTEGER: code[i] = NumberCode::MANTISSA_INTEGER; break;
      case NumberCode::DECIMALS: code[i] = NumberCode::MANTISSA_DECIMALS; break;
      default: break;
    }
  }
  return FMT_VALID;
}

int NumberCompiler::key() {
  FormatKey key;
  int result = fmtReadKey(text_ + pos_ + 1, &key);
  if (result != FMT_VALID) return result;
  // Moves past the key before it is acted on, because currency inserts its pattern at pos_.
  pos_ += 1 + key.length;
  if (fmtIsColourKey(key)) {
    const bool fits = fmtPutColour(code_, key, NumberCode::COLOUR_OPEN, NumberCode::COLOUR_CLOSE);
    return fits ? FMT_VALID : FMT_TOO_LARGE;
  }
  if (fmtKeyIs(key, "CURRENCY")) return currency();
  if (fmtKeyIs(key, "ENGLISH")) return code_.put(NumberCode::ENGLISH) ? FMT_VALID : FMT_TOO_LARGE;
  if (fmtKeyIs(key, "GENERAL")) return code_.put(NumberCode::GENERAL) ? FMT_VALID : FMT_TOO_LARGE;
  return FMT_UNKNOWN_KEY;
}

// Inserts the locale's currency pattern into the private copy right after the
// key, so that it compiles in the key's place.
int NumberCompiler::currency() {
  if (marker_ == FMT_MARKER_NULL || marker_ == FMT_MARKER_FIFTH) return FMT_UNKNOWN_KEY;
  char positive[64];
  char negative[64];
  buildCurrencyPatterns(positive, negative, sizeof positive);
  char pattern[sizeof positive + sizeof negative + 1];
  if (marker_ == FMT_MARKER_NEGATIVE) {
    std::snprintf(pattern, sizeof pattern, "%s", negative);
  } else if (wholeTextIsCurrency_) {
    // A text that is only the key gets a negative section as well; the inserted semicolon makes
    // the main loop start it.
    std::snprintf(pattern, sizeof pattern, "%s;%s", positive, negative);
  } else {
    std::snprintf(pattern, sizeof pattern, "%s", positive);
  }
  const size_t insert = std::strlen(pattern);
  if (textLength_ + insert + 1 > sizeof text_) return FMT_INVALID;
  // The extra byte moves the terminator along with the rest of the text.
  std::memmove(text_ + pos_ + insert, text_ + pos_, textLength_ - pos_ + 1);
  std::memcpy(text_ + pos_, pattern, insert);
  textLength_ += insert;
  return FMT_VALID;
}

bool NumberCompiler::isCountryOne() {
  // Without an iCountry entry the country counts as 1. The value is kept, so the profile is read
  // at most once per compile while it is not negative.
  if (country_ < 0) country_ = static_cast<int>(GetProfileInt("intl", "iCountry", 1));
  return country_ == 1;
}

// A character without a meaning of its own: a literal, except that under
// country 1 it turns the section into a digit mask (a leading minus of the
// negative section excepted).
int NumberCompiler::otherCharacter() {
  const char c = text_[pos_];
  // Anything already written in the section, even a colour, means the minus no longer leads.
  const bool leadingMinus = c == '-' && marker_ == FMT_MARKER_NEGATIVE && nothingWrittenInSection();
  if (!isCountryOne() || leadingMinus) {
    ++pos_;
    return literal(c);
  }
  return switchToDigitMask();
}

// Turns the section into a digit mask: its ungrouped integer groups become
// digit positions, its literals stay; anything else cannot be masked. The
// character that caused the switch is read again as part of the mask.
int NumberCompiler::switchToDigitMask() {
  DisplayFormat* code = code_.code();
  uint32_t positions = 0;
  for (uint32_t i = sectionStart_ + 3; i < code_.length(); i += fmtElementLength(FormatFamily::Number, code + i)) {
    switch (code[i]) {
      case NumberCode::INTEGER:
        code[i] = NumberCode::MASK_POSITIONS;
        // Under country 1, "000-0000" reaches this with three zeros stored as 4 and 1, giving 3
        // positions. The minus is then read again as a literal and four more positions follow, so
        // the header count ends at 8 and 5551234 shows as 555-1234.
        positions += static_cast<uint32_t>(code[i + 1] - 1) + static_cast<uint32_t>(code[i + 2] - 1);
        break;
      case NumberCode::EXPONENT_SIGN:
      case NumberCode::EXPONENT_MINUS:
      case NumberCode::GROUPED_INTEGER:
      case NumberCode::DECIMALS:
      case NumberCode::DECIMAL_POINT:
      case NumberCode::COLOUR_OPEN:
      case NumberCode::ENGLISH:
      case NumberCode::GENERAL:
      case NumberCode::MANTISSA_GROUPED:
      case NumberCode::MANTISSA_INTEGER:
      case NumberCode::MANTISSA_DECIMALS:
      case NumberCode::EXPONENT_DIGITS:
        return FMT_BAD_CHARACTER;
      default:
        break;
    }
  }
  if (positions > MAX_COUNT) return FMT_INVALID;
  digitMask_ = true;
  maskPositions_ = positions;
  header() = NumberCode::HEADER_DIGIT_MASK;
  headerCount() = static_cast<uint8_t>(positions + 1);
  return FMT_VALID;
}

}  // namespace

int gfCompileNumberFormat(DisplayFormat* out, const char* text, uint32_t size) {
  NumberCompiler compiler(out, size);
  // A null text compiles as an empty one, which gives FMT_UNEXPECTED_END.
  return compiler.compile(text != nullptr ? text : "");
}
