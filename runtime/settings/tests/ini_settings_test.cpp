// Settings files with a fake task name, WIN.INI and INI files in a fresh
// settings directory: where the product INI is found, what reads and writes
// do to it and to the shared INI, and that the user's WIN.INI is never
// changed behind their back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/kernel/module_table.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/task.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/kernel/windows_path.h"
#include "runtime/library_instance.h"
#include "runtime/settings/ini_access.h"
#include "runtime/settings/ini_location.h"
#include "runtime/settings/settings_strings.h"

namespace {

// Runs the settings code against a fake environment. SetUp registers a module that carries the
// settings string table, makes it the library instance and sets the current task to "ZT060";
// TearDown puts the former task and library back. The tests write win.ini and the INI files
// through settings_, then compare paths, values and file contents. Since the code under test looks
// everything up at each call, a test can swap the task or win.ini midway.
class IniSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousTask_ = currentTaskInfo();
    ModuleDefinition definition;
    definition.name = "ZTSETTST";
    definition.codeAddress = &shSettingsStringTable;
    // LoadString takes the prefixes from this module; without them no prefix would be known and
    // tasks such as "GF060" would be treated as "zt".
    definition.resources = ModuleResources{shSettingsStringTable, shSettingsStringTableCount};
    library_ = registerModule(definition);
    ASSERT_NE(library_, 0);
    previousLibrary_ = shSetLibraryInstance(library_);
    program_ = programModule();
    setTask("ZT060", program_);
    // The directory must exist before a lookup names it, or settingsDirectoryOf would give way to
    // the module directory.
    std::filesystem::create_directory(settings_.file("cfg"));
    cfg_ = windowsFullPath(settings_.file("cfg"));
  }
  void TearDown() override {
    setCurrentTaskModule(previousTask_.moduleName, previousTask_.instance, previousTask_.module);
    // The former instance is put back before the module is unregistered, so the library instance
    // does not name a module that is gone.
    shSetLibraryInstance(previousLibrary_);
    unregisterModule(library_);
  }

  void setTask(const std::string& name, HINSTANCE instance) { setCurrentTaskModule(name, instance, instance); }

  std::string iniPath() {
    char path[SH_INI_PATH_SIZE] = {};
    return shIniPath(path, sizeof path, FALSE);
  }
  std::string moduleDir(HINSTANCE instance) {
    char directory[SH_INI_PATH_SIZE] = {};
    return shModuleDir(directory, sizeof directory, instance);
  }

  TemporarySettingsDirectory settings_;
  TaskInfo previousTask_;
  HINSTANCE library_ = 0;
  HINSTANCE previousLibrary_ = 0;
  HINSTANCE program_ = 0;
  std::string cfg_;
};

TEST_F(IniSettingsTest, PrefixesAndSections) {
  struct Case {
    const char* module;
    const char* prefix;
    bool ownInstance;  // the task's instance, else this library's
  };
  // The first four names are cut to a prefix the table knows ("060" to nothing, which becomes
  // "zt") and keep the task's instance. "NETSCAPE" has no digit or dot, stays whole, matches no
  // entry and ends as "zt" with the library's.
  const Case cases[] = {
      {"ZT060", "zt", true},   {"GF060", "gf", true},    {"TW.EXE", "tw", true},
      {"060", "zt", true},     {"NETSCAPE", "zt", false},  // a browser stands for the product itself
  };
  for (const Case& c : cases) {
    setTask(c.module, program_);
    char prefix[SH_INI_PREFIX_SIZE];
    HINSTANCE instance = shTaskModulePrefix(prefix);
    EXPECT_STREQ(prefix, c.prefix) << c.module;
    EXPECT_EQ(instance, c.ownInstance ? program_ : library_) << c.module;
  }
  setTask("ZT060", 0);
  char prefix[SH_INI_PREFIX_SIZE];
  EXPECT_EQ(shTaskModulePrefix(prefix), library_) << "a task without an instance of its own";

  char section[SH_INI_SECTION_SIZE];
  shIniSectionForPrefix("TW", section);
  EXPECT_STREQ(section, "Tallywright");
  shIniSectionForPrefix("gf", section);
  EXPECT_STREQ(section, "Quillmark");
  shIniSectionForPrefix("netscape", section);
  EXPECT_STREQ(section, "Zanthor") << "an unknown prefix gets the product's own section";

  std::string directory = moduleDir(program_);
  ASSERT_FALSE(directory.empty());
  EXPECT_EQ(directory.back(), '\\');
  EXPECT_EQ(moduleDir(0), "");
}

TEST_F(IniSettingsTest, TheProductIniFollowsWinIni) {
  const std::string fromModule = moduleDir(program_) + "zt.ini";
  struct Case {
    const char* what;
    const char* winIni;
    std::string expected;
  };
  const Case cases[] = {
      {"InitPath60", "[Zanthor]\r\nInitPath60=CFG\r\nInitPath=c:\\elsewhere\r\n", cfg_ + "\\zt.ini"},
      {"InitPath60 with its backslash", "[Zanthor]\r\nInitPath60=CFG\\\r\n", cfg_ + "\\zt.ini"},
      {"InitPath alone", "[Zanthor]\r\nInitPath=CFG\r\n", cfg_ + "\\zt.ini"},
      {"neither", "[Zanthor]\r\n", fromModule},
      {"another product's section", "[Quillmark]\r\nInitPath60=CFG\r\n", fromModule},
      {"a directory that does not exist", "[Zanthor]\r\nInitPath60=c:\\no\\such\\dir\r\n", fromModule},
  };
  for (const Case& c : cases) {
    std::string text = c.winIni;
    // CFG marks where the temporary directory goes, as its path is known only at run time; rows
    // without the mark are written as they stand.
    std::size_t at = text.find("CFG");
    if (at != std::string::npos) text.replace(at, 3, cfg_);
    settings_.write("win.ini", text);
    EXPECT_EQ(iniPath(), c.expected) << c.what;
  }

  settings_.write("win.ini", "[Quillmark]\r\nInitPath60=" + cfg_ + "\r\n");
  setTask("GF060", program_);
  EXPECT_EQ(iniPath(), cfg_ + "\\gf.ini") << "the task's product decides the section and the file";

  // Holds 19 characters and the null; the settings directory plus "x.ini" must be longer than that
  // for the bare name to come back.
  char buffer[20];
  EXPECT_EQ(std::string(shIniDirFile(buffer, sizeof buffer, "x.ini")), "x.ini") << "too long for the buffer";
  char wide[SH_INI_PATH_SIZE];
  EXPECT_EQ(std::string(shIniDirFile(wide, sizeof wide, "x.ini")), cfg_ + "\\x.ini");
}

TEST_F(IniSettingsTest, ReadsAndWritesMeetInTheSameFileAndWinIniStays) {
  const std::string winIni = "[Zanthor]\r\nInitPath60=" + cfg_ + "\r\n";
  settings_.write("win.ini", winIni);
  // The code asks for zt.ini, so the reads below succeed only if the lookup finds ZT.INI whatever
  // its case.
  settings_.write("cfg/ZT.INI", "[Graph]\r\nFontName=Arial\r\nSize=9\r\n");  // the file's own spelling
  char buffer[32];
  EXPECT_EQ(shIniGetString("graph", "fontname", "none", buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "Arial");
  EXPECT_EQ(shIniGetInt("Graph", "Size", 0), 9);
  // The negative default survives the trip through the profile function because shIniGetInt casts
  // the result back to int.
  EXPECT_EQ(shIniGetInt("Graph", "Missing", -3), -3);
  ASSERT_TRUE(shIniWriteString("Graph", "FontName", "Tahoma"));
  EXPECT_EQ(shIniGetString("Graph", "FontName", "", buffer, sizeof buffer), 6) << "read back at once";
  EXPECT_STREQ(buffer, "Tahoma");

  std::filesystem::remove(settings_.file("cfg/ZT.INI"));
  EXPECT_EQ(shIniGetString("Graph", "FontName", "none", buffer, sizeof buffer), 4) << "a missing file gives defaults";
  ASSERT_TRUE(shIniWriteString("Graph", "FontName", "Courier")) << "the product INI is made where WIN.INI says";
  EXPECT_EQ(settings_.read("win.ini"), winIni) << "InitPath60 is left as the user set it";
  // With ZT.INI removed, the write creates a new file under the lower-case name built from the
  // prefix.
  EXPECT_EQ(settings_.read("cfg/zt.ini"), "[Graph]\r\nFontName=Courier\r\n");
  EXPECT_EQ(shIniGetString("Graph", "FontName", "", buffer, sizeof buffer), 7);
}

TEST_F(IniSettingsTest, SettingTheDirectoryIsChecked) {
  settings_.write("win.ini", "[Zanthor]\r\nInitPath60=c:\\old\r\n");
  std::filesystem::create_directory(settings_.file("empty"));
  std::string emptyDir = "  " + windowsFullPath(settings_.file("empty")) + "   ";
  EXPECT_FALSE(shIniSetInitPathChecked(emptyDir.data())) << "the directory holds no zt.ini";
  EXPECT_EQ(settings_.read("win.ini"), "[Zanthor]\r\nInitPath60=c:\\old\r\n");

  settings_.write("cfg/zt.ini", "[zt]\r\n");
  std::string withIni = "  " + cfg_ + "\\  ";
  ASSERT_TRUE(shIniSetInitPathChecked(withIni.data()));
  // Trimming writes a null inside the string but leaves its size alone; going through c_str()
  // compares only up to that null.
  EXPECT_EQ(std::string(withIni.c_str()), "  " + cfg_ + "\\") << "the trailing blanks were trimmed in place";
  EXPECT_EQ(settings_.read("win.ini"), "[Zanthor]\r\nInitPath60=" + cfg_ + "\\\r\n");

  char blank[] = "   ";
  // Trimming and skipping leave no text, so the check for zt.ini is passed over and the key is
  // deleted.
  ASSERT_TRUE(shIniSetInitPathChecked(blank));
  EXPECT_EQ(settings_.read("win.ini"), "[Zanthor]\r\n") << "an empty directory deletes the key";
  // The unchecked setter does not look for an INI: cfg holds no tw.ini, yet the call succeeds.
  ASSERT_TRUE(shIniSetInitPath(cfg_.c_str(), "Tallywright"));
  char buffer[SH_INI_PATH_SIZE];
  GetProfileString("Tallywright", "InitPath60", "", buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer), cfg_);
  ASSERT_TRUE(shIniSetInitPath("", "Tallywright"));
  // 4 is the length of "gone": the default comes back because the key was deleted, while a key
  // left with an empty value would give 0.
  EXPECT_EQ(GetProfileString("Tallywright", "InitPath60", "gone", buffer, sizeof buffer), 4);
}

TEST_F(IniSettingsTest, TheSharedIniNamedByTheProductIni) {
  settings_.write("win.ini", "[Zanthor]\r\nInitPath60=" + cfg_ + "\r\n");
  char buffer[8];
  // cfg holds no zt.ini yet, so sharedIni reads as empty and the shared calls below take their
  // fallbacks.
  EXPECT_FALSE(shSharedIniExists());
  EXPECT_EQ(shSharedIniGetString("Graph", "FontName", "a default too long", buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "a defau");
  EXPECT_EQ(shSharedIniGetString("Graph", "FontName", nullptr, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(shSharedIniGetInt("Graph", "Size", 11), 11);
  EXPECT_FALSE(shSharedIniWriteString("Graph", "Size", "12"));

  std::string shared = windowsFullPath(settings_.file("shared.ini"));
  settings_.write("cfg/zt.ini", "[zt]\r\nsharedIni=" + shared + "\r\n");
  EXPECT_FALSE(shSharedIniExists()) << "named, but not there yet";
  // The name is set now, so this 11 comes from the profile call on a missing file, not from the
  // early return.
  EXPECT_EQ(shSharedIniGetInt("Graph", "Size", 11), 11);
  // The write creates the shared file, which is why shSharedIniExists changes its answer right
  // after.
  ASSERT_TRUE(shSharedIniWriteString("Graph", "Size", "12"));
  EXPECT_TRUE(shSharedIniExists());
  EXPECT_EQ(shSharedIniGetInt("Graph", "Size", 11), 12);
  EXPECT_EQ(shSharedIniGetString("Graph", "Size", "", buffer, sizeof buffer), 2);
  EXPECT_STREQ(buffer, "12");
}

}  // namespace
