// Report data cannot put markup into the exported page: row values, the
// title and font face names from a downloaded report come out as text, as
// Python's html.parser and Chromium read the page, in the Save-As file and
// in Describe's answers alike. Chromium also renders the page to a PNG in
// the build tree for a person to look at.
#include "files/save_as/html/html_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "files/save_as/html/tests/html_fixture.h"
#include "files/save_as/save_as.h"
#include "model/records/report_object.h"
#include "props/describe.h"
#include "props/modify_result.h"
#include "runtime/text/text_helpers.h"

namespace {

std::string lowered(std::string text) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char above 127 can have.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t found = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++found;
  return found;
}

// Each test builds its own hostile report, with generated CSS switched on or left out, and checks
// it through a different way out of the export.
class HtmlSafetyTest : public HtmlExportTest {
 protected:
  // A report whose header text names a hostile face and whose title and
  // first row carry markup.
  ReportObject* hostileReport(bool css) {
    // The face name tries to close the declaration with ";", the rule with "}" and then the style
    // element itself. The second row adds an apostrophe, double quotes and an ampersand, which
    // must also survive the trip.
    ReportObject* report = control(
        freeformSource() + (css ? "htmltable(generatecss=\"yes\")\r\n" : "") +
            "text(band=header x=\"0\" y=\"2\" height=\"16\" width=\"100\" text=\"Name\""
            " font.face=\"x;}</style><script>alert(3)</script>\" font.height=\"-10\" background.color=\"12632256\")\r\n" +
            columnObject(1, 0, 100) + columnObject(2, 110, 60),
        {{"<script>alert(1)</script>", 1}, {"Tom's \"best\" & co", 2}});
    // The title is set on the compiled record rather than in the source, as a copy made in the
    // report's own heap.
    if (report != nullptr) report->title = shStrDup(report->heap, "</title><script>alert(2)</script>", report->allocTag);
    return report;
  }
};

TEST_F(HtmlSafetyTest, RowValuesTitleAndFaceNamesStayText) {
  for (bool css : {false, true}) {
    ReportObject* report = hostileReport(css);
    ASSERT_NE(report, nullptr) << error;
    const auto [style, table] = exported(report);
    EXPECT_EQ(lowered(style + table).find("<script"), std::string::npos) << style << table;
    EXPECT_EQ(count(lowered(style), "</style"), 1u) << "only the export's own end of the style element: " << style;
    // The face loses its ";", "}", "<" and ">" but keeps slashes and parentheses, so
    // "x;}</style><script>" shrinks to "x/stylescript". The height of -10 comes out as 10pt.
    EXPECT_NE(style.find(";FONT:10pt \"x/stylescriptalert(3)/script\";"), std::string::npos) << style;
    const auto parsed = parsedTable(style + table);
    ASSERT_TRUE(parsed.has_value());
    // The parser turns character references back into characters, so an escaped value reads as the
    // original. The ":" before it and "|td" after it show that the value fills one whole cell.
    EXPECT_NE(parsed->find(":<script>alert(1)</script>|td"), std::string::npos) << *parsed;
    EXPECT_NE(parsed->find(":Tom's \"best\" & co|td"), std::string::npos) << *parsed;
    EXPECT_NE(parsed->find("title:</title><script>alert(2)</script>\n"), std::string::npos) << *parsed;
    EXPECT_EQ(parsed->find("script "), std::string::npos) << "no script element: " << *parsed;
  }
}

TEST_F(HtmlSafetyTest, ChromiumShowsTheRowsAsTextAndRendersTheTable) {
  ReportObject* report = hostileReport(true);
  ASSERT_NE(report, nullptr) << error;
  ASSERT_EQ(gfSaveAs(report, outputPath("page.htm").c_str(), SAVEAS_HTML), 2);
  const std::string chromium = "chromium --headless --no-sandbox --disable-gpu --user-data-dir='" +
                               outputPath("profile") + "' ";
  // The dump is the document written out again after parsing. Text then shows "<" as &lt;, and a
  // literal "<script" could only come from a real element.
  const auto dom = runProgram(chromium + "--dump-dom 'file://" + outputPath("page.htm") + "' 2>/dev/null");
  ASSERT_TRUE(dom.has_value()) << "chromium could not read the page";
  EXPECT_EQ(lowered(*dom).find("<script"), std::string::npos) << *dom;
  EXPECT_NE(dom->find(">&lt;script&gt;alert(1)&lt;/script&gt;</td>"), std::string::npos) << *dom;
  EXPECT_NE(dom->find("<title>&lt;/title&gt;&lt;script&gt;alert(2)&lt;/script&gt;</title>"), std::string::npos) << *dom;
  EXPECT_EQ(count(*dom, "<tr>"), 3u) << "the header row and two rows: " << *dom;

  const std::string png = (std::filesystem::current_path() / "html_export_page.png").string();
  // A picture from an earlier run is removed first, so the check below can pass only on one drawn
  // now.
  std::filesystem::remove(png);
  runProgram(chromium + "--window-size=400,200 --screenshot='" + png + "' 'file://" + outputPath("page.htm") +
             "' 2>/dev/null");
  // The first four bytes of a PNG file are 89 50 4e 47. The screenshot command's own result is not
  // checked, so this is what detects a missing picture.
  const auto header = runProgram("head -c 4 '" + png + "' | od -An -tx1");
  ASSERT_TRUE(header.has_value());
  EXPECT_NE(header->find("89 50 4e 47"), std::string::npos) << "a PNG at " << png;
}

TEST_F(HtmlSafetyTest, DescribeAnswersWithTheEscapedTexts) {
  ReportObject* report = hostileReport(true);
  ASSERT_NE(report, nullptr) << error;
  const auto [style, table] = exported(report);
  char* answer = gfDescribe(report->window, "gridform.data.htmltable");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(std::string(answer), table);
  // The answer goes back through gfModFreeResult before the pointer is reused for the next
  // request.
  gfModFreeResult(report->window, answer);
  // Two properties asked for in one call come back in order, separated by a newline, so the
  // report's name stands ahead of the style text.
  answer = gfDescribe(report->window, "gridform.name gridform.htmltable.stylesheet");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(std::string(answer), "gridform\n" + style);
  gfModFreeResult(report->window, answer);
}

}  // namespace
