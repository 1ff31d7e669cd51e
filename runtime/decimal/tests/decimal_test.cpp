// Decimal arithmetic by table: each operation's results, scales and codes on
// the cases that decide its behaviour, rounding at every scale, validation
// of operands, and the stored layout of DEC.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "runtime/decimal/decimal.h"
#include "runtime/decimal/tests/decimal_test_support.h"

namespace {

using decimal_test::dec;
using decimal_test::makeDec;
using decimal_test::ReportedCodes;
using decimal_test::text;

using BinaryOperation = DEC* (*)(DEC*, const DEC*, const DEC*);

// Operands and results are text so that a row fixes the scale too: "0.00" and "0" are different
// results.
struct BinaryCase {
  const char* name;
  BinaryOperation operation;
  const char* a;
  const char* b;
  const char* expected;  // "null" for an error
  int code;              // the code reported, 0 for none
};

// One byte each for flags and reserved, two for the scale and five 16-bit words make 14 bytes with
// no padding. Reordering or widening a member would make values already stored unreadable.
TEST(DecimalTest, LayoutIsTheStoredFourteenBytes) {
  EXPECT_EQ(sizeof(DEC), 14u);
  EXPECT_EQ(offsetof(DEC, flags), 0u);
  EXPECT_EQ(offsetof(DEC, reserved), 1u);
  EXPECT_EQ(offsetof(DEC, scale), 2u);
  EXPECT_EQ(offsetof(DEC, magnitude), 4u);
}

// Underflow reports -305 throughout, but the result differs: multiply and the rounding forms give
// zero, plain divide gives null. The rounding and truncating forms return the scale of the first
// operand in these rows, as in 2.00 / 3 = 0.67, and do not lower it to make a result fit.
TEST(DecimalTest, BinaryOperationsGiveTheirResultsAndCodes) {
  // Add, multiply and divide drop places until the magnitude fits 63 bits. Twice
  // 922337203685477.5807 is 1844674407370955.1614, whose digits exceed 9223372036854775807, so one
  // place goes and 1844674407370955.161 remains. At scale 0 nothing is left to drop and the result
  // is -304. When min and max compare equal values, the first operand is returned with its own
  // scale.
  const BinaryCase cases[] = {
      {"add exact", shDecAdd, "0.1", "0.2", "0.3", 0},
      {"add aligns scales", shDecAdd, "1.5", "-0.25", "1.25", 0},
      {"add opposite signs to zero", shDecAdd, "-1.50", "1.5", "0.00", 0},
      {"add overflow at scale 0", shDecAdd, "9223372036854775807", "1", "null", -304},
      {"add drops a decimal to fit", shDecAdd, "922337203685477.5807", "922337203685477.5807",
       "1844674407370955.161", 0},
      {"add brings scale 25 to 18", shDecAdd, "0.0000000000000000000000001", "1", "1.000000000000000000",
       0},
      {"subtract", shDecSubtract, "1", "0.001", "0.999", 0},
      {"subtract from negative", shDecSubtract, "-5.5", "4.5", "-10.0", 0},
      {"multiply adds scales", shDecMultiply, "1.25", "-0.5", "-0.625", 0},
      {"multiply scale 12 by 12", shDecMultiply, "1.000000000001", "1.000000000001",
       "1.000000000002000000", 0},
      {"multiply lowers scale for magnitude", shDecMultiply, "123456789012.345678", "987654.321",
       "121932631124828531.2", 0},
      {"multiply overflow", shDecMultiply, "9223372036854775807", "2", "null", -304},
      {"multiply underflow", shDecMultiply, "0.0000000001", "0.0000000001", "0.000000000000000000",
       -305},
      {"multiply by zero", shDecMultiply, "0.000", "12.5", "0.0000", 0},
      {"multiply round", shDecMultiplyRound, "1.25", "1.5", "1.88", 0},
      {"multiply round away from zero", shDecMultiplyRound, "-1.25", "1.5", "-1.88", 0},
      {"multiply trunc", shDecMultiplyTrunc, "1.25", "1.5", "1.87", 0},
      {"multiply round past 18 places", shDecMultiplyRound, "0.0000000000000000001", "1", "null", -313},
      {"multiply round overflow", shDecMultiplyRound, "9223372036854775807", "1.5", "null", -304},
      {"multiply round underflow", shDecMultiplyRound, "0.01", "0.01", "0.00", -305},
      {"divide one third", shDecDivide, "1", "3", "0.333333333333333333", 0},
      {"divide two thirds", shDecDivide, "2", "3", "0.666666666666666667", 0},
      {"divide large quotient", shDecDivide, "9000000000000000000", "0.5", "null", -304},
      {"divide fits fewer places", shDecDivide, "100000000000", "3", "33333333333.33333333", 0},
      {"divide by zero", shDecDivide, "1", "0", "null", -309},
      {"divide by zero with scale", shDecDivide, "1", "0.000", "null", -309},
      {"divide zero keeps the dividend", shDecDivide, "0.000", "5", "0.000", 0},
      {"divide underflow is null", shDecDivide, "0.000000000000000001", "10000000000", "null", -305},
      {"divide round", shDecDivideRound, "2.00", "3", "0.67", 0},
      {"divide trunc", shDecDivideTrunc, "2.00", "3", "0.66", 0},
      {"divide round negative", shDecDivideRound, "-10.00", "3", "-3.33", 0},
      {"divide round underflow", shDecDivideRound, "0.01", "1000", "0.00", -305},
      {"divide round overflow", shDecDivideRound, "9000000000000000000", "0.5", "null", -304},
      {"divide round by zero", shDecDivideRound, "1", "0", "null", -309},
      {"mod", shDecMod, "7.5", "2", "1.5", 0},
      {"mod takes the dividend's sign", shDecMod, "-7.5", "2", "-1.5", 0},
      {"mod of a huge quotient is exact", shDecMod, "9223372036854775807", "0.000000000000000003",
       "0.000000000000000001", 0},
      {"mod exact", shDecMod, "6", "1.5", "0.0", 0},
      {"mod by zero", shDecMod, "1", "0.0", "null", -309},
      {"power zero to two", shDecPower, "0", "2", "0.00", 0},
      {"power zero to zero", shDecPower, "0", "0", "null", -310},
      {"power zero to negative", shDecPower, "0", "-1", "null", -310},
      {"power integral", shDecPower, "1.5", "3", "3.375", 0},
      {"power negative base odd", shDecPower, "-2", "3", "-8", 0},
      {"power negative base, exponent 2.0", shDecPower, "-2", "2.0", "4", 0},
      {"power reciprocal", shDecPower, "1.5", "-3", "0.296296296296296296", 0},
      {"power to zero", shDecPower, "123.45", "0", "1", 0},
      {"power fractional", shDecPower, "2", "0.5", "1.414213562373095049", 0},
      {"power fractional of negative", shDecPower, "-2", "0.5", "null", -311},
      {"power huge integral exponent keeps parity", shDecPower, "-1", "40001", "-1", 0},
      {"power overflow", shDecPower, "10", "19", "null", -304},
      {"power underflow", shDecPower, "10", "-19", "0.000000000000000000", -305},
      {"power through exp overflows past 43", shDecPower, "10", "18.9", "null", -304},
      {"min", shDecMin, "1.0", "1.00", "1.0", 0},
      {"min picks the smaller", shDecMin, "-3", "2", "-3", 0},
      {"max", shDecMax, "1.00", "1.0", "1.00", 0},
      {"max picks the larger", shDecMax, "-3", "2", "2", 0},
  };
  for (const BinaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Created before the operation runs, so that the hook is in place and the last code is cleared
    // for this row.
    ReportedCodes codes;
    DEC a = dec(c.a), b = dec(c.b), result{};
    EXPECT_EQ(text(c.operation(&result, &a, &b)), c.expected);
    EXPECT_EQ(codes.take(), c.code);
  }
}

// Results carry up to 18 places, but exact ones such as exp(0) and ln(1) come back without any.
TEST(DecimalTest, ExponentialAndLogarithm) {
  struct Case {
    DEC* (*operation)(DEC*, const DEC*);
    const char* x;
    const char* expected;
    int code;
  };
  // The limits of exp follow from the range: e^43 is about 4.7e18 and fits 63 bits, while e^44 is
  // about 1.3e19 and does not. At the other end e^-42 is about 5.8e-19 and rounds up to the last
  // place, while e^-43 is about 2.1e-19 and becomes zero with -305.
  const Case cases[] = {
      {shDecExp, "0", "1", 0},
      {shDecExp, "1", "2.718281828459045235", 0},
      {shDecExp, "-1", "0.367879441171442322", 0},
      {shDecExp, "43", "4727839468229346561", 0},
      {shDecExp, "44", "null", -304},
      {shDecExp, "-42", "0.000000000000000001", 0},
      {shDecExp, "-43", "0.00", -305},
      {shDecLn, "10", "2.302585092994045684", 0},
      {shDecLn, "0.05", "-2.995732273553990993", 0},
      {shDecLn, "1", "0", 0},
      {shDecLn, "0", "null", -311},
      {shDecLn, "-1", "null", -311},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    ReportedCodes codes;
    DEC x = dec(c.x), result{};
    EXPECT_EQ(text(c.operation(&result, &x)), c.expected);
    EXPECT_EQ(codes.take(), c.code);
  }
}

TEST(DecimalTest, RoundsHalfUpAtEveryScale) {
  // 0.5555555555555555555 (19 places) and 1.5 at each number of places.
  const DEC fives = dec("0.5555555555555555555"), negativeFives = dec("-0.5555555555555555555");
  const DEC oneAndAHalf = dec("1.5");
  for (int16_t places = 0; places <= 18; ++places) {
    SCOPED_TRACE(places);
    // Zero places need their own texts: there is no point to write, and a repeat count of places -
    // 1 would be -1, which turns into a huge length. At three places the texts are 0.555, 0.556
    // and 1.500.
    std::string truncated = places == 0 ? "0" : "0." + std::string(places, '5');
    std::string rounded = places == 0 ? "1" : "0." + std::string(places - 1, '5') + "6";
    std::string widened = places == 0 ? "2" : "1.5" + std::string(places - 1, '0');
    DEC result;
    EXPECT_EQ(text(shDecRound(&result, &fives, places)), rounded);
    // The negative value mirrors the positive one, which shows that halves go away from zero
    // rather than towards positive infinity.
    EXPECT_EQ(text(shDecRound(&result, &negativeFives, places)), "-" + rounded);
    EXPECT_EQ(text(shDecTruncate(&result, &fives, places)), truncated);
    EXPECT_EQ(text(shDecRound(&result, &oneAndAHalf, places)), widened);
  }
}

// Each row runs round and truncate on the same operand, and both are expected to agree on whether
// the request can be met.
TEST(DecimalTest, RoundingCasesAndLimits) {
  struct Case {
    const char* a;
    int16_t places;
    const char* rounded;
    const char* truncated;
    int code;
  };
  // 922337203685477580.7 has exactly the largest 63-bit magnitude at one place, so it passes
  // unchanged there, while a second place would multiply it by ten and overflow. "-0.4" rounds to
  // a zero without a sign.
  const Case cases[] = {
      {"1.005", 2, "1.01", "1.00", 0},
      {"-1.005", 2, "-1.01", "-1.00", 0},
      {"2.5", 0, "3", "2", 0},
      {"-0.4", 0, "0", "0", 0},
      {"922337203685477580.7", 1, "922337203685477580.7", "922337203685477580.7", 0},
      {"922337203685477580.7", 2, "null", "null", -304},
      {"1", 19, "null", "null", -313},
      {"1", -1, "null", "null", -313},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    ReportedCodes codes;
    DEC a = dec(c.a), result;
    EXPECT_EQ(text(shDecRound(&result, &a, c.places)), c.rounded);
    EXPECT_EQ(text(shDecTruncate(&result, &a, c.places)), c.truncated);
    EXPECT_EQ(codes.take(), c.code);
  }
}

TEST(DecimalTest, ComparisonSignScaleAndExponent) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Aligning the scales can outgrow 64 bits: 100 at 18 places is 10^20. In the last row the
  // operands share their digits and differ by six places, so the first one aligned takes about 100
  // bits.
  const Case comparisons[] = {
      {"1.0", "1.00", 0},    {"-0.0", "0", 0},       {"-1", "0", -1},
      {"0", "-0.001", 1},    {"-2.5", "-2.49", -1},  {"100", "99.999999999999999999", 1},
      {"1208925819614629174706175", "1208925819614629174.706175", 1},
  };
  for (const Case& c : comparisons) {
    DEC a = dec(c.a), b = dec(c.b);
    EXPECT_EQ(shDecCompare(&a, &b), c.order) << c.a << " vs " << c.b;
    // Swapping the operands must give the opposite order, which exercises the alignment from both
    // sides.
    EXPECT_EQ(shDecCompare(&b, &a), -c.order) << c.b << " vs " << c.a;
  }
  DEC value = dec("123.45"), small = dec("0.05"), zero = dec("0.000"), negativeZero = dec("-0.0");
  // The exponent is that of the leading digit: 123.45 is 1.2345 times 10^2, and 0.05 is 5 times
  // 10^-2.
  EXPECT_EQ(shDecExponent(&value), 2);
  EXPECT_EQ(shDecExponent(&small), -2);
  // Zero has no leading digit, so a value far below any real exponent stands for it.
  EXPECT_EQ(shDecExponent(&zero), -32767);
  // The operand carries the sign flag, but the sign of a zero magnitude is still 0.
  EXPECT_EQ(shDecSign(&negativeZero), 0);
  EXPECT_EQ(shDecSign(&small), 1);
  EXPECT_EQ(shDecScale(&value), 2);
}

// Negate never leaves a signed zero here, whereas flip changes the flag whatever the magnitude.
// The writer hides that flag, so the test reads the field directly.
TEST(DecimalTest, SignOperationsAndZero) {
  DEC a = dec("1.50"), zero = dec("0.0"), result;
  EXPECT_EQ(text(shDecNegate(&result, &a)), "-1.50");
  shDecNegate(&result, &zero);
  EXPECT_EQ(result.flags, 0);
  shDecFlipSign(&result, &zero);
  EXPECT_EQ(result.flags, DEC_NEGATIVE);
  EXPECT_EQ(text(&result), "0.0");
  // The result still holds a flagged zero at scale 1, so this also shows that the old scale is
  // replaced by 2.
  shDecZero(&result);
  EXPECT_EQ(result.scale, 2);
  EXPECT_EQ(text(&result), "0.00");
}

// The operations must finish reading their operands before they write the result. The chain runs
// 2.5 * 2.5 = 6.25, then 6.25 + 6.25 = 12.50, then 12.50 / 3.
TEST(DecimalTest, ResultMayBeAnOperand) {
  DEC a = dec("2.5");
  shDecMultiply(&a, &a, &a);
  EXPECT_EQ(text(&a), "6.25");
  shDecAdd(&a, &a, &a);
  EXPECT_EQ(text(&a), "12.50");
  DEC three = dec("3");
  shDecDivide(&a, &a, &three);
  EXPECT_EQ(text(&a), "4.166666666666666667");
}

// Operands are checked from left to right, and the first fault decides the code.
TEST(DecimalTest, BadArgumentsAreReportedInOperandOrder) {
  // Valid scales run from 0 to 28, and these two lie just outside either end.
  DEC good = dec("1"), badScale = makeDec(false, 29, 1), negativeScale = makeDec(false, -1, 1);
  DEC result;
  ReportedCodes codes;
  // Both operands are bad. The null one comes first and gives -301, and with the two swapped in
  // the next call the bad scale gives -303.
  EXPECT_EQ(shDecAdd(&result, nullptr, &badScale), nullptr);
  EXPECT_EQ(codes.take(), -301);
  EXPECT_EQ(shDecAdd(&result, &badScale, nullptr), nullptr);
  EXPECT_EQ(codes.take(), -303);
  EXPECT_EQ(shDecMultiply(&result, &good, &negativeScale), nullptr);
  EXPECT_EQ(codes.take(), -303);
  EXPECT_EQ(shDecDivide(nullptr, &good, &good), nullptr);
  EXPECT_EQ(codes.take(), -301);
  EXPECT_EQ(shDecZero(nullptr), nullptr);
  EXPECT_EQ(codes.take(), -301);
  // Functions that return a number return the code itself, as they have no pointer to set to null.
  // Callers have to tell it from an ordinary answer such as the order -1, 0 or 1.
  EXPECT_EQ(shDecCompare(&good, &badScale), -303);
  EXPECT_EQ(shDecSign(nullptr), -301);
  EXPECT_EQ(shDecScale(&badScale), -303);
  EXPECT_EQ(shDecExponent(nullptr), -301);
  EXPECT_EQ(shDecExp(&result, &badScale), nullptr);
  EXPECT_EQ(shDecPower(&result, &good, nullptr), nullptr);
  EXPECT_EQ(codes.take(), -301);
}

TEST(DecimalTest, OperandsMayUseEightyBitsAndTwentyEightPlaces) {
  // Results come back within 63 bits and 18 places.
  DEC largest = dec("1208925819614629174706175"), tiny = dec("0.0000000000000000000000000001");
  DEC one = dec("1"), result;
  ReportedCodes codes;
  // The exact sum has 25 digits and no decimals to give up, so it cannot be brought within 63
  // bits.
  EXPECT_EQ(text(shDecAdd(&result, &largest, &one)), "null");
  EXPECT_EQ(codes.take(), -304);
  DEC scaledDown = dec("120892581961462917.4706175");
  // Aligned to 28 places the sum needs about 1.2e45, more than 128 bits hold. With 18 digits
  // before the point only one place fits afterwards, so .4706175 rounds to .5.
  EXPECT_EQ(text(shDecAdd(&result, &scaledDown, &tiny)), "120892581961462917.5");
  // The exact product is 0.00012089258196146291747..., cut to 18 places with the last digit
  // rounded up.
  EXPECT_EQ(text(shDecMultiply(&result, &tiny, &largest)), "0.000120892581961463");
  // Equal operands give exactly 1, but widening the dividend by 18 places already takes it to
  // about 1.2e42, past 128 bits.
  EXPECT_EQ(text(shDecDivide(&result, &largest, &largest)), "1.000000000000000000");
}

}  // namespace
