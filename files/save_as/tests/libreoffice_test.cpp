// LibreOffice, a program no one here wrote, opens what Save-As writes: the
// CSV file, the dBASE III table, both Excel files, the DIF, SYLK and Lotus
// files are converted to CSV
// by LibreOffice headless and their cells compared with the report's
// values. These tests are slow; their suite name, LibreOfficeReadsSaveAs,
// finds them (ctest -R LibreOffice).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/save_as/save_as.h"
#include "files/save_as/tests/save_as_fixture.h"
#include "model/records/report_object.h"

namespace {

class LibreOfficeReadsSaveAs : public SaveAsTest {
 protected:
  void SetUp() override {
    SaveAsTest::SetUp();
    if (sofficePath().empty()) GTEST_SKIP() << "LibreOffice (soffice, libreoffice-calc-nogui) is not installed";
    // Unambiguous dates for the text-like cells.
    useIntl("sShortDate=yyyy-MM-dd\r\n");
  }
};

TEST_F(LibreOfficeReadsSaveAs, CsvAndTabTextFiles) {
  useIntl("sShortDate=yyyy-MM-dd\r\nsDecimal=,\r\n");
  ReportObject* report = mixedTable();
  ReportObject* breaks = tableReport({"column=(type=char(20) name=note dbname=\"note\")"});
  addRow(breaks, {text(breaks, "two\r\nlines")});
  ASSERT_EQ(gfSaveAs(report, outputPath("rows.csv").c_str(), -SAVEAS_CSV), 4);
  ASSERT_EQ(gfSaveAs(breaks, outputPath("breaks.csv").c_str(), SAVEAS_CSV), 1);
  // Comma-separated, double quotes, Windows-1252, first line 1, ',' decimals (German).
  const std::vector<std::string> csv =
      libreOfficeCsv({outputPath("rows.csv"), outputPath("breaks.csv")}, "Text - txt - csv (StarCalc):44,34,1,1,,1031");
  const std::string cells =
      "\"label\",\"amount\",\"price\",\"day\"\n"
      "\"plain\",12.5,3.25,1997-03-05\n"
      "\"comma, and \"\"quotes\"\"\",-0.125,1000,2024-12-31\n"
      "\"caf\xC3\xA9 \xE2\x82\xAC\",7,0.05,2000-01-01\n";
  EXPECT_EQ(csv[0], cells)
      << "numbers with a ',' decimal and the dates are read as numbers and dates; a row of nulls is no row";
  EXPECT_EQ(csv[1], "\"two\nlines\"\n");

  ASSERT_EQ(gfSaveAs(report, outputPath("rows.txt").c_str(), -SAVEAS_TEXT), 4);
  const std::vector<std::string> tabText =
      libreOfficeCsv({outputPath("rows.txt")}, "Text - txt - csv (StarCalc):9,34,1,1,,1031");
  EXPECT_EQ(tabText[0], cells) << "tab-separated text";
}

TEST_F(LibreOfficeReadsSaveAs, DbaseAndExcelFiles) {
  ReportObject* report = mixedTable();
  ASSERT_EQ(gfSaveAs(report, outputPath("table.dbf").c_str(), SAVEAS_DBASE3), 4);
  ASSERT_EQ(gfSaveAs(report, outputPath("sheet.xls").c_str(), -SAVEAS_EXCEL), 4);
  ASSERT_EQ(gfSaveAs(report, outputPath("book.xls").c_str(), -SAVEAS_EXCEL5), 4);
  // Calc's dBASE import takes the code page from its options, not from the file.
  std::vector<std::string> csv = libreOfficeCsv({outputPath("table.dbf")}, "dBase:ANSI");
  for (const std::string& sheet : libreOfficeCsv({outputPath("sheet.xls"), outputPath("book.xls")}))
    csv.push_back(sheet);
  // Dates are date cells, shown in the files' own date format.
  const std::string cells =
      "\"label\",\"amount\",\"price\",\"day\"\n"
      "\"plain\",12.5,3.25,3/5/1997\n"
      "\"comma, and \"\"quotes\"\"\",-0.125,1000,12/31/2024\n"
      "\"caf\xC3\xA9 \xE2\x82\xAC\",7,0.05,1/1/2000\n";
  EXPECT_EQ(csv[1], cells) << "BIFF2 worksheet";
  EXPECT_EQ(csv[2], cells) << "BIFF5 workbook";
  // LibreOffice shows the field definitions as the first row, D fields as
  // its dates and N fields with their declared decimals; the row of nulls
  // is all blanks, which it does not show.
  EXPECT_EQ(csv[0],
            "\"LABEL,C,40\",\"AMOUNT,N,16,3\",\"PRICE,N,16,2\",\"DAY,D\"\n"
            "\"plain\",12.500,3.25,03/05/97\n"
            "\"comma, and \"\"quotes\"\"\",-0.125,1000.00,12/31/24\n"
            "\"caf\xC3\xA9 \xE2\x82\xAC\",7.000,0.05,01/01/00\n")
      << "dBASE III";
}

// LibreOffice takes DIF labels for no cells, so its sheet starts with the
// data; the worksheet's texts are Windows ANSI, which Calc's Lotus import
// reads when told; a worksheet's row of nulls has no cells and so no line.
TEST_F(LibreOfficeReadsSaveAs, DifAndLotusFiles) {
  ReportObject* report = mixedTable();
  ASSERT_EQ(gfSaveAs(report, outputPath("rows.dif").c_str(), SAVEAS_DIF), 4);
  ASSERT_EQ(gfSaveAs(report, outputPath("rows.wk1").c_str(), -SAVEAS_WK1), 4);
  ASSERT_EQ(gfSaveAs(report, outputPath("plain.wks").c_str(), SAVEAS_WKS), 4);
  const std::vector<std::string> dif = libreOfficeCsv({outputPath("rows.dif")}, "DIF", false);
  const std::vector<std::string> wks =
      libreOfficeCsv({outputPath("rows.wk1"), outputPath("plain.wks")}, "Lotus:ANSI", false);
  const std::string cells =
      "\"plain\",\"12.5\",\"3.25\",\"1997-03-05\"\n"
      "\"comma, and \"\"quotes\"\"\",\"-0.125\",\"1000\",\"2024-12-31\"\n"
      "\"caf\xC3\xA9 \xE2\x82\xAC\",\"7\",\"0.05\",\"2000-01-01\"\n";
  EXPECT_EQ(dif[0], cells + ",\"0\",\"0\",\n") << "DIF, nulls as zeros";
  EXPECT_EQ(wks[0], "\"label\",\"amount\",\"price\",\"day\"\n" + cells) << "WK1 with headers";
  EXPECT_EQ(wks[1], cells) << "WKS";
}

// SYLK names no character set and Calc reads it in the system's, so these
// texts are ASCII; they hold the quotes and semicolons SYLK fields must carry.
TEST_F(LibreOfficeReadsSaveAs, SylkFiles) {
  ReportObject* report = mixedTable("semi;colon, \";\" and ;;");
  ASSERT_EQ(gfSaveAs(report, outputPath("rows.slk").c_str(), -SAVEAS_SYLK), 4);
  EXPECT_EQ(libreOfficeCsv({outputPath("rows.slk")}, "SYLK", false)[0],
            "\"label\",\"amount\",\"price\",\"day\"\n"
            "\"plain\",\"12.5\",\"3.25\",\"1997-03-05\"\n"
            "\"comma, and \"\"quotes\"\"\",\"-0.125\",\"1000\",\"2024-12-31\"\n"
            "\"semi;colon, \"\";\"\" and ;;\",\"7\",\"0.05\",\"2000-01-01\"\n"
            ",\"0\",\"0\",\n");
}

// Under the default short date ("M/d/yy") every text format writes four-
// digit years and the Excel files date cells, so 1999, 2099 and 1900 read
// back as themselves; a decimal zero keeps its two places.
TEST_F(LibreOfficeReadsSaveAs, DatesKeepTheirCenturyAndDecimalZerosTheirPlaces) {
  useIntl("");
  ReportObject* report = tableReport({"column=(type=date name=day dbname=\"day\")",
                                      "column=(type=datetime name=stamp dbname=\"stamp\")",
                                      "column=(type=decimal(2) name=price dbname=\"price\")"});
  addRow(report, {date(report, 1999, 12, 31), dateTime(report, 1999, 12, 31, 23, 59, 58), decimal(report, "1.50")});
  addRow(report, {date(report, 2099, 12, 31), dateTime(report, 2099, 12, 31, 6, 0, 0), decimal(report, "0.00")});
  addRow(report, {date(report, 1900, 1, 1), dateTime(report, 1900, 3, 1, 12, 30, 0), decimal(report, "2.25")});
  const std::vector<std::pair<int16_t, std::string>> files = {
      {SAVEAS_CSV, "rows.csv"}, {SAVEAS_TEXT, "rows.txt"}, {SAVEAS_SYLK, "rows.slk"},
      {SAVEAS_DIF, "rows.dif"}, {SAVEAS_WK1, "rows.wk1"},  {SAVEAS_EXCEL, "sheet.xls"},
      {SAVEAS_EXCEL5, "book.xls"}};
  std::vector<std::string> paths;
  for (const auto& [type, name] : files) {
    ASSERT_EQ(gfSaveAs(report, outputPath(name).c_str(), type), 3) << name;
    paths.push_back(outputPath(name));
  }
  const std::string written = output.read("rows.csv");
  EXPECT_NE(written.find("12/31/1999,12/31/1999 23:59:58,1.50"), std::string::npos) << written;
  EXPECT_NE(written.find("12/31/2099,12/31/2099 06:00:00,0.00"), std::string::npos) << written;
  EXPECT_NE(written.find("1/1/1900,3/1/1900 12:30:00,2.25"), std::string::npos) << written;
  // Calc reads the texts as US dates and numbers; each file is converted on
  // its own so that its own import filter is chosen.
  for (std::size_t at = 0; at < paths.size(); ++at) {
    const bool text = at < 2;
    const std::string filter = text ? std::string("Text - txt - csv (StarCalc):") + (at == 0 ? "44" : "9") +
                                          ",34,1,1,,1033"
                                    : "";
    const std::string csv = libreOfficeCsv({paths[at]}, filter, false)[0];
    for (const char* year : {"1999", "2099", "1900"})
      EXPECT_NE(csv.find(year), std::string::npos) << files[at].second << " lost " << year << ":\n" << csv;
    for (const char* century : {"/99", "/00,"})
      EXPECT_EQ(csv.find(century), std::string::npos) << files[at].second << " has a two-digit year:\n" << csv;
  }
}

// A text with line breaks: SYLK writes its escape for a break, which Calc
// turns back into one; DIF has no way to hold one and writes a space.
// Every reader keeps the next cell in its place.
TEST_F(LibreOfficeReadsSaveAs, LineBreaksInSylkAndDifCells) {
  ReportObject* report = tableReport(
      {"column=(type=char(20) name=note dbname=\"note\")", "column=(type=char(5) name=tail dbname=\"tail\")"});
  addRow(report, {text(report, "two\r\nlines\rand\nmore"), text(report, "end")});
  ASSERT_EQ(gfSaveAs(report, outputPath("breaks.slk").c_str(), SAVEAS_SYLK), 1);
  ASSERT_EQ(gfSaveAs(report, outputPath("breaks.dif").c_str(), SAVEAS_DIF), 1);
  EXPECT_EQ(libreOfficeCsv({outputPath("breaks.slk")}, "SYLK")[0], "\"two\nlines\nand\nmore\",\"end\"\n");
  EXPECT_EQ(libreOfficeCsv({outputPath("breaks.dif")}, "DIF")[0], "\"two lines and more\",\"end\"\n");
  const std::optional<std::string> gnumeric = runProgram(
      "ssconvert --export-type=Gnumeric_stf:stf_csv '" + outputPath("breaks.slk") + "' fd://1 2>/dev/null");
  ASSERT_TRUE(gnumeric) << "ssconvert failed";
  // Gnumeric knows no SYLK escapes and shows the break as " :", but the
  // row stays one row with its second cell.
  EXPECT_EQ(std::count(gnumeric->begin(), gnumeric->end(), '\n'), 1) << *gnumeric;
  EXPECT_NE(gnumeric->find("more\",end\n"), std::string::npos) << *gnumeric;
  const std::optional<std::string> gnumericDif = runProgram(
      "ssconvert --export-type=Gnumeric_stf:stf_csv '" + outputPath("breaks.dif") + "' fd://1 2>/dev/null");
  ASSERT_TRUE(gnumericDif) << "ssconvert failed";
  EXPECT_EQ(*gnumericDif, "\"two lines and more\",end\n");
}

}  // namespace
