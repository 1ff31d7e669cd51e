// Nested children painted inside their parents: where each child band goes
// inside the object's rectangle for each parent row, the child's width
// (clipped to the object, a crosstab keeping its own), children scrolled
// out of the horizontal view, newspaper columns side by side, 16-bit
// coordinates, preview handed down to every level, and a master-detail
// picture for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "composite/nested/nested_layout.h"
#include "composite/nested/nested_paint.h"
#include "composite/nested/nested_rows.h"
#include "composite/nested/tests/nested_fixture.h"
#include "data/insert/row_insert.h"
#include "data/row_values.h"
#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/page_layout_fields.h"
#include "model/records/processing_kinds.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"
#include "platform/gdi/tests/picture_match.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/window_picture.h"
#include "render/paint_context.h"
#include "runtime/memory/pool_heap.h"

namespace {

// A parent of three rows with two nested objects side by side.
const char* const kMasterDetail =
    "gridform(units=1 processing=0 color=16777215)\n"
    "header(height=20)\n"
    "detail(height=110)\n"
    "table(column=(type=long name=id dbname=\"p.id\") column=(type=char(10) name=name dbname=\"p.name\"))\n"
    "text(band=header name=title x=\"4\" y=\"2\" height=\"16\" width=\"200\" text=\"Customers\")\n"
    "column(band=detail id=2 name=name x=\"4\" y=\"4\" height=\"16\" width=\"80\")\n"
    "report(band=detail name=orders x=\"90\" y=\"4\" width=\"200\" height=\"100\" dataobject=\"orders\" border=\"2\")\n"
    "report(band=detail name=notes x=\"310\" y=\"4\" width=\"200\" height=\"100\" dataobject=\"notes\" border=\"2\")\n"
    "data(1, \"Acme\", 2, \"Bolt\", 3, \"Crane\")\n";

// The heading's height of 12 and the end text's height of 10 become the child's header and footer
// heights. The placement tests count on both, with a header bottom at top + 12 and a footer top at
// bottom - 10, so changing a height here means changing those numbers too.
std::string order() {
  return childDefinition(
      "text(band=header name=heading x=\"2\" y=\"0\" height=\"12\" width=\"100\" text=\"Orders\")\n"
      "text(band=footer name=end x=\"2\" y=\"0\" height=\"10\" width=\"100\" text=\"end\")\n");
}

// The helpers fill the children of a parent report and paint one of them into a chosen rectangle.
// A test then reads the rectangles that the paint left behind in the child's bands and nested
// link, so what it checks is the state after the latest paint.
class NestedPaint : public NestedTest {
 protected:
  // The master-detail parent with `rows(parentRow)` rows in each child.
  ReportObject* masterDetail(int32_t (*rows)(int32_t)) {
    // The definitions go into the library first, because the parent's two report objects name them
    // as their dataobject.
    library({{"orders", order()}, {"notes", childDefinition()}});
    ReportObject* parent = parentReport(kMasterDetail);
    if (parent == nullptr) return nullptr;
    for (const char* name : {"orders", "notes"}) {
      ObjectRecord* object = nestedObject(parent, name);
      auto* nested = objectAs<NestedReportObject>(object);
      for (int32_t row = 0; row < parent->table->primary.count; ++row) {
        // Object numbers count from 1 while the index passed here counts from 0. Entering puts the
        // child on the given parent row, so the inserts below land in that row's own set. An
        // entered child has to be left again, or its nestCount would not return to 0.
        ReportObject* child = gfEnterNestedRow(parent, static_cast<int16_t>(nested->number - 1), row, parent->detail,
                                               object);
        EXPECT_NE(child, nullptr) << name << row;
        if (child == nullptr) continue;
        for (int32_t i = 0; i < rows(row); ++i) {
          // Row 0 means append, and the result is the new row's number counted from 1, hence the
          // at - 1 below. The values name their place: parent row 2 with i = 1 gets 301.
          const int32_t at = gfInsertRow(child, 0);
          auto* value = static_cast<int32_t*>(shPoolAlloc(child->heap, sizeof(int32_t), child->allocTag));
          *value = (row + 1) * 100 + i;
          tblSetValue(child, at - 1, 1, value);
        }
        // The new rows are stored in this parent row's state while the child is still entered,
        // since the next pass moves on to another row.
        gfNestSaveRowState(child);
        gfLeaveNestedRow(child);
      }
    }
    return parent;
  }

  // Paints the child of `name` for `row` into `rect` on a memory surface.
  int paint(ReportObject* parent, const char* name, int32_t row, RECT rect) {
    // The surface is 800 by 600, but the rectangles that come back do not depend on its size: one
    // test places a child as far down as 32767.
    std::shared_ptr<Surface> surface = makeSurface(800, 600, 24, 0xFFFFFF);
    HDC dc = createSurfaceDC(surface, {0, 0}, Region(RECT{0, 0, 800, 600}));
    PaintContext pc = gfPaintNewContext(dc);
    pc.band = parent->detail;
    // This region spans the 16-bit coordinate range, so the parent's clipping cuts nothing off and
    // the child's own limits decide the result. The helper made the region and deletes it after
    // the paint.
    pc.clipRgn = CreateRectRgn(-32767, -32767, 32767, 32767);
    const int painted = gfNestPaintChild(parent, nestedObject(parent, name), row, &rect, &pc);
    DeleteObject(pc.clipRgn);
    DeleteDC(dc);
    return painted;
  }

  // The child is taken from the state of row 0, yet the stacking test reads it after painting rows
  // 1 and 2 as well. That works because the detail rows share one child instance, whose bands are
  // placed anew by each paint.
  static ReportObject* childOf(ReportObject* parent, const char* name) { return detailState(parent, name, 0)->child; }
};

// Parent rows 0, 1 and 2 get 1, 2 and 3 child rows, so a mix-up of rows changes the count.
int32_t growing(int32_t row) { return row + 1; }

TEST_F(NestedPaint, TheChildsBandsStackInsideTheObjectForEveryRow) {
  ReportObject* parent = masterDetail(growing);
  ASSERT_NE(parent, nullptr);
  ReportObject* child = childOf(parent, "orders");
  ASSERT_NE(child, nullptr);
  struct Case {
    int32_t row;
    RECT rect;
  };
  // For row 0 the header takes 30 to 42, the detail 43 to 119 and the footer 120 to 130. The last
  // rectangle is 150 high instead of 100, and the extra height goes to the detail, 263 to 389,
  // while header and footer keep their heights.
  for (const Case& c : {Case{0, {90, 30, 290, 130}}, Case{1, {90, 140, 290, 240}}, Case{2, {90, 250, 290, 400}}}) {
    ASSERT_EQ(paint(parent, "orders", c.row, c.rect), 1) << c.row;
    const Rect16& header = child->header->rect;
    const Rect16& detail = child->detail->rect;
    const Rect16& footer = child->footer->rect;
    EXPECT_EQ(header.top, c.rect.top) << c.row;
    EXPECT_EQ(header.bottom, c.rect.top + 12) << c.row;
    EXPECT_EQ(detail.top, header.bottom + 1) << "the rows start below the header";
    EXPECT_EQ(footer.bottom, c.rect.bottom) << "the footer closes the object";
    EXPECT_EQ(footer.top, c.rect.bottom - 10) << c.row;
    EXPECT_EQ(detail.bottom, footer.top - 1) << c.row;
    const Rect16& place = child->nestedLink->objectRect;
    EXPECT_EQ(place.left, c.rect.left);
    EXPECT_LE(place.right, c.rect.right) << "the child is no wider than its object";
    for (const Rect16* band : {&header, &detail, &footer}) {
      EXPECT_EQ(band->left, place.left) << c.row;
      EXPECT_EQ(band->right, place.right) << c.row;
    }
    EXPECT_EQ(child->nestedLink->firstHeaderY, c.rect.top);
    EXPECT_EQ(child->nestedLink->footerBottom, c.rect.bottom);
    EXPECT_EQ(child->header->clipRegion, 0) << "regions go after the paint";
    // A count of 0 shows that the paint left the child as often as it entered it.
    EXPECT_EQ(child->nestedLink->nestCount, 0);
  }
}

TEST_F(NestedPaint, ChildrenInTheParentsHeaderFooterAndSummaryStackInsideTheirObjects) {
  library({{"orders", order()}});
  for (const char* band : {"header", "footer", "summary"}) {
    ReportObject* parent = parentReport(
        std::string("gridform(units=1 processing=0 color=16777215)\nheader(height=120)\ndetail(height=20)\n"
                    "footer(height=120)\nsummary(height=120)\n"
                    "table(column=(type=long name=id dbname=\"p.id\"))\n"
                    "report(band=") + band +
        " name=orders x=\"10\" y=\"0\" width=\"200\" height=\"100\" dataobject=\"orders\")\n"
        "data(1, 2, 3)\n");
    ASSERT_NE(parent, nullptr) << band;
    // Rows count from 0, so the header's child belongs to the first of the three parent rows, and
    // those of the footer and summary to the last one, row 2.
    const int32_t row = std::string(band) == "header" ? 0 : 2;
    for (const int16_t preview : {int16_t{0}, int16_t{1}}) {
      // Both settings must give the same rectangles, so the numbers below hold for screen and
      // preview alike. The cast is there because the walk takes a pointer to non-const data.
      forEachObject(parent, const_cast<int16_t*>(&preview), gfNestSetPreview, KIND_REPORT);
      const RECT rect{10, 20, 210, 120};
      ASSERT_EQ(paint(parent, "orders", row, rect), 1) << band << preview;
      // The state is looked up with the object's own band, as the child here does not hang on a
      // detail row. It is fetched again after each paint, so no pointer is carried from one
      // preview setting to the next.
      NestedRowState* state = gfNestRowState(parent, 0, row, nestedObject(parent, "orders")->band);
      ASSERT_NE(state, nullptr) << band;
      ReportObject* child = state->child;
      EXPECT_EQ(child->header->rect.top, 20) << band << preview;
      EXPECT_EQ(child->header->rect.bottom, 32) << band << preview;
      EXPECT_EQ(child->detail->rect.top, 33) << band << preview;
      EXPECT_EQ(child->detail->rect.bottom, 109) << band << preview;
      EXPECT_EQ(child->footer->rect.top, 110) << band << preview;
      EXPECT_EQ(child->footer->rect.bottom, 120) << band << preview;
      EXPECT_EQ(child->header->rect.left, 10) << band << preview;
    }
  }
}

TEST_F(NestedPaint, CoordinatesStayWithinSixteenBits) {
  ReportObject* parent = masterDetail(growing);
  ASSERT_NE(parent, nullptr);
  ReportObject* child = childOf(parent, "orders");
  // The bottom of 70000 does not fit a signed 16-bit value: cut to its low 16 bits it would read
  // 4464, far above the top of 32700. The paint has to stop it at 32767 instead.
  ASSERT_EQ(paint(parent, "orders", 0, RECT{90, 32700, 290, 70000}), 1);
  EXPECT_EQ(child->footer->rect.bottom, 32767);
  EXPECT_LE(child->footer->rect.top, 32767);
  EXPECT_EQ(child->header->rect.top, 32700);
  EXPECT_EQ(child->nestedLink->objectRect.bottom, 32767);
}

TEST_F(NestedPaint, AChildIsClippedToItsObjectButACrosstabKeepsItsWidth) {
  ReportObject* parent = masterDetail(growing);
  ASSERT_NE(parent, nullptr);
  ReportObject* child = childOf(parent, "orders");
  // From a left edge of 90 the child would reach 90 + 350 = 440, so the object's right edge at 290
  // wins. With a width of 120 it ends at 210, inside the object.
  child->reportWidth = 350;  // pixels: wider than the object
  ASSERT_EQ(paint(parent, "orders", 0, RECT{90, 30, 290, 130}), 1);
  EXPECT_EQ(child->nestedLink->objectRect.right, 290);
  EXPECT_EQ(child->detail->rect.right, 290);
  child->reportWidth = 120;
  ASSERT_EQ(paint(parent, "orders", 0, RECT{90, 30, 290, 130}), 1);
  EXPECT_EQ(child->nestedLink->objectRect.right, 210) << "a narrower child takes its own width";
  // Only the processing kind is switched, on an otherwise unchanged child, so the different right
  // edge, 440 instead of 290, comes from that alone. The old kind is put back before the fixture
  // takes the report down.
  const int16_t style = child->processing;
  child->processing = PROCESSING_CROSSTAB;
  child->reportWidth = 350;
  ASSERT_EQ(paint(parent, "orders", 0, RECT{90, 30, 290, 130}), 1);
  EXPECT_EQ(child->nestedLink->objectRect.right, 440);
  child->processing = style;
}

TEST_F(NestedPaint, AChildOutsideTheHorizontalViewIsNotPainted) {
  ReportObject* parent = masterDetail(growing);
  ASSERT_NE(parent, nullptr);
  ReportObject* child = childOf(parent, "orders");
  // These odd values serve as a marker: if a paint that should be skipped placed the bands after
  // all, left would no longer be 1.
  child->header->rect = Rect16{1, 2, 3, 4};
  EXPECT_EQ(paint(parent, "orders", 0, RECT{-500, 30, -300, 130}), 0);
  // A parent that is no composite shows its rows on the screen, so its
  // window's width ends the view.
  EXPECT_EQ(paint(parent, "orders", 0, RECT{parent->clientWidth + 10, 30, parent->clientWidth + 210, 130}), 0);
  EXPECT_EQ(child->header->rect.left, 1) << "no band was placed";
  EXPECT_EQ(child->nestedLink->nestCount, 0);
  EXPECT_EQ(paint(parent, "orders", 0, RECT{-100, 30, 100, 130}), 1) << "partly in view";
  // The object starts at -100, so its left edge lies outside the view even though the child is
  // painted.
  EXPECT_EQ(child->nestedLink->flags & NESTLINK_LEFT_VISIBLE, 0);
}

TEST_F(NestedPaint, TwoNewspaperColumnsPaintTheChildsPagesSideBySide) {
  ReportObject* parent = masterDetail([](int32_t) { return 4; });
  ASSERT_NE(parent, nullptr);
  ObjectRecord* object = nestedObject(parent, "orders");
  ReportObject* child = gfEnterNestedRow(parent, 0, 0, parent->detail, object);
  ASSERT_NE(child, nullptr);
  // The page table is written by hand: the first two numbers of each record split the four child
  // rows into 0 to 1 and 2 to 3, one page for each column. The records come from the child's own
  // heap.
  auto* pages = static_cast<PageRecord*>(shPoolAlloc(child->heap, 2 * sizeof(PageRecord), child->allocTag));
  pages[0] = PageRecord{0, 1, 1, 0, 0, 0, 0, 0, 0};
  pages[1] = PageRecord{2, 3, 1, 40, 1, 1, 1, 0, 0};
  NestedRowState* state = detailState(parent, "orders", 0);
  state->pageTable = pages;
  // lastPage is an index from 0 and pageCount a count, so two pages give 1 and 2.
  state->lastPage = 1;
  state->pageCount = 2;
  gfLeaveNestedRow(child);
  child->printColumns = 2;
  child->printColumnsWidth = 100;
  ASSERT_EQ(paint(parent, "orders", 0, RECT{90, 30, 290, 130}), 1);
  // The columns are painted in order, so the header keeps the place of the last one: 90 + 100 =
  // 190 on the left and 290 on the right.
  EXPECT_EQ(child->header->rect.left, 190) << "the second column's bands";
  EXPECT_EQ(child->header->rect.right, 290);
  EXPECT_EQ(child->layout.newspaperColumn, 0) << "restored";
  // The second page starts at child row 2, so a 0 here shows that the paint put the first row back
  // as well.
  EXPECT_EQ(child->table->firstRowOnPage, 0);
  child->printColumns = 1;
}

TEST_F(NestedPaint, PreviewAndZoomReachEveryLevel) {
  const TwoLevels levels = twoLevels();
  ReportObject* top = levels.top;
  ReportObject* twin = levels.twin;
  ReportObject* leaf = levels.leaf;
  ASSERT_NE(top, nullptr);
  ASSERT_NE(twin, nullptr);
  ASSERT_NE(leaf, nullptr);

  int16_t on = 1;
  // The walk starts at the top report only, and each callback has to pass the setting on to the
  // child's own nested objects. Checking the leaf, two levels down, proves that it does.
  forEachObject(top, &on, gfNestSetPreview, KIND_REPORT);
  EXPECT_NE(twin->stateFlags & STATE_PRINT_PREVIEW, 0u);
  EXPECT_NE(leaf->stateFlags & STATE_PRINT_PREVIEW, 0u) << "the grandchild too";
  EXPECT_NE(detailState(top, "first", 1)->flags & NESTSTATE_RELOAD, 0) << "every row is laid out again";
  int16_t zoom = 150;
  forEachObject(top, &zoom, gfNestSetPreviewZoom, KIND_REPORT);
  EXPECT_EQ(leaf->previewZoom, 150);
  forEachObject(top, &zoom, gfNestSetZoom, KIND_REPORT);
  EXPECT_EQ(leaf->zoom, 150);
  forEachObject(top, nullptr, gfNestSetPrintLayout, KIND_REPORT);
  EXPECT_NE(leaf->stateFlags & STATE_PRINTING, 0u);
  int16_t off = 0;
  forEachObject(top, &off, gfNestSetPreview, KIND_REPORT);
  EXPECT_EQ(leaf->stateFlags & STATE_PRINT_PREVIEW, 0u);
  // twoLevels hands the twin back still entered, so the test has to leave it.
  gfLeaveNestedRow(twin);
}

TEST_F(NestedPaint, AMasterDetailReportPaintsItsChildrenInTheirObjects) {
  ReportObject* parent = masterDetail(growing);
  ASSERT_NE(parent, nullptr);
  InvalidateRect(parent->window, nullptr, TRUE);
  // UpdateWindow paints at once instead of waiting for the message loop, so the capture below sees
  // the finished picture.
  UpdateWindow(parent->window);
  std::shared_ptr<Surface> drawn = captureWindow(parent->window);
  ASSERT_NE(drawn, nullptr);
  // The picture is written before the comparison, so it is there to look at when the comparison
  // fails.
  const std::string path = (std::filesystem::current_path() / "nested_master_detail.png").string();
  EXPECT_TRUE(writeSurfacePng(*drawn, path));
  ::testing::Test::RecordProperty("nested_master_detail", path);
  expectMatchesPicture(*drawn, std::string(GF_TESTDATA) + "/render/nested_master_detail.png");
}

}  // namespace
