// File-name records and path helpers as tables of names and what becomes of
// them, with the bounds that names from outside must never pass.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/tests/temporary_directory.h"
#include "platform/kernel/windows_path.h"
#include "runtime/files/file_name.h"
#include "runtime/files/path_helpers.h"
#include "runtime/tests/pool_fixture.h"

namespace {

using FileNameTest = PoolTest;

// Runs tables of names through the file-name records, the module checks and the path helpers, and
// compares the texts that come out. The record tests take heap and tag from the pool fixture; the
// module and path helper tests work on plain strings and need no pool. Beside ordinary names the
// tables hold the edges: no separator, a dot in the directory, a result one character too long.
// Refused calls are followed by a look at the old contents, which must be untouched.
TEST_F(FileNameTest, NamesGiveTheirPathNamePartAndExtension) {
  struct Case {
    std::string name, namePart, extension;
  };
  // An extension counts when the path has a '\', the dot follows the last separator and at most
  // three characters come after it. A '/' ends the directory for the name part too. In the last
  // row the name part would be 257 characters and is cut to 254, yet the extension still comes
  // from the full path.
  const Case cases[] = {
      {"report.html", "report.html", ""},  // no separator: no extension
      {"c:\\reports\\sales.gfr", "sales.gfr", "gfr"},
      {"c:\\reports\\sales.html", "sales.html", ""},  // four characters are not kept
      {"c:\\my.dir\\plain", "plain", ""},             // the dot belongs to the directory
      {"c:\\dir\\trail.", "trail.", ""},
      {"d:name.txt", "name.txt", ""},
      {"c:\\dir/sub/x.ab", "x.ab", "ab"},
      {"\\" + std::string(255, 'n') + ".t", std::string(254, 'n'), "t"},  // the name part is cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileNameRecord* record = shFileNameCreate(heap, tag, c.name.c_str());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::string(record->fullPath), c.name);
    EXPECT_EQ(std::string(record->namePart), c.namePart);
    EXPECT_EQ(std::string(record->extension), c.extension);
    EXPECT_EQ(record->nameSet, 1);
    EXPECT_EQ(record->separator, '\\');
    EXPECT_EQ(shFileNameFree(record), 1);
  }
}

TEST_F(FileNameTest, AnExistingFileGetsItsFullPath) {
  TemporaryDirectory directory;
  // The file is stored as Found.TXT and asked for as found.txt, so the checks show that the record
  // takes the spelling on disk.
  directory.write("Found.TXT", "x");
  FileNameRecord* record = shFileNameCreate(heap, tag, windowsFullPath(directory.file("found.txt")).c_str());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::string(record->fullPath), windowsFullPath(directory.file("Found.TXT")));
  EXPECT_STREQ(record->namePart, "Found.TXT");
  EXPECT_STREQ(record->extension, "TXT");

  // An empty name is no failure: the record is created, but nameSet stays 0.
  FileNameRecord* empty = shFileNameCreate(heap, tag, "");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->nameSet, 0);
  EXPECT_EQ(empty->created, 1);
  EXPECT_FALSE(shFileNameSetExt(empty, "txt")) << "no name, no extension to set";
}

TEST_F(FileNameTest, NamesAndExtensionsThatDoNotFitAreRefused) {
  // 3 + 247 + 9 characters make 259, the longest name a record accepts; one more is refused.
  std::string longest = "c:\\" + std::string(247, 'd') + "\\report.t";
  ASSERT_EQ(longest.size(), 259u);
  FileNameRecord* record = shFileNameCreate(heap, tag, longest.c_str());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::string(record->fullPath), longest);
  EXPECT_EQ(shFileNameCreate(heap, tag, (longest + "x").c_str()), nullptr);
  EXPECT_EQ(shFileNameCreate(heap, tag, std::string(5000, 'z').c_str()), nullptr);

  EXPECT_FALSE(shFileNameSetExt(record, "html")) << "an extension of four characters";
  EXPECT_FALSE(shFileNameSetExt(record, nullptr));
  // Replacing "t" by "txt" would make 261 characters, while "x" below keeps the length at 259 and
  // is accepted.
  EXPECT_FALSE(shFileNameSetExt(record, "txt")) << "the path would pass 259 characters";
  EXPECT_EQ(std::string(record->fullPath), longest) << "and stays as it was";
  EXPECT_STREQ(record->extension, "t");
  ASSERT_TRUE(shFileNameSetExt(record, "x"));
  EXPECT_EQ(std::string(record->fullPath), longest.substr(0, 258) + "x");
  EXPECT_STREQ(record->namePart, "report.x");
  EXPECT_STREQ(record->extension, "x");
}

TEST_F(FileNameTest, ExtensionsAreSetAndStripped) {
  // The dot in the directory name must not be taken for an extension: the first call appends
  // ".csv", the next replaces it, and stripping stops at the name part.
  FileNameRecord* record = shFileNameCreate(heap, tag, "c:\\dir.x\\rows");
  ASSERT_TRUE(shFileNameSetExt(record, "csv"));
  EXPECT_STREQ(record->fullPath, "c:\\dir.x\\rows.csv");
  EXPECT_STREQ(record->namePart, "rows.csv");
  EXPECT_STREQ(record->extension, "csv");
  ASSERT_TRUE(shFileNameSetExt(record, "txt"));
  EXPECT_STREQ(record->fullPath, "c:\\dir.x\\rows.txt");
  EXPECT_STREQ(record->namePart, "rows.txt");
  ASSERT_TRUE(shFileNameStripExt(record));
  EXPECT_STREQ(record->fullPath, "c:\\dir.x\\rows");
  EXPECT_STREQ(record->namePart, "rows");
  EXPECT_STREQ(record->extension, "");
  EXPECT_FALSE(shFileNameStripExt(nullptr));
}

TEST_F(FileNameTest, AnAttachedBufferIsAPoolCopy) {
  FileNameRecord* record = shFileNameCreate(heap, tag, "a.gfl");
  EXPECT_EQ(shFileNameBuffer(record), nullptr);
  EXPECT_EQ(shFileNameBufferSize(record), 0u);
  char data[] = "library bytes";
  ASSERT_TRUE(shFileNameAttach(record, data, sizeof data));
  // Changing the caller's array after the attach proves that the record holds its own bytes.
  data[0] = 'X';
  EXPECT_STREQ(static_cast<const char*>(shFileNameBuffer(record)), "library bytes");
  // The pool may round a piece up, so the size is at least the 14 bytes asked for.
  EXPECT_GE(shFileNameBufferSize(record), sizeof data);
  // A second attach replaces the first buffer; the count of live pieces at the end shows that
  // neither copy is left over.
  ASSERT_TRUE(shFileNameAttach(record, "two", 4));
  EXPECT_STREQ(static_cast<const char*>(shFileNameBuffer(record)), "two");
  EXPECT_FALSE(shFileNameAttach(record, nullptr, 4));
  EXPECT_FALSE(shFileNameAttach(nullptr, "x", 1));
  EXPECT_EQ(shFileNameNoop(record, 7), 0);
  EXPECT_EQ(shFileNameFree(record), 1);
  EXPECT_EQ(livePieces(), 0u);
}

TEST(ModuleFileTest, ExtensionsCompareInExactCase) {
  struct Case {
    const char* name;
    BOOL exe, module;
  };
  // The last extension decides, so "a.exe.bak" is neither kind, and a dot in a directory is no
  // extension. An .exe also counts as a module, but .dll and .ocx do not count as programs.
  const Case cases[] = {
      {"c:\\app\\lib.exe", TRUE, TRUE}, {"C:\\APP\\LIB.EXE", FALSE, FALSE}, {"gfplug60.dll", FALSE, TRUE},
      {"ctl.ocx", FALSE, TRUE},         {"a.exe.bak", FALSE, FALSE},        {"noext", FALSE, FALSE},
      {"c:\\v1.0\\run", FALSE, FALSE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shIsExeFile(c.name), c.exe) << c.name;
    EXPECT_EQ(shIsModuleFile(c.name), c.module) << c.name;
  }
}

TEST(PathHelperTest, SplitAndJoinAsTheTableSays) {
  struct Case {
    const char* path;
    const char* dir;
    const char* file;
  };
  // The directory part loses its closing backslash except at a root: "c:\sales.gfr" gives "c:\",
  // because "c:" alone would mean the current directory of the drive.
  const Case cases[] = {
      {"c:\\reports\\sales.gfr", "c:\\reports", "sales.gfr"},
      {"c:\\sales.gfr", "c:\\", "sales.gfr"},
      {"\\sales.gfr", "\\", "sales.gfr"},
      {"c:sales.gfr", "c:", "sales.gfr"},
      {"sales.gfr", "", "sales.gfr"},
      {"c:\\a\\b\\", "c:\\a\\b", ""},
      {"", "", ""},
  };
  char buffer[64];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(shPathDir(c.path, buffer, sizeof buffer), static_cast<int>(std::strlen(c.dir)));
    EXPECT_STREQ(buffer, c.dir);
    EXPECT_EQ(shPathFile(c.path, buffer, sizeof buffer), static_cast<int>(std::strlen(c.file)));
    EXPECT_STREQ(buffer, c.file);
    EXPECT_EQ(shPathCopy(c.path, buffer, sizeof buffer), static_cast<int>(std::strlen(c.path)));
    EXPECT_STREQ(buffer, c.path);
  }
  // 10 characters of directory, one backslash and 5 of name make 16. The root below already ends
  // with a backslash, so 3 + 5 gives 8.
  EXPECT_EQ(shPathJoin("c:\\reports", "a.gfr", buffer, sizeof buffer), 16);
  EXPECT_STREQ(buffer, "c:\\reports\\a.gfr");
  EXPECT_EQ(shPathJoin("c:\\", "a.gfr", buffer, sizeof buffer), 8);
  EXPECT_STREQ(buffer, "c:\\a.gfr");
  EXPECT_EQ(shPathJoin("", "a.gfr", buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "a.gfr");

  char small[10] = "unchanged";
  EXPECT_EQ(shPathCopy("123456789", small, 10), 9) << "the NUL just fits";
  EXPECT_EQ(shPathCopy("1234567890", small, 10), -1);
  EXPECT_STREQ(small, "123456789") << "a result that does not fit leaves the buffer alone";
  // The joined path would need 11 characters and the NUL, two bytes more than the buffer has.
  EXPECT_EQ(shPathJoin("c:\\dir", "name", small, 10), -1);
  EXPECT_EQ(shPathDir("c:\\directory\\x", small, 10), -1);
  EXPECT_EQ(shPathFile("c:\\x\\longname.txt", small, 10), -1);
}

std::vector<std::string> namesOf(ShList* list) {
  std::vector<std::string> names;
  // The list itself keeps the position between shListFirst and shListNext, so nothing else may
  // walk it during this loop.
  for (void* item = shListFirst(list); item; item = shListNext(list)) names.emplace_back(static_cast<char*>(item));
  return names;
}

TEST_F(FileNameTest, AMultipleSelectionSplitsIntoFullNames) {
  // In such literals a name must not begin with a digit from 0 to 7 right after \0, as the
  // compiler would read it as part of the octal escape.
  const char multiple[] = "c:\\my reports\0sales 2024.gfr\0q1.gfr\0\0";
  EXPECT_EQ(namesOf(shSplitMultiSelect(heap, tag, multiple)),
            (std::vector<std::string>{"c:\\my reports\\sales 2024.gfr", "c:\\my reports\\q1.gfr"}));
  // A root directory already ends with a backslash, and the join must not add a second one.
  const char atRoot[] = "c:\\\0a.gfr\0\0";
  EXPECT_EQ(namesOf(shSplitMultiSelect(heap, tag, atRoot)), (std::vector<std::string>{"c:\\a.gfr"}));
  // One string before the empty one is a full path, not a directory, and the blanks in it do not
  // split it.
  const char single[] = "c:\\my reports\\one file.gfr\0\0";
  EXPECT_EQ(namesOf(shSplitMultiSelect(heap, tag, single)), (std::vector<std::string>{"c:\\my reports\\one file.gfr"}));
  EXPECT_EQ(shSplitMultiSelect(heap, tag, nullptr), nullptr);
}

}  // namespace
