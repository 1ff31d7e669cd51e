// The families of report properties: print settings, labels, bands, scroll
// positions, help, the table, the HTML table settings and the crosstab
// definition. Each reads the report that the items address at the time of
// the call (the crosstab report itself for the properties read from it).
#include <string>

#include "expr/tree/expr_tree.h"
#include "model/records/attribute_records.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/keyword_ids.h"
#include "model/writer/source_writer.h"
#include "props/describe_context.h"
#include "props/describe_writers.h"
#include "props/prop_texts.h"
#include "props/report_property_groups.h"
#include "render/band_lookup.h"
#include "render/grid/grid_column_table.h"
#include "render/units.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Answers requests for report-level properties, one function per family, each going from a keyword
// id to a field of the report or of a record that hangs from it. The small helpers write one
// answer in a fixed form and return 0, so a case can pass the helper's result straight on as
// "answered". A family tests whether the id is its own before it looks for the record behind it,
// so an id of another family gives -1 even where that record is absent. A property whose band,
// table, settings or definition is absent gives 1 with nothing written, unless its case answers
// "?" or "!" itself.
int yesNo(DescribeContext* context, bool flag) {
  gfDescWriteYesNo(context, flag ? 1 : 0);
  return 0;
}

int number(DescribeContext* context, int32_t value) {
  gfDescWriteLong(context, value);
  return 0;
}

// For attributes held as compiled expressions. The pointer goes on unchecked, so how an unset
// attribute is answered is up to gfDescWriteValue.
int value(DescribeContext* context, const CompiledExpr* attribute) {
  gfDescWriteValue(context, attribute);
  return 0;
}

// `whenNone` is the answer for a text that is not there. Callers choose it per property, "?" for
// some and an empty text for others.
int escaped(DescribeContext* context, const char* text, const char* whenNone) {
  descEscapedText(context, text, whenNone);
  return 0;
}

int plain(DescribeContext* context, const char* text, const char* whenNone) {
  descPlainText(context, text, whenNone);
  return 0;
}

// A row of the primary buffer counted from 1, at most the buffer's count.
int32_t rowOnPage(const TableRecord* table, int32_t row) {
  if (table == nullptr) return 0;
  const int32_t shown = row + 1;
  // The stored row counts from 0. In a buffer of 5 rows, row 0 is shown as 1 and row 7 would be 8
  // but is cut to 5. An empty buffer turns row 0 into 0, not 1.
  return shown > table->primary.count ? table->primary.count : shown;
}

// A retrieve text that fits the table's statement kind, passed through the
// escape when `escape` is set; the text "!" as an ordinary answer when the
// kind does not fit or there is no text.
int retrieveText(DescribeContext* context, int16_t kind, bool escape) {
  const TableRecord* table = context->report->table;
  // The answer "!" still returns 0 here, so asking a report bound to a procedure for its select
  // text counts as an answered item, not a failed one.
  if (table == nullptr || table->retrieveMode != kind) return plain(context, "!", "!");
  // From here this function owns the text. Both forms of writing below must run on to the free at
  // the end, so do not return early between them.
  char* text = gfSrcRetrieveText(context, 1);
  if (text == nullptr) return plain(context, "!", "!");
  if (escape) {
    descEscapedText(context, text, "!");
  } else {
    gfDescWriteText(context, text);
  }
  // The text goes back to the heap of the same report, and only after the writers are done with
  // it.
  shPoolFree(context->report->heap, text);
  return 0;
}

// Writes each key's expression text with its direction. Two keys with the texts salary and name,
// the first one descending, give "salary D, name A". The caller has already ruled out a null or
// empty list.
void sortText(DescribeContext* context, const SortKeyList* sort) {
  std::string text;
  for (int16_t index = 0; index < sort->count; ++index) {
    if (index > 0) text += ", ";
    text += gfSrcSortKeyText(sort->keys[index].root);
    text += sort->keys[index].descending != 0 ? " D" : " A";
  }
  gfDescWriteText(context, text.c_str());
}

// The number by which a grid column is listed. An object that is neither a column nor a compute
// gives 0, so it still takes its place in the list.
int16_t gridNumber(const ObjectRecord* object) {
  if (const ColumnObject* column = objectAs<ColumnObject>(object)) return column->columnId;
  if (const ComputeObject* compute = objectAs<ComputeObject>(object)) return compute->computeNumber;
  return 0;
}

// Numbers are separated by tabs in the order of the grid table. A column with id 2 followed by a
// compute with number 5 gives 2, a tab, then 5. A table with a count of 0 writes an empty text.
void gridColumnsText(DescribeContext* context, const GridColumnTable* grid) {
  std::string text;
  for (int16_t index = 0; index < grid->totalCount; ++index) {
    if (index > 0) text += '\t';
    text += std::to_string(gridNumber(grid->columns[index].column));
  }
  gfDescWriteText(context, text.c_str());
}

// The n-th saved crosstab data text; "?" when there is none, and also for
// an index past the texts the table holds.
int crosstabData(DescribeContext* context, const TableRecord* table, int32_t index) {
  const CrosstabData* data = table != nullptr ? table->crosstabData : nullptr;
  // The order of the tests matters: the index is checked against both ends before the chunk is
  // read. The index counts from 0, so a count of 3 accepts 0 to 2.
  if (data == nullptr || index < 0 || index >= data->count || data->chunks[index] == nullptr) {
    return plain(context, "?", "?");
  }
  return plain(context, data->chunks[index], "");
}

}  // namespace

// Numbers go out as stored, without unit conversion. The yes/no settings are single bits spread
// over modeFlags, buttonFlags and stateFlags, so each mask must be tested against the field that
// holds it.
int descPrintProperty(DescribeContext* context, int16_t id) {
  const ReportObject* report = context->report;
  switch (id) {
    // A missing document name is answered with "?", while a missing file name or page range is
    // answered with an empty text.
    case KW_REPORT_PRINT_DOCUMENTNAME: return escaped(context, report->printDocumentName, "?");
    case KW_REPORT_PRINT_FILENAME: return escaped(context, report->printFileName, "");
    case KW_REPORT_PRINT_PAGE_RANGE: return escaped(context, report->printPageRange, "");
    case KW_REPORT_PRINT_PAGE_RANGEINCLUDE: return number(context, report->printRangeInclude);
    case KW_REPORT_PRINT_MARGIN_LEFT: return number(context, report->printMarginLeft);
    case KW_REPORT_PRINT_MARGIN_RIGHT: return number(context, report->printMarginRight);
    case KW_REPORT_PRINT_MARGIN_TOP: return number(context, report->printMarginTop);
    case KW_REPORT_PRINT_MARGIN_BOTTOM: return number(context, report->printMarginBottom);
    case KW_REPORT_PRINT_ORIENTATION: return number(context, report->printOrientation);
    case KW_REPORT_PRINT_PAPER_SIZE: return number(context, report->printPaperSize);
    case KW_REPORT_PRINT_PAPER_SOURCE: return number(context, report->printPaperSource);
    case KW_REPORT_PRINT_COLOR: return number(context, report->printColor);
    case KW_REPORT_PRINT_COPIES: return number(context, report->printCopies);
    case KW_REPORT_PRINT_DUPLEX: return number(context, report->printDuplex);
    case KW_REPORT_PRINT_QUALITY: return number(context, report->printQuality);
    case KW_REPORT_PRINT_SCALE: return number(context, report->printScale);
    case KW_REPORT_PRINT_COLLATE: return yesNo(context, (report->modeFlags & MODE_PRINT_COLLATE) != 0);
    case KW_REPORT_PRINT_COLUMNS: return number(context, report->printColumns);
    case KW_REPORT_PRINT_COLUMNS_WIDTH: return number(context, report->printColumnsWidth);
    case KW_REPORT_PRINT_PROMPT: return yesNo(context, (report->modeFlags & MODE_PRINT_PROMPT) != 0);
    case KW_REPORT_PRINT_BUTTONS: return yesNo(context, (report->buttonFlags & BUTTONS_PRINT) != 0);
    case KW_REPORT_PRINT_PREVIEW: return yesNo(context, (report->stateFlags & STATE_PRINT_PREVIEW) != 0);
    case KW_REPORT_PRINT_PREVIEW_BUTTONS: return yesNo(context, (report->buttonFlags & BUTTONS_PREVIEW) != 0);
    case KW_REPORT_PRINT_PREVIEW_RULERS: return yesNo(context, (report->stateFlags & STATE_PREVIEW_RULERS) != 0);
    // A stored zoom of 0 is answered as 100, and any other value as it is, so 75 stays 75.
    case KW_REPORT_PRINT_PREVIEW_ZOOM: return number(context, descPercentOrHundred(report->previewZoom));
    default: return -1;
  }
}

int descLabelProperty(DescribeContext* context, int16_t id) {
  const ReportObject* report = context->report;
  switch (id) {
    case KW_REPORT_LABEL_NAME: return escaped(context, report->labelName, "?");
    case KW_REPORT_LABEL_WIDTH: return number(context, report->labelWidth);
    case KW_REPORT_LABEL_HEIGHT: return number(context, report->labelHeight);
    case KW_REPORT_LABEL_COLUMNS: return number(context, report->labelColumns);
    case KW_REPORT_LABEL_COLUMNS_SPACING: return number(context, report->labelColumnsSpacing);
    case KW_REPORT_LABEL_ROWS: return number(context, report->labelRows);
    case KW_REPORT_LABEL_ROWS_SPACING: return number(context, report->labelRowsSpacing);
    case KW_REPORT_LABEL_TOPDOWN: return yesNo(context, report->labelTopDown != 0);
    case KW_REPORT_LABEL_SHEET: return yesNo(context, report->labelSheet != 0);
    case KW_REPORT_LABEL_SHAPE: {
      // Only 5 and 3 have a name of their own. Every other stored value, 0 included, is answered
      // as "roundrectangle".
      const char* shape = report->labelShape == 5 ? "rectangle" : report->labelShape == 3 ? "oval" : "roundrectangle";
      return plain(context, shape, "");
    }
    case KW_REPORT_LABEL_ELLIPSE_HEIGHT: return number(context, report->labelEllipseHeight);
    case KW_REPORT_LABEL_ELLIPSE_WIDTH: return number(context, report->labelEllipseWidth);
    default: return -1;
  }
}

// Works in two passes: the first switch picks the band an id belongs to, the second picks the
// field of that band. This keeps the check for an absent band in one place between them.
int descBandProperty(DescribeContext* context, int16_t id, const BandRecord* headerLevel) {
  const ReportObject* report = context->report;
  // A named header level takes the place of the report's first header. It affects only the header
  // ids, since the other bands are read from the report directly.
  const BandRecord* header = headerLevel != nullptr ? headerLevel : report->header;
  const BandRecord* band = nullptr;
  switch (id) {
    case KW_REPORT_DETAIL_HEIGHT:
    case KW_REPORT_DETAIL_HEIGHT_AUTOSIZE:
    case KW_REPORT_DETAIL_COLOR:
    case KW_REPORT_DETAIL_POINTER: band = report->detail; break;
    case KW_REPORT_HEADER_HEIGHT:
    case KW_REPORT_HEADER_COLOR:
    case KW_REPORT_HEADER_POINTER: band = header; break;
    case KW_REPORT_FOOTER_HEIGHT:
    case KW_REPORT_FOOTER_COLOR:
    case KW_REPORT_FOOTER_POINTER: band = report->footer; break;
    case KW_REPORT_SUMMARY_HEIGHT:
    case KW_REPORT_SUMMARY_COLOR:
    case KW_REPORT_SUMMARY_POINTER: band = report->summary; break;
    case KW_REPORT_DETAIL_TEXT:
    case KW_REPORT_HEADER_TEXT:
    // These ids belong to the family, so they must not fall through to -1. They return as answered
    // with nothing written.
    case KW_REPORT_FOOTER_TEXT: return 0;
    default: return -1;
  }
  // A report without the band fails the item; it does not answer a height of 0.
  if (band == nullptr) return 1;
  switch (id) {
    case KW_REPORT_DETAIL_HEIGHT:
    case KW_REPORT_HEADER_HEIGHT:
    case KW_REPORT_FOOTER_HEIGHT:
    case KW_REPORT_SUMMARY_HEIGHT: return number(context, band->height);
    case KW_REPORT_DETAIL_HEIGHT_AUTOSIZE: return yesNo(context, band->heightAutosize != 0);
    case KW_REPORT_DETAIL_COLOR:
    case KW_REPORT_HEADER_COLOR:
    case KW_REPORT_FOOTER_COLOR:
    case KW_REPORT_SUMMARY_COLOR: return value(context, band->color);
    // Only the four pointer ids can reach this default. An id added to the first switch needs its
    // own case here, or it would be answered with the band's pointer.
    default: return value(context, band->pointer);
  }
}

// Scroll fields are kept in pixels and answered in the report's units, horizontal ones through the
// X conversion and vertical ones through the Y conversion. The row numbers at the end are not
// converted.
int descScrollProperty(DescribeContext* context, int16_t id) {
  const ReportObject* report = context->report;
  switch (id) {
    case KW_REPORT_HORIZONTALSCROLLPOSITION: return number(context, gfUnitsFromPixelsX(report, report->scrollX));
    case KW_REPORT_HORIZONTALSCROLLPOSITION2: return number(context, gfUnitsFromPixelsX(report, report->scrollX2));
    // One pixel is added before the conversion: a stored split of 99 is converted as 100 pixels,
    // and one of -1 as 0 pixels.
    case KW_REPORT_HORIZONTALSCROLLSPLIT: return number(context, gfUnitsFromPixelsX(report, report->splitX + 1));
    case KW_REPORT_HORIZONTALSCROLLMAXIMUM: return number(context, gfUnitsFromPixelsX(report, report->scrollMaxX));
    case KW_REPORT_HORIZONTALSCROLLMAXIMUM2: return number(context, gfUnitsFromPixelsX(report, report->scrollMaxX2));
    case KW_REPORT_VERTICALSCROLLPOSITION:
      // When the report scrolls by rows, the position comes from rowInnerOffset and not from
      // scrollY. Both go through the same pixel conversion.
      return number(context, gfUnitsFromPixelsY(report, (report->stateFlags & STATE_VSCROLL_BY_ROWS) != 0
                                                             ? report->rowInnerOffset
                                                             : report->scrollY));
    case KW_REPORT_VERTICALSCROLLMAXIMUM: return number(context, gfUnitsFromPixelsY(report, report->scrollMaxY));
    case KW_REPORT_FIRSTROWONPAGE:
      // Answers 0 without a table; otherwise the number counts from 1 and is cut to the rows in
      // the primary buffer.
      return number(context, report->table ? rowOnPage(report->table, report->table->firstRowOnPage) : 0);
    case KW_REPORT_LASTROWONPAGE:
      return number(context, report->table ? rowOnPage(report->table, report->table->lastRowOnPage) : 0);
    default: return -1;
  }
}

// Help texts are written without the escape, and a missing one is answered with an empty text, not
// with "?".
int descHelpProperty(DescribeContext* context, int16_t id) {
  const ReportObject* report = context->report;
  switch (id) {
    case KW_REPORT_HELP_FILE: return plain(context, report->helpFile, "");
    case KW_REPORT_HELP_COMMAND: return number(context, report->helpCommand);
    case KW_REPORT_HELP_TYPEID: return plain(context, report->helpTopic, "");
    case KW_REPORT_HELP_TYPEID_IMPORTFILE: return plain(context, report->helpImportFile, "");
    case KW_REPORT_HELP_TYPEID_RETRIEVE_ARGUMENT: return plain(context, report->helpRetrieveArgument, "");
    case KW_REPORT_HELP_TYPEID_RETRIEVE_CRITERIA: return plain(context, report->helpRetrieveCriteria, "");
    case KW_REPORT_HELP_TYPEID_SAVEAS: return plain(context, report->helpSaveAs, "");
    case KW_REPORT_HELP_TYPEID_SETCROSSTAB: return plain(context, report->helpCrosstab, "");
    case KW_REPORT_HELP_TYPEID_SETFILTER: return plain(context, report->helpFilter, "");
    case KW_REPORT_HELP_TYPEID_SETSORT: return plain(context, report->helpSort, "");
    case KW_REPORT_HELP_TYPEID_SETSORTEXPR: return plain(context, report->helpSortExpression, "");
    default: return -1;
  }
}

// The first switch holds the properties that give "?" or "!" when their data is missing, even in a
// report without a table. The rest need the table and are reached only after the range and null
// tests.
int descTableProperty(DescribeContext* context, int16_t id, int32_t crosstabIndex) {
  const ReportObject* report = context->report;
  const TableRecord* table = report->table;
  switch (id) {
    case KW_REPORT_TABLE_SELECT:
    case KW_REPORT_TABLE_SQLSELECT: return retrieveText(context, RETRIEVE_SELECT, true);
    case KW_REPORT_TABLE_SELECT_ATTRIBUTE:
      // Tells an unbound report from one of another kind: unbound gives "?", a procedure gives
      // "!", and a select gives its text unescaped.
      if (table != nullptr && table->retrieveMode == RETRIEVE_UNBOUND) return plain(context, "?", "?");
      return retrieveText(context, RETRIEVE_SELECT, false);
    case KW_REPORT_TABLE_PROCEDURE: return retrieveText(context, RETRIEVE_PROCEDURE, true);
    case KW_REPORT_TABLE_CROSSTABDATA: return crosstabData(context, table, crosstabIndex);
    case KW_REPORT_TABLE_GRIDCOLUMNS:
      if (report->gridColumns == nullptr) return plain(context, "?", "?");
      gridColumnsText(context, report->gridColumns);
      return 0;
    default: break;
  }
  // Relies on the table keywords having consecutive ids, with DATA_STORAGE the lowest and
  // UPDATEWHERE the highest. A keyword placed outside that range would be turned away here before
  // its case is reached.
  if (id < KW_REPORT_TABLE_DATA_STORAGE || id > KW_REPORT_TABLE_UPDATEWHERE) return -1;
  if (table == nullptr) return 1;
  switch (id) {
    case KW_REPORT_TABLE_FILTER:
      // A table without a filter passes a null text on, which selects the "?" answer.
      return escaped(context, table->filter != nullptr ? table->filter->text : nullptr, "?");
    case KW_REPORT_TABLE_SORT:
      // A list with no keys counts as no sort, so sortText does not get to write an empty answer.
      if (table->sort == nullptr || table->sort->count == 0) return plain(context, "?", "?");
      sortText(context, table->sort);
      return 0;
    case KW_REPORT_TABLE_UPDATETABLE: return escaped(context, table->updateTable, "?");
    case KW_REPORT_TABLE_UPDATEWHERE: return number(context, table->updateWhere);
    case KW_REPORT_TABLE_UPDATEKEYINPLACE: return yesNo(context, (table->flags & TABLEFLAG_UPDATE_KEY_IN_PLACE) != 0);
    case KW_REPORT_TABLE_LANGUAGE: return escaped(context, table->language, "?");
    // Only a stored 1 means disk; every other value is answered as memory.
    case KW_REPORT_TABLE_DATA_STORAGE: return plain(context, table->dataStorage == 1 ? "disk" : "memory", "");
    default: return -1;
  }
}

int descHtmlTableProperty(DescribeContext* context, int16_t id) {
  // Depends on BORDER being the lowest and WIDTH the highest id of this family. The test comes
  // before the settings are looked at, so a foreign id gives -1 and not 1 in a report that has no
  // HTML table settings.
  if (id < KW_REPORT_HTMLTABLE_BORDER || id > KW_REPORT_HTMLTABLE_WIDTH) return -1;
  const HtmlTableSettings* settings = context->report->htmlTable;
  if (settings == nullptr) return 1;
  switch (id) {
    case KW_REPORT_HTMLTABLE_GENERATECSS: return value(context, settings->generateCss);
    case KW_REPORT_HTMLTABLE_NOWRAP: return value(context, settings->noWrap);
    case KW_REPORT_HTMLTABLE_BORDER: return value(context, settings->border);
    case KW_REPORT_HTMLTABLE_CELLSPACING: return value(context, settings->cellSpacing);
    case KW_REPORT_HTMLTABLE_CELLPADDING: return value(context, settings->cellPadding);
    case KW_REPORT_HTMLTABLE_WIDTH: return value(context, settings->width);
    // An id inside the range but without a case fails the item, while descTableProperty answers -1
    // for the same situation.
    default: return 1;
  }
}

// The static mode is a flag of a report, while the other four properties come from the crosstab
// definition object in the layout. That is why they are looked up in different ways.
int descCrosstabProperty(DescribeContext* context, int16_t id) {
  if (id == KW_REPORT_CROSSTAB_STATICMODE) {
    const ReportObject* crosstab = context->crosstabReport;
    // The crosstab report of the context comes first. Without one, the addressed report stands in,
    // but only if it is processed as a crosstab and has a crosstab report of its own. The flag is
    // then read from the addressed report.
    if (crosstab == nullptr && context->report->processing == PROCESSING_CROSSTAB &&
        context->report->crosstabReport != nullptr) {
      crosstab = context->report;
    }
    if (crosstab == nullptr) return 1;
    return yesNo(context, (crosstab->modeFlags & MODE_STATIC_CROSSTAB) != 0);
  }
  // Foreign ids leave here, so the layout is searched only for the four properties that need the
  // definition.
  if (id != KW_REPORT_CROSSTAB_COLUMNS && id != KW_REPORT_CROSSTAB_ROWS && id != KW_REPORT_CROSSTAB_VALUES &&
      id != KW_REPORT_CROSSTAB_SOURCENAMES) {
    return -1;
  }
  const auto* definition = objectAs<CrosstabDefinition>(gfLayoutFindCrosstabObject(context->report));
  if (definition == nullptr) return 1;
  switch (id) {
    case KW_REPORT_CROSSTAB_COLUMNS: return value(context, definition->columns);
    case KW_REPORT_CROSSTAB_ROWS: return value(context, definition->rows);
    case KW_REPORT_CROSSTAB_VALUES: return value(context, definition->values);
    // SOURCENAMES is the only id left at this point. It is a plain text and not an expression, so
    // it does not go through value().
    default: return plain(context, definition->sourceNames, "");
  }
}
