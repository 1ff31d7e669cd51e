// The edit children a control makes for its columns: the classes and
// styles by edit style, the slots columns share and release, the drop-down
// told to a static edit, the brush of WM_CTLCOLOR, and a control destroyed
// with its edit holding the focus.
#include <gtest/gtest.h>

#include <string>

#include "control/child_windows/child_window_classes.h"
#include "control/child_windows/list_box.h"
#include "control/child_windows/static_window.h"
#include "control/edit/edit_children.h"
#include "control/edit/edit_slot.h"
#include "control/edit/tests/edit_fixture.h"
#include "format/edit_mask/control/mask_control.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "props/modify/modify.h"

namespace {

// Builds a real control for each report and inspects the slots and windows its columns were given.
// The tests reach a slot through the fixture's slotOf, then read class, style, id and property
// from the live windows, so slot record and window are checked against each other. Later tests
// change a column's colour or destroy the control and look at what became of the shared windows.
// The constant holds the style bits expected of every edit child, whatever its edit style.
constexpr DWORD kChildBase = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

using EditChildrenTest = EditTest;

TEST_F(EditChildrenTest, EachEditStyleGetsItsClassAndStyles) {
  struct Case {
    const char* attributes;
    const char* editClass;  // "" for none
    DWORD editStyle;        // exactly, without WS_VISIBLE
    const char* listClass;  // "" for no drop-down
    DWORD listStyle;        // bits that must be set
  };
  const Case cases[] = {
      {"edit.autoselect=no", "edit", kChildBase | ES_MULTILINE, "", 0},
      {"edit.case=upper edit.autohscroll=yes edit.vscrollbar=yes alignment=\"1\"", "edit",
       kChildBase | ES_MULTILINE | ES_UPPERCASE | ES_AUTOHSCROLL | WS_VSCROLL | ES_RIGHT, "", 0},
      {"edit.password=yes alignment=\"2\"", "edit", kChildBase | ES_PASSWORD, "", 0},
      {"edit.displayonly=yes edit.case=lower", "edit", kChildBase | ES_MULTILINE | ES_READONLY | ES_LOWERCASE, "", 0},
      {"ddlb.limit=0", kStaticClass, kChildBase, kListBoxClass, WS_POPUP | WS_BORDER},
      {"ddlb.allowedit=yes ddlb.case=upper ddlb.sorted=yes ddlb.vscrollbar=yes", "edit",
       kChildBase | ES_MULTILINE | ES_UPPERCASE, kListBoxClass, WS_POPUP | WS_BORDER | GFLBS_SORTED | WS_VSCROLL},
      {"ddlb.showlist=yes", kStaticClass, kChildBase, kListBoxClass, GFLBS_STAYSVISIBLE},
      {"editmask.mask=\"XXXX\"", EM_EDIT_CLASS, kChildBase | ES_MULTILINE | ES_AUTOHSCROLL, "", 0},
      {"checkbox.text=\"t\" checkbox.on=\"Y\" checkbox.off=\"N\"", "", 0, "", 0},
  };
  // Every case gets the same two-entry code table, so a drop-down must report a count of 2, while
  // the styles without a list must leave dropDown at 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    // The fixture holds one window, and its destructor destroys only the last, so each pass
    // removes the previous control itself.
    if (window != 0) DestroyWindow(window);
    ASSERT_NE(open(editReport(c.attributes, 20, "Yes~tY/No~tN")), 0);
    const EditSlot* slot = slotOf("name");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->useCount, 1);
    if (c.editClass[0] == '\0') {
      EXPECT_EQ(slot->edit, 0);
    } else {
      ASSERT_NE(slot->edit, 0);
      EXPECT_STRCASEEQ(className(slot->edit).c_str(), c.editClass);
      // Visibility depends on whether the cell is active, not on the edit style, so that bit is
      // masked out before the exact comparison.
      EXPECT_EQ(styleOf(slot->edit) & ~WS_VISIBLE, c.editStyle);
      // The window id is the slot index plus 10: slot 0 gives id 10, slot 1 gives id 11.
      EXPECT_EQ(GetWindowWord(slot->edit, GWW_ID), gfColumnSlotIndex(columnNamed("name")) + 10);
      EXPECT_EQ(static_cast<int16_t>(GetProp(slot->edit, kEditSlotProperty)), gfColumnSlotIndex(columnNamed("name")));
    }
    if (c.listClass[0] == '\0') {
      EXPECT_EQ(slot->dropDown, 0);
    } else {
      ASSERT_NE(slot->dropDown, 0);
      EXPECT_EQ(className(slot->dropDown), c.listClass);
      // Only the listed bits are compared, so a list may carry further styles without failing the
      // case.
      EXPECT_EQ(styleOf(slot->dropDown) & c.listStyle, c.listStyle);
      EXPECT_EQ(SendMessage(slot->dropDown, GFLB_GETCOUNT, 0, 0), 2) << "filled from the code table";
    }
  }
}

TEST_F(EditChildrenTest, AStaticEditLearnsItsListAndARightToLeftListIsARegisteredClass) {
  ASSERT_NE(open(editReport("ddlb.limit=0 righttoleft=1", 20, "Yes~tY/No~tN")), 0);
  const EditSlot* slot = slotOf("name");
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(slot->dropDown, 0) << "the list of a right-to-left column exists";
  EXPECT_EQ(className(slot->dropDown), kListBoxClass);
  EXPECT_NE(styleOf(slot->dropDown) & GFLBS_RIGHTALIGNED, 0u);
  // The static window keeps a pointer to its state in its extra window bytes at offset 0, which is
  // how the test sees what it was told.
  const auto* state = reinterpret_cast<const StaticState*>(GetWindowLong(slot->edit, 0));
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->listWindow, slot->dropDown) << "the static edit was told its list";
  EXPECT_EQ(state->isChildReport, 0);
  EXPECT_NE(state->rightAligned, 0);
}

TEST_F(EditChildrenTest, EqualColumnsShareASlotUntilOneChangesItsColour) {
  // Both columns get the same attributes, so their sharing keys are equal: one table entry with a
  // use count of 2.
  ASSERT_NE(open(editReport("edit.autoselect=no", 20, "", "char(20)", "edit.autoselect=no")), 0);
  EditSlot* id = slotOf("id");
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id, slotOf("name"));
  EXPECT_EQ(id->useCount, 2);
  EXPECT_EQ(gfEditSlotCount(record), 1);
  const HWND shared = id->edit;

  // The low byte of a colour value is red, so 255 is RGB(255, 0, 0). The new colour no longer
  // matches the shared slot's key, and the column moves to a second entry.
  ASSERT_EQ(gfModify(window, "name.background.mode=0 name.background.color=255"), nullptr);
  // The slots are looked up afresh because the table has just grown from one entry to two.
  EditSlot* name = slotOf("name");
  ASSERT_NE(name, nullptr);
  EXPECT_NE(gfColumnSlotIndex(columnNamed("name")), gfColumnSlotIndex(columnNamed("id")));
  EXPECT_EQ(slotOf("id")->useCount, 1);
  EXPECT_EQ(slotOf("id")->edit, shared) << "the other column keeps the window";
  EXPECT_NE(name->edit, shared);
  EXPECT_EQ(name->color, RGB(255, 0, 0));

  // The last column to let go of a slot empties it; the next new slot
  // takes the free entry.
  const int16_t idIndex = gfColumnSlotIndex(columnNamed("id"));
  // 65280 is 0xFF00, pure green, which matches neither existing slot. The id column was the last
  // user of its entry, so that entry is freed first and then taken again: the index stays the
  // same, the count stays 2 and the old window is gone.
  ASSERT_EQ(gfModify(window, "id.background.mode=0 id.background.color=65280"), nullptr);
  EXPECT_EQ(gfEditSlotCount(record), 2) << "no entry more";
  EXPECT_EQ(gfColumnSlotIndex(columnNamed("id")), idIndex);
  EXPECT_FALSE(IsWindow(shared));
  EXPECT_EQ(slotOf("id")->useCount, 1);
}

TEST_F(EditChildrenTest, TheEditGetsTheSlotsBrushForItsColours) {
  ASSERT_NE(open(editReport("edit.autoselect=no background.mode=\"0\" background.color=\"255\"")), 0);
  const EditSlot* slot = slotOf("name");
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(slot->brush, 0);
  // Makes the name column's edit the current one by hand, so the reply can be compared with that
  // slot's brush.
  record->editWindow = slot->edit;
  record->currentEditSlot = gfColumnSlotIndex(columnNamed("name"));
  HDC dc = GetDC(slot->edit);
  // The message packs the child window into the low word of lParam and the kind of child into the
  // high word; its result is the brush handle.
  const auto brush = SendMessage(window, WM_CTLCOLOR, dc, static_cast<LPARAM>(MAKELONG(slot->edit, CTLCOLOR_EDIT)));
  ReleaseDC(slot->edit, dc);
  EXPECT_EQ(static_cast<HBRUSH>(brush), slot->brush);
}

TEST_F(EditChildrenTest, DestroyingTheControlWhileItsEditHasTheFocusFreesEverySlotOnce) {
  ASSERT_NE(open(editReport("ddlb.limit=0", 20, "Yes~tY/No~tN", "char(20)", "edit.autoselect=no")), 0);
  const HWND edit = slotOf("id")->edit;
  const HWND staticEdit = slotOf("name")->edit;
  const HWND list = slotOf("name")->dropDown;
  // With the focus in a child, destroying the parent makes the edit lose the focus in the middle
  // of the teardown, so its procedure runs while the slots are being released.
  SetFocus(edit);
  ASSERT_EQ(GetFocus(), edit);
  DestroyWindow(window);
  EXPECT_FALSE(IsWindow(window));
  // The list is a popup window, yet it must go together with the two edits.
  for (HWND child : {edit, staticEdit, list}) EXPECT_FALSE(IsWindow(child));
}

}  // namespace
