// The image reader: container loading, checked resolution of references,
// stored rows, and the soundness checks that end a rebuild.
#include "files/object_image/image_reader.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "data/row_buffers.h"
#include "data/row_records.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_layouts.h"
#include "files/object_image/image_codec.h"
#include "files/object_image/image_kinds.h"
#include "files/object_image/image_writer.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/record_layouts.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/catch_throw.h"
#include "platform/ole/ole_interfaces.h"
#include "platform/policy/untrusted_content.h"
#include "runtime/decimal/decimal.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"

namespace {

constexpr uint32_t STREAM_BUFFER_SIZE = 64000;

static_assert(sizeof(DateTimeValue) == 12 && offsetof(DateTimeValue, year) == 4);

bool isExpression(uint16_t kind) {
  return kind == imageKind(PointerTarget::ExprNode) || kind == imageKind(PointerTarget::CompiledExpr);
}

const uint8_t* blockBytes(const ImageReader* reader, const BlockSlot& slot) {
  return reader->image.data() + slot.offset;
}

void* allocZeroed(ImageReader* reader, size_t size) {
  void* piece = shPoolAlloc(reader->heap, static_cast<uint32_t>(size), reader->ownerTag);
  std::memset(piece, 0, size);
  return piece;
}

// The field table of a block of `kind` as its stored bytes give it, or null
// when the bytes name no layout (unknown object kind, no edit style).
const RecordLayout* storedLayout(const ImageReader* reader, uint16_t kind, const BlockSlot& slot, const void* owner) {
  const uint8_t* bytes = blockBytes(reader, slot);
  switch (static_cast<PointerTarget>(kind)) {
    case PointerTarget::CompiledExpr:
    case PointerTarget::ExprNode: {
      if (slot.length < 2) return nullptr;
      const uint16_t type = storedU16(bytes, reader->swap);
      const bool root = exprIsRootFamily(exprNodeFamily(type));
      if (root != (kind == imageKind(PointerTarget::CompiledExpr))) return nullptr;
      return exprNodeLayout(type);
    }
    case PointerTarget::ObjectRecord:
      if (slot.length < ObjectHeadLayout.size) return nullptr;
      return objectKindLayout(static_cast<int16_t>(storedU16(bytes + 32, reader->swap)));
    default: return blockLayout(static_cast<PointerTarget>(kind), nullptr, owner);
  }
}

// A native copy of a NUL-terminated text held in `bytes`, or null when the
// bytes hold no NUL.
char* textCopy(ImageReader* reader, const uint8_t* bytes, uint32_t length, size_t before) {
  const void* end = std::memchr(bytes, 0, length);
  if (end == nullptr) return nullptr;
  const size_t size = static_cast<size_t>(static_cast<const uint8_t*>(end) - bytes) + 1;
  auto* piece = static_cast<char*>(allocZeroed(reader, before + size));
  std::memcpy(piece + before, bytes, size);
  return piece;
}

// A native value of column type `type` from its value block.
void* valueRecord(ImageReader* reader, uint8_t type, const uint8_t* bytes, uint32_t length) {
  if (imageValueIsText(type)) return textCopy(reader, bytes, length, 0);
  if (length < imageValueSize(type)) return nullptr;
  const bool swap = reader->swap;
  switch (type) {
    case DATATYPE_NUMBER: {
      auto* value = static_cast<uint8_t*>(allocZeroed(reader, 8));
      std::memcpy(value, bytes, 8);
      if (swap) swapNumber(value, 8);
      return value;
    }
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME: {
      auto* value = static_cast<uint8_t*>(allocZeroed(reader, sizeof(DateTimeValue)));
      std::memcpy(value, bytes, 12);
      if (swap) {
        swapNumber(value, 4);
        swapNumber(value + 4, 2);
      }
      return value;
    }
    case DATATYPE_DECIMAL: {
      // Row values of decimals are 16-byte pieces, as every copy of a row
      // value takes them; the DEC fills the first 14 bytes.
      auto* value = static_cast<uint8_t*>(allocZeroed(reader, rowValueCopySize(DATATYPE_DECIMAL, bytes)));
      std::memcpy(value, bytes, sizeof(DEC));
      for (size_t word = 0; swap && word < sizeof(DEC); word += 2) swapNumber(value + word, 2);
      return value;
    }
    case DATATYPE_REAL:
    case DATATYPE_LONG:
    case DATATYPE_ULONG: {
      auto* value = static_cast<uint8_t*>(allocZeroed(reader, 4));
      std::memcpy(value, bytes, 4);
      if (swap && type != DATATYPE_REAL) swapNumber(value, 4);
      return value;
    }
    default: return nullptr;
  }
}

// The native record of a block met for the first time as `kind`; null when
// the block cannot be one. Records with references are queued to be filled.
void* makeRecord(ImageReader* reader, uint16_t kind, uint32_t number, void* owner) {
  const BlockSlot& slot = reader->blocks[number - 1];
  const uint8_t* bytes = blockBytes(reader, slot);
  if (kind == IMAGE_KIND_REPORT) {
    if (slot.length < ReportObjectLayout.size) return nullptr;
    auto* report = static_cast<ReportObject*>(allocZeroed(reader, sizeof(ReportObject)));
    report->heap = reader->heap;
    reader->toFill.push_back({number, owner});
    return report;
  }
  if (kind >= IMAGE_KIND_VALUE)
    return valueRecord(reader, static_cast<uint8_t>(kind - IMAGE_KIND_VALUE), bytes, slot.length);
  switch (static_cast<PointerTarget>(kind)) {
    case PointerTarget::Text: return textCopy(reader, bytes, slot.length, 0);
    case PointerTarget::Token: {
      if (slot.length < 5) return nullptr;
      auto* token = reinterpret_cast<Token*>(textCopy(reader, bytes + 4, slot.length - 4, sizeof(Token)));
      if (token != nullptr) token->refCount = 1;
      return token;
    }
    case PointerTarget::AggregateValues: {
      if (slot.length < 4) return nullptr;
      const auto count = static_cast<int16_t>(storedU16(bytes, reader->swap));
      if (count < 0 || 4 + 4u * static_cast<uint32_t>(count) > slot.length) return nullptr;
      auto* values = static_cast<AggregateValues*>(
          allocZeroed(reader, offsetof(AggregateValues, values) + sizeof(void*) * static_cast<size_t>(count)));
      values->count = count;
      return values;
    }
    case PointerTarget::RowArray: {
      const auto* table = static_cast<const TableRecord*>(owner);
      if (table->dataRowCount <= 0 || slot.length != 4u * static_cast<uint32_t>(table->dataRowCount)) return nullptr;
      void* rows = allocZeroed(reader, sizeof(RowRecord*) * static_cast<size_t>(table->dataRowCount));
      reader->toFill.push_back({number, owner});
      return rows;
    }
    default: break;
  }
  const RecordLayout* layout = storedLayout(reader, kind, slot, owner);
  if (layout == nullptr) return nullptr;
  const int32_t count = storedTailCount(*layout, bytes, slot.length, reader->swap);
  if (count < 0) return nullptr;
  const FieldLayout& last = layout->fields[layout->fieldCount - 1];
  const bool hasTail = last.countAt >= 0;
  if (layout->size + (hasTail ? uint32_t{last.width} * static_cast<uint32_t>(count) : 0) > slot.length) return nullptr;
  size_t native = layout->nativeSize + (hasTail ? size_t{last.nativeStride} * static_cast<size_t>(count) : 0);
  if (isExpression(kind)) native = exprNativeSize(storedU16(bytes, reader->swap), static_cast<uint16_t>(count));
  void* record = allocZeroed(reader, native);
  reader->toFill.push_back({number, owner});
  return record;
}

ReportObject* reportOf(const ImageReader* reader) {
  return static_cast<ReportObject*>(reader->blocks[0].record);
}

// Fills the rows of the stored-row array: each row block becomes a row of
// the table with its own view states; each value slot its value.
bool fillRows(ImageReader* reader, const BlockSlot& slot, const PendingResolve& item) {
  auto* table = static_cast<TableRecord*>(item.owner);
  auto** rows = static_cast<RowRecord**>(slot.record);
  ReportObject* report = reportOf(reader);
  if (report->table != table || table->slotCount < 1) return false;
  // Each row's view state has a slot per group; the chain is checked
  // against the count once the whole report is read.
  if (report->groupCount < 0 || static_cast<size_t>(report->groupCount) > reader->blocks.size()) return false;
  const uint8_t* entries = blockBytes(reader, slot);
  for (int32_t i = 0; i < table->dataRowCount; ++i) {
    const uint32_t number = storedU32(entries + 4 * i, reader->swap);
    if (number == 0 || number > reader->blocks.size()) return false;
    BlockSlot& row = reader->blocks[number - 1];
    if (row.resolved || row.length != 4u * static_cast<uint16_t>(table->slotCount)) return false;
    tblNewRowRecord(report, rows, i);
    row.resolved = true;
    row.kind = IMAGE_KIND_ROW;
    row.record = rows[i];
    const uint8_t* slots = blockBytes(reader, row);
    for (int16_t column = 1; column < table->slotCount; ++column) {
      const TableColumn& entry = table->columns[column];
      const uint32_t value = storedU32(slots + 4 * column, reader->swap);
      if (value == 0 || entry.compute != nullptr || entry.type == DATATYPE_BLOB ||
          (imageValueSize(entry.type) == 0 && !imageValueIsText(entry.type)))
        continue;
      if (value <= reader->blocks.size() && reader->blocks[value - 1].resolved) return false;  // shared value
      rowSlot(rows[i], column) = gfResolveBlock(reader, IMAGE_KIND_VALUE + entry.type, value, table);
      if (reader->failed) return false;
    }
  }
  table->rowIdCounter = table->dataRowCount;
  return true;
}

// Gives an ole object the companion record its data number names as its
// saved data: a piece of 4 + L bytes, L first in native order. Those bytes
// name an OLE object to create, so they are taken only where the
// untrusted-content policy allows it; a record that is not there whole
// leaves the object without data.
void attachCompanionData(ImageReader* reader, OleObject* ole) {
  if (!reader->hasCompanion || ole->binaryIndex == 0 || !untrustedOleObjectsAllowed()) return;
  const std::vector<uint8_t>& list = reader->companion;
  const auto wanted = static_cast<uint32_t>(ole->binaryIndex);
  size_t at = 0;
  for (uint32_t k = 1; list.size() - at >= 4; ++k) {
    const uint32_t length = storedU32(list.data() + at, reader->swap);
    at += 4;
    if (length > list.size() - at) return;
    if (k == wanted) {
      auto* piece = static_cast<uint8_t*>(allocZeroed(reader, size_t{length} + 4));
      std::memcpy(piece, &length, 4);
      std::memcpy(piece + 4, list.data() + at, length);
      ole->savedData = reinterpret_cast<OleSavedData*>(piece);
      return;
    }
    at += length;
  }
}

// Fills one queued record from its block.
bool fill(ImageReader* reader, const PendingResolve& item) {
  const BlockSlot& slot = reader->blocks[item.number - 1];
  if (slot.kind == imageKind(PointerTarget::RowArray)) return fillRows(reader, slot, item);
  const RecordLayout* layout =
      slot.kind == IMAGE_KIND_REPORT ? &ReportObjectLayout : storedLayout(reader, slot.kind, slot, item.owner);
  void* record = slot.record;
  auto pointer = [reader, record](PointerTarget target, uint32_t number, bool* ok) {
    void* resolved = gfResolveBlock(reader, imageKind(target), number, record);
    *ok = !reader->failed;
    return resolved;
  };
  if (!decodeRecord(*layout, blockBytes(reader, slot), slot.length, record, reader->swap, pointer)) return false;
  if (slot.kind == imageKind(PointerTarget::ObjectRecord) && static_cast<ObjectRecord*>(record)->kind == KIND_OLE)
    attachCompanionData(reader, reinterpret_cast<OleObject*>(record));
  if (slot.kind == imageKind(PointerTarget::TableRecord)) {
    auto* table = static_cast<TableRecord*>(record);
    table->viewCount = 1;
    table->slotCountCopy = table->slotCount;
  }
  return true;
}

// Refuses next and previous chains (band, object, group and dependency
// lists, all with next at 0 and previous at 4) that close on themselves.
bool chainsAreOpen(const ImageReader* reader) {
  const uint16_t chained[] = {imageKind(PointerTarget::BandRecord), imageKind(PointerTarget::ObjectRecord),
                              imageKind(PointerTarget::GroupRecord), imageKind(PointerTarget::DependencyList)};
  auto isChained = [&chained](uint16_t kind) {
    for (const uint16_t k : chained) {
      if (k == kind) return true;
    }
    return false;
  };
  for (const uint32_t at : {0u, 4u}) {
    std::vector<uint8_t> state(reader->blocks.size(), 0);  // 1 on the walk, 2 checked
    for (size_t start = 0; start < reader->blocks.size(); ++start) {
      if (!reader->blocks[start].resolved || !isChained(reader->blocks[start].kind) || state[start] != 0) continue;
      std::vector<size_t> walk;
      size_t current = start;
      while (true) {
        if (state[current] == 1) return false;
        if (state[current] == 2) break;
        state[current] = 1;
        walk.push_back(current);
        const uint32_t next = storedU32(blockBytes(reader, reader->blocks[current]) + at, reader->swap);
        if (next == 0) break;
        current = next - 1;
      }
      for (const size_t done : walk) state[done] = 2;
    }
  }
  return true;
}

// Heights of expression graphs: refuses cycles and trees past the bound.
class TreeCheck {
 public:
  explicit TreeCheck(const ImageReader* reader) : reader_(reader) {
    for (size_t i = 0; i < reader->blocks.size(); ++i) {
      const BlockSlot& slot = reader->blocks[i];
      if (slot.resolved && holdsExpressions(slot.kind)) index_[slot.record] = i;
    }
    state_.assign(reader->blocks.size(), -1);
  }

  bool sound() {
    for (const auto& [record, i] : index_) {
      if (height(i) < 0) return false;
    }
    return true;
  }

 private:
  static bool holdsExpressions(uint16_t kind) {
    return isExpression(kind) || kind == imageKind(PointerTarget::DistinctList);
  }

  // Calls met(j) for each block j that block i points to and that holds
  // expressions.
  template <typename Met>
  void forEachChild(size_t i, Met&& met) const {
    const BlockSlot& slot = reader_->blocks[i];
    const RecordLayout* layout = blockLayout(static_cast<PointerTarget>(slot.kind), slot.record, nullptr);
    forEachPointer(*layout, slot.record, [&](PointerTarget, void** member) {
      if (*member == nullptr) return;
      auto child = index_.find(*member);
      if (child != index_.end()) met(child->second);
    });
  }

  // The height of block i, -1 for a cycle or a tree past the bounds. A
  // block is met twice, first to stack the blocks it points to above it,
  // then to take its height from theirs; the stack is on the heap.
  int height(size_t start) {
    struct Pending {
      size_t block;
      int depth;
      bool below;  // the blocks it points to have their heights
    };
    std::vector<Pending> pending{{start, 0, false}};
    while (!pending.empty()) {
      const Pending each = pending.back();
      pending.pop_back();
      const size_t i = each.block;
      if (each.below) {
        int tallest = 0;
        forEachChild(i, [&](size_t child) { tallest = std::max(tallest, state_[child]); });
        const int own = reader_->blocks[i].kind == imageKind(PointerTarget::ExprNode) ? 1 : 0;
        if (tallest + own > EXPR_HEIGHT_MAX) return -1;
        state_[i] = tallest + own;
        continue;
      }
      if (state_[i] >= 0) continue;
      if (state_[i] == -2 || each.depth > 4 * EXPR_HEIGHT_MAX) return -1;
      state_[i] = -2;
      pending.push_back({i, each.depth, true});
      forEachChild(i, [&](size_t child) { pending.push_back({child, each.depth + 1, false}); });
    }
    return state_[start];
  }

  const ImageReader* reader_;
  std::unordered_map<const void*, size_t> index_;
  std::vector<int> state_;  // -1 not met, -2 on the walk, else the height
};

// Refuses column numbers outside the table: column references of
// expressions and the columns of column objects index the table's slots.
bool columnsInRange(const ImageReader* reader) {
  const TableRecord* table = reportOf(reader)->table;
  const int16_t slots = table != nullptr ? table->slotCount : 0;
  auto inRange = [slots](int16_t column) { return column >= 1 && column < slots; };
  for (const BlockSlot& slot : reader->blocks) {
    if (!slot.resolved) continue;
    if (slot.kind == imageKind(PointerTarget::ExprNode)) {
      const auto* node = static_cast<const ExprNode*>(slot.record);
      if (exprNodeFamily(node->type) == ExprFamily::ColumnRef &&
          !inRange(reinterpret_cast<const ColumnRefNode*>(node)->column))
        return false;
    }
    if (slot.kind == imageKind(PointerTarget::ObjectRecord)) {
      const auto* object = static_cast<const ObjectRecord*>(slot.record);
      if (object->kind == KIND_COLUMN && !inRange(reinterpret_cast<const ColumnObject*>(object)->columnId))
        return false;
    }
  }
  return true;
}

// Refuses a report without the bands every report has (header, footer,
// detail and summary, and each group's header and trailer), and a group
// chain other than the report's group count says or whose groups do not
// stand at their 0-based places: row view states and group breaks index by
// them.
bool bandsAndGroupsSound(const ImageReader* reader) {
  const ReportObject* report = reportOf(reader);
  if (report->header == nullptr || report->footer == nullptr || report->detail == nullptr ||
      report->summary == nullptr)
    return false;
  int16_t place = 0;
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next, ++place) {
    if (place == report->groupCount || group->position != place || group->header == nullptr ||
        group->trailer == nullptr)
      return false;
  }
  return place == report->groupCount;
}

// Refuses retrieval arguments without names: the declared arguments and the
// references that stand for them in the select text are always named.
bool argumentsNamed(const ImageReader* reader) {
  const TableRecord* table = reportOf(reader)->table;
  if (table == nullptr) return true;
  if (const ArgumentDeclarationList* declared = table->arguments) {
    for (uint16_t i = 0; i < declared->count; ++i)
      if (declared->items[i].name == nullptr) return false;
  }
  if (const ArgumentReferenceList* references = table->argumentReferences) {
    for (uint16_t i = 0; i < references->count; ++i)
      if (references->items[i].name == nullptr) return false;
  }
  return true;
}

// Reads the stream to its end into `bytes`; false, with `bytes` emptied, when
// it holds more than IMAGE_STREAM_LIMIT bytes.
bool wholeStream(IStream* stream, std::vector<uint8_t>* bytes) {
  bytes->clear();
  std::vector<uint8_t> buffer(STREAM_BUFFER_SIZE);
  while (true) {
    ULONG got = 0;
    if (stream->Read(buffer.data(), STREAM_BUFFER_SIZE, &got) != S_OK && got == 0) break;
    if (bytes->size() + got > IMAGE_STREAM_LIMIT) {
      bytes->clear();
      return false;
    }
    bytes->insert(bytes->end(), buffer.begin(), buffer.begin() + got);
    if (got < STREAM_BUFFER_SIZE) break;
  }
  return true;
}

}  // namespace

int gfLoadImageBlocks(ImageReader* reader, const char* magic) {
  reader->blocks.clear();
  const uint8_t* data = reader->image.data();
  const size_t size = reader->image.size();
  if (size < IMAGE_HEADER_SIZE || std::memcmp(data, magic, 7) != 0) return 0;
  reader->swap = data[7] != reader->ownByteOrder;
  const uint32_t count = storedU32(data + 8, reader->swap);
  if (count > (size - IMAGE_HEADER_SIZE) / 4) return 0;
  reader->blocks.reserve(count);
  size_t at = IMAGE_HEADER_SIZE;
  for (uint32_t i = 0; i < count; ++i) {
    if (size - at < 4) return 0;
    const uint32_t length = storedU32(data + at, reader->swap);
    at += 4;
    if (size - at < length) return 0;
    reader->blocks.push_back({static_cast<uint32_t>(at), length, nullptr, 0, false});
    at += length;
  }
  return 1;
}

int gfReadImageMemory(ImageReader* reader, const uint8_t* data, size_t size) {
  reader->blocks.clear();
  if (data == nullptr || size < IMAGE_HEADER_SIZE) return 0;
  reader->image.assign(data, data + size);
  return gfLoadImageBlocks(reader, IMAGE_MAGIC_STREAM);
}

int gfReadImageHeader(ImageReader* reader, const char* const* libraries, int16_t count, const char* entryName) {
  if (libraries != nullptr) return gfReadLibraryImage(reader, libraries, count, entryName);
  reader->blocks.clear();
  if (reader->input == nullptr) return 0;
  if (!wholeStream(reader->input, &reader->image)) return 0;
  return gfLoadImageBlocks(reader, IMAGE_MAGIC_STREAM);
}

void* gfResolveBlock(ImageReader* reader, uint16_t kind, uint32_t number, void* owner) {
  if (number == 0 || reader->failed) return nullptr;
  if (number > reader->blocks.size()) {
    reader->failed = true;
    return nullptr;
  }
  if (kind == imageKind(PointerTarget::OleTypeData)) return nullptr;  // no stored form here
  BlockSlot& slot = reader->blocks[number - 1];
  if (slot.resolved) {
    // Texts and row values have one owner each, which frees them.
    if (slot.kind != kind || kind >= IMAGE_KIND_VALUE || kind == imageKind(PointerTarget::Text)) {
      reader->failed = true;
      return nullptr;
    }
    if (kind == imageKind(PointerTarget::Token)) ++static_cast<Token*>(slot.record)->refCount;
    return slot.record;
  }
  if (kind == imageKind(PointerTarget::EditStyleRecord) && storedLayout(reader, kind, slot, owner) == nullptr)
    return nullptr;  // the edit style has no record: the field is no reference
  slot.resolved = true;
  slot.kind = kind;
  slot.record = makeRecord(reader, kind, number, owner);
  if (slot.record == nullptr) reader->failed = true;
  return slot.record;
}

ReportObject* gfRebuildObject(ImageReader* reader, uint32_t number) {
  if (number == 0 || reader->blocks.empty() || number > reader->blocks.size()) return nullptr;
  auto* report = static_cast<ReportObject*>(gfResolveBlock(reader, IMAGE_KIND_REPORT, number, nullptr));
  if (report == nullptr || number != 1) return nullptr;
  while (!reader->failed && !reader->toFill.empty()) {
    const PendingResolve item = reader->toFill.front();
    reader->toFill.pop_front();
    if (!fill(reader, item)) reader->failed = true;
  }
  if (reader->failed || !chainsAreOpen(reader) || !TreeCheck(reader).sound() || !columnsInRange(reader) ||
      !bandsAndGroupsSound(reader) || !argumentsNamed(reader))
    return nullptr;
  std::memcpy(report->tag, REPORT_TAG, sizeof report->tag);
  report->heap = reader->heap;
  report->allocTag = reader->ownerTag;
  report->ownerContext = reader->ownerContext;
  report->currentEditSlot = -1;
  reader->result = report;
  return report;
}

void gfFreeImageBlocks(ImageReader* reader, uint32_t count) {
  if (count >= reader->blocks.size()) {
    reader->image = {};
    reader->blocks = {};
    return;
  }
  reader->blocks.erase(reader->blocks.begin(), reader->blocks.begin() + count);
}

namespace {

// Reads the image with `read` and rebuilds its report, under a catch point of
// the reader's heap, so that a piece no pool can hold (a count in a hostile
// image) fails the read instead of ending the program. The reader's heap goes
// to the report, or is destroyed on failure.
template <typename Read>
ReportObject* readAndRebuild(ImageReader* reader, Read read) {
  CATCHBUF point{};
  CATCHBUF* previous = shPoolSetCatch(reader->heap, &point);
  ReportObject* report = nullptr;
  const int thrown = catchPoint(point, [&] {
    if (read() == 1) report = gfRebuildObject(reader, 1);
  });
  shPoolSetCatch(reader->heap, previous);
  if (thrown != 0) report = nullptr;
  gfFreeImageBlocks(reader, static_cast<uint32_t>(reader->blocks.size()));
  if (report == nullptr) shPoolDestroy(reader->heap);
  return report;
}

}  // namespace

ReportObject* gfLoadImageMemory(const uint8_t* data, size_t size, OwnerContext* ownerContext) {
  ImageReader reader;
  reader.heap = shPoolCreate(0);
  reader.ownerContext = ownerContext;
  return readAndRebuild(&reader, [&] { return gfReadImageMemory(&reader, data, size); });
}

ReportObject* gfLoadImageStream(IStream* stream, OwnerContext* ownerContext) {
  ImageReader reader;
  reader.heap = shPoolCreate(0);
  reader.ownerContext = ownerContext;
  reader.input = stream;
  return readAndRebuild(&reader, [&] { return gfReadImageHeader(&reader); });
}

ReportObject* gfLoadImageLibrary(const char* const* libraries, int16_t count, const char* entryName,
                                 OwnerContext* ownerContext) {
  ImageReader reader;
  reader.heap = shPoolCreate(0);
  reader.ownerContext = ownerContext;
  return readAndRebuild(&reader, [&] { return gfReadImageHeader(&reader, libraries, count, entryName); });
}
