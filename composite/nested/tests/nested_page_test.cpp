// Nested children laid out on the pages of their top while it prints: the
// child rows' sheets and tops when they spill over a page, the child's
// header above its first row on a later sheet, the footer of a composite
// top at the foot of the page unless trail_footer keeps it behind the rows,
// a child that starts on a page of its own, and a child whose first row
// breaks below an earlier instance at the same depth; the printed sheets,
// and print preview showing each of them as it prints and moving the
// children's bands with the rows when it scrolls.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "composite/nested/nested_paint.h"
#include "composite/nested/nested_layout.h"
#include "composite/nested/nested_rows.h"
#include "composite/nested/tests/nested_fixture.h"
#include "data/insert/row_insert.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "data/row_values.h"
#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/settings_directory.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"
#include "render/geometry/hit_test.h"
#include "render/page_layout/page_layout.h"
#include "render/paint_context.h"
#include "render/print/print_report.h"
#include "render/units.h"
#include "runtime/memory/pool_heap.h"
#include "control/preview/preview_paging.h"
#include "control/view/scroll_preview.h"
#include "control/view/view_styles.h"
#include "control/window/control_messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/window_picture.h"
#include "props/modify/modify.h"
#include "props/modify_result.h"

namespace {

constexpr int32_t kPage = 100;  // detail space of one sheet
constexpr int32_t kHeader = 13;  // the child's header band, 12 pixels and one between
constexpr int32_t kRow = 20;

// Where one child row was laid out.
struct Placed {
  int32_t sheet;
  int32_t top;
  bool operator==(const Placed& other) const { return sheet == other.sheet && top == other.top; }
};

std::ostream& operator<<(std::ostream& out, const Placed& placed) {
  return out << "{sheet " << placed.sheet << ", top " << placed.top << "}";
}

const char* const kHeading =
    "text(band=header name=heading x=\"2\" y=\"0\" height=\"12\" width=\"100\" text=\"Orders\")\n";

class NestedPage : public NestedTest {
 protected:
  // A top of `style` whose rows hold `objects` (report statements) and
  // whose children show `counts[row]` rows each; the child "orders" has
  // `heading` in its header band.
  ReportObject* top(int style, const std::string& objects, const std::vector<int32_t>& counts,
                    const std::string& heading = kHeading) {
    library({{"orders", childDefinition(heading)}, {"notes", childDefinition()}});
    std::string data = "data(";
    for (std::size_t row = 0; row < counts.size(); ++row) data += (row > 0 ? ", " : "") + std::to_string(row + 1);
    ReportObject* report = parentReport("gridform(units=1 processing=" + std::to_string(style) +
                                        " color=16777215)\ndetail(height=30 height.autosize=yes)\n"
                                        "table(column=(type=long name=id dbname=\"p.id\"))\n" +
                                        objects + data + ")\n");
    if (report == nullptr) return nullptr;
    forEachNested(report, [&](ReportObject* child, int32_t row) {
      for (int32_t i = 0; i < counts[static_cast<std::size_t>(row)]; ++i) {
        const int32_t at = gfInsertRow(child, 0);
        auto* value = static_cast<int32_t*>(shPoolAlloc(child->heap, sizeof(int32_t), child->allocTag));
        *value = (row + 1) * 100 + i;
        tblSetValue(child, at - 1, 1, value);
      }
      gfNestSaveRowState(child);
    });
    return report;
  }

  // Runs `visit` on the child of every detail nested object for every row,
  // entered for that row.
  template <typename Visit>
  void forEachNested(ReportObject* report, Visit visit) {
    for (ObjectRecord* object = report->detail->firstObject; object != nullptr; object = object->next) {
      auto* nested = objectAs<NestedReportObject>(object);
      if (nested == nullptr) continue;
      for (int32_t row = 0; row < report->table->primary.count; ++row) {
        ReportObject* child =
            gfEnterNestedRow(report, static_cast<int16_t>(nested->number - 1), row, report->detail, object);
        ASSERT_NE(child, nullptr) << object->name << " " << row;
        visit(child, row);
        gfLeaveNestedRow(child);
      }
    }
  }

  // Lays `report` out as its print job does, on sheets of kPage pixels.
  // (A report with nested children opens in preview, which the job leaves.)
  static void layOutPrinted(ReportObject* report) {
    report->stateFlags = (report->stateFlags | STATE_PRINTING) & ~STATE_PRINT_PREVIEW;
    report->layout.detailHeightPerPage = kPage;
    forEachObject(report, nullptr, gfNestSetPrintLayout, KIND_REPORT);
    gfObjMarkNestedDirty(report);
    gfLayoutRecalc(report, 0);
  }

  // The sheets and tops of the rows of `name`'s child for parent row `row`.
  static std::vector<Placed> placed(ReportObject* report, const char* name, int32_t row) {
    std::vector<Placed> rows;
    ObjectRecord* object = nestedObject(report, name);
    auto* nested = objectAs<NestedReportObject>(object);
    ReportObject* child = gfEnterNestedRow(report, static_cast<int16_t>(nested->number - 1), row, object->band, object);
    if (child == nullptr) return rows;
    for (int32_t i = 0; i < child->table->primary.count; ++i) {
      const RowViewState* view = tblOwnViewState(child->table, child->table->primary.rows[i]);
      rows.push_back({view->sheet, view->top});
    }
    gfLeaveNestedRow(child);
    return rows;
  }

  static int32_t laidOutHeight(ReportObject* report, const char* name, int32_t row) {
    const NestedRowState* state = detailState(report, name, row);
    return state != nullptr && state->child != nullptr ? state->child->nestedLink->laidOutHeight : -1;
  }
};

const char* const kOrders =
    "report(band=detail name=orders x=\"0\" y=\"0\" width=\"200\" height=\"30\" height.autosize=yes "
    "dataobject=\"orders\")\n";

// A second nested object, "notes", at `y` below "orders", with `flags`.
std::string notesAt(int y, const std::string& flags = "") {
  return "report(band=detail name=notes x=\"0\" y=\"" + std::to_string(y) +
         "\" width=\"200\" height=\"30\" height.autosize=yes " + flags + "dataobject=\"notes\")\n";
}

TEST_F(NestedPage, ChildRowsSpillingOverASheetGoOnTheNextBelowTheirHeader) {
  ReportObject* report = top(0, kOrders, {2, 5, 2});
  ASSERT_NE(report, nullptr);
  layOutPrinted(report);
  EXPECT_EQ(placed(report, "orders", 0), (std::vector<Placed>{{1, kHeader}, {1, kHeader + kRow}}));
  // The second parent row does not fit below the first: it starts the
  // second sheet, and its child's fourth row goes on to the third.
  EXPECT_EQ(tblOwnViewState(report->table, report->table->primary.rows[1])->top, kPage);
  EXPECT_EQ(placed(report, "orders", 1),
            (std::vector<Placed>{{2, 113}, {2, 133}, {2, 153}, {3, 213}, {3, 233}}));
  // To the end of the footer on the third sheet, and 2 pixels of border a
  // sheet.
  EXPECT_EQ(detailState(report, "orders", 1)->accumulatedHeight, 263 - kPage + 2 * 2);
  for (int32_t row = 0; row < 3; ++row) {
    for (const Placed& child : placed(report, "orders", row)) {
      EXPECT_EQ(child.sheet, child.top / kPage + 1) << row;
      EXPECT_GE(child.top % kPage, kHeader) << "below the header on its sheet, parent row " << row;
      EXPECT_LE(child.top % kPage + kRow + 10, kPage) << "row and footer fit the sheet, parent row " << row;
    }
  }
}

TEST_F(NestedPage, OnALaterSheetTheChildsHeaderStandsAboveItsFirstRowThere) {
  ReportObject* report = top(0, kOrders, {2, 5, 2});
  ASSERT_NE(report, nullptr);
  layOutPrinted(report);
  ObjectRecord* object = nestedObject(report, "orders");
  std::shared_ptr<Surface> surface = makeSurface(400, 300, 24, 0xFFFFFF);
  HDC dc = createSurfaceDC(surface, {0, 0}, Region(RECT{0, 0, 400, 300}));
  // Sheet 3 shows the second parent row's rows from its fourth child row on;
  // the parent row starts one sheet higher, at -100 in the sheet.
  struct Case {
    int32_t scroll;
    int32_t headerTop;
    int32_t firstRow;
  };
  for (const Case& c : {Case{kPage, 0, 0}, Case{2 * kPage, 0, 3}}) {
    report->scrollY = c.scroll;
    PaintContext pc = gfPaintNewContext(dc);
    pc.band = report->detail;
    pc.clipRgn = CreateRectRgn(0, 0, 400, kPage);
    const int32_t objectTop = kPage - c.scroll;
    RECT rect{0, objectTop, 200, objectTop + 170};
    ASSERT_EQ(gfNestPaintChild(report, object, 1, &rect, &pc), 1) << c.scroll;
    ReportObject* child = detailState(report, "orders", 1)->child;
    EXPECT_EQ(child->header->rect.top, c.headerTop) << c.scroll;
    EXPECT_EQ(child->detail->rect.top, c.headerTop + kHeader) << c.scroll;
    DeleteObject(pc.clipRgn);
  }
  DeleteDC(dc);
}

TEST_F(NestedPage, ACompositeTopPutsTheFooterAtTheFootOfThePageUnlessItTrails) {
  struct Case {
    int style;
    const char* flags;
    int32_t height;
  } cases[] = {
      {5, "", kPage},                              // pushed to the foot of the page
      {5, "trail_footer=yes ", kHeader + 2 * kRow + 10},  // right after the rows
      {0, "", kHeader + 2 * kRow + 10},            // free form always trails
  };
  for (const Case& c : cases) {
    ReportObject* report = top(c.style,
                               std::string("report(band=detail name=orders x=\"0\" y=\"0\" width=\"200\" height=\"30\" "
                                           "height.autosize=yes ") +
                                   c.flags + "dataobject=\"orders\")\n",
                               {2});
    ASSERT_NE(report, nullptr) << c.style << c.flags;
    layOutPrinted(report);
    EXPECT_EQ(laidOutHeight(report, "orders", 0), c.height) << c.style << " " << c.flags;
    DestroyWindow(report->window);
  }
}

TEST_F(NestedPage, ANewpageChildBelowAnEarlierOneStartsOnASheetOfItsOwn) {
  ReportObject* report = top(5, std::string(kOrders) + notesAt(40, "newpage=yes "), {2});
  ASSERT_NE(report, nullptr);
  layOutPrinted(report);
  EXPECT_EQ(placed(report, "orders", 0), (std::vector<Placed>{{1, kHeader}, {1, kHeader + kRow}}));
  EXPECT_EQ(placed(report, "notes", 0), (std::vector<Placed>{{2, kPage + kHeader}, {2, kPage + kHeader + kRow}}));
}

TEST_F(NestedPage, AFirstRowBreakingBelowAnEarlierInstanceMovesTheFirstPage) {
  ReportObject* report = top(0, std::string(kOrders) + notesAt(70), {2});
  ASSERT_NE(report, nullptr);
  report->nestedLink->flags |= NESTLINK_NESTED_PRINTING;
  layOutPrinted(report);
  EXPECT_EQ(placed(report, "notes", 0), (std::vector<Placed>{{2, kPage + kHeader}, {2, kPage + kHeader + kRow}}));
  const NestedRowState* state = detailState(report, "notes", 0);
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(state->pageCount, 1) << "no second page";
  EXPECT_EQ(state->pageTable[0].topY, kPage);
  report->nestedLink->flags &= static_cast<uint8_t>(~NESTLINK_NESTED_PRINTING);
}

TEST_F(NestedPage, NewspaperColumnsFillTheSheetBeforeTheNextOne) {
  ReportObject* report = top(0, kOrders, {7});
  ASSERT_NE(report, nullptr);
  ReportObject* child = detailState(report, "orders", 0)->child;
  child->printColumns = 2;
  child->printColumnsWidth = 100;
  layOutPrinted(report);
  // Three rows and the footer fill a column; the second column starts level
  // with the first, and the seventh row goes on to the next sheet.
  EXPECT_EQ(placed(report, "orders", 0), (std::vector<Placed>{{1, 13}, {1, 33}, {1, 53}, {1, 13}, {1, 33},
                                                               {1, 53}, {2, 113}}));
  const NestedRowState* state = detailState(report, "orders", 0);
  ASSERT_EQ(state->pageCount, 3);
  std::vector<int32_t> firstRows, sheetBases, sheets;
  for (int32_t page = 0; page < 3; ++page) {
    firstRows.push_back(state->pageTable[page].firstRow);
    sheetBases.push_back(state->pageTable[page].sheetNumberBase);
    sheets.push_back(state->pageTable[page].sheetCount);
  }
  EXPECT_EQ(firstRows, (std::vector<int32_t>{0, 3, 6}));
  EXPECT_EQ(sheetBases, (std::vector<int32_t>{0, 0, 1})) << "both columns on the first sheet";
  EXPECT_EQ(sheets, (std::vector<int32_t>{0, 1, 1}));
  EXPECT_EQ(laidOutHeight(report, "orders", 0), 113 + kRow + 10);
  child->printColumns = 1;
}

// The words pdftotext reads on `page` of `pdf`, one blank between them.
std::string pdfWords(const std::string& pdf, int page) {
  const std::string command =
      "pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' - 2>/dev/null";
  std::string words;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char word[256];
    while (std::fscanf(pipe, "%255s", word) == 1) words += (words.empty() ? "" : " ") + std::string(word);
    pclose(pipe);
  }
  return words;
}

// Each sheet of the printed PDF shows the child rows laid out on it below
// the child's header. (The name is short: the printer port keeps only so
// many characters of the output directory.)
TEST_F(NestedPage, PrintedSheets) {
  setSettingsDirectory(directory);
  const PrinterSetup saved = printerSetup();
  printerSetup().dpi = 254;
  printerSetup().paperWidth = 400;
  printerSetup().paperLength = kPage + 1;  // the header level takes a pixel line
  printerSetup().marginTenthsMm = 0;
  std::filesystem::create_directories(directory + "/out");
  ASSERT_TRUE(installDefaultPrinter((directory + "/out/").c_str()));
  ReportObject* report = top(0, kOrders, {2, 5, 2});
  ASSERT_NE(report, nullptr);
  report->screenDpiX = report->screenDpiY = 254;
  report->modeFlags |= MODE_NO_MESSAGE_BOXES;
  ASSERT_EQ(gfPrintReport(report, 1, 0), 0);
  printerSetup() = saved;
  setSettingsDirectory("");

  // The second parent row starts the second sheet; its child's last two
  // rows go on to the third under the child's header again, and the third
  // parent row, which does not fit below them, takes the fourth.
  const std::string pdf = directory + "/out/Gridform.pdf";
  const std::vector<std::string> sheets = {"Orders 100 101", "Orders 200 201 202", "Orders 203 204",
                                           "Orders 300 301"};
  for (std::size_t sheet = 0; sheet < sheets.size(); ++sheet) {
    EXPECT_EQ(pdfWords(pdf, static_cast<int>(sheet) + 1), sheets[sheet]) << "sheet " << sheet + 1;
  }
  EXPECT_EQ(pdfWords(pdf, 5), "") << "four sheets";
}

// Whether every inked pixel of `a` inside its one-pixel frame has an inked
// pixel of `b` in the same column at most one line away: a text's line is
// placed one pixel apart on the screen and on paper when its font height
// rounds differently.
int32_t unmatchedInk(const Surface& a, const Surface& b) {
  const auto inked = [](const Surface& surface, int x, int y) { return (surface.row(y)[x] & 0xFF) < 0x80; };
  int32_t unmatched = 0;
  for (int y = 1; y < a.height - 1; ++y) {
    for (int x = 1; x < a.width - 1; ++x) {
      if (inked(a, x, y) && !inked(b, x, y - 1) && !inked(b, x, y) && !inked(b, x, y + 1)) ++unmatched;
    }
  }
  return unmatched;
}

int32_t inkOf(const Surface& surface) {
  int32_t ink = 0;
  for (uint32_t pixel : surface.pixels) ink += (pixel & 0xFF) < 0x80 ? 1 : 0;
  return ink;
}

// Print preview shows each sheet as it prints, on a screen of the printer's
// resolution at 100 %: the preview pages through the sheets a child's rows
// spill over, each child row on the sheet it prints on below the child's
// header, and the parent row that does not fit below them on a page of its
// own.
TEST_F(NestedPage, PreviewPagesShowThePrintedSheets) {
  setSettingsDirectory(directory);
  const PrinterSetup saved = printerSetup();
  printerSetup().dpi = 254;
  printerSetup().paperWidth = 400;
  printerSetup().paperLength = kPage + 1;
  printerSetup().marginTenthsMm = 0;
  printerSetup().pagePictures = true;
  std::filesystem::create_directories(directory + "/out");
  ASSERT_TRUE(installDefaultPrinter((directory + "/out/").c_str()));
  // A heading that fits its height: the screen clips a text to its
  // rectangle, paper does not.
  ReportObject* report = top(0, kOrders, {2, 5, 2},
                             "text(band=header name=heading x=\"2\" y=\"0\" height=\"12\" width=\"100\" "
                             "font.height=\"-7\" text=\"Orders\")\n");
  ASSERT_NE(report, nullptr);
  report->screenDpiX = report->screenDpiY = 254;
  report->modeFlags |= MODE_NO_MESSAGE_BOXES;
  ASSERT_EQ(gfPrintReport(report, 1, 0), 0);
  char* error = gfModify(report->window,
                         "gridform.print.preview=yes gridform.print.preview.zoom=100 gridform.print.preview.rulers=no");
  EXPECT_EQ(error, nullptr) << error;
  gfModFreeResult(report->window, error);
  printerSetup() = saved;
  setSettingsDirectory("");
  ASSERT_EQ(report->previewScrollY, 0) << "the sheet fits the window";
  ASSERT_EQ(report->scrollX, 0);

  for (int sheet = 1; sheet <= 4; ++sheet) {
    const std::string printed = directory + "/out/Gridform-" + std::to_string(sheet) + ".png";
    const std::shared_ptr<Surface> paper = readSurfacePng(printed);
    ASSERT_NE(paper, nullptr) << printed;
    InvalidateRect(report->window, nullptr, TRUE);
    UpdateWindow(report->window);
    const std::string shownPath = directory + "/preview-" + std::to_string(sheet) + ".png";
    ASSERT_TRUE(writeWindowPng(report->window, shownPath.c_str()));
    std::shared_ptr<Surface> shown = readSurfacePng(shownPath);
    ASSERT_NE(shown, nullptr);
    // The previewed sheet at the window's corner, as large as the paper.
    auto sheetShown = makeSurface(paper->width, paper->height, 24, 0xFFFFFF);
    for (int y = 0; y < paper->height; ++y) std::copy_n(shown->row(y), paper->width, sheetShown->row(y));
    EXPECT_GT(inkOf(*paper), 100) << "sheet " << sheet << " holds a heading and rows";
    EXPECT_EQ(unmatchedInk(*paper, *sheetShown), 0) << "printed ink the preview lacks, sheet " << sheet;
    EXPECT_EQ(unmatchedInk(*sheetShown, *paper), 0) << "previewed ink the paper lacks, sheet " << sheet;
    gfPreviewMoveCursor(report, GF_NAV_NEXT_PAGE, 0);
  }
  EXPECT_EQ(report->previewShownPage, report->layout.pageTableLast) << "no page past the fourth sheet";
}

// A preview scrolled down its sheet moves the children's bands with the
// rows, the header band of a child in the parent's detail band and the
// bands of a child in the parent's header band alike: what the window shows
// is the unscrolled picture moved up by the scroll.
TEST_F(NestedPage, AScrolledPreviewMovesTheChildsHeaderWithItsRows) {
  setSettingsDirectory(directory);
  const PrinterSetup saved = printerSetup();
  printerSetup().dpi = 254;
  printerSetup().paperWidth = 400;
  printerSetup().paperLength = 2 * kPage;
  printerSetup().marginTenthsMm = 0;
  ASSERT_TRUE(installDefaultPrinter((directory + "/").c_str()));
  ReportObject* report = top(0,
                             "header(height=44)\n"
                             "report(band=header name=heading x=\"220\" y=\"4\" width=\"150\" height=\"36\" "
                             "dataobject=\"orders\")\n" + std::string(kOrders),
                             {2, 3});
  ASSERT_NE(report, nullptr);
  report->screenDpiX = report->screenDpiY = 254;
  SetWindowPos(report->window, 0, 0, 0, 640, 80, SWP_NOMOVE | SWP_NOZORDER);
  char* error = gfModify(report->window,
                         "gridform.print.preview=yes gridform.print.preview.zoom=100 gridform.print.preview.rulers=no");
  EXPECT_EQ(error, nullptr) << error;
  gfModFreeResult(report->window, error);
  printerSetup() = saved;
  setSettingsDirectory("");
  ASSERT_EQ(report->clientHeight, 80);
  const auto shown = [&](const char* name) {
    InvalidateRect(report->window, nullptr, TRUE);
    UpdateWindow(report->window);
    const std::string path = directory + "/" + name;
    EXPECT_TRUE(writeWindowPng(report->window, path.c_str()));
    return readSurfacePng(path);
  };
  const std::shared_ptr<Surface> unscrolled = shown("unscrolled.png");
  constexpr int32_t kScroll = 3;
  gfScrollPreview(report, kScroll, GF_SCROLL_TO_POSITION);
  ASSERT_EQ(report->previewScrollY, kScroll);
  const std::shared_ptr<Surface> scrolled = shown("scrolled.png");
  ASSERT_NE(unscrolled, nullptr);
  ASSERT_NE(scrolled, nullptr);
  const auto inked = [](const Surface& surface, int x, int y) { return (surface.row(y)[x] & 0xFF) < 0x80; };
  int32_t ink = 0;
  int32_t differing = 0;
  for (int y = 0; y + kScroll < unscrolled->height; ++y) {
    for (int x = 1; x < 399; ++x) {
      ink += inked(*scrolled, x, y) ? 1 : 0;
      differing += inked(*scrolled, x, y) != inked(*unscrolled, x, y + kScroll) ? 1 : 0;
    }
  }
  EXPECT_GT(ink, 50) << "the children show";
  EXPECT_EQ(differing, 0);
}

// On the screen a nested report is hit where its child was laid out for
// the row, below its design height too, and a point beside it reaches the
// objects under it.
TEST_F(NestedPage, TheHitTestSeesANestedReportAsItsChildWasLaidOut) {
  ReportObject* report = top(0,
                             "text(band=detail name=beside x=\"250\" y=\"0\" width=\"60\" height=\"20\" "
                             "text=\"b\")\n" +
                                 std::string(kOrders),
                             {1, 3});
  ASSERT_NE(report, nullptr);
  report->stateFlags &= ~STATE_PRINT_PREVIEW;
  gfObjMarkNestedDirty(report);
  gfLayoutRecalc(report, 0);
  report->table->firstRowOnPage = 0;
  report->table->lastRowOnPage = 1;
  const RowViewState* second = tblOwnViewState(report->table, report->table->primary.rows[1]);
  ASSERT_GT(second->height, 60) << "the row grew with its child";
  const auto at = [&](int x, int32_t dy) {
    ObjectRecord* object = nullptr;
    int32_t row = -1;
    BandRecord* band = nullptr;
    int16_t bandTop = 0;
    const POINT point{x, gfUnitsDocToWindowY(report, report->detail, second->top + dy, 1)};
    gfLayoutHitTest(report, point, &object, &row, &band, &bandTop);
    EXPECT_EQ(row, 1) << x << "," << dy;
    return object;
  };
  EXPECT_EQ(at(100, 50), nestedObject(report, "orders")) << "below the design height of 30";
  ObjectRecord* beside = at(270, 10);
  ASSERT_NE(beside, nullptr) << "the nested report does not end the search";
  EXPECT_STREQ(beside->name, "beside");
  EXPECT_EQ(at(220, 50), nullptr) << "right of the child and left of the text";
}

}  // namespace

