// Compiles a report source file and prints what the compiled report holds:
// its settings, bands, groups, objects, table columns, retrieval arguments, retrieve
// text, update settings, sort, filter and inline rows; or the syntax error
// with its line and column. Then writes the compiled report back as source,
// as Describe answers gridform.syntax, and checks that the written source
// compiles to a report that writes the same text. Usage: compile_report
// [file.grf] (default: testdata/reports/sample.grf).
#include <cstdio>
#include <string>

#include "data/row_records.h"
#include "examples/support/report_source.h"
#include "expr/tree/expr_tree.h"
#include "model/records/attribute_records.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "model/util/object_walk.h"
#include "model/writer/source_writer.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Gives "-" both for a missing expression and for one without text, so callers can pass optional
// fields straight to a %s.
const char* text(const CompiledExpr* value) { return value != nullptr && value->text != nullptr ? value->text : "-"; }

// A value's source with its TAB (between default and expression) shown.
std::string shown(const char* source) {
  // Builds a copy and leaves the source alone: "0", TAB, "a+b" comes out as "0 <tab> a+b", and a
  // byte of value 1 as "<arg>". The source is read at once, so callers test optional strings for
  // null or go through text() first.
  std::string out;
  for (const char* at = source; *at != '\0'; ++at) {
    if (*at == '\t') out += " <tab> ";
    else if (*at == '\x01') out += "<arg>";
    else out += *at;
  }
  return out;
}

// Types without a case give "?", so a new column type still prints, but needs a case here to be
// named.
const char* typeName(uint8_t type) {
  switch (type) {
    case DATATYPE_CHAR: return "char";
    case DATATYPE_NUMBER: return "number";
    case DATATYPE_DATETIME: return "datetime";
    case DATATYPE_DATE: return "date";
    case DATATYPE_TIME: return "time";
    case DATATYPE_TIMESTAMP: return "timestamp";
    case DATATYPE_BLOB: return "blob";
    case DATATYPE_DECIMAL: return "decimal";
    case DATATYPE_REAL: return "real";
    case DATATYPE_LONG: return "long";
    case DATATYPE_ULONG: return "ulong";
    default: return "?";
  }
}

// Years are stored from 1900 and months from 0, so year 124, month 2, day 5 prints as 2024-03-05.
// Date and time are each left out when their first field holds its "no part" mark; with both
// marked the result is empty.
std::string dateTimeText(const DateTimeValue& value) {
  char out[64] = "";
  int length = 0;
  if (value.year != kNoDatePart) {
    length += std::snprintf(out, sizeof out, "%04d-%02d-%02d", value.year + 1900, value.month + 1, value.day);
  }
  if (value.hour != kNoTimePart) {
    // `length` is 10 after a date such as 2024-03-05, so the time is appended there with a space
    // before it. Without a date it is 0, and the time starts the buffer with no space.
    std::snprintf(out + length, sizeof out - length, "%s%02d:%02d:%02d", length > 0 ? " " : "", value.hour,
                  value.minute, value.second);
  }
  return out;
}

// The column's type alone decides how the bytes behind `value` are read, so both must come from
// the same column. Null is answered before any cast. The local buffers are copied into the
// returned string before they go out of scope.
std::string valueText(const TableColumn& column, const void* value) {
  if (value == nullptr) return "null";
  char out[64];
  switch (column.type) {
    case DATATYPE_CHAR: return "\"" + std::string(static_cast<const char*>(value)) + "\"";
    // %g keeps six significant digits, so 1234567 prints as 1.23457e+06: good for a look at the
    // rows, not for comparing exact values.
    case DATATYPE_NUMBER: std::snprintf(out, sizeof out, "%g", *static_cast<const double*>(value)); return out;
    case DATATYPE_REAL: std::snprintf(out, sizeof out, "%g", *static_cast<const float*>(value)); return out;
    case DATATYPE_LONG: std::snprintf(out, sizeof out, "%d", *static_cast<const int32_t*>(value)); return out;
    case DATATYPE_ULONG: std::snprintf(out, sizeof out, "%u", *static_cast<const uint32_t*>(value)); return out;
    case DATATYPE_DECIMAL: {
      char decimal[DEC_TEXT_SIZE];
      return shDecToText(decimal, static_cast<const DEC*>(value));
    }
    case DATATYPE_DATE:
    case DATATYPE_TIME:
    case DATATYPE_DATETIME: return dateTimeText(*static_cast<const DateTimeValue*>(value));
    default: return "(value)";
  }
}

// A missing band prints nothing, which lets printBands pass every optional band without testing
// it.
void printBand(const char* name, const BandRecord* band) {
  if (band == nullptr) return;
  std::printf("  %-12s height %d, colour %s, pointer %s\n", name, band->height, shown(text(band->color)).c_str(),
              text(band->pointer));
}

void printBands(const ReportObject* report) {
  std::printf("bands:\n");
  // Header bands form a linked list, unlike the single bands below. Levels are stored from 0 and
  // printed from 1, so level 0 is shown as header[1].
  for (const BandRecord* header = report->header; header != nullptr; header = header->next) {
    const std::string name = "header[" + std::to_string(header->level + 1) + "]";
    printBand(name.c_str(), header);
  }
  printBand("detail", report->detail);
  printBand("footer", report->footer);
  printBand("summary", report->summary);
  printBand("background", report->background);
  printBand("foreground", report->foreground);
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    // Group positions also count from 0 and print from 1, matching the numbers bandName gives.
    std::printf("group %d by", group->position + 1);
    for (int index = 0; index < group->expressionCount; ++index) std::printf(" [%s]", text(group->expressions[index]));
    std::printf("%s%s\n", group->newPage ? ", new page" : "", group->resetPageCount ? ", reset page count" : "");
    printBand("  header", group->header);
    printBand("  trailer", group->trailer);
    if (group->sort != nullptr) {
      for (int key = 0; key < group->sort->count; ++key) std::printf("    sort key: %s\n", text(group->sort->keys[key].root));
    }
  }
}

// The kind is the index into the names, so their order must follow the kind numbers: kind 1 is
// "column". A kind added to the count without a name here would leave a null pointer in the table.
// Numbers outside the range give "?".
const char* kindName(int16_t kind) {
  static const char* const names[OBJECT_KIND_COUNT] = {
      "bitmap", "column", "compute", "ellipse", "line",   "rectangle", "roundrectangle", "text",
      "tableblob", "graph", "crosstab", "report", "ole", "button", "groupbox"};
  return kind >= 0 && kind < OBJECT_KIND_COUNT ? names[kind] : "?";
}

// Finds the band by comparing pointers, not contents: an object refers to the very record that the
// report or one of its groups holds. The names agree with those printBands prints, so an object
// can be matched to its band in the output.
std::string bandName(const ReportObject* report, const BandRecord* band) {
  for (const BandRecord* header = report->header; header != nullptr; header = header->next) {
    if (header == band) return "header[" + std::to_string(header->level + 1) + "]";
  }
  if (band == report->detail) return "detail";
  if (band == report->footer) return "footer";
  if (band == report->summary) return "summary";
  if (band == report->background) return "background";
  if (band == report->foreground) return "foreground";
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    const std::string level = std::to_string(group->position + 1);
    if (band == group->header) return "group " + level + " header";
    if (band == group->trailer) return "group " + level + " trailer";
  }
  return "?";
}

// Callback for forEachObject. It returns 0 so that the walk goes on to the next object; a nonzero
// result would end it.
int printObject(ReportObject* report, ObjectRecord* object, void*) {
  std::printf("  %-10s %-16s in %s\n", kindName(object->kind), object->name != nullptr ? object->name : "-",
              bandName(report, object->band).c_str());
  return 0;
}

void printObjects(ReportObject* report) {
  std::printf("objects:\n");
  forEachObject(report, nullptr, printObject, 0);
}

void printTable(const TableRecord* table) {
  if (table == nullptr) {
    std::printf("no table\n");
    return;
  }
  // Slot 0 is not a column, so a slotCount of 4 means three columns, and the loops over columns
  // here start at 1.
  std::printf("table: %d columns\n", table->slotCount - 1);
  for (int index = 1; index < table->slotCount; ++index) {
    const TableColumn& column = table->columns[index];
    // The validation text is built in a temporary string, which lives until the end of this
    // statement and so outlasts the printf that reads it. A column without a database name is
    // shown as computed.
    std::printf("  %2d %-10s %-9s length %-3d %s%s%s%s\n", column.id, column.name != nullptr ? column.name : "-",
                typeName(column.type), column.length, column.dbName != nullptr ? column.dbName : "(computed)",
                column.flags & TCFLAG_KEY ? " key" : "", column.flags & TCFLAG_UPDATE ? " updatable" : "",
                column.validation != nullptr ? (" valid if " + std::string(text(column.validation))).c_str() : "");
  }
  if (table->arguments != nullptr) {
    for (int index = 0; index < table->arguments->count; ++index) {
      const ArgumentDeclaration& argument = table->arguments->items[index];
      std::printf("  argument %s kind %d%s\n", argument.name, argument.kind, argument.isList ? " (list)" : "");
    }
  }
  if (table->selectText != nullptr) std::printf("  retrieve (mode %d): %s\n", table->retrieveMode, shown(table->selectText).c_str());
  if (table->argumentReferences != nullptr) {
    for (int index = 0; index < table->argumentReferences->count; ++index) {
      const ArgumentReference& reference = table->argumentReferences->items[index];
      // Both numbers are stored from 0 and printed from 1: the first reference, to argument 0,
      // reads "<arg> 1 is ..., argument 1".
      std::printf("  <arg> %d is %s, argument %d\n", index + 1, reference.name, reference.argument + 1);
    }
  }
  if (table->updateTable != nullptr) std::printf("  update %s, where mode %d\n", table->updateTable, table->updateWhere);
  if (table->sort != nullptr) {
    for (int key = 0; key < table->sort->count; ++key) {
      std::printf("  sort key: %s%s\n", text(table->sort->keys[key].root), table->sort->keys[key].descending ? " descending" : "");
    }
  }
  if (table->filter != nullptr) std::printf("  filter: %s\n", text(table->filter));
  std::printf("rows: %d\n", table->dataRowCount);
  for (int row = 0; row < table->dataRowCount; ++row) {
    std::printf("  %d:", row + 1);
    for (int column = 1; column < table->slotCount; ++column) {
      // Rows are indexed from 0 but their slots by column number, so the same `column` picks both
      // the description and the value. An empty slot pointer prints as "null".
      std::printf(" %s", valueText(table->columns[column], rowSlot(table->dataRows[row], column)).c_str());
    }
    std::printf("\n");
  }
}

// The written source with its CR LF line ends shown as plain line ends.
void printSource(const std::string& source) {
  for (char character : source) {
    // Drops every CR, not just one before a LF; the string itself stays unchanged for the compile
    // and the comparison in printWrittenBack.
    if (character != '\r') std::putchar(character);
  }
}

// Checks the round trip by text: writes the report, compiles what was written, writes that again
// and compares the two texts. The user's file is not part of the comparison, so its own layout and
// comments do not matter. The outcome is only printed; the exit status does not depend on it.
void printWrittenBack(ReportObject* report) {
  const std::string source = gfSrcReportText(report);
  std::printf("\nwritten back as source:\n");
  printSource(source);
  // Starts empty so that the failure line below prints a valid string even if no message was put
  // there.
  char error[256] = "";
  ReportObject* again = gfCompile(source.c_str(), error, nullptr);
  if (again == nullptr) {
    std::printf("the written source does not compile: %s\n", error);
    return;
  }
  std::printf("compiled again, it writes %s\n", gfSrcReportText(again) == source ? "the same source" : "another source");
  // The second report has a heap of its own, released here once its text has been compared; the
  // caller's report is untouched.
  shPoolDestroy(again->heap);
}

}  // namespace

int main(int argc, char** argv) {
  // The default path is relative, so without an argument the tool must be run from the directory
  // that holds testdata.
  const char* path = argc > 1 ? argv[1] : "testdata/reports/sample.grf";
  int status = 0;
  ReportObject* report = compileReportFile(path, &status);
  // compileReportFile sets the exit status for a report it could not deliver; there is no heap to
  // release on this path.
  if (report == nullptr) return status;
  std::printf("%s: processing %d, units %d, colour 0x%08X, grid colour 0x%08X, report width %d\n", path,
              report->processing, report->units, report->color, static_cast<uint32_t>(report->gridColor),
              report->reportWidth);
  if (report->messageTitle != nullptr) std::printf("message title: %s\n", report->messageTitle);
  printBands(report);
  printObjects(report);
  printTable(report->table);
  if (report->htmlTable != nullptr) {
    std::printf("html table: border %s, width %s, style sheet %s\n", text(report->htmlTable->border),
                text(report->htmlTable->width), report->htmlTable->styleSheet != nullptr ? report->htmlTable->styleSheet : "-");
  }
  if (report->sparseNames != nullptr) std::printf("sparse: %s\n", shown(report->sparseNames).c_str());
  printWrittenBack(report);
  // Released last, because everything printed above is read through the report; nothing may use it
  // after this.
  shPoolDestroy(report->heap);
  return 0;
}
