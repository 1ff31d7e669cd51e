// Row selection on live controls: one row, every row, clearing, a row past
// the last; the rows repainted (only those shown, only when their mark
// changed); the private messages; and a report whose expressions ask
// isSelected() repainted whole.
#include <gtest/gtest.h>

#include <string>

#include "control/api/api_codes.h"
#include "control/api/rows/row_selection.h"
#include "control/view/row_rects.h"
#include "control/input/tests/input_fixture.h"
#include "control/window/control_messages.h"
#include "model/records/table_record.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"

namespace {

class RowSelectionTest : public InputTest {
 protected:
  // The selected rows as a string of their numbers.
  std::string selected() const {
    std::string rows;
    for (int32_t row = 1; row <= report->table->primary.count; ++row) {
      if (gfSelIsRowSelected(report, row) == 1) rows += std::to_string(row);
    }
    return rows;
  }

  // The rectangle of shown row `row` (from 1) with the line above it.
  RECT rowWithLineAbove(int32_t row) const {
    RECT rect{};
    gfRowObjectRect(report, &rect, row - 1, nullptr, 0);
    if (rect.top > 0) --rect.top;
    return rect;
  }

  // The part of the window waiting to be painted, or an empty rectangle.
  RECT waiting() const {
    RECT rect{};
    if (GetUpdateRect(window, &rect, FALSE) == FALSE) return RECT{};
    return rect;
  }
};

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(RowSelectionTest, OneRowEveryRowAndClearing) {
  open(sixRows());
  struct Step {
    int32_t row;
    int16_t select;
    int16_t result;
    const char* after;
  };
  const Step steps[] = {
      {2, 1, 0, "2"},      {5, 1, 0, "25"},     {2, 1, 0, "25"},  // selecting a selected row changes nothing
      {0, 1, 0, "123456"}, {3, 0, 0, "12456"},  {7, 1, GF_API_BAD_ROW, "12456"},
      {-1, 0, 0, ""},      {4, 1, 0, "4"},      {0, 0, 0, ""},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(gfSelSelectRow(window, s.row, s.select, 1), s.result) << s.row << " " << s.select;
    EXPECT_EQ(selected(), s.after) << s.row << " " << s.select;
  }
  EXPECT_EQ(gfSelIsRowSelected(report, 0), GF_API_BAD_ROW);
  EXPECT_EQ(gfSelIsRowSelected(report, 7), GF_API_BAD_ROW);
  EXPECT_NE(report->table->flags & TABLEFLAG_API_SELECTION, 0);
  EXPECT_EQ(gfSelSelectRow(parent, 1, 1, 1), GF_API_BAD_ARGUMENT);
}

TEST_F(RowSelectionTest, ThePrivateMessagesSelectAndAsk) {
  open(sixRows());
  EXPECT_EQ(SendMessage(window, GFM_SELECTROW, 1, 3), 0);
  EXPECT_EQ(SendMessage(window, GFM_ISSELECTED, 0, 3), 1);
  EXPECT_EQ(SendMessage(window, GFM_ISSELECTED, 0, 2), 0);
  EXPECT_EQ(SendMessage(window, GFM_ISSELECTED, 0, 9), GF_API_BAD_ROW);
  EXPECT_EQ(SendMessage(window, GFM_SELECTROW, 0, 0), 0);
  EXPECT_EQ(selected(), "");
  EXPECT_EQ(SendMessage(window, GFM_SELECTROW, 1, 7), GF_API_BAD_ROW);
}

TEST_F(RowSelectionTest, OnlyShownRowsWhoseMarkChangedAreRepainted) {
  // Rows 1 and 2 are shown, row 5 is not.
  window = control(compiled(sixRows()), WS_CHILD | WS_VISIBLE, 300, 60);
  report = recordOf(window);
  ASSERT_GE(report->table->lastRowOnPage, 1);
  ASSERT_LT(report->table->lastRowOnPage, 4);

  struct Step {
    int32_t row;
    int16_t select;
    int16_t update;
    int32_t repainted;  // the row waiting to be painted afterwards, 0 none
    const char* what;
  };
  const Step steps[] = {
      {5, 1, 0, 0, "row 5 is not shown"},
      {2, 1, 0, 2, "row 2 with the line above it"},
      {2, 1, 0, 0, "nothing changed"},
      {1, 1, 0, 1, "the first row keeps its top"},
      {1, 0, 1, 0, "the update repaints at once"},
  };
  for (const Step& s : steps) {
    ValidateRect(window, nullptr);
    EXPECT_EQ(gfSelSelectRow(window, s.row, s.select, s.update), 0);
    EXPECT_TRUE(sameRect(waiting(), s.repainted != 0 ? rowWithLineAbove(s.repainted) : RECT{})) << s.what;
  }
  EXPECT_GT(rowWithLineAbove(2).top, 0);
  EXPECT_EQ(rowWithLineAbove(1).top, 0);
}

TEST_F(RowSelectionTest, AReportThatAsksIsSelectedIsRepaintedWhole) {
  const std::string mark =
      "compute(band=detail name=mark x=\"200\" y=\"0\" width=\"50\" height=\"20\""
      " expression=\"if(isselected(), 'X', '')\")\n";
  window = control(compiled(sixRows("", "", mark)), WS_CHILD | WS_VISIBLE, 300, 60);
  report = recordOf(window);
  ASSERT_NE(report->table->flags & TABLEFLAG_SELECTION_USED, 0);
  ValidateRect(window, nullptr);
  gfSelSelectRow(window, 5, 1, 0);
  EXPECT_FALSE(sameRect(waiting(), RECT{})) << "the shown rows' objects are repainted although row 5 is not shown";
}

}  // namespace
