// DIF, WKS and SYLK: golden files of one small report with and without
// headers, the row and column naming of SYLK cells, nulls (a zero in the
// text formats, an empty cell in the worksheet), the true worksheet range,
// the DIF title without the folder, and labels cut to what a worksheet
// cell holds.
#include "files/save_as/interchange_drivers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/save_as/save_as.h"
#include "files/save_as/tests/save_as_fixture.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

// The length is one format byte, two of column, two of row, the apostrophe, the text and its
// closing NUL, so 7 plus the text. The apostrophe is the prefix that aligns a label to the left.
// Unlike the Excel records, the column comes before the row.
void wksLabel(Bytes& bytes, int column, int row, const std::string& text) {
  bytes.u16(0x000F).u16(static_cast<int>(text.size()) + 7).u8(0x71).u16(column).u16(row);
  bytes.text("'" + text).u8(0);
}

// The content is 1 + 2 + 2 + 8 = 13 bytes, again with the column first.
void wksNumber(Bytes& bytes, int column, int row, double value) {
  bytes.u16(0x000E).u16(13).u8(0x71).u16(column).u16(row).f64(value);
}

class InterchangeDriversTest : public SaveAsTest {
 protected:
  // A text with a double quote, a number, a decimal, a date and a time; one
  // full row and one of nulls.
  ReportObject* smallTable() {
    ReportObject* report = tableReport(
        {"column=(type=char(10) name=name dbname=\"people.name\")", "column=(type=number name=qty dbname=\"qty\")",
         "column=(type=decimal(2) name=amount dbname=\"amount\")", "column=(type=date name=born dbname=\"born\")",
         "column=(type=time name=at dbname=\"at\")"});
    // The quarter second, 250000 millionths, must appear as "25" hundredths at the end of the
    // time's text.
    addRow(report, {text(report, "Ann \"A\""), number(report, 3.5), decimal(report, "12.50"), date(report, 1997, 3, 5),
                    time(report, 10, 15, 30, 250000)});
    addRow(report, {nullptr, nullptr, nullptr, nullptr, nullptr});
    return report;
  }
};

// VECTORS gives the columns and TUPLES the data rows, 5 and 2; the labels are not counted as a
// row. Nulls become "0" in the number column, "0.0" in the decimal one and an empty text
// elsewhere.
TEST_F(InterchangeDriversTest, DifGoldenFileAlwaysWithLabels) {
  ReportObject* report = smallTable();
  const std::string expected =
      "TABLE\r\n0,1\r\n\"small\"\r\n"
      "VECTORS\r\n0,5\r\n\"\"\r\n"
      "TUPLES\r\n0,2\r\n\"\"\r\n"
      "LABEL\r\n1,1\r\n\"name\"\r\n"
      "LABEL\r\n2,1\r\n\"qty\"\r\n"
      "LABEL\r\n3,1\r\n\"amount\"\r\n"
      "LABEL\r\n4,1\r\n\"born\"\r\n"
      "LABEL\r\n5,1\r\n\"at\"\r\n"
      "DATA\r\n0,0\r\n\"\"\r\n"
      "-1,0\r\nBOT\r\n"
      "1,0\r\n\"Ann \"\"A\"\"\"\r\n"
      "0,3.5\r\nV\r\n"
      "0,12.50\r\nV\r\n"
      "1,0\r\n\"3/5/1997\"\r\n"
      "1,0\r\n\"10:15:30:25\"\r\n"
      "-1,0\r\nBOT\r\n"
      "1,0\r\n\"\"\r\n"
      "0,0\r\nV\r\n"
      "0,0.0\r\nV\r\n"
      "1,0\r\n\"\"\r\n"
      "1,0\r\n\"\"\r\n"
      "-1,0\r\nEOD\r\n";
  EXPECT_EQ(saved(report, SAVEAS_DIF, "small.dif"), expected);
  // The same file name is used again because it is part of the content: another name would change
  // the title and the comparison would fail.
  EXPECT_EQ(saved(report, -SAVEAS_DIF, "small.dif"), expected) << "the headers flag changes nothing";
}

TEST_F(InterchangeDriversTest, DifTitleIsTheBaseNameWithoutFolder) {
  ReportObject* report = tableReport({"column=(type=char(5) name=a dbname=\"a\")"});
  const std::string text = saved(report, SAVEAS_DIF, "sales 1997.dif");
  // The 26 characters are 7 for the TABLE line, 5 for "0,1" and 14 for the quoted title, line ends
  // included.
  EXPECT_EQ(text.substr(0, 26), "TABLE\r\n0,1\r\n\"sales 1997\"\r\n") << text;
  EXPECT_EQ(text.find(output.path()), std::string::npos) << "the folder stays private";
}

TEST_F(InterchangeDriversTest, SylkGoldenFilesNameTheRowOnlyOnItsFirstCell) {
  ReportObject* report = smallTable();
  // A format text with two places for row numbers, one per data row. The other cells name just
  // their column, as a reader keeps the row of the cell before.
  const std::string cells =
      "C;Y%d;X1;K\"Ann \"A\"\"\r\n"
      "C;X2;K3.5\r\n"
      "C;X3;K12.50\r\n"
      "C;X4;K\"3/5/1997\"\r\n"
      "C;X5;K\"10:15:30:25\"\r\n"
      "C;Y%d;X1;K\"\"\r\n"
      "C;X2;K0\r\n"
      "C;X3;K0.0\r\n"
      "C;X4;K\"\"\r\n"
      "C;X5;K\"\"\r\n";
  // Fills in two successive rows: rows(1) names Y1 and Y2, rows(2) names Y2 and Y3 because a
  // header row already took Y1.
  auto rows = [&](int first) {
    char text[512];
    std::snprintf(text, sizeof text, cells.c_str(), first, first + 1);
    return std::string(text);
  };
  EXPECT_EQ(saved(report, SAVEAS_SYLK, "plain.slk"), "ID;PZT\r\nB;Y2;X5\r\n" + rows(1) + "E\r\n");
  const std::string headers =
      "C;Y1;X1;K\"name\"\r\nC;X2;K\"qty\"\r\nC;X3;K\"amount\"\r\nC;X4;K\"born\"\r\nC;X5;K\"at\"\r\n";
  EXPECT_EQ(saved(report, -SAVEAS_SYLK, "headers.slk"), "ID;PZT\r\nB;Y3;X5\r\n" + headers + rows(2) + "E\r\n")
      << "the bounds count the header row";
}

// DIF doubles a quote inside a string; SYLK readers take the quotes as
// they stand and end a field at a single ";", so SYLK doubles semicolons.
TEST_F(InterchangeDriversTest, QuotesAndSemicolonsInTexts) {
  struct Case {
    const char* value;
    const char* dif;
    const char* sylk;
  };
  // The third text has both characters: DIF turns x";y; into x"";y; and SYLK turns it into
  // x";;y;;. An empty text still gets its pair of quotes.
  const Case cases[] = {
      {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"hi\"\""},
      {"a;b", "\"a;b\"", "\"a;;b\""},
      {"x\";y;", "\"x\"\";y;\"", "\"x\";;y;;\""},
      {"", "\"\"", "\"\""},
  };
  for (const Case& each : cases) {
    ReportObject* report = tableReport({"column=(type=char(20) name=s dbname=\"s\")"});
    addRow(report, {text(report, each.value)});
    const std::string dif = saved(report, SAVEAS_DIF, "s.dif");
    // The search text runs from the row's start to the end of the data, so the one cell must match
    // completely.
    EXPECT_NE(dif.find("BOT\r\n1,0\r\n" + std::string(each.dif) + "\r\n-1,0\r\nEOD"), std::string::npos) << dif;
    EXPECT_EQ(saved(report, SAVEAS_SYLK, "s.slk"),
              "ID;PZT\r\nB;Y1;X1\r\nC;Y1;X1;K" + std::string(each.sylk) + "\r\nE\r\n");
  }
}

// The formats define their numbers with a "." decimal point, which a ","
// decimal locale must not change; texts keep the locale's forms.
TEST_F(InterchangeDriversTest, NumbersKeepAPointUnderACommaLocale) {
  useIntl("sDecimal=,\r\nsThousand=.\r\n");
  ReportObject* report =
      tableReport({"column=(type=number name=n dbname=\"n\")", "column=(type=decimal(2) name=d dbname=\"d\")"});
  // 1234.5 would also reveal grouping: the locale's thousands separator is a ".", and neither
  // format may insert it.
  addRow(report, {number(report, 1234.5), decimal(report, "-0.25")});
  const std::string dif = saved(report, SAVEAS_DIF, "n.dif");
  EXPECT_NE(dif.find("BOT\r\n0,1234.5\r\nV\r\n0,-0.25\r\nV\r\n"), std::string::npos) << dif;
  EXPECT_EQ(saved(report, SAVEAS_SYLK, "n.slk"), "ID;PZT\r\nB;Y1;X2\r\nC;Y1;X1;K1234.5\r\nC;X2;K-0.25\r\nE\r\n");
}

TEST_F(InterchangeDriversTest, WksGoldenFilesWithTheTrueRange) {
  ReportObject* report = smallTable();
  auto expected = [](bool headers) {
    Bytes bytes;
    bytes.u16(0x0000).u16(2).u16(0x0406);
    // The range is first column, first row, last column, last row, the last ones included. Two
    // data rows thus give 1, or 2 with headers, where a DIMENSIONS record would hold 2 and 3.
    bytes.u16(0x0006).u16(8).u16(0).u16(0).u16(4).u16(headers ? 2 : 1);
    const int first = headers ? 1 : 0;
    if (headers) {
      const char* names[] = {"name", "qty", "amount", "born", "at"};
      for (int column = 0; column < 5; ++column) wksLabel(bytes, column, 0, names[column]);
    }
    // The quotes stay single, as a label ends at its NUL and needs no quoting. The row of nulls
    // adds no record and shows just in the range.
    wksLabel(bytes, 0, first, "Ann \"A\"");
    wksNumber(bytes, 1, first, 3.5);
    wksNumber(bytes, 2, first, 12.5);
    // Dates and times are written as texts here, not as serial numbers with a date format as in
    // the Excel files.
    wksLabel(bytes, 3, first, "3/5/1997");
    wksLabel(bytes, 4, first, "10:15:30:25");
    bytes.u16(0x0001).u16(0);
    return bytes.data;
  };
  ASSERT_EQ(gfSaveAs(report, outputPath("plain.wks").c_str(), SAVEAS_WKS), 2);
  EXPECT_EQ(fileBytes("plain.wks"), expected(false))
      << "nulls leave their cells empty: " << hexBytes(fileBytes("plain.wks"));
  ASSERT_EQ(gfSaveAs(report, outputPath("headers.wks").c_str(), -SAVEAS_WKS), 2);
  EXPECT_EQ(fileBytes("headers.wks"), expected(true)) << hexBytes(fileBytes("headers.wks"));
  ASSERT_EQ(gfSaveAs(report, outputPath("headers.wk1").c_str(), -SAVEAS_WK1), 2);
  EXPECT_EQ(fileBytes("headers.wk1"), fileBytes("headers.wks")) << "WKS and WK1 are one file";
}

TEST_F(InterchangeDriversTest, WksLabelsAreCutTo239Characters) {
  // The column has no name of its own, so its header comes from the 250 characters of the dbname,
  // which puts a header and a value through the same cut.
  ReportObject* report = tableReport({"column=(type=char(300) dbname=\"" + std::string(250, 'n') + "\")"});
  addRow(report, {text(report, std::string(300, 'q'))});
  ASSERT_EQ(gfSaveAs(report, outputPath("long.wks").c_str(), -SAVEAS_WKS), 1);
  Bytes expected;
  // One column and two rows, the header among them, give a last column of 0 and a last row of 1.
  expected.u16(0x0000).u16(2).u16(0x0406).u16(0x0006).u16(8).u16(0).u16(0).u16(0).u16(1);
  wksLabel(expected, 0, 0, std::string(239, 'n'));
  wksLabel(expected, 0, 1, std::string(239, 'q'));
  expected.u16(0x0001).u16(0);
  EXPECT_EQ(fileBytes("long.wks"), expected.data);
}

TEST_F(InterchangeDriversTest, EmptyReportsKeepTheirFrame) {
  ReportObject* report = tableReport({"column=(type=char(5) name=a dbname=\"a\")"});
  // Without rows the bounds say Y0, but the column count and the closing record are still there.
  EXPECT_EQ(saved(report, SAVEAS_SYLK, "empty.slk"), "ID;PZT\r\nB;Y0;X1\r\nE\r\n");
  EXPECT_EQ(saved(report, SAVEAS_DIF, "empty.dif"),
            "TABLE\r\n0,1\r\n\"empty\"\r\nVECTORS\r\n0,1\r\n\"\"\r\nTUPLES\r\n0,0\r\n\"\"\r\n"
            "LABEL\r\n1,1\r\n\"a\"\r\nDATA\r\n0,0\r\n\"\"\r\n-1,0\r\nEOD\r\n");
  ASSERT_EQ(gfSaveAs(report, outputPath("empty.wks").c_str(), SAVEAS_WKS), 0);
  Bytes expected;
  // The eight zeros are the range. An empty sheet has no last row, and the field must hold 0
  // rather than wrap around to 65535.
  expected.u16(0x0000).u16(2).u16(0x0406).u16(0x0006).u16(8).zeros(8).u16(0x0001).u16(0);
  EXPECT_EQ(fileBytes("empty.wks"), expected.data);
}

TEST_F(InterchangeDriversTest, WksRowsMustFitSixteenBits) {
  ReportObject* report = tableReport({"column=(type=number name=n dbname=\"n\")"});
  // One row more than an Excel sheet takes: the range stores the last row itself, not the last row
  // + 1, so 65536 rows end at 65535 and still fit.
  for (int row = 0; row < 65536; ++row) addRow(report, {nullptr});
  ASSERT_EQ(gfSaveAs(report, outputPath("max.wks").c_str(), SAVEAS_WKS), 65536);
  const std::vector<uint8_t> bytes = fileBytes("max.wks");
  ASSERT_GE(bytes.size(), 18u);
  // Byte 16 is the last row: 6 bytes of BOF, 4 of the range's head and 6 for the three values
  // before it.
  EXPECT_EQ(bytes[16] | (bytes[17] << 8), 65535) << "the last row";
  EXPECT_EQ(gfSaveAs(report, outputPath("over.wks").c_str(), -SAVEAS_WKS), SAVEAS_FAILED)
      << "a header row would need row 65536";
  EXPECT_FALSE(output.exists("over.wks"));
}

}  // namespace
