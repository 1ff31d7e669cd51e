// Token reading for the graphic select syntax.
#include "data/sql/select_grammar.h"

#include "platform/kernel/ansi_text.h"

namespace {

// A kind no token has: asking for it scans a token and leaves it pending.
constexpr int16_t kNoTokenKind = -2;

}  // namespace

// Binary search over the half-open range low to high, which is empty when the word is missing or
// count is 0. The table must be sorted in the order lstrcmpi gives; an entry out of place can make
// the search miss words that are there.
int sqlFindKeyword(const SqlKeyword* table, std::size_t count, const std::string& word) {
  std::size_t low = 0;
  std::size_t high = count;
  while (low < high) {
    std::size_t middle = (low + high) / 2;
    int order = lstrcmpi(word.c_str(), table[middle].keyword);
    if (order == 0) return table[middle].id;
    if (order < 0) high = middle;
    else low = middle + 1;
  }
  return -1;
}

// A negative pendingIndex means that no token is waiting. Otherwise nothing is scanned, so
// repeated peeks see the same token.
int16_t sqlPeekKind(TokenStream* lexer) {
  if (lexer->pendingIndex < 0) shLexNextToken(lexer, kNoTokenKind);
  return lexer->pending[lexer->pendingIndex].kind;
}

bool sqlTake(TokenStream* lexer, int16_t kind, std::string* text) {
  if (sqlPeekKind(lexer) != kind) return false;
  Token* token = shLexNextToken(lexer, kind);
  // The text is copied out before the token goes back to the lexer.
  if (text != nullptr) *text = token->text();
  shLexRelease(lexer, token);
  return true;
}

bool sqlTakeEquals(TokenStream* lexer) {
  if (sqlPeekKind(lexer) != LEX_OPERATOR) return false;
  // The operator's text is compared while it is still pending, so any other operator stays there
  // for the caller.
  if (std::string(lexer->pending[lexer->pendingIndex].token->text()) != "=") return false;
  return sqlTake(lexer, LEX_OPERATOR);
}

void sqlCloseLexer(TokenStream* lexer) {
  if (lexer == nullptr) return;
  while (lexer->pendingIndex >= 0) shLexRelease(lexer, lexer->pending[lexer->pendingIndex--].token);
  shLexDestroy(lexer);
}
