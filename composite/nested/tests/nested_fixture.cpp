// The nested report fixture: library of child definitions and parents.
#include "composite/nested/tests/nested_fixture.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "composite/nested/nested_rows.h"
#include "examples/support/report_rows.h"
#include "control/window/control_create.h"
#include "data/insert/row_insert.h"
#include "files/library/library_manager.h"
#include "files/object_image/image_writer.h"
#include "files/storage/storage_node.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/policy/untrusted_content.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace fs = std::filesystem;

// Builds nested reports on disk and in real windows for the tests. Child definitions are compiled
// and written as entries of one library file in a directory of the test's own, and a parent
// compiled from source gets that file as its search path before its control window is created,
// because creating the window lays it out and makes the children. The lookup helpers then find a
// nested object by name and the state it keeps for a parent row. Libraries must be written before
// the parent that names their entries.
NestedTest::NestedTest() : scoped_(responder) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Process id, suite and test name together keep tests that run at the same time out of each
  // other's files.
  directory = (fs::temp_directory_path() /
               ("nested_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name()))
                  .string();
  fs::remove_all(directory);
  fs::create_directories(directory);
  // The list is emptied first, so that entries from an earlier test do not stay beside this test's
  // directory.
  untrustedClearDirectories();
  untrustedAllowDirectory(directory);
  libraryPath = directory + "/children.pbl";
}

NestedTest::~NestedTest() {
  untrustedClearDirectories();
  fs::remove_all(directory);
}

void NestedTest::library(const std::map<std::string, std::string>& definitions) {
  // A test may call this several times: the file is created once and later calls add their entries
  // to it.
  if (!fs::exists(libraryPath)) {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(lmCreateLibrary(libraryPath.c_str(), nullptr), 0);
  }
  for (const auto& [name, statements] : definitions) {
    ReportObject* report = compiled(statements);
    ASSERT_NE(report, nullptr) << name;
    ImageWriter writer;
    gfBuildObjectImage(&writer, report);
    // The entry carries the .gfo suffix, while a dataobject names it without: "leaf" is stored as
    // "leaf.gfo".
    ASSERT_EQ(gfWriteLibraryImage(&writer, libraryPath.c_str(), (name + ".gfo").c_str()), 1) << name;
    gfCtlDestroyObject(report);
  }
}

ReportObject* NestedTest::parentReport(const std::string& statements, int width, int height) {
  ReportObject* report = compiled(statements);
  if (report == nullptr) return nullptr;
  loadDataRows(report);
  // Two slots for one path: the second holds the closing null, which libraryCount does not count.
  report->libraries = static_cast<char**>(shPoolAlloc(report->heap, 2 * sizeof(char*), report->allocTag));
  report->libraries[0] = shStrDup(report->heap, libraryPath.c_str(), report->allocTag);
  report->libraries[1] = nullptr;
  report->libraryCount = 1;
  report->savedNestedData = static_cast<StorageNode*>(savedData);
  // Rows, library and saved nested data have to be in place by now, since the layout that comes
  // with the window already looks the children up.
  HWND window = control(report, WS_CHILD | WS_VISIBLE, width, height);
  EXPECT_NE(window, 0);
  return window != 0 ? report : nullptr;
}

ObjectRecord* NestedTest::nestedObject(ReportObject* report, const char* name) {
  // Only these four bands are searched, and a report may lack some of them; the first match wins.
  for (BandRecord* band : {report->detail, report->header, report->footer, report->summary}) {
    for (ObjectRecord* object = band != nullptr ? band->firstObject : nullptr; object != nullptr;
         object = object->next) {
      if (object->kind == KIND_REPORT && object->name != nullptr && std::strcmp(object->name, name) == 0) {
        return object;
      }
    }
  }
  return nullptr;
}

NestedRowState* NestedTest::detailState(ReportObject* report, const char* name, int32_t row) {
  auto* object = objectAs<NestedReportObject>(nestedObject(report, name));
  if (object == nullptr) return nullptr;
  // Object numbers start at 1 and state indexes at 0, so number 1 asks for index 0.
  return gfNestRowState(report, static_cast<int16_t>(object->number - 1), row, object->head.band);
}

NestedTest::TwoLevels NestedTest::twoLevels() {
  library({{"twin", childDefinition("report(band=detail name=inner x=\"0\" y=\"0\" width=\"100\" height=\"20\" "
                                    "dataobject=\"leaf\")\n")},
           {"leaf", childDefinition()}});
  TwoLevels made;
  made.top = parentReport(
      "gridform(units=1 processing=0 color=16777215)\ndetail(height=90)\n"
      "table(column=(type=long name=id dbname=\"p.id\"))\n"
      "report(band=detail name=first x=\"0\" y=\"0\" width=\"200\" height=\"80\" dataobject=\"twin\")\n"
      "data(1, 2)\n");
  if (made.top == nullptr) return made;
  made.twin = gfEnterNestedRow(made.top, 0, 0, made.top->detail, made.top->detail->firstObject);
  if (made.twin == nullptr) return made;
  // The leaf sits in twin's detail band, so it has no place until twin has a row. Saving that row
  // lays the top out again, which makes the leaf.
  gfInsertRow(made.twin, 0);
  gfNestSaveRowState(made.twin);
  // The column of childDefinition comes first in the band, so the nested report is the second
  // object.
  made.leaf = gfEnterNestedRow(made.twin, 0, 0, made.twin->detail, made.twin->detail->firstObject->next);
  // Only the leaf's entry is undone. Twin stays entered once, and its leave is up to the caller.
  if (made.leaf != nullptr) gfLeaveNestedRow(made.leaf);
  return made;
}

int NestedTest::boxesWith(const std::string& text) const {
  int count = 0;
  // Counts boxes, not occurrences: a box that holds the text twice adds 1.
  for (const auto& box : responder.boxes) count += box.text.find(text) != std::string::npos ? 1 : 0;
  return count;
}

std::string childDefinition(const std::string& extra) {
  // Extra statements follow the column, so objects they add to the detail band come after it.
  return "gridform(units=1 processing=0 color=16777215)\n"
         "header(height=12)\n"
         "detail(height=20)\n"
         "footer(height=10)\n"
         "table(column=(type=long name=n dbname=\"c.n\"))\n"
         "column(band=detail id=1 name=n x=\"2\" y=\"2\" height=\"16\" width=\"60\")\n" +
         extra;
}

std::string gridChildDefinition() {
  return "gridform(units=1 processing=1 color=16777215)\nheader(height=12)\ndetail(height=20)\n"
         "table(column=(type=long name=n dbname=\"c.n\") column=(type=long name=m dbname=\"c.m\"))\n"
         "column(band=detail id=1 name=n x=\"2\" y=\"2\" height=\"16\" width=\"60\")\n"
         "column(band=detail id=2 name=m x=\"70\" y=\"2\" height=\"16\" width=\"80\")\n";
}
