// The helpers that walk a report's columns and objects: sparse columns, the
// tab walk, the report width and the horizontal extent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/helpers/report_extent.h"
#include "control/helpers/sparse_columns.h"
#include "control/helpers/tab_order.h"
#include "control/helpers/tests/helpers_fixture.h"
#include "control/view/tab_order.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/table_record.h"
#include "render/units.h"

namespace {

using ReportWalksTest = HelpersTest;

// Three columns; the header holds another copy of the first.
const char kColumns[] =
    "gridform(units=1)\r\n"
    "header(height=20)\r\n"
    "detail(height=20)\r\n"
    "table(column=(type=char(40) name=a dbname=\"t.a\") column=(type=char(900) name=b dbname=\"t.b\")"
    " column=(type=long name=c dbname=\"t.c\"))\r\n"
    "column(name=head_a band=header id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=5)\r\n"
    "column(name=col_a band=detail id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=20)\r\n"
    "column(name=col_b band=detail id=2 x=\"60\" y=\"0\" width=\"50\" height=\"20\" tabsequence=0)\r\n"
    "column(name=col_c band=detail id=3 x=\"120\" y=\"0\" width=\"80\" height=\"20\" tabsequence=10)\r\n"
    "text(name=note band=detail x=\"300\" y=\"0\" width=\"40\" height=\"20\" text=\"n\")\r\n"
    "data(\"x\", \"y\", 1)\r\n";

// Objects are compared by name to keep failures readable; one without a name shows as "?".
std::vector<std::string> names(ObjectRecord** objects, int count) {
  std::vector<std::string> found;
  for (int i = 0; i < count; ++i) found.emplace_back(objects[i]->name != nullptr ? objects[i]->name : "?");
  return found;
}

TEST_F(ReportWalksTest, SparseNamesAndNumbersResolveAndOutOfRangeOnesAddNothing) {
  ReportObject* r = report(kColumns);
  ASSERT_NE(r, nullptr);
  // The entries are parted by tabs. COL_C matches without regard to case, 2 gives the object of
  // table column 2, and "note" shows that a text object resolves as well. 9 and 0 are no column
  // numbers, and the unknown name and the empty entry are skipped, which leaves three objects in
  // the order of the text.
  char text[] = "COL_C\t2\t9\tmissing\t0\t\tnote";
  r->sparseNames = text;
  gfCtlResolveSparse(r);
  EXPECT_EQ(names(r->sparseObjects, r->sparseObjectCount), (std::vector<std::string>{"col_c", "col_b", "note"}));

  // Names are looked up by their first 49 characters only.
  std::string longName = "note" + std::string(60, 'x');
  // The first 49 characters are "note" and 45 x's, which name no object. The count of 0 also shows
  // that a new resolve replaces the earlier list instead of adding to it.
  r->sparseNames = longName.data();
  gfCtlResolveSparse(r);
  EXPECT_EQ(r->sparseObjectCount, 0);
  r->sparseNames = nullptr;
  gfCtlResolveSparse(r);
  EXPECT_EQ(r->sparseObjects, nullptr);
}

TEST_F(ReportWalksTest, SparseArrayGrowsPastTenEntries) {
  ReportObject* r = report(kColumns);
  ASSERT_NE(r, nullptr);
  std::string text;
  // The entries repeat 1, col_b, note, and repeats are kept. Entry 21 is a "1" since 21 % 3 is 0,
  // and entry 22 is col_b. The tab behind the last entry adds nothing, so 23 entries give 23
  // objects.
  for (int i = 0; i < 23; ++i) text += (i % 3 == 0 ? "1" : i % 3 == 1 ? "col_b" : "note") + std::string("\t");
  r->sparseNames = text.data();
  gfCtlResolveSparse(r);
  ASSERT_EQ(r->sparseObjectCount, 23);
  EXPECT_EQ(r->sparseObjects[21], r->table->columns[1].object);
  EXPECT_EQ(std::string(r->sparseObjects[22]->name), "col_b");
  // The text is a local string, so the report must not keep pointing at it.
  r->sparseNames = nullptr;
}

TEST_F(ReportWalksTest, TabWalkTakesEveryColumnObjectAndCountsTheTabStops) {
  ReportObject* r = report(kColumns);
  ASSERT_NE(r, nullptr);
  gfCtlBuildTabOrder(r);
  TableRecord* table = r->table;
  // The header's column comes before the detail's, and the text object is left out because the
  // walk takes column objects only.
  EXPECT_EQ(names(table->displayColumns, table->displayColumnCount),
            (std::vector<std::string>{"head_a", "col_a", "col_b", "col_c"}));
  struct Expected {
    const char* name;
    int16_t sequence;
  };
  // head_a asks for sequence 5 but sits in the header, and col_b asks for 0; neither is a tab
  // stop. That leaves col_a and col_c, the two counted below.
  const Expected expected[] = {{"head_a", GF_NO_TAB_STOP}, {"col_a", 20}, {"col_b", GF_NO_TAB_STOP}, {"col_c", 10}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(reinterpret_cast<ColumnObject*>(table->displayColumns[i])->tabSequence, expected[i].sequence)
        << expected[i].name;
  }
  EXPECT_EQ(table->currentCellColumnCount, 2);
  EXPECT_EQ(table->displayColumns[4], nullptr) << "the sort reads the entry behind the last";
  EXPECT_EQ(table->longestValueLength, 901);  // char(900) with its NUL

  // Built again it is the same walk, not a longer one.
  gfCtlBuildTabOrder(r);
  EXPECT_EQ(table->displayColumnCount, 4);
  EXPECT_EQ(table->currentCellColumnCount, 2);
}

TEST_F(ReportWalksTest, TheTabWalkEndsInAnEmptyEntryTheSortCanRead) {
  for (int columns : {3, 15, 16, 17, 40}) {
    std::string source = "gridform(units=1)\r\ndetail(height=20)\r\ntable(column=(type=long name=k dbname=\"t.k\"))\r\n";
    for (int i = 0; i < columns; ++i) {
      // The sequences run backwards, so three columns get 3, 2, 1. The sort must turn the whole
      // walk round to 1, 2, 3 and leave the empty entry at the end.
      source += "column(band=detail id=1 x=\"" + std::to_string(i * 10) +
                "\" y=\"0\" width=\"10\" height=\"20\" tabsequence=" + std::to_string(columns - i) + ")\r\n";
    }
    ReportObject* r = report(source);
    ASSERT_NE(r, nullptr) << columns;
    gfCtlBuildTabOrder(r);
    TableRecord* table = r->table;
    ASSERT_EQ(table->displayColumnCount, columns);
    EXPECT_EQ(table->displayColumns[columns], nullptr) << columns;
    gfRowSortTabOrder(r);
    for (int i = 0; i < columns; ++i) {
      EXPECT_EQ(reinterpret_cast<ColumnObject*>(table->displayColumns[i])->tabSequence, i + 1) << columns;
    }
    EXPECT_EQ(table->displayColumns[columns], nullptr) << columns;
  }
}

TEST_F(ReportWalksTest, ReportsAndControlsWithoutTabStops) {
  for (int variant = 0; variant < 2; ++variant) {
    ReportObject* r = report(kColumns);
    ASSERT_NE(r, nullptr);
    if (variant == 0) r->processing = PROCESSING_LABEL;  // a label report
    if (variant == 1) r->windowStyle |= 0x0010;
    gfCtlBuildTabOrder(r);
    // The walk still lists all four column objects; only their tab stops are gone, even for col_a
    // and col_c, which ask for one.
    EXPECT_EQ(r->table->displayColumnCount, 4);
    EXPECT_EQ(r->table->currentCellColumnCount, 0) << variant;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(reinterpret_cast<ColumnObject*>(r->table->displayColumns[i])->tabSequence, GF_NO_TAB_STOP);
    }
  }
}

TEST_F(ReportWalksTest, LongestValueStaysWithinItsLimits) {
  ReportObject* r = report(
      "table(column=(type=char(5) name=a dbname=\"t.a\"))\r\n"
      "column(band=detail id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\")\r\n");
  ASSERT_NE(r, nullptr);
  gfCtlBuildTabOrder(r);
  // char(5) needs 6 bytes with its NUL, which is raised to the lower limit of 512.
  EXPECT_EQ(r->table->longestValueLength, 512);
  // Table columns are indexed from 1, so this is the report's only column. 70000 is cut to 32767,
  // the largest 16-bit signed value.
  r->table->columns[1].length = 70000;
  gfCtlBuildTabOrder(r);
  EXPECT_EQ(r->table->longestValueLength, 32767);
}

TEST_F(ReportWalksTest, ReportWidthIsTheRightmostVisibleEdge) {
  ReportObject* r = report(
      "gridform(units=1)\r\n"
      "detail(height=20)\r\n"
      "text(name=a band=detail x=\"10\" y=\"0\" width=\"100\" height=\"20\" text=\"a\")\r\n"
      "line(name=l band=detail x1=\"250\" y1=\"0\" x2=\"180\" y2=\"10\")\r\n"
      "text(name=hidden band=detail x=\"500\" y=\"0\" width=\"100\" height=\"20\" text=\"h\" visible=\"0\")\r\n");
  ASSERT_NE(r, nullptr);
  gfCtlComputeReportWidth(r);
  // The line runs from right to left, so its right edge is x1 = 250 and not x2 = 180. The text
  // ends at 10 + 100 = 110, and the hidden one, which would reach 600, doesn't count.
  EXPECT_EQ(r->reportWidth, 250);
}

TEST_F(ReportWalksTest, ScrollExtentCountsPagesAcross) {
  ReportObject* r = report("gridform(units=1)\r\n");
  ASSERT_NE(r, nullptr);
  r->pageWidthPx = 700;
  r->marginLeftPx = 50;
  r->marginRightPx = 50;
  struct Case {
    int32_t width;
    int16_t processing;
    int16_t pages;
  };
  // A page holds 700 - 50 - 50 = 600 pixels across. A width of 600 fills one page and 601 starts a
  // second; 1800 is exactly three and 1801 starts a fourth. With processing 2 the same 1801 counts
  // as one page.
  const Case cases[] = {{600, 0, 1}, {601, 0, 2}, {1800, 0, 3}, {1801, 0, 4}, {1801, 2, 1}};
  for (const Case& c : cases) {
    r->reportWidth = c.width;
    r->processing = c.processing;
    // The outputs start at -1, a value none of the cases expects, so one that is never written
    // fails its check.
    int32_t width = -1;
    int32_t pageWidth = -1;
    int16_t pages = -1;
    gfCtlScrollExtent(r, &width, &pageWidth, &pages);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(pageWidth, 600);
    EXPECT_EQ(pages, c.pages) << c.width << " processing " << c.processing;
  }
  r->marginRightPx = 650;  // no page width left
  int16_t pages = -1;
  // The width outputs may be null when only the page count is wanted.
  gfCtlScrollExtent(r, nullptr, nullptr, &pages);
  EXPECT_EQ(pages, 1);
}

}  // namespace
