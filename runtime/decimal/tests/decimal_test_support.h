// Test helpers for the decimal modules: an exact reader of decimal text that
// does not go through the conversion under test (it takes any scale up to
// 28 and any 80-bit magnitude), the text of a result, and a recorder of the
// codes reported through the error hook.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"

namespace decimal_test {

using u128 = unsigned __int128;

inline DEC makeDec(bool negative, int scale, u128 magnitude) {
  DEC d{};
  d.flags = negative ? DEC_NEGATIVE : 0;
  d.scale = static_cast<int16_t>(scale);
  for (int i = 0; i < 5; ++i) d.magnitude[i] = static_cast<uint16_t>(magnitude >> (16 * i));
  return d;
}

inline u128 magnitudeOf(const DEC& d) {
  u128 magnitude = 0;
  for (int i = 4; i >= 0; --i) magnitude = (magnitude << 16) | d.magnitude[i];
  return magnitude;
}

// "-123.4500" as written, sign and scale kept ("-0.0" keeps its flag).
inline DEC dec(const std::string& text) {
  bool negative = !text.empty() && text[0] == '-';
  u128 magnitude = 0;
  int scale = 0;
  bool fraction = false;
  for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    if (text[i] == '.') {
      fraction = true;
      continue;
    }
    magnitude = magnitude * 10 + static_cast<u128>(text[i] - '0');
    scale += fraction ? 1 : 0;
  }
  EXPECT_LT(magnitude, u128{1} << 80) << text;
  return makeDec(negative, scale, magnitude);
}

inline std::string text(const DEC* d) {
  if (!d) return "null";
  char buffer[DEC_TEXT_SIZE];
  return shDecToText(buffer, d) ? buffer : "invalid";
}

// Records the last code reported through the error hook while it lives.
class ReportedCodes {
 public:
  ReportedCodes() : previous_(shDecSetErrorHook(&record)) { last_ = 0; }
  ~ReportedCodes() { shDecSetErrorHook(previous_); }
  ReportedCodes(const ReportedCodes&) = delete;
  ReportedCodes& operator=(const ReportedCodes&) = delete;

  // The last code since construction or the previous call, then clears it.
  int take() {
    int code = last_;
    last_ = 0;
    return code;
  }

 private:
  static void record(int16_t code, int16_t reserved) {
    EXPECT_EQ(reserved, 0);
    last_ = code;
  }
  static inline int last_ = 0;
  DecErrorHook previous_;
};

}  // namespace decimal_test
