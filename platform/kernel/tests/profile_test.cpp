// Profile functions on real INI files in a fresh settings directory: lookups
// and their buffer rules, the key list, integers, names with edge blanks,
// writes that keep the rest of the file and survive a failed write, and the
// cache of lines read, which must never serve a stale value.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/fault_points.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/profile_cache.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/kernel/windows_path.h"
#include "platform/user/messages/messages.h"
#include "platform/user/user.h"

namespace {

const char kWinIni[] =
    "; settings of the test system\r\n"
    "[intl]\r\n"
    "sDecimal = ,\r\n"
    "iCountry=49\r\n"
    "\r\n"
    "[Devices]\r\n"
    "PostScript Printer=PSCRIPT,LPT1:,FILE:\r\n"
    "HP LaserJet=HPPCL,LPT2:\r\n"
    "; a comment inside a section\r\n"
    "\r\n"
    "[numbers]\n"  // a line end of another system
    "negative=-5\r\n"
    "trailing=12abc\r\n"
    "letters=abc\r\n"
    "empty=\r\n"
    "big=70000\r\n"
    "[intl]\r\n"
    "sDecimal=ignored, only the first section counts\r\n";

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { settings_.write("win.ini", kWinIni); }
  void TearDown() override { faultReset(); }

  TemporarySettingsDirectory settings_;
};

TEST_F(ProfileTest, ReadsValuesWithDefaultsAndShortBuffers) {
  struct ReadCase {
    const char* section;
    const char* key;
    const char* defaultValue;
    int size;
    const char* text;
    int length;
  };
  const ReadCase cases[] = {
      {"intl", "sDecimal", "x", 10, ",", 1},
      {"INTL", "SDECIMAL", "x", 10, ",", 1},  // names compare without case
      {"intl", "sTime", ":", 10, ":", 1},
      {"intl", "sTime", nullptr, 10, "", 0},
      {"nosection", "key", "fallback", 10, "fallback", 8},
      {"nosection", "key", "fallback", 5, "fall", 4},
      {"devices", "PostScript Printer", "", 100, "PSCRIPT,LPT1:,FILE:", 19},
      {"devices", "PostScript Printer", "", 8, "PSCRIPT", 7},
      {"devices", "PostScript Printer", "", 1, "", 0},
      {"numbers", "empty", "x", 10, "", 0},  // present but empty
  };
  for (const ReadCase& read : cases) {
    char buffer[100];
    EXPECT_EQ(GetProfileString(read.section, read.key, read.defaultValue, buffer, read.size), read.length)
        << read.section << "." << read.key << " in " << read.size;
    EXPECT_STREQ(buffer, read.text) << read.section << "." << read.key << " in " << read.size;
  }
  char untouched[4] = "abc";
  EXPECT_EQ(GetProfileString("intl", "sDecimal", "", untouched, 0), 0);
  EXPECT_STREQ(untouched, "abc");
}

TEST_F(ProfileTest, NullKeyListsTheKeysOfASection) {
  const std::string all("PostScript Printer\0HP LaserJet\0\0", 32);
  char buffer[64];
  EXPECT_EQ(GetProfileString("DEVICES", nullptr, "ignored", buffer, sizeof buffer), 31);
  EXPECT_EQ(std::string(buffer, 32), all);

  EXPECT_EQ(GetProfileString("devices", nullptr, "", buffer, 32), 31);  // exactly fits
  EXPECT_EQ(std::string(buffer, 32), all);

  EXPECT_EQ(GetProfileString("devices", nullptr, "", buffer, 25), 23);  // cut, then two NULs
  EXPECT_EQ(std::string(buffer, 25), std::string("PostScript Printer\0HP L\0\0", 25));

  EXPECT_EQ(GetProfileString("nosection", nullptr, "", buffer, sizeof buffer), 0);
  EXPECT_EQ(buffer[0], '\0');
}

TEST_F(ProfileTest, IntegersFromTheLeadingDigits) {
  struct IntCase {
    const char* key;
    int16_t value;  // read as the system's 16-bit callers do
  };
  const IntCase cases[] = {
      {"negative", -5}, {"trailing", 12}, {"letters", 0}, {"empty", 0}, {"big", 4464}, {"missing", 77},
  };
  for (const IntCase& test : cases) {
    EXPECT_EQ(static_cast<int16_t>(GetProfileInt("numbers", test.key, 77)), test.value) << test.key;
  }
  EXPECT_EQ(GetProfileInt("numbers", "big", 0), 70000u);
  EXPECT_EQ(GetProfileInt("Intl", "iCountry", 1), 49u);
  EXPECT_EQ(GetPrivateProfileInt("intl", "iCountry", 3, "absent.ini"), 3u);
}

TEST_F(ProfileTest, WritesKeepTheRestOfTheFile) {
  EXPECT_TRUE(WriteProfileString("INTL", "SDECIMAL", "."));        // replaced, the key keeps its spelling
  EXPECT_TRUE(WriteProfileString("intl", "sTime", ":"));           // added before the blank line
  EXPECT_TRUE(WriteProfileString("devices", "HP LaserJet", nullptr));  // deleted
  EXPECT_TRUE(WriteProfileString("numbers", nullptr, nullptr));    // section deleted
  EXPECT_TRUE(WriteProfileString("windows", "device", "HP LaserJet,HPPCL,LPT2:"));  // section added
  EXPECT_TRUE(WriteProfileString("nosection", "nokey", nullptr));  // nothing to delete
  EXPECT_EQ(settings_.read("win.ini"),
            "; settings of the test system\r\n"
            "[intl]\r\n"
            "sDecimal=.\r\n"
            "iCountry=49\r\n"
            "sTime=:\r\n"
            "\r\n"
            "[Devices]\r\n"
            "PostScript Printer=PSCRIPT,LPT1:,FILE:\r\n"
            "; a comment inside a section\r\n"
            "\r\n"
            "[intl]\r\n"
            "sDecimal=ignored, only the first section counts\r\n"
            "\r\n"
            "[windows]\r\n"
            "device=HP LaserJet,HPPCL,LPT2:\r\n");
  EXPECT_FALSE(settings_.exists("WIN.INI"));  // the existing file was found under its own case

  EXPECT_TRUE(WriteProfileString("intl", nullptr, nullptr));  // every section of the name goes
  char buffer[8];
  EXPECT_EQ(GetProfileString("intl", "sDecimal", "none", buffer, sizeof buffer), 4);
}

TEST_F(ProfileTest, PrivateFilesByBareNameAndByPath) {
  EXPECT_TRUE(WritePrivateProfileString("zt", "sharedIni", "c:\\shared\\zt.ini", "ZT.INI"));
  EXPECT_EQ(settings_.read("ZT.INI"), "[zt]\r\nsharedIni=c:\\shared\\zt.ini\r\n");
  char buffer[64];
  EXPECT_EQ(GetPrivateProfileString("ZT", "SHAREDINI", "", buffer, sizeof buffer, "zt.ini"), 16);

  std::filesystem::create_directory(settings_.file("cfg"));
  std::string windowsName = windowsFullPath(settings_.file("cfg")) + "\\App.ini";
  EXPECT_TRUE(WritePrivateProfileString("Graph", "FontName", "Arial", windowsName.c_str()));
  EXPECT_EQ(settings_.read("cfg/App.ini"), "[Graph]\r\nFontName=Arial\r\n");
  EXPECT_EQ(GetPrivateProfileString("graph", "fontname", "", buffer, sizeof buffer, windowsName.c_str()), 5);
  EXPECT_STREQ(buffer, "Arial");

  EXPECT_FALSE(WritePrivateProfileString("Graph", "FontName", "Arial", (windowsName + "\\missing\\x.ini").c_str()));
  EXPECT_FALSE(WritePrivateProfileString("Graph", "FontName", "Arial", ""));
  EXPECT_EQ(GetPrivateProfileString("graph", "fontname", "none", buffer, sizeof buffer, nullptr), 4);
}

TEST_F(ProfileTest, FailedWritesLeaveTheFileAsItWas) {
  faultArm(FaultPoint::FileWrite, 1);
  EXPECT_FALSE(WriteProfileString("intl", "sDecimal", "."));
  faultArm(FaultPoint::FileOpen, 1);
  EXPECT_FALSE(WriteProfileString("intl", "sDecimal", "."));  // the file could not be read
  faultArm(FaultPoint::FileOpen, 2);
  EXPECT_FALSE(WriteProfileString("intl", "sDecimal", "."));  // the new text could not be made
  EXPECT_FALSE(WriteProfileString("intl", "sDecimal", "a\r\n[evil]"));
  EXPECT_FALSE(WriteProfileString("intl", "s\nKey", "a"));
  EXPECT_FALSE(WriteProfileString(nullptr, "sDecimal", "."));
  EXPECT_EQ(settings_.read("win.ini"), kWinIni);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(settings_.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);  // no scratch file left behind
}

TEST_F(ProfileTest, NamesWithEdgeBlanksFindTheirLines) {
  for (const char* value : {"1", "2", "3"}) EXPECT_TRUE(WritePrivateProfileString("a ", " key\t", value, "edge.ini"));
  EXPECT_EQ(settings_.read("edge.ini"), "[a]\r\nkey=3\r\n");
  char buffer[16];
  EXPECT_EQ(GetPrivateProfileString("a ", "key ", "", buffer, sizeof buffer, "edge.ini"), 1);
  EXPECT_STREQ(buffer, "3");
  EXPECT_EQ(GetPrivateProfileInt(" A", "\tKEY", 0, "edge.ini"), 3u);
  EXPECT_EQ(GetPrivateProfileString("  a", nullptr, "", buffer, sizeof buffer, "edge.ini"), 4);
  EXPECT_STREQ(buffer, "key");
  EXPECT_FALSE(WritePrivateProfileString("a", "  ", "x", "edge.ini"));  // "=x" would name no key
  EXPECT_TRUE(WritePrivateProfileString("a ", " key", nullptr, "edge.ini"));
  EXPECT_TRUE(WritePrivateProfileString(" a", nullptr, nullptr, "edge.ini"));
  EXPECT_EQ(settings_.read("edge.ini"), "");
}

// Moves the file's time stamp an hour back, so that the cache may trust it.
void ageFile(const std::string& path, int secondsEarlier = 0) {
  struct timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3600 + secondsEarlier;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::string intlDecimal() {
  char buffer[64] = {};
  GetProfileString("intl", "sDecimal", "none", buffer, sizeof buffer);
  return buffer;
}

constexpr HWND kEveryWindow = 0xFFFF;  // the broadcast address of a WM_WININICHANGE

TEST_F(ProfileTest, CachedReadsAreServedWithoutTheDisk) {
  ageFile(settings_.file("win.ini"));
  EXPECT_EQ(intlDecimal(), ",");
  faultArm(FaultPoint::FileOpen, 1, -1);
  EXPECT_EQ(intlDecimal(), ",");  // no open was needed
  SendMessage(kEveryWindow, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("intl"));
  EXPECT_EQ(intlDecimal(), "none");  // flushed: the read went to the disk, which failed
  faultReset();
  EXPECT_EQ(intlDecimal(), ",");
}

TEST_F(ProfileTest, EveryChangeIsReadBackAtOnce) {
  ageFile(settings_.file("win.ini"));
  EXPECT_EQ(intlDecimal(), ",");
  EXPECT_TRUE(WriteProfileString("intl", "sDecimal", "."));
  EXPECT_EQ(intlDecimal(), ".");
  ageFile(settings_.file("win.ini"));
  EXPECT_EQ(intlDecimal(), ".");

  settings_.write("win.ini", "[intl]\r\nsDecimal=;\r\n");  // from outside, just now
  EXPECT_EQ(intlDecimal(), ";");
  ageFile(settings_.file("win.ini"));
  EXPECT_EQ(intlDecimal(), ";");
  settings_.write("win.ini", "[intl]\r\nsDecimal=:\r\n");  // the same size, then an older time than before
  ageFile(settings_.file("win.ini"), 60);
  EXPECT_EQ(intlDecimal(), ":");

  std::filesystem::remove(settings_.file("win.ini"));
  EXPECT_EQ(intlDecimal(), "none");
  settings_.write("WIN.INI", "[intl]\r\nsDecimal=-\r\n");  // appears again, under another case
  EXPECT_EQ(intlDecimal(), "-");
}

TEST_F(ProfileTest, AHoldServesWhatWasReadUntilItEnds) {
  {
    ProfileCacheHold hold;
    EXPECT_EQ(intlDecimal(), ",");  // just written: racy, yet read only once while held
    settings_.write("win.ini", "[intl]\r\nsDecimal=;\r\n");
    {
      ProfileCacheHold inner;
      EXPECT_EQ(intlDecimal(), ",");
    }
    EXPECT_EQ(intlDecimal(), ",") << "the outer hold still lives";
    EXPECT_TRUE(WriteProfileString("intl", "sDecimal", "."));
    EXPECT_EQ(intlDecimal(), ".") << "a write is read back at once";
    settings_.write("win.ini", "[intl]\r\nsDecimal=:\r\n");
    EXPECT_EQ(intlDecimal(), ".");
  }
  EXPECT_EQ(intlDecimal(), ":") << "the change from outside shows once the hold ends";
}

}  // namespace
