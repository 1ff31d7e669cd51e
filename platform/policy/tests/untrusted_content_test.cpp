// The untrusted-content policy on both sides: files inside the allowed
// directories pass, and every way out of them (parent steps, links, sibling
// names that share a prefix, other directories) is refused; libraries load
// only from the plug-in's own directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/kernel/tests/temporary_directory.h"
#include "platform/policy/untrusted_content.h"

namespace {

std::string windowsForm(std::string native) {
  std::replace(native.begin(), native.end(), '/', '\\');
  return "C:" + native;
}

class UntrustedContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root.file("reports/sub"));
    std::filesystem::create_directories(root.file("reports2"));
    std::filesystem::create_directories(root.file("plugin/drivers"));
    root.write("reports/help.hlp", "");
    root.write("reports/sub/deep.hlp", "");
    root.write("reports2/other.hlp", "");
    root.write("secret.txt", "");
    std::filesystem::create_symlink(root.file("secret.txt"), root.file("reports/link.txt"));
    untrustedAllowDirectory(root.file("reports"));
  }
  void TearDown() override {
    untrustedClearDirectories();
    untrustedSetPluginDirectory("");
  }

  TemporaryDirectory root;
};

TEST_F(UntrustedContentTest, FilesOnlyInsideAllowedDirectories) {
  struct Case {
    std::string path;
    bool allowed;
  };
  const Case cases[] = {
      {root.file("reports/help.hlp"), true},
      {root.file("reports/sub/deep.hlp"), true},
      {windowsForm(root.file("reports/help.hlp")), true},
      {root.file("reports/not-yet-written.txt"), true},
      {root.file("reports/../secret.txt"), false},
      {windowsForm(root.file("reports")) + "\\..\\secret.txt", false},
      {root.file("reports/link.txt"), false},  // a link that leads out
      {root.file("reports2/other.hlp"), false},
      {root.file("secret.txt"), false},
      {root.file("reports"), false},  // the directory itself is no file in it
      {"/etc/passwd", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(untrustedFileAllowed(c.path.c_str()), c.allowed) << c.path;
  EXPECT_FALSE(untrustedFileAllowed(nullptr));
}

TEST_F(UntrustedContentTest, NoAllowedDirectoryRefusesEveryFile) {
  untrustedClearDirectories();
  EXPECT_FALSE(untrustedFileAllowed(root.file("reports/help.hlp").c_str()));
}

TEST_F(UntrustedContentTest, LibrariesOnlyFromThePluginDirectory) {
  root.write("plugin/ztora60w.so", "");
  root.write("plugin/drivers/ztsyb60w.so", "");
  root.write("elsewhere.so", "");
  std::filesystem::create_symlink(root.file("elsewhere.so"), root.file("plugin/linked.so"));

  EXPECT_FALSE(untrustedLibraryAllowed(root.file("plugin/ztora60w.so"))) << "no plug-in directory yet";
  untrustedSetPluginDirectory(root.file("plugin"));
  EXPECT_TRUE(untrustedLibraryAllowed(root.file("plugin/ztora60w.so")));
  EXPECT_TRUE(untrustedLibraryAllowed(root.file("plugin/../plugin/ztora60w.so")));
  EXPECT_FALSE(untrustedLibraryAllowed(root.file("plugin/drivers/ztsyb60w.so")));
  EXPECT_FALSE(untrustedLibraryAllowed(root.file("elsewhere.so")));
  EXPECT_FALSE(untrustedLibraryAllowed(root.file("plugin/linked.so")));
  EXPECT_FALSE(untrustedLibraryAllowed(""));
}

}  // namespace
