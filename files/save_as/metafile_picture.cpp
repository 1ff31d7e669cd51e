// The report painted into a memory metafile. The control's own view is
// changed only while the picture is laid out and painted: a scope puts the
// scroll positions, visible rows, split, client size and page table back
// on every path, also when the paint unwinds.
#include <algorithm>

#include "expr/eval/attribute_eval.h"
#include "files/control_calls.h"
#include "files/save_as/metafile_export.h"
#include "model/records/band_record.h"
#include "model/records/graph_object.h"
#include "model/records/group_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/paint/paint.h"
#include "render/gdi_cache/cache_reset.h"
#include "render/page_layout/page_layout.h"
#include "render/paint/paint_report.h"
#include "render/paint_context.h"
#include "render/units.h"
#include "render/view_calls.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr int32_t kMostExtent = 0x7FFF;
constexpr int32_t kWidthAllowance = 8;  // pixels beside the report's width

int findSizedGraph(ReportObject*, ObjectRecord* object, void*) {
  return (object->flags & OBJFLAG_SIZETODISPLAY) != 0 ? 1 : 0;
}

// Marks the report as drawing into a metafile, with its device caches
// emptied, and sets its view aside; the destructor restores both and lays
// the report out for its own size again.
class MetafileViewScope {
 public:
  explicit MetafileViewScope(ReportObject* report)
      : report_(report),
        scrollX_(report->scrollX),
        scrollX2_(report->scrollX2),
        scrollY_(report->scrollY),
        rowInnerOffset_(report->rowInnerOffset),
        splitX_(report->splitX),
        clientWidth_(report->clientWidth),
        clientHeight_(report->clientHeight),
        pageTable_(report->pageTable),
        layout_(report->layout) {
    if (report->table != nullptr) {
      firstRow_ = report->table->firstRowOnPage;
      lastRow_ = report->table->lastRowOnPage;
    }
    report->pageTable = nullptr;
    // A control whose redraw is off waits with its layouts; the picture
    // needs its own now.
    report->layout.flags &= static_cast<uint16_t>(~(PAGEFLAG_SUSPENDED | PAGEFLAG_PENDING));
    report->layout.flags |= PAGEFLAG_METAFILE;
    resetDeviceCaches();
    report->scrollX = report->scrollX2 = report->scrollY = report->rowInnerOffset = 0;
    report->splitX = 0;
  }

  ~MetafileViewScope() {
    ReportObject* report = report_;
    report->layout.flags = layout_.flags & static_cast<uint16_t>(~(PAGEFLAG_SUSPENDED | PAGEFLAG_PENDING));
    resetDeviceCaches();
    shPoolFree(report->heap, report->pageTable);
    report->pageTable = pageTable_;
    report->layout = layout_;
    report->scrollX = scrollX_;
    report->scrollX2 = scrollX2_;
    report->scrollY = scrollY_;
    report->rowInnerOffset = rowInnerOffset_;
    report->splitX = splitX_;
    renderViewCalls().layoutForClientSize(
        report, static_cast<int32_t>(MAKELONG(static_cast<WORD>(clientWidth_), static_cast<WORD>(clientHeight_))));
    report->layout = layout_;
    if (report->table != nullptr) {
      report->table->firstRowOnPage = firstRow_;
      report->table->lastRowOnPage = lastRow_;
    }
    renderViewCalls().visibleRows(report);
    if (report->window != 0) {
      InvalidateRect(report->window, nullptr, TRUE);
      UpdateWindow(report->window);
    }
  }

  MetafileViewScope(const MetafileViewScope&) = delete;
  MetafileViewScope& operator=(const MetafileViewScope&) = delete;

 private:
  void resetDeviceCaches() {
    gfPaintFreeGdiCache(report_, 0);
    gfPaintResetObjectCaches(report_);
  }

  ReportObject* report_;
  int32_t scrollX_;
  int32_t scrollX2_;
  int32_t scrollY_;
  int32_t rowInnerOffset_;
  int16_t splitX_;
  int16_t clientWidth_;
  int16_t clientHeight_;
  PageRecord* pageTable_;
  PageLayout layout_;
  int32_t firstRow_ = -1;
  int32_t lastRow_ = -1;
};

int32_t bandPixels(const ReportObject* report, const BandRecord* band) {
  return band != nullptr ? gfUnitsToPixelsY(report, band->height) : 0;
}

// The height of every row laid out on `screen`, and of the page bands and
// the bands the rows bring along.
int32_t contentHeight(ReportObject* report, HDC screen) {
  int64_t height = gfLayoutRecalc(report, screen);
  // Header levels stand one pixel apart.
  for (const BandRecord* header = report->header; header != nullptr; header = header->next)
    height += bandPixels(report, header) + 1;
  height += bandPixels(report, report->footer);
  if (report->summary != nullptr && report->summary->firstObject != nullptr)
    height += bandPixels(report, report->summary);
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next)
    height += bandPixels(report, group->trailer);
  return static_cast<int32_t>(std::min<int64_t>(height, kMostExtent));
}

// The picture's size in pixels for the `size` argument of gfReportToMetafile.
SIZE pictureSize(ReportObject* report, HDC screen, DWORD size) {
  const int32_t graphHeight = gfMetafileGraphHeight(report);
  const int32_t height = graphHeight > 0 ? std::min(graphHeight, kMostExtent) : contentHeight(report, screen);
  const int64_t width = int64_t{gfUnitsToPixelsX(report, report->reportWidth)} + kWidthAllowance;
  SIZE picture{static_cast<int>(std::clamp<int64_t>(width, 0, kMostExtent)), height};
  if (size != 0 && LOWORD(size) != 0)
    picture = SIZE{std::min<int>(HIWORD(size), kMostExtent), std::min<int>(LOWORD(size), kMostExtent)};
  return picture;
}

// Paints the report into a new memory metafile of `picture` pixels.
HMETAFILE paintMetafile(ReportObject* report, HDC screen, SIZE picture) {
  renderViewCalls().layoutForClientSize(report,
                        static_cast<int32_t>(MAKELONG(static_cast<WORD>(picture.cx), static_cast<WORD>(picture.cy))));
  TableRecord* table = report->table;
  if (table != nullptr) {
    table->firstRowOnPage = table->primary.count > 0 ? 0 : -1;
    table->lastRowOnPage = table->primary.count - 1;
  }
  HDC metafile = CreateMetaFile(nullptr);
  if (metafile == 0) return 0;
  SetMapMode(metafile, MM_ANISOTROPIC);
  SetWindowExt(metafile, picture.cx, picture.cy);
  HRGN clip = CreateRectRgn(0, 0, kMostExtent, kMostExtent);
  SelectClipRgn(metafile, clip);
  PaintContext paintContext = gfPaintNewContext(metafile);
  paintContext.measureDC = screen;
  gfPaintReport(report, &paintContext);
  DeleteObject(clip);
  return CloseMetaFile(metafile);
}

// The METAFILEPICT block of `metafile`, its extents `picture` pixels on the
// screen in MM_HIMETRIC units.
HGLOBAL pictureBlock(HDC screen, HMETAFILE metafile, SIZE picture) {
  const int savedLevel = SaveDC(screen);
  SetMapMode(screen, MM_HIMETRIC);
  POINT extent{picture.cx, picture.cy};
  DPtoLP(screen, &extent, 1);
  RestoreDC(screen, savedLevel);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, sizeof(METAFILEPICT));
  if (block == 0) {
    DeleteMetaFile(metafile);
    return 0;
  }
  auto* pict = static_cast<METAFILEPICT*>(GlobalLock(block));
  *pict = METAFILEPICT{MM_ANISOTROPIC, extent.x, -extent.y, metafile};
  GlobalUnlock(block);
  return block;
}

}  // namespace

int32_t gfMetafileGraphHeight(ReportObject* report) {
  auto* graph = objectAs<GraphObject>(forEachObject(report, nullptr, findSizedGraph, KIND_GRAPH));
  return graph != nullptr ? gfEvalInteger(report, graph->height) : 0;
}

HGLOBAL gfReportToMetafile(HWND window, DWORD size) {
  ReportObject* report = filesControlCalls().reportOfWindow(window);
  if (report == nullptr) return 0;
  HDC screen = GetDC(0);
  HMETAFILE metafile = 0;
  SIZE picture{};
  {
    MetafileViewScope view(report);
    picture = pictureSize(report, screen, size);
    metafile = paintMetafile(report, screen, picture);
  }
  HGLOBAL block = metafile != 0 ? pictureBlock(screen, metafile, picture) : 0;
  ReleaseDC(0, screen);
  return block;
}
