// The number evaluator: expression texts over the fixture's rows, with the
// arithmetic and function edge values, the null rules, the text conversions,
// date parts, results that are not finite numbers, and the run-time
// generator behind RAND.
#include <gtest/gtest.h>

#include "expr/tests/eval_fixture.h"
#include "model/records/table_record.h"
#include "platform/kernel/crt_random.h"
#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"

namespace {

// Expression texts are evaluated on the fixture's rows and compared as printed text, so a null
// result reads as "null". Three further tests reach below or beside that path: one hands raw
// storage straight to the column conversion, one seeds the shared random generator and consumes
// its sequence in order, and one moves the table's current row. They need no setup beyond the base
// fixture.
class EvalNumberTest : public EvalTest {};

// The minus sign binds tighter than the power, as -4 ^ 0.5 is null and not -2. A negative base
// works with a whole exponent or with 1 / 3, where -8 gives -2, but not with 1.5. Results too
// large for a double, such as 10 ^ 400 or fact(171), become null; fact(170), about 7.257e306,
// still fits.
TEST_F(EvalNumberTest, ValuesOperatorsAndFunctions) {
  // The text conversions differ in what they refuse. NUMBER reads the leading part of '12.5x',
  // LONG gives null for '12.5' but 0 for 'abc', and values beyond 32 bits for LONG or 16 bits for
  // INTEGER give 0. ROUND moves halves away from zero, so -2.5 becomes -3, INT goes down, so -1.5
  // becomes -2, and MOD keeps the sign of its first argument. SECONDSAFTER from midnight to
  // 23:59:30 is 82800 + 3540 + 30 = 86370.
  expectValues({
      // Column values of each number type, offsets and nulls.
      {"price", ROW_ALICE, "12.5"},
      {"qty", ROW_BOB, "40000"},
      {"price[1]", ROW_ALICE, "-3"},
      {"price[-1]", ROW_ALICE, "null"},
      {"price", ROW_NULLS, "null"},
      {"#8 * 2", ROW_ALICE, "4"},
      {"total", ROW_ALICE, "25"},
      // Arithmetic and its nulls.
      {"price * 2 + qty", ROW_ALICE, "32"},
      {"price / 0", ROW_ALICE, "null"},
      {"0 / price", ROW_ALICE, "0"},
      {"price + 1", ROW_NULLS, "null"},
      {"-price", ROW_BOB, "3"},
      {"1e308 * 10", ROW_ALICE, "null"},
      // Powers of negative bases.
      {"-8 ^ (1 / 3)", ROW_ALICE, "-2"},
      {"-4 ^ 0.5", ROW_ALICE, "null"},
      {"-2 ^ 3", ROW_ALICE, "-8"},
      {"2 ^ -1", ROW_ALICE, "0.5"},
      {"-8 ^ 1.5", ROW_ALICE, "null"},
      {"0 ^ -1", ROW_ALICE, "null"},
      {"10 ^ 400", ROW_ALICE, "null"},
      // Rounding and truncation.
      {"round(2.675, 2)", ROW_ALICE, "2.68"},
      {"round(-2.5, 0)", ROW_ALICE, "-3"},
      {"round(1234.5, -2)", ROW_ALICE, "1200"},
      {"truncate(-2.99, 0)", ROW_ALICE, "-2"},
      {"truncate(2.999999999999999, 0)", ROW_ALICE, "3"},
      // The mathematical functions and their domains.
      {"fact(0)", ROW_ALICE, "null"},
      {"fact(1)", ROW_ALICE, "1"},
      {"fact(171)", ROW_ALICE, "null"},
      {"fact(3.5)", ROW_ALICE, "null"},
      {"fact(170) > 7.25e306", ROW_ALICE, "true"},
      {"mod(-7, 3)", ROW_ALICE, "-1"},
      {"mod(7, 0)", ROW_ALICE, "null"},
      {"int(-1.5)", ROW_ALICE, "-2"},
      {"ceiling(-1.5)", ROW_ALICE, "-1"},
      {"sign(0)", ROW_ALICE, "0"},
      {"sign(price)", ROW_BOB, "-1"},
      {"sqrt(-1)", ROW_ALICE, "null"},
      {"sqrt(0)", ROW_ALICE, "0"},
      {"sqrt(16)", ROW_ALICE, "4"},
      {"abs(price)", ROW_BOB, "3"},
      {"log(0)", ROW_ALICE, "null"},
      {"log(-1)", ROW_ALICE, "null"},
      {"logten(1000)", ROW_ALICE, "3"},
      {"exp(0)", ROW_ALICE, "1"},
      {"exp(1000)", ROW_ALICE, "null"},
      {"pi(2)", ROW_ALICE, "6.28318530717959"},
      {"cos(0) + sin(0) + tan(0)", ROW_ALICE, "1"},
      {"rand(0)", ROW_ALICE, "null"},
      {"rgb(255, 255, 255)", ROW_ALICE, "16777215"},
      {"rgb(256, 0, 0)", ROW_ALICE, "0"},
      {"rgb(1, 2, price)", ROW_NULLS, "null"},
      // Texts read as numbers.
      {"number('12.5x')", ROW_ALICE, "12.5"},
      {"number('abc')", ROW_ALICE, "0"},
      {"number(#1)", ROW_NULLS, "null"},
      {"real('1,234.5')", ROW_ALICE, "1234.5"},
      {"real('abc')", ROW_ALICE, "0"},
      {"long('12.5')", ROW_ALICE, "null"},
      {"long('abc')", ROW_ALICE, "0"},
      {"long('3000000000')", ROW_ALICE, "0"},
      {"long('-42')", ROW_ALICE, "-42"},
      {"integer('40000')", ROW_ALICE, "0"},
      {"integer('1e3')", ROW_ALICE, "null"},
      {"integer('-32767')", ROW_ALICE, "-32767"},
      {"asc('A')", ROW_ALICE, "65"},
      {"asc('')", ROW_ALICE, "0"},
      {"len(name)", ROW_ALICE, "7"},
      {"len(fill('ab', 40000))", ROW_ALICE, "40000"},
      {"pos('abcabc', 'c')", ROW_ALICE, "3"},
      {"pos('abcabc', 'c', 4)", ROW_ALICE, "6"},
      {"pos('abc', '')", ROW_ALICE, "0"},
      {"pos('abc', 'a', 0)", ROW_ALICE, "0"},
      {"pos('abc', 'a', 9)", ROW_ALICE, "0"},
      {"pos('abc', 'a', price)", ROW_NULLS, "null"},
      {"pos(name, 'x')", ROW_NULLS, "null"},
      // Parts of dates and times.
      {"year(born) * 10000 + month(born) * 100 + day(born)", ROW_ALICE, "19700315"},
      {"daynumber(born)", ROW_ALICE, "1"},
      {"hour(start) * 10000 + minute(start) * 100 + second(start)", ROW_ALICE, "101530"},
      {"hour(stamp)", ROW_ALICE, "4"},
      {"year(born)", ROW_NULLS, "null"},
      {"hour(born)", ROW_ALICE, "null"},
      {"daysafter(born, born)", ROW_ALICE, "0"},
      {"daysafter(2000-01-01, born)", ROW_BOB, "30"},
      {"daysafter(born, 2000-01-01)", ROW_BOB, "-30"},
      {"secondsafter(start, 23:59:59)", ROW_BOB, "29"},
      {"secondsafter(time(stamp), start)", ROW_BOB, "86370"},
      // Conditionals; only the chosen branch is evaluated.
      {"if(price > 10, 1, 2)", ROW_ALICE, "1"},
      {"if(price > 10, 1, 2)", ROW_NULLS, "2"},
      {"if(price > 100, price, -1)", ROW_CAROL, "150"},
      {"case(price when 12.5 then 1 when is < 0 then 2 else 3)", ROW_BOB, "2"},
      {"case(price when 1 to 20 then 1 else 3)", ROW_ALICE, "1"},
      {"case(price when 1 then 1)", ROW_ALICE, "null"},
      {"case(price when 1 then 1 else 9)", ROW_NULLS, "9"},
      // Rows.
      {"getrow()", ROW_BOB, "2"},
      {"rowcount()", ROW_ALICE, "4"},
      {"region", ROW_ALICE, "null"},
  });
}

// The conversion receives an untyped pointer and reads it by the type code alone, so each variable
// must have the width and layout that its code stands for.
TEST_F(EvalNumberTest, ValuesOfStoredNumberTypes) {
  DEC decimal;
  shDecFromLong(&decimal, -1234);
  EXPECT_EQ(gfNumberFromColumnValue(&decimal, DATATYPE_DECIMAL), -1234.0);
  // A missing value gives the null marker whatever its type. The marker is an ordinary comparable
  // double, as this equality could not hold for a NaN.
  EXPECT_EQ(gfNumberFromColumnValue(nullptr, DATATYPE_NUMBER), EXPR_NULL_NUMBER);
  // 1.5 is exact in both float and double, so exact equality holds after widening; a value such as
  // 0.1f would not equal 0.1.
  float real = 1.5f;
  EXPECT_EQ(gfNumberFromColumnValue(&real, DATATYPE_REAL), 1.5);
  // This is 2^32 - 1, the largest unsigned 32-bit value. Read as a signed long, the same bits
  // would give -1.
  uint32_t large = 4294967295u;
  EXPECT_EQ(gfNumberFromColumnValue(&large, DATATYPE_ULONG), 4294967295.0);
  int32_t negative = -5;
  EXPECT_EQ(gfNumberFromColumnValue(&negative, DATATYPE_LONG), -5.0);
  // The storage is the same as for the -5 above; only the type code changes, and a text type has
  // no number to give.
  EXPECT_EQ(gfNumberFromColumnValue(&negative, DATATYPE_CHAR), EXPR_NULL_NUMBER);
}

TEST_F(EvalNumberTest, RandomNumbersComeFromTheClassicGenerator) {
  // The first values of the generator from seed 1 are 41, 18467 and 6334.
  crtSrand(1);
  // With 32768 as the limit the generator's value comes through unchanged, which makes the
  // sequence itself visible. Each evaluation uses up one value, so the order of these three lines
  // matters.
  EXPECT_EQ(value("rand(32768)"), "41");
  EXPECT_EQ(value("rand(32768)"), "18467");
  // The third value, 6334, scaled from 32768 down to 10 is about 1.93 and the result is 2. Cutting
  // the fraction off would give 1, and a remainder by 10 would give 4.
  EXPECT_EQ(value("rand(10)"), "2");
}

// The table counts rows from 0 and the expression from 1, so 2 reads as 3. A current row of -1
// means there is none and gives null, not 0.
TEST_F(EvalNumberTest, CurrentRowFollowsTheTable) {
  report.table->currentRow = 2;
  EXPECT_EQ(value("currentrow()"), "3");
  report.table->currentRow = -1;
  EXPECT_EQ(value("currentrow()"), "null");
}

}  // namespace
