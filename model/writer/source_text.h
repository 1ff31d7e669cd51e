// What the source writer's statement writers share: appending plain and
// formatted text to the answer, quoted and escaped texts, yes/no words, the
// numbers under which table columns are written, and the keyword tables of
// the object kinds.
#pragma once

#include <cstdint>

struct DescribeContext;
struct KeywordTable;
struct ObjectRecord;
struct TableRecord;

// Line end of every statement.
inline constexpr char kSrcLineEnd[] = "\r\n";

void srcAppend(DescribeContext* context, const char* text);

// printf into the answer.
void srcAppendf(DescribeContext* context, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A double quote, `text` escaped for report source (null as empty), a double
// quote.
void srcAppendQuoted(DescribeContext* context, const char* text);

// name="text" and a blank; nothing for a null text.
void srcAppendNamedText(DescribeContext* context, const char* name, const char* text);

// name=yes or name=no, and a blank.
void srcAppendYesNo(DescribeContext* context, const char* name, bool flag);

// The number under which table column `column` is written: its place among
// the columns that are written (every column not marked destroyed), or 0
// when it is not written or not in the table.
int16_t srcWrittenColumnNumber(const TableRecord* table, int column);

// The keyword table of the statement of an object kind, or null for a kind
// outside 0 to 14.
const KeywordTable* srcKindKeywords(int16_t kind);

// True when the statement of `object`'s kind accepts the attribute `word`.
bool srcKindAccepts(const ObjectRecord* object, const char* word);
