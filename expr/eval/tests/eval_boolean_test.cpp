// The boolean evaluator: comparisons of each kind with their null and blank
// rules, the logical operators and their short cuts, LIKE patterns, MATCH,
// BETWEEN and IN, ISNULL, text tests and row states.
#include <gtest/gtest.h>

#include "data/row_records.h"
#include "expr/eval/like_pattern.h"
#include "expr/tests/eval_fixture.h"
#include "model/records/table_record.h"
#include "platform/kernel/crt_random.h"
#include "runtime/memory/pool_heap.h"

namespace {

class EvalBooleanTest : public EvalTest {
 protected:
  // 1 or 0 for a text and pattern, or -1 when the pattern is refused.
  int like(const char* text, const char* pattern, char escape = LIKE_DEFAULT_ESCAPE) {
    EvalContext ctx = context(0);
    char* code = gfLikeCompilePattern(&ctx, pattern, escape);
    if (code == nullptr) return -1;
    int matches = gfLikeMatch(text, code);
    shPoolFree(report.heap, code);
    return matches;
  }
};

TEST_F(EvalBooleanTest, Comparisons) {
  expectValues({
      {"price > 10", ROW_ALICE, "true"},
      {"price <= -3", ROW_BOB, "true"},
      {"price <> 1", ROW_NULLS, "false"},
      {"price = price", ROW_NULLS, "false"},
      {"not (price <> 1)", ROW_NULLS, "true"},
      // Strings lose their trailing blanks, not leading ones, and keep case.
      {"name = 'Alice'", ROW_ALICE, "true"},
      {"name + '' = 'Alice'", ROW_ALICE, "true"},
      {"' Alice' = 'Alice'", ROW_ALICE, "false"},
      {"'alice' = 'Alice'", ROW_ALICE, "false"},
      {"name = 'Alice'", ROW_NULLS, "false"},
      {"name <> 'x'", ROW_NULLS, "false"},
      // Dictionary order: case is only a tie-breaker, so bob sorts after Alice.
      {"'bob' > 'Alice'", ROW_ALICE, "true"},
      {"'a' < 'B'", ROW_ALICE, "true"},
      {"'a' < 'A'", ROW_ALICE, "true"},
      {"'abc' < 'abd '", ROW_ALICE, "true"},
      // Times, then dates: a date equals the same date at midnight.
      {"start > 10:15:30", ROW_ALICE, "true"},
      {"start = 23:59:30", ROW_BOB, "true"},
      {"start = start", ROW_NULLS, "false"},
      {"date(stamp) = stamp", ROW_BOB, "true"},
      {"stamp > 2000-02-29", ROW_BOB, "false"},
      {"stamp >= 2000-02-29", ROW_BOB, "true"},
      {"born < stamp", ROW_ALICE, "true"},
      {"born <> born", ROW_NULLS, "false"},
      // Logical operators.
      {"price > 10 and qty = 7", ROW_ALICE, "true"},
      {"price > 10 or qty = 40000", ROW_BOB, "true"},
      {"price > 10 or qty = 1", ROW_BOB, "false"},
      {"not price > 10", ROW_BOB, "true"},
      // BETWEEN and IN compare bytes and keep trailing blanks.
      {"price between 12 and 13", ROW_ALICE, "true"},
      {"price not between 12 and 13", ROW_ALICE, "false"},
      {"price between 1 and 2", ROW_NULLS, "false"},
      {"name between 'Alice' and 'Alice'", ROW_ALICE, "false"},
      {"name between 'Alice  ' and 'Alice  '", ROW_ALICE, "true"},
      {"name between 'a' and 'c'", ROW_BOB, "true"},
      {"name between 'A' and 'Z'", ROW_BOB, "false"},
      {"born between 1970-01-01 and 1970-12-31", ROW_ALICE, "true"},
      {"start between 10:00:00 and 11:00:00", ROW_ALICE, "true"},
      {"price in (1, 12.5)", ROW_ALICE, "true"},
      {"price in (1, 2)", ROW_ALICE, "false"},
      {"price not in (1, 2)", ROW_ALICE, "true"},
      {"name in ('Alice')", ROW_ALICE, "false"},
      {"name in ('x', 'bob')", ROW_BOB, "true"},
      {"name in ('x')", ROW_NULLS, "false"},
      {"born in (2000-01-31, 1970-03-15)", ROW_ALICE, "true"},
      {"start in (23:59:30)", ROW_BOB, "true"},
      // ISNULL of every kind.
      {"isnull(price)", ROW_NULLS, "true"},
      {"isnull(price)", ROW_ALICE, "false"},
      {"isnull(name)", ROW_NULLS, "true"},
      {"isnull(born)", ROW_NULLS, "true"},
      {"isnull(start)", ROW_ALICE, "false"},
      {"isnull(relativetime(start, 100000))", ROW_ALICE, "true"},
      // Texts that read as values.
      {"isnumber('1,234.5')", ROW_ALICE, "true"},
      {"isnumber('12a')", ROW_ALICE, "false"},
      {"isnumber(name)", ROW_NULLS, "false"},
      {"isdate('2001-02-03')", ROW_ALICE, "true"},
      {"isdate('2001-02-30x')", ROW_ALICE, "false"},
      {"istime('10:15:30')", ROW_ALICE, "true"},
      {"istime('25:00:00')", ROW_ALICE, "false"},
      // MATCH searches the whole text.
      {"match(name, 'li')", ROW_ALICE, "true"},
      {"match(name, '^b.b$')", ROW_BOB, "true"},
      {"match(name, '^B')", ROW_BOB, "false"},
      {"match(name, '[a')", ROW_BOB, "false"},
      {"match(name, 'b')", ROW_NULLS, "false"},
  });
}

TEST_F(EvalBooleanTest, LikePatterns) {
  struct LikeCase {
    const char* text;
    const char* pattern;
    int expected;
  };
  const LikeCase cases[] = {
      {"abc", "a%", 1},      {"abc", "%c", 1},      {"abc", "%b%", 1},    {"abcbc", "%bc", 1},
      {"abxabyc", "%ab_c", 0}, {"abyc", "%ab_c", 1}, {"", "", 1},          {"", "%", 1},
      {"", "_", 0},          {"a", "", 0},          {"abc", "a_c", 1},    {"abc", "a_", 0},
      {"abc", "ABC", 0},     {"ab", "ab%c", 0},     {"axxbyyc", "a%b%c", 1}, {"abc", "a%%", -1},
      {"abc", "%%", -1},
  };
  for (const LikeCase& c : cases) EXPECT_EQ(like(c.text, c.pattern), c.expected) << c.text << " like " << c.pattern;
  EXPECT_EQ(like("a%c", "a\\%c", '\\'), 1);
  EXPECT_EQ(like("abc", "a\\%c", '\\'), 0);
  EXPECT_EQ(like("a", "a\\", '\\'), -1);
  EXPECT_EQ(value("name like 'A%'"), "true");
  EXPECT_EQ(value("name not like 'A%'"), "false");
  EXPECT_EQ(value("'a%c' like 'a!%c' escape '!'"), "true");
  EXPECT_EQ(value("'abc' like 'a!%c' escape '!'"), "false");
  EXPECT_EQ(value("name like 'b%' escape #9", ROW_BOB), "false");
  EXPECT_EQ(value("'ab' like 'a%%'"), "false");
  EXPECT_EQ(value("name like '%'", ROW_NULLS), "false");
}

TEST_F(EvalBooleanTest, OnlyTheOperandsThatDecideAreEvaluated) {
  // Each right side draws from the random generator; when it is skipped, the
  // generator still gives the first value of its sequence afterwards.
  const ValueCase cases[] = {
      {"price < 0 and rand(10) > 0", ROW_ALICE, "false"},
      {"price > 0 or rand(10) > 0", ROW_ALICE, "true"},
      {"isnull(if(price > 0, price, rand(10)))", ROW_ALICE, "false"},
      {"case(price when 20 to rand(10) then 1 else 2) = 2", ROW_ALICE, "true"},
      {"name like rand(10) + ''", ROW_NULLS, "false"},
      {"price between 1 and rand(10)", ROW_NULLS, "false"},
  };
  for (const ValueCase& c : cases) {
    crtSrand(1);
    EXPECT_EQ(value(c.text, c.row), c.expected) << c.text;
    EXPECT_EQ(crtRand(), 41) << c.text << " evaluated its skipped side";
  }
  crtSrand(1);
  EXPECT_EQ(value("price < 0 or rand(10) > 0"), "true");
  EXPECT_NE(crtRand(), 41);
}

TEST_F(EvalBooleanTest, RowStates) {
  RowStatus* status = report.table->primary.rows[ROW_BOB]->status;
  status->flags |= ROWFLAG_NEW | ROWFLAG_MODIFIED;
  status->views[0]->viewFlags |= VIEWFLAG_SELECTED;
  expectValues({
      {"isrownew()", ROW_BOB, "true"},
      {"isrownew()", ROW_ALICE, "false"},
      {"isrownew(2)", ROW_ALICE, "true"},
      {"isrownew(0)", ROW_BOB, "false"},
      {"isrownew(99)", ROW_BOB, "false"},
      {"isrowmodified(2.9)", ROW_ALICE, "true"},
      {"isrowmodified(price)", ROW_NULLS, "false"},
      {"isselected()", ROW_BOB, "true"},
      {"isselected(1)", ROW_BOB, "false"},
  });
}

TEST_F(EvalBooleanTest, ColumnEqualsLiteralAgreesWithTheGeneralComparison) {
  // name = 'literal' compiles to the in-place comparison; name + '' = the
  // same literal takes the general string path. Both must agree.
  const char* literals[] = {"Alice", "Alice   ", "Alic", "Alice x", "", "bob", " bob"};
  for (int32_t row = 0; row < FIXTURE_ROWS; ++row) {
    for (const char* literal : literals) {
      std::string inPlace = std::string("name = '") + literal + "'";
      std::string general = std::string("name + '' = '") + literal + "'";
      EXPECT_EQ(value(inPlace.c_str(), row), value(general.c_str(), row)) << inPlace << " at row " << row;
    }
  }
}

}  // namespace
