// PROFILESTRING and PROFILEINT over INI files inside and outside the
// directories the untrusted-content policy allows: only allowed files are
// read; every other file reads as one that does not exist.
#include <gtest/gtest.h>

#include <string>

#include "expr/tests/eval_fixture.h"
#include "platform/fault_points.h"
#include "platform/policy/untrusted_content.h"

namespace {

class EvalProfileTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    const std::string contents = "[sizes]\r\nwidth=640\r\nheight=-12\r\nname=Large\r\n";
    allowed.write("report.ini", contents);
    elsewhere.write("secret.ini", contents);
    settings.write("local.ini", contents);
    untrustedAllowDirectory(allowed.path());
  }

  void TearDown() override {
    untrustedClearDirectories();
    EvalTest::TearDown();
  }

  std::string profileString(const std::string& file, const char* key) {
    std::string text = "profilestring('" + file + "', 'sizes', '" + key + "', 'none')";
    return value(text.c_str());
  }

  std::string profileInt(const std::string& file, const char* key) {
    std::string text = "profileint('" + file + "', 'sizes', '" + key + "', 5)";
    return value(text.c_str());
  }

  TemporaryDirectory allowed;
  TemporaryDirectory elsewhere;
};

TEST_F(EvalProfileTest, FilesInAllowedDirectoriesAreRead) {
  EXPECT_EQ(profileString(allowed.file("report.ini"), "name"), "'Large'");
  EXPECT_EQ(profileString(allowed.file("report.ini"), "missing"), "'none'");
  EXPECT_EQ(profileInt(allowed.file("report.ini"), "width"), "640");
  EXPECT_EQ(profileInt(allowed.file("report.ini"), "height"), "-12");
  EXPECT_EQ(profileInt(allowed.file("report.ini"), "missing"), "5");
  EXPECT_EQ(profileString(allowed.file("absent.ini"), "name"), "'none'");
}

TEST_F(EvalProfileTest, FilesElsewhereReadAsMissing) {
  EXPECT_EQ(profileString(elsewhere.file("secret.ini"), "name"), "'none'");
  EXPECT_EQ(profileInt(elsewhere.file("secret.ini"), "width"), "5");
  // A bare name found in the settings directory, a way out of the allowed
  // directory by "..", and a directory named as a file.
  EXPECT_EQ(profileString("local.ini", "name"), "'none'");
  EXPECT_EQ(profileString(allowed.path() + "/../" + elsewhere.path().substr(elsewhere.path().rfind('/') + 1) +
                              "/secret.ini",
                          "name"),
            "'none'");
  EXPECT_EQ(profileString(allowed.path(), "name"), "'none'");
}

// The policy answers before any file is opened: a refused name leaves an
// armed open failure for the allowed file read after it.
TEST_F(EvalProfileTest, RefusedFilesAreNeverOpened) {
  for (const std::string& refused : {elsewhere.file("secret.ini"), std::string("local.ini")}) {
    faultArm(FaultPoint::FileOpen, 1);
    EXPECT_EQ(profileString(refused, "name"), "'none'") << refused;
    EXPECT_EQ(profileInt(refused, "width"), "5") << refused;
    EXPECT_EQ(profileString(allowed.file("report.ini"), "name"), "'none'") << "the armed open failed it";
    faultReset();
    EXPECT_EQ(profileString(allowed.file("report.ini"), "name"), "'Large'");
  }
}

TEST_F(EvalProfileTest, NullArgumentsGiveNull) {
  EXPECT_EQ(value("profilestring(name, 'sizes', 'name', 'none')", ROW_NULLS), "null");
  EXPECT_EQ(value("profileint('x.ini', 'sizes', 'name', price)", ROW_NULLS), "null");
}

}  // namespace
