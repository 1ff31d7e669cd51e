// Calendar steps: carries from each unit into the next, across month ends,
// year ends and leap days, the hour limit of time-only values, and failed
// carries that leave the value as it was; backward steps that borrow from
// the larger units, and time-only hours that cannot go below 0.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "bgraph/values/date_steps.h"
#include "bgraph/values/tests/value_fixture.h"

namespace {

using Step = std::function<int(BgrDateTimeValue*)>;

// Binds an amount to one of the step operations, which take the count first and the value second,
// so that a table row can hold the finished call. The lambda captures both by copy, so it stays
// valid after this function has returned.
Step step(int (*operation)(int32_t, BgrDateTimeValue*), int32_t n) {
  return [operation, n](BgrDateTimeValue* value) { return operation(n, value); };
}

// One row of a table. In a row that expects -1, `to` repeats `from`, which makes the field checks
// prove that a failed step left the record alone.
struct StepCase {
  const char* what;
  DateTimeValue from;
  Step apply;
  int result;
  DateTimeValue to;
};

// Gives both tests the same table runner; the array reference lets N follow the number of rows.
class DateSteps : public ValueTest {
 protected:
  // Runs each case's step on a new value and checks its answer and every
  // field of the record it leaves.
  template <size_t N>
  void check(const StepCase (&cases)[N]) {
    for (const StepCase& c : cases) {
      // A new value per row keeps a wrong result from spoiling the rows after it.
      BgrDateTimeValue* value = dateTimeValue(c.from);
      // The checks are EXPECT, not ASSERT, so a failing row still reaches the delete at the end of
      // the loop body and the later rows still run.
      EXPECT_EQ(c.apply(value), c.result) << c.what;
      DateTimeValue expected = c.to;
      // Both sides use the stored form, because the expected record comes from the same helpers as
      // the start. A date made without an hour must therefore still have kNoTimePart after the
      // step.
      EXPECT_EQ(value->payload.year, expected.year) << c.what;
      EXPECT_EQ(value->payload.month, expected.month) << c.what;
      EXPECT_EQ(value->payload.day, expected.day) << c.what;
      EXPECT_EQ(value->payload.hour, expected.hour) << c.what;
      EXPECT_EQ(value->payload.minute, expected.minute) << c.what;
      EXPECT_EQ(value->payload.second, expected.second) << c.what;
      EXPECT_EQ(value->payload.microseconds, expected.microseconds) << c.what;
      value->shObjectDelete(SH_DELETE_FREE);
    }
  }
};

// Month steps carry into the year: 12 + 25 = 37 months is three years and January. If the month
// reached is too short, the day becomes its last one, so 31 January gives 28 or 29 February.
// Smaller units carry through several levels: 22:50 plus 125 minutes has 175 minutes, which is 2
// hours and 55 minutes, so the hour reaches 24 and the date moves on.
TEST_F(DateSteps, CarryIntoTheLargerUnits) {
  // A time-only value has no day to carry into, so its hours run past 23. The last accepted hour
  // is 128: 23 + 105 = 128 succeeds, while 23 + 110 = 133 fails. Minutes and seconds meet the same
  // limit through their carry, as 128:59:30 plus 40 seconds would need hour 129.
  const StepCase cases[] = {
      {"5 months", date(1999, 10, 15), step(bgrDateAddMonths, 5), 0, date(2000, 3, 15)},
      {"25 months", date(1999, 12, 1), step(bgrDateAddMonths, 25), 0, date(2002, 1, 1)},
      {"a month from 31 January, leap year", date(2000, 1, 31), step(bgrDateAddMonths, 1), 0, date(2000, 2, 29)},
      {"a month from 31 January", date(1999, 1, 31), step(bgrDateAddMonths, 1), 0, date(1999, 2, 28)},
      {"13 months from 31 March", date(2001, 3, 31), step(bgrDateAddMonths, 13), 0, date(2002, 4, 30)},
      {"a year from a leap day", date(2000, 2, 29), step(bgrDateAddYears, 1), 0, date(2001, 2, 28)},
      {"four years from a leap day", date(2000, 2, 29), step(bgrDateAddYears, 4), 0, date(2004, 2, 29)},
      {"a day past February 1900", date(1900, 2, 28), step(bgrDateAddDays, 1), 0, date(1900, 3, 1)},
      {"a day past February 2000", date(2000, 2, 28), step(bgrDateAddDays, 1), 0, date(2000, 2, 29)},
      {"a day past the year", date(1999, 12, 31, 8, 0), step(bgrDateAddDays, 1), 0, date(2000, 1, 1, 8, 0)},
      {"30 hours over a leap day", date(2000, 2, 28, 23, 0), step(bgrDateAddHours, 30), 0, date(2000, 3, 1, 5, 0)},
      {"125 minutes", date(2000, 12, 31, 22, 50), step(bgrDateAddMinutes, 125), 0, date(2001, 1, 1, 0, 55)},
      {"3601 seconds", date(2000, 1, 1, 10, 59, 59), step(bgrDateAddSeconds, 3601), 0, date(2000, 1, 1, 12, 0, 0)},
      {"1,500,000 microseconds", time(10, 0, 59, 600000), step(bgrDateAddMicroseconds, 1500000), 0,
       time(10, 1, 1, 100000)},
      {"30 hours on a time", time(23, 0), step(bgrDateAddHours, 30), 0, time(53, 0)},
      {"105 hours on a time", time(23, 0), step(bgrDateAddHours, 105), 0, time(128, 0)},
      {"110 hours on a time", time(23, 0), step(bgrDateAddHours, 110), -1, time(23, 0)},
      {"minutes past the hour limit", time(120, 50), step(bgrDateAddMinutes, 600), -1, time(120, 50)},
      {"seconds past the hour limit", time(128, 59, 30), step(bgrDateAddSeconds, 40), -1, time(128, 59, 30)},
  };
  check(cases);
}

// Borrowing mirrors the carry: 02:00 less 5 hours is 21:00 on the day before, which after 1 March
// 2000 is the leap day. The 60 days back from 1 March are the 29 of February and the 31 of
// January. A time has no day to lend, so 0:10 less 11 minutes fails instead of wrapping to 23:59.
TEST_F(DateSteps, BackwardsBorrowFromTheLargerUnits) {
  const StepCase cases[] = {
      {"3 months back from 15 March", date(2001, 3, 15), step(bgrDateAddMonths, -3), 0, date(2000, 12, 15)},
      {"2 months back within the year", date(2001, 3, 15), step(bgrDateAddMonths, -2), 0, date(2001, 1, 15)},
      {"13 months back from January", date(2001, 1, 31), step(bgrDateAddMonths, -13), 0, date(1999, 12, 31)},
      {"a month back to February", date(2000, 3, 31), step(bgrDateAddMonths, -1), 0, date(2000, 2, 29)},
      {"a year back from a leap day", date(2000, 2, 29), step(bgrDateAddYears, -1), 0, date(1999, 2, 28)},
      {"a day back over the year", date(2000, 1, 1, 8, 0), step(bgrDateAddDays, -1), 0, date(1999, 12, 31, 8, 0)},
      {"60 days back", date(2000, 3, 1), step(bgrDateAddDays, -60), 0, date(2000, 1, 1)},
      {"5 hours back over midnight", date(2000, 3, 1, 2, 0), step(bgrDateAddHours, -5), 0, date(2000, 2, 29, 21, 0)},
      {"49 hours back", date(2000, 1, 2, 0, 30), step(bgrDateAddHours, -49), 0, date(1999, 12, 30, 23, 30)},
      {"90 minutes back", date(2000, 1, 1, 0, 10), step(bgrDateAddMinutes, -90), 0, date(1999, 12, 31, 22, 40)},
      {"a second back", date(2000, 1, 1, 0, 0, 0), step(bgrDateAddSeconds, -1), 0, date(1999, 12, 31, 23, 59, 59)},
      {"a microsecond back", time(10, 0, 0, 0), step(bgrDateAddMicroseconds, -1), 0, time(9, 59, 59, 999999)},
      {"3 hours back on a time", time(5, 0), step(bgrDateAddHours, -3), 0, time(2, 0)},
      {"hours below 0 on a time", time(2, 0), step(bgrDateAddHours, -3), -1, time(2, 0)},
      {"minutes below 0 on a time", time(0, 10), step(bgrDateAddMinutes, -11), -1, time(0, 10)},
  };
  check(cases);
}

}  // namespace
