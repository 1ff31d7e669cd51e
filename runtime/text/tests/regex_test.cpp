// The pattern compiler and matcher: match counts for (pattern, text) pairs,
// compile errors, the byte code and buffer-size protocol, answers equal to
// those of plain backtracking, patterns that would backtrack exponentially or
// quadratically over long texts, and random patterns.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "runtime/text/regex.h"

namespace {

// Hands back the whole 1024-byte buffer, not cut to the length of the code. Without an error
// pointer a failing compile fails the test on the spot; with one, the result goes to the caller,
// who must check it.
std::vector<BYTE> compile(const std::string& pattern, int16_t* error = nullptr) {
  std::vector<BYTE> code(1024);
  int16_t result = shRegexCompile(static_cast<int16_t>(code.size()), pattern.c_str(), code.data());
  if (error) *error = result;
  EXPECT_TRUE(error || result == 0) << pattern << " gives " << result;
  return code;
}

// The buffer returned by compile is a temporary that lives until the end of the full expression,
// so the code stays valid for the whole search.
int count(const std::string& pattern, const std::string& text) {
  return shRegexSearch(text.c_str(), compile(pattern).data());
}

TEST(RegexTest, CountsNonOverlappingMatches) {
  struct Case {
    const char* pattern;
    const char* text;
    int matches;
  };
  // Worked example for "a*" over "aab": the first match takes "aa", the next attempt at "b"
  // matches nothing, counts as the second match and ends the search. A search makes no attempt at
  // the closing NUL, so an empty text gives 0 even for patterns that can match nothing.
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
  std::vector<BYTE> code = compile("b+");
  // The match is tried at the given position only. From index 1 the run of three b's ends at index
  // 4, while index 0 holds an "a" and gives null.
  EXPECT_EQ(shRegexMatch(text, text + 1, code.data()), text + 4);
  EXPECT_EQ(shRegexMatch(text, text, code.data()), nullptr);
  // The start of the text is passed apart from the position, so "^" fails at index 1 although the
  // "b" there would match.
  std::vector<BYTE> start = compile("^b");
  EXPECT_EQ(shRegexMatch(text, text + 1, start.data()), nullptr);
}

TEST(RegexTest, ReportsCompileErrors) {
  struct Case {
    std::string pattern;
    int16_t error;
  };
  // The length byte of a set counts itself as well as its elements: 254 single characters give
  // 255, the most a byte can hold, and 255 would need 256.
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
    // Passing the pointer turns off the helper's own check, which would otherwise report each
    // expected error as a failure.
    compile(c.pattern, &error);
    EXPECT_EQ(error, c.error) << c.pattern;
  }
}

TEST(RegexTest, WritesTheByteCode) {
  struct Case {
    const char* pattern;
    std::vector<BYTE> code;
  };
  // A repetition code comes before its atom and a close byte follows the atom, so "ab*" ends in
  // two closes, one for the star and one for the pattern, and then the stop byte. In "[a-c]" the
  // length 4 covers itself, the range code and the two ends.
  const Case cases[] = {
      {"ab*", {1, 'a', 7, 1, 'b', 11, 11, 0}},
      {"^[a-c]?$", {2, 9, 5, 4, 10, 'a', 'c', 11, 3, 11, 0}},
      {"\\.+", {8, 1, '.', 11, 11, 0}},
      {"[^x.]", {6, 3, 'x', '.', 11, 0}},
      {"[\n]", {5, 4, 10, 10, 10, 11, 0}},  // a newline element is written as a range
  };
  for (const Case& c : cases) {
    std::vector<BYTE> code = compile(c.pattern);
    // Only as many bytes as the expected code has are compared; the rest of the 1024 carries no
    // meaning here.
    code.resize(c.code.size());
    EXPECT_EQ(code, c.code) << c.pattern;
  }
}

TEST(RegexTest, ReportsABufferTooSmallUntilItFits) {
  const std::string patterns[] = {"abc", "x*[a-z]+$", "^[^0-9]?\\.", "[" + std::string(200, 'q') + "]"};
  for (const std::string& pattern : patterns) {
    std::vector<BYTE> buffer(512);
    // Grows the stated size from 0 until the compiler stops asking for more, which finds the
    // smallest size that works. The code must fill it exactly: "abc" takes three literals of 2
    // bytes, a close and a stop, so the stop byte is at index 7 of 8.
    int16_t fits = 0;
    while (shRegexCompile(fits, pattern.c_str(), buffer.data()) == REGEX_ERR_BUFFER) ++fits;
    EXPECT_EQ(shRegexCompile(fits, pattern.c_str(), buffer.data()), 0) << pattern;
    EXPECT_EQ(buffer[fits - 1], REGEX_STOP) << pattern;
    EXPECT_EQ(buffer[fits - 2], REGEX_CLOSE) << pattern;
  }
}

TEST(RegexTest, NestedRepetitionsDoNotBacktrackExponentially) {
  // Each of these takes about 2^30 or more steps when every failure is retried.
  std::string optionals;
  // With 30 optionals before 30 required a's, the text only matches when every optional takes
  // nothing, the last combination a greedy matcher would reach.
  for (int i = 0; i < 30; ++i) optionals += "a?";
  EXPECT_EQ(count(optionals + std::string(30, 'a'), std::string(30, 'a')), 1);

  std::string stars;
  for (int i = 0; i < 25; ++i) stars += "a*";
  // No "b" follows, so each way of sharing 80 characters among 25 stars has to fail before the
  // answer is 0.
  EXPECT_EQ(count(stars + "b", std::string(80, 'a')), 0);
  EXPECT_EQ(count(stars + "b", std::string(80, 'a') + "b"), 1);

  EXPECT_EQ(count(".*.*.*.*.*.*.*.*.*.*=", std::string(300, 'x')), 0);
}

// The classic recursive backtracking matcher, the reference for the
// answers: tried on small texts only, where its time does not matter.
const char* backtrack(const char* start, const char* p, const BYTE* pc);

// Gives the bytes an atom takes, so that the matcher can step over it. "[^x.]" is stored as code,
// length 3, "x" and ".", hence 1 + 3 = 4 bytes.
int atomSize(const BYTE* atom) {
  if (*atom == REGEX_LITERAL) return 2;
  if (*atom == REGEX_SET || *atom == REGEX_NEGATED_SET) return 1 + atom[1];
  return 1;
}

// The NUL is refused first, so neither "." nor a negated set can carry a match past the end of the
// text. The cast to an unsigned byte keeps ranges above 0x7F in order where char is signed.
bool takes(const BYTE* atom, char c) {
  if (c == '\0') return false;
  const auto byte = static_cast<BYTE>(c);
  if (*atom == REGEX_LITERAL) return atom[1] == byte;
  if (*atom == REGEX_ANY) return true;
  bool found = false;
  // Elements start after the code and length bytes; a range takes 3 bytes and a single character
  // 1. The range code has the same value as a newline, 10, which is why a newline element has to
  // be stored as a range from 10 to 10.
  for (const BYTE* e = atom + 2; e < atom + 1 + atom[1]; e += *e == REGEX_RANGE ? 3 : 1) {
    found = found || (*e == REGEX_RANGE ? e[1] <= byte && byte <= e[2] : *e == byte);
  }
  return *atom == REGEX_SET ? found : (*atom == REGEX_NEGATED_SET && !found);
}

// Matches the code at pc and, by recursion, all that follows it, so a non-null result is the end
// of a match of the whole remaining pattern. For "a*ab" over "aaab" the star takes three a's, the
// rest fails at "b", one "a" is given back and the rest then matches up to index 4.
const char* backtrack(const char* start, const char* p, const BYTE* pc) {
  switch (*pc) {
    case REGEX_LITERAL: case REGEX_ANY: case REGEX_SET: case REGEX_NEGATED_SET:
      return takes(pc, *p) ? backtrack(start, p + 1, pc + atomSize(pc)) : nullptr;
    case REGEX_START: return p == start ? backtrack(start, p, pc + 1) : nullptr;
    case REGEX_END: return *p == '\0' ? backtrack(start, p, pc + 1) : nullptr;
    case REGEX_STAR: case REGEX_PLUS: case REGEX_OPTIONAL: {
      const BYTE* atom = pc + 1;
      // The extra 1 skips the close byte of the repetition. The close case further down is
      // therefore reached only at the end of the pattern.
      const BYTE* rest = atom + atomSize(atom) + 1;
      // The lowest position the repetition may fall back to; a plus moves it one character on,
      // since its first character cannot be given back.
      const char* fewest = p;
      if (*pc == REGEX_PLUS) {
        if (!takes(atom, *p)) return nullptr;
        fewest = ++p;
      }
      if (*pc == REGEX_OPTIONAL) {
        if (takes(atom, *p)) ++p;
      } else {
        while (takes(atom, *p)) ++p;
      }
      // The rest is tried before the bound is checked, so the shortest allowed repetition also
      // gets its turn and p never drops below it.
      for (;; --p) {
        if (const char* end = backtrack(start, p, rest)) return end;
        if (p == fewest) return nullptr;
      }
    }
    case REGEX_CLOSE: return p;
    default: return nullptr;
  }
}

// Repeats the counting rules of the search: no attempt at the closing NUL, and each new attempt
// starts where the last match ended.
int backtrackCount(const char* text, const BYTE* code) {
  int count = 0;
  for (const char* p = text; *p != '\0';) {
    const char* end = backtrack(text, p, code);
    if (!end) {
      ++p;
      continue;
    }
    ++count;
    // An empty match leaves p where it is, so going on would find the same match for ever.
    if (end == p) break;
    p = end;
  }
  return count;
}

// Every answer, search counts and the match end at each position, equals the
// backtracking matcher's: over a table of patterns and over random ones.
TEST(RegexTest, AnswersAreThoseOfBacktracking) {
  const char* patterns[] = {"a*ab", "a?a?aa", "^a*$", "[ab]*b", "a+b*a", ".*b", "b.*", "a*b?a*", "[^b]+$",
                            "^.?", "x*", "a$b", "[a-b]+-", "-*]", "a?$", "^$"};
  const char* texts[] = {"", "a", "aab", "abab", "bbba", "a-b]", "aaaa", "-]-]", "ab-ab-"};
  for (const char* pattern : patterns) {
    std::vector<BYTE> code = compile(pattern);
    for (const char* text : texts) {
      EXPECT_EQ(shRegexSearch(text, code.data()), backtrackCount(text, code.data())) << pattern << " in " << text;
      for (const char* p = text; *p != '\0'; ++p) {
        EXPECT_EQ(shRegexMatch(text, p, code.data()), backtrack(text, p, code.data())) << pattern << " in " << text;
      }
    }
  }
  // The fixed seed and the direct use of the generator's values give the same patterns on each
  // run, so a failure can be repeated.
  std::mt19937 random(1106);
  const std::string alphabet = "ab.^$[]-\\*+?";
  for (int i = 0; i < 20000; ++i) {
    std::string pattern;
    for (int n = random() % 10; n > 0; --n) pattern += alphabet[random() % alphabet.size()];
    std::vector<BYTE> code(64);
    // Many random patterns are malformed; they are skipped here, as only answers are compared.
    if (shRegexCompile(static_cast<int16_t>(code.size()), pattern.c_str(), code.data()) != 0) continue;
    std::string text;
    // Short texts keep the reference's retries few, and "-" and "]" also exercise sets that
    // contain those characters.
    for (int n = random() % 9; n > 0; --n) text += "ab-]"[random() % 4];
    ASSERT_EQ(shRegexSearch(text.c_str(), code.data()), backtrackCount(text.c_str(), code.data()))
        << pattern << " in " << text;
    for (std::size_t at = 0; at < text.size(); ++at) {
      const char* p = text.c_str() + at;
      ASSERT_EQ(shRegexMatch(text.c_str(), p, code.data()), backtrack(text.c_str(), p, code.data()))
          << pattern << " in " << text << " at " << at;
    }
  }
}

// Patterns whose backtracking takes time in the square of the text or worse:
// over a megabyte each took hours, and now takes one pass.
TEST(RegexTest, MegabyteTextsTakeOnePass) {
  const std::string as(1 << 20, 'a');
  EXPECT_EQ(count(".*x", as), 0);
  EXPECT_EQ(count(".*x", as + "x"), 1);
  EXPECT_EQ(count("a*a*a*a*a*a*b", as), 0);
  EXPECT_EQ(count("a*a*a*a*a*a*b", as + "b"), 1);
  EXPECT_EQ(count("[^b]*[^c]*d", as), 0);
  EXPECT_EQ(count("a?a?a?b", as), 0);
  std::vector<BYTE> code = compile("a+$");
  // The match starts at index 1 and must run through to the closing NUL, the only place where "$"
  // holds.
  EXPECT_EQ(shRegexMatch(as.c_str(), as.c_str() + 1, code.data()), as.c_str() + as.size());
  // Over a million one-character matches, so the cost of starting again after each match counts
  // too, not just one long scan.
  EXPECT_EQ(count("a", as), static_cast<int>(as.size()));
}

TEST(RegexTest, RandomPatternsCompileOrFailCleanly) {
  std::mt19937 random(106);
  const std::string alphabet = "ab.^$[]-\\*+?";
  for (int i = 0; i < 20000; ++i) {
    std::string pattern;
    for (int n = random() % 12; n > 0; --n) pattern += alphabet[random() % alphabet.size()];
    // Patterns have at most 11 characters. Eleven literals take 22 bytes, and the close and stop
    // bytes bring that to 24, exactly the size given.
    std::vector<BYTE> code(24);
    int16_t error = shRegexCompile(static_cast<int16_t>(code.size()), pattern.c_str(), code.data());
    ASSERT_TRUE(error == 0 || error == 1 || error == 2 || error == 4 || error == 5) << pattern;
    if (error != 0) continue;
    std::string text;
    for (int n = random() % 10; n > 0; --n) text += "ab-]"[random() % 4];
    int matches = shRegexSearch(text.c_str(), code.data());
    // Each non-empty match uses up at least one character and an empty one ends the search, which
    // bounds the count.
    EXPECT_LE(matches, static_cast<int>(text.size()) + 1) << pattern << " in " << text;
  }
}

}  // namespace
