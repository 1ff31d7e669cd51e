// DIF: a header of TABLE, VECTORS (the columns) and TUPLES (the rows), one
// LABEL item per column name, then the data, each row a BOT item followed
// by one item per cell: numbers as numeric items with the value indicator
// V, everything else as quoted strings on one line. The title names the file by its
// base name only, so a shared file does not carry the folder it was saved
// from.
#include <cstdio>
#include <cstring>
#include <string>

#include "files/save_as/interchange_drivers.h"
#include "files/save_as/value_text.h"

namespace {

// Writes `text` and a line end.
int line(ExportWriter* writer, const char* text) {
  return gfExportWrite(writer, text, static_cast<uint32_t>(std::strlen(text))) && gfExportWrite(writer, "\r\n", 2);
}

// A quoted string on a line of its own. DIF has no way to hold a line
// break inside a string (readers take the next line for the next item), so
// each break, CR LF, CR or LF, becomes one space.
int quotedLine(ExportWriter* writer, const char* text, std::size_t length) {
  std::string flat;
  flat.reserve(length);
  for (std::size_t at = 0; at < length; ++at) {
    const char c = text[at];
    if (c == '\r' && at + 1 < length && text[at + 1] == '\n') continue;
    flat += c == '\r' || c == '\n' ? ' ' : c;
  }
  return gfExportWriteQuoted(writer, flat.data(), flat.size()) && gfExportWrite(writer, "\r\n", 2);
}

int writeHeader(ExportWriter* writer) {
  char count[32];
  if (!line(writer, "TABLE") || !line(writer, "0,1") ||
      !quotedLine(writer, writer->baseName, std::strlen(writer->baseName)))
    return 0;
  std::snprintf(count, sizeof count, "0,%u", static_cast<unsigned>(writer->columnCount));
  if (!line(writer, "VECTORS") || !line(writer, count) || !line(writer, "\"\"")) return 0;
  std::snprintf(count, sizeof count, "0,%lu", static_cast<unsigned long>(writer->rowCount));
  return line(writer, "TUPLES") && line(writer, count) && line(writer, "\"\"");
}

void* open(PoolHeap* heap, uint32_t tag, const char* fileName, int32_t rowCount, int16_t columnCount, uint16_t flags) {
  if (rowCount < 0) return nullptr;
  ExportWriter* writer = gfTextWriter(heap, tag, fileName, rowCount, columnCount, flags);
  if (writer == nullptr) return nullptr;
  if (!writeHeader(writer)) {
    gfTextWriterFree(writer);
    return nullptr;
  }
  return writer;
}

int column(void* handle, const char* name, uint16_t width, uint16_t kind) {
  auto* writer = static_cast<ExportWriter*>(handle);
  char number[24];
  std::snprintf(number, sizeof number, "%u,1", static_cast<unsigned>(writer->currentColumn + 1));
  const char* text = name != nullptr ? name : "";
  const bool last = gfExportStoreColumn(writer, name, width, static_cast<uint8_t>(kind));
  if (!line(writer, "LABEL") || !line(writer, number) || !quotedLine(writer, text, std::strlen(text))) return 0;
  return !last || (line(writer, "DATA") && line(writer, "0,0") && line(writer, "\"\"")) ? 1 : 0;
}

int value(void* handle, const void* value) {
  auto* writer = static_cast<ExportWriter*>(handle);
  const uint8_t kind = writer->columns[writer->currentColumn].kind;
  int written = writer->currentColumn != 0 || (line(writer, "-1,0") && line(writer, "BOT"));
  if (written && (kind == EXPORT_NUMBER || kind == EXPORT_DECIMAL)) {
    char text[EXPORT_VALUE_TEXT_SIZE + 2] = "0,";
    gfExportNumericText(writer, kind, value, text + 2);
    written = line(writer, text) && line(writer, "V");
  } else if (written && kind >= EXPORT_STRING && kind <= EXPORT_TIME) {
    char formatted[EXPORT_VALUE_TEXT_SIZE] = "";
    const char* text = formatted;
    if (kind == EXPORT_STRING && value != nullptr)
      text = static_cast<const char*>(value);
    else if (value != nullptr)
      gfExportValueText(writer, kind, value, formatted);
    written = line(writer, "1,0") && quotedLine(writer, text, std::strlen(text));
  }
  gfExportNextValue(writer);
  return written;
}

int close(void* handle) {
  auto* writer = static_cast<ExportWriter*>(handle);
  line(writer, "-1,0");
  line(writer, "EOD");
  return gfTextWriterClose(writer);
}

}  // namespace

const SaveAsDriver gfExportDif = {open, column, value, close};
