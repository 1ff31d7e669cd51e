// Instances driven as a browser drives them: parameters, files in different
// orders, windows, the start the run-time stand-in sees, the refusals and
// their boxes, and the end of the instance.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/fault_points.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "plugin/callbacks.h"
#include "plugin/library_entry.h"
#include "plugin/plugin_instance.h"
#include "plugin/runtime_start.h"
#include "plugin/tests/browser_fixture.h"

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

class InstanceTest : public BrowserTest {
 protected:
  // Null before newInstance and after destroy, so tests may use it only while the instance lives.
  ZTNETSCAPEPLUGIN* record() { return static_cast<ZTNETSCAPEPLUGIN*>(instance_.pdata); }

  // The start line the stand-in writes for these values.
  std::string startLine(const std::string& libraries, int files, int width, int height,
                        const std::string& command = "\"\"", const std::string& object = "null",
                        const std::string& application = "null", int windowFlag = 0) {
    // Object, application and command are passed with their quotes, because the log writes a
    // missing text as a bare null and an empty one as "". The parent is page_, so the line matches
    // only if the test gave that window to setWindow.
    return "FN_PLUGINSTART instance=" + std::to_string(npModuleInstance()) + " application=" + application +
           " libraries=[" + libraries + "] files=" + std::to_string(files) + " window=" +
           std::to_string(windowFlag) + " width=" + std::to_string(width) + " height=" + std::to_string(height) +
           " zero16=0 zero32=0 parent=" + std::to_string(page_) + " object=" + object + " command=" + command +
           " value1=0 session=null value2=0 child=0 context=set";
  }
};

// Two libraries and the page's own file make three files to wait for. The window is set first, so
// the third file is what sets off the start.
TEST_F(InstanceTest, TwoLibrariesStartOnlyAfterAllThreeFilesInAnyOrder) {
  const std::vector<std::vector<std::string>> orders = {
      {"page.gfd", "one.pbl", "two.pbl"}, {"two.pbl", "page.gfd", "one.pbl"}, {"one.pbl", "two.pbl", "page.gfd"}};
  for (const auto& order : orders) {
    // runtimeCalls reads the whole log, so the lines of the order before must go or the emptiness
    // check below would fail.
    std::remove(logPath_.c_str());
    ASSERT_EQ(newInstance({{"src", "page.gfd"}, {"library", "one.pbl"}, {"LIBRARY", "two.pbl"}}), NPERR_NO_ERROR);
    // Only the libraries are requested, under either spelling of the parameter name; the file
    // named by src is not asked for.
    EXPECT_EQ(requestedUrls, (std::vector<std::string>{"one.pbl", "two.pbl"}));
    ASSERT_EQ(setWindow(page_, 300, 200), NPERR_NO_ERROR);
    deliverFile(order[0]);
    deliverFile(order[1]);
    EXPECT_TRUE(runtimeCalls().empty());
    deliverFile(order[2]);
    // The libraries are listed in the order of arrival, not in the order of the parameters.
    EXPECT_EQ(runtimeCalls(), (std::vector<std::string>{
                                  startLine(order[0] + ";" + order[1] + ";" + order[2], 3, 300, 200)}));
    EXPECT_NE(record()->session, nullptr);
    EXPECT_EQ(plugin_.destroy(&instance_, nullptr), NPERR_NO_ERROR);
    // The stop line follows the start line in the same log, hence the last entry.
    EXPECT_EQ(runtimeCalls().back(), "FN_PLUGINSTOP session=set value1=1 value2=2 child=0 mark=0");
    EXPECT_EQ(instance_.pdata, nullptr);
    EXPECT_EQ(liveBlocks, 0);
    // SetUp clears this list once for the whole test, so each pass must empty it for the next one.
    requestedUrls.clear();
  }
  EXPECT_TRUE(boxTexts().empty());
}

TEST_F(InstanceTest, TheStartSeesEveryParameterItUses) {
  ASSERT_EQ(newInstance({{"APPLICATION", "sales"}, {"window", "w_main"}, {"CommandParm", "-debug"},
                         {"MACHINECODE", "yes"}, {"width", "400"}}),
            NPERR_NO_ERROR);
  // All five count, including MACHINECODE and width, which have no text of their own in the start
  // line.
  EXPECT_EQ(record()->parameterCount, 5);
  EXPECT_STREQ(record()->parameterNames[1], "window");
  EXPECT_STREQ(record()->parameterValues[4], "400");
  setWindow(page_, 400, 250);
  deliverFile(files_.file("page.gfd"));
  // The window parameter supplies both the object name "w_main" and the window flag of 1. The
  // height of 250 can come only from setWindow, as no parameter gives one.
  EXPECT_EQ(runtimeCalls(), (std::vector<std::string>{startLine(files_.file("page.gfd"), 1, 400, 250, "\"-debug\"",
                                                                  "\"w_main\"", "\"sales\"", 1)}));
}

TEST_F(InstanceTest, SkippedParametersAreNeitherKeptNorCounted) {
  ASSERT_EQ(newInstance({{"COMMANDPARM", ""}, {"", "value"}, {"OBJECT", "first"}, {"GRIDFORM", "second"}}),
            NPERR_NO_ERROR);
  // Of four parameters, the one with an empty value and the one with an empty name are dropped,
  // which leaves 2.
  EXPECT_EQ(record()->parameterCount, 2);
  EXPECT_EQ(record()->commandParameter, nullptr);
  EXPECT_STREQ(record()->objectName, "first") << "GRIDFORM names no object";
  // GRIDFORM turns report mode on by being present; its value does not replace the object name.
  EXPECT_EQ(record()->reportMode, 1);
}

TEST_F(InstanceTest, AnEmptyCommandParameterReachesTheStartAsEmptyText) {
  // The parameter is dropped for its empty value and the record holds null for it, yet the start
  // line must show "" and not null.
  ASSERT_EQ(newInstance({{"COMMANDPARM", ""}}), NPERR_NO_ERROR);
  setWindow(page_, 10, 20);
  deliverFile("a.gfd");
  EXPECT_EQ(runtimeCalls(), (std::vector<std::string>{startLine("a.gfd", 1, 10, 20)}));
}

TEST_F(InstanceTest, AWindowBeforeTheFilesStartsNothingTheLastFileStartsWithItsSize) {
  ASSERT_EQ(newInstance({{"LIBRARY", "one.pbl"}}), NPERR_NO_ERROR);
  // The size given here is kept: no later setWindow follows, and the start must still report 512
  // by 384.
  setWindow(page_, 512, 384);
  EXPECT_TRUE(runtimeCalls().empty());
  deliverFile("one.pbl");
  EXPECT_TRUE(runtimeCalls().empty());
  deliverFile("page.gfd");
  EXPECT_EQ(runtimeCalls(), (std::vector<std::string>{startLine("one.pbl;page.gfd", 2, 512, 384)}));
}

TEST_F(InstanceTest, AFileOfAnotherVersionBlocksTheStartWithMessagesOneAndSeven) {
  ASSERT_EQ(newInstance({{"LIBRARY", "OLD.ZUD"}}), NPERR_NO_ERROR);
  setWindow(page_, 100, 100);
  deliverFile("OLD.ZUD");
  deliverFile("page.gfd");
  EXPECT_TRUE(runtimeCalls().empty());
  // One library and the page's file: both have arrived, so what holds the start back is the
  // version, not a missing file.
  EXPECT_EQ(record()->filesReceived, 2);  // the file is still listed
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  const RecordedBox& box = boxes_.boxes[0];
  EXPECT_EQ(box.text, refusalText("The version of a Zanthor library requested does not match the version of the "
                                  "run-time currently installed."));
  EXPECT_EQ(box.caption, "Zanthor");
  EXPECT_EQ(box.owner, page_);
  EXPECT_EQ(box.style, 0x2000u);
  setWindow(page_, 100, 100);  // every later attempt is refused the same way
  EXPECT_EQ(boxes_.boxes.size(), 2u);
}

TEST_F(InstanceTest, ARunTimeThatDoesNotLoadRefusesWithMessageTwo) {
  ASSERT_EQ(newInstance({}), NPERR_NO_ERROR);
  setWindow(page_, 100, 100);
  // Armed just before the last file, so the failure hits the load that the start makes. It must be
  // reset before the second setWindow below, which is expected to load the run time.
  faultArm(FaultPoint::LoadLibrary, 1);
  deliverFile("page.gfd");
  faultReset();
  EXPECT_TRUE(runtimeCalls().empty());
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{refusalText("The Zanthor run-time DLLs could not be loaded.")}));
  EXPECT_EQ(record()->runtimeModule, 0);
  EXPECT_EQ(record()->hostContext, nullptr);  // the context taken for the attempt is given back
  setWindow(page_, 100, 100);  // the instance stays collecting; a later window starts it
  // One line in total: the failed attempt wrote none.
  EXPECT_EQ(runtimeCalls().size(), 1u);
}

TEST_F(InstanceTest, ReportModeWithoutItsRoutinesRefusesWithMessageThree) {
  npReportModeRoutines() = {};  // as in a library without report mode
  ASSERT_EQ(newInstance({}), NPERR_NO_ERROR);
  setWindow(page_, 100, 100);
  // The stream is driven step by step instead of through deliverFile, so that the record can be
  // looked at before the file arrives. No GRIDFORM is given, so the stream's type alone must turn
  // report mode on, and it does so already in newstream.
  NPStream stream{};
  uint16_t stype = 0;
  char type[] = "Application/GridForm";
  ASSERT_EQ(plugin_.newstream(&instance_, type, &stream, 0, &stype), NPERR_NO_ERROR);
  EXPECT_EQ(record()->reportMode, 1);
  plugin_.asfile(&instance_, &stream, "report.gfr");
  plugin_.destroystream(&instance_, &stream, NPRES_DONE);
  EXPECT_TRUE(runtimeCalls().empty());
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{refusalText("One or more required routines were not found.")}));
}

TEST_F(InstanceTest, CallbacksCheckTheInstanceAndWriteReadyOffersTheMost) {
  NPStream stream{};
  char byte = 'x';
  EXPECT_EQ(NPP_New(nullptr, nullptr, NP_EMBED, 0, nullptr, nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
  // Three answers tell the cases apart: 2 for a null instance, 1 for an instance without a record,
  // as here before newInstance, and 0x0FFFFFFF once the record exists.
  EXPECT_EQ(plugin_.writeready(nullptr, &stream), 2);
  EXPECT_EQ(plugin_.writeready(&instance_, &stream), 1);
  EXPECT_EQ(plugin_.write(&instance_, &stream, 0, 1, &byte), 1);
  EXPECT_EQ(plugin_.setwindow(&instance_, nullptr), NPERR_GENERIC_ERROR);
  EXPECT_EQ(plugin_.destroystream(nullptr, &stream, NPRES_DONE), NPERR_INVALID_INSTANCE_ERROR);
  EXPECT_EQ(plugin_.destroy(nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
  EXPECT_EQ(NPP_HandleEvent(nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
  EXPECT_EQ(NPP_HandleEvent(&instance_, nullptr), NPERR_GENERIC_ERROR);
  ASSERT_EQ(newInstance({}), NPERR_NO_ERROR);
  EXPECT_EQ(NPP_HandleEvent(&instance_, nullptr), 0) << "no event is handled";
  EXPECT_EQ(plugin_.writeready(&instance_, &stream), 0x0FFFFFFF);
  // Bytes written before a start are taken and counted as consumed, so the browser does not see a
  // failed stream.
  EXPECT_EQ(plugin_.write(&instance_, &stream, 0, 1, &byte), 1);
}

TEST_F(InstanceTest, ARecordThatCannotBeMadeShowsTheCreateBox) {
  // Each number is how many allocations succeed first, so the first, second and fourth request
  // fail in turn. Whatever was granted before the failure must be given back, which the live count
  // of 0 proves for each point.
  for (int allowed : {0, 1, 3}) {
    boxes_.boxes.clear();
    failAllocationsAfter = allowed;
    EXPECT_EQ(newInstance({{"OBJECT", "x"}, {"LIBRARY", "a.pbl"}}), NPERR_GENERIC_ERROR) << allowed;
    // Lifts the refusal right after the call, so that later allocations are granted again.
    failAllocationsAfter = -1;
    EXPECT_EQ(instance_.pdata, nullptr);
    EXPECT_EQ(liveBlocks, 0);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, "Error in ZTNETSCAPEPLUGIN::Create");
    EXPECT_EQ(boxes_.boxes[0].caption, "Zanthor NPP_New");
    EXPECT_EQ(boxes_.boxes[0].owner, 0);
  }
}

// Report mode's routines as a test installs them: the start makes a child
// window of the parent with the size it is given.
int32_t startsMade = 0;
// Writes the new window's handle through child and returns 0 for a successful start. It stores no
// session, so the instance must recognise a running report by its child window.
int32_t testReportStart(HINSTANCE, const char*, char**, uint16_t, uint16_t, uint16_t width, uint16_t height, uint16_t,
                        uint32_t, HWND parent, const char*, const char*, int32_t*, void**, int32_t*, HWND* child,
                        IHostContext*) {
  ++startsMade;
  *child = CreateWindow("STATIC", "report", WS_CHILD | WS_VISIBLE, 0, 0, width, height, parent, 0, 0, nullptr);
  return 0;
}
// Clears the caller's handle after destroying the window, so a second stop with the same variable
// does nothing.
int32_t testReportStop(void**, int32_t*, int32_t*, HWND* child) {
  if (*child) DestroyWindow(*child);
  *child = 0;
  return 0;
}

// The routines are shared by the whole process, so the fixture puts them in for each test and
// takes them out again. They go in after the base SetUp has started the library, and come out
// after the base TearDown, which may still need the stop routine to end an instance.
class ReportModeInstanceTest : public InstanceTest {
 protected:
  void SetUp() override {
    InstanceTest::SetUp();
    startsMade = 0;
    npReportModeRoutines() = {testReportStart, testReportStop};
  }
  void TearDown() override {
    InstanceTest::TearDown();
    npReportModeRoutines() = {};
  }
  // Taken from screen edges, so it is the outer size: right 520 and left 20 give 500.
  SIZE sizeOf(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
  }
};

TEST_F(ReportModeInstanceTest, ALaterWindowSizeResizesTheShownReportWithoutStartingAgain) {
  ASSERT_EQ(newInstance({{"GRIDFORM", "sales"}}), NPERR_NO_ERROR);
  setWindow(page_, 300, 200);
  deliverFile("sales.gfr");
  HWND child = record()->childWindow;
  ASSERT_TRUE(IsWindow(child));
  // With a report on show, a new size moves the existing window; the unchanged handle and the
  // start count of 1 rule out a restart. Repeating the same size below must change nothing.
  setWindow(page_, 500, 400);
  EXPECT_EQ(startsMade, 1);
  EXPECT_EQ(record()->childWindow, child);
  EXPECT_EQ(sizeOf(child).cx, 500);
  EXPECT_EQ(sizeOf(child).cy, 400);
  setWindow(page_, 500, 400);
  EXPECT_EQ(sizeOf(child).cx, 500);
  EXPECT_EQ(startsMade, 1);
}

TEST_F(ReportModeInstanceTest, ANullWindowWhileAURLIsPendingKeepsTheChildOnce) {
  ASSERT_EQ(newInstance({{"GRIDFORM", "sales"}}), NPERR_NO_ERROR);
  setWindow(page_, 300, 200);
  deliverFile("sales.gfr");
  HWND child = record()->childWindow;
  // Set by hand in place of a real URL request. The first null window uses the flag up and spares
  // the child; the second finds it at 0 and closes the report.
  record()->urlRequestPending = 1;
  setWindow(0, 0, 0);
  EXPECT_TRUE(IsWindow(child));
  EXPECT_EQ(record()->urlRequestPending, 0);
  setWindow(0, 0, 0);
  EXPECT_FALSE(IsWindow(child));  // WM_CLOSE ends it
  EXPECT_EQ(record()->childWindow, 0);
}

TEST_F(ReportModeInstanceTest, AStreamAfterTheStartReplacesTheReportAndDestroysTheOldOne) {
  ASSERT_EQ(newInstance({{"GRIDFORM", "sales"}}), NPERR_NO_ERROR);
  setWindow(page_, 300, 200);
  deliverFile("sales.gfr");
  HWND first = record()->childWindow;
  deliverFile("later.pbl");
  // In report mode a late file is not fed to a sink: it joins the list, giving 2 files received,
  // and the start runs again. The old window must be gone, or two reports would lie in the same
  // page.
  EXPECT_EQ(startsMade, 2);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_TRUE(IsWindow(record()->childWindow));
  EXPECT_EQ(record()->filesReceived, 2);
}

// A sink as application mode hands one over: counts what it is told.
class CountingSink : public NpCounted<IStreamSink> {
 public:
  // The counters belong to the test, because they must still be readable after the sink has
  // destroyed itself.
  explicit CountingSink(int* finished, int* destroyed) : finished_(finished), destroyed_(destroyed) {}
  ~CountingSink() override { ++*destroyed_; }
  int32_t Write(const void*, int32_t length) override {
    bytes += length;
    return 0;
  }
  uint32_t Finish(const char*) override {
    ++*finished_;
    return 0;
  }
  uint32_t Reserved(void*) override { return 0; }
  int bytes = 0;

 private:
  int* finished_;
  int* destroyed_;
};

TEST_F(InstanceTest, StreamsAfterAnApplicationStartHoldTheirOwnSinkReference) {
  ASSERT_EQ(newInstance({}), NPERR_NO_ERROR);
  setWindow(page_, 100, 100);
  deliverFile("app.gfd");
  ASSERT_NE(record()->session, nullptr);
  int finished = 0, destroyed = 0;
  auto* sink = new CountingSink(&finished, &destroyed);
  // The instance's own reference, since a new sink starts at 0. The count then runs 1 here, 3 with
  // two streams, 2 after the Release below, 1 after the first stream ends and 0 after the second,
  // which destroys the sink.
  sink->AddRef();
  record()->streamSink = sink;

  NPStream first{}, second{};
  uint16_t stype = 0;
  char type[] = "text/plain";
  ASSERT_EQ(plugin_.newstream(&instance_, type, &first, 0, &stype), NPERR_NO_ERROR);
  // Once a session runs, streams are taken as bytes for the sink and no longer as files, so the
  // type stays NP_NORMAL.
  EXPECT_EQ(stype, NP_NORMAL);
  EXPECT_EQ(first.pdata, sink);
  ASSERT_EQ(plugin_.newstream(&instance_, type, &second, 0, &stype), NPERR_NO_ERROR);
  char bytes[] = "abc";
  // The callback reports the 3 bytes as consumed although the sink's Write returns 0.
  EXPECT_EQ(plugin_.write(&instance_, &first, 0, 3, bytes), 3);
  EXPECT_EQ(sink->bytes, 3);

  // The instance lets its sink go (a new request replaces it) while both
  // streams still run; each stream keeps it alive until its own end.
  record()->streamSink = nullptr;
  sink->Release();
  plugin_.destroystream(&instance_, &first, NPRES_DONE);
  // Each stream's end calls Finish, so a sink shared by two streams is told twice; here that gives
  // 1, then 2.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(plugin_.write(&instance_, &second, 0, 2, bytes), 2);
  plugin_.destroystream(&instance_, &second, NPRES_DONE);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(destroyed, 1);
  // The stream drops its pointer along with its reference, so nothing in it points at the
  // destroyed sink.
  EXPECT_EQ(second.pdata, nullptr);
}

}  // namespace
