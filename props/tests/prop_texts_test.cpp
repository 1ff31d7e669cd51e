// The text builders Describe shares with the source writer: escaping for
// report source, a column's code table as text, and the nest arguments of a
// nested report, over records built by hand in a pool heap of their own.
#include "props/prop_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "composite/code_table.h"
#include "expr/tree/expr_tree.h"
#include "model/records/attribute_records.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "props/describe_context.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Calls the text builders directly on a hand-made report and Describe context, with no source
// parsed and no window. Some builders return a text allocated in the pool, which the helpers copy
// into a std::string and free; the nest argument builder instead appends to the answer in the
// context. Tables and expressions that tests allocate are not freed one by one but go with the
// heap in the destructor.
class PropTextsTest : public ::testing::Test {
 protected:
  // Order matters: the heap must exist before a tag is drawn from it, and the record is zeroed
  // before its heap is stored, or the pointer would be wiped.
  PropTextsTest() : heap_(shPoolCreate(0)) {
    std::memset(static_cast<void*>(&report_), 0, sizeof report_);
    report_.heap = heap_;
    context_.heap = heap_;
    context_.mark = shPoolNewTag(heap_);
    context_.report = context_.owner = &report_;
  }
  ~PropTextsTest() override { shPoolDestroy(heap_); }

  // A null text must also yield an allocated string, since building a std::string from a null
  // pointer is undefined.
  std::string escaped(const char* text) {
    char* copy = gfPropEscapeText(&context_, text);
    const std::string result = copy;
    shPoolFree(heap_, copy);
    return result;
  }

  // A table of two columns whose values texts are `first` and `second`.
  void giveTable(const char* first, const char* second) {
    // Columns are numbered from 1, so two columns take three slots and slot 0 stays unused.
    // Zeroing leaves codeTable null, which makes the values text the source.
    auto* table = static_cast<TableRecord*>(shPoolAlloc(heap_, tableRecordSize(3), 0));
    std::memset(static_cast<void*>(table), 0, tableRecordSize(3));
    table->slotCount = 3;
    table->columns[1].values = first != nullptr ? shStrDup(heap_, first, 0) : nullptr;
    table->columns[2].values = second != nullptr ? shStrDup(heap_, second, 0) : nullptr;
    report_.table = table;
  }

  std::string codeTable(int16_t column) {
    char* text = gfPropCodeTableText(&context_, column);
    // Null is mapped to a visible marker so that a test can tell it from an empty text.
    const std::string result = text != nullptr ? text : "(null)";
    shPoolFree(heap_, text);
    return result;
  }

  // Sets only the root type and the text and leaves the tree empty, which is enough for builders
  // that quote the text.
  CompiledExpr* root(const char* text) {
    auto* value = static_cast<CompiledExpr*>(shPoolAlloc(heap_, sizeof(CompiledExpr), 0));
    *value = CompiledExpr{};
    value->head.type = ROOT_CONSTANT;
    value->text = shStrDup(heap_, text, 0);
    return value;
  }

  std::string answer() const { return context_.answer.text != nullptr ? context_.answer.text : ""; }

  PoolHeap* heap_;
  ReportObject report_;
  DescribeContext context_{};
};

// Single quotes, tabs and line ends pass unchanged. In the mixed case the three characters quote,
// backslash and tilde become six, each with its own tilde in front.
TEST_F(PropTextsTest, EscapingPutsATildeBeforeQuotesBackslashesAndTildes) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {nullptr, ""},
      {"", ""},
      {"plain text, 'single' quotes", "plain text, 'single' quotes"},
      {"say \"hi\"", "say ~\"hi~\""},
      {"c:\\dir\\file", "c:~\\dir~\\file"},
      {"~t and ~~", "~~t and ~~~~"},
      {"\"\\~", "~\"~\\~~"},
      {"tab\tand\r\nline", "tab\tand\r\nline"},
  };
  for (const auto& item : cases) EXPECT_EQ(escaped(item.text), item.expected) << (item.text ? item.text : "null");
}

TEST_F(PropTextsTest, CodeTableTextIsTheColumnsValuesText) {
  giveTable("Red\tR/a//b\ta//b", "");
  EXPECT_EQ(codeTable(1), "Red\tR/a//b\ta//b");
  // Empty values give null, just like a column outside the table. With three slots the valid
  // columns are 1 and 2, so 0 and 3 are refused.
  EXPECT_EQ(codeTable(2), "(null)");
  EXPECT_EQ(codeTable(0), "(null)");
  EXPECT_EQ(codeTable(3), "(null)");
}

TEST_F(PropTextsTest, BuiltCodeTableIsWrittenFromItsItemsWithSlashesDoubled) {
  giveTable("stale\tS", nullptr);
  // The values text is deliberately different, so "stale" in the result would show that the items
  // were ignored. Item 1 gets no data value, so its display text is written on both sides of the
  // tab: a/b becomes a//b, tab, a//b.
  CodeTable* codes = gfCodeTableSet(&report_, nullptr, 0, "Red", CODE_DISPLAY);
  codes = gfCodeTableSet(&report_, codes, 0, "R", CODE_DATA);
  codes = gfCodeTableSet(&report_, codes, 1, "a/b", CODE_DISPLAY);
  report_.table->columns[1].codeTable = codes;
  EXPECT_EQ(codeTable(1), "Red\tR/a//b\ta//b");
  // An existing code table without items gives null and does not fall back to the values text.
  codes->count = 0;
  EXPECT_EQ(codeTable(1), "(null)");
}

TEST_F(PropTextsTest, CharactersAreCounted) {
  EXPECT_EQ(gfPropCountChar(nullptr, '/'), 0u);
  EXPECT_EQ(gfPropCountChar("a//b/", '/'), 3u);
  EXPECT_EQ(gfPropCountChar("abc", '/'), 0u);
}

// giveTable() is not called, so the table pointer is still null from the constructor.
TEST_F(PropTextsTest, CodeTableTextWithoutTableIsNull) { EXPECT_EQ(codeTable(1), "(null)"); }

TEST_F(PropTextsTest, NestArgumentsAreListedInParenthesesAndQuoted) {
  NestedReportObject nested{};
  gfPropNestArgumentsText(&context_, &nested);
  EXPECT_EQ(answer(), "?");

  // The item pointers follow the list header in one block, so room for three is added to its size.
  auto* arguments =
      static_cast<ExpressionList*>(shPoolAlloc(heap_, sizeof(ExpressionList) + 3 * sizeof(CompiledExpr*), 0));
  arguments->count = 3;
  arguments->items[0] = root("a");
  arguments->items[1] = root("b + 1");
  arguments->items[2] = root("name = \"x~y\"");
  nested.nestArguments = arguments;
  gfPropNestArgumentsText(&context_, &nested);
  // The leading "?" is left from the first call, because the second appends to the same answer.
  // Each argument has its own quotes and parentheses, and the third shows escaping inside them:
  // "x~y" becomes ~"x~~y~".
  EXPECT_EQ(answer(), "?((\"a\"),(\"b + 1\"),(\"name = ~\"x~~y~\"\"))");
}

}  // namespace
