// Cross-checks the decimal arithmetic and the double conversions against
// results computed once with an independent decimal implementation (Python's
// decimal module, testdata/decimal/generate_reference.py) on random operands,
// normalised and wide (80-bit magnitudes, 28 places) alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/decimal/decimal.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/decimal/tests/decimal_test_support.h"

namespace {

using decimal_test::dec;
using decimal_test::magnitudeOf;
using decimal_test::ReportedCodes;
using decimal_test::text;

// One line of the reference file. The second field is an operand or, for round and trunc, the
// number of places. The line number serves only the failure messages.
struct ReferenceCase {
  int line;
  std::string operation, first, second, expected;
  int code;
};

// Fields are separated by tabs, and an operation with one operand still needs its empty second
// field, or the expected text would be read as the operand. A missing file is reported here and
// leaves the list empty.
std::vector<ReferenceCase> loadReference() {
  std::ifstream file(std::string(GF_TESTDATA) + "/decimal/reference.txt");
  EXPECT_TRUE(file.good()) << "reference.txt missing";
  std::vector<ReferenceCase> cases;
  std::string line;
  // Counts from 1, as editors do, so a reported number leads straight to the line.
  for (int number = 1; std::getline(file, line); ++number) {
    std::istringstream fields(line);
    ReferenceCase c{number, {}, {}, {}, {}, 0};
    std::getline(fields, c.operation, '\t');
    std::getline(fields, c.first, '\t');
    std::getline(fields, c.second, '\t');
    std::getline(fields, c.expected, '\t');
    fields >> c.code;
    cases.push_back(c);
  }
  return cases;
}

// The file is read on the first call and the list is then shared by both tests.
const std::vector<ReferenceCase>& reference() {
  static const std::vector<ReferenceCase> cases = loadReference();
  return cases;
}

// Same scale, magnitudes within one unit (signs taken into account).
bool withinOneUnit(const DEC& actual, const DEC& expected) {
  // A unit means one step in the last place, which only compares at equal scales: 1.5 and 1.50 do
  // not match here.
  if (actual.scale != expected.scale) return false;
  auto signedValue = [](const DEC& d) {
    // Magnitudes have at most 80 bits, so neither the signed values nor their difference can
    // overflow 128 bits.
    __int128 magnitude = static_cast<__int128>(magnitudeOf(d));
    return (d.flags & DEC_NEGATIVE) ? -magnitude : magnitude;
  };
  __int128 difference = signedValue(actual) - signedValue(expected);
  return difference >= -1 && difference <= 1;
}

using Binary = DEC* (*)(DEC*, const DEC*, const DEC*);
using Unary = DEC* (*)(DEC*, const DEC*);
using Places = DEC* (*)(DEC*, const DEC*, int16_t);

// The keys are the operation names used in the reference file. A new operation there needs an
// entry in the map that fits its signature, or its own branch in run.
const std::map<std::string, Binary> kBinary = {
    {"add", shDecAdd},           {"sub", shDecSubtract},       {"mul", shDecMultiply},
    {"mulround", shDecMultiplyRound}, {"multrunc", shDecMultiplyTrunc}, {"div", shDecDivide},
    {"divround", shDecDivideRound},   {"divtrunc", shDecDivideTrunc},   {"mod", shDecMod},
    {"pow", shDecPower},         {"min", shDecMin},            {"max", shDecMax},
};
const std::map<std::string, Unary> kUnary = {{"exp", shDecExp}, {"ln", shDecLn}};
const std::map<std::string, Places> kPlaces = {{"round", shDecRound}, {"trunc", shDecTruncate}};

// The result text of an arithmetic case.
std::string run(const ReferenceCase& c) {
  DEC a = dec(c.first), result{};
  // The comparison returns an int instead of a DEC, so its order is turned into text to match the
  // expected field.
  if (c.operation == "cmp") {
    DEC b = dec(c.second);
    return std::to_string(shDecCompare(&a, &b));
  }
  if (auto binary = kBinary.find(c.operation); binary != kBinary.end()) {
    DEC b = dec(c.second);
    return text(binary->second(&result, &a, &b));
  }
  if (auto unary = kUnary.find(c.operation); unary != kUnary.end())
    return text(unary->second(&result, &a));
  // Whatever is neither a comparison, binary nor unary must be round or trunc, whose second field
  // is an integer.
  auto places = kPlaces.find(c.operation);
  EXPECT_NE(places, kPlaces.end()) << c.operation;
  return text(places->second(&result, &a, static_cast<int16_t>(std::stoi(c.second))));
}

TEST(DecimalReferenceTest, ArithmeticAgreesWithIndependentDecimal) {
  int checked = 0;
  for (const ReferenceCase& c : reference()) {
    // These rows belong to the conversion test below, and run has no branch for them.
    if (c.operation == "todouble" || c.operation == "fromdouble") continue;
    SCOPED_TRACE("reference.txt line " + std::to_string(c.line) + ": " + c.operation + " " +
                 c.first + " " + c.second);
    ReportedCodes codes;
    std::string actual = run(c);
    EXPECT_EQ(codes.take(), c.code);
    // A leading '~' allows one unit in the last place: "~0.333" accepts 0.332 to 0.334, but not
    // 0.33. Other rows must match as text, scale included.
    if (c.expected[0] == '~') {
      // The test for "null" has to come first, because dec would take its letters for digits.
      EXPECT_TRUE(actual != "null" && withinOneUnit(dec(actual), dec(c.expected.substr(1))))
          << actual << " vs " << c.expected;
    } else {
      EXPECT_EQ(actual, c.expected);
    }
    ++checked;
  }
  // Without a minimum count, an empty or shortened file would let the test pass with little or
  // nothing compared.
  EXPECT_GT(checked, 2000);
}

TEST(DecimalReferenceTest, DoubleConversionsAgreeWithIndependentDecimal) {
  int checked = 0;
  for (const ReferenceCase& c : reference()) {
    SCOPED_TRACE("reference.txt line " + std::to_string(c.line) + ": " + c.operation + " " +
                 c.first);
    ReportedCodes codes;
    if (c.operation == "todouble") {
      DEC value = dec(c.first);
      double out = 0;
      shDecToDouble(&out, &value);
      // Expected text goes through strtod and the doubles must be equal, so the number of digits
      // written in the file does not matter as long as they identify the double.
      EXPECT_EQ(out, std::strtod(c.expected.c_str(), nullptr)) << c.expected;
    } else if (c.operation == "fromdouble") {
      DEC result;
      // The result is compared as text, so the number of places chosen for the double counts as
      // well as its value.
      EXPECT_EQ(text(shDecFromDouble(&result, std::strtod(c.first.c_str(), nullptr))), c.expected);
    } else {
      // Skips arithmetic rows before the count, so the minimum below covers conversions only.
      continue;
    }
    EXPECT_EQ(codes.take(), c.code);
    ++checked;
  }
  EXPECT_GT(checked, 200);
}

}  // namespace
