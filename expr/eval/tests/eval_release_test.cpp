// The counting pool over a thousand rows: evaluating expressions that obtain
// strings of every kind on every row, nulls included, leaves no piece
// behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/eval/ref_string.h"
#include "expr/tests/eval_fixture.h"
#include "expr/tests/pool_ledger.h"

namespace {

// Rows are added until the table holds a thousand, with nulls falling at different intervals in
// different columns. The test then compiles its expressions once, evaluates each of them on every
// row, releases the string results, and compares the pool's count of live pieces with the count
// taken before the loop.
class EvalReleaseTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    for (int32_t row = FIXTURE_ROWS; row < 1000; ++row) {
      // Names are left out on multiples of 7, prices on multiples of 5 and birth dates on
      // multiples of 3, so the null cases meet in every combination; row 105 lacks all three. The
      // two trailing blanks give the trimming functions something to remove.
      if (row % 7 != 0) storeText(row, COL_NAME, ("name " + std::to_string(row) + "  ").c_str());
      if (row % 5 != 0) storeNumber(row, COL_PRICE, row * 0.5);
      // Days stay within 1 to 28, so the date exists in every month, February included.
      if (row % 3 != 0) storeDateTime(row, COL_BORN, makeDateTime(1950 + row % 60, 1 + row % 12, 1 + row % 28));
      storeDateTime(row, COL_START, makeDateTime(0, 0, 0, row % 24, row % 60, row % 60));
    }
  }
};

TEST_F(EvalReleaseTest, EvaluatingAThousandRowsLeavesNothingUnreleased) {
  const char* texts[] = {
      "upper(name) + lower(name) + wordcap(name) + trim(name) + lefttrim(name) + righttrim(name)",
      "left(name, 3) + right(name, 2) + mid(name, 2, 3) + replace(name, 1, 2, 'xy') + fill(name, 9)",
      "string(price, '0.00') + string(born) + string(start) + string(name, '@@@') + string(price)",
      "if(price > 100, 'big', 'small') + case(name when 'x' then 'X' else name)",
      "name + price + born + start + (price > 3) + space(2) + char(65) + dayname(born)",
      "lookupdisplay(price) + describe('x') + gettext() + profilestring('none.ini', 'a', 'b', 'c')",
      "name = 'name 9' or (name like '%9%') or match(name, '9$') or name in ('a', name) or name between 'a' and 'z'",
      "len(name) + pos(name, '1') + number(string(price)) + long('12') + asc(name) + profileint('x', 'y', 'z', 1)",
      "isnull(name) and isnumber(name) or isdate(string(born)) or istime(string(start))",
      "year(date(string(born))) + hour(time(string(start))) + day(datetime(born, start))",
      "string(relativedate(born, 3)) + string(relativetime(start, 60)) + string(today())",
      "name > 'name' and 'Name' < upper(name)",
  };
  std::vector<CompiledExpr*> roots;
  for (const char* text : texts) roots.push_back(compile(text));
  // Compiled trees hold pieces of their own and stay alive through the loop, so the count has to
  // be taken after compiling.
  const std::size_t before = ledgerLivePieces();
  for (int32_t row = 0; row < 1000; ++row) {
    EvalContext ctx = context(row);
    for (CompiledExpr* root : roots) {
      switch (root->head.type) {
        case ROOT_BOOLEAN: gfEvalBooleanNode(root->tree, &ctx); break;
        case ROOT_NUMBER: gfEvalNumberNode(root->tree, &ctx); break;
        // Everything that is neither boolean nor number is treated as a string, which holds for
        // the texts above. A text whose root is a date or time would need a case of its own. Only
        // string results are handed to the caller and need a release.
        default: gfRefStringRelease(report.heap, gfEvalStringNode(root->tree, &ctx)); break;
      }
    }
  }
  EXPECT_EQ(ledgerLivePieces(), before);
  // A balanced count alone could hide a leak offset by a wrong release, so bad frees are checked
  // separately.
  EXPECT_EQ(ledgerBadFrees(), 0u);
}

}  // namespace
