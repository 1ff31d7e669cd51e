// The tear-down of the control at WM_DESTROY.
#include "control/events/window_destroy.h"

#include "bgraph/report_graphs.h"
#include "composite/crosstab/crosstab_objects.h"
#include "control/api/api_lookup.h"
#include "control/edit/edit_children.h"
#include "control/events/band_regions.h"
#include "control/events/window_timer.h"
#include "control/window/control_style.h"
#include "control/window/window_proc.h"
#include "data/dbi/dbi_hooks.h"
#include "data/nested_rows_release.h"
#include "data/retrieval.h"
#include "data/sharing/share_attach.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "ole/column_items.h"
#include "platform/gdi/gdi.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/icon.h"
#include "platform/user/windows/window.h"
#include "render/gdi_cache/cache_reset.h"
#include "render/paint/paint_state.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/system_helpers.h"

namespace {

constexpr int16_t kIndicatorBuiltInBitmap = 2;
constexpr char kDropDownOwnerProperty[] = "gfprop";

void destroyIfWindow(HWND window) {
  if (window != 0 && IsWindow(window)) DestroyWindow(window);
}

void destroyCursor(HCURSOR cursor) {
  if (cursor != 0) DestroyCursor(cursor);
}

void detachSharing(ReportObject* report) {
  const TableRecord* table = report->table;
  if (table == nullptr || (table->shareList == nullptr && table->owningWindow == 0)) return;
  shareDataOff(table->owningWindow != 0 ? table->owningWindow : report->window, report->window, 1);
}

// A control destroyed while its own connection is in use (by host code
// that an update's notification ran) hands the connection back now: the
// update that opened it never touches the record again. The host's block
// is the host's.
void releaseOwnBlock(TableRecord* table) {
  if (table == nullptr || table->transaction != nullptr || table->blockInUse == nullptr) return;
  dbiReleaseBlock(table->blockInUse);
  table->blockInUse = nullptr;
}

void killTimers(const ReportObject* report) {
  if (report->clockDependents != nullptr) KillTimer(report->window, GF_CLOCK_TIMER);
  if (report->dragScrollTimer != 0) KillTimer(report->window, report->dragScrollTimer);
}

void destroyGdiHandles(ReportObject* report) {
  if (report->icon != 0) DestroyIcon(report->icon);
  report->icon = 0;
  destroyCursor(report->columnDragCursor);
  destroyCursor(report->splitCursor);
  destroyCursor(report->rowResizeCursor);
  report->columnDragCursor = report->splitCursor = report->rowResizeCursor = 0;
  if (report->indicatorType == kIndicatorBuiltInBitmap && report->indicatorBitmap != 0) {
    DeleteObject(report->indicatorBitmap);
    report->indicatorBitmap = 0;
  }
  if (report->cachedBrush != 0) DeleteObject(report->cachedBrush);
  report->cachedBrush = 0;
  // The preview makes its ruler font once and keeps it for the report's life.
  if (report->preview.rulerFont != 0) DeleteObject(report->preview.rulerFont);
  report->preview.rulerFont = 0;
}

}  // namespace

void gfWinDestroy(ReportObject* report) {
  HWND window = report->window;
  detachSharing(report);
  if (report->processing == PROCESSING_COMPOSITE && !gfPaintNestedChild(report)) tblFreeNestedRows(report);
  killTimers(report);
  if (report->table != nullptr && (report->table->flags & TABLEFLAG_RETRIEVE_ASNEEDED) != 0) tblEndFetch(report);
  releaseOwnBlock(report->table);
  destroyGdiHandles(report);
  if (report->temporaryFile != nullptr) shRemoveFile(report->temporaryFile);
  destroyIfWindow(report->queryEdit);
  destroyIfWindow(report->queryField);
  destroyIfWindow(report->listWindow);
  gfCrossFreeTemplate(report);
  if ((report->modeFlags & MODE_HAS_OLE) != 0) ztoleRefreshReportObjects(window, 1);

  SetWindowLong(window, 0, 0);
  report->tag[0] = 'x';
  // Detached first, so that the edits being destroyed no longer reach the
  // control; their pool is still there until the end.
  gfEditDestroyChildren(report);

  gfPaintFreeGdiCache(report, 0);
  gfPaintResetObjectCaches(report);
  if ((report->stateFlags & STATE_HAS_GRAPHS) != 0) bgrResetReportGraphs(report);
  gfWinFreeBandRegions(report);
  if ((report->windowStyle & GFCS_DROPDOWN_CHILD) != 0) RemoveProp(window, kDropDownOwnerProperty);
  // A window destroyed before its creation returned leaves the record to
  // the creator, whose creation call fails and who frees it.
  if (!gfWinCreatingCallersRecord(report)) shPoolDestroy(report->heap);
}
