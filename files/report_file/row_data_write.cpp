// The row-stream writer: header, column descriptors, every row's status and
// values by column type, and the argument list, through a buffered stream;
// and the named-stream writer over an existing report file.
#include "files/report_file/row_data_write.h"

#include <cstring>
#include <vector>

#include "composite/crosstab/crosstab_types.h"
#include "composite/nested/nested_paths.h"
#include "composite/nested/nested_rows.h"
#include "data/row_release.h"
#include "data/sharing/share_access.h"
#include "files/control_calls.h"
#include "files/report_file/drop_down_data.h"
#include "files/report_file/report_file_layout.h"
#include "files/report_file/row_data_stream.h"
#include "files/report_file/row_stream_load.h"
#include "files/storage/storage_roots.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "runtime/files/stream_buffer.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Writes a report's rows as the stream gfReadRowData loads. gfWriteRowData sends a crosstab with a
// separate source table through writeCrosstabSource and other reports straight to writeStream,
// then has drop-down children saved into the storage. As writeRows goes through the rows,
// gfSaveNestedData writes nested children to streams of their own in the same storage by calling
// gfWriteRowData again, so deeper levels follow by recursion. Output passes through a RowWriter,
// which remembers a failure until finish() reports it.
constexpr int kBadRowData = -8;
constexpr uint32_t kBufferSize = 64000;

// After a failed write the later ones do nothing, so callers need not test each call but must end
// with finish(): no destructor sends out what is still buffered. buffer_ points into bytes_, so an
// object must not be copied.
class RowWriter {
 public:
  explicit RowWriter(IStream* stream) : bytes_(kBufferSize) {
    buffer_.buffer = bytes_.data();
    buffer_.stream = stream;
    buffer_.avail = buffer_.size = kBufferSize;
    buffer_.pos = 0;
  }

  void raw(const void* data, uint32_t count) {
    // A count of 0 is held back because finish() uses that call to flush the buffer.
    if (count > 0 && ok_) ok_ = shStreamWrite(&buffer_, data, count) == count;
  }
  void u8(uint8_t value) { raw(&value, 1); }
  void u16(uint16_t value) { raw(&value, 2); }
  void u32(uint32_t value) { raw(&value, 4); }
  void fail() { ok_ = false; }
  bool finish() { return ok_ && shStreamWrite(&buffer_, nullptr, 0) == 1; }

 private:
  std::vector<char> bytes_;
  StreamBuffer buffer_{};
  bool ok_ = true;
};

// The bytes a value of column type `type` is written with; 0 writes null.
uint32_t writtenSize(uint8_t type, const void* value) {
  // The NUL is counted: "abc" takes 4 bytes and an empty string 1, which keeps it apart from null.
  if (type == DATATYPE_CHAR) return static_cast<uint32_t>(std::strlen(static_cast<const char*>(value)) + 1);
  return rowStreamValueSize(type);
}

void writeValue(RowWriter& out, uint8_t type, const void* value) {
  const uint32_t size = value != nullptr ? writtenSize(type, value) : 0;
  if (size == 0) {
    out.u32(RowDataStream::kNullLength);
    return;
  }
  out.u32(size);
  out.raw(value, size);
}

// Column 0 gets the fixed type and size of a row status and an empty name, whatever the table
// says. Names are cut at 40 characters, and the zeroed array supplies the NUL.
void writeDescriptors(RowWriter& out, const TableRecord* table) {
  for (int16_t column = 0; column < table->slotCount; ++column) {
    char name[RowDataStream::kColumnNameSize] = {};
    const TableColumn& described = table->columns[column];
    if (column > 0 && described.name != nullptr) std::strncpy(name, described.name, sizeof(name) - 1);
    out.raw(name, sizeof(name));
    out.u32(column == 0 ? static_cast<uint32_t>(ROW_STATUS_STORED_SIZE) : static_cast<uint32_t>(described.length));
    out.u8(column == 0 ? DATATYPE_ROW_STATUS : described.type);
    out.u8(column == 0 ? 0 : described.scale);
  }
}

// A row of the control's own rows is written naming itself as its origin;
// the live row keeps the origin it has.
void writeStatus(RowWriter& out, const RowStatus* status) {
  // With row set 0, row id 7 and origin 3, the stream gets 7 as origin. The status takes 2 + 4 * 4
  // = 18 bytes, in the order readRows expects.
  const int32_t origin = status->rowSetIndex == 0 ? status->rowId : status->originRowId;
  out.u16(status->flags);
  out.u32(static_cast<uint32_t>(status->rowId));
  out.u32(static_cast<uint32_t>(origin));
  out.u32(static_cast<uint32_t>(status->changeCount));
  out.u32(static_cast<uint32_t>(status->rowSetIndex));
}

// The nested child lists of row `row` in the report's own view, or null.
NestedRowBlock* nestedBlock(const TableRecord* table, const RowRecord* row) {
  if (row->status == nullptr || row->status->views == nullptr) return nullptr;
  const RowViewState* view = row->status->views[table->viewIndex];
  return view != nullptr ? view->nestedRows : nullptr;
}

void writeRows(RowWriter& out, IStorage* storage, ReportObject* report, RowRecord** rows, int32_t rowCount) {
  const TableRecord* table = report->table;
  const bool keepsStatus = (report->modeFlags & MODE_KEEPS_ROW_STATUS) != 0;
  const uint16_t hook = table->valueHook;
  out.u32(static_cast<uint32_t>(rowCount));
  for (int32_t row = 0; row < rowCount; ++row) {
    if (keepsStatus) writeStatus(out, rows[row]->status);
    // Children go to other streams, so this stream's layout is not affected. A child that fails
    // marks the writer, and the loop goes on.
    if (NestedRowBlock* block = storage != nullptr ? nestedBlock(table, rows[row]) : nullptr) {
      for (NestedChildList* list : block->lists)
        if (list != nullptr && gfSaveNestedData(storage, list, row) < 0) out.fail();
    }
    // The entry of column 0; readRows refuses a row that has anything but the null length here.
    out.u32(RowDataStream::kNullLength);
    for (int16_t column = 1; column < table->slotCount; ++column) {
      const uint8_t type = table->columns[column].type;
      void* value = rowSlot(rows[row], column);
      // With a hook set, the value written is the one gfShareValueIn returns, and it goes to
      // gfShareValueOut only after its bytes are written.
      if (hook != 0) value = gfShareValueIn(report, column, hook, value);
      writeValue(out, type, value);
      if (hook != 0) gfShareValueOut(report, column, hook, value);
    }
  }
}

// The fixed sizes must agree with argumentValueSize in the loader. The value must not be null,
// since a string is measured here.
uint32_t argumentSize(uint8_t type, const void* value) {
  if (type == ARGKIND_STRING) return static_cast<uint32_t>(std::strlen(static_cast<const char*>(value)) + 1);
  if (type == ARGKIND_NUMBER) return 8;
  if (type >= ARGKIND_DATETIME && type <= ARGKIND_TIME) return 12;
  return 0;
}

void writeArguments(RowWriter& out, const ArgumentValueList* list) {
  out.u16(list->count);
  for (uint16_t at = 0; at < list->count; ++at) {
    const ArgumentValue& item = list->items[at];
    out.u8(item.type);
    out.u16(static_cast<uint16_t>(item.reference));
    // Only an entry with reference -1 carries its value. The string "ab" takes 1 + 2 + 4 + 3 = 10
    // bytes, an entry without a value 7.
    const uint32_t size = item.reference == -1 && item.value != nullptr ? argumentSize(item.type, item.value) : 0;
    if (size == 0) {
      out.u32(RowDataStream::kNullLength);
      continue;
    }
    out.u32(size);
    out.raw(item.value, size);
  }
}

// The header comes to 6 + 1 + 1 + 4 = 12 bytes. The argument flag follows the list pointer, not
// its count, so an empty list is still written, as a count of 0.
int writeStream(IStream* stream, IStorage* storage, ReportObject* report, RowRecord** rows, int32_t rowCount) {
  RowWriter out(stream);
  const TableRecord* table = report->table;
  const ArgumentValueList* arguments = table->argumentValues;
  out.raw(RowDataStream::kLetters, 6);
  out.u8(0);
  out.u8(arguments != nullptr ? 1 : 0);
  out.u32(static_cast<uint32_t>(table->slotCount));
  writeDescriptors(out, table);
  writeRows(out, storage, report, rows, rowCount);
  if (arguments != nullptr) writeArguments(out, arguments);
  return out.finish() ? 0 : kBadRowData;
}

// A crosstab writes its source rows: the source table is the report's while
// they are written, read back from the source file when none are in memory.
int writeCrosstabSource(IStream* stream, IStorage* storage, ReportObject* report, const char* crosstabStreamName) {
  CrosstabSource* source = report->crosstabSource;
  TableRecord* shown = report->table;
  report->table = source->table;
  int result = 0;
  if (report->table->primary.count == 0) {
    // A nested crosstab reads its source rows from the stream the caller names; without a name the
    // save fails.
    const char* name = report->nestedLink != nullptr ? crosstabStreamName : kDataStream;
    // Load-only mode is held just for this call, so that the rows land in the source table set
    // above and no crosstab is computed from them.
    report->modeFlags |= MODE_LOAD_ONLY;
    result = name != nullptr && source->fileName != nullptr ? rfLoadReportStream(source->fileName, report, name)
                                                             : kBadRowData;
    report->modeFlags &= ~MODE_LOAD_ONLY;
  }
  if (result == 0)
    result = writeStream(stream, storage, report, report->table->primary.rows, report->table->primary.count);
  // Reached after a failure too, so the report gets back the table it showed.
  gfCrossFreeRows(report);
  report->table = shown;
  return result;
}

}  // namespace

// For a crosstab with a separate source table, rows and rowCount are not used; the source table's
// own rows are written. Drop-down children are saved only after the stream succeeded and when a
// storage was given.
int gfWriteRowData(IStream* stream, IStorage* storage, ReportObject* report, RowRecord** rows, int32_t rowCount,
                   const char* crosstabStreamName) {
  int result = 0;
  if (report->processing == PROCESSING_CROSSTAB && report->crosstabSource != nullptr &&
      report->crosstabSource->table != nullptr && report->crosstabSource->table != report->table)
    result = writeCrosstabSource(stream, storage, report, crosstabStreamName);
  else
    result = writeStream(stream, storage, report, rows, rowCount);
  if (result == 0 && storage != nullptr && forEachObject(report, storage, gfSaveDropDownData, KIND_COLUMN) != nullptr)
    result = kBadRowData;
  return result;
}

// Writes a stream for each child that has a link and a table, passing over the others without
// failing. The result is the whole list count, skipped entries included, or -8 when a child
// failed; writeRows tests only for a negative value.
int gfSaveNestedData(IStorage* storage, NestedChildList* list, int32_t row) {
  bool written = true;
  for (int32_t at = 0; at < list->count; ++at) {
    NestedRowState* state = list->states[at];
    ReportObject* child = state != nullptr ? state->child : nullptr;
    if (child == nullptr || child->nestedLink == nullptr || child->table == nullptr) continue;
    NestedLink* link = child->nestedLink;
    const int32_t shownRow = link->parentRow;
    // The link names the row being saved while the paths are built and deeper levels are written,
    // and gets its former row back afterwards.
    link->parentRow = row;
    const ReportObject* parent = link->parent;
    char* objectPath = gfNestObjectPath(child, nullptr, child);
    char* rowPath = parent != nullptr && parent->nestedLink != nullptr && parent->nestedLink->parent != nullptr
                        ? gfNestRowPath(link->parent, nullptr, child)
                        : nullptr;
    char name[kElementNameSize];
    char crosstabName[kElementNameSize];
    IStream* stream = nullptr;
    // Stream names count rows from 1, so row 0 is passed as 1.
    if (rfNestedDataName(name, row + 1, state->bandCode, objectPath, rowPath) &&
        storage->CreateStream(name, kCreateElementMode, 0, 0, &stream) == S_OK) {
      const bool crossNamed = rfCrossNestName(crosstabName, row + 1, state->bandCode, objectPath, rowPath);
      // The write stands before the test of written, so a child is still saved after an earlier
      // one failed.
      written = gfWriteRowData(stream, storage, child, state->primary.rows, state->primary.count,
                               crossNamed ? crosstabName : nullptr) == 0 && written;
      stream->Release();
    } else {
      written = false;
    }
    link->parentRow = shownRow;
    for (char* path : {objectPath, rowPath})
      if (path != nullptr) shPoolFree(child->heap, path);
  }
  return written ? list->count : kBadRowData;
}

// Unusable arguments give -5 before the file is touched; later failures give -8. The root storage
// also takes the nested and drop-down streams.
int rfSaveReportStream(const char* fileName, ReportObject* report, const char* streamName) {
  if (fileName == nullptr || streamName == nullptr || !gfModelIsReport(report) || report->table == nullptr)
    return -5;
  IStorage* root = nullptr;
  if (stgOpenAny(fileName, nullptr, kWriteElementMode, nullptr, 0, &root) != S_OK) return kBadRowData;
  int result = kBadRowData;
  IStream* stream = nullptr;
  if (root->CreateStream(streamName, kCreateElementMode, 0, 0, &stream) == S_OK) {
    result = gfWriteRowData(stream, root, report, report->table->primary.rows, report->table->primary.count, nullptr);
    stream->Release();
  }
  root->Release();
  return result;
}

// Only looks up the report; the arguments are checked in rfSaveReportStream.
int gfSaveDataStream(const char* fileName, HWND window, const char* streamName) {
  return rfSaveReportStream(fileName, filesControlCalls().reportOfWindow(window), streamName);
}
