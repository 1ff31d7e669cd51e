// The three table layouts of the HTML export and the pieces they share:
// the export's state, the table tag and the writing of one row of cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/save_as/html/html_style.h"
#include "files/save_as/html/html_text.h"

struct BandMatrix;
struct BandRecord;
struct ObjectRecord;
struct ReportObject;

struct HtmlExport {
  ReportObject* report;
  HtmlText style;
  HtmlText table;
  bool css;  // GENERATECSS is set
  HtmlStyleTable* styles;
};

// One cell of a row: its object (null for an empty cell), text and style.
struct HtmlCell {
  ObjectRecord* object = nullptr;
  std::string text;
  HtmlCellStyle style;
};

// The cell of `object` for the evaluation row.
HtmlCell gfHtmlMakeCell(ReportObject* report, ObjectRecord* object);

// The table tag: with GENERATECSS "<table" and the nowrap, cellspacing,
// cellpadding, border and width attributes that are set, then ">"; else
// "<table border>" or "<table>".
void gfHtmlTableTag(HtmlExport* html, bool border);

// Registers the styles of `cells` (class numbers from their cell numbers:
// the index in header-like rows, else the cell count × (evaluation row + 1)
// + the index), then writes CR LF "<tr>" and every cell.
void gfHtmlWriteRow(HtmlExport* html, std::vector<HtmlCell>* cells, bool headerLike);

// Every row of `matrix`, empty cells included.
void gfHtmlWriteMatrix(HtmlExport* html, const BandMatrix& matrix, bool headerLike);

// The freeform layout: objects grouped into columns and rows by position.
void gfHtmlFreeform(HtmlExport* html);

// The grid layout: the header bands, the group and detail bands for each
// row and the summary, each over the grid columns that show an object of
// the band, each band row after an empty table row.
void gfHtmlGrid(HtmlExport* html);
void gfHtmlGridBand(HtmlExport* html, BandRecord* band, bool headerLike);

// The plain layout: a header row of the table's column names, then a row of
// item texts for every data row.
void gfHtmlPlain(HtmlExport* html);
