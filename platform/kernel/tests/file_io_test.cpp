// Files: OpenFile in each style with its record, the handle functions, short
// and failed writes through the fault points, and temporary file names.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/fault_points.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/kernel/windows_path.h"

namespace {

class FileTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends a test early, so an armed fault cannot reach the next test.
  void TearDown() override { faultReset(); }

  // The Windows form of a file in the test directory.
  std::string windowsName(const std::string& name) const { return windowsFullPath(directory_.file(name)); }

  // Made anew for each test, so the fixed file names used below cannot collide between tests.
  TemporarySettingsDirectory directory_;
};

TEST_F(FileTest, CreateWriteSeekReadClose) {
  OFSTRUCT record;
  std::string name = windowsName("Data.TXT");
  HFILE file = OpenFile(name.c_str(), &record, OF_CREATE | OF_WRITE);
  ASSERT_NE(file, HFILE_ERROR);
  // The size of the whole record: 8 bytes of header fields and 128 for the path.
  EXPECT_EQ(record.cBytes, 136);
  EXPECT_EQ(record.nErrCode, 0);
  EXPECT_STREQ(record.szPathName, name.c_str());
  EXPECT_EQ(_lwrite(file, "hello world", 11), 11u);
  EXPECT_EQ(_lclose(file), 0);
  // The first close gave up the handle, so a second one must report an error.
  EXPECT_EQ(_lclose(file), HFILE_ERROR);

  file = OpenFile((windowsName("") + "\\data.txt").c_str(), &record, OF_READWRITE);  // another case
  ASSERT_NE(file, HFILE_ERROR);
  // The record holds the spelling found on disk, "Data.TXT", not the one asked for.
  EXPECT_STREQ(record.szPathName, name.c_str());
  // The third argument is the origin: 0 is the start, 1 the current position and 2 the end.
  // Seeking to the end therefore gives the file's size.
  EXPECT_EQ(_llseek(file, 0, 2), 11);
  EXPECT_EQ(_llseek(file, 5, 0), 5);
  EXPECT_EQ(_lwrite(file, nullptr, 0), 0u);  // cuts the file here
  // The file now ends at position 5, so two back is 3 and the read below gets just "lo" before the
  // end.
  EXPECT_EQ(_llseek(file, -2, 1), 3);
  char buffer[16] = {};
  EXPECT_EQ(_lread(file, buffer, sizeof buffer), 2u);
  EXPECT_STREQ(buffer, "lo");
  EXPECT_EQ(_lread(file, buffer, sizeof buffer), 0u);
  // A position before the start of the file is refused.
  EXPECT_EQ(_llseek(file, -1, 0), HFILE_ERROR);
  _lclose(file);
  EXPECT_EQ(directory_.read("Data.TXT"), "hello");
}

TEST_F(FileTest, StylesThatDoNotKeepTheFileOpen) {
  directory_.write("present.ini", "x");
  std::string present = windowsName("present.ini");
  std::string absent = windowsName("absent.ini");
  struct StyleCase {
    std::string name;
    UINT style;
    HFILE result;
    WORD error;
    std::string path;
  };
  // The order matters: the first OF_DELETE removes the file that the OF_EXIST case needs, and the
  // second must find it gone. The errors are DOS codes: 2 for a missing file, 3 for a bad path and
  // 5 for denied access. The name with 130 letters is 133 characters long and cannot fit the
  // record's path field.
  const StyleCase cases[] = {
      {present, OF_EXIST, 1, 0, present},
      {absent, OF_EXIST, HFILE_ERROR, 2, ""},
      {windowsName("nodir\\absent.ini"), OF_READ, HFILE_ERROR, 3, ""},
      {absent, OF_PARSE, 0, 0, absent},
      {windowsName(""), OF_READ, HFILE_ERROR, 5, ""},  // a directory is not a file
      {"C:\\" + std::string(130, 'x'), OF_PARSE, HFILE_ERROR, 3, ""},
      {present, OF_DELETE, 1, 0, present},
      {present, OF_DELETE, HFILE_ERROR, 2, ""},
  };
  for (const StyleCase& test : cases) {
    OFSTRUCT record;
    // Filled with junk so that a zero error or an empty path can only come from OpenFile itself,
    // on failure as well as on success.
    std::memset(&record, 0x55, sizeof record);
    EXPECT_EQ(OpenFile(test.name.c_str(), &record, test.style), test.result) << test.name << " " << test.style;
    EXPECT_EQ(record.nErrCode, test.error) << test.name << " " << test.style;
    EXPECT_EQ(record.szPathName, test.path) << test.name << " " << test.style;
  }
  EXPECT_FALSE(directory_.exists("present.ini"));
}

TEST_F(FileTest, BareNamesAreFoundInTheSettingsDirectory) {
  directory_.write("GFTEST-SETTINGS.INI", "x");
  OFSTRUCT record;
  // The name is given without a directory and in another case; both the directory and the spelling
  // on disk must be found.
  EXPECT_EQ(OpenFile("gftest-settings.ini", &record, OF_EXIST), 1);
  EXPECT_EQ(nativePath(record.szPathName), directory_.file("GFTEST-SETTINGS.INI"));
  EXPECT_EQ(OpenFile("gftest-nowhere.ini", &record, OF_EXIST), HFILE_ERROR);
}

TEST_F(FileTest, FaultPointsFailOpensAndWrites) {
  std::string name = windowsName("f.bin");
  // Fails three opens in a row, starting with the next one: OpenFile, _lcreat and _lopen each use
  // one up, so the _lcreat further down is the fourth and succeeds.
  faultArm(FaultPoint::FileOpen, 1, 3);
  OFSTRUCT record;
  EXPECT_EQ(OpenFile(name.c_str(), &record, OF_CREATE), HFILE_ERROR);
  EXPECT_EQ(record.nErrCode, 5);
  EXPECT_EQ(_lcreat(name.c_str(), 0), HFILE_ERROR);
  EXPECT_EQ(_lopen(name.c_str(), OF_READ), HFILE_ERROR);
  // The refused creations must not leave an empty file behind.
  EXPECT_FALSE(directory_.exists("f.bin"));

  HFILE file = _lcreat(name.c_str(), 0);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(_lwrite(file, "abc", 3), 3u);
  // Counts from here, so "def" is written, "ghi" fails and "jkl" is written again. The failed
  // write reports 0 bytes and does not move the position, which is why "jkl" follows "def"
  // directly in the file.
  faultArm(FaultPoint::FileWrite, 2);
  EXPECT_EQ(_hwrite(file, "def", 3), 3);
  EXPECT_EQ(_lwrite(file, "ghi", 3), 0u);
  EXPECT_EQ(_lwrite(file, "jkl", 3), 3u);
  _lclose(file);
  EXPECT_EQ(directory_.read("f.bin"), "abcdefjkl");

  file = _lopen(name.c_str(), OF_READ | OF_SHARE_DENY_WRITE);
  ASSERT_NE(file, HFILE_ERROR);
  char buffer[4];
  EXPECT_EQ(_hread(file, buffer, 4), 4);
  // _lwrite returns an unsigned count, so the error value has to be cast before it is compared.
  EXPECT_EQ(_lwrite(file, "x", 1), static_cast<UINT>(HFILE_ERROR));  // opened for reading
  _lclose(file);
}

TEST_F(FileTest, HandlesNotOpenedHereAreRefused) {
  char buffer[4];
  // 0, 1 and 2 are the process's standard streams. They are valid descriptors, but no call here
  // opened them, so reading, writing, seeking and closing through them must fail.
  EXPECT_EQ(_lread(0, buffer, 1), static_cast<UINT>(HFILE_ERROR));
  EXPECT_EQ(_lwrite(2, "x", 1), static_cast<UINT>(HFILE_ERROR));
  EXPECT_EQ(_llseek(1, 0, 0), HFILE_ERROR);
  EXPECT_EQ(_lclose(2), HFILE_ERROR);
}

TEST_F(FileTest, CreatedReadOnlyAndRemoved) {
  std::string name = windowsName("locked.txt");
  // Attribute 1 makes the file read-only. That binds later opens, while the handle from the
  // creation can still write.
  HFILE file = _lcreat(name.c_str(), 1);
  ASSERT_NE(file, HFILE_ERROR);
  EXPECT_EQ(_lwrite(file, "x", 1), 1u);
  _lclose(file);
  struct stat status;
  ASSERT_EQ(stat(directory_.file("locked.txt").c_str(), &status), 0);
  // 0222 covers the write permission of owner, group and others; none may be set.
  EXPECT_EQ(status.st_mode & 0222, 0u);
  // The read-only mode does not stop the removal. The second call finds no file and returns -1.
  EXPECT_EQ(removeFile(name.c_str()), 0);
  EXPECT_EQ(removeFile(name.c_str()), -1);
}

TEST_F(FileTest, TemporaryNamesAreUniqueAndCreated) {
  // Fixes the tick count, since the number in the name is taken from it: the low 16 bits of
  // 0x51234 give 0x1234.
  clockFix({2024, 1, 1, 0, 0, 0, 0, 1}, 0x51234);
  char name[kTempFileNameSize];
  EXPECT_EQ(GetTempFileName(0, "ZTGF", 0, name), 0x1234u);
  EXPECT_EQ(nativePath(name), directory_.file("temp/ZTGF1234.TMP"));
  EXPECT_TRUE(directory_.exists("temp/ZTGF1234.TMP"));
  EXPECT_EQ(GetTempFileName('C', "ZTGF", 0, name), 0x1235u);  // the first one is taken
  EXPECT_TRUE(directory_.exists("temp/ZTGF1235.TMP"));

  // A nonzero number is used as given, padded to four digits, and no file is created.
  EXPECT_EQ(GetTempFileName(0, "ZTO", 0x42, name), 0x42u);
  EXPECT_EQ(nativePath(name), directory_.file("temp/ZTO0042.TMP"));
  EXPECT_FALSE(directory_.exists("temp/ZTO0042.TMP"));

  // One failed open ends the call with 0 rather than moving on to the next number.
  faultArm(FaultPoint::FileOpen, 1);
  EXPECT_EQ(GetTempFileName(0, "ZTGF", 0, name), 0u);
  clockRelease();
}

TEST_F(FileTest, TemporaryNamesFallBackToTmpdir) {
  // A plain file takes the name of the temp folder, so that folder cannot be made or used.
  directory_.write("temp", "a file where the folder would be");
  TemporaryDirectory elsewhere;
  const char* previous = std::getenv("TMPDIR");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  std::string saved = previous ? previous : "";
  setenv("TMPDIR", elsewhere.path().c_str(), 1);
  char name[kTempFileNameSize];
  UINT number = GetTempFileName(0, "ZT", 0, name);
  // Restored before the assertions, since a failing ASSERT leaves the test at once. A variable
  // that was unset is removed again, not left empty.
  if (previous) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  ASSERT_NE(number, 0u);
  EXPECT_EQ(std::filesystem::path(nativePath(name)).parent_path(), elsewhere.path());
}

}  // namespace
