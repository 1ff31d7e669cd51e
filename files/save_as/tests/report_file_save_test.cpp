// Saving a control as a report file: every writer's failure fails the save
// and leaves the old file, and success puts the written file in place.
#include "files/save_as/report_file_save.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "files/owner_context.h"
#include "files/save_as/tests/save_as_fixture.h"
#include "model/records/report_object.h"
#include "platform/kernel/windows_path.h"
#include "props/describe.h"
#include "runtime/memory/pool_heap.h"

namespace {

// The results the writers give, and the parts they were asked for.
int saveFileResult = 1;
int objectsResult = 0;
int dataResult = 0;
std::vector<std::string> parts;

// Writes the new content before giving its result, so a failing case still leaves a written file
// behind, which the save has to clear away instead of putting it in place.
int saveFile(const char* fileName, const char*, ReportObject*) {
  parts.push_back("file");
  std::ofstream(nativePath(fileName), std::ios::binary) << "new report file";
  return saveFileResult;
}
int saveOle(const char*, HWND) {
  parts.push_back("ole");
  return 0;
}
int saveObjects(const char*, HWND) {
  parts.push_back("objects");
  return objectsResult;
}
int saveData(const char*, HWND) {
  parts.push_back("data");
  return dataResult;
}
const ReportFileWriters kWriters = {saveFile, saveOle, saveObjects, saveData};

class ReportFileSaveTest : public SaveAsTest {
 protected:
  // The writers table is shared by the whole program, so the one replaced here is kept for
  // TearDown. The result variables are not reset, so a test whose save reaches the writers sets
  // them itself.
  void SetUp() override {
    SaveAsTest::SetUp();
    previous_ = gfSetReportFileWriters(&kWriters);
    parts.clear();
  }
  void TearDown() override {
    gfSetReportFileWriters(previous_);
    SaveAsTest::TearDown();
  }
  const ReportFileWriters* previous_ = nullptr;
};

TEST_F(ReportFileSaveTest, WithoutSourceTextNothingIsWritten) {
  ReportObject* report = tableReport({"column=(type=char(5) name=a dbname=\"t.a\")"});
  // The -1 below is expected only of a control that has no source text to give. A text that does
  // come back is a piece of the report's heap and is freed before the skip leaves the test.
  if (char* source = gfDescribe(report->window, "gridform.syntax")) {
    shPoolFree(report->heap, source);
    GTEST_SKIP() << "the control gives its source text";
  }
  output.write("old.gfr", "old");
  EXPECT_EQ(gfSaveReportFile(report, outputPath("old.gfr").c_str()), -1);
  EXPECT_TRUE(parts.empty());
  EXPECT_EQ(output.read("old.gfr"), "old");
}

TEST_F(ReportFileSaveTest, EveryWritersFailureFailsTheSave) {
  const std::string source = release6("table(column=(type=char(5) name=a dbname=\"t.a\"))");
  ReportObject* report = compiled(source);
  addRow(report, {text(report, "x")});
  OwnerContext quiet{1};
  report->ownerContext = &quiet;
  struct Case {
    int file, objects, data;
    int32_t result;
  };
  // The file writer succeeds with 1, the objects and data writers with 0. So {0, 0, 0} fails in
  // the file writer and {1, -8, 0} in the objects writer; whichever code a writer gives, -8 or -5,
  // the save answers -1.
  const Case cases[] = {{1, 0, 0, 1}, {0, 0, 0, -1}, {-8, 0, 0, -1}, {1, -8, 0, -1}, {1, 0, -8, -1}, {1, 0, -5, -1}};
  for (const Case& each : cases) {
    parts.clear();
    saveFileResult = each.file;
    objectsResult = each.objects;
    dataResult = each.data;
    // Written anew for each case, because the successful one replaces it and "old" could then no
    // longer show that a failed save left the file alone.
    output.write("saved.gfr", "old");
    EXPECT_EQ(gfSaveReportSource(report, source.c_str(), outputPath("saved.gfr").c_str()), each.result)
        << each.file << each.objects << each.data;
    EXPECT_EQ(output.read("saved.gfr"), each.result == 1 ? "new report file" : "old");
    EXPECT_EQ(outputFiles(), std::vector<std::string>{"saved.gfr"}) << "no temporary file is left";
  }
  // The list is cleared per case, so this is the call order of the last row, {1, 0, -5}: data
  // comes last, so all three are recorded although it fails. The OLE writer is not called for this
  // report.
  EXPECT_EQ(parts, (std::vector<std::string>{"file", "objects", "data"})) << "the last, successful save";
  parts.clear();
  EXPECT_EQ(gfSaveReportSource(report, "release 6; table(", outputPath("bad.gfr").c_str()), -1);
  EXPECT_TRUE(parts.empty()) << "a source that does not compile writes nothing";
  // Without a writers table the save fails and creates no file. TearDown still puts the former
  // table back, as previous_ was taken in SetUp.
  gfSetReportFileWriters(nullptr);
  EXPECT_EQ(gfSaveReportSource(report, source.c_str(), outputPath("none.gfr").c_str()), -1);
  EXPECT_FALSE(output.exists("none.gfr"));
}

}  // namespace
