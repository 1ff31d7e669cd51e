// The typed item getters over the shared reader steps, with the conversion
// of each stored type to the type asked for.
#include "control/api/item_getters.h"

#include <cstdio>
#include <cstring>

#include "composite/item_display.h"
#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/api/compute_fields.h"
#include "control/api/item_read.h"
#include "data/row_records.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "render/painters/column_text.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/values/date_time_value.h"

namespace {

// Long enough for every default display text of a number or a date-time.
constexpr int kFormattedTextSize = 256;

// The text of a stored value: a text as it stands (a timestamp up to its
// fixed size), any other type under the control's default format. The
// result points into `scratch` or at the value itself.
const char* valueText(ReportObject* report, uint8_t type, const void* value, char* scratch) {
  // A text is not copied: the pointer leads into the row's value, so callers must use it before
  // their ItemRead ends and hands the value back to the share hook.
  if (type == DATATYPE_CHAR) return static_cast<const char*>(value);
  if (type == DATATYPE_TIMESTAMP) {
    const auto* bytes = static_cast<const char*>(value);
    // A timestamp can fill all kTimestampValueBytes without a terminator. strnlen stops at that
    // size, and the copy in `scratch` gets the terminator that lstrcpyn and strlen need.
    const size_t length = strnlen(bytes, kTimestampValueBytes);
    std::memcpy(scratch, bytes, length);
    scratch[length] = '\0';
    return scratch;
  }
  // 255 of the 256 bytes are offered, which leaves the last byte of the callers' zero-filled
  // scratch as a terminator.
  gfItemDefaultText(report, scratch, kFormattedTextSize - 1, type, value);
  return scratch;
}

}  // namespace

int16_t gfApiGetItemString(HWND window, int32_t row, int16_t column, char* buffer, int16_t length,
                           int16_t bufferNumber, int16_t original) {
  // An unusable buffer is not refused here but passed on as `outputGiven`, so that a bad window is
  // still reported ahead of a bad buffer.
  const bool usable = buffer != nullptr && length > 0;
  ItemRead read(window, row, column, bufferNumber, original, usable, ItemKind::AnyButBlob);
  // Emptied before the status is looked at, so a failed read or a null item leaves an empty text
  // and not the caller's old bytes.
  if (usable) buffer[0] = '\0';
  if (read.status() != 0) return read.status();
  // A computed field has no slot in the row, so its value comes from the compute functions, which
  // take the 0-based row that ItemRead has already checked.
  if (read.computed()) return gfApiComputeGetString(read.report(), column, read.row(), buffer, length);
  if (read.value() == nullptr) return GF_API_NULL;
  char scratch[kFormattedTextSize] = "";
  // lstrcpyn copies at most length - 1 characters and then terminates: with length 5, "abcdef"
  // arrives as "abcd".
  lstrcpyn(buffer, valueText(read.report(), read.type(), read.value(), scratch), length);
  return 0;
}

// Sizes above 32767 are clamped to fit the 16-bit length of the other overload. A negative code is
// passed through. Otherwise the answer is the length after cutting, so "abcdef" in a buffer of 5
// gives 4.
int32_t gfApiGetItemString(HWND window, int32_t row, int16_t column, char* buffer, int size) {
  const int16_t length = static_cast<int16_t>(size > INT16_MAX ? INT16_MAX : size);
  const int16_t code = gfApiGetItemString(window, row, column, buffer, length, 0, 0);
  return code < 0 ? code : static_cast<int32_t>(std::strlen(buffer));
}

int16_t gfApiGetItemStringAlloc(HWND window, int32_t row, int16_t column, char** text, int16_t length,
                                int16_t bufferNumber, int16_t original, int16_t* outLength, PoolHeap* heap,
                                AllocMark tag) {
  // Length 0 is accepted here, unlike in the fixed-buffer getter, because it is how a caller asks
  // for an allocated text.
  const bool usable = text != nullptr && length >= 0;
  ItemRead read(window, row, column, bufferNumber, original, usable, ItemKind::AnyButBlob);
  if (read.status() != 0) return read.status();
  const bool allocate = length == 0 && heap != nullptr;
  if (read.computed()) {
    // When allocating, `*text` may hold anything on entry, so null is passed as the buffer instead
    // of reading it.
    return gfApiComputeGetString(read.report(), column, read.row(), allocate ? nullptr : *text, length, text, heap,
                                 tag, outLength);
  }
  if (read.value() == nullptr) {
    // A null item allocates nothing. The pointer is cleared so that the caller does not take an
    // old value for a new block, while a caller's own buffer is emptied. `*outLength` keeps its
    // old value in both cases.
    if (allocate) {
      *text = nullptr;
    } else if (length > 0 && *text != nullptr) {
      (*text)[0] = '\0';
    }
    return GF_API_NULL;
  }
  char scratch[kFormattedTextSize] = "";
  const char* source = valueText(read.report(), read.type(), read.value(), scratch);
  if (allocate) {
    // The size includes the terminator: "abc" allocates 4 bytes, copies 4 and reports 4 in
    // `*outLength`, not 3.
    const auto size = static_cast<uint32_t>(std::strlen(source) + 1);
    *text = static_cast<char*>(shPoolAlloc(heap, size, tag));
    std::memcpy(*text, source, size);
    if (outLength != nullptr) *outLength = static_cast<int16_t>(size);
  } else if (length > 0 && *text != nullptr) {
    // The caller's own buffer is cut to length - 1 characters, and `*outLength` is not written on
    // this path.
    lstrcpyn(*text, source, length);
  }
  // With length 0 and no heap, 0 still tells the caller that the item exists and is not null.
  return 0;
}

int16_t gfApiGetItemNumber(HWND window, int32_t row, int16_t column, double* out, int16_t bufferNumber,
                           int16_t original) {
  ItemRead read(window, row, column, bufferNumber, original, out != nullptr, ItemKind::Number);
  if (read.status() != 0) return read.status();
  if (read.computed()) return gfApiComputeGetNumber(read.report(), column, read.row(), out);
  const void* value = read.value();
  // `*out` is left untouched for a null item, so callers must test the code before using the
  // number.
  if (value == nullptr) return GF_API_NULL;
  switch (read.type()) {
    case DATATYPE_NUMBER: *out = *static_cast<const double*>(value); break;
    case DATATYPE_DECIMAL: shDecToDouble(out, static_cast<const DEC*>(value)); break;
    case DATATYPE_REAL: *out = *static_cast<const float*>(value); break;
    // Long and ulong share a 4-byte slot and differ in how it is read: the bits FFFFFFFF give -1
    // here and 4294967295 in the default case.
    case DATATYPE_LONG: *out = *static_cast<const int32_t*>(value); break;
    // ItemKind::Number has let just the five number types through, so what remains here is ulong.
    default: *out = *static_cast<const uint32_t*>(value); break;
  }
  return 0;
}

int16_t gfApiGetItemDecimal(HWND window, int32_t row, int16_t column, DEC* out, int16_t bufferNumber,
                            int16_t original) {
  ItemRead read(window, row, column, bufferNumber, original, out != nullptr, ItemKind::Number);
  if (read.status() != 0) return read.status();
  if (read.computed()) return gfApiComputeGetDecimal(read.report(), column, read.row(), out);
  const void* value = read.value();
  if (value == nullptr) return GF_API_NULL;
  switch (read.type()) {
    case DATATYPE_NUMBER: shDecFromDouble(out, *static_cast<const double*>(value)); break;
    // A stored decimal is copied byte for byte, so it keeps its own scale and passes through no
    // conversion. memcpy also avoids reading the slot as a DEC object.
    case DATATYPE_DECIMAL: std::memcpy(static_cast<void*>(out), value, sizeof(DEC)); break;
    case DATATYPE_REAL: shDecFromFloat(out, *static_cast<const float*>(value)); break;
    case DATATYPE_LONG: shDecFromLong(out, *static_cast<const int32_t*>(value)); break;
    // As in gfApiGetItemNumber, the type check in ItemRead leaves ulong as the one type that
    // reaches the default.
    default: shDecFromULong(out, *static_cast<const uint32_t*>(value)); break;
  }
  return 0;
}

int16_t gfApiGetItemDateTime(HWND window, int32_t row, int16_t column, DateTimeValue* out, int16_t bufferNumber,
                             int16_t original) {
  ItemRead read(window, row, column, bufferNumber, original, out != nullptr, ItemKind::DateTime);
  if (read.status() != 0) return read.status();
  if (read.computed()) return gfApiComputeGetDateTime(read.report(), column, read.row(), out);
  if (read.value() == nullptr) return GF_API_NULL;
  // Date, time and datetime columns all store a whole DateTimeValue. The caller therefore also
  // receives the marks that gfApiSetItemDateTime leaves, such as kNoTimePart in the hour of a date
  // column.
  std::memcpy(out, read.value(), sizeof(DateTimeValue));
  return 0;
}

int16_t gfApiGetItemLength(HWND window, int32_t row, int16_t column, int16_t bufferNumber, int16_t original) {
  // The last argument makes a blob column answer GF_API_BAD_COLUMN instead of GF_API_WRONG_TYPE.
  ItemRead read(window, row, column, bufferNumber, original, true, ItemKind::AnyButBlob, true);
  if (read.status() != 0) return read.status();
  if (read.computed()) return gfApiComputeGetLength(read.report(), column, read.row());
  switch (read.type()) {
    case DATATYPE_CHAR:
    case DATATYPE_TIMESTAMP:
      if (read.value() == nullptr) return GF_API_NULL;
      // The terminator is not counted. The scan is bounded so the result fits 16 bits: a text of
      // 40000 characters answers 32767, and a timestamp at most its fixed size.
      return static_cast<int16_t>(strnlen(static_cast<const char*>(read.value()),
                                          read.type() == DATATYPE_CHAR ? INT16_MAX : kTimestampValueBytes));
    // Fixed-size types answer without looking at the value, so a null number gives 8 and not
    // GF_API_NULL.
    case DATATYPE_NUMBER: return 8;
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME: return 12;
    case DATATYPE_DECIMAL: return 16;
    // Real, long and ulong are left, each 4 bytes wide.
    default: return 4;
  }
}

extern "C" int16_t GFGETITEMTYPE(HWND window, int16_t column) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  // Computed ids must be sorted out before the range check below, which would refuse them as
  // columns past the end of the table.
  if (column >= GF_API_FIRST_COMPUTE_ID) return gfApiComputeGetType(call.report(), column);
  const TableRecord* table = call.table();
  // Slot 0 is not a column and slotCount is an exclusive bound: a slotCount of 4 allows columns 1
  // to 3.
  if (table == nullptr || column < 1 || column >= table->slotCount) return GF_API_BAD_COLUMN;
  return table->columns[column].type;
}

uint8_t gfApiGetItemType(HWND window, int16_t column) {
  const int16_t type = GFGETITEMTYPE(window, column);
  // Error codes are not positive, so every failure folds into 0, which is no column type.
  return type > 0 ? static_cast<uint8_t>(type) : 0;
}

// Years are stored counted from 1900 and months from 0: year 124, month 0, day 5 is written
// 2024-01-05. Microseconds are padded to six digits, so 5000 becomes .005000. A type other than
// date or time gets the full form.
void gfFixedDateTimeText(char* out, size_t size, const DateTimeValue& value, uint8_t type) {
  if (type == DATATYPE_DATE) {
    std::snprintf(out, size, "%04d-%02d-%02d", value.year + 1900, value.month + 1, value.day);
  } else if (type == DATATYPE_TIME) {
    std::snprintf(out, size, "%02d:%02d:%02d.%06u", value.hour, value.minute, value.second, value.microseconds);
  } else {
    std::snprintf(out, size, "%04d-%02d-%02d %02d:%02d:%02d.%06u", value.year + 1900, value.month + 1, value.day,
                  value.hour, value.minute, value.second, value.microseconds);
  }
}

// Reads the record directly instead of through ItemRead: primary buffer and current values, with
// no query mode left and no share hook called. `buffer` must have room for at least one byte, as
// it is emptied before any check.
int32_t gfReportItemString(ReportObject* report, int32_t row, int16_t column, char* buffer, int size) {
  const TableRecord* table = report->table;
  buffer[0] = '\0';
  if (table == nullptr || row < 1 || row > table->primary.count || column < 1 || column >= table->slotCount) {
    return GF_API_BAD_ROW;
  }
  const void* value = rowSlot(table->primary.rows[row - 1], column);
  if (value == nullptr) return GF_API_NULL;
  const uint8_t type = table->columns[column].type;
  char text[64] = "";
  switch (type) {
    case DATATYPE_CHAR:
      lstrcpyn(buffer, static_cast<const char*>(value), size);
      return static_cast<int32_t>(std::strlen(buffer));
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME: gfFixedDateTimeText(text, sizeof text, *static_cast<const DateTimeValue*>(value), type); break;
    // 15 digits hide the binary rounding of a double: 0.1 is written 0.1, where 17 digits would
    // give 0.10000000000000001. A float gets 7 digits below for the same reason.
    case DATATYPE_NUMBER: std::snprintf(text, sizeof text, "%.15g", *static_cast<const double*>(value)); break;
    case DATATYPE_REAL: std::snprintf(text, sizeof text, "%.7g", *static_cast<const float*>(value)); break;
    case DATATYPE_LONG: std::snprintf(text, sizeof text, "%d", *static_cast<const int32_t*>(value)); break;
    case DATATYPE_ULONG: std::snprintf(text, sizeof text, "%u", *static_cast<const uint32_t*>(value)); break;
    default: return GF_API_BAD_ROW;
  }
  // The returned length is that of the text after cutting to `size`, not of the full form.
  lstrcpyn(buffer, text, size);
  return static_cast<int32_t>(std::strlen(buffer));
}
