// Tab text, CSV and clipboard drivers: one column routine and one value
// routine, told apart by the separator, the quoting rule and where the text
// goes. Lines end in CR LF.
#include "files/save_as/text_drivers.h"

#include <cstring>

#include "files/save_as/value_text.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/input/input.h"

namespace {

constexpr char kLineEnd[] = "\r\n";

// Tab text quotes a string that begins with a double quote or holds a TAB,
// CR or LF; CSV quotes any field that holds its separator, a double quote,
// a CR or a LF.
bool tabTextNeedsQuotes(const char* text, std::size_t length) {
  return (length > 0 && text[0] == '"') || std::memchr(text, '\t', length) != nullptr ||
         std::memchr(text, '\r', length) != nullptr || std::memchr(text, '\n', length) != nullptr;
}

bool csvNeedsQuotes(const char* text, std::size_t length) {
  for (std::size_t at = 0; at < length; ++at)
    if (text[at] == ',' || text[at] == '"' || text[at] == '\r' || text[at] == '\n') return true;
  return false;
}

// Writes a field, enclosed in double quotes with each inner one doubled
// when `quoted`.
int writeField(ExportWriter* writer, const char* text, std::size_t length, bool quoted) {
  return quoted ? gfExportWriteQuoted(writer, text, length)
                : gfExportWrite(writer, text, static_cast<uint32_t>(length));
}

// The separator after a field, or the line end after the last one.
int writeFieldEnd(ExportWriter* writer, bool lastColumn, char separator) {
  return lastColumn ? gfExportWrite(writer, kLineEnd, 2) : gfExportWrite(writer, &separator, 1);
}

void* openFile(PoolHeap* heap, uint32_t tag, const char* fileName, int32_t rowCount, int16_t columnCount,
               uint16_t flags) {
  return gfTextWriter(heap, tag, fileName, rowCount, columnCount, flags);
}

void* openClipboard(PoolHeap* heap, uint32_t tag, const char*, int32_t rowCount, int16_t columnCount, uint16_t flags) {
  return gfTextWriter(heap, tag, nullptr, rowCount, columnCount, flags);
}

template <char Separator>
int column(void* handle, const char* name, uint16_t width, uint16_t kind) {
  auto* writer = static_cast<ExportWriter*>(handle);
  const bool last = gfExportStoreColumn(writer, name, width, static_cast<uint8_t>(kind));
  if (!(writer->flags & SAVEAS_HEADERS)) return 1;
  const char* text = name != nullptr ? name : "";
  const std::size_t length = std::strlen(text);
  const bool quoted = Separator == ',' && csvNeedsQuotes(text, length);
  return writeField(writer, text, length, quoted) && writeFieldEnd(writer, last, Separator) ? 1 : 0;
}

template <char Separator>
int value(void* handle, const void* value) {
  auto* writer = static_cast<ExportWriter*>(handle);
  const uint8_t kind = writer->columns[writer->currentColumn].kind;
  int written = 1;
  if (value != nullptr) {
    const char* text = static_cast<const char*>(value);
    char formatted[EXPORT_VALUE_TEXT_SIZE];
    std::size_t length = 0;
    if (kind == EXPORT_STRING) {
      length = std::strlen(text);
    } else {
      const int formattedLength = gfExportValueText(writer, kind, value, formatted);
      text = formatted;
      length = formattedLength > 0 ? static_cast<std::size_t>(formattedLength) : 0;
    }
    const bool quoted =
        Separator == ',' ? csvNeedsQuotes(text, length) : kind == EXPORT_STRING && tabTextNeedsQuotes(text, length);
    written = writeField(writer, text, length, quoted);
  }
  const bool last = gfExportNextValue(writer);
  return written && writeFieldEnd(writer, last, Separator) ? 1 : 0;
}

int closeFile(void* handle) {
  auto* writer = static_cast<ExportWriter*>(handle);
  return gfTextWriterClose(writer);
}

// Places the text on the clipboard: emptied, and given the text when there
// is any. 0 when the clipboard could not be opened, emptied or given the
// text, or the text's memory could not be had.
int placeOnClipboard(const ExportWriter* writer) {
  HGLOBAL block = 0;
  if (writer->textLength > 0) {
    block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, writer->textLength + 1);
    if (block == 0) return 0;
    auto* bytes = static_cast<char*>(GlobalLock(block));
    std::memcpy(bytes, writer->text, writer->textLength + 1);
    GlobalUnlock(block);
  }
  if (!OpenClipboard(GetActiveWindow())) {
    if (block != 0) GlobalFree(block);
    return 0;
  }
  bool placed = EmptyClipboard() != FALSE;
  if (block != 0) {
    if (placed && SetClipboardData(CF_TEXT, block) != 0)
      block = 0;
    else
      placed = false;
  }
  if (!CloseClipboard()) placed = false;
  if (block != 0) GlobalFree(block);
  return placed ? 1 : 0;
}

int closeClipboard(void* handle) {
  auto* writer = static_cast<ExportWriter*>(handle);
  const int placed = writer->failed ? 0 : placeOnClipboard(writer);
  gfTextWriterFree(writer);
  return placed;
}

}  // namespace

const SaveAsDriver gfExportText = {openFile, column<'\t'>, value<'\t'>, closeFile};
const SaveAsDriver gfExportCsv = {openFile, column<','>, value<','>, closeFile};
const SaveAsDriver gfExportClipboard = {openClipboard, column<'\t'>, value<'\t'>, closeClipboard};
