// DateTimeValue: the parser under each iDate order and mode, with every
// error code, and the calendar arithmetic across leap years, centuries and
// dates before 1899.
#include <cstring>
#include <string>

#include "format/date_time.h"
#include "format/tests/locale_fixture.h"
#include "platform/kernel/clock.h"

namespace {

// What a parse must give: an error code, or the fields of the value.
struct ParseCase {
  // Date order of the locale for this case: 0 reads month first, 1 day first, 2 year first.
  int iDate;
  int mode;
  const char* text;
  // Zero expects success. With any other code the fields below are not looked at, so error rows
  // leave them out.
  int error = 0;
  int year = 0, month = 0, day = 0;  // month 1..12
  int hour = 0, minute = 0, second = 0;
  int32_t microseconds = 0;
};

class DateTimeTest : public LocaleTest {
 protected:
  void SetUp() override {
    LocaleTest::SetUp();
    useIntl("");
  }

  void setDateOrder(int iDate) { useIntl("iDate=" + std::to_string(iDate) + "\r\n"); }

  // Runs each row under its own date order. ASSERT_EQ on the code leaves at the first wrong
  // result, since comparing fields after a wrong outcome would tell nothing.
  void checkParses(const ParseCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const ParseCase& c = cases[i];
      setDateOrder(c.iDate);
      DateTimeValue value{};
      // A recognisable starting value, so that a failed parse can be shown to change nothing and a
      // time parse to keep the month and day.
      fmtMakeDateTime(&value, 1950, 6, 15, 1, 2, 3, 4);
      const DateTimeValue before = value;
      const int error = gfParseDateTime(&value, c.text, c.mode);
      const std::string where = "iDate " + std::to_string(c.iDate) + " mode " + std::to_string(c.mode) + ": \"" +
                                c.text + "\"";
      ASSERT_EQ(error, c.error) << where;
      if (error != 0) {
        EXPECT_EQ(std::memcmp(&value, &before, sizeof value), 0) << where << " changed the value";
        continue;
      }
      // A time parse marks the date as absent through the year alone; the old month and day stay
      // in place.
      if (c.mode == DT_PARSE_TIME) {
        EXPECT_EQ(value.year, kNoDatePart) << where;
        EXPECT_EQ(value.month, before.month) << where;
        EXPECT_EQ(value.day, before.day) << where;
      } else {
        EXPECT_EQ(value.year + 1900, c.year) << where;
        EXPECT_EQ(value.month + 1, c.month) << where;
        EXPECT_EQ(value.day, c.day) << where;
      }
      // A date parse marks the time as absent through the hour, so the minutes and smaller fields
      // are not compared.
      if (c.mode == DT_PARSE_DATE) {
        EXPECT_EQ(value.hour, kNoTimePart) << where;
        continue;
      }
      EXPECT_EQ(value.hour, c.hour) << where;
      EXPECT_EQ(value.minute, c.minute) << where;
      EXPECT_EQ(value.second, c.second) << where;
      EXPECT_EQ(static_cast<int32_t>(value.microseconds), c.microseconds) << where;
    }
  }
};

constexpr int D = DT_PARSE_DATE;
constexpr int T = DT_PARSE_TIME;
constexpr int DT = DT_PARSE_DATETIME;
// Differs from D in the result: the hour becomes 0 instead of kNoTimePart, while a time in the
// text is still refused.
constexpr int D0 = DT_PARSE_DATE_MIDNIGHT;

// A leading four-digit number is taken as the year whatever the order says, with month and day
// after it: "1997.5.3" is 3 May even under day-first order. Runs of mixed separators count as one,
// as in "1 //2 -- 2003".
TEST_F(DateTimeTest, DateFieldsFollowTheDateOrder) {
  const ParseCase cases[] = {
      {0, D, "12/31/97", 0, 1997, 12, 31},
      {1, D, "12/31/97", DT_ERROR_MONTH},
      {1, D, "31/12/97", 0, 1997, 12, 31},
      {2, D, "97/12/31", 0, 1997, 12, 31},
      {0, D, "1997-05-31", 0, 1997, 5, 31},
      {1, D, "1997-05-31", 0, 1997, 5, 31},
      {2, D, "1997-05-31", 0, 1997, 5, 31},
      {1, D, "1997.5.3", 0, 1997, 5, 3},
      {0, D, "1-2-2003", 0, 2003, 1, 2},
      {0, D, "1 //2 -- 2003", 0, 2003, 1, 2},
  };
  checkParses(cases, std::size(cases));
}

// Two digits from 00 to 49 fall in 2000 to 2049, and 50 to 99 in 1950 to 1999. Four digits are
// taken as written, so 0049 is the year 49. One, three or five digits are refused.
TEST_F(DateTimeTest, TwoDigitYearsPivotAtFifty) {
  const ParseCase cases[] = {
      {0, D, "1/1/49", 0, 2049, 1, 1},  {0, D, "1/1/50", 0, 1950, 1, 1}, {0, D, "1/1/00", 0, 2000, 1, 1},
      {0, D, "1/1/99", 0, 1999, 1, 1},  {0, D, "1/1/0049", 0, 49, 1, 1}, {0, D, "1/1/5", DT_ERROR_YEAR},
      {0, D, "1/1/197", DT_ERROR_YEAR}, {0, D, "1/1/19977", DT_ERROR_YEAR},
  };
  checkParses(cases, std::size(cases));
}

// 1900 is no leap year because it divides by 100 but not by 400, while 2000 is one. Zero is
// refused for both day and month.
TEST_F(DateTimeTest, DaysAndMonthsAreChecked) {
  const ParseCase cases[] = {
      {0, D, "2/29/1900", DT_ERROR_DAY}, {0, D, "2/29/2000", 0, 2000, 2, 29}, {0, D, "2/29/1996", 0, 1996, 2, 29},
      {0, D, "4/31/1997", DT_ERROR_DAY}, {0, D, "1/32/97", DT_ERROR_DAY},     {0, D, "1/0/97", DT_ERROR_DAY},
      {0, D, "13/1/97", DT_ERROR_MONTH}, {0, D, "0/1/97", DT_ERROR_MONTH},
  };
  checkParses(cases, std::size(cases));
}

// A name must stand where the date order puts the month, so "5 Jan 1997" fails month first and
// parses day first. Case is ignored, and a name is either the three-letter form or the full one:
// "Janu" is neither.
TEST_F(DateTimeTest, MonthNames) {
  const ParseCase cases[] = {
      {0, D, "Jan. 5, 1997", 0, 1997, 1, 5},
      {0, D, "5 Jan 1997", DT_ERROR_TEXT},
      {1, D, "5 Jan 1997", 0, 1997, 1, 5},
      {1, D, "5 september 1997", 0, 1997, 9, 5},
      {2, D, "1997 MAY 5", 0, 1997, 5, 5},
      {1, D, "5 Janu 1997", DT_ERROR_TEXT},
      {1, D, "5 J\xC4N 1997", DT_ERROR_TEXT},
  };
  checkParses(cases, std::size(cases));
}

// The three zeros after the error code fill the unused date fields. Fraction digits are scaled by
// position, so .5 is 500000 microseconds, and a colon may introduce them as well as a period. A
// seventh digit is cut off in .0123456, giving 12345, but .1234567 is refused.
TEST_F(DateTimeTest, TimesAndTheirFractions) {
  const ParseCase cases[] = {
      {0, T, "10:20:30", 0, 0, 0, 0, 10, 20, 30, 0},
      {0, T, "7", 0, 0, 0, 0, 7, 0, 0, 0},
      {0, T, "10:20:30.5", 0, 0, 0, 0, 10, 20, 30, 500000},
      {0, T, "10:20:30:123456", 0, 0, 0, 0, 10, 20, 30, 123456},
      {0, T, "10:20:30.0123456", 0, 0, 0, 0, 10, 20, 30, 12345},
      {0, T, "10:20:30.1234567", DT_ERROR_FRACTION},
      {0, T, "24:00", DT_ERROR_HOUR},
      {0, T, "10:60", DT_ERROR_MINUTE},
      {0, T, "10:20:60", DT_ERROR_SECOND},
      {0, T, ":10", DT_ERROR_TEXT},
      {0, T, "10:20:30.5 6", DT_ERROR_TEXT},
  };
  checkParses(cases, std::size(cases));
}

// 12 AM is hour 0 and 12 PM stays 12, while other PM hours gain 12. Hour 0 with AM passes at 0:30
// but not at 0:00. A number after the marker is read as the fraction, so "1 PM 5" ends in 500000
// microseconds.
TEST_F(DateTimeTest, AmAndPm) {
  const ParseCase cases[] = {
      {0, T, "12:00 AM", 0, 0, 0, 0, 0, 0, 0, 0},
      {0, T, "12:30 am", 0, 0, 0, 0, 0, 30, 0, 0},
      {0, T, "0:30 AM", 0, 0, 0, 0, 0, 30, 0, 0},
      {0, T, "0:00 AM", DT_ERROR_HOUR},
      {0, T, "12:30 PM", 0, 0, 0, 0, 12, 30, 0, 0},
      {0, T, "1:15 pm", 0, 0, 0, 0, 13, 15, 0, 0},
      {0, T, "13:00 PM", DT_ERROR_HOUR},
      {0, T, "1 PM 5", 0, 0, 0, 0, 13, 0, 0, 500000},
      {0, T, "AM", DT_ERROR_TEXT},
      {0, DT, "12/31/1997 11:59:58 PM", 0, 1997, 12, 31, 23, 59, 58, 0},
  };
  checkParses(cases, std::size(cases));
}

// A date-time without a time means midnight, but the date modes refuse anything after the date.
// The long numbers probe overflow: twenty digits fail as text, while nineteen nines are still read
// as a number and fail the hour range.
TEST_F(DateTimeTest, ModesDecideWhichPartsAreRead) {
  const ParseCase cases[] = {
      {0, DT, "12/31/1997 23:59:58.25", 0, 1997, 12, 31, 23, 59, 58, 250000},
      {0, DT, "12/31/1997", 0, 1997, 12, 31, 0, 0, 0, 0},
      {0, D0, "12/31/1997", 0, 1997, 12, 31, 0, 0, 0, 0},
      {0, D0, "12/31/1997 10:00", DT_ERROR_TEXT},
      {0, D, "12/31/1997 10", DT_ERROR_TEXT},
      {0, D, "12/31", DT_ERROR_TEXT},
      {0, D, "", DT_ERROR_TEXT},
      {0, T, "", DT_ERROR_TEXT},
      {0, D, "/12/31/97", DT_ERROR_TEXT},
      {0, D, "12/x/97", DT_ERROR_TEXT},
      {0, D, "12/31/97!", DT_ERROR_TEXT},
      {0, D, "12/31/12345678901234567890", DT_ERROR_TEXT},
      {0, T, "99999999999999999999:00", DT_ERROR_TEXT},
      {0, T, "9999999999999999999:00", DT_ERROR_HOUR},
  };
  checkParses(cases, std::size(cases));
}

// A value without a time part, its month given as 1 to 12.
DateTimeValue date(int year, int month, int day) {
  DateTimeValue value{};
  fmtMakeDateTime(&value, year, month, day, kNoTimePart, 0, 0, 0);
  return value;
}

// Weekdays count from Sunday as 0. The Gregorian rules are carried back before 1582, which makes 1
// January of year 1 a Monday.
TEST_F(DateTimeTest, DayOfWeekAcrossCenturies) {
  const struct {
    int year, month, day, weekday;
  } cases[] = {{1899, 1, 1, 0}, {1898, 12, 31, 6}, {2000, 1, 1, 6}, {1900, 3, 1, 4},
               {1582, 10, 15, 5}, {1, 1, 1, 1},     {2026, 12, 21, 1}};
  for (const auto& c : cases) {
    const DateTimeValue value = date(c.year, c.month, c.day);
    EXPECT_EQ(fmtDayOfWeek(&value), c.weekday) << c.year << "-" << c.month << "-" << c.day;
  }
}

// 3652058 days lead from the first day of year 1 to the last of 9999, and the negative counts
// cross year ends backwards. The difference is signed, first argument minus second, so swapping
// the arguments negates it.
TEST_F(DateTimeTest, AddDaysAndDaysBetweenAgree) {
  const struct {
    int year, month, day, days, toYear, toMonth, toDay;
  } cases[] = {{2000, 1, 1, -1, 1999, 12, 31},  {2000, 1, 1, 366, 2001, 1, 1},   {1900, 2, 28, 1, 1900, 3, 1},
               {2000, 2, 28, 1, 2000, 2, 29},   {1, 1, 1, 3652058, 9999, 12, 31}, {1899, 1, 1, -1, 1898, 12, 31},
               {1970, 1, 1, 0, 1970, 1, 1},     {2024, 3, 1, -366, 2023, 3, 1}};
  for (const auto& c : cases) {
    DateTimeValue from = date(c.year, c.month, c.day);
    // Adding days must carry the time of day over unchanged.
    from.hour = 9;
    from.minute = 30;
    DateTimeValue to{};
    fmtAddDays(&to, &from, c.days);
    EXPECT_EQ(to.year + 1900, c.toYear) << c.days;
    EXPECT_EQ(to.month + 1, c.toMonth) << c.days;
    EXPECT_EQ(to.day, c.toDay) << c.days;
    EXPECT_EQ(to.hour, 9);
    EXPECT_EQ(to.minute, 30);
    EXPECT_EQ(fmtDaysBetween(&to, &from), c.days);
    EXPECT_EQ(fmtDaysBetween(&from, &to), -c.days);
  }
  // Walking a day at a time across four centuries matches the weekday cycle.
  DateTimeValue day = date(1890, 1, 1);
  const DateTimeValue start = day;
  const int startWeekday = fmtDayOfWeek(&start);
  // 146097 days are 400 years with 97 leap days, and also exactly 20871 weeks, so the walk covers
  // a full calendar cycle and ends on 1 January 2290.
  for (int n = 1; n <= 146097; ++n) {
    DateTimeValue next{};
    fmtAddDays(&next, &day, 1);
    ASSERT_EQ(fmtDaysBetween(&next, &start), n);
    ASSERT_EQ(fmtDayOfWeek(&next), (startWeekday + n) % 7);
    ASSERT_TRUE(next.day == day.day + 1 || next.day == 1);
    day = next;
  }
  EXPECT_EQ(day.year + 1900, 2290);
}

// The year is stored less 1900: 34667 becomes 32767, the largest signed 16-bit number. Adding 364
// days still lands on its 31 December, and one more gives the null date. At the lower end -30866
// is stored as -32766, and the day before its first is null too. The time survives even when the
// date becomes null.
TEST_F(DateTimeTest, AddDaysBeyondTheYearFieldGivesANullDate) {
  const struct {
    int year, days;
    bool isNull;
  } cases[] = {{2000, 11932000, true},   {2000, 2147483647, true}, {2000, -2147483647 - 1, true},
               {34667, 364, false},      {34667, 365, true},       {-30866, 0, false},
               {-30866, -1, true},       {2000, 11900000, false}};
  for (const auto& c : cases) {
    DateTimeValue from = date(c.year, 1, 1);
    from.hour = 7;
    DateTimeValue to{};
    fmtAddDays(&to, &from, c.days);
    EXPECT_EQ(to.year == kNoDatePart, c.isNull) << c.year << " + " << c.days;
    EXPECT_EQ(to.hour, 7);
    if (!c.isNull) {
      EXPECT_EQ(fmtDaysBetween(&to, &from), c.days) << c.year << " + " << c.days;
    }
  }
}

// 10:00:05 less 9:59:50 is 15 seconds although the dates lie years apart. The microsecond
// difference compares that field alone, 250 less 1000, and leaves the 15 seconds out.
TEST_F(DateTimeTest, TimeDifferencesIgnoreTheDates) {
  DateTimeValue a{}, b{};
  fmtMakeDateTime(&a, 1999, 1, 1, 10, 0, 5, 250);
  fmtMakeDateTime(&b, 2005, 6, 7, 9, 59, 50, 1000);
  EXPECT_EQ(fmtSecondsBetween(&a, &b), 15);
  EXPECT_EQ(fmtSecondsBetween(&b, &a), -15);
  EXPECT_EQ(fmtMicrosecondsBetween(&a, &b), -750);
}

TEST_F(DateTimeTest, NowReadsThePlatformClock) {
  clockFix(LocalTime{2026, 12, 21, 10, 20, 30, 456, 1});
  DateTimeValue now{};
  fmtNow(&now);
  clockRelease();
  EXPECT_EQ(now.year, 126);
  EXPECT_EQ(now.month, 11);
  EXPECT_EQ(now.day, 21);
  EXPECT_EQ(now.hour, 10);
  EXPECT_EQ(now.minute, 20);
  EXPECT_EQ(now.second, 30);
  // The clock gives milliseconds, here 456, which are scaled by 1000.
  EXPECT_EQ(now.microseconds, 456000u);
}

TEST_F(DateTimeTest, NowTextsFollowTheShortDateOfTheLocale) {
  clockFix(LocalTime{2026, 12, 21, 9, 5, 7, 0, 1});
  struct Case {
    const char* intl;
    const char* date;
  } cases[] = {{"sShortDate=dd/MM/yyyy\r\n", "21/12/2026"}, {"sShortDate=M/d/yy\r\n", "12/21/26"},
               {"sShortDate=dddd d MMMM yyyy\r\n", "Monday 21 D"}};  // cut at 11 characters
  for (const Case& c : cases) {
    useIntl(c.intl);
    char date[FMT_NOW_TEXT_MAX + 1];
    char time[FMT_NOW_TEXT_MAX + 1];
    // Filled with a non-zero byte so that a missing terminator would show in the comparison.
    std::memset(date, 'x', sizeof date);
    fmtNowText(date, time);
    EXPECT_STREQ(date, c.date) << c.intl;
    EXPECT_STREQ(time, "09:05:07");
  }
  char time[FMT_NOW_TEXT_MAX + 1];
  // Either output may be null, and the other is still written.
  fmtNowText(nullptr, time);
  EXPECT_STREQ(time, "09:05:07");
  fmtNowText(nullptr, nullptr);
  clockRelease();
}

// Days outside 0 to 6 and a null buffer give 0 rather than a name.
TEST_F(DateTimeTest, DayNamesComeFromTheLocale) {
  char name[LOCALE_NAME_SIZE];
  EXPECT_EQ(fmtDayName(0, name), 1);
  EXPECT_STREQ(name, "Sunday");
  EXPECT_EQ(fmtDayName(6, name), 1);
  EXPECT_STREQ(name, "Saturday");
  EXPECT_EQ(fmtDayName(7, name), 0);
  EXPECT_EQ(fmtDayName(-1, name), 0);
  EXPECT_EQ(fmtDayName(0, nullptr), 0);
}

}  // namespace
