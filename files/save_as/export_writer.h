// What every Save-As driver shares: the four routines of a driver, the value
// kinds it is handed, the column descriptors it keeps and the writer state
// gfTextWriter makes for it, with the output it writes to (a file written
// under a temporary name beside its target, or a growing text for the
// clipboard).
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/format_codes.h"
#include "platform/ole/ole_interfaces.h"
#include "runtime/files/buffered_file.h"
#include "runtime/memory/pool_heap.h"

// The kind of value a column hands its driver, and what the value pointer
// points to.
enum ExportValueKind : uint8_t {
  EXPORT_STRING = 1,    // NUL-terminated text
  EXPORT_NUMBER = 2,    // double
  EXPORT_DATETIME = 3,  // DateTimeValue
  EXPORT_DATE = 4,      // DateTimeValue
  EXPORT_TIME = 5,      // DateTimeValue
  EXPORT_DECIMAL = 6,   // DEC
};

// Bits of the request and writer flags.
constexpr uint16_t SAVEAS_HEADERS = 0x0001;  // write column headers
constexpr uint16_t SAVEAS_NO_FILE = 0x0004;  // the driver makes its own output file

// One format's routines. open returns the driver's state (0 on failure);
// column and value return 0 to stop; close frees the state whatever it
// returns, nonzero meaning every byte reached its place.
struct SaveAsDriver {
  void* (*open)(PoolHeap* heap, uint32_t tag, const char* fileName, int32_t rowCount, int16_t columnCount,
                uint16_t flags);
  int (*column)(void* handle, const char* name, uint16_t width, uint16_t kind);
  int (*value)(void* handle, const void* value);
  int (*close)(void* handle);
};

struct ExportColumn {
  char* name;  // pool copy
  uint16_t width;
  uint8_t kind;      // ExportValueKind
  uint8_t decimals;  // places a numeric field is declared with (dBASE)
};

constexpr int EXPORT_FORMAT_SIZE = 20;
constexpr int EXPORT_BASE_NAME_SIZE = 261;  // 260 characters and the NUL

struct ExportWriter {
  PoolHeap* heap;
  uint32_t tag;
  IStorage* storage;  // the Excel 5 driver's compound file
  IStream* stream;    // and its "Book" stream
  uint32_t rowCount;
  uint32_t rowsDone;
  uint16_t widthTotal;
  uint16_t columnCount;
  uint16_t currentColumn;  // 0-based; back to 0 after the last column of a row
  uint16_t flags;
  char baseName[EXPORT_BASE_NAME_SIZE];
  DisplayFormat numberFormat[EXPORT_FORMAT_SIZE];    // "[GENERAL]"
  DisplayFormat dateFormat[EXPORT_FORMAT_SIZE];      // "[SHORTDATE]", years in four digits
  DisplayFormat timeFormat[EXPORT_FORMAT_SIZE];      // "[TIME]"
  DisplayFormat dateTimeFormat[EXPORT_FORMAT_SIZE];  // "[SHORTDATE] [TIME]", years in four digits
  BufferedFile file;                                 // handle HFILE_ERROR when there is no file
  char* targetName;                                  // pool copy of the file the output replaces at the end
  char* temporaryName;                               // pool copy of the name it is written under meanwhile
  bool failed;                                       // a write or a limit failed: the output is not kept
  char* text;                                        // the clipboard's text, NUL-terminated
  uint32_t textCapacity;
  uint32_t textLength;
  ExportColumn columns[];
};

// A new zeroed writer with one descriptor per column in `heap` under `tag`.
// With a file name and without SAVEAS_NO_FILE, the output file is created
// beside `fileName` under a temporary name (gfTextWriterFinish puts it in
// place); 0 when it cannot be created. The four default formats are
// compiled and, with a file name, the base name stored: the name without
// directory, drive and extension, at most 260 characters.
ExportWriter* gfTextWriter(PoolHeap* heap, uint32_t tag, const char* fileName, int32_t rowCount, int16_t columnCount,
                           uint16_t flags);

// Frees every column name the writer copied, its text and names, and the
// writer. An output file still open is closed and its temporary file
// removed, leaving any file of the target name as it was.
void gfTextWriterFree(ExportWriter* writer);

// Chooses the temporary name beside `fileName` that the output is written
// under (temporaryName, a Windows path) and keeps `fileName` as the target.
// False when no free name is found.
bool gfTextWriterTemporaryName(ExportWriter* writer, const char* fileName);

// Ends the writer's output: an open file is flushed and closed and then,
// when `keep`, no write failed and the close succeeded, the temporary file
// replaces the target; otherwise it is removed and the target left as it
// was. 1 when the output is in place (or the writer has no output file), 0
// otherwise.
int gfTextWriterFinish(ExportWriter* writer, bool keep);

// The end of a driver whose output is complete: gfTextWriterFinish keeping
// the output, then gfTextWriterFree. Returns what the finish returned.
int gfTextWriterClose(ExportWriter* writer);

// Marks the output as failed, so that it is never kept; returns 0 for the
// routine that reports the failure.
int gfExportFail(ExportWriter* writer);

// Stores the descriptor of the current column (a pool copy of the name),
// adds the width to the total and moves to the next column. True when that
// was the last column (the index is back at 0).
bool gfExportStoreColumn(ExportWriter* writer, const char* name, uint16_t width, uint8_t kind);

// gfExportStoreColumn for the formats that number their cells by row: after
// the last column, when the writer writes headers, the header row counts as
// a row done, so that the data start on the next row.
void gfExportStoreSheetColumn(ExportWriter* writer, const char* name, uint16_t width, uint8_t kind);

// Moves past the current column of a row: after the last column the index
// goes back to 0 and one more row counts as done. True at the end of a row.
bool gfExportNextValue(ExportWriter* writer);

// Appends `count` bytes to the output (the file, the Excel 5 driver's
// stream, or the clipboard's text).
// 1, or 0 (the output marked failed) when they could not all be written.
int gfExportWrite(ExportWriter* writer, const void* bytes, uint32_t count);

// Appends `length` bytes of `text` enclosed in double quotes, each double
// quote inside written twice. 1, or 0 when a write failed.
int gfExportWriteQuoted(ExportWriter* writer, const char* text, std::size_t length);
