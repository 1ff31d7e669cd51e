// Windows-1252 text: dictionary order as a table of pairs, case mapping and
// character classes across the code page, and the lstr* copies at their limits.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/kernel/ansi_text.h"

namespace {

struct OrderCase {
  const char* left;
  const char* right;
  int withCase;     // sign of lstrcmp(left, right)
  int withoutCase;  // sign of lstrcmpi(left, right)
};

int signOf(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

const OrderCase kOrderCases[] = {
    {"a", "A", -1, 0},                    // lower case first on a tie
    {"A", "b", -1, -1},                   // case never outweighs the letter
    {"Zebra", "apple", 1, 1},             // not byte order
    {"abc", "abcd", -1, -1},              // a text sorts before its extensions
    {"", "a", -1, -1},
    {"same", "same", 0, 0},
    {"e", "\xE9", -1, -1},                // é sorts with e, after it
    {"\xE9" "a", "eb", -1, -1},           // the base letters decide before the accent
    {"E", "\xE9", -1, -1},                // the accent decides before the case
    {"\xC9", "\xE9", 1, 0},               // É and é differ in case alone
    {"\xE9", "f", -1, -1},
    {"r\xE9sum\xE9", "resume", 1, 1},
    {"c\xF4te", "cote", 1, 1},
    {"\xFF", "\x9F", -1, 0},              // ÿ and Ÿ are partners across the code page
    {"\x9A", "\x8A", -1, 0},              // š and Š
    {"9", "a", -1, -1},                   // digits before letters
    {"-", "0", -1, -1},                   // punctuation before digits
    {"{", "a", -1, -1},                   // even punctuation coded after the letters
    {"~", "0", -1, -1},
    {" ", "!", -1, -1},
    {"\x01", " ", -1, -1},                // controls first
    {"a b", "ab", -1, -1},
    {"\xB2", "2", 1, 1},                  // superscript two sorts with 2
    {"\xB2", "3", -1, -1},
    {"AE", "\xC6", -1, -1},               // Æ is AE with a mark
    {"\xC6", "AF", -1, -1},
    {"ad", "\xE6", -1, -1},
    {"\xE6", "\xC6", -1, 0},
    {"oe", "\x9C", -1, -1},               // œ
    {"ss", "\xDF", -1, -1},               // ß is ss with a mark
    {"\xDF", "st", -1, -1},
    {"o", "\xF8", -1, -1},                // ø sorts with o
    {"\xF8", "p", -1, -1},
    {"z", "\xFE", -1, -1},                // thorn and micro after z
    {"\xFE", "\xB5", -1, -1},
    {" ", "\xA0", -1, -1},                // a no-break space sorts with the space
    {"\xA0", "!", -1, -1},
    {nullptr, "", -1, -1},
    {nullptr, nullptr, 0, 0},
    {"", nullptr, 1, 1},
};

TEST(AnsiTextTest, DictionaryOrder) {
  for (const OrderCase& order : kOrderCases) {
    std::string label = std::string(order.left ? order.left : "(null)") + " vs " + (order.right ? order.right : "(null)");
    EXPECT_EQ(signOf(lstrcmp(order.left, order.right)), order.withCase) << label;
    EXPECT_EQ(signOf(lstrcmp(order.right, order.left)), -order.withCase) << label;
    EXPECT_EQ(signOf(lstrcmpi(order.left, order.right)), order.withoutCase) << label;
  }
}

TEST(AnsiTextTest, OrderIsStrictOverSingleCharacters) {
  // Every pair of distinct characters is ordered, and consistently so.
  for (int a = 1; a < 256; ++a) {
    for (int b = a + 1; b < 256; ++b) {
      char left[2] = {static_cast<char>(a), 0};
      char right[2] = {static_cast<char>(b), 0};
      int forward = lstrcmp(left, right);
      ASSERT_NE(forward, 0) << a << " " << b;
      ASSERT_EQ(signOf(lstrcmp(right, left)), -signOf(forward)) << a << " " << b;
    }
  }
}

// Whenever two sort prefixes differ they order their texts as lstrcmp does.
void expectPrefixAgrees(const std::string& left, const std::string& right) {
  const uint64_t a = AnsiSortPrefix(left.c_str());
  const uint64_t b = AnsiSortPrefix(right.c_str());
  if (a == b) return;
  ASSERT_EQ(a < b ? -1 : 1, signOf(lstrcmp(left.c_str(), right.c_str()))) << left << " vs " << right;
}

TEST(AnsiTextTest, SortPrefixesOrderAsTheDictionaryOrder) {
  for (const OrderCase& order : kOrderCases) {
    if (order.left != nullptr && order.right != nullptr) expectPrefixAgrees(order.left, order.right);
  }
  // Random texts over the whole code page and over a few letters with their
  // accented and upper-case forms, so that long equal prefixes are common.
  std::mt19937 random(84);
  const std::string close = "aAeE\xE9\xC9\xE6\xC6 -1";
  std::vector<std::string> texts;
  for (int i = 0; i < 4000; ++i) {
    std::string text;
    const int length = static_cast<int>(random() % 14);
    for (int c = 0; c < length; ++c) {
      text += i % 2 == 0 ? static_cast<char>(1 + random() % 255) : close[random() % close.size()];
    }
    texts.push_back(text);
  }
  for (std::size_t i = 1; i < texts.size(); ++i) {
    expectPrefixAgrees(texts[i - 1], texts[i]);
    expectPrefixAgrees(texts[i], texts[(i * 7919) % texts.size()]);
  }
}

TEST(AnsiTextTest, SortPrefixesTieWhereOnlyTheFullTextDecides) {
  struct TieCase {
    const char* left;
    const char* right;
  };
  // Accents and case, expansions and text past the prefix are left to the
  // full comparison; so is the end of a text against a null one.
  const TieCase ties[] = {
      {"resume", "R\xC9SUM\xC9"}, {"ae", "\xE6"}, {"abcdefgh", "abcdefghij"},
      {"abcdefghX", "abcdefghY"}, {"", nullptr},
  };
  for (const TieCase& tie : ties) {
    EXPECT_EQ(AnsiSortPrefix(tie.left), AnsiSortPrefix(tie.right)) << tie.left;
    EXPECT_NE(lstrcmp(tie.left, tie.right), 0) << tie.left;
  }
  EXPECT_LT(AnsiSortPrefix("abcdefg"), AnsiSortPrefix("abcdefgh"));
}

TEST(AnsiTextTest, CaseMappingAcrossTheCodePage) {
  char text[] = "abc\xE0\xE9\xFE\xFF\x9A\x9C\x9E\xDF\xB5\x83\xAA\xF7" "1-";
  EXPECT_EQ(AnsiUpper(text), text);
  EXPECT_STREQ(text, "ABC\xC0\xC9\xDE\x9F\x8A\x8C\x8E\xDF\xB5\x83\xAA\xF7" "1-");
  EXPECT_STREQ(AnsiLower(text), "abc\xE0\xE9\xFE\xFF\x9A\x9C\x9E\xDF\xB5\x83\xAA\xF7" "1-");
  EXPECT_EQ(AnsiUpperChar('\xE7'), '\xC7');
  EXPECT_EQ(AnsiLowerChar('\xD7'), '\xD7');  // the multiplication sign has no case
  EXPECT_EQ(AnsiLowerChar('Q'), 'q');
  EXPECT_EQ(AnsiUpper(nullptr), nullptr);

  char buffer[] = {'a', '\0', '\xE9', 'z'};
  EXPECT_EQ(AnsiUpperBuff(buffer, 4), 4u);
  EXPECT_EQ(std::memcmp(buffer, "A\0\xC9Z", 4), 0);
  EXPECT_EQ(AnsiLowerBuff(buffer, 3), 3u);
  EXPECT_EQ(std::memcmp(buffer, "a\0\xE9Z", 4), 0);
}

TEST(AnsiTextTest, CharacterClasses) {
  struct ClassCase {
    char character;
    bool alpha, alphanumeric, upper, lower;
  };
  const ClassCase cases[] = {
      {'a', true, true, false, true},       {'Z', true, true, true, false},
      {'5', false, true, false, false},     {'_', false, false, false, false},
      {'\xC0', true, true, true, false},    {'\xDF', true, true, false, true},
      {'\xD7', false, false, false, false}, {'\xF7', false, false, false, false},
      {'\x8A', true, true, true, false},    {'\xB5', true, true, false, true},
      {'\xB2', false, true, false, false},  {'\xA0', false, false, false, false},
      {'\x81', false, false, false, false},
  };
  for (const ClassCase& c : cases) {
    unsigned code = static_cast<unsigned char>(c.character);
    EXPECT_EQ(IsCharAlpha(c.character) != 0, c.alpha) << code;
    EXPECT_EQ(IsCharAlphaNumeric(c.character) != 0, c.alphanumeric) << code;
    EXPECT_EQ(IsCharUpper(c.character) != 0, c.upper) << code;
    EXPECT_EQ(IsCharLower(c.character) != 0, c.lower) << code;
  }
}

TEST(AnsiTextTest, SteppingStopsAtBothEnds) {
  const char* text = "ab";
  EXPECT_EQ(AnsiNext(text), text + 1);
  EXPECT_EQ(AnsiNext(text + 2), text + 2);
  EXPECT_EQ(AnsiPrev(text, text + 2), text + 1);
  EXPECT_EQ(AnsiPrev(text, text), text);
}

TEST(AnsiTextTest, CopiesRespectTheirLimits) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(lstrcpyn(buffer, "abcdefghij", 5), buffer);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(buffer[5], 'x');
  lstrcpyn(buffer, "ab", 8);
  EXPECT_STREQ(buffer, "ab");
  lstrcpyn(buffer, "zzz", 0);
  EXPECT_STREQ(buffer, "ab");
  lstrcpyn(buffer, "zzz", 1);
  EXPECT_STREQ(buffer, "");
  EXPECT_STREQ(lstrcat(lstrcpy(buffer, "ab"), "cd"), "abcd");
  EXPECT_EQ(lstrlen(buffer), 4);
  EXPECT_EQ(lstrlen(nullptr), 0);
}

}  // namespace
