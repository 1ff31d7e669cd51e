// The pattern compiler and matcher: match counts for (pattern, text) pairs,
// compile errors, the byte code and buffer-size protocol, patterns whose
// nested repetitions would backtrack exponentially, and random patterns.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "runtime/regex.h"

namespace {

// With `error` the caller judges the result itself; without it a non-zero result fails the running
// test, yet the buffer is still returned. The code sits at the front of 1024 bytes, so a caller
// that compares it must cut the rest off.
std::vector<BYTE> compile(const std::string& pattern, int16_t* error = nullptr) {
  std::vector<BYTE> code(1024);
  int16_t result = shRegexCompile(static_cast<int16_t>(code.size()), pattern.c_str(), code.data());
  if (error) *error = result;
  EXPECT_TRUE(error || result == 0) << pattern << " gives " << result;
  return code;
}

// The temporary buffer lives until the whole return expression has been evaluated, so the code
// stays valid during the search.
int count(const std::string& pattern, const std::string& text) {
  return shRegexSearch(text.c_str(), compile(pattern).data());
}

TEST(RegexTest, CountsNonOverlappingMatches) {
  struct Case {
    const char* pattern;
    const char* text;
    int matches;
  };
  // The doubled backslashes are C++ escapes: "[a\\-z]" is the pattern [a\-z], a set of a, - and z,
  // so "m" fails. For "a*" on "aab", "aa" counts once and the empty match before "b" counts once
  // more and ends the search, giving 2.
  const Case cases[] = {
      {"abc", "xxabcxxabc", 2},
      {"abc", "ab", 0},
      {"a.c", "abc a-c", 2},
      {".", "", 0},
      {".*", "abc", 1},
      {"a*", "bbb", 1},      // an empty match counts once and ends the search
      {"a*", "", 0},
      {"a*", "aab", 2},
      {"a+", "aa b aaa", 2},
      {"colou?r", "color colour", 2},
      {"a*ab", "aaab", 1},   // the star gives back one character
      {"^ab", "abab", 1},
      {"ab$", "abab", 1},
      {"a^b", "ab", 0},      // "^" only matches at the start of the text
      {"a$b", "ab", 0},
      {"[abc]", "xbx", 1},
      {"[^abc]", "abcd", 1},
      {"[^a]", "a", 0},
      {"a[^b]", "a", 0},     // a negated set does not match the end of the text
      {"[a-c]+", "xxabcabd", 1},
      {"[-a]", "-", 1},
      {"[a-]", "-", 1},
      {"[a\\-z]", "m", 0},
      {"[a\\-z]", "-", 1},
      {"[a-c-e]", "-", 1},
      {"[\\]]", "]", 1},
      {"a\\*", "a*", 1},
      {"\\.", "a.b", 1},
      {"[0-9]*\\.[0-9]+", "pi is 3.14", 1},
      {"[\n]", "a\nb", 1},
      {"[\t-\r]", "a\nb", 1},
      {"[\xe0-\xff]", "caf\xe9", 1},
      {"a?b", "b", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(count(c.pattern, c.text), c.matches) << c.pattern << " in \"" << c.text << "\"";
  }
}

TEST(RegexTest, MatchReturnsTheEndOfAMatchAtAPosition) {
  const char* text = "abbbc";
  // From text + 1 the run of b covers indexes 1 to 3, so the end is text + 4. At text the
  // character is "a" and the result is null: the matcher tries the given position only and does
  // not search forward.
  std::vector<BYTE> code = compile("b+");
  EXPECT_EQ(shRegexMatch(text, text + 1, code.data()), text + 4);
  EXPECT_EQ(shRegexMatch(text, text, code.data()), nullptr);
  // The first argument marks where the text starts. The "b" at text + 1 would fit, but "^" fails
  // there because the position is not that start.
  std::vector<BYTE> start = compile("^b");
  EXPECT_EQ(shRegexMatch(text, text + 1, start.data()), nullptr);
}

TEST(RegexTest, ReportsCompileErrors) {
  struct Case {
    std::string pattern;
    int16_t error;
  };
  // A repeat needs something repeatable before it, which excludes the pattern's start, "^", "$"
  // and another repeat. The set's length byte counts itself too: 254 elements give 255, which
  // fits, and 255 elements give 256.
  const Case cases[] = {
      {"*a", REGEX_ERR_REPEAT},  {"+", REGEX_ERR_REPEAT},     {"^*", REGEX_ERR_REPEAT},
      {"$+", REGEX_ERR_REPEAT},  {"a**", REGEX_ERR_REPEAT},   {"a*?", REGEX_ERR_REPEAT},
      {"[abc", REGEX_ERR_SET},   {"[", REGEX_ERR_SET},        {"abc\\", REGEX_ERR_SET},
      {"[a\\", REGEX_ERR_SET},   {"[a-", REGEX_ERR_SET},      {"[]", REGEX_ERR_EMPTY_SET},
      {"[^]", REGEX_ERR_EMPTY_SET},
      {"[" + std::string(255, 'a') + "]", REGEX_ERR_SET},  // the length byte cannot say 256
      {"[" + std::string(254, 'a') + "]", 0},
  };
  for (const Case& c : cases) {
    int16_t error = -1;
    // Passing `error` turns off the check for success inside compile, so expected failures do not
    // fail the test there.
    compile(c.pattern, &error);
    EXPECT_EQ(error, c.error) << c.pattern;
  }
}

TEST(RegexTest, WritesTheByteCode) {
  struct Case {
    const char* pattern;
    std::vector<BYTE> code;
  };
  // A repeat's code comes before its operand, and 11 closes the operand: "ab*" is 1 'a', then 7
  // with 1 'b' up to 11, then 11 and 0 for the whole pattern. In a set, 10 introduces a range and
  // its two ends. A newline is also 10, so it must be written as the range 10 10 10 to be told
  // apart.
  const Case cases[] = {
      {"ab*", {1, 'a', 7, 1, 'b', 11, 11, 0}},
      {"^[a-c]?$", {2, 9, 5, 4, 10, 'a', 'c', 11, 3, 11, 0}},
      {"\\.+", {8, 1, '.', 11, 11, 0}},
      {"[^x.]", {6, 3, 'x', '.', 11, 0}},
      {"[\n]", {5, 4, 10, 10, 10, 11, 0}},  // a newline element is written as a range
  };
  for (const Case& c : cases) {
    std::vector<BYTE> code = compile(c.pattern);
    // Cut to the expected length, since comparing vectors also compares their sizes; the bytes
    // after the final 0 are not looked at.
    code.resize(c.code.size());
    EXPECT_EQ(code, c.code) << c.pattern;
  }
}

TEST(RegexTest, ReportsABufferTooSmallUntilItFits) {
  const std::string patterns[] = {"abc", "x*[a-z]+$", "^[^0-9]?\\.", "[" + std::string(200, 'q') + "]"};
  for (const std::string& pattern : patterns) {
    std::vector<BYTE> buffer(512);
    // Only the size told to the compiler grows, one byte at a time, while the real buffer keeps
    // 512 bytes. The loop therefore stops at the smallest size accepted.
    int16_t fits = 0;
    while (shRegexCompile(fits, pattern.c_str(), buffer.data()) == REGEX_ERR_BUFFER) ++fits;
    EXPECT_EQ(shRegexCompile(fits, pattern.c_str(), buffer.data()), 0) << pattern;
    // The stop code in the last byte and the close code before it show that the accepted size is
    // the exact length of the code, with no slack.
    EXPECT_EQ(buffer[fits - 1], REGEX_STOP) << pattern;
    EXPECT_EQ(buffer[fits - 2], REGEX_CLOSE) << pattern;
  }
}

TEST(RegexTest, NestedRepetitionsDoNotBacktrackExponentially) {
  // Each of these takes about 2^30 or more steps when every failure is retried.
  std::string optionals;
  // The 30 plain letters need the whole text, so the one match has every "a?" take nothing, the
  // last combination a greedy matcher would reach.
  for (int i = 0; i < 30; ++i) optionals += "a?";
  EXPECT_EQ(count(optionals + std::string(30, 'a'), std::string(30, 'a')), 1);

  std::string stars;
  // The stars can share out the 80 letters in a huge number of ways, and without a "b" all of them
  // fail.
  for (int i = 0; i < 25; ++i) stars += "a*";
  EXPECT_EQ(count(stars + "b", std::string(80, 'a')), 0);
  EXPECT_EQ(count(stars + "b", std::string(80, 'a') + "b"), 1);

  EXPECT_EQ(count(".*.*.*.*.*.*.*.*.*.*=", std::string(300, 'x')), 0);
}

TEST(RegexTest, RandomPatternsCompileOrFailCleanly) {
  // The fixed seed gives the same patterns and texts on each run, so a failure can be repeated.
  std::mt19937 random(106);
  const std::string alphabet = "ab.^$[]-\\*+?";
  for (int i = 0; i < 20000; ++i) {
    std::string pattern;
    for (int n = random() % 12; n > 0; --n) pattern += alphabet[random() % alphabet.size()];
    // Patterns have at most 11 characters. Eleven plain letters take two bytes each, and the close
    // and stop codes two more, which just fills the 24 bytes.
    std::vector<BYTE> code(24);
    int16_t error = shRegexCompile(static_cast<int16_t>(code.size()), pattern.c_str(), code.data());
    ASSERT_TRUE(error == 0 || error == 1 || error == 2 || error == 4 || error == 5) << pattern;
    if (error != 0) continue;
    std::string text;
    for (int n = random() % 10; n > 0; --n) text += "ab-]"[random() % 4];
    int matches = shRegexSearch(text.c_str(), code.data());
    // Matches do not overlap and an empty one ends the search, so n characters give at most n
    // matches and one empty match.
    EXPECT_LE(matches, static_cast<int>(text.size()) + 1) << pattern << " in " << text;
  }
}

}  // namespace
