// Keyword tables: the vocabulary of the report source syntax, one sorted
// table per statement or attribute family, shared by the syntax compiler,
// Describe, Modify and the source writer. A lookup turns a word into the id
// the caller switches on (keyword_ids.h).
#pragma once

#include <cstdint>

#include "model/syntax/keyword_ids.h"

struct KeywordEntry {
  const char* keyword;  // upper case: letters, digits, ".", "_"
  int16_t id;           // unique within the table except for synonyms
  uint16_t listed;      // 1 when Describe lists it among the ATTRIBUTES
};

// A sorted array of entries and its count. The tables are constant data.
struct KeywordTable {
  const KeywordEntry* entries;
  uint16_t count;
};

// Orders two words as the tables are sorted: byte by byte, with "A" to "Z"
// folded to lower case and every other byte compared by its unsigned value;
// a word that is a prefix of a longer one comes first. Returns a negative
// number, 0 or a positive number.
constexpr int keywordCompare(const char* left, const char* right) {
  auto fold = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : int{byte};
  };
  for (;; ++left, ++right) {
    const int a = fold(*left);
    const int b = fold(*right);
    if (a != b || a == 0) return a - b;
  }
}

// The binary search behind findKeyword and gfSynFindToken, over any array of
// entries sorted under keywordCompare by their `name` member and carrying an
// `id`: the id of `word`, or -1.
template <typename Entry>
int16_t keywordSearch(const char* word, const Entry* table, uint16_t count, const char* Entry::*name) {
  int low = 0;
  int high = count - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int order = keywordCompare(word, table[middle].*name);
    if (order < 0) {
      high = middle - 1;
    } else if (order > 0) {
      low = middle + 1;
    } else {
      return table[middle].id;
    }
  }
  return -1;
}

// The id of `word` in the first `count` entries of `table`, found by binary
// search without regard to case, or -1 when the word is not there. Any
// NUL-terminated text may be passed.
int16_t findKeyword(const char* word, const KeywordEntry* table, uint16_t count);

// The short entry form of name tables outside the keyword tables: a name
// and its id, sorted like a keyword table.
struct TokenName {
  const char* name;
  int16_t id;
};

// findKeyword over a table of TokenName entries: the id of `word`, or -1.
int16_t gfSynFindToken(const char* word, const TokenName* table, uint16_t count);

extern const KeywordTable StatementKeywords;
extern const KeywordTable ModifyStatementKeywords;
extern const KeywordTable BackgroundKeywords;
extern const KeywordTable BrushKeywords;
extern const KeywordTable PenKeywords;
extern const KeywordTable FontKeywords;
extern const KeywordTable BooleanKeywords;
extern const KeywordTable DetailBandKeywords;
extern const KeywordTable HeaderBandKeywords;
extern const KeywordTable FooterBandKeywords;
extern const KeywordTable SummaryBandKeywords;
extern const KeywordTable GroupKeywords;
extern const KeywordTable SparseKeywords;
extern const KeywordTable HtmlTableKeywords;
extern const KeywordTable TableKeywords;
extern const KeywordTable TableColumnKeywords;
extern const KeywordTable ColumnTypeKeywords;
extern const KeywordTable ArgumentTypeKeywords;
extern const KeywordTable CrosstabKeywords;
extern const KeywordTable BitmapKeywords;
extern const KeywordTable ButtonKeywords;
extern const KeywordTable ComputeKeywords;
extern const KeywordTable EllipseKeywords;
extern const KeywordTable RectangleKeywords;
extern const KeywordTable RoundRectangleKeywords;
extern const KeywordTable LineKeywords;
extern const KeywordTable TextKeywords;
extern const KeywordTable GroupBoxKeywords;
extern const KeywordTable TableBlobKeywords;
extern const KeywordTable NestedReportKeywords;
extern const KeywordTable OleKeywords;
extern const KeywordTable GraphTextKeywords;
extern const KeywordTable ColumnKeywords;
extern const KeywordTable GraphKeywords;
extern const KeywordTable ReportLevelKeywords;
