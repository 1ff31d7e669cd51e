// The untrusted-content policy on both sides: files inside the allowed
// directories pass, and every way out of them (parent steps, links, sibling
// names that share a prefix, other directories) is refused; libraries load
// only from the plug-in's own directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/tests/temporary_directory.h"
#include "platform/policy/untrusted_content.h"

namespace {

// Checks the file and library rules against a real directory tree with links that lead inside,
// outside, nowhere or to themselves. SetUp builds the tree and allows its "reports" directory; the
// tests then ask about paths in native form or, through this helper, in Windows form, where "/a/b"
// becomes "C:\a\b". The policy's settings live outside the fixture, so each test has to leave them
// as it found them.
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
    // A relative link target counts from the link's own directory, so "../missing.txt" inside
    // reports names a file beside reports, which is outside. The dangling links matter because a
    // file could still be created through them: one that ends inside is allowed, one that ends
    // outside is not.
    link(root.file("missing.txt"), "reports/dangling-out.txt");
    link("../missing.txt", "reports/dangling-relative-out.txt");
    link("../secret.txt", "reports/relative-out.txt");
    link("not-yet-written.txt", "reports/dangling-in.txt");
    link("dangling-out.txt", "reports/chain.txt");
    link("loop.txt", "reports/loop.txt");
    link("sub", "reports/sub-link");
    link("../reports2", "reports/sibling-link");
    link(root.file("reports2/missing"), "reports/dangling-directory");
    untrustedAllowDirectory(root.file("reports"));
  }
  // Makes `at` (below the root) a symbolic link holding `target` as given.
  void link(const std::string& target, const std::string& at) {
    std::filesystem::create_symlink(target, root.file(at));
  }
  // Listener, directories and plug-in directory outlast the fixture object, so they are reset here
  // and the next test starts from nothing.
  void TearDown() override {
    untrustedSetRefusalListener(nullptr);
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
  // Steps are taken after links are followed. From reports/dangling-directory the link leads to
  // reports2/missing, two steps up reach the root, and reports/help.hlp is inside again, so that
  // path is allowed. In the last reports case missing/.. returns to reports, sub-link leads to
  // reports/sub, missing/../.. returns to reports, and link.txt then leads out to secret.txt, so
  // it is refused.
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
      {root.file("reports/"), false},
      {root.file("reports/missing/.."), false},
      {root.file("reports/missing/../help.hlp"), true},
      {root.file("reports/dangling-out.txt"), false},
      {root.file("reports/dangling-relative-out.txt"), false},
      {root.file("reports/relative-out.txt"), false},
      {root.file("reports/chain.txt"), false},  // a link to a dangling link that leads out
      {root.file("reports/dangling-in.txt"), true},
      {root.file("reports/loop.txt"), false},
      {root.file("reports/sub-link/deep.hlp"), true},
      {root.file("reports/sub-link/../help.hlp"), true},
      {root.file("reports/sibling-link/other.hlp"), false},
      {root.file("reports/dangling-directory/new.txt"), false},
      {root.file("reports/dangling-directory/../../reports/help.hlp"), true},
      // A step back out of a directory that does not exist lands where it
      // exists, and a link met after it is followed like any other.
      {root.file("reports/missing/../sibling-link/new.ini"), false},
      {root.file("reports/missing/deeper/../../sibling-link/other.hlp"), false},
      {root.file("reports/missing/../sub-link/deep.hlp"), true},
      {root.file("reports/missing/../sub-link/missing/../../link.txt"), false},
      {"/etc/passwd", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(untrustedFileAllowed(c.path.c_str()), c.allowed) << c.path;
  EXPECT_FALSE(untrustedFileAllowed(nullptr));
  EXPECT_FALSE(std::filesystem::exists(root.file("reports/missing"))) << "asking made no directory";
}

// The listener below captures nothing, so it reaches the list through this function. The list
// lasts for the whole run, hence the clear at the start of the test.
std::vector<std::string>& toldNames() {
  static std::vector<std::string> told;
  return told;
}

TEST_F(UntrustedContentTest, EachRefusedFileIsToldOnceUntilTheDirectoriesChange) {
  toldNames().clear();
  untrustedSetRefusalListener([](const char* path) { toldNames().push_back(path); });
  const std::string inside = root.file("reports/help.hlp");
  const std::string outside = root.file("reports/link.txt");
  EXPECT_TRUE(untrustedFileAllowed(inside.c_str()));
  EXPECT_FALSE(untrustedFileAllowed(outside.c_str()));
  EXPECT_FALSE(untrustedFileAllowed(outside.c_str()));  // a repaint asks again
  EXPECT_FALSE(untrustedFileAllowed("/etc/passwd"));
  untrustedTellRefused("C:\\logo.bmp");  // refused by its form before any file is asked for
  // The link was refused twice but is listed once, the permitted file is not listed, and a name
  // passed straight to untrustedTellRefused joins the same list.
  EXPECT_EQ(toldNames(), (std::vector<std::string>{outside, "/etc/passwd", "C:\\logo.bmp"}));

  // Clearing the directories also forgets which refusals were told, so the same link is reported
  // again as the fourth entry.
  untrustedClearDirectories();
  untrustedAllowDirectory(root.file("reports"));
  EXPECT_FALSE(untrustedFileAllowed(outside.c_str()));
  EXPECT_EQ(toldNames().size(), 4u) << "a new page hears of its refusals again";

  untrustedSetRefusalListener(nullptr);
  // Without a listener the refusal still holds; only the telling stops.
  EXPECT_FALSE(untrustedFileAllowed(root.file("secret.txt").c_str()));
  EXPECT_EQ(toldNames().size(), 4u);
}

TEST_F(UntrustedContentTest, AllowedDirectoryNamedWithSeparatorsOrSteps) {
  // Each form names the same directory, even the one stepping through a subdirectory that does not
  // exist. The checks also make sure that a trailing separator neither lets the directory itself
  // pass as a file nor opens reports2, whose name begins the same way.
  for (const std::string& form : {root.file("reports") + "/", root.file("reports/sub/.."),
                                   root.file("reports/missing/.."), windowsForm(root.file("reports")) + "\\"}) {
    untrustedClearDirectories();
    untrustedAllowDirectory(form);
    EXPECT_TRUE(untrustedFileAllowed(root.file("reports/help.hlp").c_str())) << form;
    EXPECT_FALSE(untrustedFileAllowed(root.file("reports").c_str())) << form;
    EXPECT_FALSE(untrustedFileAllowed(root.file("reports/missing/..").c_str())) << form;
    EXPECT_FALSE(untrustedFileAllowed(root.file("reports2/other.hlp").c_str())) << form;
  }
}

// An empty list of directories means nothing is allowed, not that there is no restriction.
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
  // A path that steps out and back in is judged by where it ends.
  EXPECT_TRUE(untrustedLibraryAllowed(root.file("plugin/../plugin/ztora60w.so")));
  // Stricter than the rule for files: a library must lie directly in the plug-in directory, so a
  // subdirectory of it does not count. A link in the directory is judged by the file it leads to.
  EXPECT_FALSE(untrustedLibraryAllowed(root.file("plugin/drivers/ztsyb60w.so")));
  EXPECT_FALSE(untrustedLibraryAllowed(root.file("elsewhere.so")));
  EXPECT_FALSE(untrustedLibraryAllowed(root.file("plugin/linked.so")));
  EXPECT_FALSE(untrustedLibraryAllowed(""));
}

TEST_F(UntrustedContentTest, OleObjectsFromContentOnlyOnceTheHostAllowsThem) {
  EXPECT_FALSE(untrustedOleObjectsAllowed());
  untrustedAllowOleObjects(true);
  EXPECT_TRUE(untrustedOleObjectsAllowed());
  // The fixture's teardown does not reset this switch, so the test turns it off again itself; the
  // first check relies on it being off.
  untrustedAllowOleObjects(false);
  EXPECT_FALSE(untrustedOleObjectsAllowed());
}

}  // namespace
