// Column and object functions by window handle on a live control: column
// numbers and type classes, formats, borders and validation rules read back
// through Describe, code-table entries and their indexes, the tab order with
// the current cell, band texts and object moves between bands.
#include <gtest/gtest.h>

#include <string>

#include "composite/code_table.h"
#include "control/api/api_codes.h"
#include "control/api/code_table_api.h"
#include "control/api/column_attrs.h"
#include "control/api/column_number.h"
#include "control/api/object_api.h"
#include "control/api/tab_order_api.h"
#include "control/api/tests/api_fixture.h"
#include "control/cursor/current_cell.h"
#include "control/view/row_rects.h"
#include "control/window/control_messages.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "props/describe.h"
#include "props/modify_result.h"
#include "runtime/containers/hash_table.h"

namespace {

// Each test builds a fresh control, calls the functions by window handle and checks the effect by
// a second way: Describe, the matching getter, a private message or the records themselves. The
// constants are column numbers counted from 1, while rows and tab-order positions in the records
// count from 0. Column d is the usual example of a column in the table that has no object. Steps
// inside a test build on each other, so their order matters.
constexpr int16_t kC = 1, kN = 2, kD = 4, kL = 8;

using ColumnApiTest = ApiTest;

// The answer belongs to the caller, so it is copied into a string before gfModFreeResult releases
// it.
std::string described(HWND window, const char* request) {
  char* answer = gfDescribe(window, request);
  std::string text = answer != nullptr ? answer : "(null)";
  gfModFreeResult(window, answer);
  return text;
}

// Gives the entry as "display<tab>data", or the code as text, so success and failure can be
// compared in the same way.
std::string entry(HWND window, int16_t column, int16_t number) {
  char text[GF_API_CODE_TEXT_SIZE] = "?";
  const int16_t code = gfApiGetCodeTableEntry(window, column, text, sizeof text, number);
  return code == 0 ? std::string(text) : "code " + std::to_string(code);
}

TEST_F(ColumnApiTest, ColumnNumbersAndTypeClasses) {
  HWND window = typedControl();
  const struct {
    const char* name;
    int16_t number;
  } names[] = {{"N", kN}, {"l\tignored", kL}, {"unknown", 0}, {"twice", 1001}, {"", 0}};
  // Names match without regard to case, and text from a tab onward is ignored. The compute has no
  // table column and gets number 1001, while an unknown or empty name gives 0 and not an error
  // code.
  for (const auto& c : names) EXPECT_EQ(gfApiGetColumnNumber(window, c.name), c.number) << c.name;
  EXPECT_EQ(gfApiGetColumnNumber(window, nullptr), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiGetColumnNumber(0, "n"), GF_API_BAD_ARGUMENT);
  // Indexed by column number, so the entry at 0 is only a filler.
  const int16_t classes[] = {0, 1, 2, 3, 4, 5, 10, 11, 12, 13};
  for (int16_t column = 1; column <= 9; ++column) EXPECT_EQ(gfApiGetColumnType(window, column), classes[column]);
  EXPECT_EQ(gfApiGetColumnType(window, 10), GF_API_BAD_COLUMN);
  // The compute's number works here too, and "n * 2" has the same class as column n.
  EXPECT_EQ(gfApiGetColumnType(window, 1001), 2);
  HWND blobs = control(compiled(
      "gridform(processing=1 units=1)\ndetail(height=20)\n"
      "table(column=(type=timestamp name=s dbname=\"t.s\") column=(type=blob name=p dbname=\"t.p\"))\n"));
  EXPECT_EQ(gfApiGetColumnType(blobs, 1), 1);
  EXPECT_EQ(gfApiGetColumnType(blobs, 2), GF_API_BAD_ARGUMENT);
}

TEST_F(ColumnApiTest, FormatBorderAndValidationAreSetAndReadBack) {
  HWND window = typedControl();
  char text[32] = "?";
  EXPECT_EQ(gfApiSetColumnFormat(window, kN, "0.000"), 0);
  EXPECT_EQ(gfApiGetColumnFormat(window, kN, text, sizeof text), 0);
  EXPECT_STREQ(text, "0.000");
  EXPECT_EQ(gfApiGetColumnFormatLength(window, kN), 5);
  EXPECT_EQ(described(window, "n.format"), "0.000");
  // The size counts the terminating zero: 3 bytes hold "0." and the call still succeeds.
  EXPECT_EQ(gfApiGetColumnFormat(window, kN, text, 3), 0);
  EXPECT_STREQ(text, "0.");
  EXPECT_EQ(gfApiSetColumnFormat(window, kD, "yyyy"), GF_API_BAD_COLUMN);  // no column object
  EXPECT_EQ(gfApiSetColumnFormat(window, kN, nullptr), GF_API_BAD_ARGUMENT);
  // The border goes through the control's private messages too.
  EXPECT_EQ(SendMessage(window, GFM_SETBORDERSTYLE, kN, MAKELONG(2, 0)), 0);
  EXPECT_EQ(SendMessage(window, GFM_GETBORDERSTYLE, kN, 0), 2);
  EXPECT_EQ(gfApiGetBorderStyle(window, kN), 2);
  EXPECT_EQ(described(window, "n.border"), "2");
  // Both refused styles leave the border at 2, as the read below shows.
  EXPECT_EQ(gfApiSetBorderStyle(window, 7, kN), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiSetBorderStyle(window, -1, kN), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiGetBorderStyle(window, kN), 2);
  // A rule that does not compile leaves the one before.
  EXPECT_EQ(gfApiGetValidationLength(window, kN), 0);
  EXPECT_EQ(gfApiSetValidation(window, kN, "n > 0"), 0);
  EXPECT_EQ(gfApiSetValidation(window, kN, "n >"), GF_API_NO_COMPILE);
  EXPECT_EQ(gfApiGetValidation(window, kN, text, sizeof text), 0);
  EXPECT_STREQ(text, "n > 0");
  EXPECT_EQ(gfApiGetValidationLength(window, kN), 5);
  EXPECT_EQ(described(window, "n.validation"), "n > 0");
  // An empty rule removes the validation, so the length drops from 5 back to 0.
  EXPECT_EQ(gfApiSetValidation(window, kN, ""), 0);
  EXPECT_EQ(gfApiGetValidationLength(window, kN), 0);
  EXPECT_EQ(gfApiSetValidation(window, 0, "1 = 1"), GF_API_BAD_COLUMN);
}

TEST_F(ColumnApiTest, CodeTableEntriesAreAppendedReplacedAndIndexed) {
  HWND window = typedControl();
  // A reference into the live record, so each later look at codeTable sees the table as the calls
  // have left it, including null after clearing.
  const TableColumn& column = recordOf(window)->table->columns[kC];
  // Reading from a column without a code table succeeds with an empty text.
  EXPECT_EQ(entry(window, kC, 1), "");
  EXPECT_EQ(gfApiSetCodeTableEntry(window, kC, "Yes\tY", 1), 0);
  EXPECT_EQ(gfApiSetCodeTableEntry(window, kC, "No\tN", 2), 0);
  // Without a tab the text serves as both display and data, which is why it reads back as "Maybe"
  // twice.
  EXPECT_EQ(gfApiSetCodeTableEntry(window, kC, "Maybe", 3), 0);
  ASSERT_NE(column.codeTable, nullptr);
  EXPECT_EQ(column.codeTable->displayIndex->bucketCount, 17);
  // An entry number past the end appends one entry.
  EXPECT_EQ(gfApiSetCodeTableEntry(window, kC, "Later\tL", 10), 0);
  // Three entries were there, so number 10 becomes entry 4 and leaves no gap.
  EXPECT_EQ(column.codeTable->count, 4);
  EXPECT_EQ(entry(window, kC, 4), "Later\tL");
  EXPECT_EQ(entry(window, kC, 3), "Maybe\tMaybe");
  // The length covers display, tab and data: "Yes", the tab and "Y" make 5.
  EXPECT_EQ(gfApiGetCodeTableEntryLength(window, kC, 1), 5);
  EXPECT_EQ(gfApiGetCodeTableEntryLength(window, kC, 9), 0);
  // A replaced entry leaves both indexes; the new texts are found.
  EXPECT_EQ(gfApiSetCodeTableEntry(window, kC, "Nope\tX", 2), 0);
  // The old data value must be gone from its index, or a lookup would still lead to the replaced
  // entry.
  EXPECT_EQ(gfCodeFindData(column.codeTable, "N"), nullptr);
  ASSERT_NE(gfCodeFindData(column.codeTable, "X"), nullptr);
  EXPECT_STREQ(gfCodeFindData(column.codeTable, "X")->display, "Nope");
  EXPECT_EQ(shHashFind(column.codeTable->displayIndex, "No"), nullptr);
  // Past 17 entries the indexes are rebuilt for the count.
  for (int16_t number = 5; number <= 18; ++number) {
    // Four entries exist, so numbers 5 to 18 each append one and the last makes 18, one more than
    // the 17 buckets.
    const std::string text = "e" + std::to_string(number);
    ASSERT_EQ(gfApiSetCodeTableEntry(window, kC, text.c_str(), number), 0);
  }
  EXPECT_EQ(column.codeTable->displayIndex->bucketCount, gfCtlHashPrime(18 + 117));
  EXPECT_NE(gfCodeFindData(column.codeTable, "e5"), nullptr);
  // An entry added before the rebuild must still be found after it.
  EXPECT_NE(gfCodeFindData(column.codeTable, "Y"), nullptr);
  char text[8];
  EXPECT_EQ(gfApiGetCodeTableEntry(window, kC, text, 300, 1), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiGetCodeTableEntry(window, kC, text, 8, 0), GF_API_BAD_ARGUMENT);
  // Four bytes hold "Yes" and the terminating zero, so the cut falls just before the tab.
  EXPECT_EQ(gfApiGetCodeTableEntry(window, kC, text, 4, 1), 0);
  EXPECT_STREQ(text, "Yes");
  EXPECT_EQ(gfApiSetCodeTableEntry(window, kC, nullptr, 1), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiSetCodeTableEntry(window, 0, "a", 1), GF_API_BAD_COLUMN);
  EXPECT_EQ(gfApiClearCodeTable(window, kC), 0);
  EXPECT_EQ(column.codeTable, nullptr);
  // With the table already gone, a second clearing is an error and not a silent success.
  EXPECT_EQ(gfApiClearCodeTable(window, kC), GF_API_BAD_COLUMN);
}

TEST_F(ColumnApiTest, TabOrderChangesMoveTheCurrentCell) {
  HWND window = typedControl();
  TableRecord* table = recordOf(window)->table;
  ASSERT_EQ(table->currentCellColumnCount, 3);
  // Row and column count from 0 here, so this is the second row and the second entry of the list
  // c, n, l.
  gfSetCurrentCell(recordOf(window), 1, 1, 0);  // the n column, second in the tab order
  ASSERT_EQ(table->currentColumn, 1);
  // Taking the current column out of the tab order moves the cell to the
  // first tab column of the same row.
  EXPECT_EQ(gfApiSetTabOrder(window, kN, 0, nullptr), 20);
  EXPECT_EQ(table->currentCellColumnCount, 2);
  EXPECT_EQ(table->currentRow, 1);
  ASSERT_GE(table->currentColumn, 0);
  EXPECT_EQ(objectAs<ColumnObject>(table->displayColumns[table->currentColumn])->columnId, kC);
  // Back in at the front: the current cell stays on its column.
  EXPECT_EQ(SendMessage(window, GFM_SETTABORDER, kN, MAKELONG(5, 0)), 0);
  // Sequence 5 sorts before c's 10, so the list becomes n, c, l. The current index has to go from
  // 0 to 1 for the cell to stay on c.
  EXPECT_EQ(table->currentCellColumnCount, 3);
  EXPECT_EQ(objectAs<ColumnObject>(table->displayColumns[0])->columnId, kN);
  EXPECT_EQ(objectAs<ColumnObject>(table->displayColumns[table->currentColumn])->columnId, kC);
  EXPECT_EQ(gfApiSetTabOrder(window, kN, 6, nullptr), 5);
  EXPECT_EQ(gfApiSetTabOrder(window, kN, -1, nullptr), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiSetTabOrder(window, kD, 5, nullptr), 0);  // no column object
  EXPECT_EQ(gfApiSetTabOrder(window, 99, 5, nullptr), GF_API_BAD_COLUMN);
  // With no column left in the tab order there is no current cell.
  gfApiSetTabOrder(window, kN, 0, nullptr);
  gfApiSetTabOrder(window, kC, 0, nullptr);
  gfApiSetTabOrder(window, kL, 0, nullptr);
  EXPECT_EQ(table->currentCellColumnCount, 0);
  EXPECT_EQ(table->currentColumn, -1);
}

TEST_F(ColumnApiTest, BandTextsNameEveryKindOfBand) {
  HWND window = control(compiled(
      "gridform(processing=0 units=1)\nheader(height=10)\nheader[2](height=10)\nsummary(height=10)\n"
      "footer(height=10)\ndetail(height=20)\n"
      "table(column=(type=long name=a dbname=\"t.a\") column=(type=long name=b dbname=\"t.b\"))\n"
      "group(level=1 by=(1) header.height=10 trailer.height=10)\n"
      "group(level=2 by=(2) header.height=10 trailer.height=10)\n"
      "column(band=detail name=a id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\")\n"
      "data(1, 1, 1, 2)\n"));
  ReportObject* report = recordOf(window);
  ASSERT_NE(report->groups, nullptr);
  ASSERT_NE(report->groups->next, nullptr);
  ASSERT_NE(report->header->next, nullptr);
  // A band that belongs to no list of the report is named like a null one.
  BandRecord other{};
  // The row goes in counted from 0 and comes out counted from 1, so 3 reads as 4. The first header
  // carries no number, and the one after it, written header[2] in the source, is called
  // "header[1]". Group bands carry their level after a dot.
  const struct {
    const BandRecord* band;
    const char* text;
  } cases[] = {
      {report->detail, "detail\t4"},
      {report->header, "header\t4"},
      {report->header->next, "header[1]\t4"},
      {report->footer, "footer\t4"},
      {report->summary, "summary\t4"},
      {report->groups->header, "header.1\t4"},
      {report->groups->next->header, "header.2\t4"},
      {report->groups->next->trailer, "trailer.2\t4"},
      {&other, "background\t4"},
      {nullptr, "background\t4"},
  };
  for (const auto& c : cases) {
    char text[32] = "";
    gfApiBandText(report, c.band, 3, text, sizeof text);
    EXPECT_STREQ(text, c.text);
  }
  char text[4] = "";
  // Four bytes hold three letters and the terminating zero.
  gfApiBandText(report, report->detail, 3, text, sizeof text);
  EXPECT_STREQ(text, "det");
}

TEST_F(ColumnApiTest, ThePointerFindsTheObjectAndBandUnderIt) {
  HWND window = typedControl();
  // With no header and details 20 high, y = 25 falls in the second row (20 to 40), and x = 70
  // falls in column n, which runs from 60 to 110.
  POINT point{70, 25};  // column n of the second row
  // The cursor is set in screen coordinates, while the point was chosen in the control's client
  // area.
  ClientToScreen(window, &point);
  SetCursorPos(point.x, point.y);
  char text[32] = "?";
  EXPECT_EQ(gfApiGetObjectAtPointer(window, text, sizeof text), 1);
  EXPECT_STREQ(text, "n\t2");
  EXPECT_EQ(gfApiGetBandAtPointer(window, text, sizeof text), 1);
  EXPECT_STREQ(text, "detail\t2");
  // The text is cut to one character, yet the result still says that an object was found.
  EXPECT_EQ(gfApiGetObjectAtPointer(window, text, 2), 1);
  EXPECT_STREQ(text, "n");
  EXPECT_EQ(gfApiGetObjectAtPointer(window, nullptr, 8), GF_API_BAD_ARGUMENT);
  // A point made relative to the object on its row.
  ReportObject* report = recordOf(window);
  RECT cell{};
  // gfRowObjectRect takes the row from 0 and gfApiPointToObject from 1, so 1 here and 2 below mean
  // the same row.
  ASSERT_EQ(gfRowObjectRect(report, &cell, 1, report->table->columns[kN].object, 0), 1);
  POINT inside{75, 30};
  EXPECT_EQ(gfApiPointToObject(window, "N", &inside, 2), 0);
  // The point is changed in place to an offset from the object's top left corner.
  EXPECT_EQ(inside.x, 75 - cell.left);
  EXPECT_EQ(inside.y, 30 - cell.top);
  EXPECT_EQ(gfApiPointToObject(window, "nothing", &inside, 1), GF_API_NULL);
  EXPECT_EQ(gfApiPointToObject(window, "n", nullptr, 1), GF_API_BAD_ARGUMENT);
}

TEST_F(ColumnApiTest, ObjectsMoveBetweenBands) {
  HWND window = typedControl();
  ReportObject* report = recordOf(window);
  // The compute is the last object in the report text, so it ends the detail band's list.
  ObjectRecord* twice = report->detail->lastObject;
  ASSERT_STREQ(twice->name, "twice");
  EXPECT_EQ(gfApiSetObjectBand(window, "Twice", "summary", 1), 0);
  EXPECT_EQ(twice->band, report->summary);
  EXPECT_EQ(report->summary->lastObject, twice);
  EXPECT_NE(report->detail->lastObject, twice);
  // A name that names no band relinks the object into its own band.
  EXPECT_EQ(gfApiSetObjectBand(window, "c", "summary", 0), 0);
  // The last argument picks the end of the band's list: 0 put c ahead of "twice", which was
  // already there, and 1 below puts it last.
  EXPECT_EQ(report->summary->firstObject->name, std::string("c"));
  EXPECT_EQ(gfApiSetObjectBand(window, "c", "nowhere", 1), 0);
  EXPECT_EQ(report->summary->lastObject->name, std::string("c"));
  EXPECT_EQ(gfApiSetObjectBand(window, "twice", "foreground", 1), 0);
  // The foreground band is reached only through the report's pointer, so it has to exist before
  // its list is read.
  ASSERT_NE(report->foreground, nullptr);
  EXPECT_EQ(report->foreground->firstObject, twice);
  EXPECT_EQ(report->summary->firstObject->name, std::string("c"));
  EXPECT_EQ(gfApiSetObjectBand(window, "missing", "detail", 0), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiOpenBlobItem(window, 1, kN, 1), GF_API_BAD_COLUMN);
  EXPECT_EQ(gfApiOpenBlobItem(window, 1, kD, 1), GF_API_BAD_ARGUMENT);
  // The same column gives GF_API_BAD_COLUMN on row 1, so the row is checked before the column's
  // type; the report has only two rows.
  EXPECT_EQ(gfApiOpenBlobItem(window, 3, kN, 1), GF_API_BAD_ROW);
}

}  // namespace
