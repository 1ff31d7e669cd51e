// The Excel Save-As drivers: a BIFF2 worksheet file, and an Excel 5 (BIFF5)
// workbook of one sheet in the "Book" stream of a compound file. One cell
// record per value in row order: texts as labels, numbers and decimals as
// number cells, dates and times as number cells in a date or time format
// (labels before 1900); nulls leave their cells empty.
#pragma once

#include <cstddef>

#include "files/save_as/export_writer.h"

extern const SaveAsDriver gfExportExcel;   // type 1 and every type above 15
extern const SaveAsDriver gfExportExcel5;  // type 15

// Spreadsheet programs take sheet names of at most this many characters.
constexpr std::size_t EXCEL_SHEET_NAME_LIMIT = 31;

// The workbook's sheet name for a base file name: without the characters a
// sheet name may not hold ([ ] : * ? / \) and the apostrophes it may not
// begin or end with, cut to 31 characters; "Sheet1" when nothing is left.
// `out` holds EXCEL_SHEET_NAME_LIMIT + 1 bytes. Returns the length.
std::size_t gfExcelSheetName(const char* baseName, char* out);
