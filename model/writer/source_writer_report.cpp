// The source writer's report level: the release line, the GRIDFORM
// statement, the band statements, the TABLE statement with its columns,
// retrieve text, arguments, sort and filter, the HTMLTABLE statement, the
// groups, the order in which the bands' objects are written, and SPARSE.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/query/query_merge.h"
#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/writer/source_text.h"
#include "model/writer/source_writer.h"
#include "props/describe_context.h"
#include "props/prop_texts.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// The value of gridColor for which the grid.color attribute is left out.
constexpr int32_t NO_GRID_COLOR = -1;
// The byte that holds the place of an argument name in the stored select text. Marks carry no
// index: the first one stands for the first argument reference, the second for the second, and so
// on.
constexpr char ARGUMENT_MARK = '\x01';

const char* yesNo(bool flag) { return flag ? "yes" : "no"; }

// The first crosstab definition of the foreground band, or null.
const CrosstabDefinition* crosstabDefinition(const ReportObject* report) {
  // Both users, the gridform statement and the crosstab data, ask the definition whether the
  // crosstab is dynamic, and both accept null. A report without a foreground band therefore simply
  // counts as having no definition.
  if (report->foreground == nullptr) return nullptr;
  for (const ObjectRecord* object = report->foreground->firstObject; object != nullptr; object = object->next) {
    if (const auto* definition = objectAs<CrosstabDefinition>(object)) return definition;
  }
  return nullptr;
}

// Only 3 and 5 have words of their own; any other number, 0 included, is written as a rounded
// rectangle.
const char* labelShapeWord(int16_t shape) {
  if (shape == 3) return "oval";
  if (shape == 5) return "rectangle";
  return "roundrectangle";
}

// A text setting of the GRIDFORM statement: a blank, name="text" and a
// blank; nothing when the text is not set.
void writeSettingText(DescribeContext* context, const char* name, const char* text) {
  if (text == nullptr) return;
  srcAppend(context, " ");
  srcAppendNamedText(context, name, text);
}

// Attributes of the gridform statement bring their blank in front, the opposite of the object
// statements, so each fragment here can be skipped without joining its neighbours. Orientation,
// margins and paper are always written; the rest depends on the report.
void writePrintSettings(DescribeContext* context, const ReportObject* report) {
  writeSettingText(context, "print.documentname", report->printDocumentName);
  writeSettingText(context, "print.filename", report->printFileName);
  writeSettingText(context, "print.page.range", report->printPageRange);
  srcAppendf(context,
             " print.orientation=%d print.margin.left=%d print.margin.right=%d print.margin.top=%d "
             "print.margin.bottom=%d",
             report->printOrientation, report->printMarginLeft, report->printMarginRight, report->printMarginTop,
             report->printMarginBottom);
  srcAppendf(context, " print.paper.size=%d print.paper.source=%d", report->printPaperSize, report->printPaperSource);
  const struct {
    const char* name;
    int16_t value;
  } counts[] = {{"print.copies", report->printCopies}, {"print.quality", report->printQuality},
                {"print.color", report->printColor},   {"print.duplex", report->printDuplex},
                {"print.scale", report->printScale},   {"print.page.rangeinclude", report->printRangeInclude}};
  // Zero means not set for these six numbers. Two copies give " print.copies=2", while a zero
  // scale leaves no trace.
  for (const auto& count : counts) {
    if (count.value != 0) srcAppendf(context, " %s=%d", count.name, count.value);
  }
  if (report->modeFlags & MODE_PRINT_PROMPT) srcAppend(context, " print.prompt=yes");
  if (report->buttonFlags & BUTTONS_PRINT) srcAppend(context, " print.buttons=yes");
  if (report->buttonFlags & BUTTONS_PREVIEW) srcAppend(context, " print.preview.buttons=yes");
  if (report->stateFlags & STATE_PRINT_PREVIEW) srcAppend(context, " print.preview=yes");
  // Collating is the unwritten default, so it is the cleared bit that produces text. The flags
  // above work the other way round and are written when set.
  if ((report->modeFlags & MODE_PRINT_COLLATE) == 0) srcAppend(context, " print.collate=no");
  // The column width has a use only with several columns, so both numbers are left out together
  // for one column or fewer.
  if (report->printColumns > 1) {
    srcAppendf(context, " print.columns=%d print.columns.width=%d", report->printColumns, report->printColumnsWidth);
  }
}

// Only the grid and crosstab styles draw a grid.
void writeGridSettings(DescribeContext* context, const ReportObject* report) {
  if (report->processing != PROCESSING_GRID && report->processing != PROCESSING_CROSSTAB) return;
  srcAppendf(context, " grid.lines=%d", report->gridLines);
  // Another inverted setting: the attribute appears only when moving columns is off.
  if ((report->modeFlags & MODE_GRID_COLUMNMOVE) == 0) srcAppend(context, " grid.columnmove=no");
  if (report->gridColor != NO_GRID_COLOR) srcAppendf(context, " grid.color=%d", report->gridColor);
}

// Apart from the name, which may be missing, the whole set is written each time, zeros included.
// writeGridform calls this for the label style only.
void writeLabelSettings(DescribeContext* context, const ReportObject* report) {
  if (report->labelName != nullptr) {
    srcAppend(context, " label.name=");
    srcAppendQuoted(context, report->labelName);
  }
  srcAppendf(context,
             " label.width=%d label.height=%d label.rows=%d label.rows.spacing=%d label.columns=%d "
             "label.columns.spacing=%d label.topdown=%s label.sheet=%s label.shape=%s label.ellipse_height=%d "
             "label.ellipse_width=%d",
             report->labelWidth, report->labelHeight, report->labelRows, report->labelRowsSpacing, report->labelColumns,
             report->labelColumnsSpacing, yesNo(report->labelTopDown != 0), yesNo(report->labelSheet != 0),
             labelShapeWord(report->labelShape), report->labelEllipseHeight, report->labelEllipseWidth);
}

// The OLE client texts, which the compiler keeps with the table.
void writeOleClient(DescribeContext* context, const TableRecord* table) {
  // The gridform statement is written before gfSrcWriteReport looks at the table, so a report
  // without a table does arrive here.
  if (table == nullptr) return;
  writeSettingText(context, "ole.client.class", table->oleClientClass);
  writeSettingText(context, "ole.client.name", table->oleClientName);
}

// Writes the statement that holds the report-wide settings. The opening fragment ends without a
// blank, and everything after it has to bring its own up to the closing parenthesis.
void writeGridform(DescribeContext* context, const ReportObject* report) {
  srcAppendf(context, "gridform(units=%d timer_interval=%d color=%d processing=%d", report->units,
             report->timerInterval, static_cast<int32_t>(report->color), report->processing);
  // The blank belongs to the name on purpose. gfSrcWriteAttr puts none in front, and without it
  // the word would run into the processing number.
  gfSrcWriteAttr(context, report->pointer, " pointer");
  writeSettingText(context, "message.title", report->messageTitle);
  writePrintSettings(context, report);
  writeGridSettings(context, report);
  srcAppendf(context, " selected.mouse=%s", yesNo((report->stateFlags & STATE_SELECTED_MOUSE) != 0));
  if (report->rowResize != 0) srcAppendf(context, " row.resize=%d", report->rowResize);
  if (report->fontBias != 0) srcAppendf(context, " font.bias=%d", report->fontBias);
  if (report->processing == PROCESSING_CROSSTAB) {
    const CrosstabDefinition* definition = crosstabDefinition(report);
    // A crosstab report may lack its definition; it is then treated like one that is not dynamic,
    // and the attribute is left out.
    if (definition != nullptr && definition->dynamic != 0) srcAppend(context, " crosstab.dynamic=yes");
  }
  if (report->processing == PROCESSING_LABEL) {
    writeLabelSettings(context, report);
  } else if (report->rowsPerDetail != 1) {
    // Rows per detail is considered only for styles other than label, whose own row and column
    // counts are written above. A value of 1 is the unwritten case.
    srcAppendf(context, " rows_per_detail=%d", report->rowsPerDetail);
  }
  writeOleClient(context, report->table);
  srcAppend(context, ")");
  srcAppend(context, kSrcLineEnd);
}

// One band statement; `acceptsAutosize` for the one band statement that
// knows HEIGHT.AUTOSIZE.
void writeBandLine(DescribeContext* context, const char* name, const BandRecord* band, bool acceptsAutosize) {
  // A missing band has no statement at all, which lets writeBands pass each pointer on untested.
  if (band == nullptr) return;
  srcAppendf(context, "%s(height=%d ", name, band->height);
  gfSrcWriteAttr(context, band->color, "color");
  gfSrcWriteAttr(context, band->pointer, "pointer");
  if (acceptsAutosize && band->heightAutosize != 0) srcAppend(context, " height.autosize=yes");
  srcAppend(context, ")");
  srcAppend(context, kSrcLineEnd);
}

// Covers headers, summary, footer and detail. The bands of groups are not written here: writeGroup
// puts their heights, colours and pointers into the group statement.
void writeBands(DescribeContext* context, const ReportObject* report) {
  // writeBandName makes the same distinction. If only one of the two were changed, objects would
  // name a band such as header[1] that has no statement.
  if (report->header != nullptr && report->header->next != nullptr) {
    for (const BandRecord* header = report->header; header != nullptr; header = header->next) {
      // Large enough for any 32-bit level: seven characters of "header[", at most eleven for the
      // number, the bracket and the terminator make 20.
      char name[32];
      std::snprintf(name, sizeof name, "header[%d]", header->level + 1);
      writeBandLine(context, name, header, false);
    }
  } else {
    writeBandLine(context, "header", report->header, false);
  }
  writeBandLine(context, "summary", report->summary, false);
  writeBandLine(context, "footer", report->footer, false);
  writeBandLine(context, "detail", report->detail, true);
}

void writeColumnType(DescribeContext* context, const TableColumn& column) {
  switch (column.type) {
    // The stored length is one more than the declared one, so a column kept with length 21 is
    // written as char(20).
    case DATATYPE_CHAR: srcAppendf(context, "type=char(%d) ", column.length - 1); break;
    case DATATYPE_NUMBER: srcAppend(context, "type=number "); break;
    case DATATYPE_DATETIME: srcAppend(context, "type=datetime "); break;
    case DATATYPE_DATE: srcAppend(context, "type=date "); break;
    case DATATYPE_TIME: srcAppend(context, "type=time "); break;
    case DATATYPE_TIMESTAMP: srcAppend(context, "type=timestamp "); break;
    case DATATYPE_BLOB: srcAppend(context, "type=blob "); break;
    case DATATYPE_DECIMAL: srcAppendf(context, "type=decimal(%d) ", column.scale); break;
    case DATATYPE_REAL: srcAppend(context, "type=real "); break;
    case DATATYPE_LONG: srcAppend(context, "type=long "); break;
    case DATATYPE_ULONG: srcAppend(context, "type=ulong "); break;
    // An unknown type writes no type attribute, and the rest of the column follows as usual.
    default: break;
  }
}

// The values text is written with the column unless a check box shows the
// column: the compiler builds it from the check box's texts then.
bool writesValues(const TableColumn& column) {
  if (column.values == nullptr && column.codeTable == nullptr) return false;
  const ColumnObject* shown = objectAs<ColumnObject>(column.object);
  // A column that no column object shows keeps its values text, as there is no check box to
  // rebuild it from.
  return shown == nullptr || (shown->editStyle & EDITSTYLE_CHECKBOX) == 0;
}

// The number is the slot in the table's column array, not the position in the written text; it is
// needed to fetch the code table. Flags are written only when set, apart from updatewhereclause.
void writeColumn(DescribeContext* context, const TableColumn& column, int16_t number) {
  srcAppend(context, "column=(");
  // A computed column is described by its expression, which takes the place of the type; the two
  // never appear together.
  if (column.compute != nullptr) {
    srcAppendNamedText(context, "compute", column.compute->text);
  } else {
    writeColumnType(context, column);
  }
  if (column.flags & TCFLAG_KEY) srcAppend(context, "key=yes ");
  if (column.flags & TCFLAG_IDENTITY) srcAppend(context, "identity=yes ");
  if (column.flags & TCFLAG_UPDATE) srcAppend(context, "update=yes ");
  // The stored flag has the opposite sense, so it is turned round: a column without the flag takes
  // part in the where clause. Both states are passed on.
  srcAppendYesNo(context, "updatewhereclause", (column.flags & TCFLAG_NOT_IN_UPDATE_WHERE) == 0);
  if (column.flags & TCFLAG_CRITERIA_DIALOG) srcAppend(context, "criteria.dialog=yes ");
  if (column.validation != nullptr) srcAppendNamedText(context, "validation", column.validation->text);
  if (column.validationMessage != nullptr) {
    srcAppendNamedText(context, "validationmsg", column.validationMessage->text);
  }
  srcAppendNamedText(context, "initial", column.initial);
  if (column.name != nullptr) srcAppendf(context, "name=%s ", column.name);
  srcAppendNamedText(context, "dbname", column.dbName);
  if (writesValues(column)) {
    // The text is a pool block that belongs to this function. It has to stay until srcAppendQuoted
    // has used it and then goes back to the context's heap.
    char* values = gfPropCodeTableText(context, number);
    srcAppend(context, kSrcLineEnd);
    srcAppend(context, " values=");
    srcAppendQuoted(context, values);
    srcAppend(context, " ");
    shPoolFree(context->heap, values);
  }
  srcAppend(context, " )");
  srcAppend(context, kSrcLineEnd);
}

// The saved crosstab data, unless a dynamic crosstab builds its data anew;
// chunks that were never given stay unwritten.
void writeCrosstabData(DescribeContext* context, const ReportObject* report) {
  // The table is used without a test, so this may be called only for a report that has one;
  // writeTable ensures that.
  const CrosstabData* data = report->table->crosstabData;
  const CrosstabDefinition* definition = crosstabDefinition(report);
  if (data == nullptr || (definition != nullptr && definition->dynamic != 0)) return;
  for (uint16_t index = 0; index < data->count; ++index) {
    const char* chunk = data->chunks[index];
    if (chunk == nullptr) continue;
    // The first chunk has no number and later ones carry their array index. With chunks 0 and 2
    // given, the text has "crosstabdata=" and "crosstabdata(2)=": a gap is kept and the numbers
    // are not closed up.
    if (index == 0)
      srcAppend(context, "crosstabdata=");
    else
      srcAppendf(context, "crosstabdata(%u)=", index);
    srcAppendQuoted(context, chunk);
    srcAppend(context, " ");
  }
}

// A table attribute on a line of its own: " name="text"", CR LF and a blank.
void writeTableText(DescribeContext* context, const char* name, const char* text) {
  if (text == nullptr) return;
  srcAppendf(context, " %s=", name);
  srcAppendQuoted(context, text);
  srcAppend(context, kSrcLineEnd);
  srcAppend(context, " ");
}

void writeRetrieve(DescribeContext* context, const TableRecord* table) {
  if (table->retrieveMode == RETRIEVE_SELECT || table->retrieveMode == RETRIEVE_PROCEDURE) {
    // Asks for the stored statement with 0 for merge, so query criteria entered at run time do not
    // become part of the source. The argument names are already back in place.
    char* text = gfSrcRetrieveText(context, 0);
    srcAppend(context, table->retrieveMode == RETRIEVE_SELECT ? " retrieve=" : " procedure=");
    srcAppendQuoted(context, text);
    srcAppend(context, kSrcLineEnd);
    srcAppend(context, " ");
    // gfSrcRetrieveText allocates from the report's heap and not from the context's, so the block
    // has to be returned there.
    shPoolFree(context->report->heap, text);
  } else if (table->retrieveMode == RETRIEVE_UNBOUND) {
    srcAppend(context, " unbound = \"yes\"");
    srcAppend(context, kSrcLineEnd);
    srcAppend(context, " ");
  }
}

void writeUpdate(DescribeContext* context, const TableRecord* table) {
  // The update table decides for the whole group: without it, updatewhere and updatekeyinplace are
  // not written either.
  if (table->updateTable == nullptr) return;
  srcAppend(context, " update=");
  srcAppendQuoted(context, table->updateTable);
  srcAppendf(context, " updatewhere=%d updatekeyinplace=%s", table->updateWhere,
             yesNo((table->flags & TABLEFLAG_UPDATE_KEY_IN_PLACE) != 0));
  srcAppend(context, kSrcLineEnd);
  srcAppend(context, " ");
}

// Turns an argument's kind and its list flag into one word. The kinds from ARGKIND_STRING to
// ARGKIND_TIME must be consecutive and in the order of both arrays, because the kind is used as an
// offset: ARGKIND_STRING itself picks entry 0, "string" or "stringlist".
const char* argumentTypeWord(const ArgumentDeclaration& argument) {
  static const char* const plain[] = {"string", "number", "datetime", "date", "time"};
  static const char* const lists[] = {"stringlist", "numberlist", "datetimelist", "datelist", "timelist"};
  if (argument.kind < ARGKIND_STRING || argument.kind > ARGKIND_TIME) return nullptr;
  return (argument.isList != 0 ? lists : plain)[argument.kind - ARGKIND_STRING];
}

// Writes one parenthesised pair per argument inside an outer pair, for example (("region",
// string), ("ids", numberlist)). An empty list writes nothing, so no empty parentheses appear.
void writeArguments(DescribeContext* context, const ArgumentDeclarationList* arguments) {
  if (arguments == nullptr || arguments->count == 0) return;
  srcAppend(context, " arguments=(");
  for (uint16_t index = 0; index < arguments->count; ++index) {
    const ArgumentDeclaration& argument = arguments->items[index];
    if (index > 0) srcAppend(context, ", ");
    srcAppend(context, "(");
    srcAppendQuoted(context, argument.name);
    // For a kind without a word the comma is left out too, and the entry consists of the quoted
    // name alone.
    if (const char* word = argumentTypeWord(argument)) {
      srcAppend(context, ", ");
      srcAppend(context, word);
    }
    srcAppend(context, ")");
  }
  srcAppend(context, ")");
  srcAppend(context, kSrcLineEnd);
}

// The keys of a sort as one quoted text: each key's source and its
// direction, A or D, separated by ", ".
void writeSortKeys(DescribeContext* context, const SortKeyList* sort) {
  srcAppend(context, "\"");
  for (int16_t index = 0; index < sort->count; ++index) {
    const SortKey& key = sort->keys[index];
    if (index > 0) srcAppend(context, ", ");
    // The surrounding quotes are written by hand because several keys share them, so each key must
    // be escaped separately. The string returned by gfSrcSortKeyText lives until the end of this
    // statement, and the escaped copy is freed after it has been appended.
    char* escaped = gfPropEscapeText(context, gfSrcSortKeyText(key.root).c_str());
    srcAppend(context, escaped);
    shPoolFree(context->heap, escaped);
    srcAppend(context, key.descending != 0 ? " D" : " A");
  }
  srcAppend(context, "\"");
}

// The attributes follow a fixed order: columns, crosstab data, retrieve text, update settings,
// arguments, sort and filter. The caller must have checked that the report has a table.
void writeTable(DescribeContext* context, const ReportObject* report) {
  const TableRecord* table = report->table;
  srcAppend(context, "table(");
  // Slot 0 is never written and slotCount is an exclusive bound, so a count of 4 visits slots 1 to
  // 3.
  for (int16_t index = 1; index < table->slotCount; ++index) {
    // Destroyed columns keep their slot and are passed over. The index handed on is still the
    // slot's own, so later columns find their code tables whatever was skipped before them.
    if ((table->columns[index].flags & TCFLAG_DESTROYED) == 0) writeColumn(context, table->columns[index], index);
  }
  writeCrosstabData(context, report);
  writeRetrieve(context, table);
  writeTableText(context, "language", table->language);
  writeUpdate(context, table);
  if (table->flags & TABLEFLAG_RETRIEVE_ASNEEDED) {
    srcAppend(context, " retrieve.asneeded=yes");
    srcAppend(context, kSrcLineEnd);
    srcAppend(context, " ");
  }
  // Disk storage is the one setting that is written; other values leave the attribute out.
  if (table->dataStorage == 1) {
    srcAppend(context, " data.storage=disk");
    srcAppend(context, kSrcLineEnd);
    srcAppend(context, " ");
  }
  writeTableText(context, "sort.sequence", table->sortSequence);
  writeArguments(context, table->arguments);
  if (table->sort != nullptr && table->sort->count > 0) {
    srcAppend(context, " sort=");
    writeSortKeys(context, table->sort);
    srcAppend(context, kSrcLineEnd);
  }
  // Two levels may be missing: no filter at all is tested here, and a filter without text is
  // caught in writeTableText.
  if (table->filter != nullptr) writeTableText(context, "filter", table->filter->text);
  srcAppend(context, ")");
  srcAppend(context, kSrcLineEnd);
}

void writeHtmlTable(DescribeContext* context, const HtmlTableSettings* settings) {
  // The statement is left out completely without settings. With settings it is written even if all
  // values are defaults, and then has few or no attributes.
  if (settings == nullptr) return;
  srcAppend(context, "htmltable(");
  gfSrcWriteAttr(context, settings->generateCss, "generatecss");
  gfSrcWriteAttr(context, settings->noWrap, "nowrap");
  gfSrcWriteAttr(context, settings->border, "border");
  gfSrcWriteAttr(context, settings->cellSpacing, "cellspacing");
  gfSrcWriteAttr(context, settings->cellPadding, "cellpadding");
  srcAppendNamedText(context, "stylesheet", settings->styleSheet);
  gfSrcWriteAttr(context, settings->width, "width");
  srcAppend(context, ")");
  srcAppend(context, kSrcLineEnd);
}

void writeGroup(DescribeContext* context, const GroupRecord* group, int level) {
  // Header and trailer are read without a test, so a group must have both bands, even if their
  // height is 0.
  srcAppendf(context, "group(level=%d header.height=%d trailer.height=%d by=(", level, group->header->height,
             group->trailer->height);
  for (int16_t index = 0; index < group->expressionCount; ++index) {
    const CompiledExpr* expression = group->expressions[index];
    srcAppendQuoted(context, expression != nullptr ? expression->text : nullptr);
    srcAppend(context, " ");
  }
  srcAppend(context, ") ");
  // The colours and pointers of both bands belong to this statement because writeBands writes none
  // for group bands. Unset ones are skipped one by one.
  gfSrcWriteAttr(context, group->header->color, "header.color");
  gfSrcWriteAttr(context, group->header->pointer, "header.pointer");
  gfSrcWriteAttr(context, group->trailer->color, "trailer.color");
  gfSrcWriteAttr(context, group->trailer->pointer, "trailer.pointer");
  if (group->newPage != 0) srcAppend(context, "newpage=yes ");
  if (group->resetPageCount != 0) srcAppend(context, "resetpagecount=yes ");
  // A group has its own sort keys, apart from the table's, written in the same quoted form. An
  // empty list is treated like none, so no empty quotes are written.
  if (group->sort != nullptr && group->sort->count > 0) {
    srcAppend(context, "sort=");
    writeSortKeys(context, group->sort);
    srcAppend(context, " ");
  }
  srcAppend(context, ")");
  srcAppend(context, kSrcLineEnd);
}

void writeBandObjects(DescribeContext* context, const BandRecord* band) {
  // Lets writeObjects name each band without a test of its own; a missing band contributes no
  // objects.
  if (band != nullptr) gfSrcWriteObject(context, band->firstObject);
}

// Sets the order of the object statements in the text: background first, then headers, summary,
// footer, detail and foreground, and finally header and trailer of each group. It differs from the
// order of the band statements, which put neither background nor foreground in.
void writeObjects(DescribeContext* context, const ReportObject* report) {
  writeBandObjects(context, report->background);
  for (const BandRecord* header = report->header; header != nullptr; header = header->next) {
    writeBandObjects(context, header);
  }
  writeBandObjects(context, report->summary);
  writeBandObjects(context, report->footer);
  writeBandObjects(context, report->detail);
  writeBandObjects(context, report->foreground);
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    writeBandObjects(context, group->header);
    writeBandObjects(context, group->trailer);
  }
}

// Puts the argument names back into a select text in place of their marks;
// null when memory failed.
char* withArgumentNames(PoolHeap* heap, uint32_t tag, const char* text, const ArgumentReferenceList* references) {
  // Works in two passes, one to measure and one to copy. Both must decide about each byte in the
  // same way, or the copy would not fit the block. For "id = " followed by one mark and the name
  // ":key", the first pass counts 5 + 4 = 9 and 10 bytes are allocated.
  uint32_t length = 0;
  uint16_t used = 0;
  for (const char* at = text; *at != '\0'; ++at) {
    // A mark beyond the last reference is treated as an ordinary byte, counted as one and copied
    // unchanged, so the list is never read past its end.
    if (*at == ARGUMENT_MARK && used < references->count) {
      length += shStrLen(references->items[used++].name);
    } else {
      ++length;
    }
  }
  auto* result = static_cast<char*>(shPoolAlloc(heap, length + 1, tag));
  if (result == nullptr) return nullptr;
  char* out = result;
  // The second pass has to start again with the first reference; otherwise the names would be
  // taken as used up and the marks copied as they are.
  used = 0;
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at == ARGUMENT_MARK && used < references->count) {
      const char* name = references->items[used++].name;
      const uint32_t nameLength = shStrLen(name);
      // Copies the name without its terminator, since more text may follow; the single terminator
      // is set after the loop.
      std::memcpy(out, name, nameLength);
      out += nameLength;
    } else {
      *out++ = *at;
    }
  }
  *out = '\0';
  return result;
}

}  // namespace

// Gives the bare source of a sort key. Blanks, tabs and commas are stripped in front, but only
// blanks and tabs at the end, so ", name " becomes "name" while a closing comma would stay. A null
// key or one without text gives an empty string.
std::string gfSrcSortKeyText(const CompiledExpr* key) {
  const char* text = key != nullptr && key->text != nullptr ? key->text : "";
  while (*text == ' ' || *text == '\t' || *text == ',') ++text;
  std::string trimmed(text);
  while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
  return trimmed;
}

// Returns a new block from the report's heap that the caller must free there, or null when there
// is no table, no select text or no memory. With merge other than 0, the where and order parts of
// the query criteria are worked in.
char* gfSrcRetrieveText(DescribeContext* context, int merge) {
  ReportObject* report = context->report;
  const TableRecord* table = report->table;
  if (table == nullptr || table->selectText == nullptr) return nullptr;
  // Both branches allocate, even when no argument has to be put back, so the result can be freed
  // the same way whichever was taken and the stored select text is never handed out.
  char* text = table->argumentReferences == nullptr || table->argumentReferences->count == 0
                   ? shStrDup(report->heap, table->selectText, report->allocTag)
                   : withArgumentNames(report->heap, report->allocTag, table->selectText, table->argumentReferences);
  if (merge == 0 || text == nullptr || table->queryCriteria == nullptr) return text;
  // Each merge step gives a new text and leaves its input to be freed here. The where step comes
  // first, and the order step works on its result.
  char* withWhere = gfQueryMergeWhere(report, text);
  shPoolFree(report->heap, text);
  char* withOrder = gfQueryMergeOrder(report, withWhere);
  shPoolFree(report->heap, withWhere);
  return withOrder;
}

void gfSrcWriteReport(DescribeContext* context) {
  const ReportObject* report = context->report;
  // Separates this report from text that the answer already holds. For an empty answer nothing is
  // put in front of the release line.
  if (context->answer.length > 0) srcAppend(context, "\n");
  // A stored crosstab design replaces the generated source as a whole: it is appended as it
  // stands, without release line, bands or objects.
  if (report->crosstabDesign != nullptr) {
    srcAppend(context, report->crosstabDesign);
    return;
  }
  srcAppend(context, "release 6;");
  srcAppend(context, kSrcLineEnd);
  writeGridform(context, report);
  writeBands(context, report);
  if (report->table != nullptr) writeTable(context, report);
  writeHtmlTable(context, report->htmlTable);
  // The level counts from 1 in list order. writeBandName counts the same list the same way, so an
  // object in "header.2" belongs to the group written with level=2.
  int level = 1;
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    writeGroup(context, group, level++);
  }
  // Objects come after the band, table and group statements, so that the bands and columns they
  // name have already been written.
  writeObjects(context, report);
  if (report->sparseNames != nullptr) {
    srcAppend(context, "sparse(names=");
    srcAppendQuoted(context, report->sparseNames);
    srcAppend(context, ")");
    srcAppend(context, kSrcLineEnd);
  }
}

std::string gfSrcReportText(ReportObject* report) {
  // The braces zero the context, so the answer starts with no text and length 0, and
  // gfSrcWriteReport adds no leading line break.
  DescribeContext context{};
  context.heap = report->heap;
  // Gives this run its own tag, so that what is allocated under it can be released in one call at
  // the end.
  context.mark = shPoolNewTag(report->heap);
  context.report = context.owner = report;
  gfSrcWriteReport(&context);
  // The answer text is still read and then freed singly below, so it must not be allocated under
  // this tag.
  shPoolFreeTag(report->heap, context.mark);
  // The text is copied into the string before its block is freed. If nothing was written, the
  // pointer may still be null and the result is an empty string.
  std::string text = context.answer.text != nullptr ? context.answer.text : "";
  shPoolFree(report->heap, context.answer.text);
  return text;
}
