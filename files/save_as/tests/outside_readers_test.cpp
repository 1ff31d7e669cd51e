// Readers that no one here wrote open what Save-As writes: xlrd reads the
// BIFF2 worksheet and the BIFF5 workbook, dbfread the dBASE III table (it
// knows no dBASE II header), and Gnumeric's ssconvert turns the Excel files
// and the dBASE III table into CSV; every cell is compared with the
// report's values. These tests start
// outside programs; their suite name, OutsideReadersReadSaveAs, finds them
// (ctest -R OutsideReaders).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "files/save_as/save_as.h"
#include "files/save_as/tests/save_as_fixture.h"
#include "platform/kernel/tests/temporary_directory.h"

namespace {

// Every cell of every sheet, one line per row, cells separated by \x1F and
// tagged with xlrd's kind: "s:" text, "n:" number (its repr), "d:" date
// (year, month, day, hour, minute, second), "e:" empty. The first line
// gives the BIFF version and the sheet names. xlrd reads the texts in the
// code page the file names.
constexpr const char* kXlrdCells =
    "import sys, xlrd\n"
    "book = xlrd.open_workbook(sys.argv[1])\n"
    "out = ['biff %d %s' % (book.biff_version, '|'.join(book.sheet_names()))]\n"
    "for sheet in book.sheets():\n"
    "    for row in range(sheet.nrows):\n"
    "        cells = []\n"
    "        for cell in sheet.row(row):\n"
    "            if cell.ctype == xlrd.XL_CELL_TEXT: cells.append('s:' + cell.value)\n"
    "            elif cell.ctype == xlrd.XL_CELL_NUMBER: cells.append('n:' + repr(cell.value))\n"
    "            elif cell.ctype == xlrd.XL_CELL_DATE:\n"
    "                cells.append('d:%d-%d-%d %d:%d:%d' % xlrd.xldate_as_tuple(cell.value, book.datemode))\n"
    "            elif cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK): cells.append('e:')\n"
    "            else: cells.append('?%d:%r' % (cell.ctype, cell.value))\n"
    "        out.append('\\x1f'.join(cells))\n"
    "sys.stdout.buffer.write(('\\n'.join(out) + '\\n').encode('utf-8'))\n";

// The field descriptors (name, type, length, decimals) as the first line,
// then one line per record of the values' reprs, separated by \x1F.
constexpr const char* kDbfreadRecords =
    "import sys, dbfread\n"
    "table = dbfread.DBF(sys.argv[1], load=True)\n"
    "out = ['\\x1f'.join('%s,%s,%d,%d' % (f.name, f.type, f.length, f.decimal_count) for f in table.fields)]\n"
    "for record in table.records:\n"
    "    out.append('\\x1f'.join(repr(value) for value in record.values()))\n"
    "sys.stdout.buffer.write(('\\n'.join(out) + '\\n').encode('utf-8'))\n";

bool pythonHas(const std::string& module) {
  return runProgram("/usr/bin/python3 -c 'import " + module + "' 2>/dev/null").has_value();
}

// Runs one of the scripts above on `path`; its output, or nullopt when the
// reader failed.
std::optional<std::string> runPython(const char* script, const std::string& path) {
  TemporaryDirectory work;
  work.write("read.py", script);
  return runProgram("/usr/bin/python3 " + work.file("read.py") + " '" + path + "'");
}

constexpr const char* kSsconvert = "/usr/bin/ssconvert";

// The CSV Gnumeric's ssconvert makes of `path` (UTF-8, comma-separated,
// texts quoted only where they need it, numbers in full: 0.05 shows as the
// 20 digits of the double nearest to it); nullopt when it failed.
std::optional<std::string> ssconvertCsv(const std::string& path) {
  TemporaryDirectory work;
  std::string command = std::string(kSsconvert) + " --export-type=Gnumeric_stf:stf_csv";
  command += " '" + path + "' '" + work.file("out.csv") + "' >/dev/null 2>&1";
  if (!runProgram(command)) return std::nullopt;
  std::ifstream in(work.file("out.csv"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class OutsideReadersReadSaveAs : public SaveAsTest {
 protected:
  void SetUp() override {
    SaveAsTest::SetUp();
    // Unambiguous dates for the text-like cells.
    useIntl("sShortDate=yyyy-MM-dd\r\n");
  }
};

TEST_F(OutsideReadersReadSaveAs, XlrdReadsWorksheetAndWorkbook) {
  if (!pythonHas("xlrd")) GTEST_SKIP() << "xlrd (python3-xlrd) is not installed";
  ReportObject* report = mixedTable();
  ASSERT_EQ(gfSaveAs(report, outputPath("sheet.xls").c_str(), -SAVEAS_EXCEL), 4);
  ASSERT_EQ(gfSaveAs(report, outputPath("book.xls").c_str(), -SAVEAS_EXCEL5), 4);
  const std::optional<std::string> sheet = runPython(kXlrdCells, outputPath("sheet.xls"));
  const std::optional<std::string> book = runPython(kXlrdCells, outputPath("book.xls"));
  ASSERT_TRUE(sheet && book) << "xlrd could not open a file";
  // Dates are date cells; a row of nulls writes no cells, so no row.
  const std::string cells =
      "s:label\x1Fs:amount\x1Fs:price\x1Fs:day\n"
      "s:plain\x1Fn:12.5\x1Fn:3.25\x1F" "d:1997-3-5 0:0:0\n"
      "s:comma, and \"quotes\"\x1Fn:-0.125\x1Fn:1000.0\x1F" "d:2024-12-31 0:0:0\n"
      "s:caf\xC3\xA9 \xE2\x82\xAC\x1Fn:7.0\x1Fn:0.05\x1F" "d:2000-1-1 0:0:0\n";
  EXPECT_EQ(*sheet, "biff 21 Sheet 1\n" + cells) << "BIFF2 worksheet (xlrd names its one sheet)";
  EXPECT_EQ(*book, "biff 50 book\n" + cells) << "BIFF5 workbook, its sheet named after the file";
}

TEST_F(OutsideReadersReadSaveAs, DbfreadReadsDbase3Table) {
  if (!pythonHas("dbfread")) GTEST_SKIP() << "dbfread (python3-dbfread) is not installed";
  ReportObject* report = mixedTable();
  ASSERT_EQ(gfSaveAs(report, outputPath("table.dbf").c_str(), SAVEAS_DBASE3), 4);
  const std::optional<std::string> table = runPython(kDbfreadRecords, outputPath("table.dbf"));
  ASSERT_TRUE(table) << "dbfread could not open the dBASE III file";
  // The code page comes from the file. Null texts are blanks, and null
  // numbers and dates blanks too, which dbfread makes None; whole numbers in
  // an N field with decimals are read as integers.
  EXPECT_EQ(*table,
            "LABEL,C,40,0\x1F" "AMOUNT,N,16,3\x1FPRICE,N,16,2\x1F" "DAY,D,8,0\n"
            "'plain'\x1F" "12.5\x1F" "3.25\x1F" "datetime.date(1997, 3, 5)\n"
            "'comma, and \"quotes\"'\x1F-0.125\x1F" "1000.0\x1F" "datetime.date(2024, 12, 31)\n"
            "'caf\xC3\xA9 \xE2\x82\xAC'\x1F" "7\x1F" "0.05\x1F" "datetime.date(2000, 1, 1)\n"
            "''\x1FNone\x1FNone\x1FNone\n");
}

TEST_F(OutsideReadersReadSaveAs, SsconvertConvertsExcelAndDbaseToCsv) {
  if (!std::filesystem::exists(kSsconvert)) GTEST_SKIP() << "Gnumeric's ssconvert (gnumeric) is not installed";
  ReportObject* report = mixedTable();
  ASSERT_EQ(gfSaveAs(report, outputPath("sheet.xls").c_str(), -SAVEAS_EXCEL), 4);
  ASSERT_EQ(gfSaveAs(report, outputPath("book.xls").c_str(), -SAVEAS_EXCEL5), 4);
  ASSERT_EQ(gfSaveAs(report, outputPath("table.dbf").c_str(), SAVEAS_DBASE3), 4);
  // Dates are date cells, which Gnumeric writes in its own date form.
  const std::string cells =
      "label,amount,price,day\n"
      "plain,12.5,3.25,1997/03/05\n"
      "\"comma, and \"\"quotes\"\"\",-0.125,1000,2024/12/31\n"
      "\"caf\xC3\xA9 \xE2\x82\xAC\",7,0.050000000000000002776,2000/01/01\n";
  EXPECT_EQ(ssconvertCsv(outputPath("sheet.xls")).value_or("none"), cells) << "BIFF2 worksheet";
  EXPECT_EQ(ssconvertCsv(outputPath("book.xls")).value_or("none"), cells) << "BIFF5 workbook";
  // Gnumeric takes the field names for the first row, D fields for dates,
  // blank numbers for zeros and a blank date for its eight blanks.
  EXPECT_EQ(ssconvertCsv(outputPath("table.dbf")).value_or("none"),
            "LABEL,AMOUNT,PRICE,DAY\n"
            "plain,12.5,3.25,1997/03/05\n"
            "\"comma, and \"\"quotes\"\"\",-0.125,1000,2024/12/31\n"
            "\"caf\xC3\xA9 \xE2\x82\xAC\",7,0.05,2000/01/01\n"
            ",0,0,\"        \"\n")
      << "dBASE III";
}

}  // namespace
