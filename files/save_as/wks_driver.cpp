// The Lotus 1-2-3 release 2 worksheet: BOF, the RANGE of the cells used,
// one LABEL or NUMBER record per cell in row order, and EOF. Labels are
// left-aligned (the "'" prefix) and cut to the 239 characters a worksheet
// cell holds; a null value leaves its cell empty.
#include <cstring>

#include "files/save_as/interchange_drivers.h"
#include "files/save_as/record_bytes.h"
#include "files/save_as/value_text.h"
#include "runtime/decimal/decimal_convert.h"

namespace {

constexpr uint16_t kVersion = 0x0406;  // release 2
constexpr uint8_t kCellFormat = 0x71;  // the general format, unprotected
constexpr std::size_t kLabelLimit = 239;
constexpr std::size_t kMomentLimit = 99;
constexpr uint32_t kMostSheetRows = 65536;  // row numbers are 16-bit

uint32_t sheetRows(const ExportWriter* writer) { return writer->rowCount + ((writer->flags & SAVEAS_HEADERS) ? 1 : 0); }

// The last used row or column from a count, 0 when there is none.
uint16_t lastIndex(uint32_t count) { return static_cast<uint16_t>(count > 0 ? count - 1 : 0); }

int writeHeader(ExportWriter* writer) {
  RecordBytes<18> records;
  records.u16(0x0000).u16(2).u16(kVersion);
  records.u16(0x0006).u16(8).u16(0).u16(0).u16(lastIndex(writer->columnCount)).u16(lastIndex(sheetRows(writer)));
  return gfExportWrite(writer, records.data(), records.size());
}

// A left-aligned LABEL at the current row and column, cut to `limit`.
int writeLabel(ExportWriter* writer, const char* text, std::size_t limit) {
  const std::size_t length = strnlen(text, limit);
  RecordBytes<11 + kLabelLimit + 1> record;
  record.u16(0x000F).u16(static_cast<uint16_t>(length + 7)).u8(kCellFormat);
  record.u16(writer->currentColumn).u16(static_cast<uint16_t>(writer->rowsDone));
  record.u8('\'').put(text, length).u8(0);
  return gfExportWrite(writer, record.data(), record.size());
}

int writeNumber(ExportWriter* writer, double number) {
  RecordBytes<17> record;
  record.u16(0x000E).u16(13).u8(kCellFormat);
  record.u16(writer->currentColumn).u16(static_cast<uint16_t>(writer->rowsDone)).f64(number);
  return gfExportWrite(writer, record.data(), record.size());
}

void* open(PoolHeap* heap, uint32_t tag, const char* fileName, int32_t rowCount, int16_t columnCount, uint16_t flags) {
  if (rowCount < 0) return nullptr;
  ExportWriter* writer = gfTextWriter(heap, tag, fileName, rowCount, columnCount, flags);
  if (writer == nullptr) return nullptr;
  if (sheetRows(writer) > kMostSheetRows || !writeHeader(writer)) {
    gfTextWriterFree(writer);
    return nullptr;
  }
  return writer;
}

int column(void* handle, const char* name, uint16_t width, uint16_t kind) {
  auto* writer = static_cast<ExportWriter*>(handle);
  if (width > kLabelLimit || (width == 0 && kind == EXPORT_STRING)) width = kLabelLimit;
  const bool headers = (writer->flags & SAVEAS_HEADERS) != 0;
  const int written = headers ? writeLabel(writer, name != nullptr ? name : "", kLabelLimit) : 1;
  gfExportStoreSheetColumn(writer, name, width, static_cast<uint8_t>(kind));
  return written;
}

int value(void* handle, const void* value) {
  auto* writer = static_cast<ExportWriter*>(handle);
  const uint8_t kind = writer->columns[writer->currentColumn].kind;
  int written = 1;
  if (value != nullptr) {
    if (kind == EXPORT_NUMBER) {
      double number;
      std::memcpy(&number, value, sizeof number);
      written = writeNumber(writer, number);
    } else if (kind == EXPORT_DECIMAL) {
      double number = 0;
      shDecToDouble(&number, static_cast<const DEC*>(value));
      written = writeNumber(writer, number);
    } else if (kind == EXPORT_STRING) {
      written = writeLabel(writer, static_cast<const char*>(value), kLabelLimit);
    } else {
      char text[EXPORT_VALUE_TEXT_SIZE];
      if (gfExportValueText(writer, kind, value, text) >= 0) written = writeLabel(writer, text, kMomentLimit);
    }
  }
  gfExportNextValue(writer);
  return written;
}

int close(void* handle) {
  auto* writer = static_cast<ExportWriter*>(handle);
  RecordBytes<4> eof;
  eof.u16(0x0001).u16(0);
  gfExportWrite(writer, eof.data(), eof.size());
  return gfTextWriterClose(writer);
}

}  // namespace

const SaveAsDriver gfExportWks = {open, column, value, close};
