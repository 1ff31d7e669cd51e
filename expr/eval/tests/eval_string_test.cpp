// The string evaluator: the text functions with counts out of range,
// concatenation of every kind, values formatted through display formats,
// CASE with a null subject, day names, GETTEXT and LOOKUPDISPLAY, and the
// release of every string an evaluation obtains.
#include <gtest/gtest.h>

#include "expr/eval/ref_string.h"
#include "expr/eval/report_calls.h"
#include "expr/tests/eval_fixture.h"
#include "expr/tests/pool_ledger.h"
#include "model/records/table_record.h"
#include "runtime/text/text_helpers.h"

namespace {

// The tests evaluate string expressions on the fixture's rows and compare the quoted text, where
// '' is an empty string and null is no string. Two of them also change state outside the
// expression: the report's pointer to the text being validated, and the process-wide table of
// calls into the layers above, which is saved and put back. The last works on the evaluator
// directly to pin down who owns a result, which the printed comparisons cannot show.
class EvalStringTest : public EvalTest {};

// A result may hold at most 64000 characters: 40000 + 24000 succeeds, while one character more
// gives null, and FILL follows the same limit. Counts are clamped even at 1e300, far outside the
// integer range, so a huge count must be limited before it is turned into an integer. SPACE gives
// at least one blank, even for 0 or -4, and CHAR keeps the low byte, so 321 - 256 = 65 is 'A'.
TEST_F(EvalStringTest, Functions) {
  // CASE on a string keeps trailing blanks: the stored 'Alice  ' does not match 'Alice' and falls
  // to the else branch, although the = operator would accept it. The first branch that fits wins,
  // so 150 gives 'many' and never reaches the test for <> 0. Trimming removes blanks only, not
  // tabs. STRING leaves out a midnight time, giving '2000-02-29', but keeps any other time of a
  // date and time value.
  expectValues({
      {"name", ROW_ALICE, "'Alice  '"},
      {"name", ROW_NULLS, "null"},
      {"name[1]", ROW_ALICE, "'bob'"},
      {"#9", ROW_ALICE, "'x'"},
      {"upper(name)", ROW_BOB, "'BOB'"},
      {"lower('\xC0\x42')", ROW_BOB, "'\xE0\x62'"},
      {"wordcap('hELLO  wORLD x')", ROW_ALICE, "'Hello  World X'"},
      {"trim('  a b  ')", ROW_ALICE, "'a b'"},
      {"lefttrim('  a ')", ROW_ALICE, "'a '"},
      {"righttrim(name)", ROW_ALICE, "'Alice'"},
      {"trim('\ta\t')", ROW_ALICE, "'\ta\t'"},
      {"upper(name)", ROW_NULLS, "null"},
      // Counts beyond either end are clamped to the text.
      {"left('abc', 0)", ROW_ALICE, "''"},
      {"left('abc', -5)", ROW_ALICE, "''"},
      {"left('abc', 2)", ROW_ALICE, "'ab'"},
      {"left('abc', 70000)", ROW_ALICE, "'abc'"},
      {"left('abc', 1e300)", ROW_ALICE, "'abc'"},
      {"left('abc', price)", ROW_NULLS, "null"},
      {"right('abc', 2)", ROW_ALICE, "'bc'"},
      {"right('abc', -1)", ROW_ALICE, "''"},
      {"right('abc', 40000)", ROW_ALICE, "'abc'"},
      {"right('abc', -1e300)", ROW_ALICE, "''"},
      {"mid('abcdef', 0)", ROW_ALICE, "'abcdef'"},
      {"mid('abcdef', 1, 2)", ROW_ALICE, "'ab'"},
      {"mid('abcdef', 3)", ROW_ALICE, "'cdef'"},
      {"mid('abcdef', 9)", ROW_ALICE, "''"},
      {"mid('abcdef', 2, -1)", ROW_ALICE, "''"},
      {"mid('abcdef', 5, 100)", ROW_ALICE, "'ef'"},
      {"mid('abcdef', price)", ROW_NULLS, "null"},
      {"replace('abc', 1, 0, 'x')", ROW_ALICE, "'xabc'"},
      {"replace('abc', 9, 2, 'x')", ROW_ALICE, "'abcx'"},
      {"replace('abcdef', 2, 3, 'XY')", ROW_ALICE, "'aXYef'"},
      {"replace('abc', 2, -4, '-')", ROW_ALICE, "'a-bc'"},
      {"replace('abc', 2, 99, '')", ROW_ALICE, "'a'"},
      {"replace('abc', 1, 1, name)", ROW_NULLS, "null"},
      {"fill('ab', 5)", ROW_ALICE, "'ababa'"},
      {"fill('ab', 0)", ROW_ALICE, "''"},
      {"fill('', 5)", ROW_ALICE, "''"},
      {"fill('ab', 64001)", ROW_ALICE, "null"},
      {"space(0)", ROW_ALICE, "' '"},
      {"space(3)", ROW_ALICE, "'   '"},
      {"space(-4)", ROW_ALICE, "' '"},
      {"space(1e9)", ROW_ALICE, "null"},
      {"char(65)", ROW_ALICE, "'A'"},
      {"char(321)", ROW_ALICE, "'A'"},
      {"char(0)", ROW_ALICE, "''"},
      // Concatenation converts by kind with the control's default formats.
      {"name + 1.5", ROW_BOB, "'bob1.5'"},
      {"'n=' + price", ROW_BOB, "'n=-3'"},
      {"'is ' + (price > 100)", ROW_ALICE, "'is false'"},
      {"born + '!'", ROW_ALICE, "'1970-03-15!'"},
      {"stamp + ''", ROW_ALICE, "'2001-02-03 04:05:06'"},
      {"start + ''", ROW_ALICE, "'10:15:30'"},
      {"'x' + price", ROW_NULLS, "null"},
      {"name + 'x'", ROW_NULLS, "null"},
      {"fill('a', 40000) + fill('b', 24001)", ROW_ALICE, "null"},
      {"len(fill('a', 40000) + fill('b', 24000)) = 64000", ROW_ALICE, "true"},
      // Values through display formats.
      {"string(price)", ROW_ALICE, "'12.5'"},
      {"string(price, '0.000')", ROW_ALICE, "'12.500'"},
      {"string(price, name)", ROW_NULLS, "null"},
      {"string(price)", ROW_NULLS, "null"},
      {"string(born)", ROW_ALICE, "'1970-03-15'"},
      {"string(born, 'dd/mm/yyyy')", ROW_ALICE, "'15/03/1970'"},
      {"string(stamp)", ROW_ALICE, "'2001-02-03 04:05:06'"},
      {"string(stamp)", ROW_BOB, "'2000-02-29'"},
      {"string(stamp)", ROW_NULLS, "null"},
      {"string(start)", ROW_ALICE, "'10:15:30'"},
      {"string(start, 'hh.mm')", ROW_ALICE, "'10.15'"},
      {"string(name)", ROW_BOB, "'bob'"},
      {"string(name, '@@-@')", ROW_BOB, "'bo-b'"},
      {"string(name)", ROW_NULLS, "null"},
      {"dayname(born)", ROW_ALICE, "'Sunday'"},
      {"dayname(born)", ROW_NULLS, "null"},
      // Conditionals.
      {"if(price > 100, 'big', 'small')", ROW_CAROL, "'big'"},
      {"if(price > 100, 'big', 'small')", ROW_NULLS, "'small'"},
      {"case(name when 'bob' then 'B' when 'carol', 'dave' then 'C' else '?')", ROW_CAROL, "'C'"},
      {"case(name when 'Alice' then 'A' else '?')", ROW_ALICE, "'?'"},
      {"case(name when is > 'a' then 'late' else 'early')", ROW_BOB, "'late'"},
      {"case(name when 'bob' then 'B')", ROW_ALICE, "null"},
      {"case(price when is >= 100 then 'many' when is <> 0 then 'some')", ROW_CAROL, "'many'"},
      {"case(born when 1970-01-01 to 1970-12-31 then '70s' else '-')", ROW_ALICE, "'70s'"},
      {"case(start when is < 12:00:00 then 'am' else 'pm')", ROW_ALICE, "'am'"},
      {"describe('gridform.title')", ROW_ALICE, "null"},
      {"gettext()", ROW_ALICE, "null"},
      {"lookupdisplay(price)", ROW_ALICE, "'12.5'"},
      {"lookupdisplay(born)", ROW_ALICE, "'1970-03-15'"},
      {"lookupdisplay(name)", ROW_NULLS, "''"},
      {"lookupdisplay(price[9])", ROW_ALICE, "null"},
  });
}

// A null number is held as a marker value, and a plain comparison would find that marker different
// from 1. The null check must therefore come before the branches are tried, or the <> case would
// answer 'n'. With no else branch the result is null.
TEST_F(EvalStringTest, CaseWithANullSubjectTakesTheElseBranch) {
  expectValues({
      {"case(name when 'x' then 'X' else 'none')", ROW_NULLS, "'none'"},
      {"case(price when is <> 1 then 'n' else 'none')", ROW_NULLS, "'none'"},
      {"case(born when is > 1900-01-01 then 'd' else 'none')", ROW_NULLS, "'none'"},
      {"case(start when is >= 00:00:00 then 't' else 'none')", ROW_NULLS, "'none'"},
      {"case(name when 'x' then 'X')", ROW_NULLS, "null"},
  });
}

TEST_F(EvalStringTest, GetTextReadsTheTextBeingValidated) {
  // A writable array is needed because the report's field takes a plain char pointer, to which a
  // string literal cannot be assigned.
  char text[] = "typed";
  report.pendingValidationText = text;
  EXPECT_EQ(value("gettext() + '!'"), "'typed!'");
  // The array ends with this test while the report lives on in the fixture, so the pointer is
  // cleared before it would dangle.
  report.pendingValidationText = nullptr;
}

// Without the layers above connected, the functions that ask them answer
// as for a control that has nothing to say, and the text being validated
// still comes from the report.
TEST_F(EvalStringTest, FunctionsThatAskTheLayersAboveAnswerEmptyWhenNoneIsConnected) {
  // The call table is shared by the whole process and returned by reference. This copy is the only
  // record of the connected functions while the table is empty.
  const ExprReportCalls connected = exprReportCalls();
  exprReportCalls() = {};
  // With the layers connected, LOOKUPDISPLAY of this price gives '12.5'; here it can only answer
  // with an empty string. Nine rows past the first lies outside the table, so that case is null
  // with or without a connection.
  expectValues({
      {"describe('gridform.title')", ROW_ALICE, "null"},
      {"gettext()", ROW_ALICE, "null"},
      {"lookupdisplay(price)", ROW_ALICE, "''"},
      {"lookupdisplay(price[9])", ROW_ALICE, "null"},
  });
  // GETTEXT reads the report directly and does not go through the emptied table, so it still finds
  // this text.
  char text[] = "typed";
  report.pendingValidationText = text;
  EXPECT_EQ(value("gettext()"), "'typed'");
  report.pendingValidationText = nullptr;
  // Failed EXPECT checks do not end the test, so this line is reached even when one fails. Without
  // it, later tests in the process would run with no layers connected.
  exprReportCalls() = connected;
}

TEST_F(EvalStringTest, LiteralsAreSharedAndEveryOtherResultIsOwnedByTheCaller) {
  CompiledExpr* literal = compile("'shared'");
  EvalContext ctx = context(ROW_ALICE);
  // Evaluating a literal hands out the string stored in the compiled tree and adds a reference,
  // which is why both calls return the same pointer. A caller must not change the text in place,
  // as the tree would then yield the changed text on the next row.
  RefString* first = gfEvalStringNode(literal->tree, &ctx);
  RefString* second = gfEvalStringNode(literal->tree, &ctx);
  EXPECT_EQ(first, second);
  // One reference belongs to the compiled tree and one to each of the two results.
  EXPECT_EQ(first->references, 3);
  gfRefStringRelease(report.heap, first);
  gfRefStringRelease(report.heap, second);
  // Reading the string after both releases is valid only because the tree still holds its own
  // reference.
  EXPECT_EQ(first->references, 1);

  CompiledExpr* column = compile("name");
  // A column value is copied into a new string whose single reference belongs to the caller.
  // Callers release both kinds of result in the same way and need not know which they received.
  RefString* copy = gfEvalStringNode(column->tree, &ctx);
  EXPECT_EQ(copy->references, 1);
  EXPECT_TRUE(ledgerIsLive(copy));
  gfRefStringRelease(report.heap, copy);
  // The last reference is gone, so the piece went back to the pool. Only the address is looked up
  // in the ledger here; the string itself must no longer be read.
  EXPECT_FALSE(ledgerIsLive(copy));
}

}  // namespace
