#include "files/report_file/drop_down_data.h"

#include "composite/nested/nested_paths.h"
#include "composite/nested/nested_rows.h"
#include "data/table_reset.h"
#include "files/control_calls.h"
#include "files/report_file/report_data_load.h"
#include "files/report_file/report_file_layout.h"
#include "files/report_file/row_data_stream.h"
#include "files/report_file/row_data_write.h"
#include "files/report_file/row_stream_load.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

namespace {

// The drop-down child window of column object `object`, or 0 when the
// column shows no drop-down child report or its slot holds none.
HWND dropDownWindow(ReportObject* report, ObjectRecord* object) {
  const auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr || (column->editStyle & EDITSTYLE_CODE_MASK) != EDITSTYLE_DDGF) return 0;
  return filesControlCalls().editDropDown(report, object).window;
}

// The stream name of the rows of `dropDown`, the drop-down child of column
// object `object`: the depth and row path are those of the control that
// owns the drop-down window when the report takes part in nesting. False
// when the name does not fit an element name.
bool streamName(ReportObject* report, ObjectRecord* object, HWND dropDown, char* name) {
  int16_t depth = 0;
  char* rowPath = nullptr;
  if (report->nestedLink != nullptr) {
    ReportObject* owner = filesControlCalls().reportOfWindow(GetParent(dropDown));
    if (owner != nullptr) {
      depth = gfNestDepth(owner, 0);
      if (owner->nestedLink != nullptr && owner->nestedLink->parent != nullptr)
        rowPath = gfNestRowPath(owner, nullptr, report);
    }
  }
  const int16_t columnId = objectAs<ColumnObject>(object)->columnId;
  const bool named = rfDropDownDataName(name, depth, columnId, static_cast<int32_t>(columnId), rowPath);
  if (rowPath != nullptr) shPoolFree(report->heap, rowPath);
  return named;
}

}  // namespace

int gfSaveDropDownData(ReportObject* report, ObjectRecord* object, void* argument) {
  auto* storage = static_cast<IStorage*>(argument);
  const HWND dropDown = storage != nullptr ? dropDownWindow(report, object) : 0;
  if (dropDown == 0) return 0;
  char name[kElementNameSize];
  IStream* stream = nullptr;
  if (!streamName(report, object, dropDown, name)) return 1;
  if (storage->CreateStream(name, kCreateElementMode, 0, 0, &stream) != S_OK) return 1;
  int result = 0;
  ReportObject* child = IsWindow(dropDown) ? filesControlCalls().reportOfWindow(dropDown) : nullptr;
  if (child != nullptr && child->table != nullptr)
    result = gfWriteRowData(stream, storage, child, child->table->primary.rows, child->table->primary.count, nullptr);
  stream->Release();
  return result == 0 ? 0 : 1;
}

int gfLoadDropDownData(ReportObject* report, ObjectRecord* object, void* argument) {
  auto* storage = static_cast<IStorage*>(argument);
  const HWND dropDown = storage != nullptr ? dropDownWindow(report, object) : 0;
  if (dropDown == 0 || !IsWindow(dropDown)) return 0;
  char name[kElementNameSize];
  if (!streamName(report, object, dropDown, name)) return 0;
  IStream* stream = rfOpenRowStream(storage, name);
  if (stream == nullptr) return 0;
  ReportObject* child = filesControlCalls().reportOfWindow(dropDown);
  int result = 0;
  if (child != nullptr && child->table != nullptr) {
    tblReset(child);
    result = gfReadRowData(stream, child, nullptr, nullptr);
    rfRefreshLoadedRows(child);
  }
  stream->Release();
  return result == 0 ? 0 : 1;
}
