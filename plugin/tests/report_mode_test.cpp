// Report mode as a browser drives it: a report file shown with its rows, a
// library entry shown without saved rows, the window's style, place and
// later sizes, the refusals that show nothing, rows that fail to load, and
// the stop.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "control/api/column_attrs.h"
#include "control/api/item_setters.h"
#include "control/window/control_messages.h"
#include "files/library/library_manager.h"
#include "files/object_image/image_writer.h"
#include "files/report_file/report_file_layout.h"
#include "files/storage/storage_roots.h"
#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "plugin/library_entry.h"
#include "plugin/plugin_instance.h"
#include "plugin/report/report_mode.h"
#include "plugin/tests/browser_fixture.h"
#include "props/describe.h"
#include "props/modify_result.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Shows report files and library entries through report mode and questions the window that
// results. Most tests use showReportStream, which makes an instance, gives it the page's window
// and delivers the file; that arrival starts the report, and its child window then answers for
// rows, style and size. openReport skips the instance and calls the start routine directly. The
// list of allowed directories is shared by the process, so the fixture builds it before each test
// and empties it afterwards.
const std::string kSampleFile = std::string(GF_TESTDATA) + "/files/sample.gfr";
// The sample's ten saved rows, less the one its filter (amount > 0) hides.
constexpr LRESULT kSampleRowsShown = 9;

// A report without rows of its own, for library entries.
const char kLibraryReport[] =
    "release 6;\r\n"
    "detail(height=20)\r\n"
    "table(column=(type=char(20) name=city dbname=\"t.city\"))\r\n"
    "column(name=city band=detail id=1 x=\"0\" y=\"0\" width=\"100\" height=\"20\")\r\n";

class ReportModeTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    // Cleared first, so exactly the two directories below are allowed, whatever ran before.
    untrustedClearDirectories();
    untrustedAllowDirectory(files_.path());
    untrustedAllowDirectory(std::string(GF_TESTDATA) + "/files");
  }
  void TearDown() override {
    // The base ends the instance first, while the directories are still allowed.
    BrowserTest::TearDown();
    untrustedClearDirectories();
  }

  ZTNETSCAPEPLUGIN* record() { return static_cast<ZTNETSCAPEPLUGIN*>(instance_.pdata); }
  // Gives 0 without a record too, so it can be asked after an instance has ended.
  HWND child() { return record() ? record()->childWindow : 0; }
  static RECT placeOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
  }

  // A library `name` in the test's directory whose entry `entry` is the
  // compiled kLibraryReport; its path.
  std::string libraryFile(const std::string& name, const char* entry) {
    const std::string path = files_.file(name);
    EXPECT_EQ(lmCreateLibrary(path.c_str(), nullptr), 0);
    ReportObject* report = gfCompile(kLibraryReport, nullptr, nullptr);
    // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that returns
    // void.
    EXPECT_NE(report, nullptr);
    ImageWriter writer;
    gfBuildObjectImage(&writer, report);
    EXPECT_EQ(gfWriteLibraryImage(&writer, path.c_str(), entry), 1);
    // The report's pool is destroyed last, since the image is built and written from the report.
    shPoolDestroy(report->heap);
    return path;
  }

  // A flat report file `name` holding the given streams; its path.
  std::string reportFile(const std::string& name, const std::vector<std::pair<const char*, std::string>>& streams) {
    const std::string path = files_.file(name);
    // Creating replaces a file of the same name, so a test may write one name several times.
    constexpr DWORD kCreate = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE;
    IStorage* root = nullptr;
    EXPECT_EQ(stgCreateFlat(path.c_str(), kCreate, 0, &root), S_OK);
    for (const auto& [element, bytes] : streams) {
      IStream* stream = nullptr;
      EXPECT_EQ(root->CreateStream(element, kCreate, 0, 0, &stream), S_OK);
      ULONG written = 0;
      stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
      // Each stream is released before the next is made, and the storage itself last, so the file
      // is complete when its path is returned.
      stream->Release();
    }
    root->Release();
    return path;
  }

  // Shows `file` as the page's own report stream in a 320 x 200 window.
  void showReportStream(const std::string& file, const std::vector<std::pair<std::string, std::string>>& parameters = {
                                                     {"GRIDFORM", "yes"}}) {
    // A failure here leaves this helper but not the test that called it, so callers check the
    // child window themselves before using it.
    ASSERT_EQ(newInstance(parameters, NP_REPORT_MIME_TYPE), NPERR_NO_ERROR);
    setWindow(page_, 320, 200);
    deliverFile(file, NP_REPORT_MIME_TYPE);
  }
};

TEST_F(ReportModeTest, AReportFileFillsTheBrowsersWindowWithItsRows) {
  showReportStream(kSampleFile);
  HWND window = child();
  ASSERT_TRUE(IsWindow(window));
  char className[32] = "";
  GetClassName(window, className, sizeof className);
  EXPECT_STREQ(className, "ztgfg60");
  EXPECT_EQ(GetParent(window), page_);
  // A child, shown, clipping, with a border; its scroll bars come and go
  // with what the report needs.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & 0xFF800000u, 0x56800000u);
  RECT place = placeOf(window);
  // The report must start at the page's client corner, inside its frame and caption. That corner
  // is turned into screen coordinates because GetWindowRect reports those.
  POINT origin{0, 0};
  ClientToScreen(page_, &origin);
  EXPECT_EQ(place.left, origin.x);
  EXPECT_EQ(place.top, origin.y);
  EXPECT_EQ(place.right - place.left, 320);
  EXPECT_EQ(place.bottom - place.top, 200);
  EXPECT_EQ(SendMessage(window, GFM_ROWCOUNT, 0, 0), kSampleRowsShown);
  EXPECT_TRUE(boxes_.boxes.empty());
  EXPECT_EQ(record()->session, nullptr) << "report mode writes no session";
  // The control keeps the address of its report object in the first window long, which gives tests
  // a way to the model behind the window.
  const auto* report = reinterpret_cast<const ReportObject*>(GetWindowLong(window, 0));
  EXPECT_NE(report->untrustedContent, 0) << "the report came from the page";
}

// Describe's answer to `request` for the control of `window`.
std::string described(HWND window, const std::string& request) {
  // The answer belongs to the control and goes back through gfModFreeResult, so its text is copied
  // first. A null answer becomes "<null>", which keeps it apart from an empty one.
  char* answer = gfDescribe(window, request.c_str());
  const std::string text = answer ? answer : "<null>";
  if (answer) gfModFreeResult(window, answer);
  return text;
}

// The shipped sample is a report a person can edit: its columns stand in a
// tab order, its repeated customers are left blank by a sparse list of
// objects that exist, and its amount has a rule that refuses amounts at or
// below zero and of a million or more.
TEST_F(ReportModeTest, TheSampleFileCanBeEditedAndItsAmountRuleRefusesBadAmounts) {
  showReportStream(kSampleFile);
  HWND window = child();
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(described(window, "customer_c.tabsequence"), "10");
  EXPECT_EQ(described(window, "amount_c.tabsequence"), "20");
  EXPECT_EQ(described(window, "ordered_c.tabsequence"), "30");
  const auto* report = reinterpret_cast<const ReportObject*>(GetWindowLong(window, 0));
  EXPECT_EQ(report->sparseObjectCount, 1) << "the sparse list names customer_c";

  constexpr int16_t kAmount = 3;
  char rule[128] = "";
  // The rule is read back as text and evaluated as an expression for row 1, so the test judges the
  // rule stored in the file and not a copy of it.
  ASSERT_EQ(gfApiGetValidation(window, kAmount, rule, sizeof rule), 0);
  ASSERT_NE(rule[0], '\0') << "the amount has a rule";
  const struct {
    double amount;
    const char* passes;
  } cases[] = {{10.5, "true"}, {999999.99, "true"}, {0, "false"}, {-5, "false"}, {1000000, "false"}};
  for (const auto& each : cases) {
    // Storing does not apply the rule: even -5 is accepted with 0 here. Just the evaluation that
    // follows tells good amounts from bad.
    ASSERT_EQ(gfApiSetItemNumber(window, 1, kAmount, &each.amount), 0);
    EXPECT_EQ(described(window, std::string("evaluate('") + rule + "', 1)"), each.passes) << each.amount;
  }
}

TEST_F(ReportModeTest, TheReportFollowsTheBrowsersLaterSizes) {
  showReportStream(kSampleFile);
  HWND window = child();
  ASSERT_TRUE(IsWindow(window));
  setWindow(page_, 500, 360);
  EXPECT_EQ(child(), window) << "resized, not started again";
  RECT place = placeOf(window);
  EXPECT_EQ(place.right - place.left, 500);
  EXPECT_EQ(place.bottom - place.top, 360);
  // The rows must survive the resize, which also rules out a report loaded afresh without them.
  EXPECT_EQ(SendMessage(window, GFM_ROWCOUNT, 0, 0), kSampleRowsShown);
}

TEST_F(ReportModeTest, AnObjectNameBuildsTheLibraryEntryAndLoadsNoSavedRows) {
  const std::string library = libraryFile("reports.pbl", "cities.gfo");
  // OBJECT gives the name without the entry's .gfo ending, and LIBRARY makes the instance wait for
  // a second file.
  ASSERT_EQ(newInstance({{"GRIDFORM", "yes"}, {"OBJECT", "cities"}, {"LIBRARY", "reports.pbl"}}, NP_REPORT_MIME_TYPE),
            NPERR_NO_ERROR);
  setWindow(page_, 300, 150);
  deliverFile(kSampleFile, NP_REPORT_MIME_TYPE);  // the page's own stream, with saved rows
  EXPECT_EQ(child(), 0) << "the library has not arrived";
  deliverFile(library);
  HWND window = child();
  ASSERT_TRUE(IsWindow(window));
  // The sample delivered with the page has saved rows, so a count of 0 shows that they were not
  // loaded into the library's report.
  EXPECT_EQ(SendMessage(window, GFM_ROWCOUNT, 0, 0), 0);
  EXPECT_TRUE(boxes_.boxes.empty());
  EXPECT_NE(reinterpret_cast<const ReportObject*>(GetWindowLong(window, 0))->untrustedContent, 0);
}

// A report that cannot be had shows nothing, not even part of itself, and
// the user is told why in a box owned by the page.
TEST_F(ReportModeTest, NoReportShowsNothingAndABoxSaysWhy) {
  const std::string library = libraryFile("reports.pbl", "cities.gfo");
  const std::string notAReport = files_.file("notes.gfr");
  std::ofstream(notAReport) << "plain text, not a report file";
  // Holds a data stream but nothing to build a report from.
  const std::string noObject = reportFile("empty.gfr", {{kDataStream, "rows"}});
  std::ifstream in(kSampleFile, std::ios::binary);
  const std::string sample{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string shortByOne = files_.file("short.gfr");
  // The unnamed stream closes at the end of the statement, so the shortened file is fully on disk
  // before it is delivered.
  std::ofstream(shortByOne, std::ios::binary) << sample.substr(0, sample.size() - 1);
  const std::string half = files_.file("half.gfr");
  std::ofstream(half, std::ios::binary) << sample.substr(0, sample.size() / 2);
  std::ifstream compoundIn(std::string(GF_TESTDATA) + "/files/sample_compound.gfr", std::ios::binary);
  const std::string compound{std::istreambuf_iterator<char>(compoundIn), std::istreambuf_iterator<char>()};
  const std::string compoundShort = files_.file("compound.gfr");
  // The same cut for the compound form of the sample, so that both file forms are tested for a
  // single missing byte.
  std::ofstream(compoundShort, std::ios::binary) << compound.substr(0, compound.size() - 1);
  const std::string unreadable = " could not be read: it is missing, damaged or not a report file.";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> parameters;
    std::vector<std::string> files;
    std::string box;
  };
  const Case cases[] = {
      {"a file that is no report file", {{"GRIDFORM", "yes"}}, {notAReport}, "The report file notes.gfr" + unreadable},
      {"a file without an object stream", {{"GRIDFORM", "yes"}}, {noObject}, "The report file empty.gfr" + unreadable},
      {"a missing file", {{"GRIDFORM", "yes"}}, {files_.file("gone.gfr")}, "The report file gone.gfr" + unreadable},
      {"a report file cut short by one byte", {{"GRIDFORM", "yes"}}, {shortByOne},
       "The report file short.gfr" + unreadable},
      {"a report file cut in half", {{"GRIDFORM", "yes"}}, {half}, "The report file half.gfr" + unreadable},
      {"a compound report file cut short by one byte", {{"GRIDFORM", "yes"}}, {compoundShort},
       "The report file compound.gfr" + unreadable},
      {"an entry the libraries lack", {{"GRIDFORM", "yes"}, {"OBJECT", "nobody"}, {"LIBRARY", "r.pbl"}},
       {kSampleFile, library}, "The report nobody is not in the libraries received."},
  };
  for (const Case& item : cases) {
    // The boxes gather over the whole test, so they are cleared to let each case expect exactly
    // one.
    boxes_.boxes.clear();
    ASSERT_EQ(newInstance(item.parameters, NP_REPORT_MIME_TYPE), NPERR_NO_ERROR) << item.what;
    setWindow(page_, 200, 100);
    for (const std::string& file : item.files) deliverFile(file, NP_REPORT_MIME_TYPE);
    // Every expected file has arrived, so the missing window is a refusal and not a wait. In the
    // last case the library arrives under another name than the parameter gives, and it still ends
    // the wait.
    EXPECT_EQ(record()->filesAwaited, 0) << item.what;
    EXPECT_EQ(child(), 0) << item.what;
    // Looks at the page itself, because a half-made window could exist without being recorded in
    // the instance.
    EXPECT_EQ(GetWindow(page_, GW_CHILD), 0) << item.what;
    ASSERT_EQ(boxes_.boxes.size(), 1u) << item.what;
    EXPECT_EQ(boxes_.boxes[0].text, item.box) << item.what;
    EXPECT_EQ(boxes_.boxes[0].caption, "Gridform") << item.what;
    EXPECT_EQ(boxes_.boxes[0].owner, page_) << item.what;
    plugin_.destroy(&instance_, nullptr);
    // Lets the next pass start with an empty instance and keeps TearDown from destroying this one
    // again.
    instance_.pdata = nullptr;
  }
}

// The start routine called as an instance calls it, for the refusals the
// browser cannot bring about.
int32_t openReport(char** files, uint16_t count, HWND parent, const char* objectName, HWND* child) {
  // A fixed size of 200 by 100, an empty command and null for the session and value outputs; the
  // child handle is the one result a caller gets besides the return code.
  return gfPluginOpenReport(npModuleInstance(), nullptr, files, count, 0, 200, 100, 0, 0, parent, objectName, "",
                            nullptr, nullptr, nullptr, child, nullptr);
}

TEST_F(ReportModeTest, NamesLongerThan255CharactersAreRefusedWithoutOverrun) {
  // A real report file whose full name is exactly 255 characters long.
  const std::size_t directoryLength = files_.path().size() + 1;
  // Makes sure the test directory leaves room for a name; otherwise the subtraction below, done on
  // unsigned numbers, could wrap to a huge count.
  ASSERT_LT(directoryLength + 8, NP_REPORT_NAME_LIMIT);
  // The count of letters fills the name up to the limit: with a directory part of 30 characters,
  // 255 - 30 - 4 gives 221, and 30 + 221 + 4 is 255 again.
  std::string longest = files_.file(std::string(NP_REPORT_NAME_LIMIT - directoryLength - 4, 'r') + ".gfr");
  ASSERT_EQ(longest.size(), NP_REPORT_NAME_LIMIT);
  std::filesystem::copy_file(kSampleFile, longest);
  std::string tooLong = longest + "x";  // a report file too, refused for its name alone
  std::filesystem::copy_file(kSampleFile, tooLong);
  // One character over the limit, 256, to test the object name separately from the file name.
  std::string longObject(NP_REPORT_NAME_LIMIT + 1, 'o');

  char* fits[] = {longest.data()};
  char* overlong[] = {tooLong.data()};
  HWND child = 0;
  EXPECT_EQ(openReport(fits, 1, page_, nullptr, &child), 0);
  ASSERT_TRUE(IsWindow(child));
  EXPECT_EQ(SendMessage(child, GFM_ROWCOUNT, 0, 0), kSampleRowsShown);
  // Clears child as well, so the check for 0 after the refusals shows that none of them wrote a
  // handle.
  EXPECT_EQ(GF_PLUGINSTOP(nullptr, nullptr, nullptr, &child), 0);

  EXPECT_EQ(openReport(overlong, 1, page_, nullptr, &child), -2);
  EXPECT_EQ(openReport(fits, 1, page_, longObject.c_str(), &child), -2);
  // An empty list and a null list get the same code as a name that is too long.
  EXPECT_EQ(openReport(fits, 0, page_, nullptr, &child), -2);
  EXPECT_EQ(openReport(nullptr, 1, page_, nullptr, &child), -2);
  EXPECT_EQ(child, 0);
  EXPECT_EQ(GetWindow(page_, GW_CHILD), 0);
}

TEST_F(ReportModeTest, AWindowThatCannotBeMadeIsRefusedAndItsReportFreed) {
  std::string file = kSampleFile;
  char* files[] = {file.data()};
  // A handle that was valid once: it is not 0, but no child can be made in it, so the start fails
  // at the window and not at the file.
  HWND gone = CreateWindow("STATIC", "gone", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, 0, 0, 0, nullptr);
  DestroyWindow(gone);
  HWND child = 0;
  EXPECT_EQ(openReport(files, 1, gone, nullptr, &child), -2);
  EXPECT_EQ(child, 0);
  // Unlike a file that cannot be read, this refusal shows no box; the return code is the only sign
  // of it.
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(ReportModeTest, RowsThatDoNotLoadAreReportedAndTheReportIsShownAllTheSame) {
  std::ifstream in(std::string(GF_TESTDATA) + "/reports/sample.grf", std::ios::binary);
  const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::string>> streams;
  };
  // The object stream is no image in either case, so a report that appears must have been built
  // from the source text. The cases differ in the rows: the first has no data stream, the second
  // one that starts with a byte of 7. The escape ends before the g, which is no hex digit.
  const Case cases[] = {
      {"no data stream", {{kObjectStream, "not an image"}, {kSourceStream, source}}},
      {"bad row data", {{kObjectStream, "not an image"}, {kSourceStream, source}, {kDataStream, "\x07garbage"}}},
  };
  for (const Case& item : cases) {
    boxes_.boxes.clear();
    // Written under the same name each time, which is safe to repeat because the pass before has
    // ended its instance.
    const std::string file = reportFile("rowless.gfr", item.streams);
    showReportStream(file);
    HWND window = child();
    ASSERT_TRUE(IsWindow(window)) << item.what;
    // Missing rows must not leave the window made but hidden.
    EXPECT_NE(GetWindowLong(window, GWL_STYLE) & WS_VISIBLE, 0) << item.what;
    ASSERT_EQ(boxes_.boxes.size(), 1u) << item.what;
    EXPECT_EQ(boxes_.boxes[0].text, "The rows saved in rowless.gfr could not be loaded.");
    EXPECT_EQ(boxes_.boxes[0].caption, "Gridform");
    EXPECT_EQ(boxes_.boxes[0].owner, page_);
    plugin_.destroy(&instance_, nullptr);
    instance_.pdata = nullptr;
    EXPECT_FALSE(IsWindow(window)) << item.what;
  }
}

TEST_F(ReportModeTest, TheStopDestroysTheWindowAndClearsTheHandle) {
  showReportStream(kSampleFile);
  HWND window = child();
  ASSERT_TRUE(IsWindow(window));
  // A copy of the handle, as the stop clears the variable it is given. The instance's record
  // therefore still holds the old value and is set to 0 by hand below, before the instance ends.
  HWND handle = window;
  EXPECT_EQ(GF_PLUGINSTOP(nullptr, nullptr, nullptr, &handle), 0);
  EXPECT_EQ(handle, 0);
  EXPECT_FALSE(IsWindow(window));
  record()->childWindow = 0;
  plugin_.destroy(&instance_, nullptr);
  instance_.pdata = nullptr;

  HWND none = 0;
  // With nothing to stop, both a handle of 0 and a null pointer count as success.
  EXPECT_EQ(GF_PLUGINSTOP(nullptr, nullptr, nullptr, &none), 0);
  EXPECT_EQ(GF_PLUGINSTOP(nullptr, nullptr, nullptr, nullptr), 0);

  // The second round leaves the stop to the instance, to show that destroying it is enough to take
  // the window down.
  showReportStream(kSampleFile);
  window = child();
  ASSERT_TRUE(IsWindow(window));
  plugin_.destroy(&instance_, nullptr);
  instance_.pdata = nullptr;
  EXPECT_FALSE(IsWindow(window)) << "the instance's end stops the report";
}

}  // namespace
