// Releasing and renumbering the OLE and blob items held by rows, and the
// refresh of a report's OLE objects after its rows changed.
#include "ole/column_items.h"

#include "data/row_records.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/file_blocks.h"
#include "platform/kernel/file_io.h"
#include "runtime/memory/pool_heap.h"

OleColumnItem* ztoleNewColumnItem(ReportObject* report, const uint8_t* data, uint32_t length) {
  char* path = gfModelTempFileName(report);
  if (path == nullptr) return nullptr;
  if (gfModelWriteFileBlock(report, path, data, length) != 1) {
    gfModelRemoveFile(report, path);
    shPoolFree(report->heap, path);
    return nullptr;
  }
  auto* item = static_cast<OleColumnItem*>(shPoolAlloc(report->heap, sizeof(OleColumnItem), report->allocTag));
  item->storageFile = path;
  item->row = -1;
  item->buffer = ROWBUFFER_PRIMARY;
  return item;
}

void ztoleReleaseColumnItem(ReportObject* report, OleColumnItem* item) {
  if (item->storageFile == nullptr) return;
  removeFile(item->storageFile);
  shPoolFree(report->heap, item->storageFile);
  item->storageFile = nullptr;
}

void ztoleRenumberColumnItems(ReportObject* report, int /*flag*/) {
  TableRecord* table = report->table;
  if (table == nullptr || table->blobColumnCount == 0) return;
  RowBuffer* buffers[] = {&table->primary, &table->deleted, &table->filtered};
  for (int number = ROWBUFFER_PRIMARY; number <= ROWBUFFER_FILTER; ++number) {
    RowBuffer* buffer = buffers[number];
    for (int32_t row = 0; row < buffer->count; ++row) {
      for (int16_t column = 1; column < table->slotCount; ++column) {
        if (!rowTypeHoldsItem(table->columns[column].type)) continue;
        auto* item = static_cast<OleColumnItem*>(rowSlot(buffer->rows[row], column));
        if (item == nullptr) continue;
        item->row = row;
        item->buffer = static_cast<int16_t>(number);
      }
    }
  }
}

void ztoleRefreshReportObjects(HWND /*window*/, int /*flag*/) {
  // A report's OLE objects hold no instances until the OLE layer creates
  // them when they are painted, so there is nothing yet to mark or release.
}

int16_t ztoleOpenColumnItem(ReportObject*, ObjectRecord*, int32_t, int16_t, int16_t) { return 0; }
