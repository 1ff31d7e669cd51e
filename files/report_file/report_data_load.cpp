// The loads of a report file's saved data into reports, and the refresh
// that follows them.
#include "files/report_file/report_data_load.h"

#include <cstring>

#include "data/filter/row_filter.h"
#include "data/graph_layer.h"
#include "data/groups/group_breaks.h"
#include "data/recalculation.h"
#include "data/sharing/data_sharing.h"
#include "data/sort/row_sort.h"
#include "data/table_reset.h"
#include "files/control_calls.h"
#include "files/report_file/child_lookup.h"
#include "files/report_file/report_file_layout.h"
#include "files/report_file/row_data_stream.h"
#include "files/report_file/row_stream_load.h"
#include "files/report_file/stream_reader.h"
#include "files/storage/storage_node.h"
#include "files/storage/storage_roots.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "model/util/report_window.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/paint/paint.h"
#include "render/layout_recalc.h"
#include "render/view_calls.h"
#include "runtime/memory/pool_heap.h"

namespace {

struct OleLoad {
  IStorage* storage;
  int32_t childNumber;
};

// The saved data of one ole object: a pool piece of L + 4 bytes, L first.
void* readOleData(ReportObject* report, IStream* stream) {
  StreamReader reader(stream);
  uint32_t length = 0;
  if (!reader.usable() || !reader.read32(&length) || length > reader.remaining()) return nullptr;
  auto* piece = static_cast<uint8_t*>(shPoolAlloc(report->heap, length + 4, report->allocTag));
  if (piece == nullptr) return nullptr;
  std::memcpy(piece, &length, 4);
  if (!reader.read(piece + 4, length)) {
    shPoolFree(report->heap, piece);
    return nullptr;
  }
  return piece;
}

int loadOleObject(ReportObject* report, ObjectRecord* object, void* argument) {
  auto* ole = reinterpret_cast<OleObject*>(object);
  const auto* load = static_cast<const OleLoad*>(argument);
  if (ole->binaryIndex == 0) return 0;
  char name[kElementNameSize];
  rfOleStreamName(name, static_cast<uint32_t>(ole->binaryIndex), load->childNumber);
  IStream* stream = nullptr;
  if (load->storage->OpenStream(name, nullptr, kReadElementMode, 0, &stream) != S_OK) return 0;
  if (void* data = readOleData(report, stream)) {
    if (ole->savedData != nullptr) shPoolFree(report->heap, ole->savedData);
    ole->savedData = static_cast<OleSavedData*>(data);
  }
  stream->Release();
  return 0;
}

IStorage* openStorage(IStorage* storage, const char* name) {
  IStorage* child = nullptr;
  if (storage->OpenStorage(name, nullptr, kReadElementMode, nullptr, 0, &child) != S_OK) return nullptr;
  return child;
}

bool needsGroups(const ReportObject* report) {
  return report->groups != nullptr || report->table->filter != nullptr ||
         (report->stateFlags & STATE_PRINT_PREVIEW) != 0 || report->processing == PROCESSING_COMPOSITE ||
         (report->modeFlags & MODE_HAS_NESTED) != 0;
}

// The saved nested rows a load offers the children that its layout makes,
// for as long as the load lasts; the report's own setting comes back after.
class OfferedNestedData {
 public:
  OfferedNestedData(ReportObject* report, IStorage* nested) : report_(report), kept_(report->savedNestedData) {
    if (nested != nullptr && (report->modeFlags & MODE_HAS_NESTED) != 0) {
      report->savedNestedData = static_cast<StorageNode*>(nested);
    }
  }
  ~OfferedNestedData() { report_->savedNestedData = kept_; }
  OfferedNestedData(const OfferedNestedData&) = delete;
  OfferedNestedData& operator=(const OfferedNestedData&) = delete;

 private:
  ReportObject* report_;
  StorageNode* kept_;
};

// What follows every load of rows that is not load-only: the rows sorted
// and filtered as the report asks, then its values and groups, and the
// layout that makes the nested children of a report shown in a window.
void refreshAfterRows(ReportObject* report) {
  tblSortNoRedraw(report, 0);
  if (report->table->filter != nullptr) applyFilter(report, 0, 0);
  gfRefreshComputed(report);
  if (needsGroups(report)) {
    gfRecomputeGroups(report);
    if (!gfNestIsChild(report)) gfLayoutRecalc(report, 0);
  }
}

// A report shown in a window shows the rows just loaded, with scroll bars
// that fit them.
void refreshRowView(ReportObject* report) {
  if (report->window == 0) return;
  renderViewCalls().visibleRows(report);
  renderViewCalls().updateScrollBars(report);
}

void refreshViews(ReportObject* report) {
  refreshRowView(report);
  gfResetReportGraphs(report);
  gfShareRefreshViews(report);
  gfModelInvalidate(report, nullptr);
}

// The person starts at the first cell of the rows just loaded, so that the
// keys have a cell to go to before any click; the window shows it at once.
void moveToStart(ReportObject* report) {
  if (report->window == 0 || report->table == nullptr) return;
  renderCellCalls().setCurrentCell(report, 0, 0, 1);
  UpdateWindow(report->window);
}

}  // namespace

void gfLoadOleObjectStream(ReportObject* report, IStorage* oleStorage, int32_t childNumber) {
  if (report == nullptr || oleStorage == nullptr || !untrustedOleObjectsAllowed()) return;
  OleLoad load{oleStorage, childNumber};
  forEachObject(report, &load, loadOleObject, KIND_OLE);
}

void rfLoadOleObjects(ReportObject* report, IStorage* root, int32_t childNumber) {
  if ((report->modeFlags & MODE_HAS_OLE) == 0) return;
  if (IStorage* oleStorage = openStorage(root, kOleStorage)) {
    gfLoadOleObjectStream(report, oleStorage, childNumber);
    oleStorage->Release();
  }
}

int rfLoadReportData(const char* fileName, ReportObject* report) {
  if (fileName == nullptr || !gfModelIsReport(report) || report->table == nullptr) return -5;
  IStorage* root = nullptr;
  if (stgOpenAny(fileName, nullptr, kReadFileMode, nullptr, 0, &root) != S_OK) return -8;
  IStream* data = nullptr;
  if (root->OpenStream(kDataStream, nullptr, kReadElementMode, 0, &data) != S_OK) {
    root->Release();
    return -8;
  }
  const bool loadOnly = (report->modeFlags & MODE_LOAD_ONLY) != 0;
  if (!loadOnly) tblReset(report);
  IStorage* nested = openStorage(root, kNestedStorage);
  IStorage* children = openStorage(root, kChildStorage);
  ChildObjectSource* source = report->childSource;
  if (source != nullptr && children != nullptr) {
    source->childStorage = children;
    source->root = root;
  }
  rfLoadOleObjects(report, root, -1);
  const int result = gfReadRowData(data, report, nested, root);
  data->Release();
  if (!loadOnly) {
    // Children made by the layout take their rows from the file.
    OfferedNestedData offered(report, nested);
    refreshAfterRows(report);
  }
  if (source != nullptr) {
    source->childStorage = nullptr;
    source->root = nullptr;
  }
  for (IStorage* storage : {nested, children})
    if (storage != nullptr) storage->Release();
  root->Release();
  if (!loadOnly) {
    refreshViews(report);
    moveToStart(report);
  }
  return result;
}

int gfLoadReportData(const char* fileName, HWND window) {
  return rfLoadReportData(fileName, filesControlCalls().reportOfWindow(window));
}

int gfLoadNestedData(IStorage* storage, ReportObject* child, char* objectPath, char* rowPath, int16_t bandCode,
                     int32_t parentRow) {
  if (storage == nullptr || !gfModelIsReport(child) || child->table == nullptr) return -8;
  char name[kElementNameSize];
  const bool named = rfNestedDataName(name, parentRow + 1, bandCode, objectPath, rowPath);
  for (char* path : {objectPath, rowPath})
    if (path != nullptr) shPoolFree(child->heap, path);
  int result = -8;
  if (IStream* stream = named ? rfOpenRowStream(storage, name) : nullptr) {
    tblReset(child);
    IStorage* nested = openStorage(storage, kNestedStorage);
    result = gfReadRowData(stream, child, nested, storage);
    if (nested != nullptr) nested->Release();
    stream->Release();
  }
  refreshAfterRows(child);
  refreshRowView(child);
  gfShareRefreshViews(child);
  if (child->nestedLink == nullptr) gfModelInvalidate(child, nullptr);
  return result;
}

void rfRefreshLoadedRows(ReportObject* report) {
  refreshAfterRows(report);
  refreshViews(report);
}
