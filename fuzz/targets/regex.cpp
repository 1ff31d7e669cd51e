// A pattern and a text from anywhere (the pattern's line first): the pattern
// compiles or is refused with a code, growing the buffer as the caller does
// when it is too small; a compiled pattern searches the text, and every
// match it reports lies inside the text.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "runtime/text/regex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzzText(data, size);
  const size_t newline = input.find('\n');
  const std::string pattern = input.substr(0, newline);
  const std::string text = newline == std::string::npos ? "" : input.substr(newline + 1);
  std::vector<BYTE> code(64);
  int16_t result;
  while ((result = shRegexCompile(static_cast<int16_t>(code.size()), pattern.c_str(), code.data())) ==
             REGEX_ERR_BUFFER &&
         code.size() < 16384) {
    code.resize(code.size() * 2);
  }
  if (result != 0) return 0;
  const int matches = shRegexSearch(text.c_str(), code.data());
  fuzzCheck(matches >= 0 && static_cast<size_t>(matches) <= text.size() + 1, "no more matches than positions");
  for (size_t start = 0; start <= text.size(); start += 1 + text.size() / 8) {
    const char* end = shRegexMatch(text.c_str(), text.c_str() + start, code.data());
    fuzzCheck(end == nullptr || (end >= text.c_str() + start && end <= text.c_str() + text.size()),
              "a match ends inside the text");
  }
  return 0;
}
