// Scrolling speed of the control: a report of 100,000 rows in a 1000 x 800
// control window scrolled down one page at a time, each page's uncovered
// part repainted at once. Items are pages.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "control/events/band_regions.h"
#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "control/view/scroll_messages.h"
#include "control/view/view_styles.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "engine/engine_module.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/gdi/gdi.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "render/paint/paint_report.h"
#include "render/paint_context.h"
#include "runtime/memory/pool_heap.h"

namespace {

// The benchmark calls gfScrollMessage directly on a report tied to a plain window, whose procedure
// handles WM_PAINT and leaves the rest to DefWindowProc. The tie runs both ways: the window's
// extra bytes hold the report, and report->window holds the window. Both must be set before
// layout, scroll bars, visible rows and the first paint, which are done in that order before
// timing. At the end the window goes before the heap, because its procedure reads the report.
constexpr int32_t kRows = 100000;
constexpr char kClass[] = "gfBenchScrollControl";

const char* const kSource =
    "release 6;\r\ngridform(units=1)\r\nheader(height=30)\r\ndetail(height=20)\r\n"
    "table(column=(type=long name=k dbname=\"t.k\") column=(type=long name=j dbname=\"t.j\"))\r\n"
    "column(name=k band=detail id=1 x=\"4\" y=\"2\" width=\"80\" height=\"16\")\r\n"
    "column(name=j band=detail id=2 x=\"100\" y=\"2\" width=\"80\" height=\"16\")\r\n"
    "text(name=label band=header x=\"4\" y=\"4\" width=\"200\" height=\"20\" text=\"Rows\")\r\n";

// Paints what is invalid through the report's paint pass.
LRESULT controlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // This is null for messages that arrive during CreateWindow, before SetWindowLong has stored the
  // report; they take the default path.
  auto* report = reinterpret_cast<ReportObject*>(GetWindowLong(window, 0));
  if (report != nullptr && message == WM_PAINT) {
    // The region has to be copied before BeginPaint, which validates the window and leaves nothing
    // to ask for. GetUpdateRgn fills an existing region, hence the empty one made first. The paint
    // context merely borrows it, so it is deleted after painting.
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(window, update, FALSE);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    PaintContext pc = gfPaintNewContext(dc);
    pc.updateRgn = update;
    gfPaintReport(report, &pc);
    EndPaint(window, &paint);
    DeleteObject(update);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

ReportObject* bigReport() {
  gfEngineRegister();
  char error[256] = "";
  ReportObject* report = gfCompile(kSource, error, nullptr);
  if (report == nullptr) return nullptr;
  report->screenDpiX = report->screenDpiY = report->printerDpiX = report->printerDpiY = 96;
  TableRecord* table = report->table;
  for (int32_t row = 0; row < kRows; ++row) {
    // The array must have room for the row before its record is made, and the record must exist
    // before its slots are filled.
    tblGrowRowArray(report, &table->primary, row);
    tblNewRowRecord(report, table->primary.rows, row);
    for (int slot = 1; slot <= 2; ++slot) {
      // Each value is a separate piece of the report's heap, so row 5 holds 5 in slot 1 and 10 in
      // slot 2.
      auto* value = static_cast<int32_t*>(shPoolAlloc(report->heap, sizeof(int32_t), report->allocTag));
      *value = row * slot;
      rowSlot(table->primary.rows[row], slot) = value;
    }
  }
  // Filling the slots directly does not advance the count, so it is set once here.
  table->primary.count = kRows;
  return report;
}

void BM_ScrollPageDownAndRepaint(benchmark::State& state) {
  ReportObject* report = bigReport();
  if (report == nullptr) {
    state.SkipWithError("the report does not compile");
    return;
  }
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = controlProcedure;
  // Reserves room for the report pointer that is kept at offset 0.
  windowClass.cbWndExtra = sizeof(void*);
  windowClass.lpszClassName = kClass;
  RegisterClass(&windowClass);
  report->windowStyle = WS_VSCROLL;
  HWND window = CreateWindow(kClass, "", WS_VISIBLE | WS_VSCROLL, 0, 0, 1000, 800, 0, 0, 0, nullptr);
  SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(report));
  report->window = window;
  RECT client{};
  GetClientRect(window, &client);
  // The client size travels in one 32-bit number, width in the low word and height in the high
  // word.
  gfLayoutForClientSize(report, static_cast<int32_t>(MAKELONG(client.right, client.bottom)));
  gfUpdateScrollBars(report);
  gfVisibleRows(report);
  // Gets the first full paint done before the clock starts.
  UpdateWindow(window);
  int64_t pages = 0;
  for (auto _ : state) {
    // At the bottom a page down would have nothing to uncover, so the view returns to the top with
    // the clock stopped.
    if (report->scrollY >= report->scrollMaxY) {
      state.PauseTiming();
      gfScrollMessage(report, 0, 0, GF_SCROLL_TOP);
      state.ResumeTiming();
    }
    gfScrollMessage(report, 0, 0, GF_SCROLL_PAGE_DOWN);
    ++pages;
  }
  // Both ends are included: rows 10 to 49 make 40. The figure describes the last page shown, not
  // an average.
  state.counters["rows_per_page"] = report->table->lastRowOnPage - report->table->firstRowOnPage + 1;
  state.SetItemsProcessed(pages);
  DestroyWindow(window);
  UnregisterClass(kClass, 0);
  shPoolDestroy(report->heap);
}
BENCHMARK(BM_ScrollPageDownAndRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
