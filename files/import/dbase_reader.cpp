// dBASE tables for import. The header is decoded field by field from its
// bytes (little-endian counts), never laid over a struct.
#include "files/import/dbase_reader.h"

#include <cstring>
#include <string>

#include "files/import/text_reader.h"
#include "format/locale.h"
#include "runtime/memory/pool_heap.h"

namespace {

constexpr uint8_t kHeaderEnd = 0x0D;
constexpr uint8_t kDeleted = '*';
constexpr int kMostFields = 128;
constexpr uint32_t kDbase2DataStart = 521;
constexpr uint32_t kDbase2Descriptors = 8;
constexpr uint32_t kDbase2DescriptorSize = 16;
constexpr uint32_t kDbase3Descriptors = 32;
constexpr uint32_t kDbase3DescriptorSize = 32;

struct DbaseField {
  char type;
  uint32_t offset;  // within a record, after the deletion flag
  uint32_t length;
};

// What the reader keeps between calls.
struct DbaseTable {
  const uint8_t* bytes;
  uint32_t dataStart;
  uint32_t recordLength;
  uint32_t recordCount;
  uint32_t record;  // the current record
  int fieldCount;
  int field;  // the next field of the current record
  DbaseField fields[kMostFields];
};

uint32_t u16(const uint8_t* at) { return static_cast<uint32_t>(at[0] | (at[1] << 8)); }
uint32_t u32(const uint8_t* at) { return u16(at) | (u16(at + 2) << 16); }

// Adds a field, refusing one that does not fit the record.
bool addField(DbaseTable* table, char type, uint32_t length, uint32_t* used) {
  if (table->fieldCount >= kMostFields) return false;
  table->fields[table->fieldCount++] = DbaseField{type, *used, length};
  *used += length;
  return true;
}

// The descriptors from `start` (each `size` bytes, type at 11, length at
// `lengthAt`) up to the end marker or `limit`.
bool readDescriptors(DbaseTable* table, uint32_t start, uint32_t size, uint32_t lengthAt, uint32_t limit) {
  uint32_t used = 0;
  for (uint32_t at = start; at + size <= limit && table->bytes[at] != kHeaderEnd; at += size) {
    if (!addField(table, static_cast<char>(table->bytes[at + 11]), table->bytes[at + lengthAt], &used)) return false;
  }
  return table->fieldCount > 0 && used + 1 == table->recordLength;
}

// Decodes the header of `size` bytes; false when it is no table whose
// records lie within them.
bool readHeader(DbaseTable* table, uint32_t size) {
  const uint8_t* bytes = table->bytes;
  if (size < kDbase3Descriptors + 1) return false;
  if (bytes[0] == 0x02) {
    if (size < kDbase2DataStart) return false;
    table->recordCount = u16(bytes + 1);
    table->recordLength = u16(bytes + 6);
    table->dataStart = kDbase2DataStart;
    if (!readDescriptors(table, kDbase2Descriptors, kDbase2DescriptorSize, 12, kDbase2DataStart - 1)) return false;
  } else if ((bytes[0] & 0x07) == 0x03) {
    table->recordCount = u32(bytes + 4);
    table->dataStart = u16(bytes + 8);
    table->recordLength = u16(bytes + 10);
    if (table->dataStart > size || table->dataStart < kDbase3Descriptors + 1) return false;
    if (!readDescriptors(table, kDbase3Descriptors, kDbase3DescriptorSize, 16, table->dataStart)) return false;
  } else {
    return false;
  }
  const uint64_t records = static_cast<uint64_t>(table->recordCount) * table->recordLength;
  return records <= size - table->dataStart;
}

const uint8_t* recordAt(const DbaseTable* table, uint32_t record) {
  return table->bytes + table->dataStart + static_cast<uint64_t>(record) * table->recordLength;
}

// The first record from `record` on that is not deleted, or the count.
uint32_t liveFrom(const DbaseTable* table, uint32_t record) {
  while (record < table->recordCount && recordAt(table, record)[0] == kDeleted) ++record;
  return record;
}

// The text of a field's bytes as its type reads back.
std::string fieldText(const DbaseField& field, const uint8_t* bytes) {
  std::string text(reinterpret_cast<const char*>(bytes), field.length);
  text.resize(strnlen(text.c_str(), text.size()));
  const std::size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  if (field.type == 'N' || field.type == 'F') {
    // The file's numbers have a "." point; typed numbers the locale's.
    text.erase(0, text.find_first_not_of(' '));
    const char point = fmtLocale().decimalSeparator;
    const std::size_t dot = text.find('.');
    if (point != '\0' && dot != std::string::npos) text[dot] = point;
  }
  if (field.type == 'D' && text.size() == 8)
    text = text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2);
  return text;
}

int32_t begin(ImportState* state, const uint8_t* bytes, uint32_t size) {
  auto* table = static_cast<DbaseTable*>(shPoolAlloc(state->heap, sizeof(DbaseTable), state->tag));
  std::memset(table, 0, sizeof *table);
  table->bytes = bytes;
  state->table = table;
  if (!readHeader(table, size)) return IMPORT_E_FILE;
  uint32_t record = liveFrom(table, 0);
  for (int32_t skipped = 1; skipped < state->firstRow && record < table->recordCount; ++skipped)
    record = liveFrom(table, record + 1);
  table->record = record;
  return record < table->recordCount ? 0 : IMPORT_E_NO_DATA;
}

}  // namespace

int32_t gfImportDbaseBegin(ImportState* state) {
  uint32_t size = 0;
  state->buffer = gfImportReadFile(state, state->data, &size);
  if (state->buffer == nullptr) return IMPORT_E_FILE;
  return begin(state, reinterpret_cast<const uint8_t*>(state->buffer), size);
}

int32_t gfImportDbaseBeginBytes(ImportState* state, const uint8_t* bytes, uint32_t size) {
  return begin(state, bytes, size);
}

int32_t gfImportDbaseGetItem(ImportState* state) {
  auto* table = static_cast<DbaseTable*>(state->table);
  if (table == nullptr || table->record >= table->recordCount || table->field >= table->fieldCount)
    return IMPORT_END_OF_ROW;
  const DbaseField& field = table->fields[table->field++];
  const std::string text = fieldText(field, recordAt(table, table->record) + 1 + field.offset);
  state->item = static_cast<char*>(shPoolAlloc(state->heap, static_cast<uint32_t>(text.size() + 1), state->tag));
  std::memcpy(state->item, text.c_str(), text.size() + 1);
  return 0;
}

int32_t gfImportDbaseNextRow(ImportState* state) {
  auto* table = static_cast<DbaseTable*>(state->table);
  if (table == nullptr || table->record >= table->recordCount) return IMPORT_END_OF_ROWS;
  table->record = liveFrom(table, table->record + 1);
  table->field = 0;
  return table->record < table->recordCount ? 0 : IMPORT_END_OF_ROWS;
}

int32_t gfImportDbaseEnd(ImportState* state) {
  shPoolFree(state->heap, state->table);
  state->table = nullptr;
  shPoolFree(state->heap, state->buffer);
  state->buffer = nullptr;
  return 0;
}
