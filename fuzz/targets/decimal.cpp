// Decimal text from anywhere: two values, one per line. Each that converts
// writes text that converts back to the same value, and so does every result
// of the arithmetic between them that has one.
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"

namespace {

// The value's text converts back to the value itself.
void expectTextRoundTrip(const DEC& value, const char* what) {
  char text[DEC_TEXT_SIZE];
  fuzzCheck(shDecToText(text, &value) != nullptr, what);
  DEC again{};
  fuzzCheck(CONVASCIITODECIMAL(&again, text) != nullptr, what);
  fuzzCheck(shDecCompare(&again, &value) == 0, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzzText(data, size);
  const size_t newline = text.find('\n');
  const std::string first = text.substr(0, newline);
  const std::string second = newline == std::string::npos ? "" : text.substr(newline + 1);
  DEC a{};
  DEC b{};
  if (CONVASCIITODECIMAL(&a, first.c_str()) == nullptr) return 0;
  expectTextRoundTrip(a, "a converted value writes text that converts back to it");
  if (CONVASCIITODECIMAL(&b, second.c_str()) == nullptr) return 0;
  using Operation = DEC* (*)(DEC*, const DEC*, const DEC*);
  for (Operation operation : {Operation{shDecAdd}, Operation{shDecSubtract}, Operation{shDecMultiply},
                              Operation{shDecDivide}, Operation{shDecMod}, Operation{shDecMin}}) {
    DEC result{};
    if (operation(&result, &a, &b) != nullptr) expectTextRoundTrip(result, "a result writes text that converts back");
  }
  DEC rounded{};
  const int16_t places = static_cast<int16_t>(size % 20);
  if (shDecRound(&rounded, &a, places) != nullptr) expectTextRoundTrip(rounded, "a rounded value converts back");
  return 0;
}
