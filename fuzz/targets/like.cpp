// LIKE patterns from anywhere (the escape character first, the pattern's
// line, then the text): a pattern compiles or is refused with nothing left in
// the pool, a compiled one matches the text without reading past it, and any
// text matches the pattern that escapes each of its wildcards.
#include <string>

#include "expr/eval/eval_support.h"
#include "expr/eval/like_pattern.h"
#include "fuzz/support/fuzz_support.h"
#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"
#include "runtime/memory/pool_heap.h"

namespace {

ReportObject* fixture = nullptr;

uint32_t livePieces() {
  PoolStats stats{};
  shPoolGetStats(fixture->heap, &stats);
  return stats.livePieces;
}

// Bytes 1 to 4 are the compiled form's own codes, so a text holding them has
// no literal pattern.
bool hasCodeBytes(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 1 && c <= 4) return true;
  }
  return false;
}

std::string literalPattern(const std::string& text, char escape) {
  std::string pattern;
  for (char c : text) {
    if (c == '%' || c == '_' || c == escape) pattern += escape;
    pattern += c;
  }
  return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine();
  char error[256] = "";
  fixture = gfCompile("release 6;\n", error, nullptr);
  fuzzCheck(fixture != nullptr, "an empty report compiles");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (fixture == nullptr) LLVMFuzzerInitialize(nullptr, nullptr);
  if (size == 0) return 0;
  const char escape = static_cast<char>(data[0]) != '\0' ? static_cast<char>(data[0]) : LIKE_DEFAULT_ESCAPE;
  const std::string input = fuzzText(data + 1, size - 1);
  const size_t newline = input.find('\n');
  const std::string pattern = input.substr(0, newline);
  const std::string text = newline == std::string::npos ? "" : input.substr(newline + 1);
  const EvalContext ctx{fixture, 0, fixture->table};
  const uint32_t piecesBefore = livePieces();
  if (char* code = gfLikeCompilePattern(&ctx, pattern.c_str(), escape)) {
    gfLikeMatch(text.c_str(), code);
    shPoolFree(fixture->heap, code);
  }
  if (!hasCodeBytes(text) && escape != '%' && escape != '_') {
    char* code = gfLikeCompilePattern(&ctx, literalPattern(text, escape).c_str(), escape);
    fuzzCheck(code != nullptr, "an escaped text compiles");
    fuzzCheck(gfLikeMatch(text.c_str(), code) == 1, "a text matches its own escaped pattern");
    shPoolFree(fixture->heap, code);
  }
  fuzzCheck(livePieces() == piecesBefore, "patterns give back their pool pieces");
  return 0;
}
