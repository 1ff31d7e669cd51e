// Import from strings and the clipboard: the text syntax and the row and
// column ranges over a table of texts, columns that take no field, the
// readers a file's extension chooses, refused fields with the person's
// answer, query mode, and the file dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/query/query_mode.h"
#include "data/row_records.h"
#include "files/import/import.h"
#include "files/import/tests/import_fixture.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/scripted_input.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

class ImportDataTest : public ImportTest {
 protected:
  // Three plain text columns accept any field as it is, so these tests see only how text is split
  // into rows and cells. A column that gets no field shows as "~".
  ReportObject* threeTexts() {
    return tableReport({"column=(type=char(20) name=a dbname=\"t.a\")", "column=(type=char(20) name=b dbname=\"t.b\")",
                        "column=(type=char(20) name=c dbname=\"t.c\")"});
  }
};

TEST_F(ImportDataTest, StringSourcesOverATableOfTexts) {
  struct Case {
    const char* what;
    const char* text;
    // The numbers in each case follow the order of the request: first and last row, first and last
    // source column, then the report column; the expected result comes after them.
    int32_t firstRow, lastRow;
    int16_t firstColumn, lastColumn, reportColumn;
    int32_t result;
    Rows rows;
  };
  // Two of the range cases traced: with report column 2 only two columns remain, so a last column
  // of 9 is lowered to 2, a and b land in columns 2 and 3, and c is dropped. First column 3 with
  // last column 2 is an empty range and adds no row. In the last case the lines with text are 1,
  // 2, 3 and 4; empty lines are not counted, so rows 2 to 3 give "2" and "3".
  const Case cases[] = {
      {"two lines", "a\tb\r\nc\td", 1, 0, 1, 0, 1, 2, {{"a", "b", "~"}, {"c", "d", "~"}}},
      {"a break after the last line adds nothing", "a\tb\r\nc\td\r\n", 1, 0, 1, 0, 1, 2,
       {{"a", "b", "~"}, {"c", "d", "~"}}},
      {"LF and CR alone end lines", "a\nb\rc", 1, 0, 1, 0, 1, 3, {{"a", "~", "~"}, {"b", "~", "~"}, {"c", "~", "~"}}},
      {"quoted TAB, CR, LF and doubled quotes", "\"x\ty\r\nz\"\"q\"\tb", 1, 0, 1, 0, 1, 1,
       {{"x\ty\r\nz\"q", "b", "~"}}},
      {"text after a closing quote is dropped", "\"x\"yz\tb", 1, 0, 1, 0, 1, 1, {{"x", "b", "~"}}},
      {"an empty field keeps the initial value", "a\t\tc", 1, 0, 1, 0, 1, 1, {{"a", "~", "c"}}},
      {"a short line still counts", "a\r\nb\tc\td", 1, 0, 1, 0, 1, 2, {{"a", "~", "~"}, {"b", "c", "d"}}},
      {"fields past the last column are dropped", "a\tb\tc\td\te", 1, 0, 1, 0, 1, 1, {{"a", "b", "c"}}},
      {"first row 2 skips a line", "1\r\n2\r\n3", 2, 0, 1, 0, 1, 2, {{"2", "~", "~"}, {"3", "~", "~"}}},
      {"last row 1", "1\r\n2\r\n3", 1, 1, 1, 0, 1, 1, {{"1", "~", "~"}}},
      {"report column 2, last column lowered to fit", "a\tb\tc", 1, 0, 1, 9, 2, 1, {{"~", "a", "b"}}},
      {"first column 2", "a\tb\tc", 1, 0, 2, 0, 1, 1, {{"b", "c", "~"}}},
      {"first column 3 and last column 2", "a\tb\tc", 1, 0, 3, 2, 1, IMPORT_E_NO_COLUMNS, {}},
      {"a quoted break in a dropped field ends no line", "a\t\"x\r\ny\"\r\nb", 1, 0, 1, 1, 1, 2,
       {{"a", "~", "~"}, {"b", "~", "~"}}},
      {"a quoted break in a skipped line ends no line", "\"x\r\ny\"\r\nb", 2, 0, 1, 0, 1, 1, {{"b", "~", "~"}}},
      {"an unclosed quote runs to the end", "\"ab\r\ncd", 1, 0, 1, 0, 1, 1, {{"ab\r\ncd", "~", "~"}}},
      {"no text", "", 1, 0, 1, 0, 1, IMPORT_E_NO_DATA, {}},
      {"a lone line break", "\r\n", 1, 0, 1, 0, 1, IMPORT_E_NO_DATA, {}},
      {"first row past the text", "a\r\nb", 3, 0, 1, 0, 1, IMPORT_E_NO_DATA, {}},
      {"empty lines are no rows", "\r\na\r\n\r\nb\n\n\rc\r\n\r\n", 1, 0, 1, 0, 1, 3,
       {{"a", "~", "~"}, {"b", "~", "~"}, {"c", "~", "~"}}},
      {"line breaks alone are no data line", "\r\n\r\n\n\r", 1, 0, 1, 0, 1, IMPORT_E_NO_DATA, {}},
      {"a line of separators alone is a row", "a\r\n\t\t\r\nb", 1, 0, 1, 0, 1, 3,
       {{"a", "~", "~"}, {"~", "~", "~"}, {"b", "~", "~"}}},
      {"first and last row count the lines that hold text", "\r\n1\r\n\r\n2\r\n\r\n3\r\n4", 2, 3, 1, 0, 1, 2,
       {{"2", "~", "~"}, {"3", "~", "~"}}},
  };
  for (const Case& each : cases) {
    // A new report for each case, because import appends and would otherwise add to the rows of
    // the case before.
    ReportObject* report = threeTexts();
    ImportRequest asked{each.text, IMPORT_STRING, each.firstRow, each.lastRow, each.firstColumn, each.lastColumn,
                        each.reportColumn};
    EXPECT_EQ(importData(report, &asked), each.result) << each.what;
    // The rows are checked for failing cases too: an error before the first data line must leave
    // the report empty.
    EXPECT_EQ(cells(report), each.rows) << each.what;
  }
}

TEST_F(ImportDataTest, RowsAreNewAndModifiedAndAnEmptyReportGetsItsFirstRowCurrent) {
  ReportObject* report = threeTexts();
  // Starts with no current row, so the 0 expected below can only have been set by the import.
  report->table->currentRow = -1;
  const ImportRequest asked = request(IMPORT_STRING, "a\r\nb");
  ASSERT_EQ(importData(report, &asked), 2);
  EXPECT_EQ(report->table->currentRow, 0);
  // Masking with both flags and comparing with both requires each to be set, while other status
  // bits may have any value.
  for (int32_t row = 0; row < 2; ++row)
    EXPECT_EQ(report->table->primary.rows[row]->status->flags & (ROWFLAG_NEW | ROWFLAG_MODIFIED),
              ROWFLAG_NEW | ROWFLAG_MODIFIED);
}

TEST_F(ImportDataTest, ComputedBlobAndRemovedColumnsTakeNoField) {
  ReportObject* report = tableReport(
      {"column=(type=char(9) name=a dbname=\"t.a\")", "column=(name=twice compute=\"a + a\")",
       "column=(type=blob name=picture dbname=\"t.p\")", "column=(type=char(9) name=gone dbname=\"t.g\")",
       "column=(type=char(9) name=b dbname=\"t.b\")"});
  // The computed column takes no slot, so the table's columns are a, picture, gone and b, and
  // index 3 is "gone".
  report->table->columns[3].flags |= TCFLAG_DESTROYED;
  const ImportRequest asked = request(IMPORT_STRING, "x\ty\tz");
  ASSERT_EQ(importData(report, &asked), 1);
  // x goes to a, y passes over the blob and the removed column to b, and z has nowhere left to go.
  EXPECT_EQ(cells(report), (Rows{{"x", "~", "~", "y"}}))
      << "computed columns hold no slot; the blob and the removed column are passed over; z finds no column left";
}

TEST_F(ImportDataTest, SourcesWithoutReadersLeaveTheRowsAlone) {
  ReportObject* report = threeTexts();
  // 7 is none of the three source constants, so the request is refused before a reader is chosen.
  const ImportRequest unknown = request(7, "a");
  EXPECT_EQ(importData(report, &unknown), IMPORT_E_SOURCE);
  // In turn: no extension, one without a reader, an empty one, a dot that belongs only to the
  // directory, and an extension that merely begins with "txt".
  for (const char* name : {"rows", "rows.xls", "rows.", "dir.txt/rows", "rows.txt_import_begin"}) {
    const std::string path = outputPath(name);
    const ImportRequest file = request(IMPORT_FILE, path.c_str());
    EXPECT_EQ(importData(report, &file), IMPORT_E_NO_READER) << name;
  }
  EXPECT_EQ(report->table->primary.count, 0);
  // The file does not exist, so a file error instead of a missing reader proves that the
  // upper-case extension was matched.
  const std::string missing = outputPath("missing.TXT");
  const ImportRequest absent = request(IMPORT_FILE, missing.c_str());
  EXPECT_EQ(importData(report, &absent), IMPORT_E_FILE) << "an upper-case extension still has its reader";
  EXPECT_EQ(report->table->primary.count, 0);
}

TEST_F(ImportDataTest, ClipboardText) {
  ReportObject* report = threeTexts();
  const ImportRequest asked = request(IMPORT_CLIPBOARD, nullptr);
  // Emptying the clipboard first makes the missing-text result independent of whatever an earlier
  // test left there.
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(importData(report, &asked), IMPORT_E_NO_CLIPBOARD_TEXT);
  const char text[] = "p\tq\r\nr";
  // sizeof counts the closing NUL, which clipboard text needs to mark its end. The clipboard
  // requires a movable block.
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  std::memcpy(GlobalLock(block), text, sizeof text);
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  // Once this succeeds the block belongs to the clipboard, so the test must not free it.
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  EXPECT_EQ(importData(report, &asked), 2);
  EXPECT_EQ(cells(report), (Rows{{"p", "q", "~"}, {"r", "~", "~"}}));
}

// A field the column refuses asks the person; Yes goes on with the column
// unchanged, No stops with the row kept.
TEST_F(ImportDataTest, RefusedFieldsAskWhetherToGoOn) {
  // The two columns refuse for different reasons: the first by its rule, which allows at most two
  // characters, the second because its type takes only whole numbers.
  const std::vector<std::string> columns = {
      "column=(type=char(5) name=a dbname=\"t.a\" validation=\"len(gettext()) < 3\")",
      "column=(type=long name=n dbname=\"t.n\")"};
  const char* text = "ab\t1\r\nabc\t2\r\nc\t3x\r\nd\t4";
  {
    ScriptedPerson person(IDYES);
    ScopedResponder scope(person);
    ReportObject* report = tableReport(columns);
    // Without a title of its own the report falls back to the default caption, which is checked
    // below.
    report->messageTitle = nullptr;
    const ImportRequest asked = request(IMPORT_STRING, text);
    EXPECT_EQ(importData(report, &asked), 4);
    // A refused field leaves only its own cell null. The rest of its line is still read, so the 2
    // after "abc" arrives, and all four lines count as rows.
    EXPECT_EQ(cells(report), (Rows{{"ab", "1"}, {"~", "2"}, {"c", "~"}, {"d", "4"}}));
    // Each refusal is reported as for typed text, then the person is asked.
    const std::vector<std::string> boxes = {
        "Item 'abc' does not pass validation test.", "Item validation error on IMPORT.  Continue IMPORT?",
        "Item '3x' does not pass validation test.", "Item validation error on IMPORT.  Continue IMPORT?"};
    EXPECT_EQ(person.boxes, boxes) << "the rule refuses abc, the long column 3x";
    // Index 0 is the refusal message and index 1 the question that follows it.
    EXPECT_EQ(person.captions[1], "Gridform Error");
    EXPECT_EQ(person.styles[0], MB_TASKMODAL | MB_ICONWARNING);
    EXPECT_EQ(person.styles[1], MB_TASKMODAL | MB_ICONQUESTION | MB_YESNO);
  }
  {
    ScriptedPerson person(IDNO);
    ScopedResponder scope(person);
    ReportObject* report = tableReport(columns);
    const ImportRequest asked = request(IMPORT_STRING, text);
    // The answer No ends the import at "abc": the 2 behind it and the last two lines are never
    // read, and the error code replaces the row count.
    EXPECT_EQ(importData(report, &asked), IMPORT_E_REFUSED);
    EXPECT_EQ(cells(report), (Rows{{"ab", "1"}, {"~", "~"}})) << "the refused row stays";
    EXPECT_EQ(report->table->primary.rows[1]->status->flags & (ROWFLAG_NEW | ROWFLAG_MODIFIED),
              ROWFLAG_NEW | ROWFLAG_MODIFIED);
    EXPECT_EQ(person.boxes.size(), 2u) << "the refusal, then the question";
  }
  {
    ScriptedPerson person(IDYES);
    ScopedResponder scope(person);
    ReportObject* report = tableReport(columns);
    // The responder would answer Yes, so the refusal result and the empty list of boxes show that
    // it was not asked.
    report->modeFlags |= MODE_NO_MESSAGE_BOXES;
    const ImportRequest asked = request(IMPORT_STRING, text);
    EXPECT_EQ(importData(report, &asked), IMPORT_E_REFUSED) << "without boxes the answer is No";
    EXPECT_TRUE(person.boxes.empty());
  }
}

TEST_F(ImportDataTest, TypedColumnsTakeTheirValues) {
  // Sets the date order the column expects, so the ISO date in the text does not depend on the
  // machine's settings.
  useIntl("sShortDate=yyyy-MM-dd\r\n");
  ReportObject* report = tableReport({"column=(type=number name=n dbname=\"t.n\")",
                                      "column=(type=decimal(2) name=d dbname=\"t.d\")",
                                      "column=(type=date name=day dbname=\"t.day\")"});
  const ImportRequest asked = request(IMPORT_STRING, "12.5\t3.257\t1997-03-05");
  ASSERT_EQ(importData(report, &asked), 1);
  // The decimal column keeps two places, so 3.257 is rounded to 3.26 and not cut to 3.25.
  EXPECT_EQ(cells(report), (Rows{{"12.5", "3.26", "97-2-5 255:0:0"}}));
}

// A number whose thousands separators do not stand in groups of three is
// most likely one of the other locale: it is refused like any invalid
// field, under either locale, instead of being read 10 or 100 times too
// large.
TEST_F(ImportDataTest, NumbersWithMisplacedThousandsSeparatorsAreRefused) {
  struct Case {
    const char* intl;
    const char* text;
    int32_t result;
    Rows rows;
  };
  // Under a "," thousands separator, simply dropping it would turn "1,5" into 15 and "2,75" into
  // 275. The last two cases do the same with the separators swapped. When the second field is
  // refused, the first keeps its value, which is why those rows begin with "1".
  const Case cases[] = {
      {"sDecimal=.\r\nsThousand=,\r\n", "1,234.5\t2,000", 1, {{"1234.5", "2000.00"}}},
      {"sDecimal=.\r\nsThousand=,\r\n", "1,5\t1", IMPORT_E_REFUSED, {{"~", "~"}}},
      {"sDecimal=.\r\nsThousand=,\r\n", "1\t2,75", IMPORT_E_REFUSED, {{"1", "~"}}},
      {"sDecimal=,\r\nsThousand=.\r\n", "1.234,5\t2.000", 1, {{"1234.5", "2000.00"}}},
      {"sDecimal=,\r\nsThousand=.\r\n", "1.5\t1", IMPORT_E_REFUSED, {{"~", "~"}}},
      {"sDecimal=,\r\nsThousand=.\r\n", "1\t12.34", IMPORT_E_REFUSED, {{"1", "~"}}},
  };
  for (const Case& each : cases) {
    useIntl(each.intl);
    ReportObject* report =
        tableReport({"column=(type=number name=n dbname=\"t.n\")", "column=(type=decimal(2) name=d dbname=\"t.d\")"});
    // Without boxes a refusal stops the import at once, so the error code appears without a
    // scripted answer.
    report->modeFlags |= MODE_NO_MESSAGE_BOXES;
    const ImportRequest asked = request(IMPORT_STRING, each.text);
    EXPECT_EQ(importData(report, &asked), each.result) << each.intl << each.text;
    EXPECT_EQ(cells(report), each.rows) << each.intl << each.text;
  }
}

TEST_F(ImportDataTest, CodeTableColumnsTakeDisplayTexts) {
  // Each entry pairs a display text with its data value, divided by "~t", and "/" parts the
  // entries; "null!" stands for a null value.
  ReportObject* report = tableReport({"column=(type=char(4) name=choice dbname=\"t.choice\" "
                                      "values=\"Yes~tY/No~tN/None~tnull!\")"});
  // "Yes" is a display text and becomes Y, while "N" is already a data value and is taken as it
  // is.
  const ImportRequest asked = request(IMPORT_STRING, "Yes\r\nN\r\nNone\r\n");
  ASSERT_EQ(importData(report, &asked), 3);
  EXPECT_EQ(cells(report), (Rows{{"Y"}, {"N"}, {"~"}})) << "None maps to null";
}

// Query mode fills the criteria rows from the first one.
TEST_F(ImportDataTest, QueryModeFillsCriteriaFromTheFirstRow) {
  ReportObject* report = tableReport({"column=(type=char(9) name=a dbname=\"t.a\")",
                                      "column=(type=long name=n dbname=\"t.n\") retrieve=\"select a, n from t\""});
  // The first swap enters query mode, so the primary rows are now criteria rows; the second one
  // near the end brings the data rows back.
  ASSERT_EQ(gfQueryModeSwap(report, 0), 1);
  // "> 5" is no valid number for the long column, but it must be accepted here as a criterion.
  const ImportRequest asked = request(IMPORT_STRING, "x\t> 5\r\ny\t7");
  EXPECT_EQ(importData(report, &asked), 2);
  // Criteria cells hold the texts typed, whatever the column's type.
  auto criteriaText = [&](int32_t row, int16_t column) {
    const void* cell = rowSlot(report->table->primary.rows[row], column);
    return std::string(cell != nullptr ? static_cast<const char*>(cell) : "~");
  };
  EXPECT_EQ(criteriaText(0, 1), "x");
  EXPECT_EQ(criteriaText(0, 2), "> 5");
  EXPECT_EQ(criteriaText(1, 2), "7");
  // Two lines fill the first two criteria rows; the third exists but must stay empty.
  EXPECT_EQ(criteriaText(2, 1), "~");
  const QueryCriteriaBlock* block = report->table->queryCriteria;
  // This lookup takes the column first and the row second, the reverse of criteriaText: column 2
  // in row 0 holds "> 5", and column 1 in row 2 holds nothing.
  ASSERT_NE(gfQueryCriterionAt(block, 2, 0), nullptr);
  EXPECT_NE(gfQueryCriterionAt(block, 1, 1), nullptr);
  EXPECT_EQ(gfQueryCriterionAt(block, 1, 2), nullptr);
  ASSERT_EQ(gfQueryModeSwap(report, 0), 1);
  // The two imported lines went into criteria only, so the data rows are as empty as before the
  // swap.
  EXPECT_EQ(report->table->primary.count, 0) << "no data row was appended";
}

TEST_F(ImportDataTest, NoRequestAsksForAFile) {
  struct Person : Responder {
    std::string name;
    // Plays the person in the file dialog: types the stored name into its file name field and
    // presses OK.
    void dialog(HWND dialog) override {
      userTypeInto(GetDlgItem(dialog, edt1), name);
      userPressButton(dialog, IDOK);
    }
  } person;
  settings.write("rows.txt", "k\tl\r\n");
  person.name = settings.file("rows.txt");
  ReportObject* report = threeTexts();
  // Must run before the responder is installed. The cancelled dialog gives no request, which
  // counts as 0 rows and not as an error.
  EXPECT_EQ(importData(report, nullptr), 0) << "without a person the dialog is cancelled";
  ScopedResponder scope(person);
  // An lParam of 0 means no request, so the message takes the same path through the dialog, this
  // time with a person who picks the file.
  EXPECT_EQ(gfImportMessage(report, 0, 0), 1);
  EXPECT_EQ(cells(report), (Rows{{"k", "l", "~"}}));
}

TEST(ImportLineEnd, FindsTheFirstBreakOrTheEnd) {
  EXPECT_EQ(gfImportLineEnd(nullptr), nullptr);
  // An empty text gives null and not a pointer to its NUL, so callers must test for null before
  // using the result.
  EXPECT_EQ(gfImportLineEnd(""), nullptr);
  const char* text = "ab\ncd";
  EXPECT_EQ(gfImportLineEnd(text), text + 2);
  const char* plain = "abc";
  // Without a break the result points at the closing NUL, so subtracting the start gives the
  // line's length, here 3.
  EXPECT_EQ(gfImportLineEnd(plain), plain + 3);
}

}  // namespace
