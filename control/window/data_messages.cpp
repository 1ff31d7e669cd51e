// The private messages that carry data into or out of a control: sort and
// filter texts, imports, the select text, typed row blocks, font metrics and
// the host routine.
#include <cstring>

#include "control/api/api_lookup.h"
#include "control/window/control_messages.h"
#include "control/window/message_wrappers.h"
#include "control/window/part_dispatch.h"
#include "control/window/window_proc.h"
#include "data/copy_move/typed_rows.h"
#include "data/filter/row_filter.h"
#include "data/sort/sort_text.h"
#include "expr/compile/symbol_table.h"
#include "files/import/import.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

// S, then N with the rows saved back when `saveRows`, then `body`.
template <typename Body>
LRESULT sharedNested(ReportObject* report, UINT message, WPARAM wParam, LPARAM lParam, bool saveRows, Body&& body) {
  // When gfWinToDataOwner takes the message, its result is returned unchanged and `body` does not
  // run here. Otherwise the data is this control's own and `body` runs inside gfWinNested.
  LRESULT result = 0;
  if (gfWinToDataOwner(report, message, wParam, lParam, &result)) return result;
  return gfWinNested(report, saveRows, body);
}

LRESULT setSort(ReportObject* report, WPARAM wParam, LPARAM lParam) {
  return sharedNested(report, GFM_SETSORT, wParam, lParam, false, [&]() -> LRESULT {
    // Checked inside the body, so a message taken by the data owner never gets this far.
    if (report->table == nullptr) return -1;
    // The symbol table is built on first need, because the sort text is parsed against it. The
    // parsed specification goes into the table's sort field.
    if (report->symbols == nullptr) gfExprBuildSymbols(report);
    return gfParseSortSpec(report, report->symbols, reinterpret_cast<const char*>(lParam), &report->table->sort, 1);
  });
}

LRESULT setFilterText(ReportObject* report, WPARAM wParam, LPARAM lParam) {
  return sharedNested(report, GFM_SETFILTER, wParam, lParam, false, [&]() -> LRESULT {
    // The result is kept aside so that the caller learns how setting the filter went, after the
    // sharing views have been refreshed.
    const int result = setFilter(report, reinterpret_cast<const char*>(lParam));
    gfWinRefreshSharing(report);
    return result;
  });
}

LRESULT import(ReportObject* report, WPARAM wParam, LPARAM lParam) {
  // Tested before the data owner is asked, so a crosstab answers 0 even when its data belongs to
  // another control.
  if (report->processing == PROCESSING_CROSSTAB) return 0;
  return sharedNested(report, GFM_IMPORT, wParam, lParam, true, [&]() -> LRESULT {
    const LRESULT result = gfImportMessage(report, wParam, lParam);
    gfWinRefreshSharing(report);
    return result;
  });
}

// The owner's select text, copied into this control's pool; the owner's
// copy is freed by the owner's pool.
LRESULT sharedSqlSelect(ReportObject* report, LPARAM lParam) {
  // lParam is the address of the caller's char pointer. It is set to null at once, so a caller
  // that gets -1 for a failed fetch finds null there and not an old value.
  auto* out = reinterpret_cast<char**>(lParam);
  if (out == nullptr) return -1;
  *out = nullptr;
  // The owner's record is needed as well as its window, because the fetched text has to be given
  // back to that record's pool.
  ReportObject* owner = gfApiControlFromHwnd(report->table->owningWindow);
  char* text = nullptr;
  if (owner == nullptr ||
      gfSendControlMessage(report->table->owningWindow, GFM_GETSQLSELECT, 0, reinterpret_cast<LPARAM>(&text)) != 0 ||
      text == nullptr) {
    return -1;
  }
  // The length includes the closing null character: a text of 8 characters takes 9 bytes.
  const size_t length = std::strlen(text) + 1;
  *out = static_cast<char*>(shPoolAlloc(report->heap, static_cast<uint32_t>(length), report->allocTag));
  std::memcpy(*out, text, length);
  // Freed only after the copy, and from the owner's heap, since a block must go back to the pool
  // it came from.
  shPoolFree(owner->heap, text);
  return 0;
}

LRESULT sqlSelect(ReportObject* report, HWND window, WPARAM wParam, LPARAM lParam) {
  // This does not use sharedNested: passing the message on as it is would hand the caller a text
  // from the owner's pool, while callers expect one from this control's pool.
  if (report->table != nullptr && report->table->owningWindow != 0) return sharedSqlSelect(report, lParam);
  return gfWinNested(report, false, [&]() -> LRESULT {
    return gfWinHelpersDispatch(report, window, GFM_GETSQLSELECT, wParam, lParam);
  });
}

LRESULT typedRows(ReportObject* report, WPARAM wParam, LPARAM lParam) {
  const auto* block = reinterpret_cast<const TypedDataBlock*>(lParam);
  // Every block a host builds is taken: a load in several blocks sends
  // blocks that are neither first nor last, and only the first and last
  // bits (0x8000, 0x4000) mean anything in a block's flags.
  if (block == nullptr || report->table == nullptr) return 0;
  // Passing true has the rows saved back, as for an import, since both bring in row data.
  return sharedNested(report, GFM_SETTYPEDROWS, wParam, lParam, true, [&]() -> LRESULT {
    const int result = tblLoadTypedRows(block, report);
    gfWinRefreshSharing(report);
    return result;
  });
}

void setFontMetrics(ReportObject* report, LPARAM lParam) {
  // The font handle is taken from the low word of lParam. With 0 the measures in the record stay
  // as they are.
  const auto font = static_cast<HFONT>(LOWORD(lParam));
  if (font == 0) return;
  HDC screen = GetDC(0);
  HGDIOBJ previous = SelectObject(screen, font);
  TEXTMETRIC metrics{};
  GetTextMetrics(screen, &metrics);
  // The earlier font is selected back before the screen context is released, so the caller's font
  // is not left selected in it.
  SelectObject(screen, previous);
  ReleaseDC(0, screen);
  // Both measures get one extra pixel: a font 16 high and 7 wide on average is kept as 17 and 8.
  report->charHeight = static_cast<int16_t>(metrics.tmHeight + 1);
  report->charWidth = static_cast<int16_t>(metrics.tmAveCharWidth + 1);
}

}  // namespace

LRESULT gfWinDataMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The window long is 0 until gfOnCreate has stored the record, so a message that arrives earlier
  // is answered with 0.
  auto* report = reinterpret_cast<ReportObject*>(GetWindowLong(window, 0));
  if (report == nullptr) return 0;
  switch (message) {
    case GFM_SETSORT: return setSort(report, wParam, lParam);
    case GFM_SETFILTER: return setFilterText(report, wParam, lParam);
    case GFM_IMPORT: return import(report, wParam, lParam);
    case GFM_GETSQLSELECT: return sqlSelect(report, window, wParam, lParam);
    case GFM_RESERVED53C:
    case GFM_RESERVED53D:
      // For its own data the control answers these two numbers with -1, but a control whose data
      // lies elsewhere returns the owner's answer.
      return sharedNested(report, message, wParam, lParam, false, []() -> LRESULT { return -1; });
    case GFM_SETTYPEDROWS: return typedRows(report, wParam, lParam);
    case GFM_SETFONTMETRICS:
      setFontMetrics(report, lParam);
      return 0;
    case GFM_SETCALLBACK:
      // The new routine replaces the earlier one, and an lParam of 0 leaves the control with none.
      // The old pointer is not returned, so a host that wants to restore it must keep it itself.
      report->notifyCallback = reinterpret_cast<WNDPROC>(lParam);
      return 0;
    default: return 0;
  }
}
