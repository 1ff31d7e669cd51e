// Bands and groups: header levels and groups chained in ascending level
// whatever the order of their statements, band attributes, the values their
// colours and pointers compile to, and the band names of the BAND attribute.
#include <gtest/gtest.h>

#include <vector>

#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/statements/statement_parsers.h"
#include "model/syntax/compile_context.h"
#include "model/tests/compile_fixture.h"
#include "runtime/text/lexer.h"

namespace {

using BandGroupTest = CompileTest;

// Each test compiles a short report definition through the fixture and inspects the records that
// come out: the header chain, the group chain and the single bands. A null report means that the
// definition was rejected, so valid sources are guarded with ASSERT_NE before their records are
// read. headerLevels and groupLevels flatten a chain into a vector and check its back links on the
// way. The band name tests go one step further: they compile a report first, then run the name
// parser by itself against the finished bands. Group and colour tests put this two-column table in
// their sources, where column 1 is the number a and column 2 the text b.
const char* TABLE = "table(column=(type=long name=a dbname=\"a\") column=(type=char(5) name=b dbname=\"b\"))\r\n";

// Follows next from the first header and checks that each band's previous is the band just
// visited, null for the first. Levels are stored from 0, so one is added to give the number
// written in the source: header[3] is stored as 2 and listed as 3.
std::vector<int> headerLevels(const ReportObject* report) {
  std::vector<int> levels;
  const BandRecord* previous = nullptr;
  for (const BandRecord* band = report->header; band != nullptr; previous = band, band = band->next) {
    EXPECT_EQ(band->previous, previous);
    levels.push_back(band->level + 1);
  }
  return levels;
}

std::vector<int> groupLevels(const ReportObject* report) {
  std::vector<int> levels;
  const GroupRecord* previous = nullptr;
  for (const GroupRecord* group = report->groups; group != nullptr; previous = group, group = group->next) {
    EXPECT_EQ(group->previous, previous);
    levels.push_back(group->header->height);
  }
  return levels;
}

TEST_F(BandGroupTest, HeaderLevelsChainInAscendingOrder) {
  // A header without brackets is level 1, so the three statements name levels 3, 2 and 1 and the
  // chain has to reverse them.
  ReportObject* report = compiled(release6("header[3](height=3)\r\nheader[2](height=2)\r\nheader(height=1)"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(headerLevels(report), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(report->header->next->height, 2);
  // The repeated level 2 must neither replace nor merge with the first one, and the gap at level 3
  // stays a gap: no band is made up to fill it.
  ReportObject* twice = compiled(release6("header[2](height=5)\r\nheader[4]()\r\nheader[2](height=6)\r\nheader[1](height=9)"));
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(headerLevels(twice), (std::vector<int>{1, 2, 2, 4})) << "two statements of one level make two bands";
  EXPECT_EQ(twice->header->height, 9);
  // Levels in the source start at 1, so 0 is rejected rather than stored as -1.
  EXPECT_EQ(compile(release6("header[0](height=1)")), nullptr);
  EXPECT_EQ(compile(release6("header[40000](height=1)")), nullptr) << "a level must fit the band's 16 bits";
}

TEST_F(BandGroupTest, GroupsChainInAscendingLevelAndCountUp) {
  // The statements come in the order 3, 1, 2, which is neither ascending nor descending, so
  // neither appending nor prepending each group would pass. Each header height repeats the level
  // for groupLevels.
  ReportObject* report = compiled(release6(std::string(TABLE) +
                                           "group(level=3 by=(1) header.height=3)\r\n"
                                           "group(level=1 by=(2) header.height=1)\r\n"
                                           "group(level=2 by=(1,2) header.height=2)"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(groupLevels(report), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(report->groupCount, 3);
  // The sum of the three group header heights: 3 + 1 + 2.
  EXPECT_EQ(report->groupHeaderTotal, 6);
  int position = 0;
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    EXPECT_EQ(group->position, position++) << "linking numbers the groups from 0";
    EXPECT_EQ(group->header->scrollsHorizontally, 0);
    EXPECT_EQ(group->trailer->scrollsVertically, 0);
  }
}

TEST_F(BandGroupTest, GroupByItems) {
  // A bare number in the by list is a 1-based column number and is turned into an expression that
  // names the column: 1 becomes "a" and 2 becomes "b". A quoted item is kept as expression text.
  // The root type follows the column, a number root for the long column and a string root for the
  // char column.
  ReportObject* report = compiled(release6(std::string(TABLE) + "group(level=1 by=(1 2 \"upper(b)\") newpage=yes)"));
  ASSERT_NE(report, nullptr);
  const GroupRecord* group = report->groups;
  ASSERT_EQ(group->expressionCount, 3);
  EXPECT_STREQ(group->expressions[0]->text, "a");
  EXPECT_EQ(group->expressions[0]->head.type, ROOT_NUMBER);
  EXPECT_STREQ(group->expressions[1]->text, "b");
  EXPECT_EQ(group->expressions[1]->head.type, ROOT_STRING);
  EXPECT_STREQ(group->expressions[2]->text, "upper(b)");
  EXPECT_EQ(group->newPage, 1);
  ReportObject* comma = compiled(release6(std::string(TABLE) + "group(level=1 by=(1, 2))"));
  ASSERT_NE(comma, nullptr);
  EXPECT_EQ(comma->groups->expressionCount, 2) << "the comma between items may be left out or given";

  // In order: an empty list, column 0, column 3 of a two-column table, no level, level 0, no by
  // list, an unquoted word as an item, an unknown newpage word, and a level too large for 16 bits.
  // The table itself is valid in each source, so a null result comes from the group statement.
  const char* broken[] = {"group(level=1 by=())", "group(level=1 by=(0))", "group(level=1 by=(3))",
                          "group(by=(1))",        "group(level=0 by=(1))", "group(level=1)",
                          "group(level=1 by=(x))", "group(level=1 by=(1) newpage=often)",
                          "group(level=70000 by=(1))"};
  for (const char* statement : broken) EXPECT_EQ(compile(release6(std::string(TABLE) + statement)), nullptr) << statement;
}

// The group record is sized by its items: each of many is kept whole (the
// sanitizer build sees any write past the record).
TEST_F(BandGroupTest, EveryItemOfALongByListIsKept) {
  // Column numbers and quoted expressions alternate, so both kinds of item are stored at low and
  // high indexes. Even indexes read back as "a" and odd ones as "upper(b)", which would show a
  // shifted or overwritten slot.
  std::string items;
  for (int item = 0; item < 40; ++item) items += item % 2 == 0 ? "1 " : "\"upper(b)\" ";
  ReportObject* report = compiled(release6(std::string(TABLE) + "group(level=1 by=(" + items + "))"));
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(report->groups->expressionCount, 40);
  for (int item = 0; item < 40; ++item) {
    EXPECT_STREQ(report->groups->expressions[item]->text, item % 2 == 0 ? "a" : "upper(b)") << item;
  }
}

TEST_F(BandGroupTest, GroupValuesAndSortWaitingForTheLinkPhase) {
  ReportObject* report = compiled(release6(std::string(TABLE) +
                                           "group(level=1 by=(1) header.color=\"255\" trailer.color=\"255\" "
                                           "header.pointer=\"Hand!\" sort=\"b D\" resetpagecount=yes)"));
  ASSERT_NE(report, nullptr);
  const GroupRecord* group = report->groups;
  // Without this check the comparison below would also pass if both colours were null.
  ASSERT_NE(group->header->color, nullptr);
  EXPECT_EQ(group->header->color, group->trailer->color) << "equal colours share one value";
  // Two bands use the value and the field reads 1, so it is not the plain number of users. Code
  // that releases or changes a band colour has to allow for another band holding the same pointer.
  EXPECT_EQ(exprRootAs<IntegerRoot>(group->header->color)->shared, 1);
  EXPECT_EQ(group->header->pointer->head.type, ROOT_POINTER);
  ASSERT_NE(group->sort, nullptr);
  ASSERT_EQ(group->sort->count, 1);
  // The sort text "b D" splits into the expression "b" and the direction D, which sets descending.
  // The key's root text holds the expression without the direction.
  EXPECT_STREQ(group->sort->keys[0].root->text, "b");
  EXPECT_EQ(group->sort->keys[0].descending, 1);
  EXPECT_EQ(group->sort->keys[0].root->flags & EXPR_FLAG_UNRESOLVED, 0) << "the link phase parsed the text";
  EXPECT_EQ(group->resetPageCount, 1);
}

TEST_F(BandGroupTest, BandAttributes) {
  // The same colour text is given in detail and footer, two separate statements, to show that
  // sharing reaches across statements and not just between the header and trailer of one group.
  ReportObject* report = compiled(release6(
      "detail(height=80 height.autosize=yes color=\"255\" pointer=\"Cross!\")\r\n"
      "footer(height=10 color=\"255\")\r\nsummary(height=12 pointer=\"Arrow!\")"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->detail->height, 80);
  EXPECT_EQ(report->detail->heightAutosize, 1);
  ASSERT_NE(report->detail->color, nullptr);
  EXPECT_EQ(report->detail->color->head.type, ROOT_INTEGER);
  EXPECT_EQ(exprRootAs<IntegerRoot>(report->detail->color)->defaultValue, 255);
  EXPECT_EQ(report->detail->color, report->footer->color);
  EXPECT_EQ(report->detail->pointer->head.type, ROOT_POINTER);
  EXPECT_STREQ(report->summary->pointer->text, "Arrow!");
  // The definition sets pointers on two bands, and the report must carry the mouse tracking flag
  // for it.
  EXPECT_NE(report->stateFlags & STATE_MOUSE_TRACKING, 0u);
  EXPECT_EQ(compile(release6("footer(height.autosize=yes)")), nullptr) << "only the detail band autosizes";
  // The text attribute is refused on a summary band, while the source below, with gridform
  // processing 7, accepts it on the detail band.
  EXPECT_EQ(compile(release6("summary(text=\"x\")")), nullptr);
  ReportObject* rich = compiled(release6("gridform(processing=7)\r\ndetail(text=\"body\" height=5)"));
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(rich->detail->height, 5);
}

TEST_F(BandGroupTest, BandColoursMayNameColumnsOfALaterTable) {
  // The detail statement is read before the table exists, so column a is unknown at that point and
  // the expression has to be completed later. The ~t is a tab that splits the value: 0 before it
  // is the default, and the if() after it is the expression.
  ReportObject* report = compiled(release6(std::string("detail(color=\"0~tif(a > 1, 255, 0)\")\r\n") + TABLE));
  ASSERT_NE(report, nullptr);
  const CompiledExpr* color = report->detail->color;
  ASSERT_NE(color, nullptr);
  // A tree shows that the expression really was compiled in the end; the default value alone would
  // look right even if the column had never been found.
  EXPECT_NE(color->tree, nullptr);
  EXPECT_EQ(exprRootAs<IntegerRoot>(color)->defaultValue, 0);
  EXPECT_NE(report->stateFlags & STATE_HAS_EXPRESSIONS, 0u);
}

// A compile state over `text` for the report, as object statements have it
// when they read a BAND attribute.
class BandNameTest : public CompileTest {
 protected:
  // Parses `text` alone as a band name against the bands of `report`, and checks that a null band
  // and a set error go together, so a failure is never silent. Pass fullCompile as false to read
  // the name as Modify does, which changes what the number in header.N and trailer.N is matched
  // with.
  BandRecord* bandNamed(ReportObject* report, const char* text, bool fullCompile = true) {
    CompileState state(report, text, fullCompile);
    int error = 0;
    BandRecord* band = gfSynBandName(&state.ctx, &error);
    EXPECT_EQ(band == nullptr, error != 0) << text;
    return band;
  }
};

TEST_F(BandNameTest, NamesFindTheirBands) {
  ReportObject* report = compiled(release6(std::string(TABLE) +
                                           "header[2]()\r\n"
                                           "group(level=5 by=(1))\r\ngroup(level=2 by=(2))"));
  ASSERT_NE(report, nullptr);
  // After linking, positions are 0-based chain positions: level 2 is at 0 and level 5 at 1.
  const GroupRecord* first = report->groups;
  // Names match in any letter case, and header without brackets is the same band as header[1].
  EXPECT_EQ(bandNamed(report, "detail"), report->detail);
  EXPECT_EQ(bandNamed(report, "DETAIL"), report->detail);
  EXPECT_EQ(bandNamed(report, "Footer"), report->footer);
  EXPECT_EQ(bandNamed(report, "summary"), report->summary);
  EXPECT_EQ(bandNamed(report, "header"), report->header);
  EXPECT_EQ(bandNamed(report, "header[1]"), report->header);
  EXPECT_EQ(bandNamed(report, "header[2]"), report->header->next);
  // Brackets pick a header level that exists: 3 is past the two headers here, and the detail band
  // takes no brackets at all.
  EXPECT_EQ(bandNamed(report, "header[3]"), nullptr);
  EXPECT_EQ(bandNamed(report, "detail[1]"), nullptr);
  // The groups have levels 2 and 5, so position 1 is the level 2 group and position 2 the level 5
  // group. No third group exists, hence the null for header.3 below.
  EXPECT_EQ(bandNamed(report, "trailer.1", false), first->trailer) << "in Modify N is the 1-based position";
  EXPECT_EQ(bandNamed(report, "header.2", false), first->next->header);
  EXPECT_EQ(bandNamed(report, "header.3", false), nullptr);
  EXPECT_EQ(bandNamed(report, "header.x"), nullptr);
  EXPECT_EQ(bandNamed(report, "middle"), nullptr);
  // Checked before the name is parsed, since parsing "background" changes the report by adding the
  // band.
  EXPECT_EQ(report->background, nullptr);
  BandRecord* background = bandNamed(report, "background");
  ASSERT_NE(background, nullptr) << "made on first use";
  EXPECT_EQ(background, report->background);
  EXPECT_EQ(background->scrollsVertically, 0);
  EXPECT_EQ(background->scrollsHorizontally, 1);
  // EXPECT_EQ takes its operands by reference, so report->foreground is compared as it stands
  // after the call, even when the call is what creates the band.
  EXPECT_EQ(bandNamed(report, "foreground"), report->foreground);
}

TEST_F(BandNameTest, WhileCompilingGroupNumbersAreLevels) {
  ReportObject* report = compiled(release6(std::string(TABLE) + "group(level=5 by=(1))\r\ngroup(level=2 by=(2))"));
  ASSERT_NE(report, nullptr);
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    // Puts back the state before linking, when position still holds the level. The chain is
    // ascending and has two groups, so the last one gets 5 and the other 2.
    group->position = static_cast<int16_t>(group->next == nullptr ? 5 : 2);  // as the statements gave them
  }
  EXPECT_EQ(bandNamed(report, "header.2"), report->groups->header);
  EXPECT_EQ(bandNamed(report, "trailer.5"), report->groups->next->trailer);
  // No group has level 1. A lookup by 1-based place in the chain would have found the first group
  // here.
  EXPECT_EQ(bandNamed(report, "header.1"), nullptr);
}

}  // namespace
