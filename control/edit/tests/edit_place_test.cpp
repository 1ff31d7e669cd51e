// Where the paint puts the in-place edit and how high its drop-down gets,
// and what loading a value shows by edit style.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "control/child_windows/list_box.h"
#include "control/edit/edit_font.h"
#include "control/edit/edit_load.h"
#include "control/edit/edit_place.h"
#include "control/edit/edit_slot.h"
#include "control/edit/tests/edit_fixture.h"
#include "control/view/row_geometry.h"
#include "control/view/row_rects.h"
#include "control/window/control_messages.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window.h"

namespace {

// Drives a live control through the fixture: a test opens a report with a given edit style, paints
// it or loads a value, and reads position, visibility and text back from the real child windows.
// The height functions are also called directly with fixed numbers. `window` and `record` stand
// for the control opened last, so a test that opens another one destroys the old window first and
// looks the `name` slot up again.
class EditPlaceTest : public EditTest {
 protected:
  int fontHeight() {
    // The font is asked for with the current row as the evaluated row, so a row-dependent font
    // answers for the cell being edited. The record keeps this setting afterwards.
    record->evalRow = record->table->currentRow;
    return gfEditCellFont(record, columnNamed("name")).height;
  }

  std::string text(HWND edit) const {
    char buffer[128] = "";
    GetWindowText(edit, buffer, sizeof buffer);
    return buffer;
  }
};

TEST_F(EditPlaceTest, TheEditCoversTheVisiblePartOfTheCurrentCell) {
  struct Case {
    const char* what;
    int controlHeight;
    int32_t row;
    int32_t scrolled;
    bool shown;
  };
  const Case cases[] = {
      {"a fully visible cell", 200, 0, 0, true},
      {"a cell scrolled half out at the top", 200, 0, 20, true},
      {"a cell below the window", 70, 3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (window != 0) DestroyWindow(window);
    ASSERT_NE(open(editReport("edit.autoselect=no", 40), c.controlHeight, c.row), 0);
    record->scrollY = c.scrolled;
    // `scrollY` is written straight into the record, so the visible rows have to be worked out
    // again before the paint places anything by them.
    gfVisibleRows(record);
    paint();
    const HWND edit = slotOf("name")->edit;
    ASSERT_EQ(record->editWindow, edit);
    const RECT rect = placed(edit);
    if (!c.shown) {
      EXPECT_FALSE(IsWindowVisible(edit));
      // Hiding alone is not enough here: the edit must also lie wholly left of and above the
      // client origin.
      EXPECT_LE(rect.right, 0) << "moved out of the client area";
      EXPECT_LE(rect.bottom, 0);
      continue;
    }
    RECT cell{};
    ASSERT_NE(gfRowCellRect(record, &cell, c.row, 1), 0);
    const RECT detail{0, record->detail->rect.top - 1, 300, record->detail->rect.bottom};
    // Guards the scrolled case against passing for nothing: unless the cell really starts above
    // the band, the intersection below would clip nothing.
    if (c.scrolled != 0) {
      EXPECT_LT(cell.top, detail.top) << "the cell does start above the band";
    }
    RECT visible{};
    IntersectRect(&visible, &cell, &detail);
    EXPECT_TRUE(IsWindowVisible(edit));
    EXPECT_EQ(rect.left, visible.left);
    EXPECT_EQ(rect.top, visible.top);
    EXPECT_EQ(rect.right, visible.right);
    // The height is the visible part but at least one font height. The next check but one shows
    // that the visible part is the larger of the two in these cases, so the minimum itself is not
    // exercised.
    EXPECT_EQ(rect.bottom, visible.top + std::max<int>(visible.bottom - visible.top, fontHeight()));
    EXPECT_GT(visible.bottom - visible.top, fontHeight()) << "the edit is only as high as the visible part";
    EXPECT_EQ(GetFocus(), edit) << "a shown edit takes the control's focus";
  }
}

TEST_F(EditPlaceTest, APaintWithoutChangesLeavesThePlacedEditAlone) {
  ASSERT_NE(open(editReport("edit.autoselect=no", 40)), 0);
  paint();
  const HWND edit = slotOf("name")->edit;
  // The odd position serves as a marker: a paint that placed the edit again would overwrite 5, 5
  // with the cell's corner.
  MoveWindow(edit, 5, 5, 10, 10, FALSE);
  paint();
  const RECT rect = placed(edit);
  EXPECT_EQ(rect.left, 5);
  EXPECT_EQ(rect.top, 5);
}

TEST_F(EditPlaceTest, LeavingTheControlHidesTheEditUnlessItHoldsTypedText) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed text" : "no typed text");
    if (window != 0) DestroyWindow(window);
    ASSERT_NE(open(editReport("edit.autoselect=no", 40)), 0);
    paint();
    const HWND edit = slotOf("name")->edit;
    ASSERT_TRUE(IsWindowVisible(edit));
    // Only the mark is set and no text is entered, so it is the mark that decides whether the edit
    // stays visible once the focus has gone to the parent.
    if (typed) record->editMarks |= EDITMARK_TEXT_CHANGED;
    SetFocus(parent);
    paint();
    EXPECT_EQ(IsWindowVisible(edit) != FALSE, typed);
  }
}

TEST_F(EditPlaceTest, DropDownHeightsFollowTheirContents) {
  const int font = 13;
  struct Case {
    int count;
    int height;
  };
  // With a font height of 13 each entry takes 14 pixels, plus 1 for the whole list: 3 entries give
  // 3 * 14 + 1 = 43. An empty list counts as one entry (15), and anything above 8 stays at 8 * 14
  // + 1 = 113.
  for (const Case& c : {Case{0, 15}, Case{1, 15}, Case{3, 43}, Case{8, 113}, Case{20, 113}}) {
    EXPECT_EQ(gfEditListHeight(font, c.count), c.height) << c.count << " entries";
  }
  // 13 * 8 + 9 = 113, the same height as a full list of eight entries.
  EXPECT_EQ(gfEditChildHeight(nullptr, 5, font), font * 8 + 9) << "no child control";

  // A child of 3 rows 20 pixels high without header or footer.
  HWND child = control(threeRows());
  ReportObject* rows = recordOf(child);
  // The smaller of the rows present and the count passed wins: 5 is cut to the 3 rows there are
  // (62), while 2 holds below (42). A count of 0 falls back to the height used without a child.
  EXPECT_EQ(gfEditChildHeight(rows, 5, font), 3 * 20 + 2);
  EXPECT_EQ(gfEditChildHeight(rows, 2, font), 2 * 20 + 2);
  EXPECT_EQ(gfEditChildHeight(rows, 0, font), font * 8 + 9);
}

TEST_F(EditPlaceTest, TheListDropsDownAsHighAsItsEntriesUpToEight) {
  struct Case {
    const char* values;
    int shown;
  };
  const Case cases[] = {
      {"", 1},
      {"A~ta/B~tb/C~tc", 3},
      {"A~t1/B~t2/C~t3/D~t4/E~t5/F~t6/G~t7/H~t8/I~t9/J~t10/K~t11/L~t12/M~t13/N~t14/O~t15/P~t16/Q~t17/R~t18/"
       "S~t19/T~t20",
       8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    if (window != 0) DestroyWindow(window);
    ASSERT_NE(open(editReport("ddlb.limit=0", 20, c.values)), 0);
    paint();
    const HWND list = slotOf("name")->dropDown;
    const RECT rect = placed(list);
    // The placed window is one pixel higher than the computed list height. `shown` is the entry
    // count after both limits: 1 for the empty list, 8 for the twenty entries.
    EXPECT_EQ(rect.bottom - rect.top, gfEditListHeight(fontHeight(), c.shown) + 1);
  }
}

TEST_F(EditPlaceTest, LoadingAValueShowsItAsTheEditStyleExpects) {
  ASSERT_NE(open(editReport("ddlb.limit=0", 20, "Yes~tY/No~tN/Other~tnull!")), 0);
  const EditSlot* slot = slotOf("name");
  struct Case {
    const char* value;
    const char* shown;
    int selected;
  };
  // The display text and the list selection must agree. A null value finds the entry whose data is
  // `null!`, and "Q", which no entry has, is shown as it is with nothing selected (-1).
  for (const Case& c : {Case{"N", "No", 1}, Case{"Y", "Yes", 0}, Case{nullptr, "Other", 2}, Case{"Q", "Q", -1}}) {
    SCOPED_TRACE(c.shown);
    gfEditLoadValue(record, c.value);
    EXPECT_EQ(text(slot->edit), c.shown);
    // The reply is narrowed to a signed 16-bit number so that "no selection" compares equal to -1.
    EXPECT_EQ(static_cast<int16_t>(SendMessage(slot->dropDown, GFLB_GETCURSEL, 0, 0)), c.selected);
  }

  DestroyWindow(window);
  ASSERT_NE(open(editReport("edit.autoselect=no")), 0);
  gfEditLoadValue(record, "plain");
  EXPECT_EQ(text(slotOf("name")->edit), "plain");
  gfEditLoadValue(record, nullptr);
  EXPECT_EQ(text(slotOf("name")->edit), "");
}

TEST_F(EditPlaceTest, AMaskShowsTheTypedValueAndEmptyPartsForUnreadableDates) {
  ASSERT_NE(open(editReport("editmask.mask=\"###\"", 20, "", "number")), 0);
  gfEditLoadValue(record, "42");
  EXPECT_EQ(text(slotOf("name")->edit), "42");

  DestroyWindow(window);
  ASSERT_NE(open(editReport("editmask.mask=\"mm/dd/yyyy hh:mm\"", 20, "", "datetime")), 0);
  const HWND edit = slotOf("name")->edit;
  gfEditLoadValue(record, nullptr);
  // What the mask shows for a null value is read from the control, and the unreadable date further
  // down must give the same text. A valid date is loaded in between, so that match cannot be a
  // leftover.
  const std::string empty = text(edit);
  gfEditLoadValue(record, "2026-03-04 05:06:07:000000");
  EXPECT_EQ(text(edit), "03/04/2026 05:06");
  gfEditLoadValue(record, "not a date");
  EXPECT_EQ(text(edit), empty) << "both parts empty";
}

TEST_F(EditPlaceTest, RefreshReloadsTheCurrentItemAndForgetsTypedText) {
  ASSERT_NE(open(editReport("edit.autoselect=no")), 0);
  const HWND edit = slotOf("name")->edit;
  SetWindowText(edit, "typed");
  // Set by hand so that the refresh has a mark to clear, whether or not setting the window text
  // raised it.
  record->editMarks |= EDITMARK_TEXT_CHANGED;
  SendMessage(window, GFM_REFRESHEDIT, 0, 0);
  EXPECT_EQ(text(edit), "a");
  EXPECT_EQ(record->editMarks & EDITMARK_TEXT_CHANGED, 0);
}

}  // namespace
