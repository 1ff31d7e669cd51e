// Excel worksheets and workbooks: golden bytes of a BIFF2 worksheet and of
// the BIFF5 "Book" stream read back out of the compound file by Python's
// olefile, with their code page and dates as date cells, the true
// DIMENSIONS with a header row, labels cut to 255, sheet names fit for
// spreadsheet programs, and the row limit.
#include "files/save_as/excel_drivers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/save_as/save_as.h"
#include "files/save_as/tests/save_as_fixture.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/ole/compound_file.h"

namespace {

// The date, date-time and time formats both files declare.
const char* const kMomentFormats[] = {"m/d/yyyy", "m/d/yyyy h:mm:ss", "h:mm:ss"};

// The worksheet's code page (Windows ANSI), number formats, font (Arial, 10
// point) and one cell format per number format.
void biff2Formats(Bytes& bytes) {
  bytes.u16(0x0042).u16(2).u16(1252);
  // "General" comes first and so is format 0, which makes the three moment formats 1 to 3. The
  // record length is the count byte plus the text.
  bytes.u16(0x001E).u16(8).u8(7).text("General");
  for (const std::string format : kMomentFormats)
    bytes.u16(0x001E).u16(static_cast<int>(format.size()) + 1).u8(static_cast<int>(format.size())).text(format);
  bytes.u16(0x0031).u16(10).u16(200).u16(0).u8(5).text("Arial");
  // The third byte is the number format. Cell format n uses number format n, so a cell can name
  // its format by the same index.
  for (int format = 0; format < 4; ++format) bytes.u16(0x0043).u16(4).u8(0).u8(0).u8(format).u8(0);
}

// Where a worksheet's DIMENSIONS record starts: after its BOF and formats.
std::size_t biff2Dimensions() {
  // The offset is measured on the expected bytes instead of being written as a number, so it
  // follows any change to the formats. The eight zeros stand for the BOF: four bytes of record
  // head and four of content.
  Bytes start;
  start.zeros(8);
  biff2Formats(start);
  return start.data.size();
}

// The length counts row, column, three attribute bytes and the text's count byte, 2 + 2 + 3 + 1 =
// 8, plus the text. A count of one byte is why a label ends at 255 characters.
void label2(Bytes& bytes, int row, int column, const std::string& text) {
  bytes.u16(0x0004)
      .u16(static_cast<int>(text.size()) + 8)
      .u16(row)
      .u16(column)
      .zeros(3)
      .u8(static_cast<int>(text.size()));
  bytes.text(text);
}

// A number cell; `xf` 1 to 3 are dates, date-times and times.
void number2(Bytes& bytes, int row, int column, double value, int xf = 0) {
  bytes.u16(0x0003).u16(15).u16(row).u16(column).u8(xf).u8(xf).u8(0).f64(value);
}

// BIFF5 replaces the three attribute bytes by a 16-bit format index and widens the text count to
// 16 bits, so the fixed part is again 8 bytes.
void label5(Bytes& bytes, int row, int column, const std::string& text) {
  bytes.u16(0x0204)
      .u16(static_cast<int>(text.size()) + 8)
      .u16(row)
      .u16(column)
      .u16(0)
      .u16(static_cast<int>(text.size()));
  bytes.text(text);
}

// A number cell; `xf` 16 to 18 are dates, date-times and times.
void number5(Bytes& bytes, int row, int column, double value, int xf = 0) {
  bytes.u16(0x0203).u16(14).u16(row).u16(column).u16(xf).f64(value);
}

// Serials of the small table's moments: 1997-03-05 and 10:15:30.
constexpr double kBornSerial = 35494.0;
// A time is the fraction of a day: 36930 of 86400 seconds, about 0.4274. The divisor must be a
// floating-point number, as an integer division would give 0.
constexpr double kAtSerial = (10 * 3600 + 15 * 60 + 30) / 86400.0;

// A BIFF2 worksheet is the file itself and is compared directly. A BIFF5 workbook lies inside a
// compound file, so its stream is first taken out by a reader that shares no code with the engine.
class ExcelDriversTest : public SaveAsTest {
 protected:
  // A text, a number, a decimal, a date and a time; one full row and one of nulls.
  ReportObject* smallTable() {
    ReportObject* report = tableReport(
        {"column=(type=char(5) name=name dbname=\"people.name\")", "column=(type=number name=qty dbname=\"qty\")",
         "column=(type=decimal(2) name=amount dbname=\"amount\")", "column=(type=date name=born dbname=\"born\")",
         "column=(type=time name=at dbname=\"at\")"});
    addRow(report, {text(report, "Ann"), number(report, 3), decimal(report, "12.50"), date(report, 1997, 3, 5),
                    time(report, 10, 15, 30)});
    addRow(report, {nullptr, nullptr, nullptr, nullptr, nullptr});
    return report;
  }

  // The "Book" stream of a compound file, as Python's olefile reads it.
  std::vector<uint8_t> bookStream(const std::string& name) {
    // The script prints the list of streams on the first line and the stream as hex digits after
    // it. It is written to the output folder and so shows up when a test lists that folder.
    output.write("book.py",
                 "import sys, olefile\n"
                 "f = olefile.OleFileIO(sys.argv[1])\n"
                 "print(f.listdir())\n"
                 "sys.stdout.write(f.openstream('Book').read().hex())\n");
    // The path is quoted because one test saves under a name with blanks and brackets.
    const auto text = runProgram("/usr/bin/python3 " + output.file("book.py") + " '" + outputPath(name) + "'");
    EXPECT_TRUE(text.has_value()) << "olefile could not read " << name;
    if (!text) return {};
    const std::size_t newline = text->find('\n');
    EXPECT_EQ(text->substr(0, newline), "[['Book']]");
    std::vector<uint8_t> bytes;
    // Two digits make one byte, "09" giving 0x09; the bound keeps a single leftover character from
    // being read as a pair.
    for (std::size_t at = newline + 1; at + 1 < text->size(); at += 2)
      bytes.push_back(static_cast<uint8_t>(std::stoi(text->substr(at, 2), nullptr, 16)));
    return bytes;
  }
};

TEST_F(ExcelDriversTest, WorksheetGoldenBytesWithHeaders) {
  ReportObject* report = smallTable();
  // The result counts data rows, so the header row does not make it 3.
  ASSERT_EQ(gfSaveAs(report, outputPath("small.xls").c_str(), -SAVEAS_EXCEL), 2);
  Bytes expected;
  expected.u16(0x0009).u16(4).u16(0x0002).u16(0x0010);
  biff2Formats(expected);
  // DIMENSIONS holds the first row, the last row + 1, the first column and the last column + 1.
  // One header row and two data rows give 3, even though the row of nulls writes no cells.
  expected.u16(0x0000).u16(8).u16(0).u16(3).u16(0).u16(5);
  const char* names[] = {"name", "qty", "amount", "born", "at"};
  for (int column = 0; column < 5; ++column) label2(expected, 0, column, names[column]);
  label2(expected, 1, 0, "Ann");
  number2(expected, 1, 1, 3);
  number2(expected, 1, 2, 12.5);
  // Dates and times are numbers that differ from plain ones just by their cell format: 1 for the
  // date, 3 for the time.
  number2(expected, 1, 3, kBornSerial, 1);
  number2(expected, 1, 4, kAtSerial, 3);
  expected.u16(0x000A).u16(0);
  const std::vector<uint8_t> written = fileBytes("small.xls");
  EXPECT_EQ(written, expected.data) << hexBytes(written);

  ASSERT_EQ(gfSaveAs(report, outputPath("plain.xls").c_str(), SAVEAS_EXCEL), 2);
  const std::vector<uint8_t> plain = fileBytes("plain.xls");
  // DIMENSIONS takes 12 bytes, with the last row + 1 at byte 6. The record after it therefore
  // starts at byte 12 and has its row at byte 16.
  const std::size_t dimensions = biff2Dimensions();
  ASSERT_GE(plain.size(), dimensions + 18);
  EXPECT_EQ(plain[dimensions + 6] | (plain[dimensions + 7] << 8), 2)
      << "without headers the last row + 1 is the row count";
  EXPECT_EQ(plain[dimensions + 12] | (plain[dimensions + 13] << 8), 0x0004) << "a label comes first";
  EXPECT_EQ(plain[dimensions + 16] | (plain[dimensions + 17] << 8), 0) << "the first data row is row 0";
}

TEST_F(ExcelDriversTest, WorkbookBookStreamGoldenBytes) {
  ReportObject* report = smallTable();
  ASSERT_EQ(gfSaveAs(report, outputPath("sales.xls").c_str(), -SAVEAS_EXCEL5), 2);
  Bytes expected;
  expected.u16(0x0809).u16(8).u16(0x0500).u16(0x0005).u16(0x0C92).u16(0x07CA);
  expected.u16(0x0042).u16(2).u16(1252);
  expected.u16(0x003D).u16(18).u16(0).u16(0x0069).u16(0x339F).u16(0x1B5D).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258);
  for (int font = 0; font < 5; ++font)
    expected.u16(0x0031).u16(20).u16(200).u16(0).u16(0x7FFF).u16(400).u16(0).zeros(4).u8(5).text("Arial");
  // Custom number formats are numbered from 164, below which the built-in ones lie. The length is
  // two bytes of index, one count byte and the text.
  for (int format = 0; format < 3; ++format) {
    const std::string text = kMomentFormats[format];
    expected.u16(0x041E).u16(static_cast<int>(text.size()) + 3).u16(164 + format).u8(static_cast<int>(text.size()));
    expected.text(text);
  }
  // These fifteen records take the indexes 0 to 14, so the four cell formats after them are 15 for
  // General and 16 to 18 for the moments, the values the date and time cells below use.
  for (int xf = 0; xf < 15; ++xf) expected.u16(0x00E0).u16(16).zeros(4).u16(0xFFF5).u16(0xF420).u16(0x20C0).zeros(6);
  for (int format = -1; format < 3; ++format)
    expected.u16(0x00E0).u16(16).u16(0).u16(format < 0 ? 0 : 164 + format).u16(0x0001).u16(0x0020).u16(0x20C0).zeros(6);
  // The sheet's entry holds the position of the sheet's own BOF, which must be known before the
  // entry is written. Still to come are the entry's 4 bytes of head, 7 fixed bytes and 5 of name,
  // then the 4 bytes of the end record.
  const uint32_t sheetOffset = static_cast<uint32_t>(expected.data.size()) + 4 + 7 + 5 + 4;
  expected.u16(0x0085).u16(7 + 5).u32(sheetOffset).u16(0).u8(5).text("sales");
  expected.u16(0x000A).u16(0);
  // Checks the sum above: the globals must end exactly where the entry says the sheet begins.
  ASSERT_EQ(expected.data.size(), sheetOffset);
  expected.u16(0x0809).u16(8).u16(0x0500).u16(0x0010).u16(0x0C92).u16(0x07CA);
  expected.u16(0x0200).u16(10).u16(0).u16(3).u16(0).u16(5).u16(0);
  const char* names[] = {"name", "qty", "amount", "born", "at"};
  for (int column = 0; column < 5; ++column) label5(expected, 0, column, names[column]);
  label5(expected, 1, 0, "Ann");
  number5(expected, 1, 1, 3);
  number5(expected, 1, 2, 12.5);
  number5(expected, 1, 3, kBornSerial, 16);
  number5(expected, 1, 4, kAtSerial, 18);
  expected.u16(0x023E).u16(10).u16(0x06B6).u16(0).u16(0).u32(0);
  expected.u16(0x000A).u16(0);
  const std::vector<uint8_t> book = bookStream("sales.xls");
  EXPECT_EQ(book, expected.data) << hexBytes(book);
  // The folder holds just the script of bookStream and the saved workbook.
  EXPECT_EQ(outputFiles(), (std::vector<std::string>{"book.py", "sales.xls"})) << "no temporary file is left";
}

TEST_F(ExcelDriversTest, SheetNamesFitSpreadsheetPrograms) {
  struct Case {
    const char* base;
    const char* sheet;
  };
  // Characters a sheet name may not hold are dropped, as are quotes at its ends. A name of which
  // nothing remains, or an empty one, becomes "Sheet1".
  const Case cases[] = {
      {"sales", "sales"},     {"a[b]c*d?e", "abcde"},
      {"'quoted'", "quoted"}, {"", "Sheet1"},
      {"[*?]", "Sheet1"},     {"a name of more than thirty-one characters", "a name of more than thirty-one c"},
  };
  for (const Case& each : cases) {
    char name[EXCEL_SHEET_NAME_LIMIT + 1];
    const std::size_t length = gfExcelSheetName(each.base, name);
    // The last case's expected text has 32 characters, so it is cut here to the limit of 31 and
    // ends in the blank before the "c".
    EXPECT_EQ(std::string(name, length), std::string(each.sheet).substr(0, EXCEL_SHEET_NAME_LIMIT)) << each.base;
  }
  ReportObject* report = tableReport({"column=(type=char(5) name=a dbname=\"a\")"});
  const std::string file = "monthly [draft] sales figures for the whole year.xls";
  ASSERT_EQ(gfSaveAs(report, outputPath(file).c_str(), SAVEAS_EXCEL5), 0);
  const std::vector<uint8_t> book = bookStream(file);
  // After the BOF, code page, window, fonts, formats and cell formats.
  std::size_t formats = 0;
  for (const std::string format : kMomentFormats) formats += 7 + format.size();
  // Sums whole records with their 4-byte heads: a BOF of 12, a code page of 6, a window of 22,
  // five fonts of 24, the three formats and 15 + 4 cell formats of 20. The name's count is byte 10
  // of the entry and the name starts at byte 11.
  const std::size_t boundSheet = 12 + 6 + 22 + 5 * 24 + formats + 19 * 20;
  ASSERT_GT(book.size(), boundSheet + 11 + 31);
  EXPECT_EQ(book[boundSheet], 0x85);
  EXPECT_EQ(book[boundSheet + 10], 31);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&book[boundSheet + 11]), 31), "monthly draft sales figures for");
}

TEST_F(ExcelDriversTest, LongTextsBecomeLabelsOf255) {
  ReportObject* report = tableReport({"column=(type=char(300) name=a dbname=\"a\")"});
  addRow(report, {text(report, std::string(300, 'q'))});
  ASSERT_EQ(gfSaveAs(report, outputPath("long.xls").c_str(), SAVEAS_EXCEL), 1);
  Bytes expected;
  expected.u16(0x0009).u16(4).u16(0x0002).u16(0x0010);
  biff2Formats(expected);
  expected.u16(0x0000).u16(8).u16(0).u16(1).u16(0).u16(1);
  label2(expected, 0, 0, std::string(255, 'q'));
  expected.u16(0x000A).u16(0);
  EXPECT_EQ(fileBytes("long.xls"), expected.data);
}

TEST_F(ExcelDriversTest, RowLimitOfSixteenBitRows) {
  ReportObject* report = tableReport({"column=(type=number name=n dbname=\"n\")"});
  // Rows of nulls write no cells, so the file stays small while the row count reaches its limit.
  for (int row = 0; row < 65535; ++row) addRow(report, {nullptr});
  ASSERT_EQ(gfSaveAs(report, outputPath("max.xls").c_str(), SAVEAS_EXCEL), 65535);
  const std::vector<uint8_t> bytes = fileBytes("max.xls");
  const std::size_t dimensions = biff2Dimensions();
  ASSERT_GE(bytes.size(), dimensions + 8);
  // The last row + 1 is stored in 16 bits, so 65535 rows are the most a sheet can take; a header
  // row or one more data row would need 65536.
  EXPECT_EQ(bytes[dimensions + 6] | (bytes[dimensions + 7] << 8), 65535);
  EXPECT_EQ(gfSaveAs(report, outputPath("max5.xls").c_str(), SAVEAS_EXCEL5), 65535);
  EXPECT_EQ(gfSaveAs(report, outputPath("headers.xls").c_str(), -SAVEAS_EXCEL), SAVEAS_FAILED)
      << "a header row would need row 65536";
  addRow(report, {nullptr});
  EXPECT_EQ(gfSaveAs(report, outputPath("over.xls").c_str(), SAVEAS_EXCEL), SAVEAS_FAILED);
  EXPECT_EQ(gfSaveAs(report, outputPath("over5.xls").c_str(), SAVEAS_EXCEL5), SAVEAS_FAILED);
  EXPECT_FALSE(output.exists("over.xls"));
  EXPECT_FALSE(output.exists("over5.xls"));
  // Refused workbook saves must also close the compound document they may have begun.
  EXPECT_EQ(compoundLiveDocuments(), 0);
}

}  // namespace
