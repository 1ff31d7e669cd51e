// Compiles a report source file with its DATA rows, lays the rows out as
// pages the size of the platform printer's default paper (Letter) at screen
// resolution, as print preview shows them, and paints every page into a
// memory surface written as a PNG file, printing where each file is.
// Usage: render_report [file.grf] [folder] (defaults:
// testdata/reports/sample.grf and build/render_report).
#include <cstdio>
#include <filesystem>
#include <string>

#include "control/events/band_regions.h"
#include "examples/support/report_rows.h"
#include "examples/support/report_source.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"
#include "render/page_layout/page_layout.h"
#include "render/paint/paint_report.h"
#include "render/paint_context.h"
#include "render/units.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr int kTenthsMmPerInch = 254;

int toScreen(int tenthsMm) { return tenthsMm * SCREEN_DPI / kTenthsMmPerInch; }

// Lays the report out on pages of `width` x `height` screen pixels with the
// printer's unprintable border and the report's print margins.
void layOutPages(ReportObject* report, int width, int height, int border) {
  report->screenDpiX = report->screenDpiY = report->printerDpiX = report->printerDpiY = SCREEN_DPI;
  report->marginLeftPx = static_cast<int16_t>(border + gfUnitsToPixelsX(report, report->printMarginLeft));
  report->marginRightPx = static_cast<int16_t>(border + gfUnitsToPixelsX(report, report->printMarginRight));
  report->marginTopPx = static_cast<int16_t>(border + gfUnitsToPixelsY(report, report->printMarginTop));
  report->marginBottomPx = static_cast<int16_t>(border + gfUnitsToPixelsY(report, report->printMarginBottom));
  report->pageWidthPx = width;
  report->pageHeightPx = height;
  const int printableWidth = width - report->marginLeftPx - report->marginRightPx;
  const int printableHeight = height - report->marginTopPx - report->marginBottomPx;
  report->stateFlags |= STATE_PRINTING;
  gfLayoutForClientSize(report, static_cast<int32_t>(MAKELONG(static_cast<WORD>(printableWidth),
                                                              static_cast<WORD>(printableHeight))));
  report->stateFlags &= ~STATE_PRINTING;
}

// Paints page `page` (its rows and its place in the detail strip) into a
// white surface of the page size and writes it to `path`.
bool paintPage(ReportObject* report, const PageRecord& page, const std::string& path) {
  auto surface = makeSurface(report->pageWidthPx, report->pageHeightPx, 24, RGB(255, 255, 255));
  if (surface == nullptr) return false;
  const RECT whole{0, 0, report->pageWidthPx, report->pageHeightPx};
  HDC dc = createSurfaceDC(surface, {0, 0}, Region(whole));
  report->scrollY = page.topY;
  report->table->firstRowOnPage = page.firstRow;
  report->table->lastRowOnPage = page.lastRow;
  PaintContext pc = gfPaintNewContext(dc);
  pc.updateRgn = CreateRectRgn(whole.left, whole.top, whole.right, whole.bottom);
  gfPaintReport(report, &pc);
  DeleteObject(pc.updateRgn);
  DeleteDC(dc);
  return writeSurfacePng(*surface, path);
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "testdata/reports/sample.grf";
  const std::filesystem::path folder = argc > 2 ? argv[2] : "build/render_report";
  int status = 0;
  allowReportFolders(path);
  ReportObject* report = compileReportFile(path, &status);
  if (report == nullptr) return status;
  if (report->table == nullptr) {
    std::printf("%s: the report has no table, so no rows to lay out\n", path);
    shPoolDestroy(report->heap);
    return 1;
  }
  loadDataRows(report);
  const PrinterSetup& paper = printerSetup();
  layOutPages(report, toScreen(paper.paperWidth), toScreen(paper.paperLength), toScreen(paper.marginTenthsMm));

  std::error_code made;
  std::filesystem::create_directories(folder, made);
  const int pageCount = report->pageTable != nullptr ? report->layout.pageTableLast + 1 : 0;
  std::printf("%s: %d rows on %d pages of %d x %d pixels\n", path, report->table->primary.count, pageCount,
              report->pageWidthPx, report->pageHeightPx);
  for (int index = 0; index < pageCount; ++index) {
    const PageRecord& page = report->pageTable[index];
    const std::string file = (folder / ("page-" + std::to_string(index + 1) + ".png")).string();
    if (!paintPage(report, page, file)) {
      std::printf("cannot write %s\n", file.c_str());
      status = 1;
      continue;
    }
    std::printf("page %d (rows %d to %d): %s\n", index + 1, page.firstRow + 1, page.lastRow + 1, file.c_str());
  }
  gfWinFreeBandRegions(report);
  shPoolDestroy(report->heap);
  return status;
}
