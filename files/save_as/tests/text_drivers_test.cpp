// Tab text, CSV and the clipboard: the exact field texts and quoting of each
// driver, headers, nulls, value texts with microseconds and a ',' decimal
// locale, the clipboard's content and its failures, and CSV files read back
// by Python's csv module.
#include "files/save_as/text_drivers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/save_as/save_as.h"
#include "files/save_as/tests/save_as_fixture.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/windows/window.h"

namespace {

// Saves small reports through the tab text, CSV and clipboard drivers and compares the exact bytes
// that come out. A test builds a report with tableReport and addRow, then either compares the
// saved file as a string or calls gfSaveAs and looks at the clipboard through clipboardText. A
// negated type asks for a header line, which the row count returned by gfSaveAs leaves out. The
// clipboard is shared with other programs, so tests that depend on its earlier content set it
// first with putOnClipboard.
class TextDriversTest : public SaveAsTest {
 protected:
  // The two bracketed markers keep a clipboard that could not be opened and one without CF_TEXT
  // apart from empty text.
  static std::string clipboardText() {
    std::string text;
    if (!OpenClipboard(0)) return "<clipboard busy>";
    const HANDLE data = GetClipboardData(CF_TEXT);
    if (data != 0) {
      // The handle still belongs to the clipboard: it is locked for the copy and unlocked, but not
      // freed.
      text = static_cast<const char*>(GlobalLock(data));
      GlobalUnlock(data);
    } else {
      text = "<none>";
    }
    CloseClipboard();
    return text;
  }

  static void putOnClipboard(const char* text) {
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::strcpy(static_cast<char*>(GlobalLock(block)), text);
    GlobalUnlock(block);
    // From here the system owns the block, so it is not freed; it had to be unlocked before this
    // call.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
  }
};

// One string column saved by each driver: the field text each writes.
TEST_F(TextDriversTest, StringsAreQuotedAsEachFormatNeeds) {
  struct Case {
    const char* value;
    const char* tab;  // tab text and clipboard
    const char* csv;
  };
  // The rows show where the rules differ: a comma matters only to CSV, a TAB only to tab text, and
  // a quote inside the text only to CSV. A leading quote or a line break makes both quote the
  // field.
  const Case cases[] = {
      {"plain", "plain", "plain"},
      {"a,b", "a,b", "\"a,b\""},
      {"say \"hi\"", "say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"quoted", "\"\"\"quoted\"", "\"\"\"quoted\""},
      {"tab\there", "\"tab\there\"", "tab\there"},
      {"two\r\nlines", "\"two\r\nlines\"", "\"two\r\nlines\""},
      {"line\nfeed", "\"line\nfeed\"", "\"line\nfeed\""},
      {"", "", ""},
  };
  for (const Case& each : cases) {
    ReportObject* report = tableReport({"column=(type=char(20) name=s dbname=\"s\")"});
    addRow(report, {text(report, each.value)});
    EXPECT_EQ(saved(report, SAVEAS_TEXT, "s.txt"), std::string(each.tab) + "\r\n") << each.value;
    EXPECT_EQ(saved(report, SAVEAS_CSV, "s.csv"), std::string(each.csv) + "\r\n") << each.value;
    ASSERT_EQ(gfSaveAs(report, nullptr, SAVEAS_CLIPBOARD), 1);
    EXPECT_EQ(clipboardText(), std::string(each.tab) + "\r\n") << each.value;
  }
}

// The negated type adds the header line, where "t.name" is shown as "name".
TEST_F(TextDriversTest, HeadersNullsAndValueTexts) {
  ReportObject* report = tableReport(
      {"column=(type=char(10) name=name dbname=\"t.name\")", "column=(type=number name=n dbname=\"t.n\")",
       "column=(type=date name=d dbname=\"t.d\")", "column=(type=time name=tm dbname=\"t.tm\")",
       "column=(type=datetime name=dt dbname=\"t.dt\")", "column=(type=decimal(2) name=amount dbname=\"t.amount\")"});
  // The 250000 microseconds come out as ":25": the time separator, then the digits without
  // trailing zeros.
  addRow(report, {text(report, "Ann"), number(report, 12.5), date(report, 1997, 3, 5), time(report, 10, 15, 30, 250000),
                  dateTime(report, 2024, 12, 31, 23, 59, 58), decimal(report, "-1234.50")});
  addRow(report, {nullptr, nullptr, nullptr, time(report, 10, 15, 30), nullptr, nullptr});
  // A row of six nulls still gives a line: five separators and CR LF, with nothing between them.
  addRow(report, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
  EXPECT_EQ(saved(report, -SAVEAS_TEXT, "v.txt"),
            "name\tn\td\ttm\tdt\tamount\r\n"
            "Ann\t12.5\t3/5/1997\t10:15:30:25\t12/31/2024 23:59:58\t-1234.50\r\n"
            "\t\t\t10:15:30\t\t\r\n"
            "\t\t\t\t\t\r\n");
}

TEST_F(TextDriversTest, CommaDecimalNumbersAreQuotedInCsv) {
  // With ',' as the decimal sign, 12.5 becomes "12,5", which holds the CSV separator and would
  // read as two fields unquoted. Tab text leaves numbers unquoted.
  useIntl("sDecimal=,\r\nsThousand=.\r\n");
  ReportObject* report =
      tableReport({"column=(type=number name=n dbname=\"n\")", "column=(type=char(5) name=s dbname=\"s\")"});
  addRow(report, {number(report, 12.5), text(report, "x")});
  EXPECT_EQ(saved(report, SAVEAS_CSV, "n.csv"), "\"12,5\",x\r\n");
  EXPECT_EQ(saved(report, SAVEAS_TEXT, "n.txt"), "12,5\tx\r\n");
}

TEST_F(TextDriversTest, CsvHeaderNamesAreQuotedTabHeadersAreNot) {
  ReportObject* report =
      tableReport({"column=(type=char(5) name=a dbname=\"t.a\")", "column=(type=char(5) name=b dbname=\"t.b\")"});
  // Table columns count from 1, so these two lines rename a and b. The new names hold the
  // separator of one format each.
  report->table->columns[1].dbName = const_cast<char*>("x,y");
  report->table->columns[2].dbName = const_cast<char*>("tab\there");
  EXPECT_EQ(saved(report, -SAVEAS_CSV, "h.csv"), "\"x,y\",tab\there\r\n");
  EXPECT_EQ(saved(report, -SAVEAS_TEXT, "h.txt"), "x,y\ttab\there\r\n");
}

// With headers the text is "a\tb\r\n", so a block is placed. Without them the text length is 0 and
// the driver only empties the clipboard. Both calls return 0, the row count, which is not a
// failure.
TEST_F(TextDriversTest, ClipboardOfAnEmptyReport) {
  ReportObject* report =
      tableReport({"column=(type=char(5) name=a dbname=\"t.a\")", "column=(type=long name=b dbname=\"t.b\")"});
  putOnClipboard("before");
  ASSERT_EQ(gfSaveAs(report, nullptr, -SAVEAS_CLIPBOARD), 0);
  EXPECT_EQ(clipboardText(), "a\tb\r\n");
  putOnClipboard("before");
  ASSERT_EQ(gfSaveAs(report, nullptr, SAVEAS_CLIPBOARD), 0);
  EXPECT_EQ(clipboardText(), "<none>") << "emptied, nothing placed";
}

TEST_F(TextDriversTest, ClipboardHeldByAnotherWindowIsAFailure) {
  ReportObject* report = tableReport({"column=(type=char(5) name=a dbname=\"t.a\")"});
  addRow(report, {text(report, "x")});
  putOnClipboard("kept");
  const HWND holder = CreateWindow("static", "holder", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // The clipboard is now open for a window other than the one the driver passes, so the driver's
  // OpenClipboard fails before it reaches EmptyClipboard. That is why "kept" survives.
  ASSERT_TRUE(OpenClipboard(holder));
  EXPECT_EQ(gfSaveAs(report, nullptr, SAVEAS_CLIPBOARD), SAVEAS_FAILED);
  // Must come before clipboardText, which could not open the clipboard while the holder has it.
  CloseClipboard();
  DestroyWindow(holder);
  EXPECT_EQ(clipboardText(), "kept");
}

TEST_F(TextDriversTest, LargeClipboardTextGrowsPastOneSegment) {
  ReportObject* report = tableReport({"column=(type=char(100) name=a dbname=\"t.a\")"});
  // 98 letters and CR LF make 100 bytes a row, so 1000 rows give 100000 bytes, more than the 65536
  // of one segment. The last row starts at 99900.
  const std::string line(98, 'w');
  for (int row = 0; row < 1000; ++row) addRow(report, {text(report, line)});
  ASSERT_EQ(gfSaveAs(report, nullptr, SAVEAS_CLIPBOARD), 1000);
  const std::string placed = clipboardText();
  ASSERT_EQ(placed.size(), 100000u);
  EXPECT_EQ(placed.substr(99900), line + "\r\n");
}

// Python's csv module reads back every field of the CSV file and of the
// tab text as the report holds it, Windows-1252 letters included.
TEST_F(TextDriversTest, PythonCsvReadsTheFieldsBack) {
  useIntl("sDecimal=,\r\nsShortDate=yyyy-MM-dd\r\n");
  ReportObject* report =
      tableReport({"column=(type=char(40) name=s dbname=\"t.s\")", "column=(type=number name=n dbname=\"t.n\")",
                   "column=(type=date name=d dbname=\"t.d\")"});
  const std::vector<std::string> strings = {"plain",           "comma, inside", "quote \" inside", "two\r\nlines",
                                            "caf\xE9 \x80uro", "tab\tinside",   "\"starts quoted", ""};
  for (const std::string& each : strings)
    addRow(report, {text(report, each), number(report, 0.25), date(report, 2001, 2, 3)});
  addRow(report, {nullptr, nullptr, nullptr});
  // Eight strings and the row of nulls make 9; the header is not counted.
  ASSERT_EQ(gfSaveAs(report, outputPath("read.csv").c_str(), -SAVEAS_CSV), 9);
  const auto records = pythonCsvRecords(outputPath("read.csv"), "cp1252");
  ASSERT_TRUE(records.has_value()) << "python3 could not read the file";
  // The literal is split because a hex escape takes in every hex digit after it: "\x1Fd" would be
  // one escape. The digits after "\x1F" below are split off for the same reason.
  std::string expected =
      "s\x1Fn\x1F"
      "d\n";
  for (const std::string& each : strings) {
    std::string utf8 = each;
    const std::string from = "caf\xE9 \x80uro";
    // Python decodes the file as cp1252 and the records are compared as UTF-8, so E9 becomes C3 A9
    // and 80 becomes E2 82 AC.
    if (each == from) utf8 = "caf\xC3\xA9 \xE2\x82\xACuro";
    expected += utf8 +
                "\x1F"
                "0,25\x1F"
                "2001-02-03\n";
  }
  // Nulls read back as three empty fields, just as the empty string does.
  expected += "\x1F\x1F\n";
  EXPECT_EQ(*records, expected);

  ASSERT_EQ(gfSaveAs(report, outputPath("read.txt").c_str(), -SAVEAS_TEXT), 9);
  const auto tabRecords = pythonCsvRecords(outputPath("read.txt"), "cp1252", "excel-tab");
  ASSERT_TRUE(tabRecords.has_value()) << "python3 could not read the tab text";
  // The same expected text serves both files, since quoting and separators are gone once the
  // fields are parsed.
  EXPECT_EQ(*tabRecords, expected);
}

}  // namespace
