// The Save-As dispatcher: the calls a driver receives and their order on
// every path, the exported columns and their names, the type codes and file
// names that choose a format or the dialog, the dialog's file types, and a
// failed save that leaves the old file as it was.
#include "files/save_as/save_as.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/query/query_mode.h"
#include "files/save_as/save_as_dialog.h"
#include "files/save_as/tests/save_as_fixture.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/commdlg/commdlg.h"
#include "platform/fault_points.h"
#include "platform/gdi/gdi.h"
#include "platform/responder.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/scripted_input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"

namespace {

// What the recording driver was called with, one text per call.
std::vector<std::string> calls;
int failAtCall = 0;  // 1-based call that answers 0; 0 never

// Must be called after the current call was added to `calls`, so that the list's size is that
// call's number counted from 1. With failAtCall 2, the call made right after open is the one that
// answers false.
bool answer() { return failAtCall == 0 || static_cast<int>(calls.size()) != failAtCall; }

// The address of `calls` serves as the driver's handle: it only has to be non-null, since the
// other recorders ignore it. Null tells the dispatcher that opening failed.
void* recordOpen(PoolHeap*, uint32_t, const char* fileName, int32_t rows, int16_t columns, uint16_t flags) {
  calls.push_back("open " + std::string(fileName) + " " + std::to_string(rows) + " " + std::to_string(columns) + " " +
                  std::to_string(flags));
  return answer() ? &calls : nullptr;
}

int recordColumn(void*, const char* name, uint16_t width, uint16_t kind) {
  calls.push_back("column " + std::string(name) + " " + std::to_string(width) + " " + std::to_string(kind));
  return answer();
}

// Records only whether a cell was null, because the stored form of the value differs by column
// kind and cannot be printed here.
int recordValue(void*, const void* value) {
  calls.push_back(value == nullptr ? "null" : "value");
  return answer();
}

// Can be made to fail like the other calls, which tests that a failing close fails the whole save.
int recordClose(void*) {
  calls.push_back("close");
  return answer();
}

const SaveAsDriver kRecorder = {recordOpen, recordColumn, recordValue, recordClose};

class SaveAsDispatchTest : public SaveAsTest {
 protected:
  // The recorder keeps its state in globals, so a list or failure left by one test would carry
  // over into the next without this reset.
  void SetUp() override {
    SaveAsTest::SetUp();
    calls.clear();
    failAtCall = 0;
  }

  // Builds the request by hand, so tests can run a driver directly, without gfSaveAs choosing one
  // or checking the name. The recorder never opens "rows.out"; the name only shows up in the
  // recorded text.
  SaveAsRequest requestFor(ReportObject* report, uint16_t flags = 0) {
    SaveAsRequest request{};
    request.heap = report->heap;
    request.tag = report->allocTag;
    std::strcpy(request.fileName, "rows.out");
    request.flags = flags;
    return request;
  }

  // Three exported columns around a timestamp and a blob, one of them with
  // neither a name nor a database name.
  ReportObject* mixedReport() {
    ReportObject* report = tableReport(
        {"column=(type=char(12) name=customer dbname=\"orders.customer\")",
         "column=(type=timestamp name=stamp dbname=\"stamp\")", "column=(type=long name=qty dbname=\"qty\")",
         "column=(type=blob name=picture dbname=\"p\")", "column=(type=decimal(3) name=amount dbname=\"amount\")"});
    // A column without any name, as a Modify CREATE of an unnamed column leaves it.
    report->table->columns[5].name = nullptr;
    // Columns are numbered from 1 in this array, so index 5 is the decimal column, the last of the
    // five. With both names gone, the driver has to be given a made-up one.
    report->table->columns[5].dbName = nullptr;
    return report;
  }
};

TEST_F(SaveAsDispatchTest, DriverSeesOpenHeadersOneValuePerCellAndClose) {
  ReportObject* report = mixedReport();
  addRow(report, {text(report, "Ann"), nullptr, longValue(report, 7), nullptr, decimal(report, "1.250")});
  addRow(report, {nullptr, nullptr, nullptr, nullptr, nullptr});
  ASSERT_TRUE(gfSaveAsRunDriver(report, kRecorder, requestFor(report, SAVEAS_HEADERS)));
  // Open gets 2 rows, 3 columns and flags 1. The timestamp and the blob are left out, yet the
  // unnamed column is called col_5 after its place in the table, not col_3 after its place in the
  // output. Two rows of three exported cells make six value calls: Ann, 7 and 1.250, then three
  // nulls.
  const std::vector<std::string> expected = {"open rows.out 2 3 1",
                                             "column customer 12 1",
                                             "column qty 8 2",
                                             "column col_5 3 6",
                                             "value",
                                             "value",
                                             "value",
                                             "null",
                                             "null",
                                             "null",
                                             "close"};
  EXPECT_EQ(calls, expected);
}

TEST_F(SaveAsDispatchTest, CloseFollowsEveryFailureAfterOpen) {
  ReportObject* report = mixedReport();
  addRow(report, {text(report, "Ann"), nullptr, longValue(report, 7), nullptr, nullptr});
  struct Case {
    int failAt;
    std::vector<std::string> calls;
  };
  // Call 1 is open, 2 to 4 are the columns, 5 to 7 the cells and 8 is close. If open fails there
  // is no handle, so close is not called. Failing call 6 stops at the second cell and goes
  // straight to close. Failing call 8 is close itself: everything was sent, but the run still
  // answers false.
  const Case cases[] = {
      {1, {"open rows.out 1 3 0"}},
      {2, {"open rows.out 1 3 0", "column customer 12 1", "close"}},
      {6,
       {"open rows.out 1 3 0", "column customer 12 1", "column qty 8 2", "column col_5 3 6", "value", "value",
        "close"}},
      {8,
       {"open rows.out 1 3 0", "column customer 12 1", "column qty 8 2", "column col_5 3 6", "value", "value", "null",
        "close"}},
  };
  for (const Case& each : cases) {
    calls.clear();
    failAtCall = each.failAt;
    EXPECT_FALSE(gfSaveAsRunDriver(report, kRecorder, requestFor(report))) << "failing call " << each.failAt;
    EXPECT_EQ(calls, each.calls) << "failing call " << each.failAt;
  }
}

TEST_F(SaveAsDispatchTest, ReportWithoutRowsStillOpensWritesHeadersAndCloses) {
  ReportObject* report = tableReport({"column=(type=char(5) name=a dbname=\"t.a\")"});
  ASSERT_TRUE(gfSaveAsRunDriver(report, kRecorder, requestFor(report, SAVEAS_HEADERS)));
  EXPECT_EQ(calls, (std::vector<std::string>{"open rows.out 0 1 1", "column a 5 1", "close"}));
  // The 0 is the row count, not a failure. The negative type asks for headers, so the file holds
  // the one header line.
  EXPECT_EQ(gfSaveAs(report, outputPath("empty.txt").c_str(), -SAVEAS_TEXT), 0);
  EXPECT_EQ(fileBytes("empty.txt"), (std::vector<uint8_t>{'a', '\r', '\n'}));
}

TEST_F(SaveAsDispatchTest, IntegersAndRealsReachTheDriverAsDoubles) {
  ReportObject* report =
      tableReport({"column=(type=long name=l dbname=\"l\")", "column=(type=ulong name=u dbname=\"u\")",
                   "column=(type=real name=r dbname=\"r\")"});
  // Too large for a signed 32-bit integer: the same bits read as signed would be -294967296, so
  // this value shows whether the ulong column is converted as unsigned.
  const uint32_t big = 4000000000u;
  const float real = 2.5f;
  addRow(report, {longValue(report, -3), longValue(report, static_cast<int32_t>(big)), nullptr});
  // The fixture has no maker for a 4-byte real, so the piece is allocated and filled here in the
  // same way.
  void* realValue = shPoolAlloc(report->heap, sizeof real, report->allocTag);
  std::memcpy(realValue, &real, sizeof real);
  addRow(report, {nullptr, nullptr, realValue});
  // Static because the lambda below becomes a plain function pointer and so cannot capture
  // anything. It is cleared in case the test runs more than once in a process.
  static std::vector<double> seen;
  seen.clear();
  const SaveAsDriver doubles = {recordOpen, recordColumn,
                                [](void*, const void* value) {
                                  // Stands for a null cell. None of the stored numbers is -1, so
                                  // the expected list tells nulls and values apart.
                                  double number = -1;
                                  if (value != nullptr) std::memcpy(&number, value, sizeof number);
                                  seen.push_back(number);
                                  return 1;
                                },
                                recordClose};
  ASSERT_TRUE(gfSaveAsRunDriver(report, doubles, requestFor(report)));
  EXPECT_EQ(seen, (std::vector<double>{-3.0, 4000000000.0, -1, -1, -1, 2.5}));
}

// The type codes and names of GFM_SAVEAS: which format is written, and
// when the dialog is asked for.
TEST_F(SaveAsDispatchTest, TypeCodesAndNamesChooseTheFormatOrTheDialog) {
  // Counts the dialogs and returns without choosing anything, so a save that asks ends with
  // SAVEAS_NO_FILE_CHOSEN.
  struct Person : Responder {
    int dialogs = 0;
    void dialog(HWND) override { ++dialogs; }
  } person;
  ScopedResponder scope(person);
  ReportObject* report = tableReport({"column=(type=char(5) name=a dbname=\"t.a\")"});
  addRow(report, {text(report, "x")});
  struct Case {
    int16_t type;
    const char* name;  // in the output directory; null for none
    int32_t result;
    int dialogs;
    std::string starts;  // the file's first bytes
  };
  // The sign of the type chooses headers: -SAVEAS_TEXT writes the line "a" before "x", SAVEAS_TEXT
  // only "x". Type 0 asks even though a name is given, and CSV asks because none is. The clipboard
  // needs no name and ignores one. The DIF title is the file name without its extension, "f" for
  // f.dif.
  const Case cases[] = {
      {-SAVEAS_TEXT, "a.txt", 1, 0, "a\r\nx\r\n"},
      {SAVEAS_TEXT, "b.txt", 1, 0, "x\r\n"},
      {0, "c.txt", SAVEAS_NO_FILE_CHOSEN, 1, ""},
      {SAVEAS_CSV, nullptr, SAVEAS_NO_FILE_CHOSEN, 1, ""},
      {SAVEAS_CLIPBOARD, nullptr, 1, 0, ""},
      {-SAVEAS_CLIPBOARD, "ignored.txt", 1, 0, ""},
      {16, "d.xls", 1, 0, std::string("\x09\x00\x04\x00\x02\x00\x10\x00", 8)},
      {SAVEAS_SQL, "e.sql", SAVEAS_FAILED, 0, ""},
      {SAVEAS_DIF, "f.dif", 1, 0, "TABLE\r\n0,1\r\n\"f\"\r\n"},
  };
  for (const Case& each : cases) {
    person.dialogs = 0;
    // Kept in a variable so that the pointer passed to gfSaveAs stays valid during the call. A
    // case without a name passes null rather than an empty text.
    const std::string path = each.name != nullptr ? outputPath(each.name) : "";
    EXPECT_EQ(gfSaveAs(report, each.name != nullptr ? path.c_str() : nullptr, each.type), each.result)
        << "type " << each.type;
    EXPECT_EQ(person.dialogs, each.dialogs) << "type " << each.type;
    // Has to come before the file is read: some of these cases have a null name, from which no
    // std::string may be made.
    if (each.starts.empty()) continue;
    const std::vector<uint8_t> bytes = fileBytes(each.name);
    // Compares no more bytes than the file has, so a file that is too short fails the comparison
    // instead of being read past its end.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(std::min(bytes.size(), each.starts.size()))),
              each.starts)
        << "type " << each.type;
  }
  EXPECT_FALSE(output.exists("ignored.txt")) << "the clipboard writes no file";
  // The result is the same as for a cancelled dialog, so the dialog count is what shows that
  // nobody was asked.
  report->modeFlags |= MODE_NO_MESSAGE_BOXES;
  person.dialogs = 0;
  EXPECT_EQ(gfSaveAs(report, nullptr, 0), SAVEAS_NO_FILE_CHOSEN);
  EXPECT_EQ(person.dialogs, 0) << "a report without dialogs never asks";
  EXPECT_EQ(gfSaveAs(report, std::string(256, 'n').c_str(), SAVEAS_TEXT), SAVEAS_FAILED) << "name too long";
}

TEST_F(SaveAsDispatchTest, MessageTakesASigned16BitType) {
  ReportObject* report = tableReport({"column=(type=char(5) name=a dbname=\"t.a\")"});
  addRow(report, {text(report, "x")});
  const std::string path = outputPath("m.txt");
  EXPECT_EQ(gfSaveAsMessage(report, 0xFFFE, reinterpret_cast<LPARAM>(path.c_str())), 1);
  EXPECT_EQ(output.read("m.txt"), "a\r\nx\r\n") << "wParam 0xFFFE is -2: text with headers";
  // Type 0 with a null lParam would bring up the dialog; the flag turns that into an immediate
  // answer.
  report->modeFlags |= MODE_NO_MESSAGE_BOXES;
  EXPECT_EQ(gfSaveAsMessage(report, 0, 0), SAVEAS_NO_FILE_CHOSEN);
}

TEST_F(SaveAsDispatchTest, QueryModeWritesTheDataRowsAndIsStillOnAfterwards) {
  ReportObject* report =
      tableReport({"column=(type=char(5) name=a dbname=\"t.a\")", "retrieve=\"select t.a from t\""});
  addRow(report, {text(report, "x")});
  // Query mode is switched on after the row was added. The save must still find that data row,
  // count it in its result and leave the mode flag set.
  ASSERT_EQ(gfQueryModeSwap(report, 0), 1);
  EXPECT_EQ(gfSaveAs(report, outputPath("q.txt").c_str(), SAVEAS_TEXT), 1);
  EXPECT_EQ(output.read("q.txt"), "x\r\n");
  EXPECT_NE(report->stateFlags & STATE_QUERY_MODE, 0u);
}

TEST_F(SaveAsDispatchTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  ReportObject* report = tableReport({"column=(type=char(200) name=a dbname=\"t.a\")"});
  for (int row = 0; row < 200; ++row) addRow(report, {text(report, std::string(150, 'r'))});
  output.write("rows.csv", "old rows\r\n");
  faultArm(FaultPoint::FileWrite, 1, -1);
  // The result is kept so that the fault can be switched off before anything is checked; the
  // second save below has to write normally.
  const int32_t result = gfSaveAs(report, outputPath("rows.csv").c_str(), SAVEAS_CSV);
  faultReset();
  EXPECT_EQ(result, SAVEAS_FAILED);
  EXPECT_EQ(output.read("rows.csv"), "old rows\r\n");
  EXPECT_EQ(outputFiles(), std::vector<std::string>{"rows.csv"});
  EXPECT_EQ(gfSaveAs(report, outputPath("rows.csv").c_str(), SAVEAS_CSV), 200);
  // Each line is 150 letters and a line end of 2 bytes, without quotes or a header: 200 times 152
  // is 30400 bytes.
  EXPECT_EQ(output.read("rows.csv").size(), 200u * 152u);
  EXPECT_EQ(outputFiles(), std::vector<std::string>{"rows.csv"});
}

TEST(SaveAsFilterTest, FilterIndexesMapToTypesAndBack) {
  struct Case {
    int index;
    int16_t type;
    uint16_t flags;
  };
  // Where a type has two entries, the second adds the headers bit, 1. The Excel5 pair also carries
  // 4, giving 4 and 5. Indexes 0 and 22 lie just outside the list and fall back to text with
  // headers, the same as index 16.
  const Case cases[] = {
      {1, SAVEAS_CSV, 0},       {2, SAVEAS_CSV, 1},   {3, SAVEAS_DBASE2, 0},       {4, SAVEAS_DBASE3, 0},
      {5, SAVEAS_DIF, 0},       {6, SAVEAS_EXCEL, 0}, {7, SAVEAS_EXCEL, 1},        {8, SAVEAS_EXCEL5, 4},
      {9, SAVEAS_EXCEL5, 5},    {10, SAVEAS_HTML, 0}, {11, SAVEAS_REPORT_FILE, 0}, {12, SAVEAS_SQL, 0},
      {13, SAVEAS_SYLK, 0},     {14, SAVEAS_SYLK, 1}, {15, SAVEAS_TEXT, 0},        {16, SAVEAS_TEXT, 1},
      {17, SAVEAS_WKS, 0},      {18, SAVEAS_WKS, 1},  {19, SAVEAS_WK1, 0},         {20, SAVEAS_WK1, 1},
      {21, SAVEAS_METAFILE, 0}, {0, SAVEAS_TEXT, 1},  {22, SAVEAS_TEXT, 1}};
  for (const Case& each : cases) {
    int16_t type = 0;
    uint16_t flags = 0;
    gfSaveAsTypeOfFilter(each.index, &type, &flags);
    EXPECT_EQ(type, each.type) << "index " << each.index;
    EXPECT_EQ(flags, each.flags) << "index " << each.index;
    // The way back is checked only inside the list: 0 and 22 gave text with headers, which maps to
    // 16 and not to the index they came from.
    if (each.index >= 1 && each.index <= 21) {
      EXPECT_EQ(gfSaveAsFilterIndex(type, (flags & SAVEAS_HEADERS) != 0), each.index) << "index " << each.index;
    }
  }
  // Neither the clipboard nor type 17 has an entry in the dialog's list, so both get index 16,
  // whatever the headers argument says.
  EXPECT_EQ(gfSaveAsFilterIndex(SAVEAS_CLIPBOARD, false), 16);
  EXPECT_EQ(gfSaveAsFilterIndex(17, true), 16);
  EXPECT_EQ(gfSaveAsFilterIndex(SAVEAS_DIF, true), 5) << "a type with one file type ignores the headers flag";
}

// The person picks "Excel5 with headers" and types a name without an
// extension: the workbook is written under the name with ".xls".
TEST_F(SaveAsDispatchTest, DialogChoiceSetsTypeHeadersAndTheTypesOwnExtension) {
  struct Person : Responder {
    std::string name;
    int initialIndex = -1;
    void dialog(HWND dialog) override {
      // The list box counts from 0 and the filter indexes from 1. Selecting 8 on the next line
      // therefore means filter index 9, Excel5 with headers.
      initialIndex = static_cast<int>(SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0)) + 1;
      SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, 8, 0);
      // Setting the selection from code sends no notification, so the change message a person's
      // click would cause is sent by hand. The control's id goes in wParam, its window and the
      // code in the two halves of lParam.
      SendMessage(dialog, WM_COMMAND, cmb1, MAKELPARAM(GetDlgItem(dialog, cmb1), CBN_SELCHANGE));
      userTypeInto(GetDlgItem(dialog, edt1), name);
      userPressButton(dialog, IDOK);
    }
  } person;
  person.name = outputPath("sales");
  ScopedResponder scope(person);
  ReportObject* report = tableReport({"column=(type=char(5) name=a dbname=\"t.a\")"});
  addRow(report, {text(report, "x")});
  SaveAsRequest request{};
  // The negative type asks for headers, so the dialog should open on index 2, the second CSV
  // entry.
  request.type = -SAVEAS_CSV;
  ASSERT_EQ(gfSaveAsFileDialog(report, 0, &request), 1);
  EXPECT_EQ(person.initialIndex, 2) << "CSV with headers is preselected";
  EXPECT_EQ(request.type, SAVEAS_EXCEL5);
  EXPECT_EQ(request.flags, SAVEAS_HEADERS | SAVEAS_NO_FILE);
  EXPECT_EQ(std::string(request.fileName), outputPath("sales.xls"));

  // Asks again, as no name is given, and the same person answers. The dialog's choice overrides
  // the text type passed in, so the file appears as sales.xls.
  EXPECT_EQ(gfSaveAs(report, nullptr, SAVEAS_TEXT), 1);
  EXPECT_TRUE(output.exists("sales.xls"));
}

TEST_F(SaveAsDispatchTest, HookPaintsButtonFaceAndLetsGoOnOk) {
  ReportObject* report = tableReport({"column=(type=char(5) name=a dbname=\"t.a\")"});
  // A plain static window takes the dialog's place: the hook is called directly, so no real file
  // dialog has to run.
  const HWND dialog = CreateWindow("static", "dialog", WS_POPUP, 0, 0, 100, 80, 0, 0, 0, nullptr);
  OPENFILENAME ofn{};
  // The hook gets its report through the custom data of the structure that WM_INITDIALOG passes in
  // lParam, and keeps its state as a window property, checked below.
  ofn.lCustData = reinterpret_cast<LPARAM>(report);
  EXPECT_EQ(GF_IMPORTDLGPROC(dialog, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&ofn)), 0u);
  EXPECT_NE(GetProp(dialog, "PIMPORTDLG"), 0);
  const HDC dc = GetDC(dialog);
  // The message carries the device context in wParam and, in the halves of lParam, the window and
  // the kind of control. The dialog and its static texts get the same brush; for an edit field the
  // hook answers 0 and leaves the colour to the default handling.
  const UINT brush = GF_IMPORTDLGPROC(dialog, WM_CTLCOLOR, dc, MAKELPARAM(dialog, CTLCOLOR_DLG));
  EXPECT_NE(brush, 0u);
  EXPECT_EQ(GF_IMPORTDLGPROC(dialog, WM_CTLCOLOR, dc, MAKELPARAM(dialog, CTLCOLOR_STATIC)), brush);
  EXPECT_EQ(GF_IMPORTDLGPROC(dialog, WM_CTLCOLOR, dc, MAKELPARAM(dialog, CTLCOLOR_EDIT)), 0u);
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
  ReleaseDC(dialog, dc);
  // Answering 0 lets the dialog go on and handle OK itself. The hook drops its state at this
  // point, so the property must be gone before the window is destroyed.
  EXPECT_EQ(GF_IMPORTDLGPROC(dialog, WM_COMMAND, IDOK, 0), 0u);
  EXPECT_EQ(GetProp(dialog, "PIMPORTDLG"), 0) << "the state is gone after OK";
  DestroyWindow(dialog);
}

TEST_F(SaveAsDispatchTest, CancelledDialogWritesNothing) {
  ReportObject* report = tableReport({"column=(type=char(5) name=a dbname=\"t.a\")"});
  // No responder is in scope here, so nobody picks a name and the dialog ends without one.
  EXPECT_EQ(gfSaveAs(report, nullptr, 0), SAVEAS_NO_FILE_CHOSEN);
  EXPECT_TRUE(outputFiles().empty());
}

}  // namespace
