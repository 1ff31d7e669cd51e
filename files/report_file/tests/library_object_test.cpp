// Report objects built from library entries: the report of the entry, the
// owner context and its flag, and the copy of the library list the report
// keeps, with lower-cased names and the program-file list beside it.
#include <cctype>
#include <string>
#include <vector>

#include "files/library/library_manager.h"
#include "files/object_image/image_writer.h"
#include "files/report_file/report_file_open.h"
#include "files/report_file/tests/report_file_fixture.h"
#include "model/writer/source_writer.h"
#include "platform/policy/untrusted_content.h"

namespace {

class LibraryObjects : public ReportFileTest {
 protected:
  LibraryObjects() {
    untrustedClearDirectories();
    untrustedAllowDirectory(directory);
  }
  ~LibraryObjects() override { untrustedClearDirectories(); }

  // A library `name` in the test's directory holding the image of `report`
  // as entry `entry`; its path.
  std::string libraryWith(const std::string& name, ReportObject* report, const char* entry) {
    const std::string path = directory + "/" + name;
    EXPECT_EQ(lmCreateLibrary(path.c_str(), nullptr), 0);
    ImageWriter writer;
    gfBuildObjectImage(&writer, report);
    EXPECT_EQ(gfWriteLibraryImage(&writer, path.c_str(), entry), 1);
    return path;
  }
};

std::string lowerCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST_F(LibraryObjects, TheReportOfALibraryEntryKeepsTheListItCameFrom) {
  ReportObject* grid = compiled(sourceText("grid.grf"));
  const std::string plain = libraryWith("Reports.PBL", grid, "orders.gfo");
  const std::string program = libraryWith("Tools.DLL", grid, "other.gfo");
  const char* list[] = {program.c_str(), plain.c_str()};

  ReportObject* report = adopt(gfCreateObjectFromLibrary(list, 2, "orders", nullptr));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(gfSrcReportText(report), gfSrcReportText(grid));
  EXPECT_EQ(report->ownerContext, nullptr);
  ASSERT_EQ(report->libraryCount, 2);
  ASSERT_NE(report->libraries, nullptr);
  EXPECT_STREQ(report->libraries[0], lowerCased(program).c_str()) << "the list is kept lower-cased";
  EXPECT_STREQ(report->libraries[1], lowerCased(plain).c_str());
  EXPECT_EQ(report->libraries[2], nullptr);
  EXPECT_NE(report->libraries[0], list[0]) << "a copy in the report's pool";
  EXPECT_EQ(report->programLibraries, report->libraries) << "one of them is a program file";

  ReportObject* alone = adopt(gfCreateObjectFromLibrary(list + 1, 1, "orders", &quiet));
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->ownerContext, &quiet);
  EXPECT_NE(alone->modeFlags & MODE_NO_MESSAGE_BOXES, 0u);
  EXPECT_EQ(alone->libraryCount, 1);
  EXPECT_EQ(alone->programLibraries, nullptr);

  // The lower-cased names of the list, and names in any other case, find
  // the files as they are spelled on disk.
  const std::string upper = directory + "/REPORTS.pbl";
  for (const char* name : {static_cast<const char*>(report->libraries[1]), upper.c_str()}) {
    ReportObject* again = adopt(gfCreateObjectFromLibrary(&name, 1, "ORDERS", nullptr));
    EXPECT_NE(again, nullptr) << name;
  }

  EXPECT_EQ(gfCreateObjectFromLibrary(list, 2, "nobody", nullptr), nullptr);
  EXPECT_EQ(gfCreateObjectFromLibrary(list, 0, "orders", nullptr), nullptr);
  EXPECT_EQ(gfCreateObjectFromLibrary(nullptr, 2, "orders", nullptr), nullptr);
  EXPECT_EQ(gfCreateObjectFromLibrary(list, 2, nullptr, nullptr), nullptr);
  untrustedClearDirectories();
  EXPECT_EQ(gfCreateObjectFromLibrary(list, 2, "orders", nullptr), nullptr) << "content may name no library now";
}

}  // namespace
