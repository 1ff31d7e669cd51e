// Save-As: writing the rows of a control's primary buffer to a file, or to
// the clipboard, in the format a type code names. The dispatcher chooses the
// driver, names and counts the exported columns, and hands the driver every
// header and every value in a fixed order, so that no driver walks the
// report itself. The control's GFM_SAVEAS message, its "Save Rows As..."
// command and its button action all end here.
#pragma once

#include <cstdint>

#include "files/save_as/export_writer.h"
#include "platform/win_types.h"
#include "runtime/memory/pool_heap.h"

struct ReportObject;

// Type codes.
constexpr int16_t SAVEAS_EXCEL = 1;
constexpr int16_t SAVEAS_TEXT = 2;
constexpr int16_t SAVEAS_CSV = 3;
constexpr int16_t SAVEAS_SYLK = 4;
constexpr int16_t SAVEAS_WKS = 5;
constexpr int16_t SAVEAS_WK1 = 6;
constexpr int16_t SAVEAS_DIF = 7;
constexpr int16_t SAVEAS_DBASE2 = 8;
constexpr int16_t SAVEAS_DBASE3 = 9;
constexpr int16_t SAVEAS_SQL = 10;
constexpr int16_t SAVEAS_CLIPBOARD = 11;
constexpr int16_t SAVEAS_REPORT_FILE = 12;
constexpr int16_t SAVEAS_METAFILE = 13;
constexpr int16_t SAVEAS_HTML = 14;
constexpr int16_t SAVEAS_EXCEL5 = 15;

// Results of gfSaveAs besides the row count.
constexpr int32_t SAVEAS_FAILED = -1;
constexpr int32_t SAVEAS_NO_FILE_CHOSEN = -2;

constexpr int SAVEAS_FILE_NAME_SIZE = 256;  // 255 characters and the NUL

// One Save-As operation.
struct SaveAsRequest {
  PoolHeap* heap;
  uint32_t tag;
  char fileName[SAVEAS_FILE_NAME_SIZE];
  int16_t type;
  uint16_t flags;  // SAVEAS_HEADERS, SAVEAS_NO_FILE
};

// Writes the primary rows of `report` to `fileName` (null or empty: none)
// as `type` says; a negative type asks for column headers. Type 0, or a
// file type without a name, asks the person for a file first, unless the
// report shows no dialogs. The clipboard (11 or -11) needs no name. Returns
// the primary row count on success, SAVEAS_FAILED when the format has no
// driver, the name is longer than 255 characters or anything could not be
// written (a file of that name is then left as it was), and
// SAVEAS_NO_FILE_CHOSEN when no file was chosen. Types 12 to 14 return what
// their own routine returns. Pending edit text is applied first, and a
// control in query mode saves its data rows, staying in query mode.
int32_t gfSaveAs(ReportObject* report, const char* fileName, int16_t type);

// Runs `driver` over the primary rows of `report` for `request`: open with
// the exported column count, one column call per exported column, one value
// call per cell in row order (a null pointer for a null value; real, long
// and unsigned long values as doubles), stopping at the first call that
// answers 0, and close on every path once open succeeded. True when every
// call, close included, succeeded.
bool gfSaveAsRunDriver(ReportObject* report, const SaveAsDriver& driver, const SaveAsRequest& request);

// GFM_SAVEAS (WM_USER + 0x119) of the control: wParam the type code as a
// signed 16-bit value, lParam the file name or 0. The control's "Save Rows
// As..." command and its button action send it with 0 and 0, which asks for
// a file. Returns the result of gfSaveAs.
constexpr UINT GFM_SAVEAS = 0x0519;
LRESULT gfSaveAsMessage(ReportObject* report, WPARAM wParam, LPARAM lParam);

// The driver of a type code (codes above 15 write Excel worksheets), or null
// for the types that have no driver: 10, and the ones written by routines of
// their own (12 to 14).
const SaveAsDriver* gfSaveAsDriver(int16_t type);

// The name a column is exported under, in `buffer` of `size` bytes: its
// database name when it has one, else its name, from after the last "."; a
// column with neither is "col_N" with its number.
void gfExportColumnName(const ReportObject* report, int16_t column, char* buffer, int size);

// `value` (the stored form of a value of column type `type`, or null) as
// drivers and masks take it: real, long and unsigned long values converted
// to a double in `converted`, whose address is returned; other values as
// they are.
const void* gfExportedValue(uint8_t type, const void* value, double* converted);

// True when column `column` is exported: not a timestamp, blob or OLE
// column, and not removed by DESTROY.
bool gfExportsColumn(const ReportObject* report, int16_t column);
