// Copying and moving the rows of controls with real windows. Rows shared by
// a primary and a secondary: copying, moving and applying a change blob
// through either control reach the rows of the primary, and the secondary
// then shows them. A nested child report: it moves the rows of its current
// parent row, which keeps them.
#include <gtest/gtest.h>

#include <memory>

#include "composite/nested/nested_rows.h"
#include "data/change_blob/change_blob.h"
#include "data/change_blob/row_set_lists.h"
#include "data/change_blob/tests/change_blob_fixture.h"
#include "data/copy_move/rows_copy_move.h"
#include "data/row_set_list.h"
#include "data/sharing/share_attach.h"
#include "data/tests/control_windows.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "runtime/blob/data_blob.h"

namespace {

class WindowedRowsTest : public ChangeBlobTest {
 public:
  void TearDown() override {
    windows.reset();
    ChangeBlobTest::TearDown();
  }

  // A (char, number, date) control with a window.
  ReportObject* shown() {
    ReportObject* report = newTable();
    windows->attach(report);
    return report;
  }

  std::unique_ptr<ControlWindows> windows = std::make_unique<ControlWindows>("gfWindowedCopyMoveTest");
};

class SharedRowsTest : public WindowedRowsTest {
 public:
  void SetUp() override {
    WindowedRowsTest::SetUp();
    primary = shown();
    secondary = shown();
    gfRowSetListFresh(primary);
    for (const char* text : {"a", "b", "c"}) addRow(primary, text, nullptr, nullptr, 0);
    EXPECT_EQ(shareData(primary->window, secondary->window), 0);
  }

  // The secondary shows exactly the primary's buffers.
  void expectMirrored() const {
    const TableRecord* mine = primary->table;
    const TableRecord* shownRows = secondary->table;
    EXPECT_EQ(shownRows->primary.rows, mine->primary.rows);
    EXPECT_EQ(shownRows->primary.count, mine->primary.count);
    EXPECT_EQ(shownRows->deleted.rows, mine->deleted.rows);
    EXPECT_EQ(shownRows->deleted.count, mine->deleted.count);
  }

  ReportObject* primary = nullptr;
  ReportObject* secondary = nullptr;
};

// A parent control of one row whose detail band holds a nested report; the
// child instance shows, for parent row 0, the rows "a", "b", "c", which
// that row's state holds while the child is not entered.
class NestedCopyMoveTest : public WindowedRowsTest {
 public:
  void SetUp() override {
    WindowedRowsTest::SetUp();
    parent = newTable();
    addRow(parent, "p", nullptr, nullptr, 0);
    auto* nested = zeroed<NestedReportObject>();
    nested->head.kind = KIND_REPORT;
    nested->head.band = parent->detail;
    nested->number = 1;
    child = shown();
    for (const char* text : {"a", "b", "c"}) addRow(child, text, nullptr, nullptr, 0);
    child->nestedLink = zeroed<NestedLink>();
    child->nestedLink->parent = parent;
    child->nestedLink->top = parent;
    child->nestedLink->object = &nested->head;
    state = zeroed<NestedRowState>();
    state->child = child;
    state->object = &nested->head;
    state->bandCode = NESTBAND_DETAIL;
    state->primary = child->table->primary;
    child->table->primary = RowBuffer{};
    auto* list = zeroed<NestedChildList>(sizeof(NestedChildList) + sizeof(NestedRowState*));
    list->count = 1;
    list->states[0] = state;
    ASSERT_EQ(gfNestSetRowSlot(parent, parent->detail, 0, list), NESTBAND_DETAIL);
  }

  ReportObject* parent = nullptr;
  ReportObject* child = nullptr;
  NestedRowState* state = nullptr;
};

}  // namespace

// Copying past the capacity moves the primary's row array; the secondary
// must not be left showing the old one.
TEST_F(SharedRowsTest, TheSecondaryShowsRowsCopiedPastTheCapacity) {
  const int32_t capacity = primary->table->primary.capacity;
  for (int32_t copied = 3; copied <= capacity; copied *= 2) {
    ASSERT_EQ(gfRowsCopyMove(primary, 1, copied, 0, primary, copied + 1, 0, ROWS_COPY), 0);
  }
  ASSERT_GT(primary->table->primary.capacity, capacity);
  expectMirrored();
  EXPECT_EQ(textOf(secondary->table->primary.rows[secondary->table->primary.count - 1]), "c");
}

// A move asked of the secondary's window moves the primary's rows.
TEST_F(SharedRowsTest, AMoveThroughTheSecondaryMovesThePrimarysRows) {
  ASSERT_EQ(gfApiRowsCopyMove(secondary->window, 2, 2, 0, secondary->window, 1, 1, ROWS_MOVE), 0);
  ASSERT_EQ(primary->table->primary.count, 2);
  ASSERT_EQ(primary->table->deleted.count, 1);
  EXPECT_EQ(textOf(primary->table->deleted.rows[0]), "b");
  EXPECT_EQ(primary->table->deleted.rows[0]->status->flags, ROWFLAG_BEING_REMOVED);
  expectMirrored();
}

TEST_F(SharedRowsTest, TheSecondaryShowsTheRowsOfAnAppliedChangeBlob) {
  ReportObject* sender = newTable();
  gfRowSetListFresh(sender)->entries[0].id = 0x5EED;
  double one = 1;
  addRow(sender, "new", &one, nullptr, ROWFLAG_NEW);
  addRow(sender, "gone", &one, nullptr, ROWFLAG_BEING_REMOVED);
  moveLastTo(sender, ROWBUFFER_DELETE);
  uint8_t* image = nullptr;
  int32_t rows = 0;
  int32_t length = gfChangeBlobOf(sender, &image, &rows);
  // The primary's own rows were just stored: save its lists so that the
  // image is not refused for unsaved changes.
  SH_MI_DATA_BLOB* scratch = new SH_MI_DATA_BLOB();
  scratch->ADDREF();
  ASSERT_EQ(SAVEROWSETLISTS(primary, scratch, ROWSET_SAVE_BLOB), 1);
  scratch->RELEASE();
  ASSERT_EQ(gfChangeBlobApply(primary, image, static_cast<uint32_t>(length), 0), 0);
  ASSERT_EQ(primary->table->primary.count, 4);
  ASSERT_EQ(primary->table->deleted.count, 1);
  expectMirrored();
  EXPECT_EQ(textOf(secondary->table->primary.rows[3]), "new");
}

TEST_F(NestedCopyMoveTest, AChildMovesTheRowsOfItsParentRowWhichKeepsThem) {
  ASSERT_EQ(gfApiRowsCopyMove(child->window, 2, 2, 0, child->window, 1, 1, ROWS_MOVE), 0);
  ASSERT_EQ(state->primary.count, 2);
  ASSERT_EQ(state->deleted.count, 1);
  EXPECT_EQ(textOf(state->primary.rows[1]), "c");
  EXPECT_EQ(textOf(state->deleted.rows[0]), "b");
  EXPECT_EQ(child->nestedLink->nestCount, 0);
  EXPECT_EQ(child->table->primary.rows, nullptr);
}

TEST_F(NestedCopyMoveTest, AChildThatCannotBeEnteredForItsParentRowIsRefused) {
  child->nestedLink->parentRow = 1;  // the parent has no such row
  EXPECT_EQ(gfApiRowsCopyMove(child->window, 1, 1, 0, child->window, 1, 1, ROWS_MOVE), -5);
  EXPECT_EQ(state->primary.count, 3);
  EXPECT_EQ(child->nestedLink->nestCount, 0);
}
