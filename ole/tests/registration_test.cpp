// Registering the report file type as an OLE server class: nothing written
// without the write flag, the template expansion, and the rows in the
// registry with their command lines quoted.
#include <gtest/gtest.h>

#include <string>

#include "ole/registration/report_type_registration.h"
#include "ole/tests/ole_fixture.h"
#include "platform/shell/registry.h"

namespace {

using ReportTypeRegistration = OleLayerTest;

// The value of HKEY_CLASSES_ROOT\`key`, or "<missing>".
std::string registered(const std::string& key) {
  HKEY opened = 0;
  // Opening the key first tells a missing key from one with an empty value. The result of
  // RegQueryValue is not looked at, and the zeroed buffer would give "" in both cases.
  if (RegOpenKey(HKEY_CLASSES_ROOT, key.c_str(), &opened) != ERROR_SUCCESS) return "<missing>";
  RegCloseKey(opened);
  // Larger than the 1023 characters of the longest expansion tested below, so a cut at that length
  // cannot come from this buffer.
  char value[1100] = {};
  LONG size = sizeof value;
  RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), value, &size);
  return value;
}

TEST_F(ReportTypeRegistration, WritesNothingWithoutTheFlagOrADirectory) {
  EXPECT_EQ(ztoleRegisterReportType("C:\\GF", "C:\\GF2", 0, 0, 0), 0);
  EXPECT_EQ(registered(".gfr"), "<missing>");
  // With module 0 there is nothing to take a missing first directory from, hence -1. The last test
  // passes null with a real module and succeeds.
  EXPECT_EQ(ztoleRegisterReportType(nullptr, "C:\\GF2", 0, 0, 1), -1);
  EXPECT_EQ(ztoleRegisterReportType("C:\\GF", nullptr, 0, 0, 1), -1);
  EXPECT_EQ(registered(".gfr"), "<missing>");
}

TEST_F(ReportTypeRegistration, TemplatesTakeTheDirectoriesAndDropSinglePercentSigns) {
  // %1 takes the first directory and %2 the second, while %% leaves one percent sign. "%1\TW60.EXE
  // %%1" therefore ends in a literal %1, the place where the shell puts the file name.
  const struct {
    const char* valueTemplate;
    const char* value;
  } cases[] = {{"%1\\TW60.EXE %%1", "C:\\GF\\TW60.EXE %1"},
               {"%2,%1", "D:\\Two,C:\\GF"},
               {"100%x", "100x"},
               {"ends%", "ends"},
               {"", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(ztoleRegisterEntry("C:\\GF", "D:\\Two", HKEY_CLASSES_ROOT, "Test\\Key", "", c.valueTemplate), 0);
    EXPECT_EQ(registered("Test\\Key"), c.value) << c.valueTemplate;
  }
  // Two copies of 700 characters would make 1400. The expansion stops at 1023, and the key holds
  // the cut text.
  const std::string longDirectory(700, 'd');
  ztoleRegisterEntry(longDirectory.c_str(), "", HKEY_CLASSES_ROOT, "Test\\Key", "", "%1%1");
  EXPECT_EQ(registered("Test\\Key"), std::string(1023, 'd'));
}

TEST_F(ReportTypeRegistration, TheClassRowsNameTheProgramQuoted) {
  ASSERT_EQ(ztoleRegisterReportType("C:\\Program Files\\Kestrova", "C:\\Other", 0, 0, 1), 0);
  const std::string classKey = "CLSID\\{6F2D9C41-3B7E-4A05-9E18-D5C27B40A693}";
  const struct {
    std::string key;
    const char* value;
  } rows[] = {
      {".gfr", "Kestrova.Report.6"},
      {"Kestrova.Report\\CurVer", "Kestrova.Report.6"},
      {"Kestrova.Report.6\\Shell\\Open\\command", "\"C:\\Program Files\\Kestrova\\TW60.EXE\" \"%1\""},
      {"Kestrova.Report.6\\Shell\\Print\\command", "\"C:\\Program Files\\Kestrova\\TW60.EXE\" -e \"%1\""},
      {"Kestrova.Report.6\\Insertable", ""},
      {classKey, "Kestrova Report"},
      {classKey + "\\LocalServer", "\"C:\\Program Files\\Kestrova\\TW60.EXE\""},
      {classKey + "\\DefaultIcon", "C:\\Program Files\\Kestrova\\TW60.EXE,0"},
      {classKey + "\\DataFormats\\GetSet\\2", "1,1,1,1"},
  };
  for (const auto& row : rows) EXPECT_EQ(registered(row.key), row.value) << row.key;

  // A missing directory is the one the module's file lies in.
  ASSERT_EQ(ztoleRegisterReportType(nullptr, "C:\\Other", module_, 0, 1), 0);
  char file[261] = {};
  GetModuleFileName(module_, file, sizeof file);
  // The position of the last backslash serves as the length, so the directory comes without it and
  // the expected value adds it again.
  const std::string directory(file, std::string(file).rfind('\\'));
  EXPECT_EQ(registered(classKey + "\\LocalServer"), "\"" + directory + "\\TW60.EXE\"");
}

}  // namespace
