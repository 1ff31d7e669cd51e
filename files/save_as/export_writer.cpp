// The writer state every Save-As driver starts from: its descriptors, its
// default formats and its output. A file is written under a temporary name
// beside its target and renamed over the target only once it is complete,
// so a failed save never leaves half a file where the old one was.
#include "files/save_as/export_writer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "format/display_format.h"
#include "platform/kernel/windows_path.h"
#include "platform/ole/whole_file.h"
#include "runtime/text/text_helpers.h"

namespace {

// The clipboard's text grows by at least this much at a time.
constexpr uint32_t kTextGrowth = 4000;

// The file name without directory, drive and extension, at most 260
// characters.
void storeBaseName(ExportWriter* writer, const char* fileName) {
  const char* end = std::strrchr(fileName, '.');
  const char* start = fileName;
  for (const char* at = fileName; *at != '\0'; ++at)
    if (*at == '\\' || *at == '/' || *at == ':') start = at + 1;
  // A dot ahead of the name belongs to a directory: in C:\v1.2\report the last dot lies before
  // start, so the whole of report is kept.
  if (end == nullptr || end < start) end = fileName + std::strlen(fileName);
  std::size_t length = static_cast<std::size_t>(end - start);
  if (length > EXPORT_BASE_NAME_SIZE - 1) length = EXPORT_BASE_NAME_SIZE - 1;
  std::memcpy(writer->baseName, start, length);
  writer->baseName[length] = '\0';
}

// Creates the output beside `fileName` under a temporary name. False when
// no such file can be made.
bool createOutput(ExportWriter* writer, const char* fileName) {
  return gfTextWriterTemporaryName(writer, fileName) &&
         shFileCreate(writer->heap, writer->tag, &writer->file, writer->temporaryName, 0);
}

int appendText(ExportWriter* writer, const void* bytes, uint32_t count) {
  // The extra byte keeps room for the terminator, which textLength does not count and the next
  // append overwrites.
  if (writer->textLength + count + 1 > writer->textCapacity) {
    // From an empty buffer, 10 bytes make a capacity of 4001 and 5000 bytes one of 5001, so a
    // single growth is enough.
    const uint32_t growth = count > kTextGrowth ? count : kTextGrowth;
    void* grown = shPoolRealloc(writer->heap, writer->text, writer->textCapacity + growth + 1, writer->tag);
    if (grown == nullptr) return gfExportFail(writer);
    writer->text = static_cast<char*>(grown);
    writer->textCapacity += growth + 1;
  }
  std::memcpy(writer->text + writer->textLength, bytes, count);
  writer->textLength += count;
  writer->text[writer->textLength] = '\0';
  return 1;
}

}  // namespace

ExportWriter* gfTextWriter(PoolHeap* heap, uint32_t tag, const char* fileName, int32_t rowCount, int16_t columnCount,
                           uint16_t flags) {
  const int16_t columns = columnCount > 0 ? columnCount : 0;
  const uint32_t size =
      static_cast<uint32_t>(sizeof(ExportWriter) + sizeof(ExportColumn) * static_cast<uint32_t>(columns));
  auto* writer = static_cast<ExportWriter*>(shPoolAlloc(heap, size, tag));
  if (writer == nullptr) return nullptr;
  std::memset(writer, 0, size);
  writer->heap = heap;
  writer->tag = tag;
  // Zero does not mean "no file" here: gfExportWrite and gfTextWriterFinish compare the handle
  // with HFILE_ERROR before they use it.
  writer->file.handle = HFILE_ERROR;
  const bool named = fileName != nullptr && *fileName != '\0';
  // Without a name, or with SAVEAS_NO_FILE, no file is made here, and gfExportWrite gathers the
  // output in memory unless the driver sets a stream.
  if (named && !(flags & SAVEAS_NO_FILE) && !createOutput(writer, fileName)) {
    shPoolFree(heap, writer);
    return nullptr;
  }
  writer->rowCount = static_cast<uint32_t>(rowCount);
  writer->columnCount = static_cast<uint16_t>(columns);
  writer->flags = flags;
  gfCompileNumberFormat(writer->numberFormat, "[GENERAL]", EXPORT_FORMAT_SIZE - 1);
  // Dates keep their century: a reader takes "12/31/99" for 1999 and
  // "01/01/00" for 2000, whatever the report held.
  gfCompileDateTimeFormatFullYears(writer->dateTimeFormat, "[SHORTDATE] [TIME]", EXPORT_FORMAT_SIZE - 1);
  gfCompileDateTimeFormatFullYears(writer->dateFormat, "[SHORTDATE]", EXPORT_FORMAT_SIZE - 1);
  gfCompileDateTimeFormat(writer->timeFormat, "[TIME]", EXPORT_FORMAT_SIZE - 1);
  // Stored with SAVEAS_NO_FILE too, since the workbook driver names its sheet after it.
  if (named) storeBaseName(writer, fileName);
  return writer;
}

bool gfTextWriterTemporaryName(ExportWriter* writer, const char* fileName) {
  // The temporary file lies beside the target so that the final rename stays within one directory.
  // Its name is made in native form but kept in Windows form; gfTextWriterFinish turns it back.
  const std::string temporary = wholeFileSiblingName(nativePath(fileName));
  if (temporary.empty()) return false;
  writer->targetName = shStrDup(writer->heap, fileName, writer->tag);
  writer->temporaryName = shStrDup(writer->heap, windowsFullPath(temporary).c_str(), writer->tag);
  return writer->targetName != nullptr && writer->temporaryName != nullptr;
}

// May run twice for one writer: the first call resets the handle and the temporary name, so the
// second, from gfTextWriterFree, neither closes nor removes anything.
int gfTextWriterFinish(ExportWriter* writer, bool keep) {
  bool placed = keep && !writer->failed;
  if (writer->file.handle != HFILE_ERROR) {
    // The file is closed before it is renamed, and a failed close makes the save fail.
    if (!shFileClose(&writer->file, TRUE)) placed = false;
    writer->file.handle = HFILE_ERROR;
  }
  if (writer->temporaryName == nullptr) return placed ? 1 : 0;
  const std::string temporary = nativePath(writer->temporaryName);
  if (placed) placed = std::rename(temporary.c_str(), nativePath(writer->targetName).c_str()) == 0;
  if (!placed) std::remove(temporary.c_str());
  shPoolFree(writer->heap, writer->temporaryName);
  writer->temporaryName = nullptr;
  return placed ? 1 : 0;
}

int gfTextWriterClose(ExportWriter* writer) {
  // Finishing must come first, because gfTextWriterFree discards a file still under its temporary
  // name.
  const int placed = gfTextWriterFinish(writer, true);
  gfTextWriterFree(writer);
  return placed;
}

// The mark is not cleared again, so a failure whose result a driver ignores still keeps
// gfTextWriterFinish from replacing the target. The 0 lets callers return this call directly.
int gfExportFail(ExportWriter* writer) {
  writer->failed = true;
  return 0;
}

void gfTextWriterFree(ExportWriter* writer) {
  if (writer == nullptr) return;
  gfTextWriterFinish(writer, false);
  for (uint16_t column = 0; column < writer->columnCount; ++column)
    shPoolFree(writer->heap, writer->columns[column].name);
  shPoolFree(writer->heap, writer->text);
  shPoolFree(writer->heap, writer->targetName);
  shPoolFree(writer->heap, writer->temporaryName);
  shPoolFree(writer->heap, writer);
}

// Columns are stored in order, one per call. After the last, currentColumn returns to 0 so that
// the values start at the first column, and the result is true.
bool gfExportStoreColumn(ExportWriter* writer, const char* name, uint16_t width, uint8_t kind) {
  if (writer->currentColumn < writer->columnCount) {
    ExportColumn& column = writer->columns[writer->currentColumn];
    shPoolFree(writer->heap, column.name);
    column.name = shStrDup(writer->heap, name != nullptr ? name : "", writer->tag);
    column.width = width;
    column.kind = kind;
  }
  writer->widthTotal = static_cast<uint16_t>(writer->widthTotal + width);
  if (++writer->currentColumn < writer->columnCount) return false;
  writer->currentColumn = 0;
  return true;
}

// The header labels take row 0, so with SAVEAS_HEADERS the first data row is row 1. The count
// rises only after the last column, which keeps the labels on one row.
void gfExportStoreSheetColumn(ExportWriter* writer, const char* name, uint16_t width, uint8_t kind) {
  if (gfExportStoreColumn(writer, name, width, kind) && (writer->flags & SAVEAS_HEADERS)) ++writer->rowsDone;
}

// Null values need this call too, or the values after them would move one column left. With three
// columns, the third call completes the row and returns true.
bool gfExportNextValue(ExportWriter* writer) {
  if (++writer->currentColumn < writer->columnCount) return false;
  writer->currentColumn = 0;
  ++writer->rowsDone;
  return true;
}

int gfExportWrite(ExportWriter* writer, const void* bytes, uint32_t count) {
  if (count == 0) return 1;
  // An open file goes before a stream, and a stream before memory. A short write counts as a
  // failure.
  if (writer->file.handle != HFILE_ERROR)
    return shFileWrite(&writer->file, bytes, count) == count ? 1 : gfExportFail(writer);
  if (writer->stream != nullptr) {
    ULONG written = 0;
    const HRESULT result = writer->stream->Write(bytes, count, &written);
    return SUCCEEDED(result) && written == count ? 1 : gfExportFail(writer);
  }
  return appendText(writer, bytes, count);
}

int gfExportWriteQuoted(ExportWriter* writer, const char* text, std::size_t length) {
  if (!gfExportWrite(writer, "\"", 1)) return 0;
  const char* rest = text;
  const char* end = text + length;
  // Each run is written up to and including its quote, then the quote again: a"b goes out as a", "
  // and b between the outer quotes. An empty text leaves just the outer two.
  while (rest < end) {
    const char* quote = static_cast<const char*>(std::memchr(rest, '"', static_cast<std::size_t>(end - rest)));
    const char* stop = quote != nullptr ? quote + 1 : end;
    if (!gfExportWrite(writer, rest, static_cast<uint32_t>(stop - rest))) return 0;
    if (quote != nullptr && !gfExportWrite(writer, "\"", 1)) return 0;
    rest = stop;
  }
  return gfExportWrite(writer, "\"", 1);
}
