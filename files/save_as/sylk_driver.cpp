// SYLK: the ID record, the bounds of the sheet (B), one C record per cell
// in row order and the E record. A row's first cell names its row with Y
// and every cell its column with X, so a reader carries the row over from
// the cell before; texts are quoted, numbers plain.
#include <cstdio>
#include <cstring>

#include "files/save_as/interchange_drivers.h"
#include "files/save_as/value_text.h"

namespace {

uint32_t sheetRows(const ExportWriter* writer) { return writer->rowCount + ((writer->flags & SAVEAS_HEADERS) ? 1 : 0); }

int writeText(ExportWriter* writer, const char* text) {
  return gfExportWrite(writer, text, static_cast<uint32_t>(std::strlen(text)));
}

// The start of the current cell's record, up to its K.
int writeCellStart(ExportWriter* writer) {
  char start[48];
  const unsigned column = writer->currentColumn + 1u;
  if (writer->currentColumn == 0)
    std::snprintf(start, sizeof start, "C;Y%lu;X%u;K", static_cast<unsigned long>(writer->rowsDone + 1), column);
  else
    std::snprintf(start, sizeof start, "C;X%u;K", column);
  return writeText(writer, start);
}

// The escape sequence by which a SYLK text holds a line break.
constexpr char kLineBreak[] = "\x1B :";

// A text in double quotes and a line end. Spreadsheet programs end a SYLK
// field at a ";" and take every character up to the closing quote as it
// stands, so a ";" is written twice and a double quote once; a record
// ends at a line end, so each line break of the text (CR LF, CR or LF) is
// written as the format's escape for one.
int writeQuotedLine(ExportWriter* writer, const char* text) {
  if (!gfExportWrite(writer, "\"", 1)) return 0;
  for (const char* rest = text; *rest != '\0';) {
    const std::size_t run = std::strcspn(rest, ";\r\n");
    if (!gfExportWrite(writer, rest, static_cast<uint32_t>(run))) return 0;
    rest += run;
    if (*rest == ';') {
      if (!gfExportWrite(writer, ";;", 2)) return 0;
      ++rest;
    } else if (*rest != '\0') {
      if (!gfExportWrite(writer, kLineBreak, sizeof kLineBreak - 1)) return 0;
      rest += rest[0] == '\r' && rest[1] == '\n' ? 2 : 1;
    }
  }
  return gfExportWrite(writer, "\"\r\n", 3);
}

void* open(PoolHeap* heap, uint32_t tag, const char* fileName, int32_t rowCount, int16_t columnCount, uint16_t flags) {
  if (rowCount < 0) return nullptr;
  ExportWriter* writer = gfTextWriter(heap, tag, fileName, rowCount, columnCount, flags);
  if (writer == nullptr) return nullptr;
  char bounds[48];
  std::snprintf(bounds, sizeof bounds, "B;Y%lu;X%u\r\n", static_cast<unsigned long>(sheetRows(writer)),
                static_cast<unsigned>(writer->columnCount));
  if (!writeText(writer, "ID;PZT\r\n") || !writeText(writer, bounds)) {
    gfTextWriterFree(writer);
    return nullptr;
  }
  return writer;
}

int column(void* handle, const char* name, uint16_t width, uint16_t kind) {
  auto* writer = static_cast<ExportWriter*>(handle);
  const bool headers = (writer->flags & SAVEAS_HEADERS) != 0;
  const int written = !headers || (writeCellStart(writer) && writeQuotedLine(writer, name != nullptr ? name : ""));
  gfExportStoreSheetColumn(writer, name, width, static_cast<uint8_t>(kind));
  return written;
}

int value(void* handle, const void* value) {
  auto* writer = static_cast<ExportWriter*>(handle);
  const uint8_t kind = writer->columns[writer->currentColumn].kind;
  int written = 1;
  if (kind >= EXPORT_STRING && kind <= EXPORT_DECIMAL) {
    char text[EXPORT_VALUE_TEXT_SIZE + 2] = "";
    written = writeCellStart(writer);
    if (kind == EXPORT_NUMBER || kind == EXPORT_DECIMAL) {
      const int length = gfExportNumericText(writer, kind, value, text);
      std::memcpy(text + length, "\r\n", 3);
      written = written && writeText(writer, text);
    } else {
      if (kind != EXPORT_STRING && value != nullptr) gfExportValueText(writer, kind, value, text);
      const char* shown = kind == EXPORT_STRING && value != nullptr ? static_cast<const char*>(value) : text;
      written = written && writeQuotedLine(writer, shown);
    }
  }
  gfExportNextValue(writer);
  return written;
}

int close(void* handle) {
  auto* writer = static_cast<ExportWriter*>(handle);
  writeText(writer, "E\r\n");
  return gfTextWriterClose(writer);
}

}  // namespace

const SaveAsDriver gfExportSylk = {open, column, value, close};
