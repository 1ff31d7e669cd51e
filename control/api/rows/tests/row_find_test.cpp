// Row searches on live controls: the direction and bounds of a search, the
// compiled expression kept for the next search with the same text and kept
// when a new text does not compile, and group starts by level.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "control/api/api_codes.h"
#include "control/api/rows/row_find.h"
#include "control/input/tests/input_fixture.h"
#include "model/records/table_record.h"

namespace {

class RowFindTest : public InputTest {};

TEST_F(RowFindTest, SearchRunsFromStartTowardEndInEitherDirection) {
  open(sixRows());
  struct Case {
    const char* expression;
    int32_t start;
    int32_t end;
    int32_t found;
  };
  const Case cases[] = {
      {"a >= 2 and a <= 5", 5, 2, 5},   // the start row is tried first
      {"a = 2 or a = 4", 5, 2, 4},      // upward, row 4 comes before row 2
      {"a = 2 or a = 4", 2, 5, 2},      // downward
      {"a = 2", 5, 2, 2},               // the end row is tried
      {"a = 1", 5, 2, 0},               // and nothing past it
      {"a = 6 or a = 1", 99, 1, 6},     // a start past the last row is the last row
      {"a = 1", 0, 3, 1},               // a start before the first row is the first row
      {"a = 6", 1, INT32_MAX, 6},
      {"a = 6", 6, -4, 6},
      {"b = 'y'", 3, 6, 5},
      {"a = 7", 1, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expression) + " from " + std::to_string(c.start) + " to " + std::to_string(c.end));
    EXPECT_EQ(gfApiFind(window, c.expression, c.start, c.end), c.found);
  }
}

TEST_F(RowFindTest, TheSameTextIsCompiledOnceAndAFailedTextKeepsTheOldExpression) {
  open(sixRows());
  ASSERT_EQ(gfApiFind(window, "a > 2", 1, 6), 3);
  const CompiledExpr* kept = report->table->findExpression;
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(gfApiFind(window, "a > 2", 6, 1), 6);
  EXPECT_EQ(report->table->findExpression, kept) << "the same text is not compiled again";

  EXPECT_EQ(gfApiFind(window, "a > 4", 1, 6), 5);
  const CompiledExpr* replaced = report->table->findExpression;
  EXPECT_NE(replaced, kept) << "another text replaces the kept expression";

  EXPECT_EQ(gfApiFind(window, "a >", 1, 6), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(report->table->findExpression, replaced) << "a text that does not compile leaves the kept one";
  EXPECT_EQ(gfApiFind(window, "A > 4", 1, 6), 5) << "texts are compared exactly";
  EXPECT_NE(report->table->findExpression, replaced);

  EXPECT_EQ(gfApiFind(window, nullptr, 1, 6), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiFind(parent, "a > 2", 1, 6), GF_API_BAD_ARGUMENT) << "a window that is no control";
}

TEST_F(RowFindTest, ATableWithoutRowsFindsNothing) {
  open("gridform(processing=0 units=1)\ndetail(height=20)\ntable(column=(type=long name=a dbname=\"t.a\"))\n"
       "column(name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n");
  EXPECT_EQ(gfApiFind(window, "a = 1", 1, 1), 0);
}

TEST_F(RowFindTest, GroupChangesOfALevelIncludeTheOuterLevelsBreaks) {
  // Level 1 by g1 starts at rows 1 and 4; level 2 by g2 also at 3 and 6.
  open("gridform(processing=0 units=1)\nheader(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
       "table(column=(type=char(1) name=g1 dbname=\"t.g1\") column=(type=char(1) name=g2 dbname=\"t.g2\"))\n"
       "group(level=1 by=(1)) group(level=2 by=(2))\n"
       "column(name=g1 id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n"
       "data(\"A\",\"a\", \"A\",\"a\", \"A\",\"b\", \"B\",\"b\", \"B\",\"b\", \"B\",\"c\")\n");
  struct Case {
    int32_t start;
    int16_t level;
    int32_t found;
  };
  const Case cases[] = {
      {2, 2, 3}, {2, 1, 4}, {4, 2, 4},  // level 2 stops where level 1 breaks
      {5, 2, 6}, {5, 1, 0}, {0, 0, 1},  // start and level below 1 count as 1
      {7, 1, 0}, {-3, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gfApiFindGroupChange(window, c.start, c.level), c.found) << c.start << " level " << c.level;
  }
  EXPECT_EQ(gfApiFindGroupChange(parent, 1, 1), GF_API_BAD_ARGUMENT);
}

}  // namespace
