// The image writer: numbering walk, block layout through the field tables,
// stored rows, and the stream container.
#include "files/object_image/image_writer.h"

#include <cstring>

#include "data/row_records.h"
#include "expr/aggregates/aggregate_values.h"
#include "files/library/library_manager.h"
#include "files/object_image/image_codec.h"
#include "files/object_image/image_kinds.h"
#include "model/records/record_layouts.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/ole/ole_interfaces.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"

namespace {

constexpr uint32_t STREAM_BUFFER_SIZE = 64000;

uint32_t recordNumber(ImageWriter* writer, uint16_t kind, const void* record, const void* owner);

// The stored bytes of `record` as a block of `kind`; 0 for a record that is
// not written (OLE type data has no stored form here).
uint32_t blockLength(uint16_t kind, const void* record, const void* owner) {
  if (kind == IMAGE_KIND_REPORT) return ReportObjectLayout.size;
  if (kind >= IMAGE_KIND_VALUE) {
    const auto type = static_cast<uint8_t>(kind - IMAGE_KIND_VALUE);
    return imageValueIsText(type) ? static_cast<uint32_t>(std::strlen(static_cast<const char*>(record))) + 1
                                  : imageValueSize(type);
  }
  if (kind == IMAGE_KIND_ROW) return 4u * static_cast<uint16_t>(static_cast<const TableRecord*>(owner)->slotCount);
  switch (static_cast<PointerTarget>(kind)) {
    case PointerTarget::Text: return static_cast<uint32_t>(std::strlen(static_cast<const char*>(record))) + 1;
    case PointerTarget::Token:
      return 4 + static_cast<uint32_t>(std::strlen(static_cast<const Token*>(record)->text())) + 1;
    case PointerTarget::AggregateValues: {
      const int16_t count = static_cast<const AggregateValues*>(record)->count;
      return 4 + 4u * static_cast<uint32_t>(count > 0 ? count : 0);
    }
    case PointerTarget::RowArray:
      return 4u * static_cast<uint32_t>(static_cast<const TableRecord*>(owner)->dataRowCount);
    case PointerTarget::OleTypeData: return 0;
    default: {
      const RecordLayout* layout = blockLayout(static_cast<PointerTarget>(kind), record, owner);
      return layout != nullptr ? storedRecordSize(*layout, record) : 0;
    }
  }
}

void putU32(uint8_t* at, uint32_t value) { std::memcpy(at, &value, 4); }

// A row block: slot 0 stays 0; each column slot names its value block, 0 for
// computed and blob columns and types without value blocks.
void layOutRow(ImageWriter* writer, const RowRecord* row, const TableRecord* table, uint8_t* bytes) {
  for (int16_t column = 1; column < table->slotCount; ++column) {
    const TableColumn& entry = table->columns[column];
    const void* value = rowSlot(row, column);
    if (value == nullptr || entry.compute != nullptr || blockLength(IMAGE_KIND_VALUE + entry.type, value, table) == 0)
      continue;
    putU32(bytes + 4 * column, recordNumber(writer, IMAGE_KIND_VALUE + entry.type, value, table));
  }
}

// Lays out the bytes of one pending record; references met get their numbers.
void layOut(ImageWriter* writer, const PendingRecord& item) {
  uint8_t* bytes = item.block->bytes;
  const uint32_t length = item.block->length;
  auto number = [writer, &item](PointerTarget target, const void* pointer) {
    return recordNumber(writer, imageKind(target), pointer, item.record);
  };
  if (item.kind == IMAGE_KIND_REPORT) {
    encodeRecord(ReportObjectLayout, item.record, bytes, number);
    return;
  }
  if (item.kind == IMAGE_KIND_ROW) {
    layOutRow(writer, static_cast<const RowRecord*>(item.record), static_cast<const TableRecord*>(item.owner), bytes);
    return;
  }
  if (item.kind >= IMAGE_KIND_VALUE) {
    std::memcpy(bytes, item.record, item.kind - IMAGE_KIND_VALUE == DATATYPE_DECIMAL ? 14 : length);
    return;
  }
  switch (static_cast<PointerTarget>(item.kind)) {
    case PointerTarget::Text: std::memcpy(bytes, item.record, length); break;
    case PointerTarget::Token: {
      const auto* token = static_cast<const Token*>(item.record);
      std::memcpy(bytes, &token->refCount, 4);
      std::memcpy(bytes + 4, token->text(), length - 4);
      break;
    }
    case PointerTarget::AggregateValues: {
      const int16_t count = static_cast<const AggregateValues*>(item.record)->count;
      std::memcpy(bytes, &count, 2);
      break;
    }
    case PointerTarget::RowArray: {
      const auto* table = static_cast<const TableRecord*>(item.owner);
      const auto* const* rows = static_cast<const RowRecord* const*>(item.record);
      for (int32_t row = 0; row < table->dataRowCount; ++row) {
        if (rows[row] != nullptr) putU32(bytes + 4 * row, recordNumber(writer, IMAGE_KIND_ROW, rows[row], table));
      }
      break;
    }
    default:
      encodeRecord(*blockLayout(static_cast<PointerTarget>(item.kind), item.record, item.owner), item.record, bytes,
                   number);
  }
}

// The block number of `record` as a block of `kind`, handing out a new one
// (laid out later, in order) when the record has none yet.
uint32_t recordNumber(ImageWriter* writer, uint16_t kind, const void* record, const void* owner) {
  if (record == nullptr) return 0;
  if (auto found = writer->addresses.find(record); found != writer->addresses.end()) return found->second.number;
  const uint32_t length = blockLength(kind, record, owner);
  if (length == 0) return 0;
  const ImageBlockWrite block = gfWriteImageBlock(writer, record, length);
  writer->addresses.find(record)->second.kind = kind;
  writer->toLayOut.push_back({kind, record, owner, &writer->pending.back()});
  return block.number;
}

// Writes `size` bytes through the buffer; false at a short write.
bool bufferedWrite(IStream* stream, std::vector<uint8_t>& buffer, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    const size_t room = STREAM_BUFFER_SIZE - buffer.size();
    const size_t part = size < room ? size : room;
    buffer.insert(buffer.end(), bytes, bytes + part);
    bytes += part;
    size -= part;
    if (buffer.size() == STREAM_BUFFER_SIZE) {
      ULONG written = 0;
      if (stream->Write(buffer.data(), STREAM_BUFFER_SIZE, &written) != S_OK || written != STREAM_BUFFER_SIZE)
        return false;
      buffer.clear();
    }
  }
  return true;
}

bool flush(IStream* stream, std::vector<uint8_t>& buffer) {
  if (buffer.empty()) return true;
  ULONG written = 0;
  const auto size = static_cast<ULONG>(buffer.size());
  const bool ok = stream->Write(buffer.data(), size, &written) == S_OK && written == size;
  buffer.clear();
  return ok;
}

constexpr size_t CHUNK_SIZE = 1 << 20;

// `length` zero bytes that stay where they are until the writer ends.
uint8_t* zeroedBytes(ImageWriter* writer, uint32_t length) {
  if (writer->chunkUsed + length > writer->chunkCapacity) {
    writer->chunkCapacity = length > CHUNK_SIZE ? length : CHUNK_SIZE;
    writer->chunks.push_back(std::make_unique<uint8_t[]>(writer->chunkCapacity));
    writer->chunkUsed = 0;
  }
  uint8_t* bytes = writer->chunks.back().get() + writer->chunkUsed;
  writer->chunkUsed += length;
  return bytes;
}

}  // namespace

const void* gfImageHashKey(const std::pair<const void* const, BlockEntry>& entry) { return entry.first; }

ImageBlockWrite gfWriteImageBlock(ImageWriter* writer, const void* record, uint32_t length) {
  if (record == nullptr) return {0, nullptr, true};
  if (auto found = writer->addresses.find(record); found != writer->addresses.end())
    return {found->second.number, found->second.block->bytes, true};
  PendingBlock& block =
      writer->pending.emplace_back(PendingBlock{writer->nextNumber++, length, zeroedBytes(writer, length)});
  writer->addresses.emplace(record, BlockEntry{block.number, &block, 0});
  return {block.number, block.bytes, false};
}

int gfBuildObjectImage(ImageWriter* writer, ReportObject* report) {
  // The address table grows with the report: its slots, objects and rows.
  size_t expected = 1024 + size_t{static_cast<uint16_t>(report->namedObjectCount)} * 21;
  if (const TableRecord* table = report->table; table != nullptr && table->dataRowCount > 0)
    expected += size_t{static_cast<uint32_t>(table->dataRowCount)} * static_cast<uint16_t>(table->slotCount);
  writer->addresses.reserve(expected);
  recordNumber(writer, IMAGE_KIND_REPORT, report, nullptr);
  while (!writer->toLayOut.empty()) {
    const PendingRecord item = writer->toLayOut.front();
    writer->toLayOut.pop_front();
    layOut(writer, item);
  }
  return 1;
}

namespace {

// Hands the container to `put(bytes, size)` (false at a short write): the
// header with `magic`, then each pending block as its length and bytes;
// `afterHeader()` runs once the header is out (false fails). True when
// everything went out.
template <typename Put, typename AfterHeader>
bool putContainer(const ImageWriter* writer, const char* magic, Put put, AfterHeader afterHeader) {
  uint8_t header[IMAGE_HEADER_SIZE] = {};
  std::memcpy(header, magic, 7);
  putU32(header + 8, writer->nextNumber - 1);
  if (!put(header, sizeof header) || !afterHeader()) return false;
  for (const PendingBlock& block : writer->pending) {
    uint8_t length[4];
    putU32(length, block.length);
    if (!put(length, 4) || (block.length > 0 && !put(block.bytes, block.length))) return false;
  }
  return true;
}

}  // namespace

int gfWriteObjectImage(ImageWriter* writer) {
  if (writer->output == nullptr) return 0;
  std::vector<uint8_t> buffer;
  buffer.reserve(STREAM_BUFFER_SIZE);
  auto put = [writer, &buffer](const uint8_t* bytes, size_t size) {
    return bufferedWrite(writer->output, buffer, bytes, size);
  };
  auto flushed = [writer, &buffer] { return flush(writer->output, buffer); };
  return putContainer(writer, IMAGE_MAGIC_STREAM, put, flushed) && flushed() ? 1 : 0;
}

int gfWriteLibraryImage(ImageWriter* writer, const char* libraryName, const char* entryName) {
  if (libraryName == nullptr || entryName == nullptr) return 0;
  PoolHeap* heap = shPoolCreate(0);
  if (heap == nullptr) return 0;
  LibraryFile* lib = lmOpenLibraryFile(heap, libraryName, LM_WRITE_ENTRIES, 0);
  bool written = false;
  if (lib != nullptr && lmOpenEntry(lib, entryName, LM_ENTRY_WRITE, nullptr) == 0) {
    auto put = [lib](const uint8_t* bytes, size_t size) {
      return lmWriteEntry(lib, bytes, static_cast<uint32_t>(size)) == static_cast<long>(size);
    };
    written = putContainer(writer, IMAGE_MAGIC_LIBRARY, put, [] { return true; });
    // The entry's chain and directory record reach the file only at its
    // close, and a program file's library its trailer at the library's.
    written = lmCloseEntry(lib) == 0 && written;
  }
  if (lib != nullptr) written = lmCloseLibrary(lib) == 0 && written;
  shPoolDestroy(heap);
  return written ? 1 : 0;
}
