// A person edits the stock page of testdata/pages through the browser
// stand-in: the scripts there type into the report's cells, move on with
// Tab and clicks, and save the rows through the context menu or the
// report's own button. The tests read back what the control stores (the
// saved rows), where the keyboard focus went (the script's state lines) and
// what the window shows, against the pictures checked in under
// testdata/render. The pages' report files are made from their sources with
//   make_report_file stock.grf stock.gfr
//   make_report_file stock_list.grf stock_list.gfr
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "control/window/control_messages.h"
#include "host/tests/host_fixture.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/tests/picture_match.h"
#include "platform/user/windows/window.h"

namespace {

const std::string kTestData = GF_TESTDATA;
const std::string kPages = kTestData + "/pages/";

using Rows = std::vector<std::vector<std::string>>;

class ReportEditingTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    for (const char* name : {"stock.html", "stock.gfr", "stock_list.html", "stock_list.gfr"}) {
      std::filesystem::copy_file(kPages + name, site_.file(name));
    }
    previousDirectory_ = std::filesystem::current_path();
    std::filesystem::current_path(site_.path());
  }
  void TearDown() override {
    std::filesystem::current_path(previousDirectory_);
    HostTest::TearDown();
  }

  // Plays the checked-in script `name` on the checked-in `page`, runs `more`
  // on the browser before the page closes, and returns the log.
  std::string play(const std::string& name, const std::function<void(Browser&)>& more = {},
                   const std::string& page = "stock.html") {
    std::ifstream in(kPages + name);
    std::stringstream script;
    script << in.rdbuf();
    std::ostringstream log;
    {
      Browser browser(log);
      EXPECT_TRUE(browser.loadPlugin(kPlugin)) << log.str();
      EXPECT_TRUE(browser.openPage(site_.file(page))) << log.str();
      const std::vector<ScriptCommand> commands = parseScript(script.str()).value();
      for (const ScriptCommand& command : commands) browser.run(command);
      if (more) more(browser);
      browser.close();
    }
    EXPECT_EQ(Browser::liveBlocks(), 0);
    return log.str();
  }

  // The rows the script saved, heading first, each as its tab-separated
  // fields.
  Rows saved() const {
    Rows rows;
    std::istringstream lines(site_.read("stock_saved.csv"));
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::vector<std::string> fields;
      std::istringstream cells(line);
      for (std::string field; std::getline(cells, field, '\t');) fields.push_back(field);
      rows.push_back(fields);
    }
    return rows;
  }

  // Holds the picture the script wrote as `name` to testdata/render/`name`.
  void expectPicture(const std::string& name) const {
    std::shared_ptr<Surface> drawn = readSurfacePng(site_.file(name));
    ASSERT_NE(drawn, nullptr) << name;
    expectMatchesPicture(*drawn, kTestData + "/render/" + name);
  }

 private:
  std::filesystem::path previousDirectory_;
};

// Each of `lines` is a whole line of `log`, in this order.
void expectLinesInOrder(const std::string& log, const std::vector<std::string>& lines) {
  std::size_t from = 0;
  for (const std::string& line : lines) {
    const std::size_t at = ("\n" + log).find("\n" + line + "\n", from);
    ASSERT_NE(at, std::string::npos) << "missing after offset " << from << ": " << line << "\n" << log;
    from = at + line.size();
  }
}

// Runs one script line on `browser`.
void runLine(Browser& browser, const std::string& line) {
  const std::vector<ScriptCommand> commands = parseScript(line).value();
  browser.run(commands.at(0));
}

const std::vector<std::string> kHeading = {"item", "qty", "due", "state", "urgent"};

TEST_F(ReportEditingTest, TheKeysFollowTheCurrentCellFromEditToEditAndToCellsWithoutOne) {
  const std::string log = play("stock_edit_slots.script");
  expectLinesInOrder(log, {
                              // On the radio buttons the keys reach the report, not the date edit left behind.
                              "state row=1 column=4 focus=report ztgfg60",
                              "state row=2 column=1 focus=edit",
                              "state row=2 column=2 focus=edit",
                          });
  EXPECT_EQ(log.find("box "), std::string::npos) << log;
  const Rows rows = saved();
  ASSERT_EQ(rows.size(), 5u) << site_.read("stock_saved.csv");
  EXPECT_EQ(rows[0], kHeading);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"Bolts", "120", "12/31/2024", "1", "Y"}))
      << "the date is stored and the digits typed on the radio buttons go nowhere";
  EXPECT_EQ(rows[2], (std::vector<std::string>{"Pins", "40", "1/15/2022", "2", "N"}));
  // The date edit has left the first line; every due date shows through the
  // column's mask, and the radio buttons and check boxes show their values.
  expectPicture("stock_on_radio.png");
}

TEST_F(ReportEditingTest, ARuleNamingItsColumnTestsTheTypedValueAndTheTotalFollowsTheStore) {
  const std::string log = play("stock_totals.script", [](Browser& browser) {
    // A new line holds no quantity: its rule tests what is typed.
    const HWND control = GetWindow(browser.pluginWindow(), GW_CHILD);
    ASSERT_EQ(SendMessage(control, GFM_INSERTROW, 0, 0), 5);
    for (const char* line : {"click 140 130", "type 60", "key TAB", "state", "menu 20", "dialog FILE stock_saved.csv",
                             "rightclick 20 160"}) {
      runLine(browser, line);
    }
  });
  expectLinesInOrder(log, {
                              "box owner=0 style=0x2030 caption=\"Stock\" text=\"At most 1000 pieces\" answer=1",
                              "state row=1 column=2 focus=edit",
                              "state row=1 column=3 focus=ZTEDIT60",
                              "state row=5 column=3 focus=ZTEDIT60",
                          });
  EXPECT_EQ(log.find("At most 1000 pieces", log.find("At most 1000 pieces") + 1), std::string::npos)
      << "60 on the new line passes: " << log;
  const Rows rows = saved();
  ASSERT_EQ(rows.size(), 6u) << site_.read("stock_saved.csv") << log;
  EXPECT_EQ(rows[1][1], "900");
  EXPECT_EQ(rows[5][1], "60");
  // The summary shows 900 + 40 + 300 + 75.
  expectPicture("stock_total.png");
}

TEST_F(ReportEditingTest, ADateTypedOverAnotherIsTakenWholeAndAnImpossibleOneIsRefusedAndKept) {
  const std::string log = play("stock_dates.script");
  expectLinesInOrder(
      log, {
               "state row=1 column=4 focus=report ztgfg60",
               "box owner=0 style=0x2030 caption=\"Stock\" text=\"Item '2/31/24' does not pass validation test.\" "
               "answer=1",
               "state row=2 column=3 focus=ZTEDIT60",
               "state row=2 column=4 focus=report ztgfg60",
           });
  const Rows rows = saved();
  ASSERT_EQ(rows.size(), 5u) << site_.read("stock_saved.csv");
  EXPECT_EQ(rows[1][2], "12/31/2024") << "31122024 typed over 30/06/2021";
  EXPECT_EQ(rows[2][2], "1/15/2022") << "the refused date is not stored";
  // The refused date stays in its edit as typed.
  expectPicture("stock_date_refused.png");
}

TEST_F(ReportEditingTest, APageStartsOnItsFirstCellAndItsLastCellScrollsTheLastLinesIntoView) {
  const std::string log = play("stock_start.script", [](Browser& browser) {
    RECT shown{};
    GetClientRect(browser.pluginWindow(), &shown);
    EXPECT_EQ(shown.right, 480) << "the page window follows the script's size";
    EXPECT_EQ(shown.bottom, 110);
  });
  expectLinesInOrder(log, {
                              "NPP_SetWindow 480x110 -> 0",
                              "state row=1 column=1 focus=GfHostPage",
                              "state row=1 column=2 focus=edit",
                              "state row=4 column=5 focus=report ztgfg60",
                          });
  const Rows rows = saved();
  ASSERT_EQ(rows.size(), 5u) << site_.read("stock_saved.csv");
  EXPECT_EQ(rows[1][0], "Rivets") << "typed before any click";
  // The last line and the total stand at the top of the detail area, with
  // nothing scrolled past them.
  expectPicture("stock_scrolled_end.png");
}

TEST_F(ReportEditingTest, TabbingOutOfTheReportStoresWhatWasTyped) {
  LRESULT modified = -1;
  const std::string log = play("stock_tab_out.script", [&](Browser& browser) {
    modified = SendMessage(GetWindow(browser.pluginWindow(), GW_CHILD), GFM_MODIFIEDCOUNT, 0, 0);
  });
  expectLinesInOrder(log, {"state row=1 column=1 focus=edit"});
  EXPECT_EQ(modified, 1) << "the typed item is stored although the cell stays: " << log;
}

TEST_F(ReportEditingTest, AButtonInTheHeadingOpensItsDialogWithoutHoldingTheMouse) {
  const std::string log = play("stock_button.script");
  EXPECT_NE(log.find("dialog \"Save As\" answered OK with a file name"), std::string::npos) << log;
  EXPECT_EQ(log.find("no answer"), std::string::npos) << "the dialog took the answer's clicks: " << log;
  const Rows rows = saved();
  ASSERT_EQ(rows.size(), 5u) << log;
  EXPECT_EQ(rows[0], kHeading);
}

TEST_F(ReportEditingTest, TheCurrentListCellShowsItsArrowAndAClosedListLeavesTheRowsBelowShown) {
  const std::string log = play("stock_list.script", {}, "stock_list.html");
  expectLinesInOrder(log, {"state row=1 column=4 focus=ztgfstg60"});
  // Open: the list drops down under the cell, which shows its arrow.
  expectPicture("stock_list_open.png");
  // Closed: the states of the lines the list covered show again.
  expectPicture("stock_list_closed.png");
}

}  // namespace
