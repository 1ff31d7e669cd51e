// BIFF2 worksheets and BIFF5 workbooks. Both number their rows from the
// writer's count of completed rows, so a header row is row 0 and the data
// follow; the DIMENSIONS record gives the rows and columns truly used.
// Both declare their code page (Windows ANSI), the number formats, fonts and
// cell formats their cells refer to; dates and times are number cells in a
// date, date-time or time format, so that readers take them for dates.
// The workbook is a compound file made under a temporary name and put in
// place of the target only once it is complete.
#include "files/save_as/excel_drivers.h"

#include <cstring>

#include "files/save_as/record_bytes.h"
#include "files/save_as/value_text.h"
#include "platform/ole/compound_file.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/values/date_time_value.h"

namespace {

constexpr std::size_t kLabelLimit = 255;
constexpr uint32_t kMostRows = 65535;  // cell rows are 16-bit, and so is DIMENSIONS' last row + 1
constexpr uint16_t kMostBiff2Width = 2000;
constexpr DWORD kCompoundMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

// Record numbers of the two versions.
struct BiffVersion {
  bool five;
  uint16_t label;
  uint16_t number;
};
constexpr BiffVersion kBiff2 = {false, 0x0004, 0x0003};
constexpr BiffVersion kBiff5 = {true, 0x0204, 0x0203};

constexpr uint16_t kWindowsAnsi = 1252;

// The number formats beside "General": the date, date-time and time forms of
// dates and times, with four-digit years. A worksheet numbers its formats
// from 0 in the order written; a workbook's own formats start at 164.
constexpr const char* kMomentFormats[] = {"m/d/yyyy", "m/d/yyyy h:mm:ss", "h:mm:ss"};
constexpr int kMomentFormatCount = 3;
constexpr uint16_t kFirstWorkbookFormat = 164;

// The cell-format (XF) index of a value kind's cells: 0 for everything but
// dates and times, which take the XF of their number format.
constexpr uint16_t kBiff2MomentXf = 1;   // XF 0 is "General"
constexpr uint16_t kBiff5CellXf = 15;    // after the 15 style XFs
constexpr uint16_t kBiff5MomentXf = 16;

int momentIndex(uint8_t kind) { return kind == EXPORT_DATE ? 0 : kind == EXPORT_DATETIME ? 1 : 2; }

// Excel's serial number of a date and time (days since 1899-12-30, with the
// 1900 leap day it counts), or false when the value has no part the kind
// shows or lies before 1900, which the serials cannot hold.
bool excelSerial(uint8_t kind, const DateTimeValue& moment, double* serial) {
  double days = 0;
  if (kind != EXPORT_TIME) {
    if (moment.year == kNoDatePart || moment.year < 0) return false;
    // Days from 1970-01-01 of the civil date (Howard Hinnant's algorithm).
    const int year = moment.year + 1900 - (moment.month < 2 ? 1 : 0);
    const int era = year / 400;
    const int yearOfEra = year - era * 400;
    const int monthFromMarch = (moment.month + 10) % 12;
    const int dayOfYear = (153 * monthFromMarch + 2) / 5 + moment.day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    days = era * 146097 + dayOfEra - 719468 + 25569;
    if (days < 61) days -= 1;  // the serials count 1900-02-29, which never was
  }
  if (moment.hour != kNoTimePart) {
    days += (moment.hour * 3600.0 + moment.minute * 60.0 + moment.second + moment.microseconds / 1e6) / 86400.0;
  } else if (kind == EXPORT_TIME) {
    return false;
  }
  *serial = days;
  return true;
}

// The rows of the sheet: the data rows and the header row.
uint32_t sheetRows(const ExportWriter* writer) { return writer->rowCount + ((writer->flags & SAVEAS_HEADERS) ? 1 : 0); }

// A LABEL cell at the current row and column, the text cut to 255 characters.
int writeLabel(const BiffVersion& version, ExportWriter* writer, const char* text, std::size_t length) {
  if (length > kLabelLimit) length = kLabelLimit;
  RecordBytes<14 + kLabelLimit> record;
  record.u16(version.label).u16(static_cast<uint16_t>(length + 8));
  record.u16(static_cast<uint16_t>(writer->rowsDone)).u16(writer->currentColumn);
  if (version.five)
    record.u16(0).u16(static_cast<uint16_t>(length));
  else
    record.zeros(3).u8(static_cast<uint8_t>(length));
  record.put(text, length);
  return gfExportWrite(writer, record.data(), record.size());
}

// A NUMBER cell at the current row and column in cell format `xf` (in a
// worksheet the XF of format `xf` - 1 besides "General").
int writeNumber(const BiffVersion& version, ExportWriter* writer, double number, uint16_t xf) {
  RecordBytes<19> record;
  record.u16(version.number).u16(version.five ? 14 : 15);
  record.u16(static_cast<uint16_t>(writer->rowsDone)).u16(writer->currentColumn);
  if (version.five)
    record.u16(xf);
  else
    record.u8(static_cast<uint8_t>(xf)).u8(static_cast<uint8_t>(xf)).u8(0);
  record.f64(number);
  return gfExportWrite(writer, record.data(), record.size());
}

int writeCodePage(ExportWriter* writer) {
  RecordBytes<6> record;
  record.u16(0x0042).u16(2).u16(kWindowsAnsi);
  return gfExportWrite(writer, record.data(), record.size());
}

// A FORMAT record: in a workbook with its index, in a worksheet without.
int writeFormat(ExportWriter* writer, bool five, uint16_t index, const char* text) {
  const auto length = static_cast<uint8_t>(std::strlen(text));
  RecordBytes<8 + 255> record;
  record.u16(five ? 0x041E : 0x001E).u16(static_cast<uint16_t>(length + (five ? 3 : 1)));
  if (five) record.u16(index);
  record.u8(length).put(text, length);
  return gfExportWrite(writer, record.data(), record.size());
}

int writeBof(ExportWriter* writer, bool five, uint16_t documentType) {
  RecordBytes<12> record;
  if (five)
    record.u16(0x0809).u16(8).u16(0x0500).u16(documentType).u16(0x0C92).u16(0x07CA);
  else
    record.u16(0x0009).u16(4).u16(0x0002).u16(documentType);
  return gfExportWrite(writer, record.data(), record.size());
}

int writeEof(ExportWriter* writer) {
  RecordBytes<4> record;
  record.u16(0x000A).u16(0);
  return gfExportWrite(writer, record.data(), record.size());
}

// The BIFF2 sheet's code page, number formats ("General" and the moment
// formats), font and cell formats (XF), one per number format, which the
// cells' attribute bytes refer to: readers drop label cells whose format is
// missing, or take numbers for texts.
int writeBiff2Formats(ExportWriter* writer) {
  if (!writeCodePage(writer) || !writeFormat(writer, false, 0, "General")) return 0;
  for (const char* text : kMomentFormats)
    if (!writeFormat(writer, false, 0, text)) return 0;
  RecordBytes<14> font;
  font.u16(0x0031).u16(10).u16(200).u16(0).u8(5).put("Arial", 5);
  if (!gfExportWrite(writer, font.data(), font.size())) return 0;
  for (uint8_t format = 0; format <= kMomentFormatCount; ++format) {
    RecordBytes<8> xf;
    xf.u16(0x0043).u16(4).u8(0).u8(0).u8(format).u8(0);
    if (!gfExportWrite(writer, xf.data(), xf.size())) return 0;
  }
  return 1;
}

// The Excel 5 workbook globals: one sheet, named after the file.
int writeGlobals(ExportWriter* writer) {
  static const uint8_t kStyleXf[20] = {0xE0, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF5, 0xFF,
                                       0x20, 0xF4, 0xC0, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  static const uint8_t kCellXf[20] = {0xE0, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                                      0x20, 0x00, 0xC0, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  if (!writeBof(writer, true, 0x0005) || !writeCodePage(writer)) return 0;
  RecordBytes<22> window;
  window.u16(0x003D).u16(18).u16(0).u16(0x0069).u16(0x339F).u16(0x1B5D).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258);
  if (!gfExportWrite(writer, window.data(), window.size())) return 0;
  for (int font = 0; font < 5; ++font) {
    RecordBytes<24> record;
    record.u16(0x0031).u16(20).u16(200).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0).u8(0).u8(5).put("Arial",
                                                                                                             5);
    if (!gfExportWrite(writer, record.data(), record.size())) return 0;
  }
  uint32_t formatBytes = 0;
  for (int format = 0; format < kMomentFormatCount; ++format) {
    const char* text = kMomentFormats[format];
    if (!writeFormat(writer, true, static_cast<uint16_t>(kFirstWorkbookFormat + format), text)) return 0;
    formatBytes += static_cast<uint32_t>(7 + std::strlen(text));
  }
  for (int xf = 0; xf < kBiff5CellXf; ++xf)
    if (!gfExportWrite(writer, kStyleXf, sizeof kStyleXf)) return 0;
  if (!gfExportWrite(writer, kCellXf, sizeof kCellXf)) return 0;
  for (int format = 0; format < kMomentFormatCount; ++format) {
    uint8_t momentXf[sizeof kCellXf];
    std::memcpy(momentXf, kCellXf, sizeof kCellXf);
    momentXf[6] = static_cast<uint8_t>(kFirstWorkbookFormat + format);
    momentXf[7] = 0;
    if (!gfExportWrite(writer, momentXf, sizeof momentXf)) return 0;
  }
  char name[EXCEL_SHEET_NAME_LIMIT + 1];
  const std::size_t length = gfExcelSheetName(writer->baseName, name);
  // The sheet's BOF follows the globals, this record and the EOF included.
  const uint32_t xfCount = kBiff5CellXf + 1 + kMomentFormatCount;
  const uint32_t sheetOffset =
      12 + 6 + 22 + 5 * 24 + formatBytes + xfCount * 20 + static_cast<uint32_t>(11 + length) + 4;
  RecordBytes<11 + EXCEL_SHEET_NAME_LIMIT> sheet;
  sheet.u16(0x0085).u16(static_cast<uint16_t>(length + 7)).u32(sheetOffset).u16(0).u8(static_cast<uint8_t>(length));
  sheet.put(name, length);
  return gfExportWrite(writer, sheet.data(), sheet.size()) && writeEof(writer);
}

int writeDimensions(ExportWriter* writer, bool five) {
  RecordBytes<14> record;
  const uint16_t rows = static_cast<uint16_t>(sheetRows(writer));
  if (five)
    record.u16(0x0200).u16(10).u16(0).u16(rows).u16(0).u16(writer->columnCount).u16(0);
  else
    record.u16(0x0000).u16(8).u16(0).u16(rows).u16(0).u16(writer->columnCount);
  return gfExportWrite(writer, record.data(), record.size());
}

void* openBiff2(PoolHeap* heap, uint32_t tag, const char* fileName, int32_t rowCount, int16_t columnCount,
                uint16_t flags) {
  if (rowCount < 0) return nullptr;
  ExportWriter* writer = gfTextWriter(heap, tag, fileName, rowCount, columnCount, flags);
  if (writer == nullptr) return nullptr;
  if (sheetRows(writer) > kMostRows || !writeBof(writer, false, 0x0010) || !writeBiff2Formats(writer) ||
      !writeDimensions(writer, false)) {
    gfTextWriterFree(writer);
    return nullptr;
  }
  return writer;
}

// Releases the workbook's stream and compound file; with `commit` the file
// is written out first. True when that succeeded.
bool releaseWorkbook(ExportWriter* writer, bool commit) {
  bool committed = true;
  if (writer->stream != nullptr) writer->stream->Release();
  writer->stream = nullptr;
  if (writer->storage != nullptr) {
    if (commit) committed = SUCCEEDED(writer->storage->Commit(0));
    writer->storage->Release();
  }
  writer->storage = nullptr;
  return committed;
}

void* openBiff5(PoolHeap* heap, uint32_t tag, const char* fileName, int32_t rowCount, int16_t columnCount,
                uint16_t flags) {
  if (rowCount < 0 || fileName == nullptr || *fileName == '\0') return nullptr;
  ExportWriter* writer = gfTextWriter(heap, tag, fileName, rowCount, columnCount, flags | SAVEAS_NO_FILE);
  if (writer == nullptr) return nullptr;
  bool opened = sheetRows(writer) <= kMostRows && gfTextWriterTemporaryName(writer, fileName) &&
                StgCreateDocfile(writer->temporaryName, kCompoundMode, 0, &writer->storage) == S_OK &&
                writer->storage->CreateStream("Book", kCompoundMode, 0, 0, &writer->stream) == S_OK;
  opened = opened && writeGlobals(writer) && writeBof(writer, true, 0x0010) && writeDimensions(writer, true);
  if (!opened) {
    releaseWorkbook(writer, false);
    gfTextWriterFree(writer);
    return nullptr;
  }
  return writer;
}

template <const BiffVersion& Version>
int column(void* handle, const char* name, uint16_t width, uint16_t kind) {
  auto* writer = static_cast<ExportWriter*>(handle);
  if (!Version.five && width > kMostBiff2Width) width = kMostBiff2Width;
  int written = 1;
  if (writer->flags & SAVEAS_HEADERS) {
    const char* text = name != nullptr ? name : "";
    written = writeLabel(Version, writer, text, std::strlen(text));
  }
  gfExportStoreSheetColumn(writer, name, width, static_cast<uint8_t>(kind));
  return written;
}

template <const BiffVersion& Version>
int value(void* handle, const void* value) {
  auto* writer = static_cast<ExportWriter*>(handle);
  const uint8_t kind = writer->columns[writer->currentColumn].kind;
  int written = 1;
  if (value != nullptr) {
    if (kind == EXPORT_STRING) {
      const char* text = static_cast<const char*>(value);
      written = writeLabel(Version, writer, text, strnlen(text, kLabelLimit));
    } else if (kind == EXPORT_NUMBER) {
      double number;
      std::memcpy(&number, value, sizeof number);
      written = writeNumber(Version, writer, number, 0);
    } else if (kind == EXPORT_DECIMAL) {
      double number = 0;
      shDecToDouble(&number, static_cast<const DEC*>(value));
      written = writeNumber(Version, writer, number, 0);
    } else if (kind == EXPORT_DATE || kind == EXPORT_DATETIME || kind == EXPORT_TIME) {
      DateTimeValue moment;
      std::memcpy(&moment, value, sizeof moment);
      double serial = 0;
      const auto xf = static_cast<uint16_t>((Version.five ? kBiff5MomentXf : kBiff2MomentXf) + momentIndex(kind));
      if (excelSerial(kind, moment, &serial)) {
        written = writeNumber(Version, writer, serial, xf);
      } else {
        char text[EXPORT_VALUE_TEXT_SIZE];
        const int length = gfExportValueText(writer, kind, value, text);
        if (length >= 0) written = writeLabel(Version, writer, text, static_cast<std::size_t>(length));
      }
    }
  }
  gfExportNextValue(writer);
  return written;
}

int closeBiff2(void* handle) {
  auto* writer = static_cast<ExportWriter*>(handle);
  writeEof(writer);
  return gfTextWriterClose(writer);
}

int closeBiff5(void* handle) {
  auto* writer = static_cast<ExportWriter*>(handle);
  RecordBytes<14> window;
  window.u16(0x023E).u16(10).u16(0x06B6).u16(0).u16(0).u32(0);
  const bool ended = gfExportWrite(writer, window.data(), window.size()) && writeEof(writer);
  const bool committed = releaseWorkbook(writer, ended && !writer->failed);
  const int placed = gfTextWriterFinish(writer, ended && committed);
  gfTextWriterFree(writer);
  return placed;
}

}  // namespace

std::size_t gfExcelSheetName(const char* baseName, char* out) {
  std::size_t length = 0;
  for (const char* at = baseName; *at != '\0' && length < EXCEL_SHEET_NAME_LIMIT; ++at) {
    if (std::strchr("[]:*?/\\", *at) != nullptr) continue;
    if (*at == '\'' && length == 0) continue;
    out[length++] = *at;
  }
  while (length > 0 && out[length - 1] == '\'') --length;
  if (length == 0) {
    std::strcpy(out, "Sheet1");
    return 6;
  }
  out[length] = '\0';
  return length;
}

const SaveAsDriver gfExportExcel = {openBiff2, column<kBiff2>, value<kBiff2>, closeBiff2};
const SaveAsDriver gfExportExcel5 = {openBiff5, column<kBiff5>, value<kBiff5>, closeBiff5};
