// Character, text, memory and number helpers: tables of cases, with the
// copies into pool pieces, the C run time's heap and wide characters.
#include "runtime/text/text_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/memory/memory_helpers.h"
#include "runtime/text/number_text.h"

namespace {

TEST(TextHelpersTest, CaseAndCollationFollowTheCodePage) {
  EXPECT_EQ(shCharUpper('a'), 'A');
  // Bytes above 0x7F are letters of the code page, here an accented e in both cases; an ASCII-only
  // conversion would leave them unchanged.
  EXPECT_EQ(shCharUpper('\xE9'), '\xC9');
  EXPECT_EQ(shCharLower('\xC9'), '\xE9');
  EXPECT_EQ(shCharUpper('\xDF'), '\xDF');  // no upper-case partner
  EXPECT_EQ(shCharLower('1'), '1');

  // By byte value "B" (66) would come before "a" (97), and the accented e (233) after "f" (102).
  EXPECT_LT(shCharCollate('a', 'B'), 0);  // base letters first, not byte order
  EXPECT_LT(shCharCollate('a', 'A'), 0);  // then lower case before upper
  EXPECT_EQ(shCharCollateNoCase('a', 'A'), 0);
  EXPECT_LT(shCharCollate('\xE9', 'f'), 0);  // an accented e sorts with the e's
  EXPECT_LT(shCharCollate('9', 'a'), 0);
  EXPECT_GT(shCharCollate('a', '\0'), 0);
}

TEST(TextHelpersTest, SearchesAndInPlaceEdits) {
  char text[] = "report.ini";
  EXPECT_EQ(shStrChr(text, '.'), text + 6);
  EXPECT_EQ(shStrChr(text, 'z'), nullptr);
  // Unlike strchr, a search for the NUL does not find the end of the text.
  EXPECT_EQ(shStrChr(text, '\0'), nullptr);
  EXPECT_EQ(shStrStr(text, "ini"), text + 7);
  EXPECT_EQ(shStrStr(text, ""), text);
  EXPECT_EQ(shStrStr(text, "inis"), nullptr);
  EXPECT_EQ(shStrLen(text), 10u);

  struct EditCase {
    const char* before;
    char character;
    const char* trimmed;
    const char* removed;
  };
  // Trimming stops at the first other character from the right, removal goes through the whole
  // text: "0.500" loses two zeros in the first case and all three in the second.
  const EditCase cases[] = {
      {"name   ", ' ', "name", "name"},
      {"a b c", ' ', "a b c", "abc"},
      {"xxx", 'x', "", ""},
      {"", 'x', "", ""},
      {"0.500", '0', "0.5", ".5"},
  };
  for (const EditCase& test : cases) {
    // Both functions edit in place, so each gets its own copy. The result is compared up to its
    // NUL through the returned pointer, because the std::string still has its old size.
    std::string trimmed = test.before;
    std::string removed = test.before;
    EXPECT_STREQ(shStrTrimRight(trimmed.data(), test.character), test.trimmed) << test.before;
    EXPECT_STREQ(shStrRemoveChar(removed.data(), test.character), test.removed) << test.before;
  }
}

TEST(TextHelpersTest, WordCapitalisation) {
  struct Case {
    const char* before;
    const char* after;
  };
  // Underscores and hyphens turn into blanks, while blanks and tabs stay; after any of them a new
  // word starts. Letters further into a word go to lower case, also the accented one, and a
  // leading digit counts as the word's first character, so "3rd" stays as it is.
  const Case cases[] = {
      {"order_date", "Order Date"},
      {"ORDER-DATE", "Order Date"},
      {"unit price\ttotal", "Unit Price\tTotal"},
      {"__x", "  X"},
      {"caf\xC9 au lait", "Caf\xE9 Au Lait"},
      {"3rd quarter", "3rd Quarter"},
      {"", ""},
  };
  for (const Case& test : cases) {
    std::string text = test.before;
    EXPECT_STREQ(shWordCap(text.data()), test.after) << test.before;
  }
}

// The target needs one byte more than the given size when the source is that long or longer, as
// the NUL then goes to the index equal to the size. strncpy would leave such a text without a NUL.
TEST(TextHelpersTest, BoundedCopyPutsTheNulAfterNCharacters) {
  struct Case {
    const char* source;
    uint32_t size;
    const char* expected;
  };
  // n characters at most, the NUL after them (at index n for a long source),
  // NULs up to n bytes, and nothing beyond.
  const Case cases[] = {
      {"abcdefgh", 5, "abcde"},
      {"abcde", 5, "abcde"},
      {"abcd", 5, "abcd"},
      {"ab", 5, "ab"},
      {"", 5, ""},
      {"abc", 1, "a"},
      {"abc", 0, ""},
  };
  for (const Case& test : cases) {
    char buffer[8];
    // The filler shows which bytes the copy left alone.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(shStrNCpy(buffer, test.source, test.size), buffer);
    EXPECT_STREQ(buffer, test.expected) << test.source << " " << test.size;
    // The larger of the padded size and the text with its NUL. "abcdefgh" with size 5 writes 6
    // bytes; "ab" with size 5 writes 5, three of them NULs; size 0 still writes one NUL.
    const uint32_t written = std::max<uint32_t>(test.size, static_cast<uint32_t>(std::strlen(test.expected)) + 1);
    for (uint32_t at = std::strlen(test.expected); at < written; ++at) EXPECT_EQ(buffer[at], '\0') << at;
    for (uint32_t at = written; at < sizeof buffer; ++at) EXPECT_EQ(buffer[at], '#') << test.source << " " << at;
  }
}

TEST(TextHelpersTest, MemoryComparisonCopiesAndFills) {
  const unsigned char a[] = {0x10, 0x80, 0x01};
  const unsigned char b[] = {0x10, 0x01, 0xFF};
  // The result is the difference of the first two bytes that differ, taken as unsigned: 0x80 -
  // 0x01 = 0x7F. The third bytes, which would order the other way, are not reached.
  EXPECT_EQ(shMemCmp(a, b, 3), 0x7F);
  EXPECT_EQ(shMemCmp(b, a, 3), -0x7F);
  EXPECT_EQ(shMemCmp(a, b, 1), 0);
  EXPECT_EQ(shMemCmp(a, b, 0), 0);

  char overlap[] = "abcdefgh";
  // The target lies above the source, so a plain copy from the front would read bytes it had
  // already overwritten and give "abababah".
  EXPECT_EQ(shMemMove(overlap + 2, overlap, 5), overlap + 2);
  EXPECT_STREQ(overlap, "ababcdeh");
  char forward[] = "abcdefgh";
  shMemCpy(forward + 1, forward, 4);  // overlapping: copied as a move
  EXPECT_STREQ(forward, "aabcdfgh");
  char backward[] = "abcdefgh";
  shMemMove(backward, backward + 3, 5);
  EXPECT_STREQ(backward, "defghfgh");
  // Only four of the five bytes are filled; the last stays zero and ends the text for the
  // comparison.
  char filled[5] = {};
  EXPECT_EQ(shMemSet(filled, 'z', 4), filled);
  EXPECT_STREQ(filled, "zzzz");
}

TEST(TextHelpersTest, IntegerConversionsKeepThirtyTwoBitLimits) {
  struct Case {
    const char* text;
    int radix;
    int32_t signedValue;
    uint32_t unsignedValue;
    std::size_t used;
    bool outOfRange;
  };
  // Each text goes through both conversions. A minus sign wraps the unsigned value without a range
  // error, so -123 becomes 2^32 - 123 = 0xFFFFFF85. 4294967295 fits only the unsigned type; the
  // signed result stops at the limit and sets ERANGE, yet all ten digits count as used.
  const Case cases[] = {
      {"  -123abc", 10, -123, 0xFFFFFF85u, 6, false},
      {"+42", 10, 42, 42, 3, false},
      {"1f", 16, 31, 31, 2, false},
      {"0x1F", 16, 31, 31, 4, false},
      {"2147483647", 10, INT32_MAX, 2147483647u, 10, false},
      {"4294967295", 10, INT32_MAX, UINT32_MAX, 10, true},
      {"-1", 10, -1, UINT32_MAX, 2, false},
      {"x", 10, 0, 0, 0, false},
  };
  for (const Case& test : cases) {
    char* end = nullptr;
    // errno has to be cleared before each call, since a successful conversion does not reset it
    // and an earlier ERANGE would be taken for this one's.
    errno = 0;
    EXPECT_EQ(shStrToL(test.text, &end, test.radix), test.signedValue) << test.text;
    EXPECT_EQ(static_cast<std::size_t>(end - test.text), test.used) << test.text;
    EXPECT_EQ(errno == ERANGE, test.outOfRange) << test.text;
    errno = 0;
    EXPECT_EQ(shStrToUL(test.text, &end, test.radix), test.unsignedValue) << test.text;
    EXPECT_EQ(errno, 0) << test.text;
  }
  errno = 0;
  EXPECT_EQ(shStrToL("-99999999999", nullptr, 10), INT32_MIN);
  EXPECT_EQ(errno, ERANGE);
  errno = 0;
  EXPECT_EQ(shStrToUL("4294967296", nullptr, 10), UINT32_MAX);
  EXPECT_EQ(errno, ERANGE);

  EXPECT_EQ(shAtol(" \t-42x"), -42);
  EXPECT_EQ(shAtol("\n5"), 0);  // only blanks and tabs lead
  // Here too large a value wraps instead of stopping at the limit: 2^31 turns into the lowest
  // 32-bit number.
  EXPECT_EQ(shAtoi("2147483648"), INT32_MIN);
  // The decimal readers keep the low bits, 65537 giving 1 in 16 bits and 2^32 + 1 giving 1 in 32.
  // They accept no sign, so "-5" has no digits to read and gives 0.
  EXPECT_EQ(shDecimalToShort(" \n65537"), 1);
  EXPECT_EQ(shDecimalToShort("-5"), 0);
  EXPECT_EQ(shDecimalToLong("12a3"), 12u);
  EXPECT_EQ(shDecimalToLong("4294967297"), 1u);
}

TEST(TextHelpersTest, DecimalNumberTextsOnly) {
  struct Case {
    const char* text;
    double value;
    std::size_t used;
  };
  // Only decimal forms are read, where strtod also takes "inf", "nan" and hexadecimal: "0x10"
  // stops after its zero. An exponent without digits is left unread, so "1e+" uses one character.
  const Case cases[] = {
      {"  1.5e3x", 1500.0, 7}, {"-2.5E-1", -0.25, 7}, {".5", 0.5, 2},  {"7.", 7.0, 2},
      {"1e", 1.0, 1},          {"1e+", 1.0, 1},       {".", 0.0, 0},   {"inf", 0.0, 0},
      {"nan", 0.0, 0},         {"0x10", 0.0, 1},      {"", 0.0, 0},    {"+3", 3.0, 2},
  };
  for (const Case& test : cases) {
    // Starts at a value no case expects, so a conversion that stores nothing is noticed.
    double value = -1;
    char* end = nullptr;
    EXPECT_EQ(shStrToD(&value, test.text, &end), &value);
    EXPECT_EQ(value, test.value) << test.text;
    EXPECT_EQ(static_cast<std::size_t>(end - test.text), test.used) << test.text;
    double atofValue = -1;
    EXPECT_EQ(*shAtof(&atofValue, test.text), test.value) << test.text;
  }
  // Values at the edges of the range and texts longer than a double's
  // digits round exactly as strtod rounds them.
  for (const char* text : {"1e-400", "-1e-400", "4.9e-324", "2.2250738585072011e-308", "1.7976931348623157e308",
                           "1.7976931348623159e308", "0.1000000000000000055511151231257827", "9007199254740993",
                           "  -123456789012345678901234567890.5", "+0.000001", "-0"}) {
    double value = -1;
    EXPECT_EQ(*shAtof(&value, text), std::strtod(text, nullptr)) << text;
    // Zero and minus zero compare equal, so the sign is checked on its own; it matters for "-0"
    // and for "-1e-400", which is too small and rounds to minus zero.
    EXPECT_EQ(std::signbit(value), std::signbit(std::strtod(text, nullptr))) << text;
  }
  double huge = 0;
  errno = 0;
  shStrToD(&huge, "1e400", nullptr);
  EXPECT_TRUE(std::isinf(huge));
  EXPECT_EQ(errno, ERANGE);
}

class TextCopyTest : public ::testing::Test {
 protected:
  void SetUp() override { heap = shPoolCreate(0); }
  void TearDown() override { shPoolDestroy(heap); }
  PoolHeap* heap = nullptr;
};

TEST_F(TextCopyTest, CopiesIntoPoolPiecesAndTheRunTimeHeap) {
  char* copy = shStrDup(heap, "Gridform", 9);
  EXPECT_STREQ(copy, "Gridform");
  EXPECT_EQ(shPoolPieceTag(copy), 9u);
  EXPECT_STREQ(shStrDupAlias(heap, "", 0), "");

  char* local = shStrDupLocal("local");
  EXPECT_STREQ(local, "local");
  // This copy comes from the C run time's heap, not from the pool, so destroying the pool would
  // not release it.
  std::free(local);
  EXPECT_EQ(shStrDupLocal(nullptr), nullptr);

  char* stepped = shStrDupCopyStep(heap, "twelve chars", 0);
  EXPECT_STREQ(stepped, "twelve chars");
  EXPECT_EQ(shPoolPieceSize(heap, stepped), 20u);  // shrunk from 73 bytes to the piece that holds 13
  EXPECT_EQ(shStrDupCopyStep(heap, nullptr, 0), nullptr);
  char target[8];
  EXPECT_EQ(shStrCopyStep(target, "step"), target);
  EXPECT_STREQ(target, "step");
  EXPECT_EQ(shStrCpy(target, "cpy"), target);
  EXPECT_STREQ(target, "cpy");
}

TEST_F(TextCopyTest, WideCopiesRoundTrip) {
  char16_t* wide = shStrDupWide(heap, "caf\xE9", 0);
  EXPECT_EQ(std::u16string(wide), u"caf\u00E9");
  // Four characters and the closing zero, two bytes each, need at least 10 bytes.
  EXPECT_GE(shPoolPieceSize(heap, wide), 5 * sizeof(char16_t));
  char* narrow = shStrDupNarrow(heap, wide, 0);
  EXPECT_STREQ(narrow, "caf\xE9");
  // The escape takes exactly four hexadecimal digits, so the 5 is a character of its own. The euro
  // sign has no counterpart in this conversion and becomes "?", while the 5 after it is kept.
  EXPECT_STREQ(shStrDupNarrow(heap, u"\u20AC5", 0), "?5");
  EXPECT_EQ(std::u16string(shStrDupWide(heap, "", 0)), u"");
}

}  // namespace
