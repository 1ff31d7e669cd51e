// The evaluator tests' report and rows, and the text form of values.
#include "expr/tests/eval_fixture.h"

#include <cstdio>
#include <cstring>

#include "data/row_values.h"
#include "expr/eval/ref_string.h"
#include "expr/tree/tree_utilities.h"
#include "format/display_format.h"
#include "format/locale.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Fills the base fixture's report with default formats and sample rows, then evaluates expression
// texts against them. The base set-up must run first, because the formats and cell values are
// allocated in the pool it creates. A text passes through the shared symbol table into the
// compiler, the root's type picks the evaluator, and the result becomes a string that tests can
// compare. The store helpers put each value in a pool block of its own before handing it to the
// table.
DisplayFormat* compileDefault(ReportObject& report, int (*compiler)(DisplayFormat*, const char*, uint32_t),
                              const char* text) {
  auto* code = static_cast<DisplayFormat*>(shPoolAlloc(report.heap, 64, report.allocTag));
  EXPECT_EQ(compiler(code, text, 64), FMT_VALID);
  return code;
}

std::string showNumber(double number) {
  // The null marker is an ordinary double, so it has to be caught before formatting. Fifteen
  // digits hide rounding noise: 0.1 + 0.2 shows as 0.3.
  if (number == EXPR_NULL_NUMBER) return "null";
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", number);
  return text;
}

}  // namespace

DateTimeValue makeDateTime(int year, int month, int day, int hour, int minute, int second, uint32_t microseconds) {
  DateTimeValue value{};
  // Years are stored from 1900 and months from 0, so 2001-02-03 becomes year 101, month 1, day 3.
  value.year = year == 0 ? kNoDatePart : static_cast<int16_t>(year - 1900);
  value.month = static_cast<uint8_t>(year == 0 ? 0 : month - 1);
  value.day = static_cast<uint8_t>(day);
  value.hour = static_cast<uint8_t>(hour);
  value.minute = static_cast<uint8_t>(minute);
  value.second = static_cast<uint8_t>(second);
  value.microseconds = microseconds;
  return value;
}

std::string showDateTime(const DateTimeValue& value) {
  bool date = value.year != kNoDatePart;
  bool time = value.hour != kNoTimePart;
  if (!date && !time) return "null";
  char text[48] = {};
  int length = 0;
  if (date) length = std::snprintf(text, sizeof text, "%04d-%02d-%02d", value.year + 1900, value.month + 1, value.day);
  if (time) {
    // Appends after the date, or at the start when length is still 0, in which case the separating
    // space is dropped too.
    length += std::snprintf(text + length, sizeof text - length, "%s%02d:%02d:%02d", date ? " " : "", value.hour,
                            value.minute, value.second);
    // Padded to six digits, so 250000 microseconds show as ".250000" and 5 as ".000005".
    if (value.microseconds != 0) std::snprintf(text + length, sizeof text - length, ".%06u", value.microseconds);
  }
  return text;
}

void EvalTest::SetUp() {
  ExprTest::SetUp();
  // Written before fmtLoadLocale runs, so that the load finds these date and time settings.
  settings.write("WIN.INI", "[intl]\r\nsShortDate=yyyy-mm-dd\r\nsDate=-\r\nsTime=:\r\n");
  fmtLoadLocale();
  report.defaultNumberFormat = compileDefault(report, gfCompileNumberFormat, "[GENERAL]");
  report.defaultDateTimeFormat = compileDefault(report, gfCompileDateTimeFormat, "[SHORTDATE] [TIME]");
  report.defaultDateFormat = compileDefault(report, gfCompileDateTimeFormat, "[SHORTDATE]");
  report.defaultTimeFormat = compileDefault(report, gfCompileDateTimeFormat, "[TIME]");
  report.table->viewCount = 1;

  // The trailing spaces matter: they show whether string functions keep them, as in "ALICE  " from
  // upper(name).
  storeText(ROW_ALICE, COL_NAME, "Alice  ");
  storeNumber(ROW_ALICE, COL_PRICE, 12.5);
  storeDateTime(ROW_ALICE, COL_BORN, makeDateTime(1970, 3, 15));
  storeDateTime(ROW_ALICE, COL_START, makeDateTime(0, 0, 0, 10, 15, 30, 250000));
  storeDateTime(ROW_ALICE, COL_STAMP, makeDateTime(2001, 2, 3, 4, 5, 6));
  storeLong(ROW_ALICE, COL_QTY, 7);
  storeNumber(ROW_ALICE, COL_UNNAMED, 2);
  storeText(ROW_ALICE, COL_DIGIT_NAME, "x");

  storeText(ROW_BOB, COL_NAME, "bob");
  storeNumber(ROW_BOB, COL_PRICE, -3);
  storeDateTime(ROW_BOB, COL_BORN, makeDateTime(2000, 1, 31));
  storeDateTime(ROW_BOB, COL_START, makeDateTime(0, 0, 0, 23, 59, 30));
  storeDateTime(ROW_BOB, COL_STAMP, makeDateTime(2000, 2, 29, 0, 0, 0));
  // Too large for a signed 16-bit integer, so a narrowed long would show up as a wrong value.
  storeLong(ROW_BOB, COL_QTY, 40000);

  tblStoreValue(&report, ROW_NULLS, COL_NAME, nullptr);

  // Born, start and stamp get no value in this row.
  storeText(ROW_CAROL, COL_NAME, "carol");
  storeNumber(ROW_CAROL, COL_PRICE, 150);
  storeLong(ROW_CAROL, COL_QTY, -2);
}

CompiledExpr* EvalTest::compile(const char* text) {
  symbols()->text = text;
  char message[EXPR_MESSAGE_SIZE];
  CompiledExpr* root = gfExprCompileText(symbols(), ROOT_ANY, 0, message);
  // A failed expectation does not stop the test, so callers can still receive null here.
  EXPECT_NE(root, nullptr) << text << ": " << message;
  return root;
}

std::string EvalTest::value(const char* text, int32_t row) {
  symbols()->text = text;
  char message[EXPR_MESSAGE_SIZE];
  CompiledExpr* root = gfExprCompileText(symbols(), ROOT_ANY, 0, message);
  // A refused text is a result here, not a test failure, which lets tests compare it with error().
  if (root == nullptr) return std::string("error: ") + message;
  EvalContext ctx = context(row);
  const ExprNode* tree = root->tree;
  std::string shown;
  switch (root->head.type) {
    case ROOT_BOOLEAN: {
      int16_t result = gfEvalBooleanNode(tree, &ctx);
      // Booleans have three states: negative is null, 0 is false, anything else true.
      shown = result < 0 ? "null" : (result != 0 ? "true" : "false");
      break;
    }
    case ROOT_NUMBER: shown = showNumber(gfEvalNumberNode(tree, &ctx)); break;
    case ROOT_STRING:
    case ROOT_BITMAP: {
      RefString* result = gfEvalStringNode(tree, &ctx);
      // The text is copied into shown before the reference is dropped, since the release may free
      // it.
      shown = result == nullptr ? "null" : std::string("'") + result->text + "'";
      gfRefStringRelease(report.heap, result);
      break;
    }
    default: shown = showDateTime(gfEvalDateTimeNode(tree, &ctx)); break;
  }
  gfFreeExpr(&report, root);
  return shown;
}

void EvalTest::expectValues(std::initializer_list<ValueCase> cases) {
  for (const ValueCase& c : cases) EXPECT_EQ(value(c.text, c.row), c.expected) << c.text << " at row " << c.row;
}

// The table is given a pool copy, never the caller's pointer, so string literals can be passed.
void EvalTest::storeText(int32_t row, int16_t column, const char* text) {
  tblStoreValue(&report, row, column, shStrDup(report.heap, text, report.allocTag));
}

void EvalTest::storeNumber(int32_t row, int16_t column, double number) {
  auto* value = static_cast<double*>(shPoolAlloc(report.heap, sizeof number, report.allocTag));
  *value = number;
  tblStoreValue(&report, row, column, value);
}

void EvalTest::storeLong(int32_t row, int16_t column, int32_t number) {
  // Must be a 4-byte integer, the length the fixture declares for its long column.
  auto* value = static_cast<int32_t*>(shPoolAlloc(report.heap, sizeof number, report.allocTag));
  *value = number;
  tblStoreValue(&report, row, column, value);
}

void EvalTest::storeDateTime(int32_t row, int16_t column, const DateTimeValue& dateTime) {
  auto* value = static_cast<DateTimeValue*>(shPoolAlloc(report.heap, sizeof dateTime, report.allocTag));
  *value = dateTime;
  tblStoreValue(&report, row, column, value);
}
