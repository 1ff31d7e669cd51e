// Writing and applying change blobs and row-set blobs.
#include "data/change_blob/change_blob.h"

#include <cstring>
#include <unordered_map>
#include <utility>

#include "control/api/api_lookup.h"
#include "data/change_blob/row_set_lists.h"
#include "data/copy_move/rows_copy_move.h"
#include "data/copy_move/typed_rows.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "data/row_values.h"
#include "data/update/update_reset.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/file_blocks.h"
#include "ole/column_items.h"
#include "platform/user/windows/window.h"
#include "runtime/blob/data_blob.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/values/date_time_value.h"

namespace {

constexpr const char* kSectionNames[3] = {"DATA", "DELETE", "FILTER"};
constexpr uint32_t kTimestampBytes = 32;
// The data length that opens a carried blob item.
constexpr uint32_t kBlobLengthBytes = 4;
// Bytes a row entry takes at least: flags, four longs and the sent marker or
// one presence byte.
constexpr uint32_t kMinEntryBytes = 2 + 4 * 4 + 1;

// A blob holding one reference, released on scope exit.
struct BlobHolder {
  SH_MI_DATA_BLOB* blob = new SH_MI_DATA_BLOB();
  BlobHolder() { blob->ADDREF(); }
  ~BlobHolder() { blob->RELEASE(); }
  BlobHolder(const BlobHolder&) = delete;
  BlobHolder& operator=(const BlobHolder&) = delete;
};

struct IterHolder {
  SH_MI_DATA_BLOB_ITER* iter;
  explicit IterHolder(SH_MI_DATA_BLOB* blob) : iter(blob->GETDATAITERATOR()) {}
  ~IterHolder() {
    if (iter != nullptr) iter->RELEASE();
  }
  IterHolder(const IterHolder&) = delete;
  IterHolder& operator=(const IterHolder&) = delete;
};

bool isDatedType(uint8_t type) {
  return type == DATATYPE_DATETIME || type == DATATYPE_DATE || type == DATATYPE_TIME;
}

uint32_t bitsOf(const void* value) {
  uint32_t bits;
  std::memcpy(&bits, value, 4);
  return bits;
}

// The blob's bytes after its header as a new piece of the control's pool.
int32_t copyOutImage(ReportObject* report, SH_MI_DATA_BLOB* blob, uint8_t** image) {
  uint32_t length = blob->GETSIZE() - SHMI_HEADER_SIZE;
  IterHolder reader(blob);
  auto* out = static_cast<uint8_t*>(shPoolAlloc(report->heap, length == 0 ? 1 : length, report->allocTag));
  if (length > 0) std::memcpy(out, reader.iter->GETBLOCKPOINTER(), length);
  *image = out;
  return static_cast<int32_t>(length);
}

// The 4 bytes of `value`, least significant first.
void putLittleEndian(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A blob or OLE item's data as L, then the data length least significant first and
// the data; L = -1 when the item has no readable storage file.
void writeBlobItem(const ReportObject* report, SH_MI_DATA_BLOB* blob, const OleColumnItem* item) {
  FileBlock* block = item->storageFile != nullptr ? gfModelReadFileBlock(report, item->storageFile) : nullptr;
  if (block == nullptr || block->length > 0xFFFFFFFFu - kBlobLengthBytes) {
    blob->ADDULONG(0xFFFFFFFFu);
  } else {
    blob->ADDULONG(block->length + kBlobLengthBytes);
    uint8_t length[kBlobLengthBytes];
    putLittleEndian(length, block->length);
    for (uint8_t byte : length) blob->shBlobAddClaimedByte(byte);
    std::memcpy(blob->GETBLOCKPOINTER(block->length), block->bytes, block->length);
    blob->ADVANCE(block->length);
  }
  if (block != nullptr) shPoolFree(report->heap, block);
}

void writeValue(const ReportObject* report, SH_MI_DATA_BLOB* blob, uint8_t type, const void* value) {
  if (value == nullptr) {
    blob->shBlobAddClaimedByte(CHANGEBLOB_NULL);
    return;
  }
  if (isDatedType(type) || type == DATATYPE_TIMESTAMP) {
    blob->shBlobAddClaimedByte(CHANGEBLOB_DATED_VALUE);
  } else {
    blob->shBlobAddClaimedByte(CHANGEBLOB_VALUE);
  }
  switch (type) {
    case DATATYPE_CHAR:
      blob->ADDSTRING(static_cast<const char*>(value));
      break;
    case DATATYPE_NUMBER: {
      double number;
      std::memcpy(&number, value, sizeof number);
      blob->ADDDOUBLE(number);
      break;
    }
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME: {
      DateTimeValue stored;
      std::memcpy(&stored, value, sizeof stored);
      SH_TIME record{};
      record.fraction = stored.microseconds;
      record.year = static_cast<uint16_t>(stored.year);
      record.month = stored.month;
      record.day = stored.day;
      record.hour = stored.hour;
      record.minute = stored.minute;
      record.second = stored.second;
      blob->ADDDATETIME(&record);
      break;
    }
    case DATATYPE_TIMESTAMP: {
      blob->ADDULONG(kTimestampBytes);
      const auto* bytes = static_cast<const uint8_t*>(value);
      for (uint32_t i = 0; i < kTimestampBytes; ++i) blob->shBlobAddClaimedByte(bytes[i]);
      break;
    }
    case DATATYPE_BLOB:
    case DATATYPE_OLE:
      writeBlobItem(report, blob, static_cast<const OleColumnItem*>(value));
      break;
    case DATATYPE_DECIMAL: {
      DEC decimal;
      std::memcpy(&decimal, value, sizeof decimal);
      blob->ADDDECIMAL(&decimal);
      break;
    }
    case 9:
      blob->shBlobAddClaimedByte(static_cast<const uint8_t*>(value)[0] != 0 ? 1 : 0);
      break;
    default:  // real, long and ulong: their 32 bits
      blob->ADDULONG(bitsOf(value));
      break;
  }
}

// Writes an entry for every flagged row of `buffer`.
void changeBlobWriteRows(ReportObject* report, SH_MI_DATA_BLOB* blob, RowBuffer* buffer) {
  const TableRecord* table = report->table;
  for (int32_t r = 0; r < buffer->count; ++r) {
    RowRecord* row = buffer->rows[r];
    RowStatus* status = row->status;
    if (status->flags == 0) continue;
    if (status->rowSetIndex == 0) status->originRowId = status->rowId;
    blob->ADDUSHORT(status->flags);
    blob->ADDULONG(static_cast<uint32_t>(status->rowId));
    blob->ADDULONG(static_cast<uint32_t>(status->originRowId));
    blob->ADDULONG(static_cast<uint32_t>(status->changeCount));
    blob->ADDULONG(static_cast<uint32_t>(status->rowSetIndex));
    if ((status->flags & ROWFLAG_SENT) != 0) {
      blob->shBlobAddClaimedByte(CHANGEBLOB_SENT_MARKER);
      status->flags = static_cast<uint16_t>(status->flags & ~ROWFLAG_SENT);
      continue;
    }
    for (int c = 1; c < table->slotCount; ++c) writeValue(report, blob, table->columns[c].type, rowSlot(row, c));
  }
}

int32_t countFlagged(const RowBuffer* buffer) {
  int32_t count = 0;
  for (int32_t r = 0; r < buffer->count; ++r) count += buffer->rows[r]->status->flags != 0 ? 1 : 0;
  return count;
}

// One row entry as read.
struct RowEntry {
  uint16_t flags = 0;
  int32_t rowId = 0;
  int32_t originRowId = 0;
  int32_t rowSetIndex = 0;
  bool sent = false;
  // Per slot: whether the entry carries a value (or NULL) for it, and the
  // value, a piece of the control's pool until it is stored.
  std::vector<uint8_t> present;
  std::vector<void*> values;
};

class ChangeBlobReader {
 public:
  ChangeBlobReader(ReportObject* report, SH_MI_DATA_BLOB_ITER* iter) : report_(report), iter_(iter) {}

  uint32_t left() const { return iter_->GETSIZE() - iter_->GETCURRENTPOSITION(); }

  // A piece of `size` bytes holding the next `size` bytes, or null.
  void* readPiece(uint32_t size) {
    if (left() < size) return nullptr;
    void* piece = shPoolAlloc(report_->heap, size, report_->allocTag);
    std::memcpy(piece, iter_->GETBLOCKPOINTER(), size);
    iter_->ADVANCE(size);
    return piece;
  }

  // Reads one value of `type` after presence byte `presence`: true when the
  // bytes were all there; *value null for a value not carried, or for one
  // carried as NULL (then *isNull is set).
  bool readValue(uint8_t type, uint8_t presence, void** value, bool* isNull) {
    *value = nullptr;
    *isNull = false;
    if (presence == CHANGEBLOB_DATED_VALUE) {
      if (isDatedType(type)) {
        SH_TIME record{};
        if (iter_->GETDATETIME(&record) != SHMI_OK) return false;
        DateTimeValue stored{};
        stored.microseconds = record.fraction;
        stored.year = static_cast<int16_t>(record.year);
        stored.month = record.month;
        stored.day = record.day;
        stored.hour = record.hour;
        stored.minute = record.minute;
        stored.second = record.second;
        *value = shPoolAlloc(report_->heap, sizeof stored, report_->allocTag);
        std::memcpy(*value, &stored, sizeof stored);
        return true;
      }
      if (type != DATATYPE_TIMESTAMP) return false;
      uint32_t length = 0;
      if (iter_->GETULONG(&length) != SHMI_OK || length != kTimestampBytes) return false;
      *value = readPiece(kTimestampBytes);
      return *value != nullptr;
    }
    switch (type) {
      case DATATYPE_CHAR: {
        char* text = nullptr;
        if (iter_->GETSTRING(report_->heap, report_->allocTag, &text) != SHMI_OK || text == nullptr) return false;
        *value = text;
        return true;
      }
      case DATATYPE_NUMBER: {
        double number;
        if (iter_->GETDOUBLE(&number) != SHMI_OK) return false;
        *value = shPoolAlloc(report_->heap, sizeof number, report_->allocTag);
        std::memcpy(*value, &number, sizeof number);
        return true;
      }
      case DATATYPE_DATETIME:
      case DATATYPE_DATE:
      case DATATYPE_TIME:
      case DATATYPE_TIMESTAMP:
        return true;  // written without its bytes: nothing to store
      case DATATYPE_BLOB:
      case DATATYPE_OLE:
        return readBlobItem(value, isNull);
      case DATATYPE_DECIMAL: {
        DEC decimal;
        if (iter_->GETDECIMAL(&decimal) != SHMI_OK) return false;
        *value = shPoolAlloc(report_->heap, 16, report_->allocTag);
        std::memset(*value, 0, 16);
        std::memcpy(*value, &decimal, sizeof decimal);
        return true;
      }
      case 9: {
        uint8_t byte = 0;
        if (iter_->GETBYTE(&byte) != SHMI_OK) return false;
        uint16_t flag = byte == 1 ? 1 : 0;
        *value = shPoolAlloc(report_->heap, sizeof flag, report_->allocTag);
        std::memcpy(*value, &flag, sizeof flag);
        return true;
      }
      default:
        *value = readPiece(4);
        if (*value == nullptr) return false;
        {
          // The blob holds the 32 bits most significant first.
          const auto* raw = static_cast<const uint8_t*>(*value);
          uint32_t bits = static_cast<uint32_t>(raw[0]) << 24 | static_cast<uint32_t>(raw[1]) << 16 |
                          static_cast<uint32_t>(raw[2]) << 8 | raw[3];
          std::memcpy(*value, &bits, 4);
        }
        return true;
    }
  }

  // Reads a carried blob or OLE item into a new item whose temporary storage file
  // holds the data: true with *value the item, or null (*isNull) for L = -1;
  // false when the bytes are cut short or their lengths disagree, or no file
  // can be made.
  bool readBlobItem(void** value, bool* isNull) {
    uint32_t length = 0;
    if (iter_->GETULONG(&length) != SHMI_OK) return false;
    if (length == 0xFFFFFFFFu) {
      *isNull = true;
      return true;
    }
    if (length < kBlobLengthBytes || length > left()) return false;
    const auto* bytes = static_cast<const uint8_t*>(iter_->GETBLOCKPOINTER());
    uint32_t dataLength = 0;
    for (uint32_t i = 0; i < kBlobLengthBytes; ++i) dataLength |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    if (dataLength != length - kBlobLengthBytes) return false;
    OleColumnItem* item = ztoleNewColumnItem(report_, bytes + kBlobLengthBytes, dataLength);
    if (item == nullptr) return false;
    iter_->ADVANCE(length);
    *value = item;
    return true;
  }

  // Reads one entry; false (values freed) when it is cut short or malformed.
  bool readEntry(RowEntry* entry) {
    const TableRecord* table = report_->table;
    uint32_t changeCount = 0;
    uint32_t rowId = 0;
    uint32_t origin = 0;
    uint32_t rowSet = 0;
    if (iter_->GETUSHORT(&entry->flags) != SHMI_OK || iter_->GETULONG(&rowId) != SHMI_OK ||
        iter_->GETULONG(&origin) != SHMI_OK || iter_->GETULONG(&changeCount) != SHMI_OK ||
        iter_->GETULONG(&rowSet) != SHMI_OK) {
      return false;
    }
    entry->rowId = static_cast<int32_t>(rowId);
    entry->originRowId = static_cast<int32_t>(origin);
    entry->rowSetIndex = static_cast<int32_t>(rowSet);
    entry->sent = (entry->flags & ROWFLAG_SENT) != 0;
    entry->present.assign(static_cast<std::size_t>(table->slotCount), 0);
    entry->values.assign(static_cast<std::size_t>(table->slotCount), nullptr);
    if (entry->sent) {
      uint8_t marker = 0;
      return iter_->GETBYTE(&marker) == SHMI_OK && marker == CHANGEBLOB_SENT_MARKER;
    }
    for (int c = 1; c < table->slotCount; ++c) {
      uint8_t presence = 0;
      if (iter_->GETBYTE(&presence) != SHMI_OK || presence > CHANGEBLOB_DATED_VALUE) {
        freeValues(entry);
        return false;
      }
      if (presence == CHANGEBLOB_NULL) {
        entry->present[c] = 1;
        continue;
      }
      void* value = nullptr;
      bool isNull = false;
      if (!readValue(table->columns[c].type, presence, &value, &isNull)) {
        freeValues(entry);
        return false;
      }
      entry->present[c] = value != nullptr || isNull ? 1 : 0;
      entry->values[c] = value;
    }
    return true;
  }

  void freeValues(RowEntry* entry) {
    for (std::size_t c = 1; c < entry->values.size(); ++c) {
      tblFreeValue(report_, static_cast<int16_t>(c), entry->values[c]);
      entry->values[c] = nullptr;
    }
  }

  // Reads a section's name and count: false when the name is another or the
  // count cannot be held by the bytes left.
  bool readSectionHead(int section, int32_t* count) {
    char* name = nullptr;
    if (iter_->GETSTRING(report_->heap, report_->allocTag, &name) != SHMI_OK || name == nullptr) return false;
    bool same = std::strcmp(name, kSectionNames[section]) == 0;
    shPoolFree(report_->heap, name);
    uint32_t raw = 0;
    if (!same || iter_->GETULONG(&raw) != SHMI_OK) return false;
    *count = static_cast<int32_t>(raw);
    return *count >= 0 && static_cast<uint64_t>(raw) * kMinEntryBytes <= left();
  }

 private:
  ReportObject* report_;
  SH_MI_DATA_BLOB_ITER* iter_;
};

// Where each row of the control lies, to find rows by identity in time
// proportional to the rows, not their square.
class RowFinder {
 public:
  explicit RowFinder(TableRecord* table) : table_(table) {
    for (int b = ROWBUFFER_PRIMARY; b <= ROWBUFFER_FILTER; ++b) {
      RowBuffer* buffer = tblBufferByNumber(table, b);
      for (int32_t r = 0; r < buffer->count; ++r) add(buffer->rows[r]);
    }
  }

  // Registers a row; a row already registered under the same identity (an
  // earlier buffer) keeps its place.
  void add(RowRecord* row) {
    const RowStatus* status = row->status;
    byRowId_.emplace(status->rowId, row);
    byOrigin_.emplace(originKey(status->rowSetIndex, status->originRowId), row);
  }

  // The local row of an incoming entry translated to row set `local`.
  RowRecord* changeBlobFindRow(int32_t local, const RowEntry& entry) {
    auto& map = local == 0 ? byRowId_ : byOrigin_;
    auto found = map.find(local == 0 ? static_cast<uint64_t>(static_cast<uint32_t>(entry.originRowId))
                                     : originKey(local, entry.rowId));
    if (found == map.end()) return nullptr;
    // A row id key may name a foreign row; own rows only answer for set 0.
    if (local == 0 && found->second->status->rowSetIndex != 0) return nullptr;
    return found->second;
  }

  // Buffer and index of `row`.
  std::pair<int, int32_t> locate(RowRecord* row) {
    if (!positionsValid_) {
      positions_.clear();
      for (int b = ROWBUFFER_PRIMARY; b <= ROWBUFFER_FILTER; ++b) {
        RowBuffer* buffer = tblBufferByNumber(table_, b);
        for (int32_t r = 0; r < buffer->count; ++r) positions_[buffer->rows[r]] = {b, r};
      }
      positionsValid_ = true;
    }
    return positions_.at(row);
  }

  void noteAppended(RowRecord* row, int32_t index) {
    add(row);
    if (positionsValid_) positions_[row] = {ROWBUFFER_PRIMARY, index};
  }
  void invalidatePositions() { positionsValid_ = false; }

 private:
  static uint64_t originKey(int32_t set, int32_t origin) {
    return static_cast<uint64_t>(static_cast<uint32_t>(set)) << 32 | static_cast<uint32_t>(origin);
  }

  TableRecord* table_;
  std::unordered_map<uint64_t, RowRecord*> byRowId_;
  std::unordered_map<uint64_t, RowRecord*> byOrigin_;
  std::unordered_map<RowRecord*, std::pair<int, int32_t>> positions_;
  bool positionsValid_ = false;
};

// Applies the `count` entries of section `buffer`. With `apply` false the
// entries are only read and checked. False when an entry is malformed.
bool changeBlobApplyRows(ReportObject* report, ChangeBlobReader& reader, RowFinder* finder, const std::vector<int32_t>& map,
                         int buffer, int32_t count, bool apply, bool* sawSent) {
  TableRecord* table = report->table;
  int32_t sectionStart = tblBufferByNumber(table, buffer)->count;
  int32_t movedIn = 0;
  RowEntry entry;
  for (int32_t i = 0; i < count; ++i) {
    if (!reader.readEntry(&entry)) return false;
    if (entry.rowSetIndex < 0 || entry.rowSetIndex >= static_cast<int32_t>(map.size())) {
      reader.freeValues(&entry);
      return false;
    }
    if (!apply) {
      reader.freeValues(&entry);
      continue;
    }
    if (entry.sent) *sawSent = true;
    int32_t local = map[static_cast<std::size_t>(entry.rowSetIndex)];
    RowRecord* row = finder->changeBlobFindRow(local, entry);
    bool isNew = row == nullptr;
    int where = ROWBUFFER_PRIMARY;
    int32_t index = 0;
    if (isNew) {
      index = table->primary.count;
      tblStoreValue(report, index, 1, nullptr);  // appends the row with its view state
      row = table->primary.rows[index];
      row->status->originRowId = entry.originRowId;
      row->status->rowSetIndex = local;
      row->status->flags = entry.flags;
      finder->noteAppended(row, index);
    } else {
      std::tie(where, index) = finder->locate(row);
    }
    for (int c = 1; c < table->slotCount; ++c) {
      if (entry.present[c] == 0) continue;
      void* value = entry.values[c];
      entry.values[c] = nullptr;
      if (isNew) {
        tblStoreValue(report, index, static_cast<int16_t>(c), value);
      } else if (where == buffer) {
        tblSetBufferValue(report, buffer, index, static_cast<int16_t>(c), value);
      } else {
        tblFreeValue(report, static_cast<int16_t>(c), value);
      }
    }
    if (where != buffer) {
      gfRowsCopyMove(report, index + 1, index + 1, where, report, sectionStart + movedIn + 1, buffer, ROWS_MOVE,
                     false);
      ++movedIn;
      finder->invalidatePositions();
    }
    row->status->flags = static_cast<uint16_t>(entry.flags & ~ROWFLAG_SENT);
  }
  return true;
}

// Reads the header strings and the column descriptions: 0, -1 or -3.
int32_t readBlobHead(ReportObject* report, SH_MI_DATA_BLOB_ITER* iter) {
  for (const char* expected : {CHANGEBLOB_MAGIC, CHANGEBLOB_VERSION}) {
    char* text = nullptr;
    if (iter->GETSTRING(report->heap, report->allocTag, &text) != SHMI_OK || text == nullptr) return -1;
    bool same = std::strcmp(text, expected) == 0;
    shPoolFree(report->heap, text);
    if (!same) return -1;
  }
  const TableRecord* table = report->table;
  uint32_t slots = 0;
  if (iter->GETULONG(&slots) != SHMI_OK) return -1;
  if (slots != static_cast<uint32_t>(table->slotCount)) return -3;
  uint32_t first = 0;
  uint32_t second = 0;
  if (iter->GETULONG(&first) != SHMI_OK || iter->GETULONG(&second) != SHMI_OK) return -1;
  if (first != DATATYPE_ROW_STATUS || second != 2) return -3;
  for (int c = 1; c < table->slotCount; ++c) {
    uint32_t type = 0;
    if (iter->GETULONG(&type) != SHMI_OK) return -1;
    uint32_t own = table->columns[c].type;
    auto datelike = [](uint32_t code) { return code == DATATYPE_DATETIME || code == DATATYPE_DATE; };
    if (type != own && !(datelike(type) && datelike(own))) return -3;
  }
  return 0;
}

// The control of a window entry, or null.
ReportObject* controlOfWindow(HWND window) {
  if (window == 0 || !IsWindow(window)) return nullptr;
  return gfApiControlFromHwnd(window);
}

}  // namespace

int32_t gfRowSetBlobOf(ReportObject* report, uint8_t** image) {
  *image = nullptr;
  BlobHolder holder;
  SH_MI_DATA_BLOB* blob = holder.blob;
  blob->ADDSTRING(CHANGEBLOB_MAGIC);
  blob->ADDSTRING(CHANGEBLOB_VERSION);
  blob->ADDSTRING("RSM");
  if (SAVEROWSETLISTS(report, blob, ROWSET_SAVE_BLOB) != 1) return -8;
  return copyOutImage(report, blob, image);
}

int32_t gfChangeBlobOf(ReportObject* report, uint8_t** image, int32_t* rowCount) {
  *image = nullptr;
  *rowCount = 0;
  TableRecord* table = report->table;
  RowBuffer* buffers[3] = {&table->primary, &table->deleted, &table->filtered};
  int32_t counts[3];
  for (int b = 0; b < 3; ++b) counts[b] = countFlagged(buffers[b]);
  if (counts[0] == 0 && counts[1] == 0 && counts[2] == 0) return -1;

  BlobHolder holder;
  SH_MI_DATA_BLOB* blob = holder.blob;
  blob->ADDSTRING(CHANGEBLOB_MAGIC);
  blob->ADDSTRING(CHANGEBLOB_VERSION);
  blob->ADDULONG(static_cast<uint32_t>(table->slotCount));
  blob->ADDULONG(DATATYPE_ROW_STATUS);
  blob->ADDULONG(2);
  for (int c = 1; c < table->slotCount; ++c) blob->ADDULONG(table->columns[c].type);
  if (SAVEROWSETLISTS(report, blob, ROWSET_SAVE_BLOB) != 1) return -8;
  for (int b = 0; b < 3; ++b) {
    blob->ADDSTRING(kSectionNames[b]);
    blob->ADDULONG(static_cast<uint32_t>(counts[b]));
    if (counts[b] > 0) changeBlobWriteRows(report, blob, buffers[b]);
  }
  if (blob->shBlobOutOfMemory()) return -8;
  *rowCount = counts[0] + counts[1] + counts[2];
  return copyOutImage(report, blob, image);
}

int32_t gfChangeBlobApply(ReportObject* report, const uint8_t* bytes, uint32_t length, int16_t hookValue) {
  if (length == 0 || bytes == nullptr) return -1;
  BlobHolder holder;
  SH_MI_DATA_BLOB* blob = holder.blob;
  std::memcpy(blob->GETBLOCKPOINTER(length), bytes, length);
  blob->ADVANCE(length);
  if (blob->shBlobOutOfMemory()) return -1;

  // A first pass reads the whole image and changes nothing, so that a
  // malformed or refused image leaves the control as it was.
  IterHolder check(blob);
  if (check.iter == nullptr) return -1;
  int32_t head = readBlobHead(report, check.iter);
  if (head != 0) return head;
  RowSetLoadPlan plan;
  int loaded = rowSetPlanLoad(report, check.iter, ROWSET_LOAD_BLOB, hookValue, &plan);
  if (loaded != 1) return loaded == -2 ? -2 : -1;
  uint32_t sections = check.iter->GETCURRENTPOSITION();
  ChangeBlobReader checker(report, check.iter);
  int32_t counts[3];
  bool sawSent = false;
  for (int b = 0; b < 3; ++b) {
    if (!checker.readSectionHead(b, &counts[b])) return -1;
    if (!changeBlobApplyRows(report, checker, nullptr, plan.map, b, counts[b], false, &sawSent)) return -1;
  }

  rowSetCommitLoad(report, plan, nullptr);
  check.iter->MOVETO(sections);
  RowFinder finder(report->table);
  for (int b = 0; b < 3; ++b) {
    checker.readSectionHead(b, &counts[b]);
    changeBlobApplyRows(report, checker, &finder, plan.map, b, counts[b], true, &sawSent);
  }
  // Rows the sender had written to its database arrive settled there, so
  // the update state here is settled too.
  if (sawSent) gfResetUpdateControl(report);
  ztoleRenumberColumnItems(report, 0);
  tblFinishRowLoad(report);
  return 0;
}

int32_t getRowSetBlob(HWND window, uint8_t** image) {
  ReportObject* report = controlOfWindow(window);
  if (report == nullptr) return -5;
  return gfRowSetBlobOf(report, image);
}

int32_t getChangesBlob(HWND window, uint8_t** image, int32_t, int32_t* rowCount) {
  ReportObject* report = controlOfWindow(window);
  if (report == nullptr) return -5;
  return gfChangeBlobOf(report, image, rowCount);
}

int32_t setChangesBlob(HWND window, const SHBINARY* image, int16_t hookValue) {
  ReportObject* report = controlOfWindow(window);
  if (report == nullptr) return -5;
  if (image == nullptr) return -1;
  return gfChangeBlobApply(report, image->data, image->length, hookValue);
}
