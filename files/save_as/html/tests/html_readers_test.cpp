// The sample report's HTML export as readers outside the project see it:
// Python's html.parser reads every text the report shows, a small checker
// holds each style declaration to the CSS grammar of its property (and the
// font shorthand ahead of the style and weight it would reset), and
// Chromium headless draws the page, compared with a checked-in picture.
// The Chromium test's suite name, HtmlReadersReadSampleExport, finds them
// (ctest -R HtmlReaders).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "control/window/control_classes.h"
#include "control/window/control_create.h"
#include "engine/engine_module.h"
#include "files/save_as/html/tests/html_fixture.h"
#include "files/save_as/save_as.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/tests/picture_match.h"
#include "platform/user/windows/window.h"

namespace {

constexpr const char* kChromium = "/usr/bin/chromium";

// Every declaration of every class of the page's style block, checked with
// the value grammar of its property; prints "ok" or each bad declaration.
constexpr const char* kCssCheck = R"PY(
import re, sys
page = open(sys.argv[1], encoding="cp1252").read()
block = page[page.index("<!--") + 4:page.index("-->")]
colour = r"#[0-9a-f]{6}"
grammar = {
    "COLOR": colour, "BACKGROUND": colour,
    "FONT-STYLE": r"italic|normal", "FONT-WEIGHT": r"bold|normal",
    "TEXT-DECORATION": r"underline|line-through|none",
    "FONT": r"\d+pt( \"[^\";{}]+\")?(, (serif|sans-serif|cursive|fantasy|monospaced))?",
}
bad = []
classes = re.findall(r"\.gf(\d+)\{([^}]*)\}", block)
if not classes: bad.append("no classes")
for number, body in classes:
    for declaration in body.split(";"):
        name, _, value = declaration.partition(":")
        rule = grammar.get(name)
        if rule is None or not re.fullmatch(rule, value.strip()):
            bad.append(".gf%s %s" % (number, declaration))
        if name == "BACKGROUND" and value == "#000000":
            bad.append(".gf%s black background" % number)
    names = [declaration.partition(":")[0] for declaration in body.split(";")]
    if "FONT" in names and names.index("FONT") > min(names.index("FONT-STYLE"), names.index("FONT-WEIGHT")):
        bad.append(".gf%s its FONT shorthand resets the style or weight before it" % number)
print("\n".join(bad) if bad else "ok")
)PY";

class HtmlReadersReadSampleExport : public HtmlExportTest {
 protected:
  // The sample report with its rows, exported to `name` in the output
  // directory; its path.
  // The sample report in a control window, with its rows as a page shows
  // them, exported to `name` in the output directory; its path.
  std::string exportedSample(const std::string& name) {
    // The window owns the record, so it is not one the fixture frees.
    char error[256] = "";
    ReportObject* report = gfCompile(reportSource("sample.grf").c_str(), error, nullptr);
    EXPECT_NE(report, nullptr) << error;
    if (report == nullptr) return {};
    gfCtlLibInit(gfEngineRegister());
    window_ = gfCreateControlWindow("ztgfg60", "", WS_POPUP, 0, 0, 640, 480, 0, 0, 0, report);
    EXPECT_NE(window_, 0);
    if (window_ == 0) return {};
    const std::string path = outputPath(name);
    EXPECT_EQ(gfSaveAs(report, path.c_str(), SAVEAS_HTML), 9) << "the rows its filter keeps";
    return path;
  }

  void TearDown() override {
    if (window_ != 0) DestroyWindow(window_);
    HtmlExportTest::TearDown();
  }

  HWND window_ = 0;
};

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(HtmlReadersReadSampleExport, ParsersReadEveryTextAndValidStyles) {
  const std::string path = exportedSample("sample.htm");
  const std::optional<std::string> table = parsedTable(fileText(path));
  ASSERT_TRUE(table) << "html.parser failed";
  // The heading, column headings, group texts and totals sit in bands
  // whose shapes start at the first column: the shapes hold no cells.
  for (const char* text : {"Orders by customer", ":Customer|", "Orders of 2024", "Customer total", "All customers"})
    EXPECT_NE(table->find(text), std::string::npos) << text << " missing from\n" << *table;
  TemporaryDirectory work;
  work.write("check.py", kCssCheck);
  EXPECT_EQ(runProgram("/usr/bin/python3 '" + work.file("check.py") + "' '" + path + "'").value_or("failed"), "ok\n")
      << fileText(path);
}

TEST_F(HtmlReadersReadSampleExport, ChromiumDrawsThePage) {
  if (!std::filesystem::exists(kChromium)) GTEST_SKIP() << "Chromium (chromium) is not installed";
  const std::string path = exportedSample("sample.htm");
  const std::string shot = outputPath("sample.png");
  TemporaryDirectory profile;
  const std::string command = std::string(kChromium) +
                              " --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=1"
                              " --user-data-dir='" + profile.path() + "' --window-size=640,900 --screenshot='" + shot +
                              "' 'file://" + path + "' >/dev/null 2>&1";
  ASSERT_TRUE(runProgram(command)) << command;
  std::shared_ptr<Surface> drawn = readSurfacePng(shot);
  ASSERT_NE(drawn, nullptr) << shot;
  expectMatchesPicture(*drawn, std::string(GF_TESTDATA) + "/files/sample_html.png", 48, 0.01);
}

}  // namespace
