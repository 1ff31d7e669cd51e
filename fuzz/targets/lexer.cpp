// The lexer over any text: every token is read up to the end, each one
// moves the lexer on, lines only grow, and nothing outlives the heap.
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzStartEngine();
  const std::string text = fuzzText(data, size);
  const ResourceLedger ledger;
  PoolHeap* heap = shPoolCreate(0);
  const AllocMark mark = shPoolNewTag(heap);
  TokenStream* tokens = shLexCreate(heap, mark, text.c_str());
  uint32_t previousLine = 1;
  // Every token but the end takes at least one byte of the text, so the
  // loop ends; one turn more than the text has bytes is a lexer that stalls.
  size_t turns = 0;
  Token* end;
  while ((end = shLexNextToken(tokens, LEX_END)) == nullptr) {
    fuzzCheck(++turns <= text.size() + 1, "every token moves the lexer on");
    fuzzCheck(tokens->pendingIndex >= 0, "a token is pending after a scan");
    fuzzCheck(shLexLine(tokens) >= previousLine, "lines only move forward");
    previousLine = shLexLine(tokens);
    shLexAccept(tokens, LEX_ANY);
  }
  shLexRelease(tokens, end);
  shLexDestroy(tokens);
  shPoolFreeTag(heap, mark);
  shPoolDestroy(heap);
  ledger.expectUnchanged("lexing");
  return 0;
}
