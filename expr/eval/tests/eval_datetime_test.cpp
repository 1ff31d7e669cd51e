// The date and time evaluator: constructors and their ranges, conversions of
// texts, relative dates and times across month, year and day ends, TODAY and
// NOW from the platform clock and from the start of a print job.
#include <gtest/gtest.h>

#include "expr/tests/eval_fixture.h"
#include "model/records/report_object.h"
#include "platform/kernel/clock.h"
#include "render/pagination.h"

namespace {

// Most tests here evaluate an expression text on a fixture row and compare the printed result. The
// clock tests instead pin the platform clock, which is state outside the fixture, so the teardown
// hands it back after each test, before the base teardown runs.
class EvalDateTimeTest : public EvalTest {
 protected:
  // Runs after the tests that never fix the clock too. Without the release, a moment fixed by one
  // test would still be what later tests in the same process read as the current time.
  void TearDown() override {
    clockRelease();
    EvalTest::TearDown();
  }
};

// The three-number constructor cuts fractions off, so 2001.9, 1.5, 2.7 gives 2001-01-02. It
// refuses month 13, day 0, year 0 and years above 32000, but keeps day 31 of February; the text
// conversion is stricter and gives null for '2001-02-30'.
TEST_F(EvalDateTimeTest, ValuesConstructorsAndConversions) {
  // Relative times never wrap past midnight: 23:59:30 plus 29 seconds is 23:59:59, while plus 30
  // is null. Backwards, 10:15:30.25 is 36930 whole seconds into the day, so taking off 36930
  // leaves 00:00:00.25 and one second more gives null.
  expectValues({
      {"born", ROW_ALICE, "1970-03-15"},
      {"start", ROW_ALICE, "10:15:30.250000"},
      {"stamp", ROW_ALICE, "2001-02-03 04:05:06"},
      {"stamp", ROW_NULLS, "null"},
      {"2000-01-31", ROW_ALICE, "2000-01-31"},
      {"10:15:00", ROW_ALICE, "10:15:00"},
      {"date(2001, 2, 31)", ROW_ALICE, "2001-02-31"},
      {"date(0, 1, 1)", ROW_ALICE, "null"},
      {"date(2001, 13, 1)", ROW_ALICE, "null"},
      {"date(2001, 1, 0)", ROW_ALICE, "null"},
      {"date(32001, 1, 1)", ROW_ALICE, "null"},
      {"date(2001.9, 1.5, 2.7)", ROW_ALICE, "2001-01-02"},
      {"date(2001, price, 1)", ROW_NULLS, "null"},
      {"date(stamp)", ROW_ALICE, "2001-02-03"},
      {"date(stamp)", ROW_NULLS, "null"},
      {"date('2001-02-03')", ROW_ALICE, "2001-02-03"},
      {"date('2001-02-30')", ROW_ALICE, "null"},
      {"date(name)", ROW_NULLS, "null"},
      {"datetime(born)", ROW_ALICE, "1970-03-15 00:00:00"},
      {"datetime(born, start)", ROW_ALICE, "1970-03-15 10:15:30.250000"},
      {"datetime(born, start)", ROW_BOB, "2000-01-31 23:59:30"},
      {"datetime(born, relativetime(start, 99999))", ROW_ALICE, "null"},
      {"datetime('2001-02-03 04:05:06')", ROW_ALICE, "2001-02-03 04:05:06"},
      {"datetime('x')", ROW_ALICE, "null"},
      {"time(stamp)", ROW_ALICE, "04:05:06"},
      {"time(born)", ROW_ALICE, "null"},
      {"time('10:15:30')", ROW_ALICE, "10:15:30"},
      {"time('2001-02-03')", ROW_ALICE, "null"},
      // Relative dates and times.
      {"relativedate(2000-01-31, 29)", ROW_ALICE, "2000-02-29"},
      {"relativedate(2000-03-01, -1)", ROW_ALICE, "2000-02-29"},
      {"relativedate(stamp, 366)", ROW_BOB, "2001-03-01 00:00:00"},
      {"relativedate(born, price)", ROW_NULLS, "null"},
      {"relativedate(2000-01-31, 12000000)", ROW_ALICE, "null"},
      {"relativedate(2000-01-31, -12000000)", ROW_ALICE, "null"},
      {"relativedate(2000-01-31, 1e300)", ROW_ALICE, "null"},
      {"relativedate(0001-01-02, -1)", ROW_ALICE, "0001-01-01"},
      {"relativedate(0001-01-01, -1)", ROW_ALICE, "null"},
      {"relativedate(date(32000, 12, 30), 1)", ROW_ALICE, "32000-12-31"},
      {"relativedate(date(32000, 12, 31), 1)", ROW_ALICE, "null"},
      {"relativetime(start, 30)", ROW_BOB, "null"},
      {"relativetime(start, 29)", ROW_BOB, "23:59:59"},
      {"relativetime(start, -86400)", ROW_BOB, "null"},
      {"relativetime(start, -36930)", ROW_ALICE, "00:00:00.250000"},
      {"relativetime(start, -36931)", ROW_ALICE, "null"},
      // Conditionals and references.
      {"if(price > 0, born, 1999-12-31)", ROW_ALICE, "1970-03-15"},
      {"if(price > 0, born, 1999-12-31)", ROW_BOB, "1999-12-31"},
      {"if(price > 0, start, 00:00:01)", ROW_ALICE, "10:15:30.250000"},
      {"case(price when is > 0 then born else 1999-12-31)", ROW_ALICE, "1970-03-15"},
      {"case(price when is > 0 then start)", ROW_BOB, "null"},
  });
}

TEST_F(EvalDateTimeTest, TodayAndNowReadThePlatformClock) {
  LocalTime moment{2024, 2, 29, 13, 45, 7, 123, 4};
  clockFix(moment);
  // TODAY carries the time of day as well as the date, and the 123 milliseconds print as six
  // digits.
  EXPECT_EQ(value("today()"), "2024-02-29 13:45:07.123000");
  EXPECT_EQ(value("now()"), "13:45:07.123000");
  EXPECT_EQ(value("year(today())"), "2024");
  // 13 * 100 + 45 = 1345.
  EXPECT_EQ(value("hour(now()) * 100 + minute(now())"), "1345");
}

TEST_F(EvalDateTimeTest, WhilePrintingTodayAndNowReportTheStartOfTheJob) {
  clockFix(LocalTime{2024, 12, 31, 23, 59, 58, 0, 2});
  // The start time must be taken before the clock advances, since the later expectations need
  // 23:59:58 and not the advanced moment.
  gfPrintTakeStartTime(&report);
  clockAdvance(5000);
  // 5000 ms after 23:59:58 crosses both midnight and the year end. The start time is already
  // stored, yet it is ignored until the printing flag is set.
  EXPECT_EQ(value("today()"), "2025-01-01 00:00:03");
  report.stateFlags |= STATE_PRINTING;
  EXPECT_EQ(value("today()"), "2024-12-31 23:59:58");
  EXPECT_EQ(value("now()"), "23:59:58");
  report.stateFlags &= ~STATE_PRINTING;
}

}  // namespace
