// The split pane and the bar children: where the control puts its bars,
// split box and size box unsplit and split, setting, removing and clamping
// the split, the split box's hit test and the tracking bar; and print
// preview, where a dragged thumb shows the page indicator and its release
// shows the page under it.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "control/view/row_rects.h"
#include "control/view/scroll_bars.h"
#include "control/view/split_pane.h"
#include "control/view/tests/view_fixture.h"
#include "control/view/view_styles.h"
#include "control/window/control_style.h"
#include "control/window/scroll_children.h"
#include "model/records/page_layout_fields.h"
#include "model/records/table_record.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "render/units.h"

namespace {

// Drives a control window through direct calls and scroll messages, then checks the report
// record's fields together with the rectangles of its child windows. One fixture shows a wide
// report with scroll children, the other a low window over a hand-made page table. Both build on
// the shared test base, change the record after the window is shown and then call
// gfUpdateScrollBars, so the scroll limits follow the changed record. Rectangles are compared in
// the control's client coordinates.
bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// All three bits matter to the fixture's show: it makes the scroll children only when the first
// two are set, and the vertical bar only with the third as well.
constexpr uint32_t kSplitStyle = GFCS_SCROLL_CHILDREN | WS_HSCROLL | WS_VSCROLL;

class Split : public ViewTest {
 protected:
  // Ten rows of a report 1000 pixels wide in a 400 x 200 split-scrolling
  // control: its bars take 17 pixels at the bottom and, with the vertical
  // bar shown, 18 at the right.
  ReportObject* splitReport() {
    ReportObject* r = rowsReport(10);
    window = show(r, 400, 200, kSplitStyle);
    // The width changes after show has laid the control out, so the bars have to be updated again
    // before scrollMaxX can reflect 1000 pixels.
    r->reportWidth = 1000;
    gfUpdateScrollBars(r);
    return r;
  }

  void expectChild(int id, RECT expected, const char* what) {
    const RECT actual = childRect(window, id);
    EXPECT_TRUE(sameRect(actual, expected)) << what << ": " << text(actual) << " instead of " << text(expected);
  }

  HWND window = 0;
};

TEST_F(Split, TheBarChildrenAreLaidOutUnsplitAndSplit) {
  ReportObject* r = splitReport();
  ASSERT_EQ(r->clientHeight, 184);
  ASSERT_EQ(r->clientWidth, 382);
  const int S = gfSplitBarWidth();
  expectChild(GF_CHILD_SPLIT_BOX, RECT{0, 184, S, 201}, "split box");
  // Neighbours share one pixel: the split box ends at S while this bar starts at S - 1, and it
  // ends at 383 while the vertical bar starts at 382.
  expectChild(GF_CHILD_HSCROLL_LEFT, RECT{S - 1, 184, 383, 201}, "left bar");
  expectChild(GF_CHILD_VSCROLL, RECT{382, -1, 399, 185}, "vertical bar");
  expectChild(GF_CHILD_SIZE_BOX, RECT{382, 184, 400, 202}, "size box");
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, GF_CHILD_HSCROLL_RIGHT)));
  EXPECT_EQ(r->scrollMaxX, 1000 - 382);

  // A split asked for at 100 is stored as 99, and the split box then starts at that stored
  // position.
  gfScrollSetSplit(r, 100);
  EXPECT_EQ(r->splitX, 99);
  expectChild(GF_CHILD_SPLIT_BOX, RECT{99, 184, 99 + S, 201}, "split box");
  expectChild(GF_CHILD_HSCROLL_LEFT, RECT{-1, 184, 100, 201}, "left bar");
  expectChild(GF_CHILD_HSCROLL_RIGHT, RECT{99 + S - 1, 184, 383, 201}, "right bar");
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, GF_CHILD_HSCROLL_RIGHT)));
  EXPECT_EQ(r->hPaneWidth, 99);
  // The two panes and the split box fill the client exactly: 99 + S + (382 - S - 99) = 382. Each
  // pane's scroll limit is the report width less that pane's own width.
  EXPECT_EQ(r->hPaneWidth2, 382 - S - 99);
  EXPECT_EQ(r->scrollMaxX, 1000 - 99);
  EXPECT_EQ(r->scrollMaxX2, 1000 - (382 - S - 99));
}

TEST_F(Split, SplittingKeepsTheRightPaneInPlaceAndRemovingReturnsTheCellLeft) {
  ReportObject* r = splitReport();
  const int S = gfSplitBarWidth();
  gfScrollSetSplit(r, 100);
  // The right pane begins at window x 99 + S. With the left pane unscrolled, that is also the
  // document position which was visible there, so the new pane starts from it.
  EXPECT_EQ(r->scrollX2, 100 + S - 1);
  EXPECT_EQ(gfUnitsDocToWindowX(r, 1, 200, 0), gfUnitsDocToWindowX(r, 0, 200, 0))
      << "the right pane shows what the left pane showed there";
  r->viewFlags |= VIEW_RIGHT_PANE;
  gfScrollSetSplit(r, 150);
  EXPECT_EQ(r->splitX, 149);
  EXPECT_EQ(r->scrollX2, 100 + S - 1) << "moving a split keeps the right pane's position";

  struct Removal {
    int32_t x;
  };
  // Positions at or outside either client edge remove the split: 0 and -20 on the left, 382 (the
  // client width) and 1000 on the right.
  for (const Removal& c : {Removal{0}, Removal{-20}, Removal{382}, Removal{1000}}) {
    // Splitting again and setting the flag gives every case something to undo; otherwise the later
    // ones would pass on the state left by the first.
    gfScrollSetSplit(r, 120);
    r->viewFlags |= VIEW_RIGHT_PANE;
    gfScrollSetSplit(r, c.x);
    EXPECT_EQ(r->splitX, 0) << c.x;
    EXPECT_EQ(r->scrollX2, 0) << c.x;
    EXPECT_EQ(r->viewFlags & VIEW_RIGHT_PANE, 0) << c.x;
  }
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, GF_CHILD_HSCROLL_RIGHT)));
}

TEST_F(Split, TheSplitBoxIsHitOnlyWithSplitScrollingOutsidePreview) {
  ReportObject* r = splitReport();
  const int S = gfSplitBarWidth();
  // y 190 lies within the bar strip, which starts at 184, and S / 2 is the middle of the box; y
  // 100 below is inside the client area.
  EXPECT_EQ(gfSplitHitTest(r, POINT{S / 2, 190}), 1);
  EXPECT_EQ(gfSplitHitTest(r, POINT{0, 190}), 0) << "one pixel in on the left";
  EXPECT_EQ(gfSplitHitTest(r, POINT{S - 1, 190}), 0) << "one pixel in on the right";
  EXPECT_EQ(gfSplitHitTest(r, POINT{S / 2, 100}), 0);
  r->stateFlags |= STATE_PRINT_PREVIEW;
  EXPECT_EQ(gfSplitHitTest(r, POINT{S / 2, 190}), 0);
  // Preview is switched off again before the style bit is cleared, so the last miss can come only
  // from the missing style.
  r->stateFlags &= ~STATE_PRINT_PREVIEW;
  r->windowStyle &= ~GFCS_SCROLL_CHILDREN;
  EXPECT_EQ(gfSplitHitTest(r, POINT{S / 2, 190}), 0);
}

TEST_F(Split, TheTrackingBarIsClampedToTheClientAndErased) {
  ReportObject* r = splitReport();
  // -1 stands for no tracking bar on screen, so the first call has no earlier bar to deal with.
  r->splitTrackX = -1;
  gfSplitTrackBar(r, 1000, 0);
  EXPECT_EQ(r->splitTrackX, r->clientWidth);
  gfSplitTrackBar(r, -30, 0);
  EXPECT_EQ(r->splitTrackX, 0);
  // With the last argument set, the position 50 is not kept and the field returns to -1.
  gfSplitTrackBar(r, 50, 1);
  EXPECT_EQ(r->splitTrackX, -1);
}

class Preview : public ViewTest {
 protected:
  // Six rows on three previewed pages of 200 pixels, two rows a page, in a
  // window 100 pixels high.
  ReportObject* previewed() {
    ReportObject* r = rowsReport(6);
    window = show(r, 400, 100, WS_VSCROLL);
    for (int page = 0; page < 3; ++page) {
      pages_[page] = PageRecord{};
      // Page 0 holds rows 0 and 1, page 1 rows 2 and 3, page 2 rows 4 and 5.
      pages_[page].firstRow = page * 2;
      pages_[page].lastRow = page * 2 + 1;
      pages_[page].pageIndex = page;
    }
    r->pageTable = pages_.data();
    // This is the index of the last page, not the number of pages.
    r->layout.pageTableLast = 2;
    r->pageHeightPx = 200;
    r->pageWidthPx = 400;
    r->reportWidth = 300;
    r->stateFlags |= STATE_PRINT_PREVIEW;
    gfUpdateScrollBars(r);
    report_ = r;
    return r;
  }

  ~Preview() override {
    // The table belongs to this fixture and not to the report's pool, so the record lets go of it
    // before the base destructor destroys the windows and the pool. The pointer is null when a
    // test never called previewed().
    if (report_ != nullptr) report_->pageTable = nullptr;
  }

  HWND window = 0;

 private:
  std::array<PageRecord, 3> pages_{};
  ReportObject* report_ = nullptr;
};

TEST_F(Preview, ADraggedThumbShowsThePageAndItsReleaseGoesThere) {
  ReportObject* r = previewed();
  // Three pages of 200 pixels make 600, and the window shows 100 of them, which leaves 500.
  ASSERT_EQ(r->scrollMaxY, 500);
  // The low word is the thumb position in the range 0 to 10000. Half of the 500 scrollable pixels
  // is 250, which falls in the second page (200 to 399); 9000 gives 450, in the third.
  SendMessage(window, WM_VSCROLL, GF_SCROLL_THUMB_TRACK, MAKELONG(5000, 0));
  ASSERT_NE(r->pageTipWnd, 0);
  char tip[32] = "";
  GetWindowText(r->pageTipWnd, tip, sizeof tip);
  EXPECT_STREQ(tip, "Page: 2");
  const RECT place = rectIn(window, r->pageTipWnd);
  EXPECT_TRUE(sameRect(place, RECT{r->clientWidth - 100, 50, r->clientWidth - 20, 75})) << text(place);
  EXPECT_EQ(r->previewScrollY, 0) << "tracking alone does not move the pages";

  SendMessage(window, WM_VSCROLL, GF_SCROLL_THUMB_TRACK, MAKELONG(9000, 0));
  GetWindowText(r->pageTipWnd, tip, sizeof tip);
  EXPECT_STREQ(tip, "Page: 3");

  // The handle is copied first because the release clears the field, and the test must still show
  // that the window itself is gone.
  const HWND tipWindow = r->pageTipWnd;
  SendMessage(window, WM_VSCROLL, GF_SCROLL_THUMB_POSITION, MAKELONG(5000, 0));
  EXPECT_EQ(r->pageTipWnd, 0);
  EXPECT_FALSE(IsWindow(tipWindow));
  EXPECT_EQ(r->table->firstRowOnPage, 2);
  EXPECT_EQ(r->table->lastRowOnPage, 3);
  // The release lands on the top of the second page, 200, and not on the 250 that the thumb
  // position alone would give.
  EXPECT_EQ(r->previewScrollY, 200);
}

TEST_F(Preview, WithoutAPageTableNothingScrolls) {
  ReportObject* r = previewed();
  r->pageTable = nullptr;
  SendMessage(window, WM_VSCROLL, GF_SCROLL_LINE_DOWN, 0);
  SendMessage(window, WM_VSCROLL, GF_SCROLL_THUMB_TRACK, MAKELONG(5000, 0));
  EXPECT_EQ(r->previewScrollY, 0);
  EXPECT_EQ(r->pageTipWnd, 0);
}

}  // namespace
