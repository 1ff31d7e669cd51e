// The soundness check of field tables, shared by every record described with
// them.
#include "model/records/record_layout.h"

namespace {

// Walks a record's field table once and returns the first broken rule as text such as
// "BandRecord.height: no elements", or an empty string when every rule holds. The walk remembers
// where the previous field ended to detect overlaps, compares each field's widths with what its
// kind demands, and hands a trailing array to a check of its own. An embedded record goes back
// through the same entry point with its own layout, so a fault inside it names the inner record,
// not the outer one.
std::string fieldFault(const RecordLayout& layout, const FieldLayout& field, const std::string& what) {
  return std::string(layout.name) + "." + field.name + ": " + what;
}

// Checks what one field promises about its own widths. Returns the fault or "".
std::string widthFault(const RecordLayout& layout, const FieldLayout& field) {
  switch (field.kind) {
    case FieldKind::Integer:
      if (field.width != 1 && field.width != 2 && field.width != 4 && field.width != 8)
        return fieldFault(layout, field, "integer width not 1, 2, 4 or 8");
      // An integer has the same width in the block and in memory, so moving it either way cannot
      // cut a value short.
      if (field.nativeStride != field.width) return fieldFault(layout, field, "native width differs");
      break;
    case FieldKind::Bytes:
      if (field.nativeStride != field.width) return fieldFault(layout, field, "native width differs");
      break;
    case FieldKind::Pointer:
      if (field.width != 4) return fieldFault(layout, field, "stored pointer is not 4 bytes");
      // On a 64-bit build the member takes 8 bytes while the block still holds 4, so the native
      // side is compared with sizeof(void*).
      if (field.nativeStride != sizeof(void*)) return fieldFault(layout, field, "native member is no pointer");
      if (field.target == PointerTarget::None) return fieldFault(layout, field, "pointer without target");
      break;
    case FieldKind::Embedded:
      if (field.record == nullptr) return fieldFault(layout, field, "embedded record without layout");
      if (field.width != field.record->size) return fieldFault(layout, field, "width differs from embedded size");
      if (field.nativeStride != field.record->nativeSize)
        return fieldFault(layout, field, "native size differs from embedded record");
      return recordLayoutFault(*field.record);
    case FieldKind::Transient:
      break;
  }
  // Transient fields reach this point with no width check, so their stored width may differ from
  // the native one.
  if (field.kind != FieldKind::Pointer && field.target != PointerTarget::None)
    return fieldFault(layout, field, "target on a field that is no pointer");
  return "";
}

// Checks that a trailing array is last, starts at the end of the fixed part
// and takes its count from a 16-bit integer field of the record.
std::string tailFault(const RecordLayout& layout, const FieldLayout& field, bool isLast) {
  if (field.count != 0) return fieldFault(layout, field, "trailing array with a fixed count");
  if (!isLast) return fieldFault(layout, field, "trailing array is not the last field");
  if (field.at != layout.size) return fieldFault(layout, field, "trailing array does not start at the record size");
  for (uint16_t i = 0; i < layout.fieldCount; ++i) {
    const FieldLayout& count = layout.fields[i];
    // The count field is found by position, not by name, so moving it means changing countAt too.
    if (count.at == field.countAt && count.kind == FieldKind::Integer && count.width == 2) return "";
  }
  return fieldFault(layout, field, "no 16-bit count field at its count position");
}

}  // namespace

std::string recordLayoutFault(const RecordLayout& layout) {
  uint32_t storedEnd = 0;
  for (uint16_t i = 0; i < layout.fieldCount; ++i) {
    const FieldLayout& field = layout.fields[i];
    // Only a start before the previous end is a fault; gaps between fields pass.
    if (field.at < storedEnd) return fieldFault(layout, field, "overlaps the field before it");
    if (std::string fault = widthFault(layout, field); !fault.empty()) return fault;
    if (field.countAt >= 0) {
      if (std::string fault = tailFault(layout, field, i + 1 == layout.fieldCount); !fault.empty()) return fault;
      // Equality passes, because the array may begin exactly where the fixed native part ends.
      if (field.nativeOffset > layout.nativeSize) return fieldFault(layout, field, "native array outside the record");
      storedEnd = field.at;
      continue;
    }
    if (field.count == 0) return fieldFault(layout, field, "no elements");
    // Widening first keeps the product unsigned: two uint16_t operands would be promoted to int,
    // which 65535 * 65535 overflows.
    storedEnd = field.at + uint32_t{field.width} * field.count;
    if (storedEnd > layout.size) return fieldFault(layout, field, "ends beyond the record size");
    if (field.nativeOffset + field.nativeStride * field.count > layout.nativeSize)
      return fieldFault(layout, field, "native member outside the record");
  }
  return "";
}
