// Controls sharing one set of rows, each with a real window and a pool of its
// own: attaching and detaching with the views renumbered, per-view states
// and selection, the primary going away, and group values freed only
// through the control that owns them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "data/row_buffers.h"
#include "data/row_release.h"
#include "data/row_set_list.h"
#include "data/row_values.h"
#include "data/sharing/data_sharing.h"
#include "data/sharing/share_access.h"
#include "data/sharing/share_attach.h"
#include "data/tests/row_fixture.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/dependencies/dependencies.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "runtime/containers/list.h"

namespace {

constexpr const char* kClassName = "gfSharingTest";
constexpr int kViewSelected = 0x80;  // RowViewState::viewFlags

class SharingTest : public RowStoreTest {
 public:
  void SetUp() override {
    RowStoreTest::SetUp();
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.cbWndExtra = 4;
    windowClass.lpszClassName = kClassName;
    RegisterClass(&windowClass);
  }

  void TearDown() override {
    for (HWND window : windows) {
      if (IsWindow(window)) DestroyWindow(window);
    }
    for (PoolHeap* pool : pools) shPoolDestroy(pool);
    RowStoreTest::TearDown();
  }

  // A control with its window, in the fixture's pool or, with `ownPool`, in
  // a new pool of its own.
  ReportObject* control(std::initializer_list<uint8_t> types, bool ownPool = true) {
    PoolHeap* fixtureHeap = heap;
    if (ownPool) {
      heap = shPoolCreate(0);
      pools.push_back(heap);
    }
    ReportObject* report = newReport(types);
    heap = fixtureHeap;
    HWND window = CreateWindow(kClassName, "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
    SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(report));
    report->window = window;
    report->clientHeight = 100;
    windows.push_back(window);
    return report;
  }

  // Gives `report` one group level, as its compile would.
  static void giveGroupLevel(ReportObject* report) {
    report->groups = static_cast<GroupRecord*>(shPoolAlloc(report->heap, groupRecordSize(0), kDefinitionTag));
    std::memset(report->groups, 0, groupRecordSize(0));
    report->groupCount = 1;
  }

  // Hangs a group value of the pool of `report` (which has a group level) on
  // each of its views of the primary's rows that has none yet.
  static void hangGroupValues(ReportObject* report, ReportObject* primary) {
    for (int32_t row = 0; row < primary->table->primary.count; ++row) {
      RowViewState* state = primary->table->primary.rows[row]->status->views[report->table->viewIndex];
      if (state->groupValues[0] != nullptr) continue;
      auto* values = static_cast<AggregateValues*>(
          shPoolAlloc(report->heap, offsetof(AggregateValues, values) + sizeof(void*), kRowTag));
      values->count = 1;
      values->shares = 0;
      values->values[0] = shPoolAlloc(report->heap, sizeof(double), kRowTag);
      state->groupValues[0] = values;
    }
  }

  static uint32_t piecesOf(PoolHeap* pool) {
    PoolStats stats{};
    shPoolGetStats(pool, &stats);
    return stats.livePieces;
  }

  ReportObject* primaryWithRows(int32_t rows) {
    ReportObject* primary = control({DATATYPE_LONG, DATATYPE_DATETIME}, false);
    gfRowSetListFresh(primary);
    for (int32_t row = 0; row < rows; ++row) tblStoreValue(primary, row, 1, longValue(row));
    return primary;
  }

  std::vector<HWND> windows;
  std::vector<PoolHeap*> pools;
};

RowViewState* viewOf(ReportObject* primary, int32_t row, int view) {
  return primary->table->primary.rows[row]->status->views[view];
}

TEST_F(SharingTest, DetachingTheMiddleSecondaryRenumbersTheLastAndKeepsEveryRowsStates) {
  ReportObject* primary = primaryWithRows(4);
  ReportObject* first = control({DATATYPE_LONG, DATATYPE_DATETIME});
  ReportObject* middle = control({DATATYPE_LONG, DATATYPE_DATETIME});
  ReportObject* last = control({DATATYPE_LONG, DATATYPE_DATETIME});
  for (ReportObject* secondary : {first, middle, last}) {
    ASSERT_EQ(shareData(primary->window, secondary->window), 0);
  }
  EXPECT_EQ(primary->table->viewCount, 4);
  EXPECT_EQ(last->table->viewIndex, 3);
  EXPECT_EQ(last->table->primary.rows, primary->table->primary.rows);
  EXPECT_EQ(last->table->primary.count, 4);
  std::vector<RowViewState*> lastStates;
  for (int32_t row = 0; row < 4; ++row) {
    RowViewState* state = viewOf(primary, row, 3);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->owningWindow, last->window);
    EXPECT_EQ(state->top, row * kDetailHeight);  // laid out in the last control's view
    lastStates.push_back(state);
  }
  // Selection is per view: row 1 selected in the first secondary only.
  viewOf(primary, 1, 1)->viewFlags |= kViewSelected;
  for (int view : {0, 2, 3}) EXPECT_EQ(viewOf(primary, 1, view)->viewFlags & kViewSelected, 0) << view;

  EXPECT_EQ(gfShareStop(middle->window), 0);
  EXPECT_EQ(primary->table->viewCount, 3);
  EXPECT_EQ(first->table->viewIndex, 1);
  EXPECT_EQ(last->table->viewIndex, 2);
  EXPECT_EQ(shListCount(primary->table->shareList), 2u);
  for (int32_t row = 0; row < 4; ++row) {
    EXPECT_EQ(viewOf(primary, row, 2), lastStates[row]) << row;
    EXPECT_EQ(viewOf(primary, row, 3), nullptr) << row;
    EXPECT_EQ(viewOf(primary, row, 1)->owningWindow, first->window) << row;
  }
  EXPECT_NE(viewOf(primary, 1, 1)->viewFlags & kViewSelected, 0);
  EXPECT_EQ(viewOf(primary, 1, 2)->viewFlags & kViewSelected, 0);
  EXPECT_EQ(middle->table->owningWindow, 0);
  EXPECT_EQ(middle->table->viewIndex, 0);
  EXPECT_EQ(middle->table->primary.count, 0);
  EXPECT_EQ(middle->table->primary.rows, nullptr);

  // A row appended now gets a state for each remaining view.
  tblStoreValue(primary, 4, 1, longValue(4));
  EXPECT_EQ(last->table->primary.count, 5);
  EXPECT_EQ(viewOf(primary, 4, 2)->owningWindow, last->window);
  EXPECT_EQ(viewOf(primary, 4, 1)->owningWindow, first->window);
}

TEST_F(SharingTest, SharingRefusesWhatCannotShareAndAttachesToTheOwnerOfTheRows) {
  ReportObject* primary = primaryWithRows(2);
  ReportObject* dated = control({DATATYPE_LONG, DATATYPE_DATE});
  ReportObject* wider = control({DATATYPE_LONG, DATATYPE_DATETIME, DATATYPE_LONG});
  ReportObject* texts = control({DATATYPE_CHAR, DATATYPE_DATETIME});
  ReportObject* later = control({DATATYPE_LONG, DATATYPE_DATETIME});
  struct Case {
    HWND primary;
    HWND secondary;
    int expected;
  };
  for (Case c : {Case{primary->window, primary->window, -5}, Case{primary->window, 0x7777, -5},
                 Case{0x7777, dated->window, -5}, Case{primary->window, wider->window, -2},
                 Case{primary->window, texts->window, -5}}) {
    EXPECT_EQ(shareData(c.primary, c.secondary), c.expected) << c.primary << " " << c.secondary;
  }
  EXPECT_EQ(primary->table->shareList, nullptr);
  EXPECT_EQ(primary->table->viewCount, 1);

  // A date column shares with a datetime column.
  EXPECT_EQ(shareData(primary->window, dated->window), 0);
  EXPECT_EQ(dated->table->viewIndex, 1);
  EXPECT_EQ(shareData(primary->window, dated->window), 0);  // again: nothing changes
  EXPECT_EQ(primary->table->viewCount, 2);
  // Sharing with a secondary attaches to its primary.
  EXPECT_EQ(shareData(dated->window, later->window), 0);
  EXPECT_EQ(later->table->owningWindow, primary->window);
  EXPECT_EQ(later->table->viewIndex, 2);
  EXPECT_EQ(gfShareDataObject(later), primary->table);
  EXPECT_EQ(gfShareControlObject(later), later->table);
  EXPECT_EQ(gfShareStop(0x7777), -5);
}

TEST_F(SharingTest, TheControlsOwnRowsGoWhenItBecomesASecondary) {
  ReportObject* primary = primaryWithRows(2);
  ReportObject* secondary = control({DATATYPE_LONG, DATATYPE_DATETIME});
  gfRowSetListFresh(secondary);
  const uint32_t empty = piecesOf(secondary->heap);
  PoolHeap* fixtureHeap = heap;
  heap = secondary->heap;
  for (int32_t row = 0; row < 3; ++row) tblStoreValue(secondary, row, 1, longValue(row));
  heap = fixtureHeap;
  ASSERT_EQ(shareData(primary->window, secondary->window), 0);
  EXPECT_EQ(secondary->table->primary.count, 2);
  EXPECT_EQ(piecesOf(secondary->heap), empty);
}

TEST_F(SharingTest, DestroyingThePrimaryLeavesTheSecondariesEmptyWithNothingLeaked) {
  ReportObject* primary = primaryWithRows(3);
  const uint32_t primaryBefore = livePieces();
  ReportObject* first = control({DATATYPE_LONG, DATATYPE_DATETIME});
  ReportObject* second = control({DATATYPE_LONG, DATATYPE_DATETIME});
  giveGroupLevel(first);
  // A first share makes what the control keeps for good (its symbols).
  ASSERT_EQ(shareData(primary->window, first->window), 0);
  gfShareStop(first->window);
  ASSERT_EQ(livePieces(), primaryBefore);
  const uint32_t firstBefore = piecesOf(first->heap);
  ASSERT_EQ(shareData(primary->window, first->window), 0);
  ASSERT_EQ(shareData(primary->window, second->window), 0);
  hangGroupValues(first, primary);
  ASSERT_GT(piecesOf(first->heap), firstBefore + 1);

  // What the control window does as it is destroyed.
  EXPECT_EQ(gfShareStop(primary->window), 0);
  for (ReportObject* secondary : {first, second}) {
    EXPECT_EQ(secondary->table->primary.count, 0);
    EXPECT_EQ(secondary->table->primary.rows, nullptr);
    EXPECT_EQ(secondary->table->owningWindow, 0);
    EXPECT_EQ(secondary->table->viewIndex, 0);
  }
  EXPECT_EQ(primary->table->shareList, nullptr);
  EXPECT_EQ(primary->table->viewCount, 1);
  EXPECT_EQ(livePieces(), primaryBefore);
  EXPECT_EQ(piecesOf(first->heap), firstBefore);
}

TEST_F(SharingTest, ASecondaryWhosePrimaryWindowDiedIsLeftWithoutRows) {
  ReportObject* primary = primaryWithRows(2);
  ReportObject* secondary = control({DATATYPE_LONG, DATATYPE_DATETIME});
  ASSERT_EQ(shareData(primary->window, secondary->window), 0);
  DestroyWindow(primary->window);
  EXPECT_EQ(gfShareDataObject(secondary), nullptr);
  EXPECT_EQ(gfShareStop(secondary->window), 0);
  EXPECT_EQ(secondary->table->primary.rows, nullptr);
  EXPECT_EQ(secondary->table->owningWindow, 0);
  EXPECT_EQ(gfShareDataObject(secondary), secondary->table);
}

// A secondary gone without detaching (its pool destroyed) leaves a
// share-list handle that another control's window may come to carry;
// freeing the rows must not reach the dead control's group values through
// that other control.
TEST_F(SharingTest, GroupValuesAreFreedOnlyThroughTheControlThatOwnsTheView) {
  ReportObject* primary = primaryWithRows(3);
  ReportObject* gone = control({DATATYPE_LONG, DATATYPE_DATETIME});
  giveGroupLevel(gone);
  ASSERT_EQ(shareData(primary->window, gone->window), 0);
  hangGroupValues(gone, primary);
  ReportObject* impostor = control({DATATYPE_LONG, DATATYPE_DATETIME});
  giveGroupLevel(impostor);
  impostor->table->viewIndex = 1;
  const uint32_t impostorPieces = piecesOf(impostor->heap);
  // The handle in the share list now names the impostor's window.
  ShList* list = primary->table->shareList;
  shListFirst(list);
  shListRemoveCurrent(list);
  shListAppend(list, gfShareListItem(impostor->window));
  DestroyWindow(gone->window);
  // Its pool, and with it the group values, went with the control.
  PoolHeap* gonePool = gone->heap;
  pools.erase(std::find(pools.begin(), pools.end(), gonePool));
  shPoolDestroy(gonePool);

  tblFreeAllRows(primary, 0);
  EXPECT_EQ(piecesOf(impostor->heap), impostorPieces);
  EXPECT_EQ(primary->table->primary.count, 0);
}

// Each control that shows the rows has an object depending on column 1 that
// also reads other rows, so a change there repaints its whole window.
TEST_F(SharingTest, AChangeReachesEveryControlShowingTheRowsButTheSkippedOne) {
  ReportObject* primary = primaryWithRows(3);
  ReportObject* first = control({DATATYPE_LONG, DATATYPE_DATETIME});
  ReportObject* second = control({DATATYPE_LONG, DATATYPE_DATETIME});
  ASSERT_EQ(shareData(primary->window, first->window), 0);
  ASSERT_EQ(shareData(primary->window, second->window), 0);
  for (ReportObject* report : {primary, first, second}) {
    auto* reader = static_cast<ColumnObject*>(shPoolAlloc(report->heap, sizeof(ColumnObject), kDefinitionTag));
    std::memset(reader, 0, sizeof(ColumnObject));
    reader->head.kind = KIND_COLUMN;
    reader->head.band = report->detail;
    auto* node = static_cast<ExprDependency*>(shPoolAlloc(report->heap, sizeof(ExprDependency), kDefinitionTag));
    *node = ExprDependency{nullptr, nullptr, &reader->head, 0, DEPENDENCY_OTHER_ROW};
    report->table->columns[1].dependents = node;
    ShowWindow(report->window, SW_SHOW);
    ValidateRect(report->window, nullptr);
  }
  // Made through the first secondary, told to all but the second.
  gfShareNotifyChange(first->window, second->window, 1, 1);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(primary->window, &update, FALSE));
  EXPECT_TRUE(GetUpdateRect(first->window, &update, FALSE));
  EXPECT_FALSE(GetUpdateRect(second->window, &update, FALSE));
}

TEST_F(SharingTest, ValueHooksPassValuesThroughAndFreeInTheOwnersPool) {
  ReportObject* primary = primaryWithRows(1);
  ReportObject* secondary = control({DATATYPE_LONG, DATATYPE_DATETIME});
  primary->table->valueHook = 3;
  ASSERT_EQ(shareData(primary->window, secondary->window), 0);
  EXPECT_EQ(secondary->table->valueHook, 3);
  EXPECT_EQ(gfShareTakeValueFlag(secondary), 3);
  EXPECT_EQ(primary->table->valueHook, 0);

  void* value = longValue(9);
  EXPECT_EQ(gfShareValueIn(secondary, 1, 3, value), value);
  EXPECT_EQ(gfShareValueIn(secondary, 1, 3, nullptr), nullptr);
  EXPECT_EQ(gfShareValueOut(secondary, 1, 3, value), 1);
  RowRecord** rows = primary->table->primary.rows;
  void* old = rowSlot(rows[0], 1);
  EXPECT_EQ(gfShareStoreValue(secondary, 3, rows, 0, 1, value), 1);
  EXPECT_EQ(rowSlot(rows[0], 1), value);
  const uint32_t before = livePieces();
  gfShareFreeValue(secondary, 1, 3, old);
  gfShareFreeValue(secondary, 1, 3, nullptr);
  EXPECT_EQ(livePieces(), before - 1);
}

}  // namespace
