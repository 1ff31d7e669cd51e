// Drop-down child reports of real control windows: the ancestor question
// that stops a report from dropping itself down without end, and the
// retrieval of the children that hold no rows through the parent's
// database block, by itself, after the first row is inserted and after a
// Modify of a drop-down report column.
#include <string>
#include <vector>

#include "composite/ddgf_children.h"
#include "control/edit_slots.h"
#include "control/window/control_create.h"
#include "control/window/control_messages.h"
#include "control/window/control_style.h"
#include "control/window/tests/control_window_fixture.h"
#include "data/dbi/dbi_block.h"
#include "data/sharing/share_attach.h"
#include "model/records/table_record.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "props/modify/modify.h"
#include "runtime/text/text_helpers.h"

namespace {

class DropDownChildrenTest : public ControlWindowTest {
 protected:
  // The report with the three rows but without them.
  ReportObject* emptyRows() {
    ReportObject* report = threeRows();
    report->table->dataRowCount = 0;
    return report;
  }

  // A drop-down child control showing `definition`, a popup owned by
  // `owner`, as the in-place edit code makes it.
  HWND dropDown(HWND owner, const char* definition, ReportObject* report = nullptr) {
    if (report == nullptr) report = emptyRows();
    report->dropDownDefinition = shStrDup(report->heap, definition, 0);
    return gfCreateControlWindow("ignored", "", WS_POPUP | GFCS_DROPDOWN_CHILD, 0, 0, 100, 100, owner, 0, 0,
                                 report);
  }

  // The question the in-place edit code asks before it makes a drop-down
  // child of `creating` showing `definition`.
  static LRESULT mayShow(HWND creating, const char* definition) {
    return SendMessage(GetParent(creating), GFM_ISDDGFANCESTOR, 0, reinterpret_cast<LPARAM>(definition));
  }
};

TEST_F(DropDownChildrenTest, AReportNamingItselfStopsAtTheSecondLevel) {
  // The top control, a window of its own, drops down "orders", its own
  // report. A popup is owned by the top-level window of its parent.
  const HWND top = gfCreateControlWindow("ignored", "", WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, threeRows());
  ASSERT_NE(top, 0);
  EXPECT_EQ(mayShow(top, "orders"), 0);  // the top has no parent
  const HWND first = dropDown(top, "orders");
  ASSERT_NE(first, 0);
  EXPECT_EQ(mayShow(first, "orders"), 0);  // the top is no drop-down child
  const HWND second = dropDown(first, "orders");
  ASSERT_NE(second, 0);
  EXPECT_EQ(mayShow(second, "ORDERS"), 1);  // the first child shows it: no third level

  // A drop-down child passes a name it does not show on to its parent.
  const HWND other = dropDown(first, "customers");
  EXPECT_EQ(SendMessage(other, GFM_ISDDGFANCESTOR, 0, reinterpret_cast<LPARAM>("Orders")), 1);
  EXPECT_EQ(SendMessage(other, GFM_ISDDGFANCESTOR, 0, reinterpret_cast<LPARAM>("items")), 0);
  // A control that is no drop-down child answers 0 even for its own name.
  recordOf(top)->dropDownDefinition = shStrDup(recordOf(top)->heap, "orders", 0);
  EXPECT_EQ(SendMessage(top, GFM_ISDDGFANCESTOR, 0, reinterpret_cast<LPARAM>("orders")), 0);
  DestroyWindow(top);  // and the drop-down children it owns
  EXPECT_FALSE(IsWindow(second));
}

class RetrieveChildrenTest : public DropDownChildrenTest {
 protected:
  RetrieveChildrenTest() {
    parentWindow = control(emptyRows());
    parentReport = recordOf(parentWindow);
    block.error = 5;
    parentReport->table->transaction = &block;
  }

  ~RetrieveChildrenTest() override {
    parentReport->editSlots = nullptr;
    parentReport->table->transaction = nullptr;
  }

  ObjectRecord* column(int16_t number) const { return parentReport->table->columns[number].object; }

  void setSlots(std::vector<EditSlot> slots) {
    slots_ = std::move(slots);
    slots_.push_back({});
    parentReport->editSlots = slots_.data();
  }

  HWND parentWindow = 0;
  ReportObject* parentReport = nullptr;
  DbiBlock block{};

 private:
  std::vector<EditSlot> slots_;
};

TEST_F(RetrieveChildrenTest, OnlyEmptyUnsharedDropDownChildrenAreRetrieved) {
  const HWND empty = dropDown(parentWindow, "depts");
  const HWND withRows = dropDown(parentWindow, "depts", threeRows());
  const HWND shared = dropDown(parentWindow, "depts");
  const HWND rowOwner = control(emptyRows());
  ASSERT_EQ(shareData(rowOwner, shared), 0);

  struct Case {
    const char* what;
    std::vector<EditSlot> slots;
    int16_t column;  // 0: every column
    bool retrieved;
  };
  const Case cases[] = {
      {"an empty drop-down child", {{0, empty, 0, EDITSLOT_DROPDOWN_CHILD, 0, column(1)}}, 0, true},
      {"a drop-down list slot", {{0, empty, 0, EDITSLOT_HAS_LIST, 0, column(1)}}, 0, false},
      {"a child with rows", {{0, withRows, 0, EDITSLOT_DROPDOWN_CHILD, 0, column(1)}}, 0, false},
      {"a child showing another control's rows", {{0, shared, 0, EDITSLOT_DROPDOWN_CHILD, 0, column(1)}}, 0, false},
      {"the other column's slot only",
       {{0, empty, 0, EDITSLOT_DROPDOWN_CHILD, 0, column(1)}, {0, withRows, 0, EDITSLOT_DROPDOWN_CHILD, 0, column(2)}},
       2,
       false},
      {"that column's slot",
       {{0, empty, 0, EDITSLOT_DROPDOWN_CHILD, 0, column(1)}, {0, withRows, 0, EDITSLOT_DROPDOWN_CHILD, 0, column(2)}},
       1,
       true},
  };
  for (const Case& c : cases) {
    setSlots(c.slots);
    block.error = 5;
    const auto* columnObject = c.column != 0 ? reinterpret_cast<const ColumnObject*>(column(c.column)) : nullptr;
    gfDdgfRetrieveChildren(parentReport, columnObject);
    // The block's error is cleared after each child that was retrieved.
    EXPECT_EQ(block.error == 0, c.retrieved) << c.what;
    for (HWND child : {empty, withRows, shared}) {
      EXPECT_EQ(recordOf(child)->table->transaction, nullptr) << c.what << ": the block is given back";
    }
    EXPECT_EQ(SendMessage(withRows, GFM_ROWCOUNT, 0, 0), 3) << c.what;
  }

  // Without a block of the parent's nothing is retrieved.
  setSlots({{0, empty, 0, EDITSLOT_DROPDOWN_CHILD, 0, column(1)}});
  parentReport->table->transaction = nullptr;
  block.error = 5;
  gfDdgfRetrieveChildren(parentReport, nullptr);
  EXPECT_EQ(block.error, 5);
}

TEST_F(RetrieveChildrenTest, TheFirstInsertedRowRetrievesTheChildren) {
  setSlots({{0, dropDown(parentWindow, "depts"), 0, EDITSLOT_DROPDOWN_CHILD, 0, column(1)}});
  ASSERT_EQ(SendMessage(parentWindow, GFM_INSERTROW, 0, 0), 1);
  EXPECT_EQ(block.error, 0);
  block.error = 5;
  ASSERT_EQ(SendMessage(parentWindow, GFM_INSERTROW, 0, 0), 2);
  EXPECT_EQ(block.error, 5) << "only the first row retrieves";
}

TEST_F(RetrieveChildrenTest, AModifiedDropDownColumnRetrievesItsChild) {
  setSlots({{0, dropDown(parentWindow, "depts"), 0, EDITSLOT_DROPDOWN_CHILD, 0, column(2)}});
  EXPECT_EQ(gfModify(parentWindow, "id.edit.case=upper"), nullptr);
  EXPECT_EQ(block.error, 5) << "another column, no drop-down report";
  EXPECT_EQ(gfModify(parentWindow, "name.ddgf.case=upper"), nullptr);
  EXPECT_EQ(block.error, 0);
}

}  // namespace
