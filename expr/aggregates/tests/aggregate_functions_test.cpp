// The aggregate functions over a five-row report compiled from source: one
// table of expressions and their values (null rules, DISTINCT, the order
// statistics and their NULL keys), date and time results, string order,
// the running sum over a row being deleted and the spread measures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "data/recalculation.h"
#include "data/row_release.h"
#include "engine/engine_module.h"
#include "expr/aggregates/aggregate_linking.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/compile/compiler.h"
#include "expr/eval/eval_support.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "runtime/memory/pool_heap.h"

namespace {

// name, salary (1, 3, null, 2, 10), m (1, 2, 2, 3, 3), u (1, 2, 3, null,
// null), z (all null), a date d and a time t.
constexpr const char* kSource =
    "release 6;\r\n"
    "table(column=(type=char(10) name=name dbname=\"name\") column=(type=number name=salary dbname=\"salary\")"
    " column=(type=number name=m dbname=\"m\") column=(type=number name=u dbname=\"u\")"
    " column=(type=number name=z dbname=\"z\") column=(type=date name=d dbname=\"d\")"
    " column=(type=time name=t dbname=\"t\") column=(type=number name=k dbname=\"k\"))\r\n"
    "data(\"ann\", 1, 1, 1, null, 2020-01-05, 10:00:00, 5,"
    " \"Bob\", 3, 2, 2, null, 2019-03-01, 08:30:00, 5,"
    " \"cy\", null, 2, 3, null, null, null, 5,"
    " \"dan\", 2, 3, null, null, 2021-07-04, 23:59:59, 6,"
    " \"eve\", 10, 3, null, null, null, null, 6)";

class AggregateFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfEngineRegister();
    char error[256] = "";
    report = gfCompile(kSource, error, nullptr);
    ASSERT_NE(report, nullptr) << error;
    // Rows of a DATA statement become the primary rows when a report loads.
    TableRecord* table = report->table;
    table->primary.rows = table->dataRows;
    table->primary.count = table->primary.capacity = table->dataRowCount;
    table->dataRows = nullptr;
    table->dataRowCount = 0;
  }
  void TearDown() override { shPoolDestroy(report->heap); }

  CompiledExpr* linked(const char* text, uint16_t rootType) {
    CompiledExpr* root = gfExprCompile(report, text, rootType);
    EXPECT_NE(root, nullptr) << text;
    if (root != nullptr) gfExprLinkAggregates(report, &root->head);
    return root;
  }

  EvalContext at(int32_t row) { return EvalContext{report, row, report->table}; }

  // The number value of `text` at `row` after the report-wide aggregates
  // were computed; nullopt for NULL.
  std::optional<double> number(const char* text, int32_t row = 0) {
    CompiledExpr* root = linked(text, ROOT_NUMBER);
    if (root == nullptr) return std::nullopt;
    tblComputeReportAggregates(report);
    const EvalContext ctx = at(row);
    const double value = gfEvalNumberNode(root->tree, &ctx);
    if (exprIsNullNumber(value)) return std::nullopt;
    return value;
  }

  // The string value, "null" for NULL.
  std::string text(const char* expression) {
    CompiledExpr* root = linked(expression, ROOT_STRING);
    if (root == nullptr) return "error";
    tblComputeReportAggregates(report);
    const EvalContext ctx = at(0);
    HeldString value(&ctx, gfEvalStringNode(root->tree, &ctx));
    return value.isNull() ? "null" : value.text();
  }

  // The date or time value as yyyy-mm-dd or hh:mm:ss, "null" without the part.
  std::string when(const char* expression, uint16_t rootType) {
    CompiledExpr* root = linked(expression, ROOT_ANY);
    if (root == nullptr) return "error";
    tblComputeReportAggregates(report);
    const EvalContext ctx = at(0);
    const DateTimeValue value = gfEvalDateTimeNode(root->tree, &ctx);
    char shown[32];
    if (rootType == ROOT_TIME) {
      if (!exprHasTime(value)) return "null";
      std::snprintf(shown, sizeof shown, "%02u:%02u:%02u", value.hour, value.minute, value.second);
    } else {
      if (!exprHasDate(value)) return "null";
      std::snprintf(shown, sizeof shown, "%04d-%02u-%02u", value.year + 1900, value.month + 1u, value.day);
    }
    return shown;
  }

  ReportObject* report = nullptr;
};

struct NumberCase {
  const char* text;
  std::optional<double> expected;
};

TEST_F(AggregateFunctionsTest, NumberResultsAndTheirNullRules) {
  const NumberCase cases[] = {
      {"sum(salary for all)", 16},
      {"avg(salary for all)", 4},
      {"count(salary for all)", 4},
      {"sum(z for all)", 0},  // only NULLs
      {"avg(z for all)", std::nullopt},
      {"count(z for all)", 0},
      {"max(salary for all)", 10},
      {"min(salary for all)", 1},
      {"first(salary for all)", 1},
      {"last(salary for all)", 10},
      {"first(u for all)", 1},
      {"last(u for all)", 3},  // backwards past the NULLs
      {"max(z for all)", std::nullopt},
      {"median(salary for all)", 2.5},  // 1, 2, 3, 10: the NULL is ignored
      {"median(u for all)", 2},
      {"median(z for all)", std::nullopt},
      {"mode(m for all)", 2},  // 2 and 3 both twice: the smaller
      {"mode(u for all)", std::nullopt},  // nothing repeats
      {"count(m for all distinct)", 3},
      {"sum(m for all distinct)", 6},
      {"count(u for all distinct)", 3},  // NULL rows are not counted
      {"sum(salary for all distinct k)", 3},  // the first row of each k: 1 and 2
      {"count(d for all)", 3},
      {"count(t for all)", 3},
      {"count(name for all)", 5},
      {"stdev(z for all)", std::nullopt},
      {"stdev(k for all distinct)", std::sqrt(0.5)},
      {"large(salary, salary, 1 for all)", 10},
      {"small(salary, salary, 2 for all)", 2},
  };
  for (const NumberCase& c : cases) {
    const std::optional<double> value = number(c.text);
    ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.text;
    if (value) {
      EXPECT_NEAR(*value, *c.expected, 1e-9) << c.text;
    }
  }
}

TEST_F(AggregateFunctionsTest, SpreadMeasures) {
  // 1, 3, 2, 10: n 4, sum 16, sum of squares 114, nQ - S^2 = 200.
  EXPECT_NEAR(*number("stdev(salary for all)"), std::sqrt(200.0 / 12), 1e-9);
  EXPECT_NEAR(*number("stdevp(salary for all)"), std::sqrt(200.0 / 16), 1e-9);
  EXPECT_NEAR(*number("var(salary for all)"), 200.0 / 12, 1e-9);
  EXPECT_NEAR(*number("varp(salary for all)"), 12.5, 1e-9);
  EXPECT_NEAR(*number("stdev(u for all distinct m)"), std::sqrt(0.5), 1e-9) << "the first row of each m: 1, 2, NULL";
  EXPECT_EQ(*number("stdevp(k for all distinct)"), 0.5);
  EXPECT_EQ(*number("var(salary * 0 + 7 for all)"), 0) << "equal values";
}

TEST_F(AggregateFunctionsTest, OrderStatisticsOfStringsAndNullKeys) {
  EXPECT_EQ(text("large(name, salary, 2 for all)"), "Bob") << "second-highest salary";
  EXPECT_EQ(text("small(name, salary, 1 for all)"), "ann");
  EXPECT_EQ(text("large(name, salary, 6 for all)"), "null") << "n above the rows of the range";
  EXPECT_EQ(text("large(name, salary, 0 for all)"), "null");
  // The faults: NULL sort keys are not values to pick.
  EXPECT_EQ(text("large(name, salary, 5 for all)"), "null") << "n above the non-NULL keys";
  EXPECT_EQ(text("small(name, salary, 5 for all)"), "null") << "n above the non-NULL keys";
  EXPECT_EQ(text("small(name, z, 1 for all)"), "null") << "every key NULL";
  EXPECT_EQ(text("large(name, z, 1 for all)"), "null") << "every key NULL";
  // Byte order for MAX and MIN: "Bob" sorts before "ann".
  EXPECT_EQ(text("max(name for all)"), "eve");
  EXPECT_EQ(text("min(name for all)"), "Bob");
  EXPECT_EQ(text("first(name for all)"), "ann");
  EXPECT_EQ(text("last(name for all)"), "eve");
}

TEST_F(AggregateFunctionsTest, DateAndTimeResults) {
  EXPECT_EQ(when("first(d for all)", ROOT_DATE), "2020-01-05");
  EXPECT_EQ(when("last(d for all)", ROOT_DATE), "2021-07-04");
  EXPECT_EQ(when("max(d for all)", ROOT_DATE), "2021-07-04");
  EXPECT_EQ(when("min(d for all)", ROOT_DATE), "2019-03-01");
  EXPECT_EQ(when("max(t for all)", ROOT_TIME), "23:59:59");
  EXPECT_EQ(when("min(t for all)", ROOT_TIME), "08:30:00");
  EXPECT_EQ(when("last(t for all)", ROOT_TIME), "23:59:59");
  EXPECT_EQ(when("large(d, salary, 1 for all)", ROOT_DATE), "null") << "the top salary's row has no date";
  EXPECT_EQ(when("large(d, salary, 2 for all)", ROOT_DATE), "2019-03-01");
}

TEST_F(AggregateFunctionsTest, RowsBeingDeletedCountNowhere) {
  CompiledExpr* running = linked("cumsum(salary for all)", ROOT_NUMBER);
  CompiledExpr* total = linked("sum(salary for all)", ROOT_NUMBER);
  CompiledExpr* rows = linked("count(name for all)", ROOT_NUMBER);
  ASSERT_NE(running, nullptr);
  // Row 1 (salary 3) is on its way out while the aggregates are recomputed.
  report->table->primary.rows[1]->status->flags |= ROWFLAG_BEING_REMOVED;
  tblComputeReportAggregates(report);
  EvalContext ctx = at(0);
  EXPECT_EQ(gfEvalNumberNode(total->tree, &ctx), 13);
  EXPECT_EQ(gfEvalNumberNode(rows->tree, &ctx), 4);
  tblDeleteRowToBuffer(report, 1, 0);
  // The running sums were written for the rows as they are after the delete.
  const double expected[] = {1, 1, 3, 13};
  for (int32_t row = 0; row < 4; ++row) {
    ctx = at(row);
    EXPECT_EQ(gfEvalNumberNode(running->tree, &ctx), expected[row]) << "row " << row;
  }
}

TEST_F(AggregateFunctionsTest, RunningSumAndEqualAggregatesShareOrNot) {
  CompiledExpr* first = linked("sum(salary for all)", ROOT_NUMBER);
  CompiledExpr* again = linked("sum(salary for all) + 0", ROOT_NUMBER);
  CompiledExpr* scaled = linked("sum(salary * 1 for all)", ROOT_NUMBER);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(report->table->aggregates->count, 2) << "one slot for sum(salary), one for sum(salary * 1)";
  CompiledExpr* running = linked("cumsum(salary for all)", ROOT_NUMBER);
  linked("sum(m for all)", ROOT_NUMBER);
  linked("sum(m for all)", ROOT_NUMBER);
  EXPECT_EQ(report->table->aggregates->count, 5) << "no sharing once a running sum is in the list";
  tblComputeReportAggregates(report);
  const double expected[] = {1, 4, 4, 6, 16};
  for (int32_t row = 0; row < 5; ++row) {
    const EvalContext ctx = at(row);
    EXPECT_EQ(gfEvalNumberNode(running->tree, &ctx), expected[row]) << "row " << row;
  }
}

}  // namespace
