// Formatting values: tables of (format text, value, locale) and the display
// text and colour they give, for doubles, reals, decimals, date-time values
// and strings; the output limit; and a comparison of plain number patterns
// with the C library's own correctly rounded conversion.
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "format/date_time.h"
#include "format/tests/format_test_support.h"
#include "format/tests/locale_fixture.h"
#include "platform/kernel/clock.h"
#include "runtime/decimal/decimal_convert.h"

namespace {

constexpr int WIDE = 200;  // an output limit nothing in the tables reaches

struct NumberCase {
  // Lines for the [intl] section; an empty string gives the default locale.
  const char* intl;
  const char* format;
  double value;
  // 0 lets the sign of the value pick among the first three sections. 1 takes the fourth section,
  // for null, and 2 the fifth. A choice whose section is absent gives empty text, as "0" with
  // choice 7 does.
  int choice;
  const char* text;
  // A COLORREF keeps red in its low byte, so red is 255 and blue is 0xFF0000. A format that names
  // no colour gives 0.
  COLORREF colour;
};

// There is no locale column because the decimal test loads the defaults once for all its rows.
struct DecimalCase {
  const char* format;
  const char* value;  // decimal text, null for a null pointer
  int choice;
  const char* text;
};

struct DateCase {
  const char* intl;
  const char* format;
  DateTimeValue value;
  // Dates have no sections by sign, so 1 takes the second section and 2 the third, unlike numbers,
  // where 1 takes the fourth.
  int choice;
  const char* text;
  COLORREF colour;
};

struct StringCase {
  const char* format;  // null: no format
  const char* value;
  // Counted as for dates: 1 takes the second section. Without a format, any choice but 0 gives
  // empty text.
  int choice;
  const char* text;
  COLORREF colour;
};

DateTimeValue dateTime(int year, int month, int day, int hour, int minute, int second, int32_t microseconds) {
  DateTimeValue value;
  fmtMakeDateTime(&value, year, month, day, hour, minute, second, microseconds);
  return value;
}

// The marker in hour voids the whole time part: hh:mm:ss then shows question marks for minutes and
// seconds too, although both hold zero.
DateTimeValue dateOnly(int year, int month, int day) {
  DateTimeValue value = dateTime(year, month, day, 0, 0, 0, 0);
  value.hour = kNoTimePart;
  return value;
}

// The marker in year does the same for the date. Month and day still hold valid values, so a
// formatter that looked at them alone would print 1/1.
DateTimeValue nullDateTime() {
  DateTimeValue value = dateTime(1900, 1, 1, 0, 0, 0, 0);
  value.year = kNoDatePart;
  value.hour = kNoTimePart;
  return value;
}

// formatWith compiles the text, owns the output buffer and passes it to the lambda, whose return
// value becomes the colour. A format that does not compile comes back as a message in the text, so
// the comparison in the calling test fails visibly.
Formatted formatDouble(const std::string& format, double value, int choice = FMT_CHOICE_VALUE, int size = WIDE) {
  return formatWith(gfCompileNumberFormat, format, size, [&](char* out, int limit, const DisplayFormat* code) {
    return fmtFormatDouble(out, limit, code, value, choice);
  });
}

// Unlike the double formatter, the real one takes its value by address; the parameter outlives the
// call, so its address can be handed on.
Formatted formatReal(const std::string& format, float value) {
  return formatWith(gfCompileNumberFormat, format, WIDE, [&](char* out, int limit, const DisplayFormat* code) {
    return fmtFormatReal(out, limit, code, &value, FMT_CHOICE_VALUE);
  });
}

using ValueFormatTest = LocaleTest;

// The sign is decided before rounding: -0.4 gives "-0", while negative zero gives "0.00". Without
// a zero section, zero uses the first section and its colour. In a digit mask the digits fill the
// places from the left once there are enough of them, so 1234567890 in nine places shows
// 123-45-6789, and -12.6 is rounded to 13 and loses its sign.
TEST_F(ValueFormatTest, Doubles) {
  const char* german = "sDecimal=,\r\nsThousand=.\r\n";
  const std::vector<NumberCase> cases = {
      // One section: a negative value borrows it with a minus sign; halves round away from zero.
      {"", "#,##0", -1234.5, 0, "-1,235", 0},
      {"", "#,##0", 1234.5, 0, "1,235", 0},
      {"", "#,##0", 0.4, 0, "0", 0},
      {"", "#,##0", -0.4, 0, "-0", 0},
      {"", "#,##0", 999999.5, 0, "1,000,000", 0},
      {"", "#,##0.00", 1234567.891, 0, "1,234,567.89", 0},
      {"", "#,##0.00", 0, 0, "0.00", 0},
      {"", "#,##0.00", -0.0, 0, "0.00", 0},
      // Halves that binary holds a little low still round up.
      {"", "0.00", 1.005, 0, "1.01", 0},
      {"", "0.00", 2.675, 0, "2.68", 0},
      {"", "0.00", -0.005, 0, "-0.01", 0},
      {"", "0.0", 0.05, 0, "0.1", 0},
      {"", "#.##", 0.5, 0, ".5", 0},
      {"", "#.##", 12.0, 0, "12.", 0},
      {"", "0.0#", 3.14159, 0, "3.14", 0},
      {"", "0.0#", 3.1, 0, "3.1", 0},
      {"", "000.000", 1.2, 0, "001.200", 0},
      {"", "0.000", 0.012, 0, "0.012", 0},
      {"", ".00", 12.345, 0, ".35", 0},
      {"", "#,##0", 1e20, 0, "100,000,000,000,000,000,000", 0},
      {"", "0,000", 5, 0, "0,005", 0},
      {"", "0", 1e-300, 0, "0", 0},
      {"", "0%", 0.125, 0, "13%", 0},
      {"", "0.0%", -0.5, 0, "-50.0%", 0},
      // Sections by sign, null and number.
      {"", "#,##0;(#,##0)", -1234, 0, "(1,234)", 0},
      {"", "0;(0);'zero'", 0, 0, "zero", 0},
      {"", "0;(0);'zero'", 0, 1, "", 0},
      {"", "0;(0);'zero';'null'", 0, 1, "null", 0},
      {"", "0;(0);'zero';'null';'fifth'", 0, 2, "fifth", 0},
      {"", "0", 5, 2, "", 0},
      {"", "0", 5, 7, "", 0},
      {"", "[RED]#,##0;[BLUE](#,##0)", 5, 0, "5", 255},
      {"", "[RED]#,##0;[BLUE](#,##0)", -5, 0, "(5)", 0xFF0000},
      {"", "[RED]#,##0;[BLUE](#,##0)", 0, 0, "0", 255},
      {"", "[RED]", 5, 0, "", 255},
      // [GENERAL]: 15 or 16 significant digits, exponents beyond 16 and -4.
      {"", "[GENERAL]", 1e20, 0, "1.0E+20", 0},
      {"", "[GENERAL]", 0.000012, 0, "0.000012", 0},
      {"", "[GENERAL]", 0.0000012, 0, "1.2E-6", 0},
      {"", "[GENERAL]", -0.0000012, 0, "-1.2E-6", 0},
      {"", "[GENERAL]", 1.5, 0, "1.5", 0},
      {"", "[GENERAL]", 100, 0, "100", 0},
      {"", "[GENERAL]", 0, 0, "0", 0},
      {"", "[GENERAL]", -2.5, 0, "-2.5", 0},
      {"", "[GENERAL]", 0.1 + 0.2, 0, "0.3", 0},
      {"", "[GENERAL]", 9.2, 0, "9.2", 0},
      {"", "[GENERAL]", 1.0 / 3.0, 0, "0.3333333333333333", 0},
      {"", "[GENERAL]", 1234567890123456.0, 0, "1234567890123456", 0},
      {"", "[GENERAL]", 12345678901234567.0, 0, "1.234567890123457E+16", 0},
      {"", "[GENERAL]", 1e300 * 1e300, 0, "1.797693134862316E+308", 0},
      {"", "[GENERAL];'neg '[GENERAL]", -3, 0, "neg -3", 0},
      // Scientific.
      {"", "0.0##############e+##0", 12345.678, 0, "1.2345678e+4", 0},
      {"", "0.00E+00", 12345, 0, "1.23E+04", 0},
      {"", "0.00E+00", 0.00012345, 0, "1.23E-04", 0},
      {"", "0.00E-00", 12345, 0, "1.23E04", 0},
      {"", "0.00E+00", 0, 0, "0.00E+00", 0},
      {"", "0.00E+00", -9.999, 0, "-1.00E+01", 0},
      {"", "##0.0E+0", 12345, 0, "123.5E+2", 0},
      {"", "#,##0.0E+0", 1234567, 0, "1,234.6E+3", 0},
      // Digit masks.
      {"", "000-00-0000", 123456789, 0, "123-45-6789", 0},
      {"", "000-00-0000", 12, 0, "000-00-0012", 0},
      {"", "000-00-0000", 1234567890, 0, "123-45-6789", 0},
      {"", "000-00-0000", -12.6, 0, "000-00-0013", 0},
      {"", "(###) ###-####", 5551234567.0, 0, "(555) 123-4567", 0},
      {"", "0%x0", 42, 0, "4%x2", 0},
      // Separators from the locale, and none when the locale has none.
      {german, "#,##0.00", 1234.5, 0, "1.234,50", 0},
      {german, "[GENERAL]", 2.25, 0, "2,25", 0},
      {"sThousand=\r\nsDecimal=\r\n", "#,##0.00", 1234.5, 0, "123450", 0},
  };
  for (const NumberCase& c : cases) {
    // Loaded for each row before compiling and formatting, so that no row depends on the
    // separators of the one before it.
    useIntl(c.intl);
    const Formatted formatted = formatDouble(c.format, c.value, c.choice);
    EXPECT_EQ(formatted.text, c.text) << c.format << " with " << c.value;
    EXPECT_EQ(formatted.colour, c.colour) << c.format << " with " << c.value;
  }
}

// Reals must be formatted at their own precision. Widened to a double, 0.1f is about
// 0.10000000149, which [GENERAL] would show with its stray digits, and 2.675f is about 2.67499995,
// which would round down to 2.67.
TEST_F(ValueFormatTest, Reals) {
  useIntl("");
  EXPECT_EQ(formatReal("#,##0.00", 1234.5f).text, "1,234.50");
  EXPECT_EQ(formatReal("0.0000", 3.14159f).text, "3.1416");
  EXPECT_EQ(formatReal("0.00", 2.675f).text, "2.68");
  EXPECT_EQ(formatReal("[GENERAL]", 0.1f).text, "0.1");
  EXPECT_EQ(formatReal("[GENERAL]", 1.0f / 3.0f).text, "0.33333334");
  EXPECT_EQ(formatReal("[GENERAL]", 16777216.0f).text, "16777216");
  EXPECT_EQ(formatReal("[GENERAL]", 1e20f).text, "1.0E+20");
  EXPECT_EQ(formatReal("0%", 0.125f).text, "13%");
  EXPECT_EQ(formatReal("#,##0;(#,##0)", -2.5f).text, "(3)");
  EXPECT_EQ(formatReal("0.00E+00", 12345.0f).text, "1.23E+04");
}

// [GENERAL] keeps the scale of a decimal, so "1.50" stays "1.50", but a zero of any scale shown
// here collapses to "0". An optional place drops a trailing zero: "0.##" gives "1.5". A null
// pointer with choice 0 is shown as zero; only choice 1 brings up the null section.
TEST_F(ValueFormatTest, Decimals) {
  useIntl("");
  const std::vector<DecimalCase> cases = {
      {"[GENERAL]", "1.50", 0, "1.50"},
      {"[GENERAL]", "-0.0050", 0, "-0.0050"},
      {"[GENERAL]", "100", 0, "100"},
      {"[GENERAL]", "0.00", 0, "0"},
      {"#,##0.00", "1234.567", 0, "1,234.57"},
      {"#,##0.00", "-1234.565", 0, "-1,234.57"},
      {"0.00", "-0.005", 0, "-0.01"},
      {"0.00", "0.004", 0, "0.00"},
      {"0.00", nullptr, 0, "0.00"},
      {"0.##", "1.50", 0, "1.5"},
      {"0%", "12.5", 0, "1250%"},
      {"0.00E+00", "12345.678", 0, "1.23E+04"},
      {"000-00-0000", "123456789", 0, "123-45-6789"},
      {"0;(0);'zero';'null'", nullptr, 1, "null"},
      {"0;(0)", "-7", 0, "(7)"},
      {"#,##0.00", "123456789012345678.9", 0, "123,456,789,012,345,678.90"},
  };
  for (const DecimalCase& c : cases) {
    DEC value;
    // Stays null for a row without a value, so that the formatter receives a null pointer and not
    // a decimal that holds zero.
    const DEC* pointer = nullptr;
    if (c.value != nullptr) pointer = CONVASCIITODECIMAL(&value, c.value);
    const Formatted formatted =
        formatWith(gfCompileNumberFormat, c.format, WIDE, [&](char* out, int limit, const DisplayFormat* code) {
          return fmtFormatDecimal(out, limit, code, pointer, c.choice);
        });
    EXPECT_EQ(formatted.text, c.text) << c.format << " with " << (c.value ? c.value : "null");
  }
}

TEST_F(ValueFormatTest, DecimalsThatDoNotFit) {
  useIntl("");
  // Returns the text alone, always with FMT_CHOICE_VALUE, so a null section that appears in these
  // results was chosen by the formatter itself.
  auto format = [](const char* formatText, const DEC* value) {
    return formatWith(gfCompileNumberFormat, formatText, WIDE, [&](char* out, int limit, const DisplayFormat* code) {
             return fmtFormatDecimal(out, limit, code, value, FMT_CHOICE_VALUE);
           }).text;
  };
  // A scale the DEC routines refuse (a corrupted blob) shows as a null value.
  DEC corrupted;
  CONVASCIITODECIMAL(&corrupted, "1.25");
  // The conversion yields a valid decimal, so the bad scale has to be written into the field by
  // hand, one step past the largest allowed.
  corrupted.scale = DEC_MAX_SCALE + 1;
  EXPECT_EQ(format("0.00;(0.00);'zero';'null'", &corrupted), "null");
  // With no null section the result is empty. This differs from a null pointer, which the same
  // format shows as "0.00".
  EXPECT_EQ(format("0.00", &corrupted), "");
  // The range has a lower end too: a negative scale is treated in the same way.
  corrupted.scale = -1;
  EXPECT_EQ(format("0.00;(0.00);'zero';'null'", &corrupted), "null");

  // A percent whose scaling overflows shows the largest decimal, as an
  // infinite double shows the largest double.
  DEC big;
  CONVASCIITODECIMAL(&big, "9223372036854775807");
  EXPECT_EQ(format("0%", &big), "1208925819614629174706175%");
  // Turns the same decimal negative without converting it again. The format has one section, so
  // the result is the same digits behind a minus sign.
  big.flags = DEC_NEGATIVE;
  EXPECT_EQ(format("0%", &big), "-1208925819614629174706175%");
}

// The letters mm stand for the month in mm/dd but for minutes after an hour. An AM/PM or A/P mark
// turns the hour before it to the 12-hour clock, where both midnight and noon show as 12. The
// number of question marks for a missing part depends on the code: two for mmm, three for mmmm,
// four for yyyy.
TEST_F(ValueFormatTest, DatesAndTimes) {
  const DateTimeValue evening = dateTime(1997, 12, 31, 13, 5, 9, 123456);
  const DateTimeValue midnight = dateTime(2000, 1, 1, 0, 0, 0, 0);
  const DateTimeValue noon = dateTime(2000, 1, 1, 12, 0, 0, 7);
  // The month is written into the field directly. Passed to fmtMakeDateTime, 12 means December,
  // but as a stored value it is out of range and must show as question marks. The weekday names
  // cannot be worked out from such a date either.
  const DateTimeValue badMonth = [] {
    DateTimeValue value = dateOnly(1997, 1, 1);
    value.month = 12;
    value.day = 0;
    return value;
  }();
  const std::vector<DateCase> cases = {
      {"", "mm/dd/yy", evening, 0, "12/31/97", 0},
      {"", "m/d/yyyy", dateOnly(2001, 2, 3), 0, "2/3/2001", 0},
      {"", "mmm d, yyyy", evening, 0, "Dec 31, 1997", 0},
      {"", "dddd, mmmm d", evening, 0, "Wednesday, December 31", 0},
      {"", "ddd", evening, 0, "Wed", 0},
      {"", "hh:mm:ss.fff", evening, 0, "13:05:09.123", 0},
      {"", "h:mm:ss.ffffff", midnight, 0, "0:00:00.000000", 0},
      {"", "[SHORTDATE] [TIME]", evening, 0, "12/31/97 13:05:09", 0},
      {"", "[LONGDATE]", evening, 0, "December 31, 1997", 0},
      {"sShortDate=dd.MM.yyyy\r\nsTime=.\r\n", "[SHORTDATE] [TIME]", evening, 0, "31.12.1997 13.05.09", 0},
      // The 12-hour clock.
      {"", "h:mm AM/PM", evening, 0, "1:05 PM", 0},
      {"", "hh am/pm", midnight, 0, "12 am", 0},
      {"", "h A/P", noon, 0, "12 P", 0},
      {"", "h a/p", midnight, 0, "12 a", 0},
      {"", "h:mm AM/PM", dateTime(2000, 1, 1, 23, 59, 0, 0), 0, "11:59 PM", 0},
      // Years: two digits without a sign, four with printf's.
      {"", "yy yyyy", dateOnly(1850, 6, 1), 0, "50 1850", 0},
      {"", "yy", dateOnly(-5, 6, 1), 0, "05", 0},
      {"", "yyyy", dateOnly(5, 6, 1), 0, "0005", 0},
      // Null and out-of-range parts.
      {"", "[SHORTDATE]", nullDateTime(), 0, "?\?/?\?/??", 0},
      {"", "hh:mm:ss", dateOnly(2000, 1, 1), 0, "??:??:??", 0},
      {"", "mmm mmmm ddd dddd yyyy", nullDateTime(), 0, "?? ??? ??? ?? ????", 0},
      {"", "AM/PM A/P ffff", nullDateTime(), 0, "?? ? ????", 0},
      {"", "m mmm mmmm d ddd dddd", badMonth, 0, "?? ?? ??? ?? ??? ??", 0},
      // Sections and colours.
      {"", "[RED]d", evening, 0, "31", 255},
      {"", "d;'none'", nullDateTime(), 1, "none", 0},
      {"", "d", evening, 1, "", 0},
      {"", "d;;'third'", evening, 2, "third", 0},
  };
  for (const DateCase& c : cases) {
    // The short date pattern and the time separator come from the locale, so it must be in place
    // before [SHORTDATE] and [TIME] are used.
    useIntl(c.intl);
    const Formatted formatted =
        formatWith(gfCompileDateTimeFormat, c.format, WIDE, [&](char* out, int limit, const DisplayFormat* code) {
          return gfFormatDateTime(out, limit, code, &c.value, c.choice);
        });
    EXPECT_EQ(formatted.text, c.text) << c.format;
    EXPECT_EQ(formatted.colour, c.colour) << c.format;
  }
}

TEST_F(ValueFormatTest, NullDatePointerAndTheCurrentTime) {
  useIntl("");
  Formatted formatted =
      formatWith(gfCompileDateTimeFormat, "m/d/yy hh", WIDE, [](char* out, int limit, const DisplayFormat* code) {
        return gfFormatDateTime(out, limit, code, nullptr, FMT_CHOICE_VALUE);
      });
  EXPECT_EQ(formatted.text, "?\?/?\?/?? ??");

  LocalTime now;
  now.year = 2024;
  now.month = 2;
  now.day = 29;
  now.hour = 8;
  now.minute = 30;
  // Pins the clock so that the expected text can be a constant. The seconds are left alone because
  // the format does not show them.
  clockFix(now);
  // Has no time part, so the hours and minutes in the result can come only from the clock.
  // [CURRENT] affects what follows it: the year before it is still 1990, the one after it 2024.
  const DateTimeValue old = dateOnly(1990, 1, 1);
  formatted = formatWith(gfCompileDateTimeFormat, "yyyy [CURRENT]yyyy-mm-dd hh:mm", WIDE,
                         [&](char* out, int limit, const DisplayFormat* code) {
                           return gfFormatDateTime(out, limit, code, &old, FMT_CHOICE_VALUE);
                         });
  // Released right after formatting, so that the fixed time does not carry over into other tests.
  clockRelease();
  EXPECT_EQ(formatted.text, "1990 2024-02-29 08:30");
}

// The fraction is six digits with its trailing zeros removed: 120 microseconds are 000120 and show
// as 00012, and 500000 show as 5. Zero microseconds add neither digits nor a separator.
TEST_F(ValueFormatTest, TheTimeFractionFollowsTheLocalesSeparatorWithoutTrailingZeros) {
  struct FractionCase {
    std::string intl;
    uint32_t microseconds;
    // Limits the whole text, not the added part: 11 leaves room for three characters after the
    // eight of "13:05:09", and 8 leaves none.
    int size;
    std::string text;  // after "13:05:09"
  } cases[] = {
      {"", 0, WIDE, "13:05:09"},
      {"", 123456, WIDE, "13:05:09:123456"},
      {"", 500000, WIDE, "13:05:09:5"},
      {"", 120, WIDE, "13:05:09:00012"},
      {"sTime=.\r\n", 7, WIDE, "13:05:09.000007"},
      {"sTime=abcdefghijkl\r\n", 5, WIDE, "13:05:09abcdefghi000005"},  // nine separator characters at most
      {"", 123456, 11, "13:05:09:12"},                                 // cut at the size
      {"", 123456, 8, "13:05:09"},
  };
  for (const FractionCase& c : cases) {
    useIntl(c.intl);
    // Built anew for each row because the function appends in place to the time it finds there.
    char text[64] = "13:05:09";
    const DateTimeValue value = dateTime(1997, 12, 31, 13, 5, 9, c.microseconds);
    // The return value is the length of the whole text after appending, not the number of
    // characters added.
    EXPECT_EQ(fmtAppendTimeFraction(text, c.size, &value), static_cast<int>(c.text.size())) << c.text;
    EXPECT_EQ(std::string(text), c.text);
  }
}

// Each @ takes one character, and places left over become blanks, so a null value in "(@@)" gives
// two blanks. [GENERAL] writes the whole string no matter what an earlier @ has taken, hence
// "aabc!". An empty format and a null format both pass the string through.
TEST_F(ValueFormatTest, Strings) {
  useIntl("");
  const std::vector<StringCase> cases = {
      {"@@@-@@", "abcde", 0, "abc-de", 0},
      {"@@@@", "ab", 0, "ab  ", 0},
      {"(@@)", nullptr, 0, "(  )", 0},
      {"@[GENERAL]!", "abc", 0, "aabc!", 0},
      {"[BLUE]@", "x", 0, "x", 0xFF0000},
      {"@;'none'", nullptr, 1, "none", 0},
      {"@", "abc", 1, "", 0},
      {"", "as is", 0, "as is", 0},
      {"", "as is", 1, "", 0},
      {nullptr, "as is", 0, "as is", 0},
      {nullptr, "as is", 2, "", 0},
      {nullptr, nullptr, 0, "", 0},
  };
  for (const StringCase& c : cases) {
    char out[WIDE + 1];
    DisplayFormat code[256];
    // Stays null when the row has no format. formatWith always compiles one, so this test calls
    // the formatter directly.
    const DisplayFormat* format = nullptr;
    if (c.format != nullptr) {
      // An assertion, because code would hold no usable format if compiling failed and the calls
      // below would read it.
      ASSERT_EQ(fmtCompileStringFormat(code, c.format, sizeof code), FMT_VALID) << c.format;
      format = code;
    }
    EXPECT_EQ(fmtFormatString(out, WIDE, format, c.value, c.choice), c.colour) << (c.format ? c.format : "null");
    EXPECT_STREQ(out, c.text) << (c.format ? c.format : "null");
  }
}

// The limit counts characters without the NUL. Longer text is cut on the right without any error,
// even in the middle of a number, and a limit of zero or less gives an empty string. formatWith
// also checks that nothing is written past the limit and its NUL.
TEST_F(ValueFormatTest, OutputIsCutAtTheLimit) {
  useIntl("");
  EXPECT_EQ(formatDouble("#,##0.00", 1234567.891, FMT_CHOICE_VALUE, 5).text, "1,234");
  EXPECT_EQ(formatDouble("#,##0.00", 1234567.891, FMT_CHOICE_VALUE, 0).text, "");
  EXPECT_EQ(formatDouble("#,##0.00", 1234567.891, FMT_CHOICE_VALUE, -3).text, "");
  EXPECT_EQ(formatDouble("[RED][GENERAL]", 1e20, FMT_CHOICE_VALUE, 3).text, "1.0");
  // The colour is still returned when the text is cut.
  EXPECT_EQ(formatDouble("[RED][GENERAL]", 1e20, FMT_CHOICE_VALUE, 3).colour, 255u);
  EXPECT_EQ(formatDouble("000-00-0000", 123456789, FMT_CHOICE_VALUE, 4).text, "123-");

  const DateTimeValue evening = dateTime(1997, 12, 31, 13, 5, 9, 0);
  const Formatted date =
      formatWith(gfCompileDateTimeFormat, "dddd mmmm", 6, [&](char* out, int limit, const DisplayFormat* code) {
        return gfFormatDateTime(out, limit, code, &evening, FMT_CHOICE_VALUE);
      });
  EXPECT_EQ(date.text, "Wednes");

  // Room for the limit of three characters and the NUL. The cut must hold both through a compiled
  // format and through the path without one.
  char out[4];
  DisplayFormat code[16];
  ASSERT_EQ(fmtCompileStringFormat(code, "[GENERAL]", sizeof code), FMT_VALID);
  fmtFormatString(out, 3, code, "abcdef", FMT_CHOICE_VALUE);
  EXPECT_STREQ(out, "abc");
  fmtFormatString(out, 3, nullptr, "abcdef", FMT_CHOICE_VALUE);
  EXPECT_STREQ(out, "abc");
}

// The C library's conversion rounds the exact binary value; the formatter
// rounds half away from zero after nudging the value up by about 2e-16 of
// itself, so that halves that binary holds a little low still round up. Away
// from that margin below each half, and within the 15 digits a double holds,
// the two agree.
TEST_F(ValueFormatTest, PlainPatternsAgreeWithTheCLibraryAwayFromHalves) {
  useIntl("");
  // The fixed seed repeats the same values on each run, so a failure can be reproduced.
  std::mt19937_64 random(20240229);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-6, 12);
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    for (int places = 0; places <= 4; ++places) {
      const double scaled = std::fabs(value) * std::pow(10.0, places);
      // The distance from the fraction up to one half: negative when the fraction is already above
      // it, where both sides round up and the comparison goes ahead.
      const double belowHalf = 0.5 - (scaled - std::floor(scaled));
      // Skips values at or just below a half. For 2.675 at two places scaled is about 267.5 and
      // the distance about zero, so the pair is left out, while 2.67 leaves a distance near 0.5
      // and is compared. The limit of 1e14 keeps the scaled value within the digits a double
      // holds.
      if (scaled >= 1e14 || (belowHalf >= 0 && belowHalf < 5e-16 * scaled + 1e-9)) continue;
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.*f", places, value);
      const std::string format = places == 0 ? "0" : "0." + std::string(static_cast<size_t>(places), '0');
      EXPECT_EQ(formatDouble(format, value).text, expected) << value << " at " << places;
      ++compared;
    }
  }
  // There are 100000 pairs of value and places. The bound makes sure that the skip above does not
  // quietly drop most of them.
  EXPECT_GT(compared, 80000);
}

// Exact decimal halves given as integers: k / 1000 shown with two places
// must round half away from zero, as a decimal would.
TEST_F(ValueFormatTest, DecimalHalvesRoundAwayFromZero) {
  useIntl("");
  std::mt19937_64 random(7);
  std::uniform_int_distribution<long long> thousandths(-99999999999LL, 99999999999LL);
  for (int i = 0; i < 20000; ++i) {
    // Integer division cuts toward zero, so 27 becomes 25 and -27 becomes -15. The last digit is 5
    // either way.
    const long long k = thousandths(random) / 10 * 10 + 5;  // ends in 5: a half at two places
    const long long magnitude = k < 0 ? -k : k;
    // Adding 5 to the magnitude before dividing rounds the half away from zero in whole numbers:
    // 1005 gives 101, printed as 1.01.
    const long long hundredths = (magnitude + 5) / 10;
    char expected[64];
    // The sign is printed on its own because the whole part can be zero: k = -5 gives one
    // hundredth, and 1 / 100 is 0, which would lose the minus of -0.01.
    std::snprintf(expected, sizeof expected, "%s%lld.%02lld", k < 0 ? "-" : "", hundredths / 100, hundredths % 100);
    EXPECT_EQ(formatDouble("0.00", static_cast<double>(k) / 1000.0).text, expected) << k;
  }
}

}  // namespace
