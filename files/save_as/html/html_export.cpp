// The HTML export's frame: the title and style element, the choice of
// layout, the table tag, the rows of cells every layout writes, and the
// Save-As routine that puts both texts into a file.
#include "files/save_as/html/html_export.h"

#include "expr/eval/attribute_eval.h"
#include "files/save_as/export_writer.h"
#include "files/save_as/html/export_cell_text.h"
#include "files/save_as/html/html_layouts.h"
#include "files/save_as/html/layout_spans.h"
#include "files/save_as/html/row_walk.h"
#include "model/records/attribute_records.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

int32_t settingValue(ReportObject* report, CompiledExpr* value) { return gfEvalInteger(report, value); }

bool settingIsOn(ReportObject* report, CompiledExpr* value) { return gfEvalBoolean(report, value) != 0; }

// A value of 0 writes nothing, so a setting of 0 leaves the browser's default in force.
void appendAttribute(const HtmlText& out, const char* name, int32_t value) {
  if (value == 0) return;
  out.append(name);
  out.appendNumber(value);
}

// Each name starts with a space because it is appended straight after "<td" or "<th". Values
// outside the known ones count as left.
const char* alignmentName(uint16_t alignment) {
  switch (alignment) {
    case HTML_ALIGN_RIGHT: return " ALIGN=right";
    case HTML_ALIGN_CENTER: return " ALIGN=center";
    case HTML_ALIGN_JUSTIFY: return " ALIGN=justify";
    default: return " ALIGN=left";
  }
}

// With CSS even header cells are "<td", since the class carries their look. The end tags of cells
// and rows are left out, which HTML allows.
void writeCell(HtmlExport* html, const HtmlCell& cell, bool headerLike) {
  const HtmlText& out = html->table;
  const bool header = headerLike && !html->css;
  out.append(header ? "<th" : "<td");
  if (cell.object != nullptr) {
    if (html->css) {
      out.append(" CLASS=gf");
      out.appendNumber(cell.style.classNumber);
    }
    // Browsers align "<td" left but centre "<th", so left can be dropped for a data cell and must
    // be spelled out for a header cell.
    if (cell.style.alignment != HTML_ALIGN_LEFT || header) out.append(alignmentName(cell.style.alignment));
  }
  out.append(">");
  out.appendEscaped(cell.text.c_str());
}

}  // namespace

// Text and style are both read for the evaluation row at the time of the call. A null object gives
// a blank cell without a class.
HtmlCell gfHtmlMakeCell(ReportObject* report, ObjectRecord* object) {
  HtmlCell cell;
  cell.object = object;
  if (object == nullptr) return cell;
  std::string text(static_cast<std::size_t>(gfExportItemTextSize(report)), '\0');
  const COLORREF colour = gfHtmlObjectText(report, object, text.data(), static_cast<int>(text.size()));
  // Assigning through c_str() stops at the first NUL and so drops the unused rest of the buffer.
  cell.text = text.c_str();
  cell.style = gfHtmlCellStyle(report, object, colour);
  return cell;
}

void gfHtmlTableTag(HtmlExport* html, bool border) {
  const HtmlText& out = html->table;
  if (!html->css) {
    out.append(border ? "<table border>" : "<table>");
    return;
  }
  ReportObject* report = html->report;
  // Not null here: gfExportHtml sets css only when the report has these settings.
  const HtmlTableSettings* settings = report->htmlTable;
  out.append("<table");
  if (settingIsOn(report, settings->noWrap)) out.append(" nowrap");
  appendAttribute(out, " cellspacing=", settingValue(report, settings->cellSpacing));
  appendAttribute(out, " cellpadding=", settingValue(report, settings->cellPadding));
  appendAttribute(out, " border=", settingValue(report, settings->border));
  appendAttribute(out, " width=", settingValue(report, settings->width));
  out.append(">");
}

// Styles are registered for the whole row before anything is written, because writeCell needs the
// class number.
void gfHtmlWriteRow(HtmlExport* html, std::vector<HtmlCell>* cells, bool headerLike) {
  const auto count = static_cast<int32_t>(cells->size());
  for (int32_t index = 0; index < count; ++index) {
    HtmlCell& cell = (*cells)[static_cast<std::size_t>(index)];
    if (cell.object == nullptr) continue;
    // Three cells get 0 to 2 in a header row, 3 to 5 on evaluation row 0 and 6 to 8 on row 1. This
    // is only a wish: registerStyle returns the number of an equal style already known, or the
    // highest used plus 1 when the number is taken.
    const int32_t number = headerLike ? index : count * (html->report->evalRow + 1) + index;
    cell.style.classNumber = html->styles->registerStyle(cell.style, number, html->style);
  }
  html->table.append("\r\n<tr>");
  for (const HtmlCell& cell : *cells) writeCell(html, cell, headerLike);
}

// Empty places become null objects and still produce a cell, which keeps later cells under their
// own column.
void gfHtmlWriteMatrix(HtmlExport* html, const BandMatrix& matrix, bool headerLike) {
  for (int32_t row = 0; row < matrix.rows; ++row) {
    std::vector<HtmlCell> cells;
    for (int16_t column = 0; column < matrix.columns; ++column) {
      cells.push_back(gfHtmlMakeCell(html->report, matrix.at(row, column)));
    }
    gfHtmlWriteRow(html, &cells, headerLike);
  }
}

// The style table lives only for this call, and registering cells appends classes to the style
// text. The layouts must therefore run between the opening and the closing of the style element.
void gfExportHtml(ReportObject* report, PoolHeap* heap, uint32_t tag, TextBuffer* style, TextBuffer* table) {
  HtmlStyleTable styles(heap);
  HtmlExport html{report, {heap, tag, style}, {heap, tag, table}, false, &styles};
  html.css = report->htmlTable != nullptr && settingIsOn(report, report->htmlTable->generateCss);
  html.style.append("<title>");
  html.style.appendEscaped(report->title);
  html.style.append("</title>\r\n<STYLE TYPE=\"text/css\">\r\n<!--");
  html.table.append("\r\n");
  // The layouts evaluate on other rows and move evalRow, so it is put back once they are done.
  const int32_t savedRow = report->evalRow;
  if (gfExportIsGridStyle(report)) {
    // The border argument counts only without CSS; with it the tag takes the border from the
    // settings.
    gfHtmlTableTag(&html, report->gridLines != 1);
    gfHtmlGrid(&html);
  } else if (gfExportTakesFreeform(report)) {
    gfHtmlTableTag(&html, false);
    gfHtmlFreeform(&html);
  } else {
    gfHtmlTableTag(&html, true);
    gfHtmlPlain(&html);
  }
  report->evalRow = savedRow;
  html.style.append("\r\n-->\r\n</STYLE>");
  html.table.append("\r\n</table>");
}

int32_t gfSaveAsHtml(ReportObject* report, const char* fileName) {
  TextBuffer style{nullptr, 0, 0};
  TextBuffer table{nullptr, 0, 0};
  // Both texts and the writer are allocated under this one tag, so a single free at the end covers
  // whatever was made, also on failure.
  const AllocMark tag = shPoolNewTag(report->heap);
  gfExportHtml(report, report->heap, tag, &style, &table);
  int32_t result = -1;
  if (style.text != nullptr && table.text != nullptr) {
    // No rows or columns are announced: the writer serves only as the output file with its
    // temporary name.
    ExportWriter* writer = gfTextWriter(report->heap, tag, fileName, 0, 0, 0);
    if (writer != nullptr) {
      const bool written = gfExportWrite(writer, style.text, style.length) != 0 &&
                           gfExportWrite(writer, table.text, table.length) != 0;
      // Called after a failed write too, since it then removes the temporary file and leaves the
      // target alone. The result stays -1 unless the file is in place; a report without a table
      // gives 0.
      if (gfTextWriterFinish(writer, written) != 0 && written) {
        result = report->table != nullptr ? report->table->primary.count : 0;
      }
      gfTextWriterFree(writer);
    }
  }
  shPoolFreeTag(report->heap, tag);
  return result;
}
