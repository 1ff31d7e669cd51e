// The tilde escapes of graph texts and the line counts they give.
#include "bgraph/text/text_escapes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EscapeCase {
  const char* text;
  std::string resolved;
};

TEST(TextEscapes, EachSequenceBecomesOneCharacter) {
  const EscapeCase cases[] = {
      {"~065~h42~o103", "ABC"},
      {"~x", "x"},
      {"~~", "~"},
      {"ab~", "ab"},
      {"a~nb~Nc", "a\nb\nc"},
      {"~r~R~t~T", "\r\r\t\t"},
      {"~b~f~F~v~V", "\b\v\v\v\v"},
      {"~3211", "A1"},           // three decimal digits at most, modulo 256: 321 % 256 = 65
      {"~o1011", "A1"},          // three octal digits at most
      {"~o9", "o9"},             // no octal digit: the letter stands for itself
      {"~h414", "A4"},           // two hexadecimal digits at most
      {"~h4a", "\x04" "a"},      // lower-case letters are not hexadecimal digits
      {"~hx", "hx"},
      {"plain", "plain"},
      {"cut~000here", "cut"},    // code 0 ends the text
      {"", ""},
  };
  for (const EscapeCase& c : cases) EXPECT_EQ(bgrResolveTildes(c.text), c.resolved) << c.text;
  EXPECT_EQ(bgrResolveTildes(nullptr), "");
}

TEST(TextEscapes, LinesAreCountedAfterTheEscapes) {
  EXPECT_EQ(bgrTextLineCount("one"), 1);
  EXPECT_EQ(bgrTextLineCount("one~ntwo"), 2);
  EXPECT_EQ(bgrTextLineCount("a\nb~010c"), 3);
  EXPECT_EQ(bgrTextLineCount("~~n"), 1) << "an escaped tilde followed by n is no line feed";
  EXPECT_EQ(bgrTextLineCount(""), 1);
}

}  // namespace
