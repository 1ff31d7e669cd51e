// Fonts are created through the substitution table: a [FontSubstitutes]
// INI beside the library replaces faces by installed ones, names always
// reach GDI in lower case, and over-long INI names are cut to the field.
#include "runtime/fonts/font_substitutes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/kernel/module_table.h"
#include "platform/kernel/mul_div.h"
#include "platform/kernel/windows_path.h"
#include "platform/user/paint/paint.h"
#include "runtime/library_instance.h"

namespace {

class FontSubstitutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char module[260] = {};
    GetModuleFileName(shGetLibraryInstance(), module, sizeof module);
    std::string windows(module);
    ini = nativePath(windows.substr(0, windows.rfind('\\') + 1) + SH_FONTS_INI);
    shFontForgetSubstitutes();
  }
  void TearDown() override {
    std::remove(ini.c_str());
    shFontForgetSubstitutes();
  }
  void writeIni(const std::string& body) { std::ofstream(ini) << "[FontSubstitutes]\n" << body; }

  // The face name GDI was handed for a font made from `face`.
  std::string createdFace(const char* face) {
    LOGFONT font{};
    font.lfHeight = -12;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    HFONT made = shCreateFont(&font);
    EXPECT_STREQ(font.lfFaceName, std::string(face).substr(0, LF_FACESIZE - 1).c_str()) << "caller's copy kept";
    LOGFONT given{};
    GetObject(made, sizeof given, &given);
    DeleteObject(made);
    return given.lfFaceName;
  }

  std::string ini;
};

// One test, because the INI file beside the test program is shared by every
// process that runs it.
TEST_F(FontSubstitutesTest, IniKeysNamingInstalledFacesAreReplaced) {
  EXPECT_EQ(createdFace("Helv"), "helv") << "without the INI nothing is replaced";
  char face[LF_FACESIZE] = "Courier New";
  shFontSubstitute(face);
  EXPECT_STREQ(face, "courier new");
  shFontForgetSubstitutes();

  writeIni("Helv=Arial\nTms Rmn=nosuchfont\nA Face Name Far Longer Than Thirty One=arial\n");
  struct Case {
    const char* asked;
    const char* given;
  } cases[] = {
      {"Helv", "arial"},                                   // substituted
      {"HELV", "arial"},                                   // any case
      {"Tms Rmn", "tms rmn"},                              // substitute not installed: unchanged, lower case
      {"Arial", "arial"},                                  // installed face stays
      {"A Face Name Far Longer Than Thirty One", "arial"},  // the key was cut to the field like the name
  };
  for (const Case& c : cases) EXPECT_EQ(createdFace(c.asked), c.given) << c.asked;

  HFONT made = shCreateFontByParts(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
  LOGFONT given{};
  GetObject(made, sizeof given, &given);
  DeleteObject(made);
  EXPECT_STREQ(given.lfFaceName, "arial");
  EXPECT_EQ(given.lfWeight, FW_BOLD);

  LOGFONT font{};
  HDC screen = GetDC(0);
  font.lfHeight = static_cast<int16_t>(-MulDiv(12, GetDeviceCaps(screen, LOGPIXELSY), 72));
  ReleaseDC(0, screen);
  std::strcpy(font.lfFaceName, "Arial");
  EXPECT_EQ(shFontMetrics(0, &font), 12);
}

}  // namespace
