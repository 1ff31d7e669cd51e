// A CSV file LibreOffice writes from a spreadsheet imports with the
// spreadsheet's values: texts with separators, quotes and line breaks,
// numbers and dates. Slow; the suite is LibreOfficeWritesImport.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "files/import/import.h"
#include "files/import/tests/import_fixture.h"

namespace {

// A flat OpenDocument spreadsheet of the cells given, each row a line of
// cell elements.
std::string spreadsheet(const std::vector<std::string>& rows) {
  // The date style shows year, month and day as yyyy-MM-dd. The test sets the same short date
  // format, so the dates in the CSV can be read back.
  std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
      " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
      " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
      " office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
      "<office:automatic-styles>\n"
      "<number:date-style style:name=\"iso\"><number:year number:style=\"long\"/><number:text>-</number:text>"
      "<number:month number:style=\"long\"/><number:text>-</number:text><number:day number:style=\"long\"/>"
      "</number:date-style>\n"
      "<style:style style:name=\"day\" style:family=\"table-cell\" style:data-style-name=\"iso\"/>\n"
      "</office:automatic-styles>\n"
      "<office:body><office:spreadsheet><table:table table:name=\"Sheet1\">\n";
  for (const std::string& row : rows) document += "<table:table-row>" + row + "</table:table-row>\n";
  return document + "</table:table></office:spreadsheet></office:body></office:document>\n";
}

// Takes ready-made paragraph elements, not bare text. Two paragraphs in one cell become a line
// break inside a single CSV field. Nothing is escaped here, so callers must pass valid markup.
std::string textCell(const std::string& lines) {
  return "<table:table-cell office:value-type=\"string\">" + lines + "</table:table-cell>";
}

// The number stands in the value attribute and again as the displayed text, so both must come from
// the same string.
std::string numberCell(const std::string& value) {
  return "<table:table-cell office:value-type=\"float\" office:value=\"" + value + "\"><text:p>" + value +
         "</text:p></table:table-cell>";
}

// The cell names the "day" style, which ties it to the date format declared in the document head;
// the name must match the one there.
std::string dateCell(const std::string& value) {
  return "<table:table-cell table:style-name=\"day\" office:value-type=\"date\" office:date-value=\"" + value +
         "\"><text:p>" + value + "</text:p></table:table-cell>";
}

// Adds nothing to its base. The separate suite name lets a test filter pick or leave out the slow
// LibreOffice run.
class LibreOfficeWritesImport : public ImportTest {};

TEST_F(LibreOfficeWritesImport, CsvFromASpreadsheet) {
  // Without LibreOffice the test counts as skipped, not failed.
  if (sofficePath().empty()) GTEST_SKIP() << "LibreOffice (soffice, libreoffice-calc-nogui) is not installed";
  useIntl("sShortDate=yyyy-MM-dd\r\n");
  const std::string source = outputPath("sheet.fods");
  // Each row tries one difficulty: plain values, then a separator, quotes and a line break in one
  // field with a negative fraction, then a TAB inside CSV text with a large number.
  std::ofstream(source, std::ios::binary) << spreadsheet(
      {textCell("<text:p>plain</text:p>") + numberCell("12.5") + dateCell("1997-03-05"),
       textCell("<text:p>comma, \"quoted\"</text:p><text:p>second line</text:p>") + numberCell("-0.125") +
           dateCell("2024-12-31"),
       textCell("<text:p>tab\there</text:p>") + numberCell("1000000") + dateCell("2000-01-01")});
  // Takes a list of sources; the single one given here has its CSV text at index 0.
  const std::vector<std::string> csv = libreOfficeCsv({source});
  ASSERT_FALSE(csv[0].empty()) << "LibreOffice wrote no CSV";
  const std::string path = outputPath("sheet.csv");
  // Binary mode passes the line breaks on exactly as LibreOffice wrote them.
  std::ofstream(path, std::ios::binary) << csv[0];

  ReportObject* report = tableReport({"column=(type=char(40) name=label dbname=\"t.label\")",
                                      "column=(type=number name=amount dbname=\"t.amount\")",
                                      "column=(type=date name=day dbname=\"t.day\")"});
  const ImportRequest asked = request(IMPORT_FILE, path.c_str());
  // This must hold before the cells are compared; on failure the CSV is printed, which shows
  // whether the writer or the reader went wrong.
  ASSERT_EQ(importData(report, &asked), 3) << csv[0];
  // Dates are compared as stored: years from 1900 and months from 0, so 2024-12-31 is "124-11-31",
  // and the hour of a value that is only a date is 255. The line break inside the quoted field
  // arrives as a single LF and does not start a new row.
  EXPECT_EQ(cells(report), (std::vector<std::vector<std::string>>{
                               {"plain", "12.5", "97-2-5 255:0:0"},
                               {"comma, \"quoted\"\nsecond line", "-0.125", "124-11-31 255:0:0"},
                               {"tab\there", "1000000", "100-0-1 255:0:0"}}))
      << csv[0];
}

}  // namespace
