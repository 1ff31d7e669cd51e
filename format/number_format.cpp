// The number formatter: runs a number section of a compiled display format
// over a double, a real or a decimal. The value is rounded to the section's
// decimal places (half away from zero), turned into a digit record, and the
// section's elements then take their digits from it.
#include "format/format_output.h"
#include "format/format_sections.h"
#include "format/locale.h"
#include "format/number_digits.h"
#include "format/value_format.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"

namespace {

constexpr FormatFamily NUMBER = FormatFamily::Number;

// Zeros and hashes of a placeholder group from its stored counts; a group cut
// short by the terminator counts none.
int zerosOf(const DisplayFormat* element) { return element[1] != 0 ? element[1] - 1 : 0; }
int hashesOf(const DisplayFormat* element) { return element[1] != 0 && element[2] != 0 ? element[2] - 1 : 0; }

// What a section needs to be known before its value is converted.
struct SectionPlan {
  uint8_t header = NumberCode::HEADER_PLAIN;
  int headerCount = 1;
  int places = 0;          // decimal places the value is rounded to
  bool placesKnown = false;
  bool freeDigits = false;  // no rounding to places before conversion
  COLORREF colour = 0;
};

SectionPlan planSection(const DisplayFormat* section, bool isDecimal, const DEC& decimal) {
  SectionPlan plan;
  plan.header = section[0];
  plan.headerCount = section[1];
  plan.freeDigits = plan.header == NumberCode::HEADER_SCIENTIFIC;
  for (const DisplayFormat* p = section + 2; *p != 0 && *p != NumberCode::END; p += fmtElementLength(NUMBER, p)) {
    switch (*p) {
      case NumberCode::DECIMALS:
      case NumberCode::MANTISSA_DECIMALS:
        if (!plan.placesKnown) plan.places = zerosOf(p) + hashesOf(p);
        plan.placesKnown = true;
        if (*p == NumberCode::MANTISSA_DECIMALS) plan.freeDigits = true;
        break;
      case NumberCode::MANTISSA_GROUPED:
      case NumberCode::MANTISSA_INTEGER:
        plan.freeDigits = true;
        break;
      case NumberCode::GENERAL:
        if (!plan.placesKnown) plan.places = isDecimal ? shDecScale(&decimal) : 6;
        plan.placesKnown = true;
        if (!isDecimal) plan.freeDigits = true;
        break;
      case NumberCode::COLOUR_OPEN:
        plan.colour = fmtColourValue(p);
        break;
      default:
        break;
    }
  }
  return plan;
}

// Runs the elements of one section over a digit record.
class SectionWriter {
 public:
  SectionWriter(FormatOutput& output, DigitRecord& digits, bool isZero, bool minusDue, int places)
      : out_(output), record_(digits), isZero_(isZero), minusDue_(minusDue), places_(places),
        fractionZeros_(digits.decpt < 1 ? -digits.decpt : 0) {}

  void run(const DisplayFormat* section, int headerCount, bool freeDigits);

 private:
  void integerDigits(int zeros, bool grouped);
  void decimalDigits(int zeros, int hashes);
  void mantissaDigits(int zeros, int hashes, bool grouped);
  void mantissaDecimals(int zeros, int hashes);
  void putExponent(int exponent, int zeros);
  void prepareDigitMask(int positions);
  void maskDigits(int count);
  void general(bool freeDigits);
  void minusIfDue() {
    if (minusDue_) out_.put('-');
  }
  template <typename CharacterAt>
  void putInteger(int length, bool grouped, CharacterAt characterAt);

  FormatOutput& out_;
  DigitRecord& record_;
  const bool isZero_;
  const bool minusDue_;
  const int places_;
  const LocaleSettings& locale_ = fmtLocale();
  int cursor_ = 0;  // the next digit of the record
  int fractionZeros_;  // zeros between the point and the first digit, still to show
  int mantissaDigits_ = 0;
  char mask_[256];  // filled by prepareDigitMask before any 23 reads it
  int maskLength_ = 0;
  int maskCursor_ = 0;
};

void SectionWriter::run(const DisplayFormat* section, int headerCount, bool freeDigits) {
  if (section[0] == NumberCode::HEADER_DIGIT_MASK) prepareDigitMask(headerCount - 1);
  for (const DisplayFormat* p = section + 2; *p != 0 && *p != NumberCode::END; p += fmtElementLength(NUMBER, p)) {
    switch (*p) {
      case NumberCode::GROUPED_INTEGER:
      case NumberCode::INTEGER:
        integerDigits(zerosOf(p), *p == NumberCode::GROUPED_INTEGER);
        break;
      case NumberCode::DECIMALS:
        decimalDigits(zerosOf(p), hashesOf(p));
        break;
      case NumberCode::DECIMAL_POINT:
        out_.putSeparator(locale_.decimalSeparator);
        break;
      case NumberCode::MANTISSA_GROUPED:
      case NumberCode::MANTISSA_INTEGER:
        mantissaDigits(zerosOf(p), hashesOf(p), *p == NumberCode::MANTISSA_GROUPED);
        break;
      case NumberCode::MANTISSA_DECIMALS:
        mantissaDecimals(zerosOf(p), hashesOf(p));
        break;
      case NumberCode::EXPONENT_SIGN:
        out_.put(record_.decpt < 0 ? '-' : '+');
        break;
      case NumberCode::EXPONENT_MINUS:
        if (record_.decpt < 0) out_.put('-');
        break;
      case NumberCode::EXPONENT_DIGITS:
        putExponent(record_.decpt, zerosOf(p));
        break;
      case NumberCode::MASK_POSITIONS:
        maskDigits(zerosOf(p) + hashesOf(p));
        break;
      case NumberCode::GENERAL:
        general(freeDigits);
        break;
      case NumberCode::COLOUR_OPEN:
      case NumberCode::ENGLISH:
        break;
      default:
        out_.put(static_cast<char>(*p));
        break;
    }
  }
}

// Writes `length` integer characters, with the thousands separator after
// every one whose place from the right is a multiple of three but the last.
template <typename CharacterAt>
void SectionWriter::putInteger(int length, bool grouped, CharacterAt characterAt) {
  for (int i = 0; i < length && !out_.full(); ++i) {
    out_.put(characterAt(i));
    const int place = length - 1 - i;
    if (grouped && place > 0 && place % 3 == 0) out_.putSeparator(locale_.thousandsSeparator);
  }
}

void SectionWriter::integerDigits(int zeros, bool grouped) {
  minusIfDue();
  const int digits = record_.decpt < 1 ? 0 : record_.decpt;
  const int padding = zeros > digits ? zeros - digits : 0;
  const int first = cursor_;
  putInteger(padding + digits, grouped, [&](int i) { return i < padding ? '0' : record_.digit(first + i - padding); });
  cursor_ += digits;
}

void SectionWriter::decimalDigits(int zeros, int hashes) {
  if (record_.decpt >= 1 && cursor_ < record_.decpt) cursor_ = record_.decpt;
  for (; fractionZeros_ > 0 && zeros + hashes > 0; --fractionZeros_) {
    out_.put('0');
    if (zeros > 0) {
      --zeros;
    } else {
      --hashes;
    }
  }
  for (; zeros > 0; --zeros) out_.put(record_.digit(cursor_++));
  int significant = record_.count;
  while (significant > cursor_ && record_.digits[significant - 1] == '0') --significant;
  for (; hashes > 0 && cursor_ < significant; --hashes) out_.put(record_.digits[cursor_++]);
}

void SectionWriter::mantissaDigits(int zeros, int hashes, bool grouped) {
  mantissaDigits_ = zeros + hashes;
  fmtRoundDigits(&record_, mantissaDigits_ + places_);
  if (!isZero_) record_.decpt = static_cast<int16_t>(record_.decpt - mantissaDigits_);
  minusIfDue();
  putInteger(mantissaDigits_, grouped, [&](int i) { return record_.digit(i); });
  cursor_ = mantissaDigits_;
}

void SectionWriter::mantissaDecimals(int zeros, int hashes) {
  if (cursor_ < mantissaDigits_) cursor_ = mantissaDigits_;
  for (; zeros > 0; --zeros) out_.put(record_.digit(cursor_++));
  for (; hashes > 0 && cursor_ < record_.count; --hashes) out_.put(record_.digits[cursor_++]);
}

// The exponent's absolute value in decimal, padded with zeros to `zeros`
// digits.
void SectionWriter::putExponent(int exponent, int zeros) {
  char text[8];
  int rest = exponent < 0 ? -exponent : exponent;
  int length = 0;
  do {
    text[length++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest > 0);
  out_.putRepeated('0', zeros - length);
  while (length > 0) out_.put(text[--length]);
}

// The value's integer digits as a string of exactly `positions` digits: zeros
// on the left when it is shorter, its first digits when it is longer.
void SectionWriter::prepareDigitMask(int positions) {
  maskLength_ = positions;
  const int digits = record_.decpt < 1 ? 0 : record_.decpt;
  const int padding = positions > digits ? positions - digits : 0;
  for (int i = 0; i < positions; ++i) mask_[i] = i < padding ? '0' : record_.digit(i - padding);
}

void SectionWriter::maskDigits(int count) {
  for (; count > 0 && maskCursor_ < maskLength_; --count) out_.put(mask_[maskCursor_++]);
}

void SectionWriter::general(bool freeDigits) {
  if (record_.sign == '-') out_.put('-');
  if (isZero_) {
    out_.put('0');
    return;
  }
  const int decpt = record_.decpt;
  if (freeDigits && (decpt > 16 || decpt < -4)) {
    out_.put(record_.digit(0));
    out_.putSeparator(locale_.decimalSeparator);
    if (record_.count > 1) {
      for (int i = 1; i < record_.count; ++i) out_.put(record_.digits[i]);
    } else {
      out_.put('0');
    }
    out_.put('E');
    const int exponent = decpt - 1;
    out_.put(exponent < 0 ? '-' : '+');
    putExponent(exponent, 0);
    return;
  }
  if (decpt < 1) {
    out_.put('0');
    out_.putSeparator(locale_.decimalSeparator);
    out_.putRepeated('0', -decpt);
    for (int i = 0; i < record_.count; ++i) out_.put(record_.digits[i]);
    return;
  }
  for (int i = 0; i < decpt && !out_.full(); ++i) out_.put(record_.digit(i));
  if (record_.count > decpt) {
    out_.putSeparator(locale_.decimalSeparator);
    for (int i = decpt; i < record_.count; ++i) out_.put(record_.digits[i]);
  }
}

// The largest magnitude a DEC holds, with the given sign: what a percent
// whose scaling overflows shows, as an infinite double shows the largest
// double.
DEC largestDecimal(int sign) {
  DEC largest{};
  largest.flags = sign < 0 ? DEC_NEGATIVE : 0;
  for (uint16_t& word : largest.magnitude) word = 0xFFFF;
  return largest;
}

}  // namespace

COLORREF gfFormatNumber(char* out, int size, const DisplayFormat* format, const void* value, int choice,
                        bool isDecimal, bool isReal) {
  FormatOutput output(out, size);
  double number = 0.0;
  float real = 0.0f;
  DEC decimal;
  shDecZero(&decimal);
  int sign = 0;
  if (isDecimal) {
    if (value != nullptr) decimal = *static_cast<const DEC*>(value);
    sign = shDecSign(&decimal);
    // A decimal the DEC routines refuse (a scale out of range) is no number:
    // it shows as a null value, not as the sign routine's error code.
    if (sign < -1) {
      shDecZero(&decimal);
      sign = 0;
      choice = FMT_CHOICE_NULL;
    }
  } else if (isReal) {
    if (value != nullptr) real = *static_cast<const float*>(value);
    sign = (real > 0) - (real < 0);
  } else {
    if (value != nullptr) number = *static_cast<const double*>(value);
    sign = (number > 0) - (number < 0);
  }

  const uint8_t byValue = sign > 0 ? FMT_MARKER_POSITIVE : sign < 0 ? FMT_MARKER_NEGATIVE : FMT_MARKER_ZERO;
  const uint8_t wanted = fmtChoiceMarker(choice, byValue);
  const DisplayFormat* section = fmtFindSection(NUMBER, format, wanted);
  bool minusDue = false;
  if (section == nullptr && (wanted == FMT_MARKER_NEGATIVE || wanted == FMT_MARKER_ZERO)) {
    section = fmtFindSection(NUMBER, format, FMT_MARKER_POSITIVE);
    minusDue = wanted == FMT_MARKER_NEGATIVE;
  }
  if (section == nullptr || section[0] == 0 || section[1] == 0) return 0;

  const SectionPlan plan = planSection(section, isDecimal, decimal);
  const bool percent = plan.header == NumberCode::HEADER_PERCENT;
  const bool isZero = sign == 0;
  DigitRecord digits;
  if (isDecimal) {
    if (percent) {
      DEC hundred;
      DEC scaled;
      shDecFromShort(&hundred, 100);
      if (shDecMultiply(&scaled, &decimal, &hundred) != nullptr) {
        decimal = scaled;
      } else {
        decimal = largestDecimal(sign);
      }
    }
    DEC rounded;
    const int16_t places = plan.freeDigits ? shDecScale(&decimal) : static_cast<int16_t>(plan.places);
    if (shDecRound(&rounded, &decimal, places) != nullptr) decimal = rounded;
    fmtDigitsFromDecimal(&digits, &decimal);
  } else if (isReal) {
    if (isZero) real = 0.0f;
    if (percent) real *= 100.0f;
    if (!plan.freeDigits) real = fmtRoundRealPlaces(real, plan.places);
    fmtDigitsFromReal(&digits, real);
  } else {
    if (isZero) number = 0.0;
    if (percent) number *= 100.0;
    double units = 0.0;
    if (!plan.freeDigits && fmtRoundDoubleUnits(number, plan.places, &units)) {
      fmtDigitsFromUnits(&digits, units, plan.places);
    } else {
      fmtDigitsFromDouble(&digits, number);
    }
  }

  SectionWriter writer(output, digits, isZero, minusDue, plan.places);
  writer.run(section, plan.headerCount, plan.freeDigits);
  return plan.colour;
}

COLORREF fmtFormatDouble(char* out, int size, const DisplayFormat* format, double value, int choice) {
  return gfFormatNumber(out, size, format, &value, choice, false, false);
}

COLORREF fmtFormatReal(char* out, int size, const DisplayFormat* format, const float* value, int choice) {
  return gfFormatNumber(out, size, format, value, choice, false, true);
}

COLORREF fmtFormatDecimal(char* out, int size, const DisplayFormat* format, const DEC* value, int choice) {
  return gfFormatNumber(out, size, format, value, choice, true, false);
}
