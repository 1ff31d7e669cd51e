// The record a graph data import passes to every import routine, its own
// text routines and those of a filter library alike, and the names a filter
// library exports them by. A filter library is built against this header
// alone: it reaches the graph's pool only through the record's allocItem.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

struct PoolHeap;

// The layout of the record a filter is built for; a filter refuses a
// record whose version it does not know.
constexpr uint32_t BGR_IMPORTER_VERSION = 1;

struct BgrImporter;

// Every routine answers 0 for success, else an error; the import stops at
// the first non-zero answer (next row's -1 being the normal end of data).
using BgrImportRoutine = int32_t (*)(BgrImporter* importer);

struct BgrImporter {
  uint32_t version;       // BGR_IMPORTER_VERSION
  uint32_t size;          // sizeof(BgrImporter)
  PoolHeap* heap;         // the graph's pool heap
  uint32_t ownerTag;      // and its owner tag
  const char* source;     // the text; for a filter, the file's native path
  int16_t sourceKind;     // 1 clipboard text, 2 text in memory, 3 filter library
  int32_t firstRow;       // from 1
  int32_t lastRow;        // 32,767 for no limit
  int16_t baseColumn;     // at least 1
  int16_t startColumn;    // the series item's number within a row, at least 1
  int16_t endColumn;      // startColumn + 2
  HWND window;            // the graph's window, the clipboard's owner
  BgrImportRoutine textNextRow, textGetItem, textBegin, textEnd;  // the text routines
  BgrImportRoutine nextRow, getItem, begin, end;                  // the active routines
  // The item just read: a NUL-terminated text in the graph's pool, which
  // the import frees.
  char* item;
  const char* position;  // the read position of a text source
  // Copies `length` bytes of `text` into a new NUL-terminated text in the
  // graph's pool, the form `item` must have; null when memory runs out.
  char* (*allocItem)(BgrImporter* importer, const char* text, std::size_t length);
  void* filterState;    // the filter's own, untouched by the graph
  HINSTANCE library;    // the loaded filter library, 0 when none
};

// The exports of a filter library, each a BgrImportRoutine:
// begin opens the source and positions itself at firstRow (non-zero
// refuses); get item sets `item` to the row's next item (non-zero: none);
// next row moves to the next row (-1 at the end of the data); end closes
// the source (its answer is ignored).
constexpr const char* BGR_IMPORT_BEGIN_EXPORT = "import_begin";
constexpr const char* BGR_IMPORT_GET_ITEM_EXPORT = "import_get_item";
constexpr const char* BGR_IMPORT_NEXT_ROW_EXPORT = "import_next_row";
constexpr const char* BGR_IMPORT_END_EXPORT = "import_end";
