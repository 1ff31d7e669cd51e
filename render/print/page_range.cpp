// Reading the print page range with the engine's lexer, its date scanning
// off so that "1000-1005" stays two numbers.
#include "render/print/page_range.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "model/records/report_object.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"

namespace {

// The pending token's kind, when it is one of those a range holds: a
// number, an operator (comma or dash) or the end; LEX_ERROR otherwise, the
// token then taken.
int16_t peekKind(TokenStream* lexer, Token** token) {
  for (int16_t kind : {LEX_INTEGER, LEX_OPERATOR, LEX_END}) {
    if ((*token = shLexNextToken(lexer, kind)) != nullptr) return kind;
  }
  shLexAccept(lexer, LEX_ANY);
  *token = nullptr;
  return LEX_ERROR;
}

bool isText(const Token* token, const char* text) { return token != nullptr && std::strcmp(token->text(), text) == 0; }

// Reads the pairs; false at a syntax error.
bool readPairs(TokenStream* lexer, PageRange* range) {
  for (;;) {
    Token* token = nullptr;
    if (peekKind(lexer, &token) != LEX_INTEGER) {
      if (token != nullptr) shLexRelease(lexer, token);
      return false;
    }
    const int32_t first = std::atoi(token->text());
    shLexRelease(lexer, token);
    int32_t last = first;
    const int16_t after = peekKind(lexer, &token);
    const bool dash = after == LEX_OPERATOR && isText(token, "-");
    if (dash) {
      shLexRelease(lexer, token);
      if (peekKind(lexer, &token) != LEX_INTEGER) {
        if (token != nullptr) shLexRelease(lexer, token);
        return false;
      }
      last = std::atoi(token->text());
      shLexRelease(lexer, token);
      range->pairs[range->count++] = {first, last};
      const int16_t next = peekKind(lexer, &token);
      const bool comma = next == LEX_OPERATOR && isText(token, ",");
      if (token != nullptr) shLexRelease(lexer, token);
      if (next == LEX_END) return true;
      if (!comma) return false;
      continue;
    }
    range->pairs[range->count++] = {first, last};
    if (after == LEX_END) {
      shLexRelease(lexer, token);
      return true;
    }
    // A comma ends the pair; anything else also does, and is read past.
    if (after == LEX_INTEGER) {
      shLexPushBack(lexer, token, after);
    } else if (token != nullptr) {
      shLexRelease(lexer, token);
    }
  }
}

}  // namespace

int gfPrintParsePageRange(ReportObject* report, PageRange* range) {
  gfPageRangeFree(report, range);
  const char* text = report->printPageRange;
  if (text == nullptr || text[0] == '\0') return 1;
  const std::size_t length = std::strlen(text);
  range->pairs = static_cast<PageRangePair*>(shPoolAlloc(report->heap, sizeof(PageRangePair) * length, report->allocTag));
  if (range->pairs == nullptr) return 0;
  TokenStream* lexer = shLexCreate(report->heap, report->allocTag, text);
  if (lexer == nullptr) return 0;
  lexer->dateSwitch = 0;
  const bool complete = readPairs(lexer, range);
  shLexDestroy(lexer);
  return complete ? 1 : 0;
}

bool gfPageRangeHolds(const PageRange* range, int32_t page) {
  if (range->count == 0) return true;
  for (int16_t index = 0; index < range->count; ++index) {
    if (range->pairs[index].first <= page && page <= range->pairs[index].last) return true;
  }
  return false;
}

void gfPageRangeFree(ReportObject* report, PageRange* range) {
  if (range->pairs != nullptr) shPoolFree(report->heap, range->pairs);
  range->pairs = nullptr;
  range->count = 0;
}
