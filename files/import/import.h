// Import: rows appended to a control's primary buffer from tab-separated
// text on the clipboard, from a string in memory, or from a file read by
// the reader its extension names in a fixed table (tab text, CSV and dBASE
// tables). Every field goes through the same conversion and validation as
// text typed into a cell; a refused field asks the person whether to go on.
// The control's GFM_IMPORT message ends here.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "runtime/memory/pool_heap.h"

struct ReportObject;
struct ImportState;

// Sources of ImportRequest::source.
constexpr int16_t IMPORT_CLIPBOARD = 1;
constexpr int16_t IMPORT_STRING = 2;
constexpr int16_t IMPORT_FILE = 3;

// Results of importData besides the row count.
constexpr int32_t IMPORT_E_NO_DATA = -1;        // no data line from the first row on
constexpr int32_t IMPORT_E_NO_CLIPBOARD_TEXT = -2;
constexpr int32_t IMPORT_E_NO_COLUMNS = -3;     // the column range is empty
constexpr int32_t IMPORT_E_SOURCE = -4;         // unknown source
constexpr int32_t IMPORT_E_FILE = -5;           // the file cannot be read, or is no table of its kind
constexpr int32_t IMPORT_E_NO_READER = -8;      // no extension, or none that has a reader
constexpr int32_t IMPORT_E_REFUSED = -9;        // a field failed validation and the person stopped

// Results of the reader routines besides 0.
constexpr int32_t IMPORT_END_OF_ROWS = -1;  // next_row: no further line
constexpr int32_t IMPORT_END_OF_ROW = -2;   // get_item: no further field on this line

constexpr UINT GFM_IMPORT = 0x0530;  // WM_USER + 0x130

// What to import, built by the caller.
struct ImportRequest {
  const char* data;  // the text (string source) or the file name (file source)
  int16_t source;
  int32_t firstRow;     // first source line, from 1
  int32_t lastRow;      // last source line; 0 or less: to the end
  int16_t firstColumn;  // first source field, from 1; less than 1 counts as 1
  int16_t lastColumn;   // last source field; clamped to the report columns that remain
  int16_t reportColumn; // report column of the first imported field, from 1
};

// One reader routine: 0, or a negative result as each routine states.
using ImportRoutine = int32_t (*)(ImportState* state);

// The routines of a reader, in the order they are kept.
struct ImportReader {
  ImportRoutine nextRow;
  ImportRoutine getItem;
  ImportRoutine begin;
  ImportRoutine end;
};

// One import, on the stack of importData.
struct ImportState {
  PoolHeap* heap;
  uint32_t tag;
  const char* data;
  int16_t source;
  int32_t firstRow;
  int32_t lastRow;  // INT32_MAX for "to the end"
  int16_t reportColumn;
  int16_t firstColumn;
  int16_t lastColumn;
  HWND window;
  ImportReader textReader;  // the default reader
  ImportReader reader;      // the reader in use
  char* item;               // the current field's text, a pool string, or null
  const char* cursor;       // into the text the text reader runs over
  int16_t field;            // number of the source field being read
  HINSTANCE instance;
  char separator;  // between the text reader's fields: TAB, or ',' in CSV files
  char* buffer;    // the clipboard's or file's text (pool), freed by end
  void* table;     // a file reader's own state, freed by end
};

// Appends the rows `request` names (null: the person picks a file first) to
// the primary buffer of `report`, or in query mode fills its criteria rows
// from the first. Returns the rows imported (0 also when the person cancels
// the file dialog), or one of the IMPORT_E_ codes; a file reader's other
// negative results are returned as they are. Rows appended before a failure
// stay, marked new and modified.
int32_t importData(ReportObject* report, const ImportRequest* request);

// Fills `state` for `request` into a report of `columns` column slots (its
// column count plus one), chooses the reader and runs its begin routine.
// Returns begin's result, or IMPORT_E_NO_COLUMNS, IMPORT_E_SOURCE or
// IMPORT_E_NO_READER, when begin is not run.
int32_t gfImportOpen(ImportState* state, PoolHeap* heap, HWND window, uint32_t tag, const ImportRequest* request,
                     int16_t columns);

// Runs the reader's end routine; the current item, if any, is freed.
void gfImportClose(ImportState* state);

// The file dialog: a new request in the report's pool for the chosen file
// (all lines, all fields, from report column 1; its name a pool copy), or
// null when the person cancelled. Free it with gfImportFreeRequest.
ImportRequest* gfImportChooseFile(ReportObject* report);

// Frees a request made by gfImportChooseFile.
void gfImportFreeRequest(ReportObject* report, ImportRequest* request);

// The first CR, LF or NUL of `text`, or null for a null or empty text.
const char* gfImportLineEnd(const char* text);

// GFM_IMPORT of the control: lParam an ImportRequest or 0, which asks for a
// file. Returns the result of importData.
LRESULT gfImportMessage(ReportObject* report, WPARAM wParam, LPARAM lParam);
