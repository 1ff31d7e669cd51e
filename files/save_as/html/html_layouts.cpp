// The freeform, grid and plain layouts of the HTML export.
#include <cstring>

#include "expr/eval/attribute_eval.h"
#include "files/control_calls.h"
#include "files/save_as/html/export_cell_text.h"
#include "files/save_as/html/html_layouts.h"
#include "files/save_as/html/layout_spans.h"
#include "files/save_as/html/row_walk.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_column_table.h"
#include "runtime/containers/list.h"

namespace {

// No expression means visible. Otherwise only the low 16 bits of the result count, so 65536 reads
// as hidden. The answer belongs to the evaluation row and can differ from row to row.
bool isVisible(ReportObject* report, ObjectRecord* object) {
  return object->visible == nullptr || static_cast<int16_t>(gfEvalInteger(report, object->visible)) != 0;
}

// The first visible member of a grid column that stands in `band` and can
// hold a cell's text (lines and shapes cannot), or null.
ObjectRecord* memberIn(ReportObject* report, const GridColumnEntry& entry, const BandRecord* band) {
  // shListNext is given only the list, so the list itself keeps the position: do not start a
  // second walk of the same members inside this loop. Visibility is tested last and so evaluated
  // only for objects that fit the band.
  if (entry.members == nullptr) return nullptr;
  for (void* item = shListFirst(entry.members); item != nullptr; item = shListNext(entry.members)) {
    auto* object = static_cast<ObjectRecord*>(item);
    if (object->band == band && gfLayoutTakesPart(object) && isVisible(report, object)) return object;
  }
  return nullptr;
}

// A grid column without a column object, or with a width below 1, is left out of the table.
bool shownWidth(ReportObject* report, ObjectRecord* column) {
  return column != nullptr && gfEvalInteger(report, gfLayoutGeometryAttrs(column).width) >= 1;
}

// The heading of a plain table column: its name, else its database name
// after the last ".", else nothing.
const char* plainHeading(const TableColumn& column) {
  // "orders.customer.id" gives "id", and a name without a dot is used whole.
  if (column.name != nullptr && column.name[0] != '\0') return column.name;
  if (column.dbName == nullptr) return "";
  const char* dot = std::strrchr(column.dbName, '.');
  return dot != nullptr ? dot + 1 : column.dbName;
}

}  // namespace

void gfHtmlFreeform(HtmlExport* html) {
  // Cells are made from the evaluation row while the callback runs, so each matrix is written at
  // once and not collected for later.
  gfExportWalkFreeform(html->report, [html](const BandMatrix& matrix, bool headerLike) {
    gfHtmlWriteMatrix(html, matrix, headerLike);
    return true;
  });
}

void gfHtmlGridBand(HtmlExport* html, BandRecord* band, bool headerLike) {
  ReportObject* report = html->report;
  const GridColumnTable* grid = report->gridColumns;
  // Callers pass bands unchecked, such as a summary the report may not have.
  if (band == nullptr || grid == nullptr) return;
  std::vector<HtmlCell> cells;
  for (int16_t index = 0; index < grid->totalCount; ++index) {
    const GridColumnEntry& entry = grid->columns[index];
    // Width and visibility are evaluated anew for each band and row, so the number of cells, which
    // also enters the class numbers, can change between rows.
    if (!shownWidth(report, entry.column)) continue;
    if (ObjectRecord* object = memberIn(report, entry, band)) cells.push_back(gfHtmlMakeCell(report, object));
  }
  // Leaves before any tag is written, so a band with nothing to show adds no row.
  if (cells.empty()) return;
  // This row stays empty, because gfHtmlWriteRow opens its own.
  html->table.append("\r\n<tr>");
  gfHtmlWriteRow(html, &cells, headerLike);
}

void gfHtmlGrid(HtmlExport* html) {
  ReportObject* report = html->report;
  for (BandRecord* band = report->header; band != nullptr; band = band->next) gfHtmlGridBand(html, band, true);
  gfExportWalkRows(report, [html](BandRecord* band) {
    gfHtmlGridBand(html, band, false);
    return true;
  });
  // The summary is evaluated one past the last 0-based row: with 10 rows evalRow is 10, and a
  // column object with rowInDetail 0 gets an empty text there. gfExportHtml restores the row
  // afterwards.
  report->evalRow = report->table != nullptr ? report->table->primary.count : 0;
  gfHtmlGridBand(html, report->summary, false);
}

// Writes its cells directly and registers no styles, so the style element holds no classes for
// this layout.
void gfHtmlPlain(HtmlExport* html) {
  ReportObject* report = html->report;
  const TableRecord* table = report->table;
  if (table == nullptr) return;
  const HtmlText& out = html->table;
  out.append("\r\n<tr>");
  for (int16_t column = 1; column < table->slotCount; ++column) {
    out.append("<th>");
    out.appendEscaped(plainHeading(table->columns[column]));
  }
  std::string item(static_cast<std::size_t>(gfExportItemTextSize(report)), '\0');
  const int size = static_cast<int>(item.size());
  // itemText is given rows from 1 to the count, unlike the 0-based evalRow, which this layout
  // never moves. Columns start at 1 as well, past slot 0.
  for (int32_t row = 1; row <= table->primary.count; ++row) {
    out.append("\r\n<tr>");
    for (int16_t column = 1; column < table->slotCount; ++column) {
      // One buffer serves all cells. Clearing it keeps the previous cell's text from showing again
      // when itemText writes nothing.
      item[0] = '\0';
      filesControlCalls().itemText(report, row, column, item.data(), size);
      out.append("<td>");
      out.appendEscaped(item.c_str());
    }
  }
}
