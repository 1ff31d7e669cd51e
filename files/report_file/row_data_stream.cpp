// Loading a row stream into a report: header, column descriptors checked
// against the table, typed values (byte-swapped when the stream says so),
// row status and the argument list.
#include "files/report_file/row_data_stream.h"

#include <cstring>
#include <vector>

#include "data/row_buffers.h"
#include "data/row_records.h"
#include "data/row_set_list.h"
#include "data/row_values.h"
#include "files/report_file/crosstab_row_table.h"
#include "files/report_file/drop_down_data.h"
#include "files/report_file/stream_reader.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "ole/column_items.h"
#include "platform/policy/untrusted_content.h"
#include "runtime/decimal/decimal.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/values/date_time_value.h"

namespace {

// Turns a row stream back into table rows. gfReadRowData checks the header and column descriptors,
// chooses the table to fill, then runs readRows and, when the header flag is 1, readArguments;
// both fetch values through readValue. These helpers work on report->table, so a crosstab may have
// that table swapped for one built from the stream before they run. Counts and lengths are held
// against the bytes left in the stream before memory is taken for them. Drop-down children come
// last.
constexpr int kBadRowData = -8;
// Column slots a table can hold: its count is 16-bit.
constexpr uint32_t kMaxColumnSlots = 0x7FFF;

// Reverses byte order in place, field by field: a date or time changes only in its microseconds
// and year, and a decimal's magnitude words are swapped singly while their sequence stays. Types
// not listed are left as read.
void swapValue(uint8_t type, uint8_t* bytes) {
  switch (type) {
    case DATATYPE_NUMBER:
      rfSwap64(bytes);
      break;
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME: {
      DateTimeValue value;
      std::memcpy(&value, bytes, sizeof(value));
      value.microseconds = rfSwap32(value.microseconds);
      value.year = static_cast<int16_t>(rfSwap16(static_cast<uint16_t>(value.year)));
      std::memcpy(bytes, &value, sizeof(value));
      break;
    }
    case DATATYPE_DECIMAL: {
      DEC value;
      std::memcpy(&value, bytes, sizeof(value));
      value.scale = static_cast<int16_t>(rfSwap16(static_cast<uint16_t>(value.scale)));
      for (uint16_t& word : value.magnitude) word = rfSwap16(word);
      std::memcpy(bytes, &value, sizeof(value));
      break;
    }
    case DATATYPE_REAL:
    case DATATYPE_LONG:
    case DATATYPE_ULONG: {
      uint32_t value;
      std::memcpy(&value, bytes, sizeof(value));
      value = rfSwap32(value);
      std::memcpy(bytes, &value, sizeof(value));
      break;
    }
    default:
      break;
  }
}

// Names take no part in the match, so a renamed column still loads.
bool sameColumn(const RowColumnDescriptor& read, const TableColumn& column) {
  return read.type == column.type && static_cast<int32_t>(read.length) == column.length && read.scale == column.scale;
}

bool readDescriptor(StreamReader& reader, RowColumnDescriptor* out) {
  return reader.read(out->name, RowDataStream::kColumnNameSize) && reader.read32(&out->length) &&
         reader.read8(&out->type) && reader.read8(&out->scale);
}

// Reads a value of `length` bytes of column type `type` into a new piece of
// the report's pool (null for a value the row does not keep). False when the
// stream is short or the length does not fit the type.
bool readValue(StreamReader& reader, ReportObject* report, uint8_t type, uint32_t length, void** out) {
  *out = nullptr;
  // Tested first, because the null marker 0xFFFFFFFF is no byte count and would fail the check
  // against the bytes left.
  if (length == RowDataStream::kNullLength) return true;
  if (length > reader.remaining()) return false;
  if (rowTypeHoldsItem(type)) {
    uint32_t inner = 0;
    // An item entry carries a second length inside its own: an entry of 104 bytes must hold an
    // inner length of 100. Testing for 4 bytes first keeps length - 4 from wrapping.
    if (length < 4 || !reader.read32(&inner) || inner != length - 4) return false;
    // The bytes may name an OLE object that opening the item would create,
    // so a file brings them only where content may bring OLE objects.
    if (!untrustedOleObjectsAllowed()) return reader.skip(inner);
    auto* data = static_cast<uint8_t*>(shPoolAlloc(report->heap, inner > 0 ? inner : 1, report->allocTag));
    if (data == nullptr || !reader.read(data, inner)) {
      if (data != nullptr) shPoolFree(report->heap, data);
      return false;
    }
    *out = ztoleNewColumnItem(report, data, inner);
    shPoolFree(report->heap, data);
    return *out != nullptr;
  }
  if (type == DATATYPE_CHAR) {
    // One byte more than the entry, so the text is terminated even when its bytes hold no NUL. The
    // sum cannot wrap, as 0xFFFFFFFF was handled above. Length 0 gives an empty string, not null.
    auto* text = static_cast<char*>(shPoolAlloc(report->heap, length + 1, report->allocTag));
    if (text == nullptr || !reader.read(text, length)) {
      if (text != nullptr) shPoolFree(report->heap, text);
      return false;
    }
    text[length] = '\0';
    *out = text;
    return true;
  }
  const uint32_t size = rowStreamValueSize(type);
  // Types without a fixed size are read past to keep the stream in step; the value stays null.
  if (size == 0) return reader.skip(length);
  if (length != size) return false;
  auto* bytes = static_cast<uint8_t*>(shPoolAlloc(report->heap, size, report->allocTag));
  if (bytes == nullptr || !reader.read(bytes, size)) {
    if (bytes != nullptr) shPoolFree(report->heap, bytes);
    return false;
  }
  if (reader.swapping) swapValue(type, bytes);
  *out = bytes;
  return true;
}

struct StatusRead {
  uint16_t flags;
  uint32_t values[4];
};

// The four values arrive as row id, origin row id, change count and row set index. With three row
// sets, index 2 is kept and index 3 becomes 0, which also makes the row its own origin.
void storeStatus(ReportObject* report, RowStatus* status, const StatusRead& read) {
  status->flags = read.flags;
  status->rowId = static_cast<int32_t>(read.values[0]);
  status->originRowId = static_cast<int32_t>(read.values[1]);
  status->changeCount = static_cast<int32_t>(read.values[2]);
  int32_t rowSet = static_cast<int32_t>(read.values[3]);
  const RowSetList* sets = report->rowSetList;
  if (rowSet < 0 || (rowSet != 0 && (sets == nullptr || rowSet >= sets->count))) rowSet = 0;
  if (rowSet == 0) status->originRowId = status->rowId;
  status->rowSetIndex = rowSet;
}

// Appends the rows to the primary buffer. The report's mode flag alone decides whether status
// fields are expected before each row; the stream does not mark them, so the flag must be as it
// was when the stream was written.
int readRows(StreamReader& reader, ReportObject* report, int16_t columnCount, const uint8_t* types) {
  uint32_t rowCount = 0;
  if (!reader.read32(&rowCount)) return kBadRowData;
  // Each entry has at least its 4-byte length, so 3 columns need 12 bytes a row and 120 bytes left
  // allow at most 10 rows. A column count of zero would divide by zero; gfReadRowData refuses such
  // a stream.
  const uint32_t leastRowBytes = 4u * static_cast<uint32_t>(columnCount);
  if (rowCount > reader.remaining() / leastRowBytes) return kBadRowData;
  // Rows are added by storing columns 1 and up. With column 0 alone no row would appear for the
  // status to go to.
  if (rowCount > 0 && columnCount < 2) return kBadRowData;
  const bool keepsStatus = (report->modeFlags & MODE_KEEPS_ROW_STATUS) != 0;
  TableRecord* table = report->table;
  // One resize to the capacity the rows would grow the array to one by one
  // (the count is bounded by the bytes left above).
  if (rowCount > 0) tblGrowRowArray(report, &table->primary, table->primary.count + static_cast<int32_t>(rowCount) - 1);
  for (uint32_t done = 0; done < rowCount; ++done) {
    StatusRead status{};
    if (keepsStatus) {
      if (!reader.read16(&status.flags)) return kBadRowData;
      for (uint32_t& value : status.values)
        if (!reader.read32(&value)) return kBadRowData;
    }
    uint32_t length = 0;
    if (!reader.read32(&length) || length != RowDataStream::kNullLength) return kBadRowData;
    const int32_t row = table->primary.count;
    for (int16_t column = 1; column < columnCount; ++column) {
      void* value = nullptr;
      if (!reader.read32(&length) || !readValue(reader, report, types[column], length, &value)) return kBadRowData;
      tblStoreValue(report, row, column, value);
    }
    // Stored only now, because the row and its status record do not exist until a value has been
    // stored.
    if (keepsStatus) storeStatus(report, table->primary.rows[row]->status, status);
  }
  return 0;
}

void freeArgumentValues(ReportObject* report) {
  ArgumentValueList* list = report->table->argumentValues;
  if (list == nullptr) return;
  for (uint16_t at = 0; at < list->count; ++at)
    if (list->items[at].value != nullptr) shPoolFree(report->heap, list->items[at].value);
  shPoolFree(report->heap, list);
  report->table->argumentValues = nullptr;
}

uint32_t argumentValueSize(uint8_t type) {
  if (type == ARGKIND_NUMBER) return 8;
  if (type >= ARGKIND_DATETIME && type <= ARGKIND_TIME) return 12;
  return 0;
}

// Replaces the argument list. The old one is released first, so it is gone even when the new one
// cannot be read.
int readArguments(StreamReader& reader, ReportObject* report) {
  freeArgumentValues(report);
  uint16_t count = 0;
  // Each entry takes at least its type, reference and length.
  if (!reader.read16(&count) || count > reader.remaining() / 7) return kBadRowData;
  const uint32_t bytes = static_cast<uint32_t>(sizeof(ArgumentValueList) + sizeof(ArgumentValue) * count);
  auto* list = static_cast<ArgumentValueList*>(shPoolAlloc(report->heap, bytes, report->allocTag));
  if (list == nullptr) return kBadRowData;
  std::memset(static_cast<void*>(list), 0, bytes);
  // Attached while zeroed and with count 0, then counted up entry by entry, so a list cut short by
  // a failure belongs to the table and freeArgumentValues can still release it.
  report->table->argumentValues = list;
  for (uint16_t at = 0; at < count; ++at) {
    ArgumentValue& item = list->items[at];
    uint16_t reference = 0;
    uint32_t length = 0;
    if (!reader.read8(&item.type) || !reader.read16(&reference) || !reader.read32(&length)) return kBadRowData;
    item.reference = static_cast<int16_t>(reference);
    ++list->count;
    if (length == RowDataStream::kNullLength) continue;
    // Only an entry with reference -1 and a kind from string to time keeps its value; the bytes of
    // others are skipped.
    const bool held = item.reference == -1 && item.type >= ARGKIND_STRING && item.type <= ARGKIND_TIME;
    if (!held) {
      if (!reader.skip(length)) return kBadRowData;
      continue;
    }
    // Kinds other than string go to readValue unchanged as column types, so their codes must agree
    // with the DATATYPE codes.
    const uint8_t type = item.type == ARGKIND_STRING ? DATATYPE_CHAR : item.type;
    if (type != DATATYPE_CHAR && length != argumentValueSize(item.type)) return kBadRowData;
    if (!readValue(reader, report, type, length, &item.value)) return kBadRowData;
  }
  return 0;
}

}  // namespace

// Reader and writer share these sizes: changing one makes readValue refuse streams already
// written, and 0 makes the writer store null.
uint32_t rowStreamValueSize(uint8_t type) {
  switch (type) {
    case DATATYPE_NUMBER: return 8;
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME: return 12;
    case DATATYPE_TIMESTAMP: return 32;
    case DATATYPE_DECIMAL: return 16;
    case DATATYPE_REAL:
    case DATATYPE_LONG:
    case DATATYPE_ULONG: return 4;
    default: return 0;
  }
}

int gfReadRowData(IStream* stream, ReportObject* report, IStorage* dropDownStorage, IStorage* rootStorage) {
  if (report == nullptr || report->table == nullptr) return kBadRowData;
  StreamReader reader(stream);
  uint8_t header[RowDataStream::kHeaderSize];
  if (!reader.usable() || !reader.read(header, sizeof(header))) return kBadRowData;
  // The header came in as raw bytes, so the column count at bytes 8 to 11 has to be swapped by
  // hand.
  reader.swapping = header[6] != 0;
  uint32_t columnCount = 0;
  std::memcpy(&columnCount, header + 8, 4);
  if (reader.swapping) columnCount = rfSwap32(columnCount);
  TableRecord* shown = report->table;
  const bool ownTable = rfCrosstabTakesStreamTable(report);
  if (!ownTable && columnCount != static_cast<uint32_t>(shown->slotCount)) return kBadRowData;
  // The limit keeps the count within a 16-bit slot number and the types array below. At 47 bytes
  // each, 470 bytes left allow ten descriptors.
  if (columnCount == 0 || columnCount > kMaxColumnSlots ||
      columnCount > reader.remaining() / RowDataStream::kDescriptorSize)
    return kBadRowData;
  std::vector<RowColumnDescriptor> descriptors(columnCount);
  for (uint32_t column = 0; column < columnCount; ++column) {
    if (!readDescriptor(reader, &descriptors[column])) return kBadRowData;
    if (!ownTable && column > 0 && !sameColumn(descriptors[column], shown->columns[column])) return kBadRowData;
  }
  if (ownTable) {
    report->table = rfCrosstabStreamTable(report, descriptors.data(), static_cast<int16_t>(columnCount));
    if (report->table == nullptr) {
      report->table = shown;
      return kBadRowData;
    }
  }
  TableRecord* table = report->table;
  uint8_t types[kMaxColumnSlots];
  for (int16_t column = 0; column < table->slotCount; ++column) types[column] = table->columns[column].type;
  int result = readRows(reader, report, table->slotCount, types);
  // Runs after a failed read too, since rows read before the failure can stay in the table.
  if (table->blobColumnCount > 0) ztoleRenumberColumnItems(report, 0);
  if (result == 0 && header[7] == 1) result = readArguments(reader, report);
  if (ownTable && result != 0) {
    // A crosstab shows nothing of source rows it could not read whole.
    report->table = shown;
    rfFreeOtherTable(report, table);
    return result;
  }
  if (ownTable) rfComputeLoadedCrosstab(report, table, shown);
  // A nested child's drop-down children were saved beside its own rows.
  IStorage* dropDowns = gfNestIsChild(report) ? rootStorage : dropDownStorage;
  // A non-null result means the callback stopped the walk at a column whose children could not be
  // loaded. The rows already read stay.
  if (result == 0 && dropDowns != nullptr && forEachObject(report, dropDowns, gfLoadDropDownData, KIND_COLUMN) != nullptr)
    result = kBadRowData;
  return result;
}
