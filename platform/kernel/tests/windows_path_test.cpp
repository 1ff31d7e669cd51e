// Windows paths reach native files: separators, drive letters, names that
// exist under another case, and the Windows form handed back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/kernel/tests/temporary_directory.h"
#include "platform/kernel/windows_path.h"

namespace {

std::string windowsForm(std::string native) {
  std::replace(native.begin(), native.end(), '/', '\\');
  return "C:" + native;
}

TEST(WindowsPathTest, MapsSeparatorsDriveAndCase) {
  TemporaryDirectory directory;
  std::filesystem::create_directory(directory.file("Sub"));
  directory.write("Sub/Report.INI", "");
  std::string root = windowsForm(directory.path());

  struct PathCase {
    std::string windows;
    std::string native;
  };
  const PathCase cases[] = {
      {root + "\\Sub\\Report.INI", directory.file("Sub/Report.INI")},  // exact spelling
      {root + "\\sub\\report.ini", directory.file("Sub/Report.INI")},  // spelled as on disk
      {root + "\\SUB\\new.ini", directory.file("Sub/new.ini")},        // a file to create
      {root + "\\missing\\sub\\x", directory.file("missing/sub/x")},   // nothing matched past the gap
      {"relative\\name.txt", "relative/name.txt"},
      {"d:name.txt", "name.txt"},
  };
  for (const PathCase& path : cases) EXPECT_EQ(nativePath(path.windows), path.native) << path.windows;
}

TEST(WindowsPathTest, FullPathRoundTrips) {
  TemporaryDirectory directory;
  directory.write("a.txt", "x");
  std::string full = windowsFullPath(directory.file("a.txt"));
  EXPECT_EQ(full, windowsForm(directory.file("a.txt")));
  EXPECT_EQ(nativePath(full), directory.file("a.txt"));
  EXPECT_EQ(windowsFullPath("/usr/./lib/../lib/x.so"), "C:\\usr\\lib\\x.so");
}

TEST(WindowsPathTest, DirectoryParts) {
  EXPECT_FALSE(hasDirectoryPart("zt.ini"));
  EXPECT_TRUE(hasDirectoryPart("c:zt.ini"));
  EXPECT_TRUE(hasDirectoryPart("cfg\\zt.ini"));
  EXPECT_TRUE(hasDirectoryPart("cfg/zt.ini"));
}

}  // namespace
