// The displayed-text export: lines of quoted, separated texts for objects
// side by side, what empty quotes and separators write, quotes doubled so
// that Python's csv module reads the values back, and the failures that
// leave files alone.
#include "files/save_as/displayed_text/displayed_text.h"

#include <gtest/gtest.h>

#include "files/save_as/html/tests/html_fixture.h"
#include "model/records/report_object.h"
#include "platform/fault_points.h"
#include "platform/user/windows/window.h"

namespace {

// Each test builds a small report, exports it and compares the file with the expected lines.
// sideBySide supplies the report the tests share, and written runs an export that must succeed and
// reads its file back. The failure test calls saveAsDisplayedText directly, since there the result
// code and the files left in the output directory are what counts.
class DisplayedTextTest : public HtmlExportTest {
 protected:
  // Three objects side by side in the detail band under two header texts,
  // and a summary text alone on its line.
  ReportObject* sideBySide(const std::vector<std::pair<std::string, double>>& rows) {
    // The computed column doubles qty, so a row with 12 displays three texts, the last one 24.
    // Header, detail and summary thus make lines of two, three and one texts.
    return control(freeformSource() + textObject("header", 0, 100, "Name") + textObject("header", 110, 60, "Qty") +
                       columnObject(1, 0, 100) + columnObject(2, 110, 60) + "compute(name=twice expression=\"qty * 2\"" +
                       place("detail", 180, 60) + ")\r\n" + textObject("summary", 110, 60, "End"),
                   rows);
  }

  std::string written(ReportObject* report, const char* separator, const char* quote, const char* lineEnd) {
    EXPECT_EQ(saveAsDisplayedText(report->window, outputPath("shown.txt").c_str(), separator, quote, lineEnd), 1);
    return output.read("shown.txt");
  }
};

TEST_F(DisplayedTextTest, ObjectsSideBySideMakeOneLineWithASeparatorAfterEveryText) {
  ReportObject* report = sideBySide({{"Bolts", 12}, {"Nuts", 7.5}});
  ASSERT_NE(report, nullptr) << error;
  EXPECT_EQ(written(report, ",", "\"", "\r\n"),
            "\"Name\",\"Qty\",\r\n"
            "\"Bolts\",\"12\",\"24\",\r\n"
            "\"Nuts\",\"7.5\",\"15\",\r\n"
            "\"End\",\r\n");
}

TEST_F(DisplayedTextTest, EmptyOrMissingQuotesAndSeparatorsAddNothing) {
  ReportObject* report = sideBySide({{"Bolts", 12}});
  ASSERT_NE(report, nullptr) << error;
  struct Case {
    const char* separator;
    const char* quote;
    const char* lineEnd;
    std::string file;
  };
  // A null quote must write the same file as an empty one. Without a separator the quotes of
  // neighbours touch, as in 'Name''Qty'; without either the texts run together, so that 12 and 24
  // read 1224.
  const Case cases[] = {
      {";", "", "\n", "Name;Qty;\nBolts;12;24;\nEnd;\n"},
      {";", nullptr, "\n", "Name;Qty;\nBolts;12;24;\nEnd;\n"},
      {nullptr, "'", "|", "'Name''Qty'|'Bolts''12''24'|'End'|"},
      {"", "", "\r\n", "NameQty\r\nBolts1224\r\nEnd\r\n"},
  };
  for (const Case& each : cases)
    EXPECT_EQ(written(report, each.separator, each.quote, each.lineEnd), each.file)
        << (each.separator ? each.separator : "null") << (each.quote ? each.quote : "null");
}

TEST_F(DisplayedTextTest, QuotesInsideTextsAreDoubledSoTheFileReadsBack) {
  // The first name holds a comma, a quoted word and quotes already in pairs; each quote is doubled
  // by itself, so two in a row become four. The second holds only a comma, which the enclosing
  // quotes protect.
  ReportObject* report = sideBySide({{"say \"hi\", then \"\"go\"\"", 1}, {"a,b", 2}});
  ASSERT_NE(report, nullptr) << error;
  EXPECT_EQ(written(report, ",", "\"", "\r\n"),
            "\"Name\",\"Qty\",\r\n"
            "\"say \"\"hi\"\", then \"\"\"\"go\"\"\"\"\",\"1\",\"2\",\r\n"
            "\"a,b\",\"2\",\"4\",\r\n"
            "\"End\",\r\n");
  const auto records = pythonCsvRecords(outputPath("shown.txt"), "cp1252");
  ASSERT_TRUE(records.has_value());
  // The separator after the last text makes a CSV reader see one more, empty field, hence the \x1F
  // before each line feed. Literals are split before a digit because \x1F1 would be read as one
  // longer escape.
  EXPECT_EQ(*records,
            "Name\x1FQty\x1F\n"
            "say \"hi\", then \"\"go\"\"\x1F" "1\x1F" "2\x1F\n"
            "a,b\x1F" "2\x1F" "4\x1F\n"
            "End\x1F\n");
}

TEST_F(DisplayedTextTest, FailuresReportMinusOneOrMinusFiveAndLeaveFilesAlone) {
  ReportObject* objects = sideBySide({{"Bolts", 12}});
  ReportObject* empty = control(freeformSource(), {{"Bolts", 12}});
  ReportObject* grid = control(gridSource("") + columnObject(1, 0, 100), {{"Bolts", 12}});
  ReportObject* composite = control("gridform(units=1 processing=5)\r\ndetail(height=20)\r\n" +
                                        std::string(kNameQtyTable) + columnObject(1, 0, 100),
                                    {{"Bolts", 12}});
  ASSERT_TRUE(objects && empty && grid && composite) << error;
  const std::string path = outputPath("shown.txt");
  EXPECT_EQ(saveAsDisplayedText(0, path.c_str(), ",", "\"", "\r\n"), DISPLAYED_TEXT_NOT_A_CONTROL);
  // A live window that is no control, so that more than the missing handle is tested.
  HWND plain = CreateWindow("static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  EXPECT_EQ(saveAsDisplayedText(plain, path.c_str(), ",", "\"", "\r\n"), DISPLAYED_TEXT_NOT_A_CONTROL);
  DestroyWindow(plain);
  EXPECT_EQ(saveAsDisplayedText(empty->window, path.c_str(), ",", "\"", "\r\n"), DISPLAYED_TEXT_FAILED);
  EXPECT_EQ(saveAsDisplayedText(grid->window, path.c_str(), ",", "\"", "\r\n"), DISPLAYED_TEXT_FAILED);
  EXPECT_EQ(saveAsDisplayedText(composite->window, path.c_str(), ",", "\"", "\r\n"), DISPLAYED_TEXT_FAILED);
  EXPECT_TRUE(outputFiles().empty()) << "nothing written, no empty file left";

  output.write("shown.txt", "old lines");
  faultArm(FaultPoint::FileWrite, 1, -1);
  const int result = saveAsDisplayedText(objects->window, path.c_str(), ",", "\"", "\r\n");
  // The fault is lifted before the last export, which must fail for its missing directory alone.
  faultReset();
  EXPECT_EQ(result, DISPLAYED_TEXT_FAILED);
  EXPECT_EQ(output.read("shown.txt"), "old lines");
  // The single name shows that the temporary file is gone as well.
  EXPECT_EQ(outputFiles(), std::vector<std::string>{"shown.txt"});
  EXPECT_EQ(saveAsDisplayedText(objects->window, output.file("no/such/dir/x.txt").c_str(), ",", "\"", "\r\n"),
            DISPLAYED_TEXT_FAILED);
}

}  // namespace
