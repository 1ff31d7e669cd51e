// Helpers shared by the image tests.
#include "files/object_image/tests/image_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "files/object_image/image_codec.h"
#include "files/object_image/image_kinds.h"
#include "files/object_image/image_writer.h"
#include "model/records/object_record.h"
#include "model/records/record_layouts.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

// `tail` is the number of elements in a field whose count is held in the record itself; other
// fields use the fixed count of the layout. An element lies at field.at + width * i, so element 3
// of a 2-byte field at 8 is at 14. Embedded records are walked by their own layout, with a tail of
// 0. Fields of other kinds keep their bytes.
void swapFields(const RecordLayout& layout, uint8_t* block, uint16_t tail) {
  for (uint16_t f = 0; f < layout.fieldCount; ++f) {
    const FieldLayout& field = layout.fields[f];
    const uint16_t count = field.countAt >= 0 ? tail : field.count;
    for (uint16_t i = 0; i < count; ++i) {
      uint8_t* at = block + field.at + uint32_t{field.width} * i;
      if (field.kind == FieldKind::Embedded) swapFields(*field.record, at, 0);
      if (field.kind == FieldKind::Integer || field.kind == FieldKind::Pointer) swapNumber(at, field.width);
    }
  }
}

void swapEvery(uint8_t* bytes, uint32_t length, uint16_t width) {
  // A remainder shorter than `width` is left alone, and the test before each step keeps the last
  // number inside the block.
  for (uint32_t at = 0; at + width <= length; at += width) swapNumber(bytes + at, width);
}

// The column object whose edit-style record is `record`.
const void* editOwner(const ImageWriter& writer, const void* record) {
  // The map holds bare addresses, so the entry's kind has to be checked before the address is read
  // as an object, and the object's kind before it is read as a column.
  for (const auto& [candidate, entry] : writer.addresses) {
    if (entry.kind != static_cast<uint16_t>(PointerTarget::ObjectRecord)) continue;
    const auto* object = static_cast<const ObjectRecord*>(candidate);
    if (object->kind == KIND_COLUMN && static_cast<const ColumnObject*>(candidate)->edit == record) return candidate;
  }
  return nullptr;
}

void swapBlock(const ImageWriter& writer, const void* record, uint16_t kind, uint8_t* bytes, uint32_t length) {
  // The report, row and value kinds are dealt with first; what remains is a PointerTarget. A
  // value's kind is IMAGE_KIND_VALUE plus its data type, so the subtraction below gives the type
  // back.
  if (kind == IMAGE_KIND_REPORT) return swapFields(ReportObjectLayout, bytes, 0);
  if (kind == IMAGE_KIND_ROW) return swapEvery(bytes, length, 4);
  if (kind >= IMAGE_KIND_VALUE) {
    switch (kind - IMAGE_KIND_VALUE) {
      case DATATYPE_NUMBER: return swapNumber(bytes, 8);
      case DATATYPE_DATETIME:
      case DATATYPE_DATE:
      case DATATYPE_TIME:
        // These values are a 4-byte number followed by a 2-byte one, six bytes in all.
        swapNumber(bytes, 4);
        return swapNumber(bytes + 4, 2);
      // Seven 2-byte numbers make the 14 bytes; the two bytes after them are zero and read the
      // same in either order.
      case DATATYPE_DECIMAL: return swapEvery(bytes, 14, 2);
      case DATATYPE_LONG:
      case DATATYPE_ULONG: return swapNumber(bytes, 4);
      default: return;
    }
  }
  switch (static_cast<PointerTarget>(kind)) {
    case PointerTarget::Text: return;
    case PointerTarget::Token: return swapNumber(bytes, 4);
    case PointerTarget::AggregateValues: return swapNumber(bytes, 2);
    case PointerTarget::RowArray: return swapEvery(bytes, length, 4);
    default: {
      // For an edit style the record alone does not settle the layout, so the column that owns it
      // is looked up too.
      const void* owner = kind == static_cast<uint16_t>(PointerTarget::EditStyleRecord) ? editOwner(writer, record)
                                                                                        : nullptr;
      const RecordLayout* layout = blockLayout(static_cast<PointerTarget>(kind), record, owner);
      ASSERT_NE(layout, nullptr) << kind;
      // The tail count comes from the native record, not from `bytes`, whose own count field is
      // about to be reversed.
      swapFields(*layout, bytes, nativeTailCount(*layout, record));
    }
  }
}

}  // namespace

std::vector<uint8_t> swappedImage(const ImageWriter& writer, std::vector<uint8_t> image) {
  // Block numbers start at 1, so index 0 stays unused and the vector is one longer than the map.
  std::vector<const void*> records(writer.addresses.size() + 1);
  for (const auto& [record, entry] : writer.addresses) records[entry.number] = record;
  image[7] = 1;
  swapNumber(image.data() + 8, 4);
  size_t at = 12;
  for (uint32_t number = 1; number < records.size(); ++number) {
    // The length is copied out before it is reversed, because it is still needed to find the next
    // block. With a first block of 20 bytes, the length is at 12, the content at 16 and the next
    // length at 36.
    uint32_t length = 0;
    std::memcpy(&length, image.data() + at, 4);
    swapNumber(image.data() + at, 4);
    swapBlock(writer, records[number], writer.addresses.at(records[number]).kind, image.data() + at + 4, length);
    at += 4 + length;
  }
  return image;
}

std::vector<uint8_t> imageOf(ReportObject* report) {
  MemoryStream stream;
  ImageWriter writer;
  writer.output = &stream;
  gfBuildObjectImage(&writer, report);
  gfWriteObjectImage(&writer);
  return stream.bytes;
}

std::vector<std::string> corpusReportNames() {
  std::vector<std::string> names;
  // The directory gives its entries in no fixed order, so callers must not count on one.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(GF_TESTDATA) + "/reports")) {
    if (entry.path().extension() == ".grf") names.push_back(entry.path().filename().string());
  }
  return names;
}
