// The registration database: keys and values under HKEY_CLASSES_ROOT, kept
// in the registry file of the settings directory and read back from it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/kernel/settings_directory.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/shell/registry.h"

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = settings_.path();
    registryReload();
  }
  void TearDown() override { registryReload(); }
  std::string query(HKEY key, const char* subKey) {
    char buffer[128] = {};
    LONG size = sizeof buffer;
    if (RegQueryValue(key, subKey, buffer, &size) != ERROR_SUCCESS) return "<none>";
    return buffer;
  }
  TemporarySettingsDirectory settings_;
  std::string directory_;
};

TEST_F(RegistryTest, ValuesAreWrittenToTheFileAndReadBack) {
  HKEY key = 0;
  ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "CLSID\\{6F2D9C41}", &key), ERROR_SUCCESS);
  const char* name = "Gridform Control";
  // A null sub-key sets the value of `key` itself; 16 is the length of the text without its NUL.
  EXPECT_EQ(RegSetValue(key, nullptr, REG_SZ, name, 16), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValue(key, "InprocServer", REG_SZ, "/opt/gridform/gfplug60.so", 0), ERROR_SUCCESS);
  // Both the '=' in the name and the line feed in the value have to be escaped to survive the
  // line-based file.
  EXPECT_EQ(RegSetValue(key, "Odd=Name", REG_SZ, "line\none", 0), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_BADKEY);

  std::ifstream file(directory_ + "/registry.reg");
  std::stringstream contents;
  contents << file.rdbuf();
  EXPECT_NE(contents.str().find("HKEY_CLASSES_ROOT\\CLSID\\{6F2D9C41}\\InprocServer = /opt/gridform/gfplug60.so"),
            std::string::npos)
      << contents.str();

  // Drops the tree in memory, so the queries below are answered from the file and not from what
  // the calls above left behind.
  registryReload();
  EXPECT_EQ(query(HKEY_CLASSES_ROOT, "clsid\\{6f2d9c41}"), "Gridform Control") << "keys compare case-blind";
  EXPECT_EQ(query(HKEY_CLASSES_ROOT, "CLSID\\{6F2D9C41}\\Odd=Name"), "line\none");
  EXPECT_EQ(query(HKEY_CLASSES_ROOT, "CLSID"), "") << "a key without a value reads empty";
  EXPECT_EQ(query(HKEY_CLASSES_ROOT, "Missing"), "<none>");
  HKEY clsid = 0;
  ASSERT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "CLSID", &clsid), ERROR_SUCCESS);
  char subKey[64];
  EXPECT_EQ(RegEnumKey(clsid, 0, subKey, sizeof subKey), ERROR_SUCCESS);
  EXPECT_STREQ(subKey, "{6F2D9C41}");
  // CLSID has one direct child; InprocServer lies a level deeper and is not counted.
  EXPECT_EQ(RegEnumKey(clsid, 1, subKey, sizeof subKey), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "Missing", &key), ERROR_BADKEY);
  RegCloseKey(clsid);
}

TEST_F(RegistryTest, ShortBuffersAndDeletion) {
  RegSetValue(HKEY_CLASSES_ROOT, ".gfr", REG_SZ, "Gridform.Report", 0);
  char small[5] = {};
  LONG size = sizeof small;
  EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, ".gfr", small, &size), ERROR_SUCCESS);
  EXPECT_STREQ(small, "Grid") << "a long value is cut, with its NUL";
  // Four characters and the NUL.
  EXPECT_EQ(size, 5);
  size = 0;
  EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, ".gfr", nullptr, &size), ERROR_SUCCESS);
  // "Gridform.Report" has 15 characters, and the NUL makes 16; the 0 passed in does not matter
  // without a buffer.
  EXPECT_EQ(size, 16) << "without a buffer the size is told";
  HKEY key = 0;
  // Opened before the deletion, to show that deleting a key by its path also ends handles already
  // given out.
  RegOpenKey(HKEY_CLASSES_ROOT, ".gfr", &key);
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, ".gfr"), ERROR_SUCCESS);
  EXPECT_EQ(query(HKEY_CLASSES_ROOT, ".gfr"), "<none>");
  EXPECT_EQ(RegQueryValue(key, nullptr, small, &size), ERROR_BADKEY) << "a handle to a deleted key is dead";
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "x", 7, "bad type", 0), ERROR_INVALID_PARAMETER);
}

}  // namespace
