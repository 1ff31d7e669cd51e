// The block codec of compiled-object images: one routine that lays a native
// record out as its block and one that reads a block back into a native
// record, both driven by the record's field table. References are handed to
// the caller, which turns pointers into block numbers and back; numbers are
// little-endian and reversed when the image came from the other byte order.
#pragma once

#include <cstdint>
#include <functional>

#include "model/records/record_layout.h"

// What an image block holds, by the kind of pointer that names it.
using BlockKind = PointerTarget;

// The field table of a dependency-list node (ExprDependency): next node,
// previous node, dependent object, column and flags.
extern const RecordLayout DependencyNodeLayout;

// The field table of an aggregate list: count, cumulative flag, then one
// aggregate node per slot.
extern const RecordLayout AggregateListLayout;

// The field table of a block of `kind` whose first bytes are `head` (for
// expressions the node type; null means the record itself is at hand as
// `record`), or null for kinds without one (texts, tokens, rows, values).
// `owner` is the record holding the reference, needed for edit styles.
const RecordLayout* blockLayout(BlockKind kind, const void* record, const void* owner);

// The element count of `layout`'s trailing array in native `record`, 0 when
// the layout has none.
uint16_t nativeTailCount(const RecordLayout& layout, const void* record);

// The stored bytes of native `record` by `layout`, trailing array included.
uint32_t storedRecordSize(const RecordLayout& layout, const void* record);

// Writes native `record` into `block` (storedRecordSize bytes, zero-filled by
// the caller): numbers and characters as they stand, every pointer replaced
// by `number(target, pointer)`, and nothing of any field the table does not
// list or marks as run-time state.
void encodeRecord(const RecordLayout& layout, const void* record, uint8_t* block,
                  const std::function<uint32_t(PointerTarget, const void*)>& number);

// The element count of `layout`'s trailing array as stored in `block` of
// `length` bytes; -1 when the block is too short to hold the count or the
// count reads as negative.
int32_t storedTailCount(const RecordLayout& layout, const uint8_t* block, uint32_t length, bool swap);

// Reads `block` into native `record` (zero-filled by the caller, sized for
// the stored tail count): numbers reversed when `swap`, every reference
// turned into a pointer by `pointer(target, number, &ok)`. False when the
// block is shorter than the layout with its tail, or a reference fails.
bool decodeRecord(const RecordLayout& layout, const uint8_t* block, uint32_t length, void* record, bool swap,
                  const std::function<void*(PointerTarget, uint32_t, bool*)>& pointer);

// Reverses the bytes of one number of `width` bytes in place.
void swapNumber(uint8_t* bytes, uint16_t width);

// A 32-bit number stored at `bytes`, reversed when `swap`.
uint32_t storedU32(const uint8_t* bytes, bool swap);
uint16_t storedU16(const uint8_t* bytes, bool swap);

// Calls `visit` for every pointer field of native `record` (embedded records
// and trailing arrays included) with its target and the address of the
// pointer member.
void forEachPointer(const RecordLayout& layout, void* record, const std::function<void(PointerTarget, void**)>& visit);
