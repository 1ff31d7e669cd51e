// The block codec, kind by kind: every field table of the report records and
// of the expression nodes encodes a record whose every field holds a pattern
// and whose run-time fields hold garbage, and decodes it back, also through a
// copy with every number reversed as a machine of the other byte order
// would have written it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "expr/tree/node_layouts.h"
#include "files/object_image/image_codec.h"
#include "model/records/record_layouts.h"

namespace {

// Calls `visit(field, nativeAt, storedAt)` for every non-embedded field of
// `layout`, with `tail` elements in its trailing array.
template <typename Visit>
void walkFields(const RecordLayout& layout, uint32_t nativeBase, uint32_t storedBase, uint16_t tail, Visit&& visit) {
  for (uint16_t f = 0; f < layout.fieldCount; ++f) {
    const FieldLayout& field = layout.fields[f];
    // A field whose countAt is zero or more is a trailing array: its element count belongs to the
    // record and not to the table, so the caller's tail stands in for it. Other fields repeat as
    // often as the table says.
    const uint16_t count = field.countAt >= 0 ? tail : field.count;
    for (uint16_t i = 0; i < count; ++i) {
      // The native and stored positions step separately, because a pointer is an address in memory
      // but a block number in the block, and the two need not be equally wide.
      const uint32_t nativeAt = nativeBase + field.nativeOffset + field.nativeStride * i;
      const uint32_t storedAt = storedBase + field.at + uint32_t{field.width} * i;
      // The bases passed down are already absolute, so the visitor sees offsets from the start of
      // the outermost record. An embedded record is walked with a tail of 0.
      if (field.kind == FieldKind::Embedded)
        walkFields(*field.record, nativeAt, storedAt, 0, visit);
      else
        visit(field, nativeAt, storedAt);
    }
  }
}

// A stored block reversed as the other byte order writes it.
std::vector<uint8_t> swappedCopy(const RecordLayout& layout, std::vector<uint8_t> block, uint16_t tail) {
  // Only integers and pointers have a byte order to reverse. The walk takes its tail from the
  // argument and not from the block, so swapping the count field on the way does not upset it.
  walkFields(layout, 0, 0, tail, [&](const FieldLayout& field, uint32_t, uint32_t storedAt) {
    if (field.kind == FieldKind::Integer || field.kind == FieldKind::Pointer)
      swapNumber(block.data() + storedAt, field.width);
  });
  return block;
}

// Finds the field that holds the trailing array's element count by matching stored offsets, or
// gives null when the last field is no such array. Only the last field is looked at, and the
// layout must have at least one.
const FieldLayout* countField(const RecordLayout& layout) {
  const FieldLayout& last = layout.fields[layout.fieldCount - 1];
  if (last.countAt < 0) return nullptr;
  for (uint16_t f = 0; f < layout.fieldCount; ++f) {
    if (layout.fields[f].at == last.countAt) return &layout.fields[f];
  }
  return nullptr;
}

// Encodes a patterned record of `layout`, checks the block, decodes it
// plainly and swapped, and compares.
void checkRoundTrip(const RecordLayout& layout) {
  SCOPED_TRACE(layout.name);
  constexpr uint16_t tail = 3;
  const FieldLayout* count = countField(layout);
  const uint16_t elements = count != nullptr ? tail : 0;
  const FieldLayout& last = layout.fields[layout.fieldCount - 1];
  // Room for three trailing elements at their native stride, plus 16 spare bytes; a stride of 8
  // adds 24 bytes for the elements.
  const size_t nativeSize = layout.nativeSize + (count != nullptr ? last.nativeStride * tail : 0) + 16;
  std::vector<uint8_t> native(nativeSize, 0);
  // Maps each block number, counted from 1, to the fake address that stands for it.
  std::map<uint32_t, uintptr_t> pointers;
  uint8_t pattern = 1;
  walkFields(layout, 0, 0, elements, [&](const FieldLayout& field, uint32_t nativeAt, uint32_t) {
    switch (field.kind) {
      case FieldKind::Pointer: {
        // The first pointer gets 0x100010, the second 0x100020 and so on: distinct and not null,
        // so a mixed-up reference shows. The test itself does not dereference them.
        const uintptr_t fake = 0x100000 + 16 * (pointers.size() + 1);
        pointers[static_cast<uint32_t>(pointers.size() + 1)] = fake;
        std::memcpy(native.data() + nativeAt, &fake, sizeof fake);
        break;
      }
      // Garbage that must neither reach the block nor come back from decoding.
      case FieldKind::Transient: std::memset(native.data() + nativeAt, 0xAB, field.nativeStride); break;
      default:
        // The running byte makes neighbouring fields differ, so a field stored at the wrong place
        // is noticed. It wraps to 0 after 255.
        for (uint16_t b = 0; b < field.width; ++b) native[nativeAt + b] = pattern++;
    }
  });
  // The walk has filled the count field with pattern bytes as well. It must hold the real count
  // before the size is taken, since the stored size depends on it.
  if (count != nullptr) {
    const int16_t value = tail;
    std::memcpy(native.data() + count->nativeOffset, &value, sizeof value);
  }
  const uint32_t size = storedRecordSize(layout, native.data());
  ASSERT_EQ(size, layout.size + (count != nullptr ? last.width * tail : 0));
  std::vector<uint8_t> block(size, 0);
  // The inverse of the pointer map, for encoding. Looking up an address that was not planted
  // throws, so a misread pointer fails the test.
  std::map<uintptr_t, uint32_t> numbers;
  for (const auto& [number, fake] : pointers) numbers[fake] = number;
  encodeRecord(layout, native.data(), block.data(), [&](PointerTarget, const void* pointer) {
    return numbers.at(reinterpret_cast<uintptr_t>(pointer));
  });

  // Bytes outside the listed fields, run-time fields among them, stay zero.
  std::set<uint32_t> listed;
  walkFields(layout, 0, 0, elements, [&](const FieldLayout& field, uint32_t, uint32_t storedAt) {
    // Run-time fields are left out of the list, so any 0xAB copied into the block is caught as a
    // nonzero byte.
    if (field.kind == FieldKind::Transient) return;
    for (uint16_t b = 0; b < field.width; ++b) listed.insert(storedAt + b);
  });
  for (uint32_t b = 0; b < size; ++b) {
    if (listed.count(b) == 0) {
      EXPECT_EQ(block[b], 0) << "byte " << b;
    }
  }

  for (const bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "plain");
    const std::vector<uint8_t> stored = swap ? swappedCopy(layout, block, elements) : block;
    std::vector<uint8_t> decoded(nativeSize, 0);
    ASSERT_TRUE(decodeRecord(layout, stored.data(), size, decoded.data(), swap,
                             [&](PointerTarget, uint32_t number, bool*) {
                               // Turns the number back into its fake address, so equal pointer
                               // bytes below show that the reference survived both directions.
                               return reinterpret_cast<void*>(pointers.at(number));
                             }));
    walkFields(layout, 0, 0, elements, [&](const FieldLayout& field, uint32_t nativeAt, uint32_t) {
      const uint32_t width = field.nativeStride;
      if (field.kind == FieldKind::Transient) {
        for (uint32_t b = 0; b < width; ++b) EXPECT_EQ(decoded[nativeAt + b], 0) << field.name;
      } else {
        EXPECT_EQ(std::memcmp(decoded.data() + nativeAt, native.data() + nativeAt, width), 0) << field.name;
      }
    });
    // The buffer already holds a decoded record, but its contents have been compared and are no
    // longer needed.
    EXPECT_FALSE(decodeRecord(layout, stored.data(), size - 1, decoded.data(), swap,
                              [&](PointerTarget, uint32_t number, bool*) {
                                return reinterpret_cast<void*>(pointers.at(number));
                              }))
        << "a block one byte short is refused";
  }
}

TEST(BlockCodecTest, EveryReportRecordKindRoundTrips) {
  const RecordLayout* layouts[] = {
      &ReportObjectLayout,         &BandRecordLayout,          &GroupRecordLayout,
      &FontSpecLayout,             &ExpressionListLayout,      &HtmlTableSettingsLayout,
      &ObjectHeadLayout,           &TableRecordLayout,         &TableColumnLayout,
      &ArgumentReferenceListLayout, &ArgumentDeclarationListLayout, &KeyColumnListLayout,
      &CrosstabDataLayout,         &EditStyleEditLayout,       &EditStyleCheckBoxLayout,
      &EditStyleDropDownReportLayout, &EditStyleEditMaskLayout, &DependencyNodeLayout,
      &AggregateListLayout,        &DistinctListLayout,        &SortKeyListLayout,
  };
  for (const RecordLayout* layout : layouts) checkRoundTrip(*layout);
  for (int16_t kind = 0; kind < 15; ++kind) checkRoundTrip(*objectKindLayout(kind));
}

TEST(BlockCodecTest, EveryExpressionNodeFamilyRoundTrips) {
  // Many node types can share one layout; the set of pointers has each layout checked once.
  std::set<const RecordLayout*> families;
  for (uint16_t type = 0; type < 300; ++type) families.insert(exprNodeLayout(type));
  EXPECT_GE(families.size(), 25u);
  for (const RecordLayout* layout : families) checkRoundTrip(*layout);
}

// Three bytes end before the table record's count does, and the answer is -1, which cannot be
// mistaken for a count of 0.
TEST(BlockCodecTest, AShortBlockCannotHoldItsTrailingCount) {
  const uint8_t block[3] = {};
  EXPECT_EQ(storedTailCount(TableRecordLayout, block, sizeof block, false), -1);
}

}  // namespace
