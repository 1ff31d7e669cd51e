// The report the evaluator tests run over: the compiler tests' report with
// its default display formats, a WIN.INI whose short date is yyyy-mm-dd, and
// four rows holding values of every column type (the third all null). Also
// the evaluation of an expression text for a row, shown as text by kind.
#pragma once

#include <initializer_list>
#include <string>

#include "expr/eval/evaluators.h"
#include "expr/tests/expr_fixture.h"

// Rows of the fixture.
constexpr int32_t ROW_ALICE = 0;
constexpr int32_t ROW_BOB = 1;
constexpr int32_t ROW_NULLS = 2;
constexpr int32_t ROW_CAROL = 3;
constexpr int32_t FIXTURE_ROWS = 4;

// An expression text, the row it is evaluated for and the value it shows.
struct ValueCase {
  const char* text;
  int32_t row;
  const char* expected;
};

class EvalTest : public ExprTest {
 protected:
  void SetUp() override;

  // The context of primary row `row`.
  EvalContext context(int32_t row) const { return EvalContext{const_cast<ReportObject*>(&report), row, report.table}; }

  // Compiles `text` as a root of any kind; fails the test when it does not
  // compile. The root is freed with the report.
  CompiledExpr* compile(const char* text);

  // The value of `text` for row `row` by the evaluator of its kind, shown as
  // "null", "true" or "false", a number as %.15g, a string in single quotes,
  // a date as yyyy-mm-dd, a time as hh:mm:ss (with .ffffff when it has a
  // fraction), a datetime as both; or "error: " and the compile's message.
  std::string value(const char* text, int32_t row = ROW_ALICE);

  // Expects each case's value, naming the text and row of any that differs.
  void expectValues(std::initializer_list<ValueCase> cases);

  // Stores a value of the fixture's types into a row's column.
  void storeText(int32_t row, int16_t column, const char* text);
  void storeNumber(int32_t row, int16_t column, double number);
  void storeLong(int32_t row, int16_t column, int32_t number);
  void storeDateTime(int32_t row, int16_t column, const DateTimeValue& value);
};

// A date-time value from its parts; hour kNoTimePart makes a date, year 0 a
// time.
DateTimeValue makeDateTime(int year, int month, int day, int hour = kNoTimePart, int minute = 0, int second = 0,
                           uint32_t microseconds = 0);

// The text form `EvalTest::value` gives a date-time value.
std::string showDateTime(const DateTimeValue& value);
