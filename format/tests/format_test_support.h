// Helpers of the display-format tests: compiling a text with one of the three
// compilers into a byte vector, and formatting a value through a freshly
// compiled format into a string and its colour.
#pragma once

#include <string>
#include <vector>

#include "format/display_format.h"
#include "format/value_format.h"

using FormatCompiler = int (*)(DisplayFormat* out, const char* text, uint32_t size);

struct CompiledFormat {
  int result;
  std::vector<int> code;  // the bytes before the terminator; empty unless valid
};

inline CompiledFormat compileWith(FormatCompiler compiler, const std::string& text) {
  DisplayFormat buffer[2048];
  CompiledFormat compiled{compiler(buffer, text.c_str(), sizeof buffer), {}};
  if (compiled.result == FMT_VALID) {
    for (const DisplayFormat* p = buffer; *p != 0; ++p) compiled.code.push_back(*p);
  }
  return compiled;
}

struct Formatted {
  std::string text;
  COLORREF colour;
};

// Formats through a format compiled with `compiler`; the output limit is
// `size` characters, and the byte after the limit and its NUL must stay
// untouched.
template <typename FormatCall>
Formatted formatWith(FormatCompiler compiler, const std::string& formatText, int size, FormatCall call) {
  DisplayFormat code[2048];
  if (compiler(code, formatText.c_str(), sizeof code) != FMT_VALID) return {"<format does not compile>", 0};
  const size_t room = static_cast<size_t>(size > 0 ? size : 0) + 1;
  std::vector<char> out(room + 1, '#');
  const COLORREF colour = call(out.data(), size, code);
  if (out[room] != '#') return {"<wrote past its buffer>", colour};
  return {out.data(), colour};
}
