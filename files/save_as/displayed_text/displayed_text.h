// The report as the texts it displays, written to a text file band by band
// and row by row: objects that stand side by side make one line, each text
// enclosed in a quote of the caller's choice and followed by a separator of
// its choice, each line ended by a line end of its choice. An operation of
// the control's programming interface.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct BandMatrix;
struct ExportWriter;
struct ObjectRecord;
struct ReportObject;

// Results of saveAsDisplayedText besides success (1).
constexpr int DISPLAYED_TEXT_FAILED = -1;
constexpr int DISPLAYED_TEXT_NOT_A_CONTROL = -5;

// What one export writes around each text.
struct DisplayedTextPieces {
  const char* separator;  // after every text; null or empty: nothing
  const char* quote;      // before and after every text; null or empty: nothing
  const char* lineEnd;    // after every line
};

// Writes the texts the control of `window` displays to `fileName`. Returns
// 1 on success; -5 when `window` is no live control (no file is touched);
// -1 when the report has no objects or a layout this export cannot write
// (grid, crosstab and processing styles 3, 5, 6 and 7: nothing is written
// and no file touched), when the file cannot be made or a write fails (any
// file of that name is then left as it was). A quote inside a text is
// written twice, so that the file reads back.
int saveAsDisplayedText(HWND window, const char* fileName, const char* separator, const char* quote,
                        const char* lineEnd);

// True when the report is written in the freeform layout: it has objects
// and its processing style is none of 1, 3, 4, 5, 6 and 7.
bool gfDisplayedTextLayout(ReportObject* report);

// Writes every band's table as the freeform walk gives them; false when a
// write failed.
bool gfDisplayedTextFreeform(ReportObject* report, ExportWriter* writer, const DisplayedTextPieces& pieces);

// Writes one line per row of `matrix`: a piece per object cell in column
// order, nothing for empty cells, then the line end. False when a write
// failed.
bool gfDisplayedTextWriteMatrix(ReportObject* report, ExportWriter* writer, const BandMatrix& matrix,
                                const DisplayedTextPieces& pieces);

// Writes the text of `object` for the evaluation row into `buffer` (`size`
// bytes, at least 1): the same text the HTML export writes in its cell.
void gfTextObjectText(ReportObject* report, ObjectRecord* object, char* buffer, int size);
