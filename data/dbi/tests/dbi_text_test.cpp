// The text routines of the database layer, as tables of cases.
#include "data/dbi/dbi_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/dbi/tests/dbi_fixture.h"
#include "engine/engine_module.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"

namespace {

// Checks the text helpers of the database layer: word matching, quoting, escaping, qualified
// names, messages from the string table and column layout. The matching and blank-filling routines
// work on plain strings and are tested without a fixture. The others take a block, allocate from
// its heap or hand results back through its fields, so their tests use the fake driver's block and
// often count live pieces to show that a new result replaces the old one.
struct WordCase {
  const char* text;
  int offset;
  const char* word;
  int expected;
};

TEST(DbiTextTest, IsWordAt) {
  // A match needs a boundary on both sides, and the end of the text counts as one: "where" at 9 in
  // "select a,where" matches, while in "select a wherever" the following "v" rules it out.
  const WordCase cases[] = {
      {"select a from somewhere", 17, "where", 0},  // inside a longer word
      {"select a where b", 9, "where", 1},
      {"select a WHERE,b", 9, "where", 1},
      {"select a\twhere\n", 9, "where", 1},
      {"select a wherever", 9, "where", 0},
      {"select a,where", 9, "where", 1},
      {"where a", 0, "where", 1},  // the start of the text counts as a boundary
      {"x(a)", 1, "(", 1},
      {"xAy", 1, "a", 1},  // one character: either case, neighbours not looked at
      {"xby", 1, "a", 0},
      {"select wh", 7, "where", 0},  // the text ends inside the word
  };
  for (const WordCase& c : cases) {
    // The start of the text is passed besides the position, so that the routine can tell when
    // there is no character before it to look at.
    EXPECT_EQ(dbiIsWordAt(c.text, c.text + c.offset, c.word), c.expected) << c.text << " @" << c.offset;
  }
}

TEST(DbiTextTest, StartsWithWord) {
  struct Case {
    const char* text;
    const char* word;
    int expected;
  };
  const Case cases[] = {
      {"select,a", "select", 1}, {"selection", "select", 0}, {"sel", "select", 0},    {"SELECT a", "select", 1},
      {"select", "select", 1},   {"select\r\n", "select", 1}, {" select", "select", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(dbiStartsWithWord(c.text, c.word), c.expected) << c.text;
  // Skips blanks, tabs and line ends first; the plain variant above fails on " select" for its one
  // leading blank.
  EXPECT_EQ(dbiStartsWithWordAfterBlanks(" \t\r\nselect a", "select"), 1);
  EXPECT_EQ(dbiStartsWithWordAfterBlanks("  selected", "select"), 0);
  // Here no boundary is needed after the prefix, so "Selection" begins with "select", and an empty
  // prefix matches.
  const Case prefixes[] = {{"Selection", "select", 1}, {"sel", "select", 0}, {"", "all", 0},
                           {"all", "all", 1},          {"a", "", 1},         {"exist(", "exist", 1}};
  for (const Case& c : prefixes) EXPECT_EQ(dbiBeginsWithNoCase(c.text, c.word), c.expected) << c.text;
}

// A suite name of its own, because GoogleTest does not allow TEST and TEST_F in the same suite.
class DbiTextBlockTest : public DbiTest {};

TEST_F(DbiTextBlockTest, QuoteTextDoublesQuotesAndReplacesThePreviousText) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // A null text is quoted as an empty string, not refused.
  const Case cases[] = {{"O'Brien", "O''Brien"}, {"''", "''''"}, {"", ""}, {nullptr, ""}, {"plain", "plain"}};
  uint32_t before = livePieces();
  for (const Case& c : cases) {
    block->text = const_cast<char*>(c.text);
    char* quoted = dbiQuoteText(block);
    EXPECT_STREQ(quoted, c.expected);
    EXPECT_EQ(block->quotedText, quoted);
    EXPECT_EQ(block->result, reinterpret_cast<intptr_t>(quoted));
    EXPECT_EQ(livePieces(), before + 1);  // the previous quoted text was freed
  }
}

TEST_F(DbiTextBlockTest, ReplaceEscapeAndUnescape) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* skip;
    const char* expected;
  };
  // In "aaa" the first two letters become "b" and the search goes on behind them, leaving "ba".
  // The skip text is copied whole: in "~~n~n" the leading "~~" passes through, so the first "n" is
  // untouched and just the final "~n" turns into a line feed.
  const Case cases[] = {
      {"a.b.c", ".", "::", nullptr, "a::b::c"},
      {"aaa", "aa", "b", nullptr, "ba"},  // continues after each replacement
      {"~~n~n", "~n", "\n", "~~", "~~n\n"},
      {"abc", "x", "y", nullptr, "abc"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(dbiReplaceAll(block, c.text, c.from, c.to, c.skip), c.expected) << c.text;
  }
  const char* original = "line~1\r\nline 2\n";
  char* escaped = dbiEscapeText(block, original);
  EXPECT_STREQ(escaped, "line~~1~r~nline 2~n");
  EXPECT_STREQ(dbiUnescapeText(block, escaped), original);
  // The doubled tilde is consumed as a pair, so the "r" after it is not taken for a carriage
  // return.
  EXPECT_STREQ(dbiUnescapeText(block, "~~r"), "~r");
}

TEST_F(DbiTextBlockTest, SourceQualifiedNameQuotesEachPartAndEscapesQuotes) {
  answer = [](DbiBlock* b) {
    if (b->command != DBI_CMD_QUOTE_IDENTIFIER) return;
    std::string quoted = "\"" + std::string(b->text) + "\"";
    std::strcpy(static_cast<char*>(b->pointer), quoted.c_str());
  };
  // The driver's quotes go on first and are escaped afterwards: dbo becomes "dbo" in quotes, then
  // each quote gets a tilde. An empty or null owner drops the dot as well.
  EXPECT_STREQ(dbiSourceQualifiedName(block, "dbo", "items"), "~\"dbo~\".~\"items~\"");
  EXPECT_STREQ(dbiSourceQualifiedName(block, "", "items"), "~\"items~\"");
  block->noQuoting = 1;  // plain parts; a quote character inside is still escaped
  EXPECT_STREQ(dbiSourceQualifiedName(block, nullptr, "a\"b"), "a~\"b");
  // The character to escape now comes from the block, so the backquote inside the name gets the
  // tilde.
  block->quoteCharacter = '`';
  EXPECT_STREQ(dbiSourceQualifiedName(block, "o", "a`b"), "o.a~`b");
}

TEST_F(DbiTextBlockTest, MessagesFromTheStringTable) {
  // The messages live in the engine's string table, so the module has to be registered before a
  // load.
  gfEngineRegister();
  EXPECT_STREQ(dbiLoadMessage(14144), "Gridform Error");
  EXPECT_STREQ(dbiLoadMessage(64999), "") << "a number no table holds";
  uint32_t before = livePieces();
  block->number = 14081;
  dbiLoadMessageToResult(block);
  // Copied at once, because the next load frees the text that result points to.
  std::string text = reinterpret_cast<const char*>(block->result);
  EXPECT_EQ(text, "Database transaction information not available.\r");  // 48 characters
  block->number = 14144;
  dbiLoadMessageToResult(block);
  EXPECT_STREQ(reinterpret_cast<const char*>(block->result), "Gridform Error");
  EXPECT_EQ(livePieces(), before + 1);  // the previous text was freed
}

// Lines laid out for a window's font: the widest padded line is the result,
// and the record goes with the end.
TEST_F(DbiTextBlockTest, AColumnLayoutMeasuresItsWidestLine) {
  HWND window = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 200, 100, 0, 0, 0, nullptr);
  ASSERT_NE(window, 0);
  const uint32_t before = livePieces();
  // The layout routine takes its window from the block's number field.
  block->number = static_cast<int16_t>(window);
  EXPECT_EQ(dbiColumnLayoutBegin(block, 0), nullptr);
  DbiColumnLayout* layout = dbiColumnLayoutBegin(block, 3);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(block->pointer, layout);
  EXPECT_GT(layout->separatorWidth, 0);
  const char* texts[] = {"ab", "a much longer line", "mid line"};
  for (int line = 0; line < 3; ++line) {
    // Copies the letters without a terminator; the pad call completes the line and moves the
    // layout on to the next, which is why it must follow each copy.
    std::memcpy(layout->lines + line * kDbiLayoutLineLength, texts[line], std::strlen(texts[line]));
    dbiColumnLayoutPad(layout);
  }
  dbiColumnLayoutPad(layout);  // past the last line: nothing
  HDC dc = GetDC(window);
  // The low word of GetTextExtent is the width, the unit in which the layout reports its result.
  const auto longest = static_cast<intptr_t>(LOWORD(GetTextExtent(dc, texts[1], static_cast<int>(std::strlen(texts[1])))));
  const auto shortest = static_cast<intptr_t>(LOWORD(GetTextExtent(dc, texts[0], 2)));
  ReleaseDC(window, dc);
  dbiColumnLayoutEnd(block, layout);
  EXPECT_EQ(block->result, longest);
  EXPECT_GT(longest, shortest);
  EXPECT_EQ(block->pointer, nullptr);
  EXPECT_EQ(livePieces(), before);
  DestroyWindow(window);
}

TEST(DbiTextTest, FillBlanks) {
  char buffer[6] = "xxxxx";
  dbiFillBlanks(buffer, 3);
  // Three blanks and no terminator are written, so the last two letters still show.
  EXPECT_STREQ(buffer, "   xx");
}

}  // namespace
