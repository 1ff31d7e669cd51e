// The source writer's shared appenders. Every escaped text is a temporary
// piece of the request, freed as soon as it is in the answer.
#include "model/writer/source_text.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "model/syntax/keyword_tables.h"
#include "props/describe_context.h"
#include "props/prop_texts.h"
#include "runtime/memory/pool_heap.h"

// Builds the pieces of report source that the statement writers put together. Formatted, quoted,
// named and yes/no output all goes through srcAppend into the answer of the request, so the order
// of calls is the order of the text. The named and yes/no forms end in a blank, which lets
// attributes follow each other without separators. The remaining functions append nothing: they
// look up column numbers and keyword tables.
void srcAppend(DescribeContext* context, const char* text) { gfPropAppendAnswer(context, text); }

void srcAppendf(DescribeContext* context, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // The first vsnprintf only measures and uses up its argument list, so it gets a copy and the
  // second pass reads the original. "id=%d " with 12 measures 6, and the second pass is given 7
  // bytes to include the terminator.
  va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  std::string item(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(item.data(), item.size() + 1, format, arguments);
  va_end(arguments);
  srcAppend(context, item.c_str());
}

void srcAppendQuoted(DescribeContext* context, const char* text) {
  char* escaped = gfPropEscapeText(context, text);
  srcAppend(context, "\"");
  srcAppend(context, escaped);
  srcAppend(context, "\"");
  shPoolFree(context->heap, escaped);
}

void srcAppendNamedText(DescribeContext* context, const char* name, const char* text) {
  // Only null leaves the attribute out; an empty text is still written, as name="".
  if (text == nullptr) return;
  srcAppend(context, name);
  srcAppend(context, "=");
  srcAppendQuoted(context, text);
  srcAppend(context, " ");
}

void srcAppendYesNo(DescribeContext* context, const char* name, bool flag) {
  srcAppend(context, name);
  srcAppend(context, flag ? "=yes " : "=no ");
}

int16_t srcWrittenColumnNumber(const TableRecord* table, int column) {
  // Slot 0 is not a column, so the last valid number is slotCount - 1.
  if (table == nullptr || column < 1 || column >= table->slotCount) return 0;
  if (table->columns[column].flags & TCFLAG_DESTROYED) return 0;
  int16_t written = 0;
  // The column counts itself, so a written column gets at least 1 and 0 stays free for "not
  // written". With column 2 of 4 destroyed, column 4 is written as 3.
  for (int index = 1; index <= column; ++index) {
    if ((table->columns[index].flags & TCFLAG_DESTROYED) == 0) ++written;
  }
  return written;
}

const KeywordTable* srcKindKeywords(int16_t kind) {
  // Indexed by the kind number, so the entries must stay in the order of the kinds.
  static const KeywordTable* const byKind[OBJECT_KIND_COUNT] = {
      &BitmapKeywords,    &ColumnKeywords,         &ComputeKeywords, &EllipseKeywords,   &LineKeywords,
      &RectangleKeywords, &RoundRectangleKeywords, &TextKeywords,    &TableBlobKeywords, &GraphKeywords,
      &CrosstabKeywords,  &NestedReportKeywords,   &OleKeywords,     &ButtonKeywords,    &GroupBoxKeywords,
  };
  if (kind < 0 || kind >= OBJECT_KIND_COUNT) return nullptr;
  return byKind[kind];
}

bool srcKindAccepts(const ObjectRecord* object, const char* word) {
  const KeywordTable* table = srcKindKeywords(object->kind);
  return table != nullptr && findKeyword(word, table->entries, table->count) >= 0;
}
