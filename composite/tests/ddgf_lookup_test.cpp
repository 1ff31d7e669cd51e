// Drop-down child look-ups: a parent report whose column shows department
// names from a child report, found by display and data value, and typed
// text that selects child rows however many quote or pattern characters it
// holds.
#include <gtest/gtest.h>

#include <string>

#include "composite/ddgf_lookup.h"
#include "composite/tests/lookup_fixture.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/windows/window.h"
#include "runtime/text/text_helpers.h"

namespace {

const char kParent[] = R"(release 6;
gridform(processing=0)
detail(height=20)
table(column=(type=long name=dept dbname="t.dept"))
column(band=detail id=1 x="0" y="0" width="80" height="16" ddgf.name=depts ddgf.datacolumn=dept_id
       ddgf.displaycolumn=dept_name)
data(1, 7, 99, null)
)";

const char kChild[] = R"(release 6;
gridform(processing=0)
detail(height=20)
table(column=(type=long name=dept_id dbname="d.id") column=(type=char(20) name=dept_name dbname="d.name"))
column(band=detail id=1 x="0" y="0" width="30" height="16")
column(band=detail id=2 x="40" y="0" width="80" height="16")
data(1, "Cats", 2, "Cars", 3, "Dogs", 4, "(Paren", 5, "O'Brien", 6, "[x]*", 7, "a~~b", 8, "Cobalt")
)";

class DdgfLookupTest : public LookupTest {
 protected:
  void SetUp() override {
    parent_ = report(kParent);
    child_ = report(kChild);
    ASSERT_NE(parent_, nullptr);
    ASSERT_NE(child_, nullptr);
    childWindow_ = controlWindow(child_);
    SetProp(childWindow_, kDropDownColumnProperty, 1);
    column_ = objectAs<ColumnObject>(parent_->table->columns[1].object);
    ASSERT_NE(column_, nullptr);
  }

  std::string toData(const char* text) {
    return take(parent_, gfDdgfDisplayToData(parent_, childWindow_, column_, shStrDup(parent_->heap, text, 0)));
  }

  ReportObject* parent_ = nullptr;
  ReportObject* child_ = nullptr;
  HWND childWindow_ = 0;
  const ColumnObject* column_ = nullptr;
};

TEST_F(DdgfLookupTest, DisplayAndDataValuesMapToEachOther) {
  EXPECT_EQ(gfDdgfFindRow(childWindow_, "Dogs", column_, 1), 3);
  EXPECT_EQ(gfDdgfFindRow(childWindow_, "3", column_, 0), 3);
  EXPECT_EQ(gfDdgfFindRow(childWindow_, "three", column_, 0), 0);  // no number
  EXPECT_EQ(gfDdgfFindRow(childWindow_, "Birds", column_, 1), 0);
  EXPECT_EQ(toData("Dogs"), "3");
  EXPECT_EQ(toData("Birds"), "Birds");
}

TEST_F(DdgfLookupTest, QuotesAndPatternCharactersStandForThemselves) {
  EXPECT_EQ(toData("O'Brien"), "5");
  EXPECT_EQ(toData("(Paren"), "4");
  EXPECT_EQ(toData("a~b"), "7");
  EXPECT_EQ(gfDdgfFindExpression("n", DATATYPE_CHAR, "a\"b'c~d"), "n=\"a~\"b~'c~~d\"");
  EXPECT_EQ(gfDdgfFindExpression("n", DATATYPE_LONG, ""), "isNull(n)");
  EXPECT_EQ(gfDdgfPrefixExpression("n", true, "a.b'(["), "match(upper(n), '^A\\.B~'(\\[')");
  EXPECT_EQ(gfDdgfPrefixExpression("n", false, "1"), "match(upper(string(n)), '^1')");

  const struct {
    const char* typed;
    int32_t row;
  } cases[] = {{"(pa", 4}, {"o'b", 5}, {"[x]*", 6}, {"[", 6}, {"a~", 7}, {".", 0}, {"c*", 0}, {"do", 3}};
  for (const auto& item : cases) EXPECT_EQ(gfDdgfFindPrefix(childWindow_, parent_, item.typed), item.row) << item.typed;
}

TEST_F(DdgfLookupTest, TypingOneLetterCyclesThroughTheRowsStartingWithIt) {
  HWND edit = controlWindow(nullptr);
  parent_->editWindow = edit;
  child_->table->currentRow = 0;
  std::vector<int32_t> rows;
  for (int press = 0; press < 4; ++press) {
    ASSERT_EQ(gfDdgfAutoSelect(childWindow_, parent_, "c"), 1);
    rows.push_back(child_->table->currentRow + 1);
  }
  EXPECT_EQ(rows, (std::vector<int32_t>{2, 8, 1, 2}));
  char text[32] = "";
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "Cars");

  // More letters refine from the current row.
  ASSERT_EQ(gfDdgfAutoSelect(childWindow_, parent_, "co"), 1);
  EXPECT_EQ(child_->table->currentRow + 1, 8);
  EXPECT_EQ(gfDdgfAutoSelect(childWindow_, parent_, "zz"), 0);
  EXPECT_EQ(child_->table->currentRow + 1, 8);
}

TEST_F(DdgfLookupTest, CellsShowTheChildsDisplayValueOrTheirOwnValue) {
  auto shown = [this](int32_t row, int useFormat) {
    char out[64] = "x";
    EXPECT_EQ(gfDdgfDisplayValue(parent_, childWindow_, out, sizeof out, row, column_, useFormat), 0);
    return std::string(out);
  };
  EXPECT_EQ(shown(0, 1), "Cats");
  EXPECT_EQ(shown(1, 0), "a~b");
  EXPECT_EQ(shown(2, 1), "99");  // no child row: the parent's value, formatted
  EXPECT_EQ(shown(3, 1), "");    // a null value: an empty cell
  char out[8] = "";
  EXPECT_EQ(gfDdgfFormatDisplay(parent_, 2, 1, DATATYPE_LONG, column_, out, sizeof out), 1);
  EXPECT_STREQ(out, "99");
}

TEST_F(DdgfLookupTest, AWindowThatIsNotTheColumnsDropDownSelectsNothing) {
  HWND other = controlWindow(child_);
  EXPECT_EQ(gfDdgfAutoSelect(other, parent_, "c"), 0);
  EXPECT_EQ(gfDdgfFindPrefix(other, parent_, "c"), 0);
}

}  // namespace
