// Creating control windows: the record a window adopts and the state the
// set-up leaves (flags, formats, masks, scroll bars, rows, current cell),
// the clock timer, the moves that settle the size, the classes, and the
// window-title path through real library files.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "control/child_windows/child_window_classes.h"
#include "control/notify/notify_parent.h"
#include "control/window/control_classes.h"
#include "control/window/control_create.h"
#include "control/window/control_messages.h"
#include "control/window/control_setup.h"
#include "control/window/control_style.h"
#include "control/window/layout_after_build.h"
#include "control/window/scroll_children.h"
#include "control/window/tests/control_window_fixture.h"
#include "control/window/title_path.h"
#include "files/library/library_manager.h"
#include "files/object_image/image_writer.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/messages/message_spy.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "runtime/containers/hash_table.h"

namespace {

using CreationTest = ControlWindowTest;

// Checks what creating a control leaves in its window and record, mostly by compiling a report
// from source text, handing it to the creation call and reading both back. A window takes over the
// report it is given, so the tests free only records that no window adopted. Things that pass by
// during or after creation, such as moves, timer ticks and windows that fail, are caught by a
// message spy or the parent's notification hook. The title tests write a report into a library
// file and let the control load it. The last tests alter a live record and run the rebuild steps
// again.
TEST_F(CreationTest, TheWindowAdoptsItsRecordAndKeepsTheStyle) {
  ReportObject* report = threeRows();
  const DWORD style = WS_CHILD | WS_VISIBLE | GFCS_LIVE_SCROLL;
  HWND window = control(report, style);
  ASSERT_NE(window, 0);
  EXPECT_EQ(recordOf(window), report);
  EXPECT_EQ(report->window, window);
  // The caller did not pass the two clip bits, so creation itself has to add them to the recorded
  // style.
  EXPECT_EQ(report->windowStyle, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);

  EXPECT_EQ(report->eventMask, 0xFFFFFFFFu);
  EXPECT_EQ(report->eventMaskA, 0xFFFF);
  EXPECT_EQ(report->eventMaskB, 0xFFFF);
  EXPECT_EQ(report->decimalSeparator, '.');
  EXPECT_EQ(report->controlFlags & (CTLFLAG_HEADLESS | CTLFLAG_NEW_SHELL), 0u) << "version 3.10, not headless";
  EXPECT_NE(report->defaultNumberFormat, nullptr);
  for (const auto& [plain, normal] : {std::pair{report->defaultDateTimeFormat, report->normalDateTimeFormat},
                                      std::pair{report->defaultDateFormat, report->normalDateFormat},
                                      std::pair{report->defaultTimeFormat, report->normalTimeFormat}}) {
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(normal, nullptr);
    EXPECT_NE(plain, normal) << "two copies";
  }
  EXPECT_NE(report->htmlTable, nullptr);
  ASSERT_NE(report->objectNames, nullptr);
  EXPECT_NE(shHashFind(report->objectNames, "name"), nullptr);
  EXPECT_EQ(report->stateFlags & STATE_SYNTAX_MODIFIED, 0u);

  ASSERT_EQ(report->table->primary.count, 3) << "the DATA rows moved into the primary buffer";
  EXPECT_EQ(report->table->dataRows, nullptr);
  EXPECT_EQ(report->table->dataRowCount, 0);
  // Rows count from 0 but columns from 1: (0, 2) is the name in the first row, (2, 2) the name in
  // the third.
  EXPECT_EQ(text(report, 0, 2), "a");
  EXPECT_EQ(text(report, 2, 2), "c");
  EXPECT_EQ(report->table->currentRow, 0) << "the first row is current";
}

// Each case gives one style bit and the marks it must leave. The drop-down bit brings the row
// highlight bit with it and so also indicator 1, while the nested bit turns mouse selection off
// but leaves the indicator at 0.
TEST_F(CreationTest, StyleBitsSetTheirMarks) {
  struct Case {
    DWORD style;
    uint32_t recordStyleBits;
    bool selectedMouse;
    int16_t indicator;
  };
  const Case cases[] = {
      {0, 0, true, 0},
      {GFCS_ROW_HIGHLIGHT, GFCS_ROW_HIGHLIGHT, false, 1},
      {GFCS_DROPDOWN_CHILD, GFCS_DROPDOWN_CHILD | GFCS_ROW_HIGHLIGHT, false, 1},
      {GFCS_NESTED_INSTANCE, GFCS_NESTED_INSTANCE, false, 0},
  };
  for (const Case& c : cases) {
    ReportObject* report = threeRows(" selected.mouse=yes");
    // Mouse selection is on before the window exists, so a cleared flag later can only come from
    // the creation.
    ASSERT_NE(report->stateFlags & STATE_SELECTED_MOUSE, 0u);
    HWND window = control(report, WS_CHILD | c.style);
    ASSERT_NE(window, 0);
    // The WS_ bits sit in the upper half of a window style, so the mask leaves just the control's
    // own bits.
    EXPECT_EQ(report->windowStyle & 0xFFFF, c.recordStyleBits) << c.style;
    EXPECT_EQ((report->stateFlags & STATE_SELECTED_MOUSE) != 0, c.selectedMouse) << c.style;
    EXPECT_EQ(report->indicatorType, c.indicator) << c.style;
    DestroyWindow(window);
  }
}

// Three rows of 20 pixels need 60 in a window 30 high, so the vertical bar gets a range. The
// columns end at 60 + 80 = 140, inside the width of 200, so the horizontal range stays at 0.
TEST_F(CreationTest, AHeadlessControlGetsNoScrollBarsAndNoCurrentCell) {
  ReportObject* shown = threeRows();
  HWND window = control(shown, WS_CHILD | WS_VSCROLL | WS_HSCROLL, 200, 30);
  int low = -1, high = -1;
  GetScrollRange(window, SB_VERT, &low, &high);
  EXPECT_EQ(high, 10000) << "the rows are higher than the window";
  GetScrollRange(window, SB_HORZ, &low, &high);
  EXPECT_EQ(high, 0);

  ReportObject* headless = threeRows();
  window = control(headless, WS_CHILD | GFCS_HEADLESS, 200, 30);
  ASSERT_NE(window, 0);
  EXPECT_NE(headless->controlFlags & CTLFLAG_HEADLESS, 0u);
  GetScrollRange(window, SB_VERT, &low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 0);
  // A headless control still takes its rows in, but none becomes current: -1, where a shown
  // control gets 0.
  EXPECT_EQ(headless->table->currentRow, -1);
  EXPECT_EQ(headless->table->primary.count, 3);
}

// A timer needs a clock object, here a compute that calls now(). An interval of 0 or none becomes
// 60000, and a longer one keeps its property while the timer runs at the cap: 90000 stays 90000 in
// the record, yet the first tick comes after 60000 ms. Without a clock object the property is
// stored and nothing ticks.
TEST_F(CreationTest, ClockObjectsStartTimerOneCappedAtAMinute) {
  struct Case {
    const char* interval;  // the gridform attribute, or "" for none
    bool clock;
    int32_t property;
    DWORD firstTick;  // ms after creation; 0: no timer
  };
  const Case cases[] = {
      {" timer_interval=0", true, 60000, 60000},
      {"", true, 60000, 60000},
      {" timer_interval=90000", true, 90000, 60000},
      {" timer_interval=1500", true, 1500, 1500},
      {" timer_interval=1500", false, 1500, 0},
  };
  for (const Case& c : cases) {
    std::string extra = c.interval;
    ReportObject* report = c.clock ? compiled("gridform(processing=0 units=1" + extra +
                                              ")\ndetail(height=20)\n"
                                              "compute(band=detail name=stamp x=\"0\" y=\"0\" width=\"90\" "
                                              "height=\"20\" expression=\"now()\")\n")
                                   : threeRows(extra);
    ASSERT_NE(report, nullptr);
    std::vector<DWORD> ticks;
    HWND window = control(report);
    const DWORD start = GetTickCount();
    MessageSpy previous = setMessageSpy([&](const MessageEvent& event) {
      if (event.hwnd == window && event.message == WM_TIMER && event.wParam == 1) ticks.push_back(GetTickCount() - start);
    });
    // 130 steps of 500 ms make 65 seconds, just past the one-minute cap. Each expected first tick
    // is a multiple of 500, and pumping after every step stamps a tick with the step in which it
    // fell due.
    for (int step = 0; step < 130; ++step) {
      clockAdvance(500);
      pump();
    }
    // The spy refers to locals of this round, so the earlier one is put back before they go out of
    // scope.
    setMessageSpy(previous);
    EXPECT_EQ(report->timerInterval, c.property) << extra;
    if (c.firstTick == 0) {
      EXPECT_TRUE(ticks.empty()) << extra;
    } else {
      ASSERT_FALSE(ticks.empty()) << extra;
      EXPECT_EQ(ticks.front(), c.firstTick) << extra;
    }
    DestroyWindow(window);
  }
}

// A control with a definite size is moved twice, first 5 pixels wider and then back, so 200 gives
// widths 205 and 200. A zero in either dimension or a default width leaves the size open, and no
// move may follow.
TEST_F(CreationTest, TheSizeIsSettledByTwoMovesUnlessItIsLeftOpen) {
  struct Case {
    int width, height;
    std::vector<int> widths;  // of the window's moves after its creation
  };
  const Case cases[] = {
      {200, 100, {205, 200}},
      {0, 100, {}},
      {200, 0, {}},
      {CW_USEDEFAULT, 100, {}},
  };
  for (const Case& c : cases) {
    ReportObject* report = threeRows();
    std::vector<int> widths;
    HWND created = 0;
    MessageSpy previous = setMessageSpy([&](const MessageEvent& event) {
      // The handle is needed before the creation call returns it, so the spy takes it from the
      // first WM_CREATE that is not the parent's and counts moves from there on.
      if (event.message == WM_CREATE && event.hwnd != parent && created == 0) created = event.hwnd;
      if (created != 0 && event.hwnd == created && event.message == WM_WINDOWPOSCHANGED) {
        // The WINDOWPOS is only valid while the message is handled, so the width is copied out at
        // once.
        widths.push_back(reinterpret_cast<const WINDOWPOS*>(event.lParam)->cx);
      }
    });
    HWND window = control(report, WS_CHILD, c.width, c.height);
    setMessageSpy(previous);
    ASSERT_NE(window, 0);
    EXPECT_EQ(widths, c.widths) << c.width << "x" << c.height;
    DestroyWindow(window);
  }
}

// Destroying answers 0 for null and 1 for a record it freed, here one that never had a window.
TEST_F(CreationTest, ANullReportMakesNoWindowAndAWindowlessRecordIsFreed) {
  EXPECT_EQ(control(nullptr), 0);
  EXPECT_EQ(gfCtlDestroyObject(nullptr), 0);
  EXPECT_EQ(gfCtlDestroyObject(threeRows()), 1);
}

// A host that destroys the control during a notification of its set-up:
// the creation fails and the report is the creator's again, freed once by
// the creator (the sanitizer build watches for a second free).
TEST_F(CreationTest, AControlDestroyedWhileItIsMadeHandsTheReportBack) {
  ReportObject* report = threeRows();
  HWND destroyed = 0;
  onNotification = [&](HWND control, uint16_t) -> LRESULT {
    // Acts on the first notification only, so that later ones, including those sent while the
    // window goes down, do not destroy it again. The handle is kept for the checks after the call.
    if (destroyed == 0) {
      destroyed = control;
      DestroyWindow(control);
    }
    return 0;
  };
  EXPECT_EQ(gfCreateControlWindow(nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, parent, 0, 0, report), 0);
  ASSERT_NE(destroyed, 0) << "the set-up notified the host";
  EXPECT_FALSE(IsWindow(destroyed));
  EXPECT_EQ(report->catchBuffer, nullptr) << "no catch point of the creation is left behind";
  EXPECT_EQ(gfCtlDestroyObject(report), 1);
  // The hook is static and refers to a local of this test, so it is dropped before that local
  // goes.
  onNotification = nullptr;
}

// The list box names carry one style bit more than the others, 0x0800. All five classes reserve
// extra window bytes for one pointer, the place from which recordOf reads the record.
TEST_F(CreationTest, TheClassesAreRegisteredUnderEveryName) {
  struct Case {
    const char* name;
    UINT style;
  };
  const Case cases[] = {{kControlClass, 0x400B},
                        {kListBoxClass, 0x480B},
                        {kListBoxShortClass, 0x480B},
                        {kStaticClass, 0x400B},
                        {kStaticShortClass, 0x400B}};
  for (const Case& c : cases) {
    WNDCLASS info{};
    ASSERT_TRUE(GetClassInfo(0, c.name, &info)) << c.name;
    EXPECT_EQ(info.style, c.style) << c.name;
    EXPECT_EQ(info.cbWndExtra, static_cast<int>(sizeof(void*))) << c.name;
  }
  gfCtlLibExit();
  WNDCLASS gone{};
  EXPECT_FALSE(GetClassInfo(0, kControlClass, &gone));
  // The fixture's destructor calls gfCtlLibExit itself, so the library is started again to keep
  // the two calls paired.
  gfCtlLibInit(0);
}

// The keywords "gfo" and "typ" stand for library names only in lower case; "GFO" is taken as a
// library of that name. A missing closing parenthesis is accepted, and the first one ends the
// object, so "lib.pbl(a)b)" gives "a". Longer parts are cut, the library at 255 characters and the
// object at 127.
TEST(WindowTitle, SplitsIntoLibraryAndObject) {
  struct Case {
    std::string title, library, object;
  };
  const std::string longName(200, 'n');
  const Case cases[] = {
      {"gfo(orders)", "ztgfo60w.dll", "orders"},
      {"typ", "zttyp60w.dll", ""},
      {"GFO(orders)", "GFO", "orders"},
      {"/lib/reports.pbl(orders", "/lib/reports.pbl", "orders"},
      {"lib.pbl(a)b)", "lib.pbl", "a"},
      {"lib.pbl(" + longName + ")", "lib.pbl", longName.substr(0, 127)},
      {std::string(300, 'x'), std::string(255, 'x'), ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const WindowTitleParts parts = gfWinParseTitle(c.title.c_str());
    EXPECT_EQ(parts.library, c.library) << c.title;
    EXPECT_EQ(parts.object, c.object) << c.title;
  }
}

// Adds library files on disk to the fixture: `library` stores a compiled report as an entry, and
// `byTitle` makes a window that has to load it from there.
class TitlePathTest : public ControlWindowTest {
 protected:
  TitlePathTest() {
    // The directory list is not tied to a test object, so it is emptied before this test's
    // directory is added and again at the end; otherwise one test's entry would still be there for
    // the next.
    untrustedClearDirectories();
    untrustedAllowDirectory(directory.path());
  }
  ~TitlePathTest() override { untrustedClearDirectories(); }

  // A library file `name` in the test's directory holding `report` as entry
  // `entry`; its path.
  std::string library(const std::string& name, ReportObject* report, const char* entry) {
    const std::string path = directory.file(name);
    EXPECT_EQ(lmCreateLibrary(path.c_str(), nullptr), 0);
    ImageWriter writer;
    gfBuildObjectImage(&writer, report);
    EXPECT_EQ(gfWriteLibraryImage(&writer, path.c_str(), entry), 1);
    // No window adopted this record and its image is now in the file, so it is freed here; callers
    // must not use `report` afterwards.
    gfCtlDestroyObject(report);
    return path;
  }

  // A control made by title alone: `parameter` is the creation parameter.
  HWND byTitle(const std::string& title, void* parameter = nullptr, DWORD style = WS_CHILD) {
    // Goes straight to CreateWindow instead of gfCreateControlWindow, so the title and an
    // arbitrary creation parameter reach the control as they are.
    return CreateWindow(kControlClass, title.c_str(), style, 0, 0, 200, 100, parent, 0, 0, parameter);
  }

  // Built before the constructor's body, which already needs its path, and destroyed before the
  // base fixture takes the windows down.
  TemporaryDirectory directory;
};

// The entry is stored as "orders.gfo" but the title says only "orders", so the load has to work
// without the extension.
TEST_F(TitlePathTest, TheTitleNamesTheLibraryAndTheObject) {
  const std::string path = library("reports.pbl", threeRows(), "orders.gfo");
  HWND window = byTitle(path + "(orders)");
  ASSERT_NE(window, 0);
  ReportObject* report = recordOf(window);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->table->primary.count, 3);
  ASSERT_EQ(report->libraryCount, 1);
  // AnsiLower works in place, so the expected text is made from a copy and `path` stays as it is
  // for the titles below.
  std::string lower = path;
  AnsiLower(lower.data());
  EXPECT_EQ(report->libraries[0], lower) << "lower-cased, and found whatever the case on disk";

  char garbage[8] = "zgx";
  EXPECT_NE(byTitle(path + "(orders)", garbage), 0) << "a parameter that is no record is ignored";
  ReportObject* ignored = threeRows();
  HWND fromTitle = byTitle(path + "(orders)", ignored, WS_CHILD | GFCS_REPORT_FROM_TITLE);
  ASSERT_NE(fromTitle, 0);
  EXPECT_NE(recordOf(fromTitle), ignored) << "style 0x0080 takes the title";
  // The style bit made the control pass over this valid record, so it still belongs to the test.
  gfCtlDestroyObject(ignored);
}

// "gfo" becomes "ztgfo60w.dll", a name without a directory, so the test makes the temporary
// directory the current one while the window is created.
TEST_F(TitlePathTest, TheKeywordGfoNamesTheProductLibrary) {
  library("ztgfo60w.dll", threeRows(), "orders.gfo");
  const std::string previous = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(directory.path().c_str()), 0);
  HWND window = byTitle("gfo(orders)");
  // Changed back before the window is checked, because a failed ASSERT leaves the test at once and
  // later tests would run in the wrong directory.
  ASSERT_EQ(chdir(previous.c_str()), 0);
  ASSERT_NE(window, 0);
  ASSERT_NE(recordOf(window), nullptr);
  // The record keeps the bare name, not the full path of the file that was found.
  EXPECT_STREQ(recordOf(window)->libraries[0], "ztgfo60w.dll");
}

// Three ways to fail: an entry the library lacks, a file that does not exist and an empty title.
// In each the window exists for a moment, since WM_CREATE is seen, and must be gone when creation
// returns 0.
TEST_F(TitlePathTest, AFailedTitleLoadFailsTheCreation) {
  const std::string path = library("reports.pbl", threeRows(), "orders.gfo");
  for (const std::string& title : {path + "(nobody)", directory.file("missing.pbl") + "(orders)", std::string()}) {
    HWND made = 0;
    MessageSpy previous = setMessageSpy([&](const MessageEvent& event) {
      if (event.message == WM_CREATE && event.hwnd != parent) made = event.hwnd;
    });
    EXPECT_EQ(byTitle(title), 0) << title;
    setMessageSpy(previous);
    // Without this the next check could pass for the wrong reason, since IsWindow is false for a
    // zero handle too.
    ASSERT_NE(made, 0);
    EXPECT_FALSE(IsWindow(made)) << "no record-less window is left behind: " << title;
  }
}

TEST_F(TitlePathTest, OutsideTheDialogEditorAnEmptyTitleReportPostsNoRows) {
  ReportObject* empty = compiled(
      "gridform(processing=1 units=1)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\"))\n");
  const std::string path = library("empty.pbl", empty, "empty.gfo");
  HWND window = byTitle(path + "(empty)");
  ASSERT_NE(window, 0);
  EXPECT_FALSE(gfWinUnderDialogEditor(window));
  // Rows that were posted would arrive only when the queue runs, so a count of 0 taken before this
  // would prove nothing.
  pump();
  EXPECT_EQ(recordOf(window)->table->primary.count, 0);
}

}  // namespace

namespace {

// Takes one control through three styles: all five children, then no vertical bar and filler, then
// none at all.
TEST_F(CreationTest, ScrollBarChildrenFollowTheStyle) {
  ReportObject* report = threeRows();
  HWND window = control(report, WS_CHILD | WS_VSCROLL | GFCS_SCROLL_CHILDREN);
  ASSERT_NE(window, 0);
  EXPECT_NE(report->windowStyle & WS_HSCROLL, 0u) << "the style bit adds the horizontal bar";
  for (int id = GF_CHILD_HSCROLL_LEFT; id <= GF_CHILD_SIZE_BOX; ++id) {
    HWND child = GetDlgItem(window, id);
    ASSERT_NE(child, 0) << id;
    EXPECT_FALSE(IsWindowVisible(child)) << id;
  }
  char name[16] = {};
  GetClassName(GetDlgItem(window, GF_CHILD_SPLIT_BOX), name, sizeof name);
  EXPECT_STRCASEEQ(name, "STATIC");
  const HWND left = GetDlgItem(window, GF_CHILD_HSCROLL_LEFT);

  // The bit is cleared in the record rather than in the window, because gfWinMakeScrollChildren
  // reads the style from there.
  report->windowStyle &= ~WS_VSCROLL;
  gfWinMakeScrollChildren(report);
  EXPECT_EQ(GetDlgItem(window, GF_CHILD_HSCROLL_LEFT), left) << "kept, not made again";
  EXPECT_EQ(GetDlgItem(window, GF_CHILD_VSCROLL), 0);
  EXPECT_EQ(GetDlgItem(window, GF_CHILD_SIZE_BOX), 0);

  // Any value but 0 will do; it makes the reset checked below visible.
  report->splitX = 40;
  report->windowStyle &= ~GFCS_SCROLL_CHILDREN;
  gfWinMakeScrollChildren(report);
  for (int id = GF_CHILD_HSCROLL_LEFT; id <= GF_CHILD_SIZE_BOX; ++id) EXPECT_EQ(GetDlgItem(window, id), 0) << id;
  EXPECT_EQ(report->splitX, 0);
}

TEST_F(CreationTest, ARebuildIndexesTheObjectsAgain) {
  ReportObject* report = threeRows();
  HWND window = control(report);
  ObjectRecord* name = static_cast<ObjectRecord*>(shHashFind(report->objectNames, "name"));
  ASSERT_NE(name, nullptr);
  // Same length, other case, so the text fits in place and only the rebuild can bring the
  // lower-case name back.
  std::strcpy(name->name, "NAME");
  // Row 2 is a real row, the last of three, so the -1 found later comes from the rebuild.
  report->table->currentRow = 2;
  EXPECT_EQ(SendMessage(window, GFM_REBUILD, 0, 0), 0);
  EXPECT_STREQ(name->name, "name") << "lower-cased again";
  EXPECT_EQ(shHashFind(report->objectNames, "name"), name);
  EXPECT_EQ(report->table->currentRow, -1);
  EXPECT_EQ(gfLayoutIndexBandObjects(report), 2) << "two column objects";
}

TEST_F(CreationTest, ANotificationWithoutACatchPointAnswersMinusOneWhenTheHostDestroysTheControl) {
  ReportObject* report = threeRows();
  HWND window = control(report);
  // Without a catch buffer gfNotifyParent has nowhere to unwind to, so it must return an answer to
  // its caller.
  report->catchBuffer = nullptr;
  onNotification = [](HWND control, uint16_t) -> LRESULT {
    DestroyWindow(control);
    return 4;
  };
  // The report belonged to the window, so after this call only the window handle is looked at.
  EXPECT_EQ(gfNotifyParent(report, GFN_NCHITTEST), -1) << "the host's answer died with the control";
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
