// The table-driven block codec shared by the image writer and reader.
#include "files/object_image/image_codec.h"

#include <cstring>
#include <iterator>

#include "expr/aggregates/aggregate_values.h"
#include "expr/dependencies/dependencies.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_layouts.h"
#include "model/records/attribute_records.h"
#include "model/records/object_record.h"
#include "model/records/record_layouts.h"

namespace {

// Converts records between their native form and a packed block by walking a field table, so one
// set of loops serves every record kind. blockLayout picks the table, and storedRecordSize or
// storedTailCount tells the caller how much room to provide before encodeRecord or decodeRecord
// runs. Both go field by field and element by element, stepping by the native stride on one side
// and the stored width on the other. References pass through a callback, and embedded records
// recurse with their own table. Nothing is kept between calls.
constexpr FieldLayout kDependencyNodeFields[] = {
    GF_FIELD(ExprDependency, next, 0, 4, Pointer, DependencyList),
    GF_FIELD(ExprDependency, previous, 4, 4, Pointer, DependencyList),
    GF_FIELD(ExprDependency, object, 8, 4, Pointer, ObjectRecord),
    GF_FIELD(ExprDependency, column, 12, 2, Integer, None),
    GF_FIELD(ExprDependency, flags, 14, 2, Integer, None),
};

// Aggregate lists are stored as expression lists: count, a second 16-bit
// word, then one reference per slot, to the aggregate node itself.
constexpr FieldLayout kAggregateListFields[] = {
    GF_FIELD(AggregateList, count, 0, 2, Integer, None),
    GF_FIELD(AggregateList, cumulative, 2, 2, Integer, None),
    GF_TAIL(AggregateList, slots, 4, 4, 0, Pointer, ExprNode),
};

// Only the last field of a table can be a trailing array, and a countAt of zero or more marks it
// as one. The result points into the layout's own table.
const FieldLayout* tailOf(const RecordLayout& layout) {
  if (layout.fieldCount == 0) return nullptr;
  const FieldLayout& last = layout.fields[layout.fieldCount - 1];
  return last.countAt >= 0 ? &last : nullptr;
}

// Searches by stored offset, which is how a tail names its count field; the entry found then gives
// the native offset of that field.
const FieldLayout* fieldAt(const RecordLayout& layout, int16_t at) {
  for (uint16_t i = 0; i < layout.fieldCount; ++i) {
    if (layout.fields[i].at == at) return &layout.fields[i];
  }
  return nullptr;
}

uint16_t elementCount(const FieldLayout& field, uint16_t tailCount) {
  return field.countAt >= 0 ? tailCount : field.count;
}

}  // namespace

// The native size stops at the slots, whose number varies. Stored, three slots take 4 + 3 * 4 = 16
// bytes.
const RecordLayout AggregateListLayout = {"AggregateList", 4, offsetof(AggregateList, slots), kAggregateListFields,
                                          std::size(kAggregateListFields)};
const RecordLayout DependencyNodeLayout = {"ExprDependency", 16, sizeof(ExprDependency), kDependencyNodeFields,
                                           std::size(kDependencyNodeFields)};

const RecordLayout* blockLayout(BlockKind kind, const void* record, const void* owner) {
  switch (kind) {
    // For expressions and objects the table depends on a type or kind read from the record, so
    // `record` must be readable for these kinds; the others ignore it.
    case BlockKind::CompiledExpr:
    case BlockKind::ExprNode:
      return exprNodeLayout(static_cast<const ExprNode*>(record)->type);
    case BlockKind::DistinctList: return &DistinctListLayout;
    case BlockKind::SortKeyList: return &SortKeyListLayout;
    case BlockKind::ExpressionList: return &ExpressionListLayout;
    case BlockKind::AggregateList: return &AggregateListLayout;
    case BlockKind::BandRecord: return &BandRecordLayout;
    case BlockKind::GroupRecord: return &GroupRecordLayout;
    case BlockKind::ObjectRecord: return objectKindLayout(static_cast<const ObjectRecord*>(record)->kind);
    case BlockKind::TableRecord: return &TableRecordLayout;
    case BlockKind::FontSpec: return &FontSpecLayout;
    case BlockKind::EditStyleRecord:
      // The style is read from the owning column, so for this kind `owner` must be a ColumnObject;
      // without an owner there is no table.
      return owner != nullptr ? editStyleLayout(static_cast<const ColumnObject*>(owner)->editStyle) : nullptr;
    case BlockKind::HtmlTableSettings: return &HtmlTableSettingsLayout;
    case BlockKind::ArgumentReferenceList: return &ArgumentReferenceListLayout;
    case BlockKind::ArgumentDeclarationList: return &ArgumentDeclarationListLayout;
    case BlockKind::KeyColumnList: return &KeyColumnListLayout;
    case BlockKind::CrosstabData: return &CrosstabDataLayout;
    case BlockKind::DependencyList: return &DependencyNodeLayout;
    default: return nullptr;
  }
}

uint16_t nativeTailCount(const RecordLayout& layout, const void* record) {
  const FieldLayout* tail = tailOf(layout);
  if (tail == nullptr) return 0;
  // countAt is an offset in the block, not in the native record, so the count's own field entry is
  // needed to find it here. A layout with a tail must therefore list its count as a field.
  const FieldLayout* count = fieldAt(layout, tail->countAt);
  int16_t value = 0;
  std::memcpy(&value, static_cast<const uint8_t*>(record) + count->nativeOffset, sizeof value);
  // A negative native count is treated as an empty array, so sizing, encoding and visiting agree
  // on zero items.
  return value > 0 ? static_cast<uint16_t>(value) : 0;
}

uint32_t storedRecordSize(const RecordLayout& layout, const void* record) {
  const FieldLayout* tail = tailOf(layout);
  return layout.size + (tail != nullptr ? uint32_t{tail->width} * nativeTailCount(layout, record) : 0);
}

void encodeRecord(const RecordLayout& layout, const void* record, uint8_t* block,
                  const std::function<uint32_t(PointerTarget, const void*)>& number) {
  const auto* native = static_cast<const uint8_t*>(record);
  const uint16_t tailCount = nativeTailCount(layout, record);
  for (uint16_t f = 0; f < layout.fieldCount; ++f) {
    const FieldLayout& field = layout.fields[f];
    const uint16_t count = elementCount(field, tailCount);
    for (uint16_t i = 0; i < count; ++i) {
      // The two sides advance differently: with 8-byte pointers, slot 2 of an aggregate list is
      // read 16 bytes past the first slot but written at 4 + 2 * 4 = 12.
      const uint8_t* from = native + field.nativeOffset + field.nativeStride * i;
      uint8_t* to = block + field.at + uint32_t{field.width} * i;
      switch (field.kind) {
        case FieldKind::Integer:
        case FieldKind::Bytes: std::memcpy(to, from, field.width); break;
        case FieldKind::Pointer: {
          const void* pointer = nullptr;
          std::memcpy(&pointer, from, sizeof pointer);
          // Zero stands for null and is written without asking the callback, so the callback must
          // not hand out 0 for a real block.
          const uint32_t value = pointer != nullptr ? number(field.target, pointer) : 0;
          std::memcpy(to, &value, sizeof value);
          break;
        }
        // Field offsets in the inner table count from the start of the embedded record, so both
        // addresses move there first.
        case FieldKind::Embedded: encodeRecord(*field.record, from, to, number); break;
        case FieldKind::Transient: break;
      }
    }
  }
}

void swapNumber(uint8_t* bytes, uint16_t width) {
  // Stopping at half the width keeps pairs from being swapped back. Bytes 12 34 56 78 become 78 56
  // 34 12, and a width of 1 changes nothing.
  for (uint16_t i = 0; i < width / 2; ++i) std::swap(bytes[i], bytes[width - 1 - i]);
}

uint32_t storedU32(const uint8_t* bytes, bool swap) {
  // Working on a copy leaves the block unchanged and lets `bytes` have any alignment. The caller
  // must make sure four bytes are there.
  uint8_t copy[4];
  std::memcpy(copy, bytes, 4);
  if (swap) swapNumber(copy, 4);
  uint32_t value = 0;
  std::memcpy(&value, copy, 4);
  return value;
}

uint16_t storedU16(const uint8_t* bytes, bool swap) {
  uint8_t copy[2] = {bytes[0], bytes[1]};
  if (swap) swapNumber(copy, 2);
  uint16_t value = 0;
  std::memcpy(&value, copy, 2);
  return value;
}

int32_t storedTailCount(const RecordLayout& layout, const uint8_t* block, uint32_t length, bool swap) {
  const FieldLayout* tail = tailOf(layout);
  // Zero means no trailing array and is a valid answer; only a negative result reports failure.
  if (tail == nullptr) return 0;
  if (uint32_t{static_cast<uint16_t>(tail->countAt)} + 2 > length) return -1;
  // A count read as negative is no count a record can hold: the native
  // record would keep it while only the items read were allocated.
  const auto value = static_cast<int16_t>(storedU16(block + tail->countAt, swap));
  return value >= 0 ? value : -1;
}

namespace {

bool decodeInto(const RecordLayout& layout, const uint8_t* block, uint32_t length, uint8_t* native, bool swap,
                uint16_t tailCount, const std::function<void*(PointerTarget, uint32_t, bool*)>& pointer) {
  for (uint16_t f = 0; f < layout.fieldCount; ++f) {
    const FieldLayout& field = layout.fields[f];
    const uint16_t count = elementCount(field, tailCount);
    for (uint16_t i = 0; i < count; ++i) {
      uint8_t* to = native + field.nativeOffset + field.nativeStride * i;
      // Computed in 32 bits, so a long array cannot wrap the offset and slip past the bounds check
      // below.
      const uint32_t at = field.at + uint32_t{field.width} * i;
      if (at + field.width > length) return false;
      const uint8_t* from = block + at;
      switch (field.kind) {
        case FieldKind::Integer:
          std::memcpy(to, from, field.width);
          // The reversal happens in the native field after the copy, so the block can be decoded
          // again.
          if (swap) swapNumber(to, field.width);
          break;
        case FieldKind::Bytes: std::memcpy(to, from, field.width); break;
        case FieldKind::Pointer: {
          const uint32_t value = storedU32(from, swap);
          bool ok = true;
          // The callback reports failure through `ok`, not through a null result, so it can return
          // null for a reference it accepts.
          void* resolved = value != 0 ? pointer(field.target, value, &ok) : nullptr;
          if (!ok) return false;
          std::memcpy(to, &resolved, sizeof resolved);
          break;
        }
        case FieldKind::Embedded: {
          const RecordLayout& inner = *field.record;
          // The inner record gets only the bytes that remain after its start. The check above
          // ensures that `at` does not exceed `length`, so the subtraction cannot wrap.
          if (!decodeInto(inner, from, length - at, to, swap, 0, pointer)) return false;
          break;
        }
        // The native member keeps whatever the caller put there.
        case FieldKind::Transient: break;
      }
    }
  }
  return true;
}

}  // namespace

bool decodeRecord(const RecordLayout& layout, const uint8_t* block, uint32_t length, void* record, bool swap,
                  const std::function<void*(PointerTarget, uint32_t, bool*)>& pointer) {
  // The count is validated before anything is written, because it decides how many elements the
  // loops touch.
  const int32_t tailCount = storedTailCount(layout, block, length, swap);
  if (tailCount < 0) return false;
  const FieldLayout* tail = tailOf(layout);
  // An aggregate list with three slots needs 16 bytes: 15 are refused, while a longer block is
  // accepted and its rest ignored. A refusal here leaves the record untouched, but a reference
  // failing later leaves it partly filled.
  if (layout.size + (tail != nullptr ? uint32_t{tail->width} * static_cast<uint32_t>(tailCount) : 0) > length)
    return false;
  return decodeInto(layout, block, length, static_cast<uint8_t*>(record), swap, static_cast<uint16_t>(tailCount),
                    pointer);
}

void forEachPointer(const RecordLayout& layout, void* record, const std::function<void(PointerTarget, void**)>& visit) {
  auto* native = static_cast<uint8_t*>(record);
  const uint16_t tailCount = nativeTailCount(layout, record);
  for (uint16_t f = 0; f < layout.fieldCount; ++f) {
    const FieldLayout& field = layout.fields[f];
    const uint16_t count = elementCount(field, tailCount);
    for (uint16_t i = 0; i < count; ++i) {
      uint8_t* at = native + field.nativeOffset + field.nativeStride * i;
      // The visitor gets the address of the member and may replace the pointer in place. Null
      // pointers are visited too, so it has to expect them.
      if (field.kind == FieldKind::Pointer) visit(field.target, reinterpret_cast<void**>(at));
      // The recursion reads the embedded record's own tail count from its native form.
      if (field.kind == FieldKind::Embedded) forEachPointer(*field.record, at, visit);
    }
  }
}
