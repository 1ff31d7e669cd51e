// Reading pages and scripts.
#include <gtest/gtest.h>

#include "host/page.h"
#include "host/script.h"

namespace {

// Checks parsePage and parseScript on short texts, both what they keep and what they refuse.
TEST(PageTest, TheEmbedsAttributesBecomeParametersInOrder) {
  auto page = parsePage("<p>x</p><EMBED Type=\"application/gridform\" src='a b.gfr' WIDTH=400 height=\"300\" hidden>");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->type, "application/gridform");
  EXPECT_EQ(page->src, "a b.gfr");
  EXPECT_EQ(page->width, 400);
  EXPECT_EQ(page->height, 300);
  // The list keeps the names' case and the page's order, and hidden, written without a value, gets
  // an empty one.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Type", "application/gridform"}, {"src", "a b.gfr"}, {"WIDTH", "400"}, {"height", "300"}, {"hidden", ""}};
  EXPECT_EQ(page->attributes, expected);
}

TEST(PageTest, PagesWithoutAUsableEmbedAreRefused) {
  // In turn: no embed, a width that is no number, an open quote, no closing bracket, and a value
  // without a name.
  for (const char* text : {"<object>", "<embed width=wide>", "<embed src=\"open", "<embed src=a.gfr", "<embed =x>"}) {
    EXPECT_FALSE(parsePage(text)) << text;
  }
}

TEST(ScriptTest, CommandsKeepTheirWordsAndUnknownVerbsAreRefused) {
  auto commands = parseScript("# user\nwindow 300 200\n\ntype hello world\nkey ctrl+C\n");
  ASSERT_TRUE(commands);
  ASSERT_EQ(commands->size(), 3u);
  EXPECT_EQ((*commands)[0].words, (std::vector<std::string>{"300", "200"}));
  EXPECT_EQ((*commands)[1].rest, "hello world");
  EXPECT_EQ((*commands)[2].line, 5);
  int badLine = 0;
  EXPECT_FALSE(parseScript("window\njump 3\n", &badLine));
  EXPECT_EQ(badLine, 2);
}

}  // namespace
