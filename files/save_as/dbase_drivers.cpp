// dBASE II and III tables: the header with one descriptor per field, then
// one fixed-length record per row behind a blank deletion flag, then the
// end-of-file byte. Row values are calendar dates (DateTimeValue keeps the
// year less 1900 and months from 0; the file has full years and months
// from 1), texts cut to their field, and numbers as plain text with a "."
// decimal point whose places are written into the field's descriptor once
// every record is out; a null number is a blank field. A datetime is a text
// field that keeps its time, since a date field holds none. dBASE III
// files name their code page, Windows ANSI.
#include "files/save_as/dbase_drivers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/save_as/record_bytes.h"
#include "files/save_as/value_text.h"
#include "runtime/decimal/decimal.h"
#include "runtime/values/date_time_value.h"

namespace {

constexpr uint8_t kNumericWidth = 16;
constexpr uint8_t kMostDecimals = 14;  // leaves room for a digit and the point
constexpr uint8_t kEndOfFile = 0x1A;
constexpr uint8_t kHeaderEnd = 0x0D;
constexpr uint8_t kWindowsAnsiDriver = 0x03;  // code page 1252
constexpr uint16_t kDateTimeWidth = 26;       // "1999-12-31 23:59:59.123456"

// What sets dBASE II and dBASE III apart.
struct DbaseFormat {
  bool three;
  int32_t mostRows;  // rows allowed, inclusive
  int16_t mostColumns;
  uint16_t mostRecordBytes;
  uint32_t descriptorStart;  // offset of the first field descriptor
  uint32_t descriptorSize;
  uint32_t decimalsOffset;  // of the decimal count within a descriptor
};
constexpr DbaseFormat kDbase2 = {false, 65535, 32, 1000, 8, 16, 15};
constexpr DbaseFormat kDbase3 = {true, 1000000000, 128, 4000, 32, 32, 17};

// The field type letter and width of a value kind.
char fieldType(const DbaseFormat& format, uint8_t kind) {
  switch (kind) {
    case EXPORT_NUMBER:
    case EXPORT_DECIMAL:
      return 'N';
    case EXPORT_DATE:
      return format.three ? 'D' : 'C';
    default:
      return 'C';
  }
}

uint16_t fieldWidth(const DbaseFormat& format, uint8_t kind, uint16_t width) {
  switch (kind) {
    case EXPORT_STRING:
      return width == 0 || width > 255 ? 255 : width;
    case EXPORT_NUMBER:
    case EXPORT_DECIMAL:
      return kNumericWidth;
    case EXPORT_DATETIME:
      return kDateTimeWidth;
    case EXPORT_DATE:
      return format.three ? 8 : 10;
    case EXPORT_TIME:
      return 8;
    default:
      return 0;
  }
}

// The field name: the column name cut to 10 characters, ASCII letters upper-cased.
void fieldName(const char* name, char out[11]) {
  std::memset(out, 0, 11);
  for (int at = 0; at < 10 && name[at] != '\0'; ++at) {
    const char letter = name[at];
    out[at] = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  }
}

// Number text that fits `width`: the "[GENERAL]" text with "." for the
// decimal point and without group separators; when that is too long, or
// has an exponent, the plain fixed-point text with as many decimals as fit;
// a number too large for the field is all "*", as dBASE itself shows it.
int numberText(const ExportWriter* writer, uint8_t kind, const void* value, char* out, int width) {
  int length = gfExportNumericText(writer, kind, value, out);
  if (length <= width && std::strpbrk(out, "eE") == nullptr) return length;
  const double number = std::strtod(out, nullptr);
  for (int decimals = kMostDecimals; decimals >= 0; --decimals) {
    length = std::snprintf(out, EXPORT_VALUE_TEXT_SIZE, "%.*f", decimals, number);
    if (length <= width) return length;
  }
  std::memset(out, '*', static_cast<std::size_t>(width));
  out[width] = '\0';
  return width;
}

// Decimal places in number text.
uint8_t decimalsOf(const char* text) {
  const char* point = std::strchr(text, '.');
  if (point == nullptr) return 0;
  const std::size_t places = std::strlen(point + 1);
  return static_cast<uint8_t>(places > kMostDecimals ? kMostDecimals : places);
}

// The text of a date, time or datetime field; blanks for a null value or a
// missing part. A datetime reads "1999-12-31 23:59:59", its microseconds
// after a "." when it has any.
void momentText(const DbaseFormat& format, uint8_t kind, const void* value, char* out, std::size_t size) {
  out[0] = '\0';
  if (value == nullptr) return;
  DateTimeValue moment;
  std::memcpy(&moment, value, sizeof moment);
  if (kind == EXPORT_TIME) {
    if (moment.hour != kNoTimePart)
      std::snprintf(out, size, "%02d:%02d:%02d", moment.hour, moment.minute, moment.second);
    return;
  }
  if (moment.year == kNoDatePart) return;
  const int year = moment.year + 1900;
  const int month = moment.month + 1;
  if (kind == EXPORT_DATE) {
    std::snprintf(out, size, format.three ? "%04d%02d%02d" : "%04d/%02d/%02d", year, month, moment.day);
    return;
  }
  int length = std::snprintf(out, size, "%04d-%02d-%02d", year, month, moment.day);
  if (moment.hour == kNoTimePart) return;
  length += std::snprintf(out + length, size - static_cast<std::size_t>(length), " %02d:%02d:%02d", moment.hour,
                          moment.minute, moment.second);
  if (moment.microseconds != 0)
    std::snprintf(out + length, size - static_cast<std::size_t>(length), ".%06u",
                  static_cast<unsigned>(moment.microseconds % 1000000));
}

int writeDbaseHeaderStart(const DbaseFormat& format, ExportWriter* writer) {
  const LocalTime today = clockLocalTime();
  if (format.three) {
    RecordBytes<1> version;
    version.u8(0x03);
    if (!gfExportWrite(writer, version.data(), version.size()) || !gfDbaseWriteDate(writer, today)) return 0;
    RecordBytes<6> counts;
    counts.u32(writer->rowCount).u16(static_cast<uint16_t>(32 * writer->columnCount + 33));
    return gfExportWrite(writer, counts.data(), counts.size());
  }
  RecordBytes<6> start;
  start.u8(0x02).u16(static_cast<uint16_t>(writer->rowCount));
  start.u8(static_cast<uint8_t>(today.month))
      .u8(static_cast<uint8_t>(today.day))
      .u8(static_cast<uint8_t>(today.year - 1900));
  return gfExportWrite(writer, start.data(), start.size());
}

// The descriptors, after the last column.
int writeDescriptors(const DbaseFormat& format, ExportWriter* writer) {
  RecordBytes<22> length;
  length.u16(static_cast<uint16_t>(writer->widthTotal + 1));
  // The language driver byte says the texts are Windows ANSI, so that
  // readers do not take them for a DOS code page.
  if (format.three) length.zeros(17).u8(kWindowsAnsiDriver).zeros(2);
  if (!gfExportWrite(writer, length.data(), length.size())) return 0;
  for (uint16_t index = 0; index < writer->columnCount; ++index) {
    const ExportColumn& column = writer->columns[index];
    char name[11];
    fieldName(column.name, name);
    RecordBytes<32> descriptor;
    descriptor.put(name, 11).u8(static_cast<uint8_t>(fieldType(format, column.kind)));
    if (format.three)
      descriptor.zeros(4).u8(static_cast<uint8_t>(column.width)).u8(column.decimals).zeros(14);
    else
      descriptor.u8(static_cast<uint8_t>(column.width)).zeros(2).u8(column.decimals);
    if (!gfExportWrite(writer, descriptor.data(), descriptor.size())) return 0;
  }
  if (format.three) {
    const uint8_t end = kHeaderEnd;
    return gfExportWrite(writer, &end, 1);
  }
  // dBASE II keeps room for 32 descriptors: the rest of the blocks, the
  // first of them marked as the end, and one more byte.
  RecordBytes<16 * 32 + 1> rest;
  const int freeBlocks = 32 - writer->columnCount;
  for (int block = 0; block < freeBlocks; ++block) rest.u8(block == 0 ? kHeaderEnd : 0).zeros(15);
  rest.u8(freeBlocks == 0 ? kHeaderEnd : 0);
  return gfExportWrite(writer, rest.data(), rest.size());
}

template <const DbaseFormat& Format>
void* open(PoolHeap* heap, uint32_t tag, const char* fileName, int32_t rowCount, int16_t columnCount, uint16_t flags) {
  if (rowCount < 0 || rowCount > Format.mostRows || columnCount > Format.mostColumns) return nullptr;
  ExportWriter* writer = gfTextWriter(heap, tag, fileName, rowCount, columnCount, flags);
  if (writer == nullptr) return nullptr;
  if (!writeDbaseHeaderStart(Format, writer)) {
    gfTextWriterFree(writer);
    return nullptr;
  }
  return writer;
}

template <const DbaseFormat& Format>
int column(void* handle, const char* name, uint16_t width, uint16_t kind) {
  auto* writer = static_cast<ExportWriter*>(handle);
  const uint8_t valueKind = static_cast<uint8_t>(kind);
  const uint16_t index = writer->currentColumn;
  const bool last = gfExportStoreColumn(writer, name, fieldWidth(Format, valueKind, width), valueKind);
  if (index < writer->columnCount && valueKind == EXPORT_DECIMAL)
    writer->columns[index].decimals = static_cast<uint8_t>(width > kMostDecimals ? kMostDecimals : width);
  if (writer->widthTotal > Format.mostRecordBytes) return gfExportFail(writer);
  return last ? writeDescriptors(Format, writer) : 1;
}

template <const DbaseFormat& Format>
int value(void* handle, const void* value) {
  auto* writer = static_cast<ExportWriter*>(handle);
  if (writer->currentColumn == 0 && !gfExportWrite(writer, " ", 1)) return 0;
  ExportColumn& column = writer->columns[writer->currentColumn];
  char field[256];
  std::memset(field, ' ', sizeof field);
  const int width = column.width;
  if (column.kind == EXPORT_NUMBER || column.kind == EXPORT_DECIMAL) {
    // A null number stays blank: readers take blanks for a missing value.
    if (value != nullptr) {
      char text[EXPORT_VALUE_TEXT_SIZE];
      const int length = numberText(writer, column.kind, value, text, width);
      std::memcpy(field + width - length, text, static_cast<std::size_t>(length));
      const uint8_t places = decimalsOf(text);
      if (places > column.decimals) column.decimals = places;
    }
  } else if (column.kind == EXPORT_STRING) {
    if (value != nullptr) {
      const char* text = static_cast<const char*>(value);
      const std::size_t length = strnlen(text, static_cast<std::size_t>(width));
      std::memcpy(field, text, length);
    }
  } else {
    char text[32];
    momentText(Format, column.kind, value, text, sizeof text);
    std::memcpy(field, text, strnlen(text, static_cast<std::size_t>(width)));
  }
  gfExportNextValue(writer);
  return gfExportWrite(writer, field, static_cast<uint32_t>(width));
}

// Puts each numeric field's decimal count into its descriptor, now that
// every value has been seen.
bool patchDecimals(const DbaseFormat& format, ExportWriter* writer) {
  if (shFileWrite(&writer->file, nullptr, 0) == 0) return false;
  const HFILE handle = writer->file.handle;
  for (uint16_t index = 0; index < writer->columnCount; ++index) {
    const ExportColumn& column = writer->columns[index];
    if (fieldType(format, column.kind) != 'N') continue;
    const LONG offset =
        static_cast<LONG>(format.descriptorStart + format.descriptorSize * index + format.decimalsOffset);
    if (_llseek(handle, offset, 0) != offset || _lwrite(handle, &column.decimals, 1) != 1) return false;
  }
  return _llseek(handle, 0, 2) != HFILE_ERROR;
}

template <const DbaseFormat& Format>
int close(void* handle) {
  auto* writer = static_cast<ExportWriter*>(handle);
  const uint8_t end = kEndOfFile;
  if (gfExportWrite(writer, &end, 1) && writer->file.handle != HFILE_ERROR && !patchDecimals(Format, writer))
    gfExportFail(writer);
  return gfTextWriterClose(writer);
}

}  // namespace

int gfDbaseWriteDate(ExportWriter* writer, const LocalTime& date) {
  RecordBytes<3> bytes;
  bytes.u8(static_cast<uint8_t>(date.year - 1900))
      .u8(static_cast<uint8_t>(date.month))
      .u8(static_cast<uint8_t>(date.day));
  return gfExportWrite(writer, bytes.data(), bytes.size());
}

const SaveAsDriver gfExportDbase2 = {open<kDbase2>, column<kDbase2>, value<kDbase2>, close<kDbase2>};
const SaveAsDriver gfExportDbase3 = {open<kDbase3>, column<kDbase3>, value<kDbase3>, close<kDbase3>};
