// The criteria as SQL: golden condition and sort texts in plain and graphic
// mode, and merging them into statements with and without their clauses.
#include <gtest/gtest.h>

#include "data/query/query_merge.h"
#include "data/query/query_where.h"
#include "data/query/tests/query_fixture.h"
#include "model/records/nested_link.h"

namespace {

// Pins down the exact text, blanks included, that typed criteria turn into. A test builds a report
// over a plain or a ZTSELECT statement, enters criteria by column and row, and reads back the
// condition, the order list or the merged statement. The select text a report is built with
// decides which of the two syntaxes comes out. The merge calls take their statement as an
// argument, so one report can serve many statements.
constexpr const char* kGraphicSelect = "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='t.a') COLUMN(NAME='t.b'))";

// A = 5 and B > 3 in row 0, A < 2 in row 1.
void typeGoldenCriteria(ReportObject* report) {
  // The arguments after the text are column, then row. Criteria of one row are joined with and,
  // the rows with or.
  ASSERT_EQ(gfQuerySetCriterion(report, "5", 1, 0), 0);
  ASSERT_EQ(gfQuerySetCriterion(report, "> 3", 2, 0), 0);
  ASSERT_EQ(gfQuerySetCriterion(report, "< 2", 1, 1), 0);
}

TEST_F(QueryTest, GoldenConditionPlainAndGraphic) {
  ReportObject* plain = queryReport({DATATYPE_LONG, DATATYPE_NUMBER}, "select a,\r\n b from t");
  typeGoldenCriteria(plain);
  // One pair of parentheses encloses the whole condition, one each row and one each criterion, so
  // row 1 with its single criterion still reads ((a <  2)).
  EXPECT_EQ(text(gfQueryWhere(plain)), "(((a =  5) and (b >  3)) or ((a <  2)))");

  ReportObject* graphic = queryReport({DATATYPE_LONG, DATATYPE_NUMBER}, kGraphicSelect);
  typeGoldenCriteria(graphic);
  // Each criterion is a WHERE clause of its own, so grouping parentheses must sit inside the
  // quoted EXP1 and EXP2 texts, and LOGIC links a clause to the next. Two blanks precede LOGIC
  // after 5) but one after 3)), where a row's group was closed.
  EXPECT_EQ(text(gfQueryWhere(graphic)),
            " WHERE(EXP1 = \"(((t.a\"  OP = \"=\"  EXP2 = \"5)\"  LOGIC = \"and\") "
            " WHERE(EXP1 = \"(t.b\"  OP = \">\"  EXP2 = \"3))\" LOGIC = \"or\") "
            " WHERE(EXP1 = \"((t.a\"  OP = \"<\"  EXP2 = \"2)))\")");
}

TEST_F(QueryTest, ValuesAreQuotedForTheirColumn) {
  ReportObject* report = queryReport({DATATYPE_CHAR, DATATYPE_CHAR, DATATYPE_LONG}, "select a, b, c from t");
  // Column 2 gets a database name with a table prefix, yet the plain condition is expected to name
  // it b.
  report->table->columns[2].dbName = shStrDup(heap, "t.b", kDefinitionTag);
  // The double quotes typed around a value are taken off; the value is then put in single quotes
  // with inner ones doubled, so O'x% becomes 'O''x%'.
  ASSERT_EQ(gfQuerySetCriterion(report, "not like \"O'x%\"", 1, 0), 0);
  ASSERT_EQ(gfQuerySetCriterion(report, "in (a, \"it's\")", 2, 0), 0);
  // The leading or is dropped and, with no operator typed, = is used. The rest stays one literal
  // because its quote is doubled.
  ASSERT_EQ(gfQuerySetCriterion(report, "or x'; drop table t; --", 1, 1), 0);
  EXPECT_EQ(text(gfQueryWhere(report)),
            "(((a not like 'O''x%') and (b in ('a','it''s'))) or "
            "((a = 'x''; drop table t; --')))");

  // In graphic mode a double quote cannot leave its quoted value.
  ReportObject* graphic = queryReport({DATATYPE_CHAR}, "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='t.a'))");
  // Both typed double quotes get a ~ in front, which keeps the parentheses between them part of
  // the value.
  ASSERT_EQ(gfQuerySetCriterion(graphic, "a\") or (\"1", 1, 0), 0);
  EXPECT_EQ(text(gfQueryWhere(graphic)), " WHERE(EXP1 = \"(((t.a\"  OP = \"=\"  EXP2 = \"'a~\") or (~\"1')))\")");
}

TEST_F(QueryTest, WithoutCriteriaThereIsNoCondition) {
  ReportObject* report = queryReport({DATATYPE_LONG}, "select a from t");
  EXPECT_EQ(gfQueryWhere(report), nullptr);
  EXPECT_EQ(text(gfQueryMergeWhere(report, "select a from t")), "select a from t");
  // With the transaction gone there is no condition even after a criterion was entered; the
  // setter's result is left unchecked because only the null below matters.
  report->table->transaction = nullptr;
  gfQuerySetCriterion(report, "5", 1, 0);
  EXPECT_EQ(gfQueryWhere(report), nullptr);
}

TEST_F(QueryTest, MergesIntoPlainStatements) {
  struct Case {
    const char* statement;
    const char* merged;
  };
  // The condition goes in front of a group by or order by, and joins an existing where with and.
  // The last case has the word order inside a literal, which must not be taken for the start of a
  // clause.
  const Case cases[] = {
      {"select a from t", "select a from t where (((a =  5)))"},
      {"select a from t order by a", "select a from t  where (((a =  5))) order by a"},
      {"select a from t where b = 1", "select a from t where b = 1 and (((a =  5))) "},
      {"select a from t where b = 1 group by a", "select a from t where b = 1  and (((a =  5))) group by a"},
      {"select a from t where b = 'order' order by a", "select a from t where b = 'order'  and (((a =  5))) order by a"},
  };
  ReportObject* report = queryReport({DATATYPE_LONG}, "select a from t");
  gfQuerySetCriterion(report, "5", 1, 0);
  for (const Case& c : cases) EXPECT_EQ(text(gfQueryMergeWhere(report, c.statement)), c.merged) << c.statement;
}

TEST_F(QueryTest, MergesIntoGraphicStatements) {
  ReportObject* report = queryReport({DATATYPE_LONG}, "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='t.a'))");
  gfQuerySetCriterion(report, "5", 1, 0);
  const std::string criteria = " WHERE(EXP1 = \"(((t.a\"  OP = \"=\"  EXP2 = \"5)))\")";
  // The new clause lands before the final parenthesis of ZTSELECT.
  EXPECT_EQ(text(gfQueryMergeWhere(report, "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='t.a'))")),
            "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='t.a') " + criteria + " )");
  // An existing WHERE first gets a LOGIC entry inside its own parentheses, as it is no longer the
  // last clause.
  EXPECT_EQ(text(gfQueryMergeWhere(report, "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='t.a') WHERE(EXP1='b' OP='=' EXP2='1'))")),
            "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='t.a') WHERE(EXP1='b' OP='=' EXP2='1' LOGIC = \" and \") " + criteria +
                ")");
}

TEST_F(QueryTest, SortRowGivesTheOrderList) {
  ReportObject* report = queryReport({DATATYPE_LONG, DATATYPE_CHAR}, "select a, b from t");
  EXPECT_EQ(gfQueryOrder(report), nullptr);  // no query-sort flag
  report->modeFlags |= MODE_QUERY_SORT;
  // With the query-sort flag set, row 0 holds sort choices. A "(not sorted)" column is left out,
  // so only column 2 appears, by its number.
  gfQuerySetCriterion(report, "(not sorted)", 1, 0);
  gfQuerySetCriterion(report, "Descending", 2, 0);
  EXPECT_EQ(text(gfQueryOrder(report)), " 2 desc ");
  // An order by already in the statement is replaced, not extended, so both merges give the same
  // text.
  EXPECT_EQ(text(gfQueryMergeOrder(report, "select a, b from t order by a")), "select a, b from t order by  2 desc ");
  EXPECT_EQ(text(gfQueryMergeOrder(report, "select a, b from t")), "select a, b from t order by  2 desc ");

  gfQuerySetCriterion(report, "Ascending", 1, 0);
  // The name-sort flag swaps column numbers for names: 2 desc becomes b desc.
  report->modeFlags |= MODE_QUERY_NAME_SORT;
  EXPECT_EQ(text(gfQueryOrder(report)), " a asc , b desc ");

  ReportObject* graphic = queryReport({DATATYPE_LONG, DATATYPE_CHAR}, kGraphicSelect);
  graphic->modeFlags |= MODE_QUERY_SORT;
  gfQuerySetCriterion(graphic, "Descending", 2, 0);
  EXPECT_EQ(text(gfQueryOrder(graphic)), " ORDER(NAME = \"2\" ASC =  no) ");
  graphic->modeFlags |= MODE_QUERY_NAME_SORT;
  // Unlike WHERE, the ORDER clause follows the closing parenthesis of ZTSELECT.
  EXPECT_EQ(text(gfQueryMergeOrder(graphic, kGraphicSelect)), std::string(kGraphicSelect) + "  ORDER(NAME = \"t.b\" ASC =  no) ");
}

TEST_F(QueryTest, NestEndSkipsQuotedParentheses) {
  // Counting the quoted ) would end the nest right there. Skipping literals, the depth goes to 2
  // at (b) and back to 0 at the parenthesis before " rest".
  const char* text = "(a = ')''(' (b)) rest";
  EXPECT_STREQ(gfQueryNestEnd(text), " rest");
  // The escape character is itself doubled, so a typed ~ can be told from one that escapes a
  // quote.
  EXPECT_EQ(gfQueryEscapeGraphic("a\"b~c"), "a~\"b~~c");
  std::string clause = "EXP2 = \"3)\" ";
  // The parenthesis goes inside the closing quote, and the blank after the quote is dropped.
  gfQueryCloseGroup(clause);
  EXPECT_EQ(clause, "EXP2 = \"3))\"");
}

}  // namespace

namespace {

TEST_F(QueryTest, NestedChildCriteriaNameTheParentsArguments) {
  ReportObject* parent = queryReport({DATATYPE_LONG}, "select d from p");
  auto* arguments = zeroed<ArgumentDeclarationList>(sizeof(ArgumentDeclarationList) + sizeof(ArgumentDeclaration));
  arguments->count = 1;
  arguments->items[0] = {shStrDup(heap, "dept", kDefinitionTag), ARGKIND_STRING, 0};
  parent->table->arguments = arguments;
  ReportObject* child = queryReport({DATATYPE_CHAR}, "select a from t");
  child->nestedLink = zeroed<NestedLink>();
  child->nestedLink->parent = parent;

  // A name the parent does not declare is refused with 1; the next line shows that case is ignored
  // in the match.
  EXPECT_EQ(gfQuerySetCriterion(child, ":nope", 1, 0), 1);
  ASSERT_EQ(gfQuerySetCriterion(child, ":DEPT", 1, 0), 0);
  // The argument is declared but has no value yet, so the criterion turns into a null test instead
  // of a comparison.
  EXPECT_EQ(text(gfQueryWhere(child)), "(((a is  NULL )))");

  auto* values = zeroed<ArgumentValueList>(sizeof(ArgumentValueList) + sizeof(ArgumentValue));
  values->count = 1;
  values->items[0] = {ARGKIND_STRING, -1, textValue("sales")};
  parent->table->argumentValues = values;
  // The same criterion, not entered again, now gives a placeholder: values are looked up when the
  // condition is built, and "sales" itself stays out of the text.
  EXPECT_EQ(text(gfQueryWhere(child)), "(((a =  ? )))");
}

}  // namespace
