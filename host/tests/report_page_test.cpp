// Pages that show reports through the real plug-in library: a report file
// with its rows in a control that fills the browser's window and follows its
// sizes, the refusals that show nothing, the keyboard focus the host gives
// it, and the shipped sample and graph pages played by the host program,
// their pictures compared with the ones checked in under testdata/render
// within a small tolerance.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "control/window/control_messages.h"
#include "host/tests/host_fixture.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/tests/picture_match.h"
#include "platform/user/input/input.h"
#include "platform/user/windows/window.h"

namespace {

const std::string kTestData = GF_TESTDATA;
// The sample's ten saved rows, less the one its filter (amount > 0) hides.
constexpr LRESULT kSampleRowsShown = 9;

class ReportPageTest : public HostTest {
 protected:
  // Opens the page `embed` in the site, runs `script`, lets `inspect` look at
  // the browser before the page closes, and returns the log.
  std::string showPage(const std::string& embed, const std::string& script,
                       const std::function<void(Browser&)>& inspect) {
    site_.write("page.html", "<html><body>\n" + embed + "\n</body></html>\n");
    std::ostringstream log;
    {
      Browser browser(log);
      EXPECT_TRUE(browser.loadPlugin(kPlugin)) << log.str();
      EXPECT_TRUE(browser.openPage(site_.file("page.html"))) << log.str();
      const std::vector<ScriptCommand> commands = parseScript(script).value();
      for (const ScriptCommand& command : commands) browser.run(command);
      inspect(browser);
      browser.close();
    }
    EXPECT_EQ(Browser::liveBlocks(), 0);
    return log.str();
  }
  void copySample() { std::filesystem::copy_file(kTestData + "/files/sample.gfr", site_.file("sample.gfr")); }
};

// Runs one script line on `browser`.
void runLine(Browser& browser, const std::string& line) {
  const std::vector<ScriptCommand> commands = parseScript(line).value();
  browser.run(commands.at(0));
}

SIZE sizeOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

TEST_F(ReportPageTest, AGridformPageWithoutObjectShowsItsFileWithItsRowsUntilTheInstanceEnds) {
  copySample();
  HWND control = 0;
  std::string log = showPage(R"(<embed src="sample.gfr" width=400 height=300 GRIDFORM="yes">)", "window\ndeliver all\n",
                             [&](Browser& browser) {
                               control = GetWindow(browser.pluginWindow(), GW_CHILD);
                               ASSERT_TRUE(IsWindow(control));
                               char className[32] = "";
                               GetClassName(control, className, sizeof className);
                               EXPECT_STREQ(className, "ztgfg60");
                               EXPECT_EQ(SendMessage(control, GFM_ROWCOUNT, 0, 0), kSampleRowsShown);
                               EXPECT_EQ(sizeOf(control).cx, 400);
                               EXPECT_EQ(sizeOf(control).cy, 300);
                               runLine(browser, "window 520 360");
                               EXPECT_EQ(sizeOf(control).cx, 520);
                               EXPECT_EQ(sizeOf(control).cy, 360);
                               EXPECT_EQ(GetWindow(browser.pluginWindow(), GW_CHILD), control);
                               runLine(browser, "destroy");
                               EXPECT_FALSE(IsWindow(control));
                             });
  EXPECT_EQ(log.find("box "), std::string::npos) << log;
  EXPECT_NE(log.find("stream sample.gfr type  -> 0 stype 3"), std::string::npos) << log;
}

// Nothing is shown of a report that cannot be made, and the host's log has
// the box that says why.
TEST_F(ReportPageTest, APageWhoseReportCannotBeMadeShowsNothingAndTheLogSaysWhy) {
  copySample();
  site_.write("notes.gfr", "plain text, not a report file");
  const std::string sample = site_.read("sample.gfr");
  site_.write("short.gfr", sample.substr(0, sample.size() - 1));
  const struct {
    const char* page;
    const char* told;
  } cases[] = {
      {R"(<embed type="application/gridform" src="notes.gfr" width=200 height=100>)",
       "text=\"The report file notes.gfr could not be read: it is missing, damaged or not a report file.\""},
      {R"(<embed type="application/gridform" src="short.gfr" width=200 height=100>)",
       "text=\"The report file short.gfr could not be read: it is missing, damaged or not a report file.\""},
      {R"(<embed type="application/gridform" src="sample.gfr" width=200 height=100 OBJECT="orders">)",
       "text=\"The report orders is not in the libraries received.\""},
  };
  for (const auto& each : cases) {
    std::string log = showPage(each.page, "window\ndeliver all\n", [&](Browser& browser) {
      EXPECT_EQ(GetWindow(browser.pluginWindow(), GW_CHILD), 0) << each.page;
    });
    EXPECT_NE(log.find(each.told), std::string::npos) << log;
  }
}

TEST_F(ReportPageTest, FocusGivesTheReportTheKeyboardSoThatPageDownScrollsIt) {
  copySample();
  const std::string embed = R"(<embed type="application/gridform" src="sample.gfr" width=560 height=400>)";
  const std::string script = "window\ndeliver all\npng " + site_.file("before.png") + "\nkey NEXT\npng " +
                             site_.file("unfocused.png") + "\nfocus\nkey NEXT\npng " + site_.file("paged.png") + "\n";
  std::string log = showPage(embed, script, [&](Browser& browser) {
    // The report, or the edit of its current cell, since its columns can be edited.
    const HWND report = GetWindow(browser.pluginWindow(), GW_CHILD);
    EXPECT_TRUE(GetFocus() == report || GetParent(GetFocus()) == report) << GetFocus();
  });
  EXPECT_EQ(log.find("cannot"), std::string::npos) << log;
  ASSERT_FALSE(site_.read("before.png").empty());
  EXPECT_TRUE(site_.read("unfocused.png") == site_.read("before.png")) << "a key reaches no report without the focus";
  EXPECT_FALSE(site_.read("paged.png") == site_.read("before.png")) << "Page Down scrolls the focused report";

  site_.write("notes.gfr", "plain text, not a report file");
  log = showPage(R"(<embed type="application/gridform" src="notes.gfr" width=200 height=100>)",
                 "window\ndeliver all\nfocus\n", [](Browser&) {});
  EXPECT_NE(log.find("line 3: cannot focus"), std::string::npos) << "no content to focus: " << log;
}

// Counts the places `text` holds `part`.
int countOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The sample's picture is named by its plain name and found beside the page,
// which is the working folder only while the page is open; a picture the page
// may not read is not shown, and the host's log says so once, however often
// the report is painted.
TEST_F(ReportPageTest, APictureShowsFromBesideThePageAndOneRefusedIsLoggedOnce) {
  copySample();
  std::filesystem::copy_file(kTestData + "/files/orders_logo.bmp", site_.file("orders_logo.bmp"));
  const std::filesystem::path before = std::filesystem::current_path();
  const std::string embed = R"(<embed type="application/gridform" src="sample.gfr" width=560 height=400>)";
  const std::string script = "window\ndeliver all\npng " + site_.file("shown.png") + "\nclick 551 300\npng " +
                             site_.file("scrolled.png") + "\n";
  std::string log = showPage(embed, script, [&](Browser&) {
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(site_.path()));
  });
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_EQ(log.find("refused"), std::string::npos) << log;
  const std::string withPicture = site_.read("shown.png");

  // A link beside the page that leads out of its folder is refused.
  std::filesystem::remove(site_.file("orders_logo.bmp"));
  std::filesystem::create_symlink(kTestData + "/files/orders_logo.bmp", site_.file("orders_logo.bmp"));
  log = showPage(embed, script, [](Browser&) {});
  EXPECT_EQ(countOf(log, "status \"Gridform refused the file orders_logo.bmp: a page's content may read only the "
                         "files beside it.\"\n"),
            1)
      << log;
  EXPECT_FALSE(site_.read("shown.png") == withPicture) << "the refused picture is not drawn";
}

// The sample's amount is edited as a person would: Tab from the customer to
// the amount, a bad amount typed and refused with the rule's message, then
// a good one taken without a word.
TEST_F(ReportPageTest, TheSamplesAmountRuleRefusesABadTypedAmount) {
  copySample();
  const std::string embed = R"(<embed type="application/gridform" src="sample.gfr" width=560 height=400>)";
  const std::string refused = "text=\"An amount is above 0 and below 1,000,000\"";
  std::string log = showPage(embed, "window\ndeliver all\nfocus\nkey TAB\ntype -5\nkey TAB\nstate\n", [](Browser&) {});
  EXPECT_EQ(countOf(log, refused), 1) << log;
  EXPECT_NE(log.find("state row=1 column=3 "), std::string::npos) << "the person stays on the amount: " << log;
  log = showPage(embed, "window\ndeliver all\nfocus\nkey TAB\ntype 12\nkey TAB\nstate\n", [](Browser&) {});
  EXPECT_EQ(log.find("box "), std::string::npos) << log;
  EXPECT_NE(log.find("state row=1 column=4 "), std::string::npos) << "on to the order date: " << log;
}

// Holds the picture the host wrote at `taken` to testdata/render/`name`.
void expectPicture(const std::string& taken, const std::string& name) {
  std::shared_ptr<Surface> drawn = readSurfacePng(taken);
  ASSERT_NE(drawn, nullptr) << taken;
  expectMatchesPicture(*drawn, kTestData + "/render/" + name);
}

TEST_F(ReportPageTest, TheSamplePageShowsAndScrollsAsItsCheckedInPictures) {
  const std::string output = commandOutput("cd " + site_.path() + " && " + GF_HOST_PROGRAM + " " + kPlugin + " " +
                                           kTestData + "/files/sample.html " + kTestData +
                                           "/files/sample.script; echo status=$?");
  ASSERT_NE(output.find("status=0"), std::string::npos) << output;
  EXPECT_EQ(output.find("box "), std::string::npos) << output;
  EXPECT_EQ(output.find("refused"), std::string::npos) << "the sample's picture lies beside its page: " << output;
  expectPicture(site_.file("sample_shown.png"), "report_page_shown.png");
  expectPicture(site_.file("sample_scrolled.png"), "report_page_scrolled.png");
  expectPicture(site_.file("sample_paged.png"), "report_page_paged.png");
}

// The graph page: the plug-in window shows the report's column graph of its
// grouped rows through the graph's cached bitmap.
TEST_F(ReportPageTest, TheGraphPageShowsItsChartAsItsCheckedInPicture) {
  const std::string output = commandOutput("cd " + site_.path() + " && " + GF_HOST_PROGRAM + " " + kPlugin + " " +
                                           kTestData + "/files/graphs.html " + kTestData +
                                           "/files/graphs.script; echo status=$?");
  ASSERT_NE(output.find("status=0"), std::string::npos) << output;
  EXPECT_EQ(output.find("box "), std::string::npos) << output;
  expectPicture(site_.file("graphs_shown.png"), "report_page_graph.png");
}

}  // namespace
