// Drop-down child reports of real control windows: the ancestor question
// that stops a report from dropping itself down without end, and the
// retrieval of the children that hold no rows through the parent's
// database block, by itself, after the first row is inserted and after a
// Modify of a drop-down report column.
#include <string>
#include <vector>

#include "composite/ddgf_children.h"
#include "control/edit/edit_slot.h"
#include "control/window/control_create.h"
#include "control/window/control_messages.h"
#include "control/window/control_style.h"
#include "control/window/tests/control_window_fixture.h"
#include "data/dbi/dbi_block.h"
#include "data/sharing/share_attach.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "props/modify/modify.h"
#include "runtime/memory/pool_heap.h"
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
    parentReport->editSlots = ownSlots_;
    for (int16_t number = 1; number < parentReport->table->slotCount; ++number) {
      if (ColumnObject* object = columnObject(number)) object->editSlotNumber = ownNumbers_[number];
    }
    parentReport->table->transaction = nullptr;
  }

  ObjectRecord* column(int16_t number) const { return parentReport->table->columns[number].object; }
  ColumnObject* columnObject(int16_t number) const { return objectAs<ColumnObject>(column(number)); }

  // A slot of the test's: the drop-down window of column `column`, of the
  // edit style `style`.
  struct Slot {
    HWND dropDown;
    uint32_t style;
    int16_t column;
  };

  // Gives the parent a table of `slots` in its pool instead of its own; the
  // other columns have no slot.
  void setSlots(const std::vector<Slot>& slots) {
    if (ownSlots_ == nullptr) {
      ownSlots_ = parentReport->editSlots;
      for (int16_t number = 1; number < parentReport->table->slotCount; ++number) {
        ownNumbers_.resize(static_cast<size_t>(number) + 1);
        ownNumbers_[number] = columnObject(number) != nullptr ? columnObject(number)->editSlotNumber : int16_t{0};
      }
    }
    PoolHeap* heap = parentReport->heap;
    auto* table = static_cast<EditSlotTable*>(shPoolAlloc(heap, sizeof(EditSlotTable), 0));
    table->count = static_cast<int16_t>(slots.size());
    table->entries = static_cast<EditSlot*>(shPoolAlloc(heap, static_cast<uint32_t>(sizeof(EditSlot) * slots.size()), 0));
    for (int16_t number = 1; number < parentReport->table->slotCount; ++number) {
      if (ColumnObject* object = columnObject(number)) gfColumnSetSlotIndex(object, -1);
    }
    for (size_t index = 0; index < slots.size(); ++index) {
      EditSlot slot{};
      slot.dropDown = slots[index].dropDown;
      slot.styleFlags = slots[index].style;
      slot.useCount = 1;
      table->entries[index] = slot;
      gfColumnSetSlotIndex(columnObject(slots[index].column), static_cast<int16_t>(index));
    }
    parentReport->editSlots = table;
  }

  HWND parentWindow = 0;
  ReportObject* parentReport = nullptr;
  DbiBlock block{};

 private:
  EditSlotTable* ownSlots_ = nullptr;
  std::vector<int16_t> ownNumbers_;
};

TEST_F(RetrieveChildrenTest, OnlyEmptyUnsharedDropDownChildrenAreRetrieved) {
  const HWND empty = dropDown(parentWindow, "depts");
  const HWND withRows = dropDown(parentWindow, "depts", threeRows());
  const HWND shared = dropDown(parentWindow, "depts");
  const HWND rowOwner = control(emptyRows());
  ASSERT_EQ(shareData(rowOwner, shared), 0);

  struct Case {
    const char* what;
    std::vector<Slot> slots;
    int16_t column;  // 0: every column
    bool retrieved;
  };
  const Case cases[] = {
      {"an empty drop-down child", {{empty, EDITSTYLE_DDGF, 1}}, 0, true},
      {"a drop-down list slot", {{empty, EDITSTYLE_DDLB, 1}}, 0, false},
      {"a child with rows", {{withRows, EDITSTYLE_DDGF, 1}}, 0, false},
      {"a child showing another control's rows", {{shared, EDITSTYLE_DDGF, 1}}, 0, false},
      {"the other column's slot only",
       {{empty, EDITSTYLE_DDGF, 1}, {withRows, EDITSTYLE_DDGF, 2}},
       2,
       false},
      {"that column's slot",
       {{empty, EDITSTYLE_DDGF, 1}, {withRows, EDITSTYLE_DDGF, 2}},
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
  setSlots({{empty, EDITSTYLE_DDGF, 1}});
  parentReport->table->transaction = nullptr;
  block.error = 5;
  gfDdgfRetrieveChildren(parentReport, nullptr);
  EXPECT_EQ(block.error, 5);
}

TEST_F(RetrieveChildrenTest, TheFirstInsertedRowRetrievesTheChildren) {
  setSlots({{dropDown(parentWindow, "depts"), EDITSTYLE_DDGF, 1}});
  ASSERT_EQ(SendMessage(parentWindow, GFM_INSERTROW, 0, 0), 1);
  EXPECT_EQ(block.error, 0);
  block.error = 5;
  ASSERT_EQ(SendMessage(parentWindow, GFM_INSERTROW, 0, 0), 2);
  EXPECT_EQ(block.error, 5) << "only the first row retrieves";
}

TEST_F(RetrieveChildrenTest, AModifiedDropDownColumnRetrievesItsChild) {
  setSlots({{dropDown(parentWindow, "depts"), EDITSTYLE_DDGF, 2}});
  EXPECT_EQ(gfModify(parentWindow, "id.edit.case=upper"), nullptr);
  EXPECT_EQ(block.error, 5) << "another column, no drop-down report";
  EXPECT_EQ(gfModify(parentWindow, "name.ddgf.case=upper"), nullptr);
  EXPECT_EQ(block.error, 0);
}

}  // namespace
