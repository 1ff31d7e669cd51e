// The crosstab data statements the build applies through Modify, the
// sparse and sort statements of the same family, and the escapes that keep
// row data inside them as data: the stored form of a text inside a crosstab
// data text, and the Modify quoting of the whole statement value.
#include <cstdio>
#include <string>

#include "composite/crosstab/crosstab_engine.h"
#include "expr/tree/expr_tree.h"
#include "props/values/value_parsers.h"
#include "runtime/text/text_buffer.h"
#include "runtime/text/text_helpers.h"

namespace {

// The separator that ends each text of a column key.
constexpr char kKeySeparator = '\x1f';

void append(CrosstabWork* work, const char* text) {
  shTextAppendHuge(work->heap, work->mark, &work->text, &work->textCapacity, &work->textLength, text);
}

// Appends `value` as the quoted value of a Modify statement.
void appendQuoted(CrosstabWork* work, const std::string& value) {
  char* escaped = gfModEscapeString(work->heap, work->mark, value.c_str());
  append(work, "\"");
  append(work, escaped);
  append(work, "\"");
  shPoolFree(work->heap, escaped);
}

std::string stored(PoolHeap* heap, uint32_t tag, const char* text) {
  char* piece = gfCrossStoredText(heap, text, tag);
  std::string result = piece;
  shPoolFree(heap, piece);
  return result;
}

const char* headingAt(const CrosstabColumn* record, int16_t level) {
  const char* text = record->headers != nullptr ? record->headers[level].text : nullptr;
  return text != nullptr ? text : "";
}

}  // namespace

char* gfCrossEscapeText(PoolHeap* heap, const char* text, uint32_t tag) {
  std::string escaped;
  for (const char* at = text != nullptr ? text : ""; *at != '\0'; ++at) {
    if (*at == '"' || *at == '~') escaped += '~';
    escaped += *at;
  }
  return shStrDup(heap, escaped.c_str(), tag);
}

char* gfCrossStoredText(PoolHeap* heap, const char* text, uint32_t tag) {
  std::string escaped;
  for (const char* at = text != nullptr ? text : ""; *at != '\0'; ++at) {
    if (*at == '~')
      escaped += "~~";
    else if (*at == '\t')
      escaped += "~t";
    else
      escaped += *at;
  }
  return shStrDup(heap, escaped.c_str(), tag);
}

void gfCrossUnstoreText(char* text) {
  char* out = text;
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at == '~' && (at[1] == '~' || at[1] == 't')) {
      *out++ = at[1] == 't' ? '\t' : '~';
      ++at;
      continue;
    }
    *out++ = *at;
  }
  *out = '\0';
}

char* gfCrossJoinKey(PoolHeap* heap, uint32_t tag, char* const* texts, int16_t count) {
  std::string key;
  for (int16_t index = 0; index < count; ++index) {
    if (texts[index] != nullptr) key += texts[index];
    key += kKeySeparator;
  }
  return shStrDup(heap, key.c_str(), tag);
}

void gfCrossWriteCrosstabData(ReportObject*, CrosstabWork* work) {
  const int16_t first = work->rowExpressionCount;
  std::string values;
  for (int16_t index = first; index < work->columnCount; ++index) {
    if (index > first) values += '\t';
    values += stored(work->heap, work->mark, work->records[index]->text);
  }
  append(work, "\r\n\tgridform.table.crosstabdata=");
  appendQuoted(work, values);
  append(work, " ");
  const int16_t levels = work->columns->count;
  for (int16_t u = 1; u < levels; ++u) {
    char head[64];
    std::snprintf(head, sizeof head, "\r\n\tgridform.table.crosstabdata(%d)=", u);
    append(work, head);
    const auto level = static_cast<int16_t>(levels - 1 - u);
    std::string runs;
    int run = 0;
    for (int16_t index = first; index < work->columnCount; ++index) {
      const CrosstabColumn* record = work->records[index];
      ++run;
      // The last column always ends a run, even when the limit cut its
      // heading group short.
      const bool ends = (record->headerCount != 0 && record->headerCount >= u - 1) || index + 1 == work->columnCount;
      if (!ends) continue;
      if (!runs.empty()) runs += '\t';
      runs += stored(work->heap, work->mark, headingAt(record, level)) + " " + std::to_string(run);
      run = 0;
    }
    appendQuoted(work, runs);
  }
}

void gfCrossWriteSparse(CrosstabWork* work, const TableRecord* table) {
  if (work->rowExpressionCount < 2) return;
  std::string names;
  for (int16_t column = 1; column < work->rowExpressionCount; ++column) {
    if (column > 1) names += '\t';
    names += table->columns[column].name != nullptr ? table->columns[column].name : "";
  }
  append(work, " gridform.sparse = ");
  appendQuoted(work, names);
}

void gfCrossWriteSort(CrosstabWork* work, const TableRecord* table) {
  std::string criteria;
  for (int16_t column = 1; column <= work->rowExpressionCount; ++column) {
    if (column > 1) criteria += ' ';
    criteria += std::string(table->columns[column].name != nullptr ? table->columns[column].name : "") + " A";
  }
  append(work, " gridform.table.sort = ");
  appendQuoted(work, criteria);
}
