// The display-format compilers: the byte code of typical formats of each
// family, the locale keys under several WIN.INI settings, every compile error,
// the messages of the results, and the driver's fall-back to the report's
// default formats.
#include <string>
#include <vector>

#include "format/tests/format_test_support.h"
#include "format/tests/locale_fixture.h"
#include "engine/engine_module.h"

namespace {

// Compiles format texts and compares the bytes or the error code with tables of cases. A table row
// carries its own locale settings, which the fixture installs before compiling, because keys such
// as [CURRENCY] and [SHORTDATE] expand from them. The helpers take the compiler as an argument, so
// number, date and string formats share them. Tests outside the tables probe buffer sizes, count
// limits and the message texts.
struct CodeCase {
  const char* intl;  // [intl] lines of WIN.INI
  const char* text;
  // Expected bytes without the closing 0, with codes as numbers and literals as characters: "@@"
  // is 29, 1, 1, 5.
  std::vector<int> code;
};

struct ErrorCase {
  const char* intl;
  std::string text;
  int result;
};

class DisplayFormatCompileTest : public LocaleTest {
 protected:
  // Checks the result as well as the bytes, and names the format text when either differs.
  void expectCodes(FormatCompiler compiler, const std::vector<CodeCase>& cases) {
    for (const CodeCase& c : cases) {
      useIntl(c.intl);
      const CompiledFormat compiled = compileWith(compiler, c.text);
      EXPECT_EQ(compiled.result, FMT_VALID) << c.text;
      EXPECT_EQ(compiled.code, c.code) << c.text;
    }
  }

  // Compares the result alone; whatever was written before the error is not examined.
  void expectErrors(FormatCompiler compiler, const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& c : cases) {
      useIntl(c.intl);
      EXPECT_EQ(compileWith(compiler, c.text).result, c.result) << c.text;
    }
  }
};

// 27 and 28 open the first and second section and 18 closes each. Placeholder counts are stored
// one higher, so none is the 0 that ends the code. In "#,##0" the 5, 2, 4 therefore reads as a
// grouped whole part with one zero and three hashes, and in "#,##0.00" the 7, 3, 1 as two decimal
// zeros and no hashes.
TEST_F(DisplayFormatCompileTest, NumberFormats) {
  expectCodes(gfCompileNumberFormat, {
      {"", "#,##0", {27, 17, 5, 5, 2, 4, 18}},
      {"", "#,##0.00", {27, 17, 3, 5, 2, 4, 9, 7, 3, 1, 18}},
      {"", "0;-0", {27, 17, 2, 6, 2, 1, 18, 28, 17, 2, '-', 6, 2, 1, 18}},
      {"", "0%", {27, 15, 2, 6, 2, 1, '%', 18}},
      {"", "$ (0):+", {27, 17, 2, '$', ' ', '(', 6, 2, 1, ')', ':', '+', 18}},
      {"", "0 'kg' \\%", {27, 17, 2, 6, 2, 1, ' ', 'k', 'g', ' ', '%', 18}},
      {"", "[GENERAL]", {27, 17, 1, 13, 18}},
      {"", "[english]0", {27, 17, 2, 12, 6, 2, 1, 18}},
      {"", "[RED]", {27, 17, 1, 10, '2', '5', '5', 11, 18}},
      {"", "[16711680]0;[Green]0",
       {27, 17, 2, 10, '1', '6', '7', '1', '1', '6', '8', '0', 11, 6, 2, 1, 18,
        28, 17, 2, 10, '6', '5', '2', '8', '0', 11, 6, 2, 1, 18}},
      {"", "0.0##############e+##0", {27, 16, 4, 20, 2, 1, 9, 21, 2, 15, 'e', 2, 22, 2, 3, 18}},
      {"", "#,##0.0E-00", {27, 16, 3, 19, 2, 4, 9, 21, 2, 1, 'E', 3, 22, 3, 1, 18}},
      // Under country 1 an unquoted letter or a second group makes a digit mask.
      {"", "000-00-0000",
       {27, 14, 10, 23, 4, 1, '-', 23, 2, 1, 23, 2, 1, '-', 23, 2, 1, 23, 2, 1, 23, 2, 1, 23, 2, 1, 18}},
      {"", "##0 0", {27, 14, 5, 23, 2, 3, ' ', 23, 2, 1, 18}},
      {"", "0%x0", {27, 14, 3, 23, 2, 1, '%', 'x', 23, 2, 1, 18}},
      {"iCountry=44", "#,##0 kg", {27, 17, 5, 5, 2, 4, ' ', 'k', 'g', 18}},
      {"iCountry=44", "0-0", {27, 14, 3, 23, 2, 1, '-', 23, 2, 1, 18}},
  });
}

// Standing alone, the key brings its own negative section. With a further character after it, even
// a space, it yields the positive pattern alone, and in the second section it yields the negative
// one. The last row sets the negative pattern to 8, beyond the 0 to 7 tried in the next test, and
// gets the same parentheses as pattern 0.
TEST_F(DisplayFormatCompileTest, CurrencyComesFromTheLocale) {
  const std::vector<int> positive = {27, 17, 3, '$', 5, 2, 4, 9, 7, 3, 1};
  std::vector<int> whole = positive;
  whole.insert(whole.end(), {18, 28, 17, 3, '(', '$', 5, 2, 4, 9, 7, 3, 1, ')', 18});
  std::vector<int> longer = positive;
  longer.insert(longer.end(), {' ', 18});
  expectCodes(gfCompileNumberFormat, {
      {"", "[currency]", whole},
      {"", "[CURRENCY] ", longer},
      {"", "0;[Currency]", {27, 17, 2, 6, 2, 1, 18, 28, 17, 3, '(', '$', 5, 2, 4, 9, 7, 3, 1, ')', 18}},
      {"sCurrency=DM\r\niCurrency=3\r\niCurrDigits=0\r\niNegCurr=8\r\n", "[CURRENCY]",
       {27, 17, 5, 5, 2, 4, ' ', 'D', 'M', 18, 28, 17, 5, '(', 'D', 'M', 5, 2, 4, ')', 18}},
  });
}

// Runs the 32 combinations of four placements and eight negative patterns.
TEST_F(DisplayFormatCompileTest, EveryCurrencyPattern) {
  // Each placement and negative pattern, with the symbol "kr" and one decimal.
  const char* positive[] = {"'kr'#,##0.0", "#,##0.0'kr'", "'kr' #,##0.0", "#,##0.0 'kr'"};
  // Listed in the order of iNegCurr, so the index is the setting's value. The symbol is quoted
  // because a bare letter after a number would be refused under the default country.
  const char* negative[] = {"('kr'#,##0.0)", "'-kr'#,##0.0", "'kr-'#,##0.0", "'kr'#,##0.0'-'",
                            "(#,##0.0'kr')", "'-'#,##0.0'kr'", "#,##0.0'-kr'", "#,##0.0'kr-'"};
  for (int placement = 0; placement < 4; ++placement) {
    for (int pattern = 0; pattern < 8; ++pattern) {
      useIntl("sCurrency=kr\r\niCurrDigits=1\r\niCurrency=" + std::to_string(placement) +
              "\r\niNegCurr=" + std::to_string(pattern) + "\r\n");
      const std::string expected = std::string(positive[placement]) + ";" + negative[pattern];
      // Both sides go through the same compiler, so this proves that the key equals its
      // spelled-out form, not that the bytes themselves are right; the fixed codes of the previous
      // test cover that.
      EXPECT_EQ(compileWith(gfCompileNumberFormat, "[CURRENCY]").code,
                compileWith(gfCompileNumberFormat, expected).code)
          << expected;
    }
  }
}

TEST_F(DisplayFormatCompileTest, CurrencySymbolCharactersStayLiterals) {
  // A quote, a digit or a placeholder in the symbol is part of the symbol.
  const auto show = [](double value) {
    return formatWith(gfCompileNumberFormat, "[CURRENCY]", 40, [value](char* out, int size, const DisplayFormat* code) {
      return fmtFormatDouble(out, size, code, value, FMT_CHOICE_VALUE);
    }).text;
  };
  useIntl("sCurrency=R'0#\r\n");
  EXPECT_EQ(show(1234.5), "R'0#1,234.50");
  EXPECT_EQ(show(-2), "(R'0#2.00)");
  useIntl("sCurrency=o'k\r\niCurrency=3\r\niNegCurr=5\r\n");
  EXPECT_EQ(show(7), "7.00 o'k");
  // Positive and negative patterns are independent: placement 3 puts a space before the symbol,
  // negative pattern 5 does not.
  EXPECT_EQ(show(-7), "-7.00o'k");
}

// A separator would show as 28 and then 30, the end of one section and the marker of the next, as
// "hh;h:mm am/pm" gives in the date formats below.
TEST_F(DisplayFormatCompileTest, SemicolonsInLocaleDatesAreSeparators) {
  // A ";" of the locale's date formats is a literal, quoted or not, and
  // leaves no section marks in the code it is compiled into.
  expectCodes(gfCompileDateTimeFormat, {
      {"sShortDate=dd;MM;yy\r\n", "[SHORTDATE]", {29, 6, ';', 2, ';', 9, 28}},
      {"sShortDate=dd;MM;yy\r\n", "[SHORTDATE] hh", {29, 6, ';', 2, ';', 9, ' ', 12, 28}},
      {"sLongDate=d';'yyyy;m\r\n", "[LONGDATE]", {29, 5, ';', 10, ';', 1, 28}},
  });
}

// The same letters compile by context: mm is month 2 in a date but minute 16 after an hour. An
// AM/PM mark goes back and changes hours already written, 12 to 14 and 11 to 13, even in an
// earlier section, as "hh;h:mm am/pm" shows. An hour after the mark keeps its 24-hour code, so "h
// A/P h" ends in 11. A run of f is stored as 26 and its length.
TEST_F(DisplayFormatCompileTest, DateFormats) {
  expectCodes(gfCompileDateTimeFormat, {
      {"", "mm/dd/yy", {29, 2, '/', 6, '/', 9, 28}},
      {"", "hh:mm:ss", {29, 12, ':', 16, ':', 18, 28}},
      {"", "M D YYYY mmm mmmm ddd dddd", {29, 1, ' ', 5, ' ', 10, ' ', 3, ' ', 4, ' ', 7, ' ', 8, 28}},
      {"", "yyyy-mm-dd hh:mm:ss.ffffff",
       {29, 10, '-', 2, '-', 6, ' ', 12, ':', 16, ':', 18, '.', 26, 6, 28}},
      {"", "h:m:s.f", {29, 11, ':', 15, ':', 17, '.', 26, 1, 28}},
      {"", "h AM/PM", {29, 13, ' ', 19, 28}},
      {"", "hh;h:mm am/pm", {29, 14, 28, 30, 13, ':', 16, ' ', 20, 28}},
      {"", "h A/P h", {29, 13, ' ', 21, ' ', 11, 28}},
      {"", "a/p", {29, 22, 28}},
      {"", "'it''s' \"q\\\"", {29, 'i', 't', '\'', 's', ' ', 'q', '\\', 28}},
      {"", "\\d[CURRENT]h", {29, 'd', 25, 11, 28}},
      {"", "[Blue]d;[0]d", {29, 23, '1', '6', '7', '1', '1', '6', '8', '0', 24, 5, 28, 30, 23, '0', 24, 5, 28}},
      {"", "[SHORTDATE] [TIME]", {29, 1, '/', 5, '/', 9, ' ', 12, ':', 16, ':', 18, 28}},
      {"", "[general]", {29, 1, '/', 5, '/', 9, 28}},
      {"", "[LONGDATE]", {29, 4, ' ', 5, ',', ' ', 10, 28}},
      // The hour inside a key does not make a following m a minute...
      {"", "[TIME] mm", {29, 12, ':', 16, ':', 18, ' ', 2, 28}},
      // ...but a later AM/PM turns it to the 12-hour clock.
      {"", "[TIME] AM/PM", {29, 14, ':', 16, ':', 18, ' ', 19, 28}},
      {"sShortDate=dd.MM.yyyy\r\nsTime=.\r\n", "[SHORTDATE] [TIME]",
       {29, 6, '.', 2, '.', 10, ' ', 12, '.', 16, '.', 18, 28}},
      {"sDate='\r\nsShortDate=d'm'yy\r\n", "[SHORTDATE]", {29, 5, '\'', 1, '\'', 9, 28}},
      {"sTime='\r\n", "[TIME]", {29, 12, '\'', 16, '\'', 18, 28}},
      {"sLongDate=dddd', 'd. mmmm yyyy\r\n", "[LONGDATE]",
       {29, 8, ',', ' ', 5, '.', ' ', 4, ' ', 10, 28}},
  });
}

// An empty section still gets its marker and end, so in ";@;'none'" the later sections keep their
// own markers 30 and 31. A trailing ";" opens nothing and just adds the final 5 once more.
TEST_F(DisplayFormatCompileTest, StringFormats) {
  expectCodes(fmtCompileStringFormat, {
      {"", "", {5}},
      {"", "@@@-@@", {29, 1, 1, 1, '-', 1, 1, 5}},
      {"", "[GENERAL]!", {29, 2, '!', 5}},
      {"", "'a;b'@\\@", {29, 'a', ';', 'b', 1, '@', 5}},
      {"", "@;", {29, 1, 5, 5}},
      {"", ";@;'none'", {29, 5, 30, 1, 5, 31, 'n', 'o', 'n', 'e', 5}},
      {"", "[RED]@", {29, 3, '2', '5', '5', 4, 1, 5}},
      // Where the text ends unfinished, what was written stands.
      {"", "@[GENER", {29, 1, 5}},
      {"", "@'ab", {29, 1, 'a', 'b', 5}},
      {"", "@\\", {29, 1, 5}},
  });
}

// Unlike a string format, a number format may be neither empty nor end in an open section, quote,
// key or escape. Five sections are the limit, and [CURRENCY] is refused as unknown in the fourth
// and fifth. "#,##0 kg" fails under the default country, although the same text compiles with
// iCountry=44 above.
TEST_F(DisplayFormatCompileTest, NumberErrors) {
  expectErrors(gfCompileNumberFormat, {
      {"", "", FMT_UNEXPECTED_END},
      {"", "0;", FMT_UNEXPECTED_END},
      {"", "'abc", FMT_UNEXPECTED_END},
      {"", "[RED", FMT_UNEXPECTED_END},
      {"", "0\\", FMT_UNEXPECTED_END},
      {"", "[12x]0", FMT_BAD_COLOUR},
      {"", "0;0;0;0;0;0", FMT_TOO_MANY_SECTIONS},
      {"", "0%%", FMT_BAD_CHARACTER},
      {"", "0E+0%", FMT_BAD_CHARACTER},
      {"", "0%E+0", FMT_BAD_CHARACTER},
      {"", "0E+0E+0", FMT_BAD_CHARACTER},
      {"", "#,##0 kg", FMT_BAD_CHARACTER},
      {"", "0.0-0", FMT_BAD_CHARACTER},
      {"", "[RED]0 0", FMT_BAD_CHARACTER},
      {"", "[NOSUCHKEY]", FMT_UNKNOWN_KEY},
      {"", "[]", FMT_UNKNOWN_KEY},
      {"", "[ABCDEFGHIJKLMNOPQRST]", FMT_UNKNOWN_KEY},
      {"", "0;0;0;[CURRENCY]", FMT_UNKNOWN_KEY},
      {"", "0;0;0;0;[CURRENCY]", FMT_UNKNOWN_KEY},
      {"", "0.0.0", FMT_TOO_MANY_PERIODS},
      {"", "0E+0.0", FMT_TOO_MANY_PERIODS},
  });
}

// Three sections are the limit here. Run lengths are checked per letter, so yyy fails between the
// valid yy and yyyy. "Date" is reported as a bad AM/PM mark because its "a" starts one.
TEST_F(DisplayFormatCompileTest, DateErrors) {
  expectErrors(gfCompileDateTimeFormat, {
      {"", "", FMT_UNEXPECTED_END},
      {"", "d;", FMT_UNEXPECTED_END},
      {"", "'d", FMT_UNEXPECTED_END},
      {"", "\"d", FMT_UNEXPECTED_END},
      {"", "d\\", FMT_UNEXPECTED_END},
      {"", "[TIME", FMT_UNEXPECTED_END},
      {"", "[2b]", FMT_BAD_COLOUR},
      {"", "1;2;3;4", FMT_TOO_MANY_SECTIONS},
      {"", "[CURRENCY]", FMT_UNKNOWN_KEY},
      {"", "mmmmm", FMT_BAD_MONTH},
      {"", "ddddd", FMT_BAD_DAY},
      {"", "y", FMT_BAD_YEAR},
      {"", "yyy", FMT_BAD_YEAR},
      {"", "yyyyy", FMT_BAD_YEAR},
      {"", "hhh", FMT_BAD_HOUR},
      {"", "sss", FMT_BAD_SECONDS},
      {"", "h:mmm", FMT_BAD_MINUTES},
      {"", "Am/Pm", FMT_BAD_AM_PM},
      {"", "Date", FMT_BAD_AM_PM},
      {"", "fffffff", FMT_BAD_MICROSECONDS},
      // Control characters would read as codes: refused wherever they stand.
      {"", "\x17h:mm AM/PM", FMT_BAD_CHARACTER},
      {"", "h'\x01':mm", FMT_BAD_CHARACTER},
      {"", "yy\\\tmm", FMT_BAD_CHARACTER},
      // A locale format's own errors are the compile's.
      {"sShortDate=m/d/y\r\n", "[SHORTDATE]", FMT_BAD_YEAR},
  });
}

// The fourth section is refused when its "@" arrives, not at the third ";", because a section
// opens with its first character.
TEST_F(DisplayFormatCompileTest, StringErrors) {
  expectErrors(fmtCompileStringFormat, {
      {"", "@;@;@;@", FMT_TOO_MANY_SECTIONS},
      {"", "[NOSUCHKEY]@", FMT_UNKNOWN_KEY},
      {"", "[1x]@", FMT_BAD_COLOUR},
  });
}

// The size includes the terminator, so a buffer passes at exactly the code length plus one. The
// default [SHORTDATE] takes 7 bytes and needs 8, and "@@" takes 29, 1, 1, 5 and needs 5.
TEST_F(DisplayFormatCompileTest, CodeThatDoesNotFitIsTooLarge) {
  // "#,##0.00" compiles to 11 bytes and its terminator.
  DisplayFormat code[12];
  EXPECT_EQ(gfCompileNumberFormat(code, "#,##0.00", 12), FMT_VALID);
  EXPECT_EQ(gfCompileNumberFormat(code, "#,##0.00", 11), FMT_TOO_LARGE);
  EXPECT_EQ(gfCompileDateTimeFormat(code, "[SHORTDATE]", 8), FMT_VALID);
  EXPECT_EQ(gfCompileDateTimeFormat(code, "[SHORTDATE]", 7), FMT_TOO_LARGE);
  EXPECT_EQ(fmtCompileStringFormat(code, "@@", 4), FMT_TOO_LARGE);
  // With no room at all even the empty format fails, as its end code cannot be written.
  EXPECT_EQ(fmtCompileStringFormat(code, "", 0), FMT_TOO_LARGE);
}

TEST_F(DisplayFormatCompileTest, CountsThatWouldNotFitAByteAreRefused) {
  // A count of 255 placeholders would be stored as 0 and end the code early.
  const std::string zeros254(254, '0');
  const CompiledFormat largest = compileWith(gfCompileNumberFormat, zeros254);
  ASSERT_EQ(largest.result, FMT_VALID);
  // The 254 zeros are stored as 255, the highest value a byte can hold.
  EXPECT_EQ(largest.code, (std::vector<int>{27, 17, 255, 6, 255, 1, 18}));
  EXPECT_EQ(compileWith(gfCompileNumberFormat, std::string(255, '0')).result, FMT_INVALID);
  EXPECT_EQ(compileWith(gfCompileNumberFormat, "0." + std::string(255, '#')).result, FMT_INVALID);
  // 200 zeros and 100 hashes fit their counts; the count nothing reads saturates.
  const CompiledFormat mixed = compileWith(gfCompileNumberFormat, std::string(100, '#') + std::string(200, '0'));
  ASSERT_EQ(mixed.result, FMT_VALID);
  EXPECT_EQ(mixed.code, (std::vector<int>{27, 17, 255, 6, 201, 101, 18}));
  // A digit mask counts its positions in the header.
  EXPECT_EQ(compileWith(gfCompileNumberFormat, "0-" + std::string(253, '0')).result, FMT_VALID);
  // One position before the dash and 254 after it make 255, which would need 256 in the header
  // byte.
  EXPECT_EQ(compileWith(gfCompileNumberFormat, "0-" + std::string(254, '0')).result, FMT_INVALID);
  // Neither run is too long by itself; their sum of 300 positions is.
  EXPECT_EQ(compileWith(gfCompileNumberFormat, std::string(200, '0') + "-" + std::string(100, '0')).result,
            FMT_INVALID);
}

// The copy needs a place for its terminator, so the longest text is one below the limit. Spaces
// are plain literals, which leaves the length as the sole reason to fail.
TEST_F(DisplayFormatCompileTest, NumberTextBeyondItsPrivateCopyIsRefused) {
  const std::string longest(FMT_NUMBER_TEXT_LIMIT - 1, ' ');
  EXPECT_EQ(compileWith(gfCompileNumberFormat, longest).result, FMT_VALID);
  EXPECT_EQ(compileWith(gfCompileNumberFormat, longest + " ").result, FMT_INVALID);
  // The currency expansion counts against the copy too.
  EXPECT_EQ(compileWith(gfCompileNumberFormat, std::string(FMT_NUMBER_TEXT_LIMIT - 20, ' ') + "[CURRENCY]").result,
            FMT_INVALID);
}

// A locale date that could name a locale key might expand into itself without end, so such keys
// count as unknown there. Other keys keep working: [CURRENT] compiles to 25 before the day.
TEST_F(DisplayFormatCompileTest, LocaleFormatsCannotNameLocaleKeys) {
  useIntl("sShortDate=[SHORTDATE]\r\nsLongDate=d [LONGDATE]\r\n");
  EXPECT_EQ(compileWith(gfCompileDateTimeFormat, "[SHORTDATE]").result, FMT_UNKNOWN_KEY);
  EXPECT_EQ(compileWith(gfCompileDateTimeFormat, "[LONGDATE]").result, FMT_UNKNOWN_KEY);
  useIntl("sShortDate=[CURRENT]d\r\n");
  EXPECT_EQ(compileWith(gfCompileDateTimeFormat, "[SHORTDATE]").code, (std::vector<int>{29, 25, 5, 28}));
}

// The list is indexed by result code, so its order must follow the numbering of the codes from 0
// to FMT_BAD_MICROSECONDS.
TEST_F(DisplayFormatCompileTest, ErrorTextsComeFromTheStringTable) {
  const char* expected[] = {
      "Format is valid.",
      "Format too large.",
      "Invalid color specified in format.",
      "Too many sections specified in format.",
      "Bad character in format.",
      "Unknown key specified in format. e.g. [xxx] where xxx is unknown.",
      "Too many periods found in format.",
      "Unexpected end of format string.",
      "Invalid format.",
      "Month should be specified using m, mm, mmm or mmmm.",
      "Day should be specified using d, dd, ddd or dddd.",
      "Year should be specified using yy or yyyy.",
      "Hour should be specified using h or hh.",
      "Seconds should be specified using s or ss",
      "Minutes should be specified using m or mm",
      "Time should be specified using AM/PM, am/pm, a/p or A/P.",
      "Microseconds allows up to nnnnnn.",
  };
  char text[FMT_ERROR_TEXT_SIZE];
  for (int code = 0; code <= FMT_BAD_MICROSECONDS; ++code) {
    fmtFormatErrorText(text, code);
    EXPECT_STREQ(text, expected[code]) << code;
  }
  // 17 is the first number past the known codes; it and negative numbers get the general message.
  fmtFormatErrorText(text, 17);
  EXPECT_STREQ(text, "Invalid format.");
  fmtFormatErrorText(text, -1);
  EXPECT_STREQ(text, "Invalid format.");
}

TEST_F(DisplayFormatCompileTest, ErrorTextWithoutTheStringTable) {
  // With the engine module gone the text cannot be looked up, so even a known code such as
  // FMT_BAD_DAY falls back to the general message.
  gfEngineUnregister();
  char text[FMT_ERROR_TEXT_SIZE];
  fmtFormatErrorText(text, FMT_BAD_DAY);
  EXPECT_STREQ(text, "Invalid format.");
  // Registered again so that tests running later find the string table. The check before it is an
  // EXPECT, which does not leave the test, so this line is reached even when it fails.
  gfEngineRegister();
}

}  // namespace
