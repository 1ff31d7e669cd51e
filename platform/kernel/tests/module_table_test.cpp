// Modules: string tables of a registered module and of a loaded library,
// module handles and names, exports, reference counts, the search path, the
// library check and the ways a load fails.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/fault_points.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/kernel/tests/test_library_calls.h"
#include "platform/kernel/windows_path.h"

namespace {

// Serves both as the module's exported procedure and as the code address that the fixture
// registers.
intptr_t answerSeven() { return 7; }

// The ids are deliberately out of order in effect: 20 comes last, so a lookup that relied on
// ascending ids would miss it.
const StringResource kStrings[] = {
    {407, "Release %d.%d"},
    {14130, "Gridform Error"},
    {20, "caf\xE9"},
};
// The name, the procedure and the ordinal, 5, by which it can also be found.
const ModuleExport kExports[] = {{"ANSWER", answerSeven, 5}};

class RegisteredModule : public ::testing::Test {
 protected:
  void SetUp() override {
    ModuleDefinition definition;
    definition.name = "TESTMOD";
    definition.codeAddress = reinterpret_cast<const void*>(&answerSeven);
    // The count has to match the number of entries in kStrings.
    definition.resources = {kStrings, 3};
    definition.exports = kExports;
    definition.exportCount = 1;
    module_ = registerModule(definition);
    // Values below 32 are error codes in the results of LoadLibrary, so a real handle must not
    // fall there.
    ASSERT_GE(module_, 32);
  }
  // Frees the name "TESTMOD". Without this the next test's registration would be refused as a
  // duplicate.
  void TearDown() override { unregisterModule(module_); }
  HMODULE module_ = 0;
};

TEST_F(RegisteredModule, LoadStringCopiesWithinTheBuffer) {
  struct LoadCase {
    UINT id;
    int size;
    int length;
    const char* text;
  };
  // The size includes the closing NUL: 15 just holds the 14 characters, 9 cuts the text to 8, and
  // 1 leaves room for the NUL alone. The result is the length copied, without the NUL.
  const LoadCase cases[] = {
      {14130, 100, 14, "Gridform Error"},
      {14130, 15, 14, "Gridform Error"},
      {14130, 9, 8, "Gridform"},
      {14130, 1, 0, ""},
      {20, 10, 4, "caf\xE9"},
      {408, 100, 0, ""},  // no such string
  };
  for (const LoadCase& load : cases) {
    char buffer[100];
    // With no NUL in the buffer beforehand, the string comparison also proves that LoadString ends
    // its text, even for a missing id.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadString(module_, load.id, buffer, load.size), load.length) << load.id << " " << load.size;
    EXPECT_STREQ(buffer, load.text) << load.id << " " << load.size;
  }
  char untouched[4] = "abc";
  // With size 0 there is no room even for the NUL, so the buffer must stay as it was.
  EXPECT_EQ(LoadString(module_, 14130, untouched, 0), 0);
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(LoadString(0, 14130, untouched, 4), 0);
}

TEST_F(RegisteredModule, NamesHandlesAndExports) {
  EXPECT_EQ(GetModuleHandle("testmod"), module_);
  // Directory and extension are dropped and case is ignored before the names are compared.
  EXPECT_EQ(GetModuleHandle("C:\\APP\\TestMod.DLL"), module_);
  EXPECT_EQ(GetModuleHandle("OTHER"), 0);
  ModuleDefinition duplicate;
  duplicate.name = "TestMod";
  // "TestMod" is the same name as "TESTMOD", so the second registration returns 0.
  EXPECT_EQ(registerModule(duplicate), 0);

  FARPROC answer = GetProcAddress(module_, "ANSWER");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 7);
  // Unlike module names, export names are matched with their case.
  EXPECT_EQ(GetProcAddress(module_, "answer"), nullptr);
  EXPECT_EQ(GetProcAddress(module_, exportOrdinal(5)), answer);
  EXPECT_EQ(GetProcAddress(module_, exportOrdinal(90)), nullptr);

  char file[260];
  ASSERT_GT(GetModuleFileName(module_, file, sizeof file), 0);
  EXPECT_EQ(std::string(file, 3), "C:\\");
  EXPECT_TRUE(std::filesystem::exists(nativePath(file))) << file;

  // Loading a registered module by file name counts a use and keeps it.
  EXPECT_EQ(LoadLibrary("testmod.dll"), module_);
  // One load is followed by two frees. The surplus one must not remove the module, because a
  // registered module leaves the table through unregisterModule and not by its use count.
  FreeLibrary(module_);
  FreeLibrary(module_);
  EXPECT_EQ(GetModuleHandle("TESTMOD"), module_);
}

TEST(ModuleTableTest, UnregisteredHandlesGoStale) {
  ModuleDefinition definition;
  definition.name = "BRIEF";
  definition.resources = {kStrings, 1};
  HMODULE first = registerModule(definition);
  unregisterModule(first);
  char buffer[20];
  EXPECT_EQ(LoadString(first, 407, buffer, sizeof buffer), 0);
  EXPECT_EQ(GetModuleHandle("BRIEF"), 0);
  HMODULE second = registerModule(definition);
  // The same definition gets another handle the second time, so a handle kept from the first
  // registration cannot reach the new module.
  EXPECT_NE(second, first);
  unregisterModule(second);
}

TEST(ModuleTableTest, ProgramIsAModule) {
  HMODULE program = programModule();
  ASSERT_NE(program, 0);
  EXPECT_EQ(programModule(), program);
  // A module's name is not cut to 8 characters, as the task's name is; all 14 are needed here.
  EXPECT_EQ(GetModuleHandle("PLATFORM_TESTS"), program);
  char file[260];
  ASSERT_GT(GetModuleFileName(program, file, sizeof file), 0);
  EXPECT_EQ(std::filesystem::path(nativePath(file)).filename(), "platform_tests");
}

class LoadedLibrary : public ::testing::Test {
 protected:
  // The first directory does not exist, so each load by bare name also shows that the search goes
  // on to the next one.
  void SetUp() override { setLibrarySearchPath({"/nonexistent", GF_TEST_LIBRARY_DIR}); }
  // The search path, the load check and the faults are shared by the whole process, so each is put
  // back for the tests that follow.
  void TearDown() override {
    setLibrarySearchPath({});
    setLibraryLoadCheck(nullptr);
    faultReset();
  }
};

TEST_F(LoadedLibrary, LoadsFindsStringsAndEntryPoints) {
  // Asked for as "ktestlib.dll" but stored as KTestLib.so: the search replaces the extension and
  // ignores case.
  HINSTANCE library = LoadLibrary("ktestlib.dll");
  ASSERT_GE(library, 32);
  char buffer[40];
  EXPECT_EQ(LoadString(library, 1, buffer, sizeof buffer), 26);
  EXPECT_STREQ(buffer, "Text from a loaded library");
  EXPECT_EQ(LoadString(library, 2, buffer, sizeof buffer), 0);
  FARPROC answer = GetProcAddress(library, "testLibraryAnswer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetProcAddress(library, "missingEntry"), nullptr);
  EXPECT_EQ(GetModuleHandle("KTESTLIB"), library);

  char file[260];
  ASSERT_GT(GetModuleFileName(library, file, sizeof file), 0);
  EXPECT_EQ(nativePath(file), std::string(GF_TEST_LIBRARY_DIR) + "/KTestLib.so");

  EXPECT_EQ(LoadLibrary("KTESTLIB"), library);  // a second use of the same module
  // Two loads need two frees. After the first the module is still found; after the second its name
  // and its strings are gone.
  FreeLibrary(library);
  EXPECT_EQ(GetModuleHandle("KTESTLIB"), library);
  FreeLibrary(library);
  EXPECT_EQ(GetModuleHandle("KTESTLIB"), 0);
  EXPECT_EQ(LoadString(library, 1, buffer, sizeof buffer), 0);

  HINSTANCE again = LoadLibrary("KTestLib.dll");
  ASSERT_GE(again, 32);
  EXPECT_NE(again, library);  // a freed handle is not handed out again at once
  FreeLibrary(again);
}

TEST_F(LoadedLibrary, LoadsByPath) {
  std::string windowsDirectory = windowsFullPath(GF_TEST_LIBRARY_DIR);
  HINSTANCE library = LoadLibrary((windowsDirectory + "\\KTESTLIB.DLL").c_str());
  ASSERT_GE(library, 32);
  FreeLibrary(library);
  // The library was freed above, so this load has to search again, and without its directory on
  // the path it fails with 2.
  setLibrarySearchPath({"/nonexistent"});
  EXPECT_EQ(LoadLibrary("ktestlib.dll"), 2);
}

TEST_F(LoadedLibrary, RunsTheEntryRoutineOnLoadAndTheExitRoutineOnTheLastFree) {
  // The test's own dlopen keeps the library mapped while LoadLibrary and FreeLibrary come and go.
  // The loader shares one copy for the same file, so the notes written by the entry and exit
  // routines can still be read after the last FreeLibrary.
  void* notes = dlopen(GF_TEST_LIBRARY_DIR "/KTestLib.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(notes, nullptr);
  auto* calls = reinterpret_cast<TestLibraryCalls* (*)()>(dlsym(notes, "testLibraryCalls"))();

  calls->refuseStart = 1;
  // An entry routine that refuses makes the load answer 20, and the module must not stay in the
  // table.
  EXPECT_EQ(LoadLibrary("ktestlib.dll"), 20);
  EXPECT_EQ(GetModuleHandle("KTESTLIB"), 0);
  EXPECT_EQ(calls->exitCode, -1);  // a refused start is not stopped

  calls->refuseStart = 0;
  HINSTANCE library = LoadLibrary("ktestlib.dll");
  ASSERT_GE(library, 32);
  EXPECT_EQ(calls->entryInstance, library);
  EXPECT_EQ(calls->entryDataSegment, 0);
  EXPECT_EQ(calls->entryHeapSize, 4096);
  EXPECT_EQ(calls->entryCommandLineEmpty, 1);

  EXPECT_EQ(LoadLibrary("ktestlib.dll"), library);
  FreeLibrary(library);
  EXPECT_EQ(calls->exitCode, -1);  // still in use
  FreeLibrary(library);
  // The exit routine ran on the second free, the one that ended the last use.
  EXPECT_EQ(calls->exitCode, WEP_FREE_DLL);
  // Comes last, since calls points into the library's own data.
  dlclose(notes);
}

// The path last passed to refuseEverything, kept outside it because the check itself returns only
// a yes or no.
std::string checkedPath;
bool refuseEverything(const std::string& path) {
  checkedPath = path;
  return false;
}

TEST_F(LoadedLibrary, FailuresAnswerBelow32) {
  EXPECT_EQ(LoadLibrary("nosuchlib.dll"), 2);
  EXPECT_EQ(LoadLibrary(""), 2);

  // The library is on the search path, so the 2 comes from the fault alone. It is armed for one
  // call, so the next load gets as far as the check.
  faultArm(FaultPoint::LoadLibrary, 1);
  EXPECT_EQ(LoadLibrary("ktestlib.dll"), 2);

  // Setting a check returns the one it replaces, here none.
  EXPECT_EQ(setLibraryLoadCheck(refuseEverything), nullptr);
  EXPECT_EQ(LoadLibrary("ktestlib.dll"), 5);
  // The check receives the native path of the file that was found, not the name the caller asked
  // for.
  EXPECT_EQ(checkedPath, std::string(GF_TEST_LIBRARY_DIR) + "/KTestLib.so");
  EXPECT_EQ(GetModuleHandle("KTESTLIB"), 0);
  EXPECT_EQ(setLibraryLoadCheck(nullptr), refuseEverything);

  TemporaryDirectory directory;
  // The file is found by its name but the loader cannot read it, which gives 11 and not the 2 of a
  // missing file.
  directory.write("broken.so", "not a shared object");
  setLibrarySearchPath({directory.path()});
  EXPECT_EQ(LoadLibrary("BROKEN.DLL"), 11);
}

// Drivers load from the driver directory alone, whatever the search path.
TEST_F(LoadedLibrary, DriversLoadOnlyFromTheDriverDirectory) {
  // The fixture's search path still leads to the library, so finding it there would show up as a
  // wrong success.
  setDriverDirectory("/nonexistent");
  EXPECT_EQ(LoadDriverLibrary("ktestlib.dll"), 2);  // on the search path, not in the driver directory

  setDriverDirectory(GF_TEST_LIBRARY_DIR);
  EXPECT_EQ(driverDirectory(), GF_TEST_LIBRARY_DIR);
  std::string windowsDirectory = windowsFullPath(GF_TEST_LIBRARY_DIR);
  EXPECT_EQ(LoadDriverLibrary((windowsDirectory + "\\KTESTLIB.DLL").c_str()), 2);  // no directory part
  EXPECT_EQ(LoadDriverLibrary("../kernel/ktestlib.dll"), 2);
  HINSTANCE driver = LoadDriverLibrary("KTESTLIB.dll");
  ASSERT_GE(driver, 32);
  FARPROC answer = GetProcAddress(driver, "testLibraryAnswer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  // A second load returns the same module and counts a use, hence the two frees below.
  EXPECT_EQ(LoadDriverLibrary("ktestlib.dll"), driver);
  FreeLibrary(driver);
  FreeLibrary(driver);
  EXPECT_EQ(GetModuleHandle("KTESTLIB"), 0);

  TemporaryDirectory directory;
  // The copy has the same module name in another directory. It is loaded after the first module is
  // gone, because a module of that name still in the table would be returned instead.
  std::filesystem::copy_file(std::string(GF_TEST_LIBRARY_DIR) + "/KTestLib.so", directory.file("ktestlib.so"));
  HINSTANCE elsewhere = LoadLibrary((windowsFullPath(directory.path()) + "\\ktestlib.dll").c_str());
  ASSERT_GE(elsewhere, 32);
  EXPECT_EQ(LoadDriverLibrary("ktestlib.dll"), 5);  // the module of that name came from elsewhere
  FreeLibrary(elsewhere);
  // An empty path restores the default directory, as the next test relies on.
  setDriverDirectory("");
}

TEST(ModuleTableTest, DefaultDriverDirectoryIsTheProgramsOwn) {
  setDriverDirectory("");
  EXPECT_TRUE(std::filesystem::exists(driverDirectory() + "/platform_tests"));
}

TEST(ModuleTableTest, DefaultSearchPathStartsAtTheProgram) {
  // An empty list restores the default path, whose first directory must be the one that holds the
  // test program.
  setLibrarySearchPath({});
  std::vector<std::string> directories = librarySearchPath();
  ASSERT_FALSE(directories.empty());
  EXPECT_TRUE(std::filesystem::exists(directories.front() + "/platform_tests"));
}

}  // namespace
