// Values through masks: what a control shows for a value and what it reads
// back from its text, for strings with literals, dates with numbers and
// month names, twelve-hour times, fractions, canonical texts, numbers under
// a comma-decimal locale, currency and percent masks; and the emptiness
// rules that keep an untouched or all-zero date from reading as a real one.
#include <cstring>
#include <string>
#include <vector>

#include "format/edit_mask/mask_format.h"
#include "format/edit_mask/mask_parse.h"
#include "format/edit_mask/tests/mask_fixture.h"
#include "runtime/decimal/decimal_convert.h"

namespace {

// Checks both directions of the mask functions against one record that the base fixture holds. A
// test sets a mask, then either formats a value into a display or puts a text into the record and
// reads it back as a value. The mask stays in force until the next setMask, so the order of lines
// within a test matters. Date, time and datetime results come back as structures, which are turned
// into text for comparison; string and number results are compared as text directly.
class MaskValueTest : public MaskTest {
 protected:
  // The display of `value` and its flags and first position.
  std::string format(const void* value) {
    MaskDisplay* display = emFormatValue(&record, value);
    // The text, flags and position are copied out before emFreeDisplay, because the display must
    // not be read once it has been given back.
    std::string text = display->text;
    lastFlags = display->flags;
    lastFirst = display->firstPos;
    emFreeDisplay(&record, display);
    return text;
  }

  // emGetValueText of a shown text, as a text.
  std::string valueText(const std::string& text) {
    show(text);
    return taken(emGetValueText(&record));
  }

  // emGetValueText of a shown text, as "yyyy-mm-dd hh:mm:ss.ffffff" with
  // "-" for null parts, or "<null>".
  std::string dateValue(const std::string& text) {
    show(text);
    // The cast holds only under a date, time or datetime mask. For string and number masks the
    // same function yields a text, which valueText handles.
    return describe(static_cast<DateTimeValue*>(emGetValueText(&record)));
  }

  // Takes over `value` and returns it to the pool, so a pointer may be passed here only once. A
  // null pointer returns early with nothing to free.
  std::string describe(DateTimeValue* value) {
    if (value == nullptr) return "<null>";
    char out[64];
    // The year is stored as an offset from 1900 and the month from zero: 1996-12-31 is held as 96,
    // 11, 31. The year alone decides whether there is a date.
    const std::string date = value->year == kNoDatePart ? "-" : [&] {
      std::snprintf(out, sizeof out, "%04d-%02d-%02d", value->year + 1900, value->month + 1, value->day);
      return std::string(out);
    }();
    // The hour alone decides whether there is a time. Reusing `out` does no harm, since the date
    // was already copied into its own string.
    const std::string time = value->hour == kNoTimePart ? "-" : [&] {
      std::snprintf(out, sizeof out, "%02d:%02d:%02d.%06u", value->hour, value->minute, value->second, value->microseconds);
      return std::string(out);
    }();
    shPoolFree(pool, value);
    return date + " " + time;
  }

  // Both fields describe the latest format call only. Tests that use emShowValue or emSetValueText
  // look at the record's own fields instead.
  uint32_t lastFlags = 0;
  uint16_t lastFirst = 0;
};

TEST_F(MaskValueTest, StringMasksFillRunsOnceALiteralFollows) {
  setMask("(###) ###-####", EM_TYPE_STRING);
  // The five digits fill the first group and two places of the second. The third place and the
  // last four stay blank, so that the dash keeps its column.
  EXPECT_EQ(format("12345"), "(123) 45 -    ");
  EXPECT_EQ(lastFlags, EM_DISPLAY_SET | EM_DISPLAY_HAS_LITERALS | EM_DISPLAY_LITERAL_AFTER_PLACEHOLDER);
  // Position 0 holds the parenthesis, so the first place for input is 1.
  EXPECT_EQ(lastFirst, 1);
  EXPECT_EQ(format(nullptr), "(   )    -    ");
  // Unfilled placeholders read back as blanks; literals are dropped.
  EXPECT_EQ(valueText("(123) 45 -    "), "12345     ");
  EXPECT_EQ(valueText(""), "");

  setMask("!!!!!", EM_TYPE_STRING);
  // With no literal to keep in place, the short value is not padded to five characters.
  EXPECT_EQ(format("ab"), "ab");
  EXPECT_EQ(lastFlags, EM_DISPLAY_SET);
  EXPECT_EQ(format(nullptr), "");

  // A literal before the placeholders only: the display stops with the value.
  setMask("~#AAAA", EM_TYPE_STRING);
  EXPECT_EQ(format("xy"), "#xy");
  EXPECT_EQ(format(nullptr), "#    ");
  EXPECT_EQ(valueText("#xy"), "xy");

  setMask("", EM_TYPE_STRING);
  EXPECT_EQ(valueText("as typed"), "as typed");
}

TEST_F(MaskValueTest, TwoDigitDatesAndTheirNullForms) {
  setMask("MM/DD/YY", EM_TYPE_DATE);
  const DateTimeValue newYearsEve = dateTime(1996, 12, 31);
  EXPECT_EQ(format(&newYearsEve), "12/31/96");
  EXPECT_EQ(format(nullptr), "00/00/00");
  EXPECT_EQ(dateValue("12/31/96"), "1996-12-31 -");
  // Two-digit years fall into two centuries: 00 and 49 become 2000 and 2049, while 96 becomes
  // 1996.
  EXPECT_EQ(dateValue("01/05/00"), "2000-01-05 -");
  // A day of 00 beside a real month and year is read as the first of the month.
  EXPECT_EQ(dateValue("02/00/49"), "2049-02-01 -");
  // The empty display of a null date reads as null, typed or untouched:
  // tabbing through a null cell stores no date.
  EXPECT_EQ(dateValue("00/00/00"), "<null>");
  EXPECT_EQ(dateValue("12/3"), "<null>");
  EXPECT_EQ(dateValue(""), "<null>");

  setMask("MM/DD/YYYY", EM_TYPE_DATE);
  EXPECT_EQ(format(nullptr), "00/00/0000");
  EXPECT_EQ(dateValue("00/00/0000"), "<null>");
  // With four year digits, 0000 means no year, and a valid month and day do not rescue the date.
  // 1900 is a real year, although its stored offset is 0.
  EXPECT_EQ(dateValue("03/04/0000"), "<null>");
  EXPECT_EQ(dateValue("03/04/1900"), "1900-03-04 -");
}

TEST_F(MaskValueTest, MonthNamesAndDaysOfTheYear) {
  setMask("DD-MMM-YYYY", EM_TYPE_DATE);
  const DateTimeValue march = dateTime(2004, 3, 5);
  EXPECT_EQ(format(&march), "05-MAR-2004");
  EXPECT_EQ(format(nullptr), "00-   -0000");
  EXPECT_EQ(dateValue("05-MAR-2004"), "2004-03-05 -");
  EXPECT_EQ(dateValue("05-mar-2004"), "2004-03-05 -");
  EXPECT_EQ(dateValue("00-   -0000"), "<null>");
  EXPECT_EQ(dateValue("05-XYZ-2004"), "<null>");

  setMask("JJJ/YYYY", EM_TYPE_DATE);
  const DateTimeValue leapDay = dateTime(1996, 3, 1);
  EXPECT_EQ(format(&leapDay), "061/1996");
  EXPECT_EQ(format(nullptr), "001/0000");
  // Day 61 depends on the year: 31 + 29 + 1 gives March 1 in 1996, but 31 + 28 + 2 gives March 2
  // in 1997.
  EXPECT_EQ(dateValue("061/1996"), "1996-03-01 -");
  EXPECT_EQ(dateValue("061/1997"), "1997-03-02 -");
  // Here the year comes before the day number, in the mask above after it; the day must resolve
  // against the year in both orders.
  setMask("YYYY JJJ", EM_TYPE_DATE);
  EXPECT_EQ(dateValue("1997 365"), "1997-12-31 -");
}

TEST_F(MaskValueTest, TwelveHourTimes) {
  setMask("HH:MM AM/PM", EM_TYPE_TIME);
  const DateTimeValue afternoon = timeOnly(13, 5);
  const DateTimeValue night = timeOnly(0, 30);
  const DateTimeValue noon = timeOnly(12, 0);
  EXPECT_EQ(format(&afternoon), "01:05 PM");
  EXPECT_EQ(format(&night), "12:30 AM");
  EXPECT_EQ(format(&noon), "12:00 PM");
  // A twelve-hour clock has no hour 00, so this display can stand for null without hiding a real
  // time. Midnight would show as 12:00 AM.
  EXPECT_EQ(format(nullptr), "00:00 PM");
  EXPECT_EQ(dateValue("01:05 PM"), "- 13:05:00.000000");
  EXPECT_EQ(dateValue("12:30 AM"), "- 00:30:00.000000");
  EXPECT_EQ(dateValue("12:00 PM"), "- 12:00:00.000000");
  EXPECT_EQ(dateValue("00:00 PM"), "<null>");

  useIntl("s1159=vm\r\ns2359=nm\r\n");
  setMask("HH:MM AM/PM", EM_TYPE_TIME);
  EXPECT_EQ(format(&afternoon), "01:05 nm");
  EXPECT_EQ(dateValue("01:05 nm"), "- 13:05:00.000000");
}

TEST_F(MaskValueTest, TimesWithFractions) {
  setMask("HH:MM:SS:FFF", EM_TYPE_TIME);
  const DateTimeValue value = timeOnly(9, 8, 7, 123456);
  EXPECT_EQ(format(&value), "09:08:07:123");
  EXPECT_EQ(format(nullptr), "00:00:00:000");
  // Three fraction digits are milliseconds, so 123 reads back as 123000 microseconds and the finer
  // 456 of the value is lost.
  EXPECT_EQ(dateValue("09:08:07:123"), "- 09:08:07.123000");
  // A 24-hour midnight is a time, not an empty one.
  EXPECT_EQ(dateValue("00:00:00:000"), "- 00:00:00.000000");
  setMask("HH:MM:SS:FFFFFF", EM_TYPE_TIME);
  EXPECT_EQ(format(&value), "09:08:07:123456");
  EXPECT_EQ(dateValue("09:08:07:000001"), "- 09:08:07.000001");
}

TEST_F(MaskValueTest, DatetimesNeedADateAndGetMidnightWithoutAnHour) {
  setMask("MM/DD/YYYY HH:MM", EM_TYPE_DATETIME);
  const DateTimeValue value = dateTime(1996, 12, 31, 23, 59);
  EXPECT_EQ(format(&value), "12/31/1996 23:59");
  EXPECT_EQ(dateValue("12/31/1996 23:59"), "1996-12-31 23:59:00.000000");
  // An hour without a year is no value: no year 2000 is made up.
  EXPECT_EQ(dateValue("00/00/0000 08:30"), "<null>");
  EXPECT_EQ(dateValue("05/06/0000 08:30"), "<null>");
  EXPECT_EQ(dateValue("00/00/0000 00:00"), "<null>");
  setMask("HH:MM", EM_TYPE_DATETIME);
  // The type asks for a date as well, so a mask with no date fields cannot produce a value. The
  // reverse case, a date without an hour, gets midnight.
  EXPECT_EQ(dateValue("08:30"), "<null>");
  setMask("MM/DD/YY", EM_TYPE_DATETIME);
  EXPECT_EQ(dateValue("12/31/96"), "1996-12-31 00:00:00.000000");
  EXPECT_EQ(dateValue("00/00/00"), "<null>");
}

TEST_F(MaskValueTest, CanonicalAndMaskedTextsShowTheSameValue) {
  setMask("MM/DD/YY", EM_TYPE_DATE);
  emSetValueText(&record, "1996-12-31");
  EXPECT_EQ(shown(), "12/31/96");
  emSetValueText(&record, "12/31/96");
  EXPECT_EQ(shown(), "12/31/96");
  emSetValueText(&record, "not a date");
  EXPECT_EQ(shown(), "00/00/00");
  emSetValueText(&record, nullptr);
  EXPECT_EQ(shown(), "00/00/00");

  setMask("MM/DD/YYYY HH:MM:SS:FFF", EM_TYPE_DATETIME);
  emSetValueText(&record, "1996-12-31 13:05:09:250000");
  // The canonical fraction has six digits, so 250000 microseconds show as 250 in a three-digit
  // field.
  EXPECT_EQ(shown(), "12/31/1996 13:05:09:250");
  emSetValueText(&record, "02/29/1996 01:02:03:004");
  EXPECT_EQ(shown(), "02/29/1996 01:02:03:004");
  // A masked text that names no real date falls back to the parser.
  emSetValueText(&record, "02/30/1996 01:02:03:004");
  EXPECT_EQ(shown(), "00/00/0000 00:00:00:000");

  setMask("HH:MM", EM_TYPE_TIME);
  emSetValueText(&record, "07:45:00:000000");
  EXPECT_EQ(shown(), "07:45");

  setMask("(###) ###-####", EM_TYPE_STRING);
  emSetValueText(&record, "5551234567");
  EXPECT_EQ(shown(), "(555) 123-4567");

  setMask("MM/DD/YY", EM_TYPE_DATE);
  EXPECT_EQ(taken(emFormatValueText(&record, "2004-03-05")), "03/05/04");
  EXPECT_EQ(taken(emFormatValueText(&record, "")), "00/00/00");
}

TEST_F(MaskValueTest, NumbersUnderACommaDecimalLocale) {
  useIntl("sDecimal=,\r\nsThousand=.\r\n");
  setMask("#,##0.00", EM_TYPE_NUMBER);
  // The mask is written with a comma for grouping and a point for decimals under any locale; shown
  // texts use the locale's characters. Reading back drops the grouping but keeps the decimal
  // comma.
  EXPECT_EQ(valueText("1.234,50"), "1234,50");
  // An empty text under a number mask reads as zero, unlike under a string mask, where it stays
  // empty.
  EXPECT_EQ(valueText(""), "0");
  emSetValueText(&record, "1234,5");
  EXPECT_EQ(shown(), "1.234,50");
  emSetValueText(&record, "-7");
  EXPECT_EQ(shown(), "-7,00");
  EXPECT_EQ(record.firstPos, 0);

  setMask("#,##0.00", EM_TYPE_DECIMAL);
  DEC value{};
  CONVASCIITODECIMAL(&value, "98765.432");
  emShowValue(&record, &value);
  EXPECT_EQ(shown(), "98.765,43");
  // The value text comes from what is shown, so the third decimal of 98765.432 is gone.
  EXPECT_EQ(valueText(shown()), "98765,43");
  // The fixed width goes once a display without literals was shown.
  EXPECT_EQ(record.flags & EM_FLAG_FIXED_WIDTH, 0);
}

TEST_F(MaskValueTest, ANumberLongerThanItsMaskReadsBackWhole) {
  setMask("#,##0", EM_TYPE_NUMBER);
  const double value = 1234567;
  // The mask has four digit places and the value seven digits; the display grows and keeps
  // grouping instead of cutting digits off.
  emShowValue(&record, &value);
  EXPECT_EQ(shown(), "1,234,567");
  EXPECT_EQ(taken(emGetValueText(&record)), "1234567");
  EXPECT_EQ(valueText("123"), "123");
}

TEST_F(MaskValueTest, CurrencyMasks) {
  setMask("[currency(7)]", EM_TYPE_NUMBER);
  const double value = 1234.5;
  emShowValue(&record, &value);
  EXPECT_EQ(shown(), "$1,234.50");
  EXPECT_EQ(record.firstPos, 1);
  EXPECT_EQ(taken(emGetValueText(&record)), "1234.50");
  emShowValue(&record, nullptr);
  // A null amount shows no digit before the point, and input still starts after the currency sign.
  EXPECT_EQ(shown(), "$.00");
  EXPECT_EQ(record.firstPos, 1);

  useIntl("sCurrency=kr\r\niCurrency=3\r\nsDecimal=,\r\nsThousand=.\r\n");
  setMask("[currency(7)]", EM_TYPE_NUMBER);
  // The 7 counts digit places on both sides of the point: five before it and two after. The
  // currency setting puts the sign last, after a space.
  EXPECT_EQ(mask(), "##,###.00 kr");
  emSetValueText(&record, "1234,5");
  EXPECT_EQ(shown(), "1.234,50 kr");
  EXPECT_EQ(valueText("1.234,50 kr"), "1234,50");
  EXPECT_EQ(valueText(" kr"), "0");
  emSetValueText(&record, "99 kr");
  EXPECT_EQ(shown(), "99,00 kr");
  EXPECT_EQ(taken(emParseText(&record)), "99,00");
}

TEST_F(MaskValueTest, PercentMasks) {
  setMask("##0%", EM_TYPE_NUMBER);
  const double quarter = 0.25;
  EXPECT_EQ(format(&quarter), "25%");
  // The value is the fraction, so reading divides the shown number by 100 and formatting
  // multiplies by it.
  EXPECT_EQ(valueText("25%"), "0.25");
  // The canonical value and the shown text denote the same value, so a
  // value read back and set again stays what it was.
  emSetValueText(&record, "0.25");
  EXPECT_EQ(shown(), "25%");
  emSetValueText(&record, "25%");
  EXPECT_EQ(shown(), "25%");
  // The temporary string lives until the call ends, so passing its c_str() is valid here.
  emSetValueText(&record, taken(emGetValueText(&record)).c_str());
  EXPECT_EQ(shown(), "25%");

  setMask("##0.0%", EM_TYPE_DECIMAL);
  emSetValueText(&record, "12.5%");
  EXPECT_EQ(shown(), "12.5%");
  EXPECT_EQ(taken(emGetValueText(&record)), "0.125");
}

TEST_F(MaskValueTest, ReadingWhileTypingAndPasting) {
  setMask("MM/DD/YY", EM_TYPE_DATE);
  show("00/00/00");
  // emParseText is more lenient than emGetValueText: the zero date becomes 2000-01-01 here, and an
  // incomplete text gives a structure with both parts null instead of a null pointer.
  EXPECT_EQ(describe(static_cast<DateTimeValue*>(emParseText(&record))), "2000-01-01 -");
  show("12/3");
  EXPECT_EQ(describe(static_cast<DateTimeValue*>(emParseText(&record))), "- -");
  show("");
  EXPECT_EQ(emParseText(&record), nullptr);
  // A foreign text need not follow the mask: a canonical date is accepted under MM/DD/YY.
  // Unreadable text gives a structure with null parts.
  EXPECT_EQ(describe(static_cast<DateTimeValue*>(emParseForeignText(&record, "1996-12-31"))), "1996-12-31 -");
  EXPECT_EQ(describe(static_cast<DateTimeValue*>(emParseForeignText(&record, "junk"))), "- -");

  setMask("#,##0.00", EM_TYPE_NUMBER);
  // Grouping is removed but the decimals are not padded to the mask's two places. Unreadable input
  // gives an empty text, not zero.
  EXPECT_EQ(taken(emParseForeignText(&record, "1,234.5")), "1234.5");
  EXPECT_EQ(taken(emParseForeignText(&record, "abc")), "");
  setMask("(###) ###-####", EM_TYPE_STRING);
  EXPECT_EQ(taken(emParseForeignText(&record, "(555) 123-4567")), "5551234567");
}

TEST_F(MaskValueTest, NothingHappensWithoutARecord) {
  EXPECT_EQ(emSetMask(nullptr, "MM/DD/YY", EM_TYPE_DATE), 1);
  EXPECT_EQ(emFormatValue(nullptr, nullptr), nullptr);
  EXPECT_EQ(emGetValueText(nullptr), nullptr);
  EXPECT_EQ(emParseText(nullptr), nullptr);
  EXPECT_EQ(emParseForeignText(nullptr, "x"), nullptr);
  EXPECT_EQ(emFormatValueText(nullptr, "x"), nullptr);
  // These two calls return nothing to compare; the test passes if they come back without touching
  // the null record.
  emShowValue(nullptr, nullptr);
  emSetValueText(nullptr, "x");
}

}  // namespace
