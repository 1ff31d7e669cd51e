// Importing a graph's data: rows of three items (series name, category,
// value) from the clipboard's text, from a text in memory, or from a file
// read by an import filter library chosen by the file's extension, one data
// point added per row.
#pragma once

#include <cstdint>

class BgrGraph;

// Source kinds of an import request.
constexpr int16_t BGR_IMPORT_CLIPBOARD = 1;
constexpr int16_t BGR_IMPORT_TEXT = 2;
constexpr int16_t BGR_IMPORT_FILTER = 3;

// What an import is asked to do.
struct BgrImportRequest {
  const char* source = nullptr;  // the text (kind 2) or the file name (kind 3)
  int16_t sourceKind = BGR_IMPORT_TEXT;
  int32_t firstRow = 1;  // the first row imported, from 1
  int32_t lastRow = 0;   // the last one; 0 or less for no limit
  int16_t startColumn = 1;  // the series item's number within a row; below 1 means 1
  int16_t endColumn = 0;    // set by the import
  int16_t baseColumn = 1;   // set by the import
};

// Import result codes besides the count of points added.
constexpr int32_t BGR_IMPORT_NO_ROW = -1;       // no row at firstRow; a category or value that does not fit
constexpr int32_t BGR_IMPORT_SHORT_ROW = -2;    // a row lacked an item; no text on the clipboard
constexpr int32_t BGR_IMPORT_BAD_RANGE = -3;    // lastRow before firstRow
constexpr int32_t BGR_IMPORT_NOT_ADDED = -4;    // unknown source kind; no series or point could be made
constexpr int32_t BGR_IMPORT_NO_MEMORY = -5;    // the rows or the clipboard's copy did not fit in memory
constexpr int32_t BGR_IMPORT_NO_FILTER = -8;    // no filter library for the file

// Imports the rows the request names into the graph. Every row is read
// first and then tried on a copy of the graph, so that the graph takes
// either all of them or none: the number of points added (0 or more, the
// graph marked changed when above 0), or a negative code, the graph then
// left as it was. A series item starting with the end-of-file mark 0x1A
// ends the data. A filter library is "zti<ext>60w.dll" from the filter
// directory alone, <ext> being the 1 or 2 letters or digits after the
// first "." of the file's own name, in lower case; a filter that refuses
// to begin is unloaded at once.
int32_t bgrImportGraphData(BgrImportRequest* request, BgrGraph* graph);

// The filter library name for `fileName` into `out` (at least 13 bytes):
// true, or false when the name has no extension of 1 or 2 letters or digits.
bool bgrImportFilterName(const char* fileName, char* out);
