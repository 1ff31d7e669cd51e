// A (char, number, date) table in the row store's test report, with makers
// for dates, rows in each buffer and the expected bytes of blob values.
#pragma once

#include <string>
#include <vector>

#include "data/row_buffers.h"
#include "data/row_values.h"
#include "data/tests/row_fixture.h"
#include "runtime/values/date_time_value.h"

class ChangeBlobTest : public RowStoreTest {
 public:
  ReportObject* newTable() { return newReport({DATATYPE_CHAR, DATATYPE_NUMBER, DATATYPE_DATE}); }

  void* dateValue(int year, int month, int day) {
    DateTimeValue value{};
    value.year = static_cast<int16_t>(year - 1900);
    value.month = static_cast<uint8_t>(month - 1);
    value.day = static_cast<uint8_t>(day);
    value.hour = kNoTimePart;
    return copyOf(&value, sizeof value);
  }

  // Appends a primary row holding the values (null: NULL) with `flags`.
  RowRecord* addRow(ReportObject* report, const char* text, const double* number, void* date, uint16_t flags) {
    int32_t row = report->table->primary.count;
    tblStoreValue(report, row, 1, text != nullptr ? textValue(text) : nullptr);
    tblStoreValue(report, row, 2, number != nullptr ? numberValue(*number) : nullptr);
    tblStoreValue(report, row, 3, date);
    RowRecord* record = report->table->primary.rows[row];
    record->status->flags = flags;
    return record;
  }

  // Moves the last primary row to the delete or filter buffer.
  void moveLastTo(ReportObject* report, int buffer) {
    RowBuffer* primary = &report->table->primary;
    RowRecord* row = primary->rows[--primary->count];
    primary->rows[primary->count] = nullptr;
    if (buffer == ROWBUFFER_DELETE) {
      tblAppendToDeleteBuffer(report, row);
      return;
    }
    RowBuffer* filtered = &report->table->filtered;
    tblGrowRowArray(report, filtered, filtered->count);
    filtered->rows[filtered->count++] = row;
  }

  static std::string textOf(const RowRecord* row) {
    const void* value = rowSlot(row, 1);
    return value != nullptr ? static_cast<const char*>(value) : "<null>";
  }
  static double numberOf(const RowRecord* row) {
    double number = -1;
    if (rowSlot(row, 2) != nullptr) std::memcpy(&number, rowSlot(row, 2), sizeof number);
    return number;
  }
  // The date as yyyymmdd, or -1 for NULL.
  static int dateOf(const RowRecord* row) {
    if (rowSlot(row, 3) == nullptr) return -1;
    DateTimeValue value;
    std::memcpy(&value, rowSlot(row, 3), sizeof value);
    return (value.year + 1900) * 10000 + (value.month + 1) * 100 + value.day;
  }
};

// Expected bytes, most significant first.
struct Bytes {
  std::vector<uint8_t> data;
  Bytes& u8(uint8_t v) {
    data.push_back(v);
    return *this;
  }
  Bytes& u16(uint16_t v) { return u8(static_cast<uint8_t>(v >> 8)).u8(static_cast<uint8_t>(v)); }
  Bytes& u32(uint32_t v) { return u16(static_cast<uint16_t>(v >> 16)).u16(static_cast<uint16_t>(v)); }
  Bytes& f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return u32(static_cast<uint32_t>(bits >> 32)).u32(static_cast<uint32_t>(bits));
  }
  Bytes& str(const std::string& text) {
    u32(static_cast<uint32_t>(text.size() + 1));
    for (char c : text) u8(static_cast<uint8_t>(c));
    return u8(0);
  }
};
