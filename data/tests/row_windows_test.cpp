// The row store where controls have windows: look-ups by window handle, the
// edit of a control that views another control's rows, the reset of a
// control, views of sharing controls, and freeing nested child instances.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "composite/nested/nested_rows.h"
#include "data/row_buffers.h"
#include "data/row_lookup.h"
#include "data/row_release.h"
#include "data/row_set_list.h"
#include "data/row_values.h"
#include "data/table_reset.h"
#include "data/tests/row_fixture.h"
#include "engine/engine_module.h"
#include "expr/aggregates/aggregate_values.h"
#include "model/records/group_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "runtime/containers/list.h"
#include "runtime/library_instance.h"

namespace {

// Exercises the row store with reports attached to real windows, where a handle leads to the
// report through the first window long. Controls that show another's rows find the owner by
// table->owningWindow, and an owner finds its sharers through shareList. The window procedure
// notes scroll and destroy messages in received, a global that SetUp empties for each test.
// RowWindowTest supplies the windows; NestedRowsTest adds a parent whose rows each hold the rows
// of one child control. Several tests switch the fixture's heap while building a second control,
// so it has a pool of its own.
struct Received {
  HWND window;
  UINT message;
  WPARAM wParam;
};

std::vector<Received> received;

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Other messages are left out, so a test can expect an exact number of entries.
  if (message == WM_VSCROLL || message == WM_DESTROY) received.push_back({window, message, wParam});
  return DefWindowProc(window, message, wParam, lParam);
}

constexpr const char* kClassName = "gfRowStoreTest";

class RowWindowTest : public RowStoreTest {
 public:
  void SetUp() override {
    RowStoreTest::SetUp();
    received.clear();
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = recordingProc;
    // Room for the window long at index 0, where attachWindow stores the report.
    windowClass.cbWndExtra = 4;
    windowClass.lpszClassName = kClassName;
    RegisterClass(&windowClass);
  }

  // A control window whose first window long points to `report`.
  HWND attachWindow(ReportObject* report) {
    HWND window = CreateWindow(kClassName, "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
    SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(report));
    report->window = window;
    // Set by hand, as nothing here passes the size of the window on to the report.
    report->clientHeight = 100;
    // Remembered for TearDown, which destroys the windows while the reports they point to are
    // still in the pool.
    windows.push_back(window);
    return window;
  }

  void TearDown() override {
    for (HWND window : windows) {
      // Some tests destroy a window themselves, or have it destroyed by the row store, so the
      // handle may be dead already.
      if (IsWindow(window)) DestroyWindow(window);
    }
    RowStoreTest::TearDown();
  }

  std::vector<HWND> windows;
};

TEST_F(RowWindowTest, RowIdsAndRowsByWindowInEveryBuffer) {
  ReportObject* report = newReport({DATATYPE_LONG});
  report->table->updateTable = static_cast<char*>(textValue("t"));
  HWND window = attachWindow(report);
  for (int32_t row = 0; row < 5; ++row) tblStoreValue(report, row, 1, longValue(row));
  tblDeleteRowToBuffer(report, 2, 0);  // row id 3 goes to the delete buffer

  struct IdCase {
    int32_t row;
    int buffer;
    int32_t expected;
  };
  // Rows count from 1 here, unlike in the row arrays. After the deletion the primary buffer holds
  // the ids 1, 2, 4 and 5, so row 3 gives 4. A row outside the buffer gives -1, and a buffer
  // number that does not exist gives -5.
  for (IdCase c : {IdCase{1, 0, 1}, IdCase{3, 0, 4}, IdCase{4, 0, 5}, IdCase{0, 0, -1}, IdCase{5, 0, -1},
                   IdCase{1, 1, 3}, IdCase{2, 1, -1}, IdCase{1, 2, -1}, IdCase{1, 3, -5}}) {
    EXPECT_EQ(gfApiGetRowIdFromRow(window, c.row, c.buffer), c.expected) << c.row << " in " << c.buffer;
  }
  struct FindCase {
    int32_t rowId;
    int buffer;
    int32_t expected;
  };
  // The reverse look-up has two kinds of miss: id 3 is in the delete buffer and gives 0 for the
  // primary one, while 6, which was not given to a row, gives -1.
  for (FindCase c : {FindCase{1, 0, 1}, FindCase{2, 0, 2}, FindCase{5, 0, 4}, FindCase{4, 0, 3}, FindCase{3, 0, 0},
                     FindCase{3, 1, 1}, FindCase{6, 0, -1}, FindCase{0, 0, -1}, FindCase{1, -1, -5}}) {
    EXPECT_EQ(gfApiFindRowFromRowId(window, c.rowId, c.buffer), c.expected) << c.rowId << " in " << c.buffer;
  }
  EXPECT_EQ(gfApiGetRowIdFromRow(0, 1, 0), -5);
  EXPECT_EQ(gfApiFindRowFromRowId(0x7777, 1, 0), -5);

  // A control that views these rows answers with them.
  ReportObject* viewer = newReport({DATATYPE_LONG});
  HWND viewerWindow = attachWindow(viewer);
  // This link alone makes the viewer answer with the owner's rows; its own table has none.
  viewer->table->owningWindow = window;
  EXPECT_EQ(gfApiGetRowIdFromRow(viewerWindow, 4, 0), 5);
  EXPECT_EQ(gfApiFindRowFromRowId(viewerWindow, 3, 1), 1);
  DestroyWindow(window);
  // The viewer's window is still alive, but the link now leads to a dead one, which gives the same
  // -5 as a bad handle.
  EXPECT_EQ(gfApiGetRowIdFromRow(viewerWindow, 1, 0), -5);
}

TEST_F(RowWindowTest, StatusTextAndBandWarningAreTheCallersCopies) {
  ReportObject* report = newReport({DATATYPE_LONG});
  HWND window = attachWindow(report);
  char* empty = gfApiGetStatusText(window);
  // No status text yields an empty string that the caller must free as well; null is kept for a
  // handle without a control.
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  report->progressText = static_cast<char*>(textValue("Building crosstab."));
  char* copy = gfApiGetStatusText(window);
  EXPECT_STREQ(copy, "Building crosstab.");
  EXPECT_NE(copy, report->progressText);
  EXPECT_EQ(gfApiGetStatusText(0), nullptr);

  EXPECT_EQ(gfApiGetBandHeightWarning(window, heap, kRowTag), nullptr);
  report->bandsExceedPage = 1;
  // The engine's library instance is current just for this call, and the previous one is put back
  // at once.
  HINSTANCE previous = shSetLibraryInstance(gfEngineRegister());
  char* warning = gfApiGetBandHeightWarning(window, heap, kRowTag);
  shSetLibraryInstance(previous);
  EXPECT_STREQ(warning, "Height of bands exceeds page, increase paper size");
  // The copies come from the pool, so they are given back to it one by one.
  for (char* text : {empty, copy, warning, report->progressText}) shPoolFree(heap, text);
}

TEST_F(RowWindowTest, EditThroughAViewerChangesTheOwnersRowInTheOwnersPool) {
  ReportObject* owner = newReport({DATATYPE_LONG});
  HWND ownerWindow = attachWindow(owner);
  tblStoreValue(owner, 0, 1, longValue(1));

  PoolHeap* viewerHeap = shPoolCreate(0);
  PoolHeap* ownHeap = heap;
  // The value makers and newReport allocate from heap, so switching it puts the viewer and the new
  // value into the second pool.
  heap = viewerHeap;
  ReportObject* viewer = newReport({DATATYPE_LONG});
  attachWindow(viewer);
  viewer->table->owningWindow = ownerWindow;
  PoolStats before{};
  shPoolGetStats(viewerHeap, &before);
  void* value = longValue(42);
  // The value lies in the viewer's pool while the row belongs to the owner's. It cannot simply be
  // hung into the row, so the pointer returned need not be the one passed in.
  void* stored = tblSetValue(viewer, 0, 1, value);
  heap = ownHeap;

  PoolStats after{};
  shPoolGetStats(viewerHeap, &after);
  // The count was taken before the value was allocated, so equality means that the viewer's piece
  // was freed after the edit.
  EXPECT_EQ(after.livePieces, before.livePieces);
  // The result is the owner's own piece, which stays valid when the viewer's pool is destroyed.
  EXPECT_EQ(stored, rowSlot(owner->table->primary.rows[0], 1));
  EXPECT_EQ(longAt(stored), 42);
  EXPECT_EQ(longAt(owner->table->primary.rows[0]->status->originals[1]), 1);
  EXPECT_EQ(owner->table->primary.rows[0]->status->flags, ROWFLAG_MODIFIED);
  // Must happen inside the test, as TearDown destroys only the fixture's pool and then expects no
  // block left. The viewer's window survives its report, but recordingProc does not read the
  // window long.
  shPoolDestroy(viewerHeap);
}

TEST_F(RowWindowTest, ResetEmptiesTheControlAndScrollsToTheTop) {
  ReportObject* report = newReport({DATATYPE_LONG});
  HWND window = attachWindow(report);
  gfRowSetListFresh(report);
  uint32_t baseline = livePieces();
  for (int32_t row = 0; row < 10; ++row) tblStoreValue(report, row, 1, longValue(row));
  // Hangs an extra piece on one view state; the baseline check below fails if the reset frees the
  // view state without it.
  report->table->primary.rows[3]->status->views[0]->groupBands =
      static_cast<GroupBandRecord*>(shPoolAlloc(heap, 16, kRowTag));
  report->table->currentRow = 4;
  report->table->firstRowOnPage = 6;
  uint32_t generation = report->dataGeneration;

  EXPECT_EQ(tblReset(report), 1);
  // Resetting raises the generation by one, so code that remembers the old number can tell that
  // the rows were replaced.
  EXPECT_EQ(report->dataGeneration, generation + 1);
  EXPECT_EQ(report->table->primary.count, 0);
  EXPECT_EQ(report->table->currentRow, -1);
  EXPECT_EQ(report->table->firstRowOnPage, -1);
  EXPECT_EQ(livePieces(), baseline);
  // One message in all: the window is still alive, so no destroy message is among them.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].window, window);
  EXPECT_EQ(received[0].message, WM_VSCROLL);
  EXPECT_EQ(received[0].wParam, SB_TOP);
}

// Rows shared with a second control carry a view state for it in the
// owner's pool; the group values the second control hangs on its views live
// in its own pool and are freed through it while it lives, and its view
// states still go once it is gone.
TEST_F(RowWindowTest, ViewStatesOfSharingControlsAreFreedByViewIndex) {
  ReportObject* primary = newReport({DATATYPE_LONG});
  attachWindow(primary);
  PoolHeap* ownHeap = heap;
  PoolHeap* secondaryHeap = shPoolCreate(0);
  heap = secondaryHeap;
  ReportObject* secondary = newReport({DATATYPE_LONG});
  HWND secondaryWindow = attachWindow(secondary);
  // The secondary has a group and the primary has none, so their view states differ in size. This
  // is what the size check further down relies on.
  secondary->groups = zeroed<GroupRecord>(groupRecordSize(0));
  secondary->groupCount = 1;
  heap = ownHeap;
  // The index says which entry of a row's views belongs to this control: 0 is the owner's, 1 the
  // secondary's.
  secondary->table->viewIndex = 1;
  secondary->table->owningWindow = primary->window;
  primary->table->viewCount = 2;
  primary->table->shareList = shListCreate(heap, kDefinitionTag);
  // The list stores window handles in place of pointers, so its entries must not be dereferenced
  // or freed.
  shListAppend(primary->table->shareList, reinterpret_cast<void*>(static_cast<uintptr_t>(secondaryWindow)));
  gfRowSetListFresh(primary);
  uint32_t baseline = livePieces();

  for (int32_t row = 0; row < 3; ++row) tblStoreValue(primary, row, 1, longValue(row));
  EXPECT_EQ(secondary->table->primary.count, 3);
  // Both tables point to the same array. The secondary's copy of the buffer is a view and does not
  // own the rows.
  EXPECT_EQ(secondary->table->primary.rows, primary->table->primary.rows);
  PoolStats withoutValues{};
  // Taken before the group values are added, as the count to compare with after one row is
  // deleted.
  shPoolGetStats(secondaryHeap, &withoutValues);
  for (int32_t row = 0; row < 3; ++row) {
    RowViewState* state = primary->table->primary.rows[row]->status->views[1];
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->owningWindow, secondaryWindow);
    EXPECT_EQ(state->top, row * kDetailHeight);
    // Two pieces for each row, the block and its one number, both from the secondary's pool: six
    // in total.
    auto* values = static_cast<AggregateValues*>(
        shPoolAlloc(secondaryHeap, offsetof(AggregateValues, values) + sizeof(void*), kRowTag));
    values->count = 1;
    values->shares = 0;
    values->values[0] = shPoolAlloc(secondaryHeap, sizeof(double), kRowTag);
    state->groupValues[0] = values;
  }

  // A row made for every view gets each view's state from its own control.
  tblGrowRowArray(primary, &primary->table->filtered, 0);
  tblNewRowRecord(primary, primary->table->filtered.rows, 0);
  primary->table->filtered.count = 1;
  RowViewState* secondaryView = primary->table->filtered.rows[0]->status->views[1];
  EXPECT_EQ(secondaryView->owningWindow, secondaryWindow);
  // Room for one group value proves that the size came from the secondary's groups, since the
  // primary has none.
  EXPECT_GE(shPoolPieceSize(heap, secondaryView), rowViewStateSize(1));
  EXPECT_EQ(primary->table->filtered.rows[0]->status->views[0]->owningWindow, primary->window);

  // There is no update table, so the row is freed at once and the secondary's two pieces go with
  // it.
  tblDeleteRowToBuffer(primary, 0, 0);
  PoolStats afterDelete{};
  shPoolGetStats(secondaryHeap, &afterDelete);
  // Two rows remain with two pieces each.
  EXPECT_EQ(afterDelete.livePieces, withoutValues.livePieces + 4);

  // The secondary and its pool go without detaching: the views still go.
  DestroyWindow(secondaryWindow);
  shPoolDestroy(secondaryHeap);
  // The group values in the remaining view states point into a pool that is gone. The window
  // handle in each state is what shows that they must not be followed; the states themselves lie
  // in the owner's pool and are still freed.
  tblFreeAllRows(primary, 0);
  EXPECT_EQ(livePieces(), baseline);
}

class NestedRowsTest : public RowWindowTest {
 public:
  // A parent with a nested report object in its detail band and a child
  // instance showing it; each parent row gets its own child rows.
  void build(int32_t parentRows, int32_t childRowsPerRow) {
    parent = newReport({DATATYPE_LONG});
    attachWindow(parent);
    // Marks the parent as a report with nested objects; the link set up next carries the list of
    // its child instances.
    parent->modeFlags |= MODE_HAS_NESTED;
    parent->nestedLink = zeroed<NestedLink>();
    parent->nestedLink->top = parent;
    parent->nestedLink->childList = shListCreate(heap, kDefinitionTag);
    object = zeroed<NestedReportObject>();
    object->head.kind = KIND_REPORT;
    object->head.band = parent->detail;
    object->number = 1;
    // The nested object is the single one in the detail band, so it is both first and last.
    parent->detail->firstObject = parent->detail->lastObject = &object->head;

    child = newReport({DATATYPE_LONG});
    childWindow = attachWindow(child);
    child->nestedLink = zeroed<NestedLink>();
    // The child's link names its parent, the topmost report and the object it stands for, while
    // the parent's own link above names itself as top.
    child->nestedLink->parent = parent;
    child->nestedLink->top = parent;
    child->nestedLink->object = &object->head;
    gfRowSetListFresh(parent);
    gfRowSetListFresh(child);
    // Counts both reports, their links and the child list, but none of the rows made below.
    baseline = livePieces();

    for (int32_t row = 0; row < parentRows; ++row) {
      tblStoreValue(parent, row, 1, longValue(row));
      for (int32_t childRow = 0; childRow < childRowsPerRow; ++childRow) {
        // The child has one live table, so the rows for each parent row are built there and then
        // moved into a state of their own.
        tblStoreValue(child, childRow, 1, longValue(childRow));
      }
      auto* state = static_cast<NestedRowState*>(shPoolAlloc(heap, sizeof(NestedRowState), kRowTag));
      std::memset(state, 0, sizeof(NestedRowState));
      state->child = child;
      state->object = &object->head;
      state->parentRow = row;
      state->bandCode = NESTBAND_DETAIL;
      // Copies the buffer record, not the rows. Emptying the child's table on the next line leaves
      // the state as their one holder and lets the following parent row start from nothing;
      // otherwise its stores would change the rows already put away.
      state->primary = child->table->primary;
      child->table->primary = RowBuffer{};
      auto* list = static_cast<NestedChildList*>(
          shPoolAlloc(heap, offsetof(NestedChildList, states) + sizeof(NestedRowState*), kRowTag));
      list->count = 1;
      list->states[0] = state;
      // Hands the list to the parent's row and returns the code of the band whose slot was used.
      EXPECT_EQ(gfNestSetRowSlot(parent, parent->detail, row, list), NESTBAND_DETAIL);
    }
  }

  ReportObject* parent = nullptr;
  ReportObject* child = nullptr;
  HWND childWindow = 0;
  NestedReportObject* object = nullptr;
  uint32_t baseline = 0;
};

TEST_F(NestedRowsTest, EnteringARowShowsItsChildRowsAndLeavingClearsThem) {
  build(2, 3);
  ReportObject* entered = gfEnterNestedRow(parent, 0, 1, parent->detail, &object->head);
  ASSERT_EQ(entered, child);
  // Entering puts the stored buffer of three rows into the child's table, which build had left
  // empty.
  EXPECT_EQ(child->table->primary.count, 3);
  EXPECT_EQ(gfEnterNestedRow(parent, 0, 0, parent->detail, &object->head), nullptr);
  EXPECT_EQ(gfEnterNestedRow(parent, 1, 1, parent->detail, &object->head), nullptr);
  gfLeaveNestedRow(child);
  EXPECT_EQ(child->table->primary.count, 0);
  // Leaving clears the array pointer as well as the count, so later stores to the child cannot
  // reach the rows of the parent row just left.
  EXPECT_EQ(child->table->primary.rows, nullptr);
  EXPECT_EQ(gfEnterNestedRow(parent, 0, 2, parent->detail, &object->head), nullptr);
  tblFreeAllRows(parent, 0);
}

TEST_F(NestedRowsTest, FreeingTheParentsRowsFreesEveryChildRowStateAndTheChildOnce) {
  build(3, 4);
  tblFreeAllRows(parent, 0);
  // The pointer is cleared along with the list, so a later free does not meet a list that is gone.
  EXPECT_EQ(parent->nestedLink->childList, nullptr);
  EXPECT_FALSE(IsWindow(childWindow));
  int destroyed = 0;
  // The comparison adds 1 for each destroy message to the child's window. Three states name the
  // same child, so a free per state would attempt it three times.
  for (const Received& message : received) destroyed += message.message == WM_DESTROY && message.window == childWindow;
  EXPECT_EQ(destroyed, 1);
  // The child list, created before the baseline, went too.
  EXPECT_EQ(livePieces(), baseline - 1);
}

// Every header level shares one slot of a row's block: the states of a
// second level's objects outlive the freeing of the first level's.
TEST_F(NestedRowsTest, HeaderLevelsSharingASlotAreAllFreed) {
  build(1, 2);
  // Clears what build stored, because this test needs the parent and its link but sets up a row of
  // its own.
  tblFreeAllRows(parent, 0);
  baseline = livePieces();
  BandRecord* levels[2] = {zeroed<BandRecord>(), zeroed<BandRecord>()};
  // The bands form a chain from level 0 to level 1, and the parent's header points to its start.
  levels[0]->next = levels[1];
  levels[1]->level = 1;
  parent->header = levels[0];
  tblStoreValue(parent, 0, 1, nullptr);
  auto* list = static_cast<NestedChildList*>(
      shPoolAlloc(heap, offsetof(NestedChildList, states) + 2 * sizeof(NestedRowState*), kRowTag));
  list->count = 2;
  for (int16_t level = 0; level < 2; ++level) {
    auto* nested = zeroed<NestedReportObject>();
    nested->head.kind = KIND_REPORT;
    nested->head.band = levels[level];
    nested->number = static_cast<int16_t>(level + 1);
    levels[level]->firstObject = &nested->head;
    auto* state = static_cast<NestedRowState*>(shPoolAlloc(heap, sizeof(NestedRowState), kRowTag));
    std::memset(state, 0, sizeof(NestedRowState));
    // The child stays null here: the states stand for objects without a running child instance,
    // and freeing has to cope with that.
    state->object = &nested->head;
    state->bandCode = NESTBAND_HEADER;
    // Both states go into one list, in the order of their levels.
    list->states[level] = state;
  }
  baseline += 4;  // the two objects (definition) and the two levels
  // The slot is set through the second level's band, yet the list also holds the state of the
  // first, as both levels use the same slot.
  EXPECT_EQ(gfNestSetRowSlot(parent, levels[1], 0, list), NESTBAND_HEADER);
  tblFreeAllRows(parent, 0);
  // The list, its two states and the row must be gone, while the bands and objects counted above
  // stay.
  EXPECT_EQ(livePieces(), baseline);
}

}  // namespace
