// Dependency lists turned into repaints of a real control window: the update
// region after a change on one row, after a clock tick and while redraw is
// deferred; and the lists themselves as objects are registered and removed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control/view/row_geometry.h"
#include "data/row_records.h"
#include "data/tests/adopt_data_rows.h"
#include "engine/engine_module.h"
#include "expr/dependencies/dependencies.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "model/util/object_walk.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "render/layout_recalc.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Compiles a small report, ties it to a real window and checks which pixels become invalid when
// its dependency lists are fired. SetUp lays the report out and leaves the window fully valid, so
// each test starts with an empty update region. A test then invalidates through one list, calls
// takeUpdate to move the result into the shared region, and examines that region with covers or
// GetRgnBox. The last two tests look at the lists themselves, counting nodes before and after
// registration and removal.
constexpr const char* kClassName = "gfDependencyTest";
constexpr int kHeaderHeight = 30;  // pixels
constexpr int kRowHeight = 20;

// Columns x and y; the detail shows x and a compute reading the previous
// row's y and one showing the current row; the header sums x over all rows
// and shows today's date beside y.
constexpr const char* kSource =
    "release 6;\r\n"
    "gridform(units=1)\r\n"
    "header(height=30)\r\n"
    "detail(height=20)\r\n"
    "table(column=(type=number name=x dbname=\"t.x\") column=(type=number name=y dbname=\"t.y\"))\r\n"
    "column(band=detail id=1 name=shown x=\"10\" y=\"2\" width=\"50\" height=\"16\")\r\n"
    "compute(band=detail name=previous x=\"100\" y=\"2\" width=\"50\" height=\"16\" expression=\"y[-1]\")\r\n"
    "compute(band=header name=total x=\"10\" y=\"5\" width=\"60\" height=\"20\" expression=\"sum(x for all)\")\r\n"
    "text(band=header name=date x=\"100\" y=\"5\" width=\"60\" height=\"20\" text=\"~tstring(today()) + string(y)\")\r\n"
    "compute(band=detail name=marker x=\"200\" y=\"2\" width=\"20\" height=\"16\" expression=\"currentrow()\")\r\n"
    "data(1 1 2 2 3 3 4 4 5 5 6 6)\r\n";

class DependencyRepaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfEngineRegister();
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = DefWindowProc;
    // Room for the report pointer that SetWindowLong stores at offset 0 below.
    windowClass.cbWndExtra = 4;
    windowClass.lpszClassName = kClassName;
    // The class is not unregistered between tests, so later registrations fail and CreateWindow
    // uses the class from the first; the result is therefore not checked.
    RegisterClass(&windowClass);
    char error[256] = "";
    report = gfCompile(kSource, error, nullptr);
    ASSERT_NE(report, nullptr) << error;
    adoptDataRows(report);
    window = CreateWindow(kClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(report));
    report->window = window;
    // The window procedure is DefWindowProc, which knows nothing of the report, so the client size
    // and the detail's top are set by hand, before the layout that follows them.
    report->clientWidth = 400;
    report->clientHeight = 300;
    report->detail->topY = kHeaderHeight;
    gfLayoutRecalc(report, 0);
    gfVisibleRows(report);
    region = CreateRectRgn(0, 0, 0, 0);
    // A newly shown window is invalid as a whole; without this the first takeUpdate would report
    // everything.
    ValidateRect(window, nullptr);
  }

  // Runs even when an assertion ended SetUp early, hence the checks for a missing window or
  // report. The window goes first, as it still holds the pointer to the report.
  void TearDown() override {
    DeleteObject(region);
    if (window != 0) DestroyWindow(window);
    if (report != nullptr) shPoolDestroy(report->heap);
  }

  ObjectRecord* named(const char* name) {
    std::pair<const char*, ObjectRecord*> search{name, nullptr};
    // The lambda captures nothing, so the wanted name and the result travel together through the
    // argument; the result stays null when no object has the name.
    forEachObject(report, &search, [](ReportObject*, ObjectRecord* object, void* argument) {
      auto* wanted = static_cast<std::pair<const char*, ObjectRecord*>*>(argument);
      if (object->name == nullptr || std::string(object->name) != wanted->first) return 0;
      wanted->second = object;
      return 1;
    }, 0);
    return search.second;
  }

  // The update region since the last call, then validated.
  HRGN takeUpdate() {
    GetUpdateRgn(window, region, FALSE);
    ValidateRect(window, nullptr);
    return region;
  }

  // Tests the region as the last takeUpdate left it, so that call has to come first.
  bool covers(int x, int y) const { return PtInRegion(region, x, y) != 0; }
  // The middle of a row, counted from 0: row 3 gives 30 + 3 * 20 + 10 = 100, inside the 92 to 108
  // that an object with y=2 and height=16 covers there.
  static int rowY(int row) { return kHeaderHeight + row * kRowHeight + 10; }

  ReportObject* report = nullptr;
  HWND window = 0;
  HRGN region = 0;
};

// Counts instead of stopping at the first match, so that an answer of 1 also rules out a duplicate
// node.
int nodesOf(const ExprDependency* list, const ObjectRecord* object) {
  int count = 0;
  for (; list != nullptr; list = list->next) count += list->object == object ? 1 : 0;
  return count;
}

TEST_F(DependencyRepaintTest, AChangeOnOneRowRepaintsWhatShowsTheColumnOnThatRowOnly) {
  // All six data rows, 0 to 5, must be on the page, or the checks on row 3 and its neighbours
  // would prove nothing.
  ASSERT_GE(report->table->lastRowOnPage, 5);
  gfInvalidateDependents(report, report->table->columns[1].dependents, 3);
  takeUpdate();
  EXPECT_TRUE(covers(30, rowY(3)));    // the shown column on row 3
  EXPECT_FALSE(covers(30, rowY(2)));   // not on the rows beside it
  EXPECT_FALSE(covers(30, rowY(4)));
  EXPECT_FALSE(covers(120, rowY(3)));  // nor the compute reading y
  RECT box{};
  GetRgnBox(region, &box);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.right, 60);
  EXPECT_EQ(box.top, kHeaderHeight + 3 * kRowHeight + 2);
  EXPECT_EQ(box.bottom, kHeaderHeight + 3 * kRowHeight + 2 + 16);
}

TEST_F(DependencyRepaintTest, ARowCountChangeRepaintsTheHeaderTotalOnce) {
  gfInvalidateDependents(report, report->table->rowCountDependents, -1);
  takeUpdate();
  RECT box{};
  // The box encloses the whole update region, so matching the total's own rectangle, 10 to 70 by 5
  // to 25, also shows that nothing outside it was touched.
  GetRgnBox(region, &box);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 5);
  EXPECT_EQ(box.right, 70);
  EXPECT_EQ(box.bottom, 25);
}

TEST_F(DependencyRepaintTest, AChangeReadByAnotherRowRepaintsTheWholeWindow) {
  // Column 2 is y, which the compute y[-1] reads from the row before: a change on row 3 shows on
  // another row, so one row's rectangle is not enough.
  gfInvalidateDependents(report, report->table->columns[2].dependents, 3);
  takeUpdate();
  RECT box{};
  GetRgnBox(region, &box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 400);
  EXPECT_EQ(box.bottom, 300);
}

TEST_F(DependencyRepaintTest, TheClockRepaintsWhatShowsTodayAndASplitWindowRepaintsBothPanes) {
  gfInvalidateDependents(report, report->clockDependents, -1);
  takeUpdate();
  EXPECT_TRUE(covers(120, 15));
  // This point lies in the header's total, which does not depend on the date.
  EXPECT_FALSE(covers(30, 15));
  report->splitX = 200;
  gfExprInvalidateObject(report, named("shown"), 1, 0);
  takeUpdate();
  EXPECT_TRUE(covers(30, rowY(1)));
  RECT box{};
  GetRgnBox(region, &box);
  // In the left pane the column ends at 60, so a right edge beyond 210 can only come from the
  // second pane.
  EXPECT_GT(box.right, 200 + 10);  // the same rectangle in the right pane
}

TEST_F(DependencyRepaintTest, NothingIsInvalidatedWhileRedrawIsDeferred) {
  report->stateFlags |= STATE_REDRAW_OFF;
  gfInvalidateDependents(report, report->table->columns[1].dependents, 3);
  gfInvalidateDependents(report, report->table->columns[2].dependents, 3);
  gfExprInvalidateAll(report);
  // Covers all three calls above: the one-row case, the whole-window case and the unconditional
  // one.
  EXPECT_EQ(GetUpdateRgn(window, region, FALSE), NULLREGION);
  report->stateFlags &= ~STATE_REDRAW_OFF;
  gfExprInvalidateAll(report);
  takeUpdate();
  EXPECT_TRUE(covers(30, rowY(0)));
  EXPECT_TRUE(covers(120, rowY(5)));
}

TEST_F(DependencyRepaintTest, RegisteringObjectsInTurnKeepsOneNodeEachAndRemovalClearsEveryList) {
  ObjectRecord* shown = named("shown");
  ObjectRecord* total = named("total");
  // A reference to the list head, not a copy, so the later checks see the head as registration and
  // removal leave it.
  ExprDependency*& xList = report->table->columns[1].dependents;
  ASSERT_EQ(nodesOf(xList, shown), 1);
  ObjectRecord* previous = named("previous");
  ExprDependency*& yList = report->table->columns[2].dependents;
  ObjectRecord* date = named("date");
  // y's list holds both; each registration in turn finds the other first.
  gfRegisterObjectDependencies(report, previous);
  gfRegisterObjectDependencies(report, date);
  gfRegisterObjectDependencies(report, previous);
  gfRegisterObjectDependencies(report, shown);
  gfRegisterObjectDependencies(report, total);
  EXPECT_EQ(nodesOf(yList, previous), 1);
  EXPECT_EQ(nodesOf(yList, date), 1);
  // One object can be on several lists at once: the date text is on y's list and on this one.
  EXPECT_EQ(nodesOf(report->bandRowsDependents, date), 1);
  EXPECT_EQ(nodesOf(xList, shown), 1);
  EXPECT_EQ(nodesOf(report->table->rowCountDependents, total), 1);

  // Taken just before the removal, so that the lower count of live pieces afterwards shows the
  // nodes were freed and not merely unlinked.
  PoolStats before{};
  shPoolGetStats(report->heap, &before);
  gfExprRemoveDependencies(report, total);
  gfExprRemoveDependencies(report, nullptr);
  EXPECT_EQ(nodesOf(report->table->rowCountDependents, total), 0);
  EXPECT_EQ(nodesOf(xList, shown), 1);
  // Each remaining node must be the previous of its successor, and the head must have none; a
  // removal that mended only the forward links would fail here.
  for (const ExprDependency* node = xList; node != nullptr; node = node->next) {
    if (node->next != nullptr) {
      EXPECT_EQ(node->next->previous, node);
    }
  }
  EXPECT_EQ(xList->previous, nullptr);
  PoolStats after{};
  shPoolGetStats(report->heap, &after);
  EXPECT_LT(after.livePieces, before.livePieces);
}

TEST_F(DependencyRepaintTest, RemovingAnObjectTakesItOffTheCurrentRowList) {
  ObjectRecord* marker = named("marker");
  ASSERT_EQ(nodesOf(report->currentRowDependents, marker), 1);
  gfExprRemoveDependencies(report, marker);
  // The marker was the only object on this list, so its removal has to reset the head pointer
  // itself.
  EXPECT_EQ(report->currentRowDependents, nullptr);
}

}  // namespace
