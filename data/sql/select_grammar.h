// The token reading of the graphic select syntax: keyword tables searched
// without regard to case, and the items "KEYWORD = value" of a clause.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/text/lexer.h"

struct SqlKeyword {
  char keyword[20];
  int16_t id;
};

// The id of `word` in a table sorted by keyword (compared without regard to
// case), or -1.
int sqlFindKeyword(const SqlKeyword* table, std::size_t count, const std::string& word);
template <std::size_t N>
int sqlFindKeyword(const SqlKeyword (&table)[N], const std::string& word) {
  return sqlFindKeyword(table, N, word);
}

// The kind of the next token, which stays pending.
int16_t sqlPeekKind(TokenStream* lexer);
// Takes the next token when it is of `kind`, its text in `text` (when
// given); false, the token left pending, otherwise.
bool sqlTake(TokenStream* lexer, int16_t kind, std::string* text = nullptr);
// Takes "=" (an operator token of that text); false otherwise.
bool sqlTakeEquals(TokenStream* lexer);
// Releases the tokens still pending and the lexer.
void sqlCloseLexer(TokenStream* lexer);
