// The HTML export: the exact texts of small freeform, grid and plain
// reports, the table tag, alignments, classes and the title as a table of
// cases, group bands in their order as a real HTML parser reads the page,
// and Save-As type 14 writing the page or leaving an old file alone.
#include "files/save_as/html/html_export.h"

#include <gtest/gtest.h>

#include "data/groups/group_breaks.h"
#include "files/save_as/html/tests/html_fixture.h"
#include "files/save_as/save_as.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/fault_points.h"
#include "runtime/text/text_helpers.h"

namespace {

// Compares both texts in full. The report does not ask for generated CSS, so the cells carry ALIGN
// and no CLASS, yet the style block still lists every distinct style. Header and summary cells are
// th, detail cells td.
TEST_F(HtmlExportTest, FreeformReportGivesTitleClassesAndRows) {
  ReportObject* report =
      control(freeformSource() + textObject("header", 0, 100, "Name") +
                  textObject("header", 110, 60, "Qty", " alignment=\"1\"") + columnObject(1, 0, 100) +
                  columnObject(2, 110, 60, " alignment=\"1\" format=\"0.00\" color=\"255\"") +
                  textObject("summary", 110, 60, "All", " font.weight=\"700\" font.italic=\"1\""),
              {{"Bolts", 12}, {"Nuts", 7.5}});
  ASSERT_NE(report, nullptr);
  report->title = shStrDup(report->heap, "Stock", report->allocTag);
  report->evalRow = 1;
  const auto [style, table] = exported(report);
  EXPECT_EQ(report->evalRow, 1) << "the export gives the report its row back";
  // The font shorthand comes before the style and weight it would reset.
  const std::string font = ";FONT:10pt \"Arial\", sans-serif";
  const std::string end = ";TEXT-DECORATION:none}";
  // Bolts looks like the Name heading and reuses gf0, so no gf2 appears. Qty differs from Name
  // only in its alignment, which is enough for gf1 although the two rules read the same. The
  // summary's style gets 4, the next number above 3. A COLORREF keeps red in its low byte, so
  // colour 255 comes out as #ff0000, and weight 700 as bold.
  EXPECT_EQ(style,
            "<title>Stock</title>\r\n<STYLE TYPE=\"text/css\">\r\n<!--"
            "\r\n.gf0{COLOR:#000000;BACKGROUND:#ffffff" + font + ";FONT-STYLE:normal;FONT-WEIGHT:normal" + end +
            "\r\n.gf1{COLOR:#000000;BACKGROUND:#ffffff" + font + ";FONT-STYLE:normal;FONT-WEIGHT:normal" + end +
            "\r\n.gf3{COLOR:#ff0000;BACKGROUND:#ffffff" + font + ";FONT-STYLE:normal;FONT-WEIGHT:normal" + end +
            "\r\n.gf4{COLOR:#000000;BACKGROUND:#ffffff" + font + ";FONT-STYLE:italic;FONT-WEIGHT:bold" + end +
            "\r\n-->\r\n</STYLE>");
  // The summary has nothing in the first column, so an empty th without ALIGN keeps All under Qty.
  // Left alignment is written on th, which browsers centre by default, but not on td, which is
  // left-aligned anyway. The format 0.00 turns 12 into 12.00.
  EXPECT_EQ(table,
            "\r\n<table>"
            "\r\n<tr><th ALIGN=left>Name<th ALIGN=right>Qty"
            "\r\n<tr><td>Bolts<td ALIGN=right>12.00"
            "\r\n<tr><td>Nuts<td ALIGN=right>7.50"
            "\r\n<tr><th><th ALIGN=left>All"
            "\r\n</table>");
}

// The Hidden heading and the computed field are both 0 wide and must not appear, not even as empty
// cells.
TEST_F(HtmlExportTest, GridReportWritesAnEmptyRowBeforeEveryBandRowAndLeavesHiddenColumnsOut) {
  ReportObject* report = control(gridSource("") + textObject("header", 0, 100, "Name") +
                                     textObject("header", 110, 60, "Qty", " alignment=\"1\"") +
                                     textObject("header", 180, 0, "Hidden") + columnObject(1, 0, 100) +
                                     columnObject(2, 110, 60, " alignment=\"1\"") + "compute(expression=\"qty * 2\"" +
                                     place("detail", 180, 0) + ")\r\n" + textObject("summary", 110, 60, "End"),
                                 {{"Bolts", 12}, {"Nuts", 7.5}});
  ASSERT_NE(report, nullptr);
  // The summary row holds just the one cell End, although that text stands at the second column's
  // place: here the row is not padded as the freeform tables are. Without a format the numbers
  // appear as 12 and 7.5.
  EXPECT_EQ(exported(report).second,
            "\r\n<table border>"
            "\r\n<tr>\r\n<tr><th ALIGN=left>Name<th ALIGN=right>Qty"
            "\r\n<tr>\r\n<tr><td>Bolts<td ALIGN=right>12"
            "\r\n<tr>\r\n<tr><td>Nuts<td ALIGN=right>7.5"
            "\r\n<tr>\r\n<tr><td>End"
            "\r\n</table>");
}

// With no objects in any band there are no places to lay out, so the table's own columns become
// the headings and every stored item a cell.
TEST_F(HtmlExportTest, ReportWithoutObjectsGivesThePlainTableOfItems) {
  ReportObject* report = control(
      "gridform(units=1 processing=0)\r\ndetail(height=20)\r\n"
      "table(column=(type=char(40) name=name dbname=\"t.name\") column=(type=number dbname=\"stock.qty\")"
      " column=(type=number name=third dbname=\"third\"))\r\n");
  ASSERT_NE(report, nullptr);
  // Table columns are indexed from 1, so this is the third. With both names gone its heading must
  // come out empty instead of failing on a null name.
  report->table->columns[3].name = report->table->columns[3].dbName = nullptr;
  // The text holds an ampersand and angle brackets to show that row values are escaped.
  addRow(report, {text(report, "Bolts & <nuts>"), number(report, 12.5), number(report, 1)});
  // Null items must give empty cells that keep the 2 under the third heading.
  addRow(report, {nullptr, nullptr, number(report, 2)});
  EXPECT_EQ(exported(report).second,
            "\r\n<table border>"
            "\r\n<tr><th>name<th>qty<th>"
            "\r\n<tr><td>Bolts &amp; &lt;nuts&gt;<td>12.5<td>1"
            "\r\n<tr><td><td><td>2"
            "\r\n</table>");
}

// In a values list the shown text stands before ~t and the stored value after it, so a stored Y
// must appear as Yes. The first table column is shown by two objects, once as a drop-down and once
// as an edit with a code table, and both must translate it.
TEST_F(HtmlExportTest, CellsShowCodeTableValuesMasksAndFormatsOrTheNames) {
  ReportObject* report = control(
      "gridform(units=1 processing=0)\r\ndetail(height=20)\r\n"
      "table(column=(type=char(1) name=choice dbname=\"t.choice\" values=\"Yes~tY/No~tN\")"
      " column=(type=char(10) name=phone dbname=\"t.phone\")"
      " column=(type=long name=option dbname=\"t.option\" values=\"One~t1/Two~t2\")"
      " column=(type=number name=qty dbname=\"t.qty\"))\r\n" +
      columnObject(1, 0, 50, " name=choice_c ddlb.allowedit=yes") +
      columnObject(2, 60, 100, " name=phone_c editmask.mask=\"(###) ###-####\"") +
      columnObject(3, 170, 50, " name=option_c radiobuttons.columns=2") +
      columnObject(4, 230, 50, " name=qty_c format=\"0.00\"") +
      columnObject(1, 290, 50, " name=choice_e edit.codetable=yes") + "compute(name=twice expression=\"qty * 2\"" +
      place("detail", 350, 50) + ")\r\n");
  ASSERT_NE(report, nullptr) << error;
  addRow(report, {text(report, "Y"), text(report, "5551234567"), longValue(report, 2), number(report, 1.25)});
  addRow(report, {text(report, "N"), nullptr, longValue(report, 1), nullptr});
  // The null phone number shows the mask's empty form, with blanks where the digits would go,
  // while the null quantity and the field computed from it give empty cells. In the first row the
  // computed cell is 1.25 * 2 = 2.5.
  EXPECT_EQ(exported(report).second,
            "\r\n<table>"
            "\r\n<tr><td>Yes<td>(555) 123-4567<td>Two<td>1.25<td>Yes<td>2.5"
            "\r\n<tr><td>No<td>(   )    -    <td>One<td><td>No<td>"
            "\r\n</table>");
  // With this flag set cells show definitions instead of values: a column gives its object name, a
  // computed field its expression and not its name twice.
  report->stateFlags |= STATE_SHOW_DEFINITION;
  EXPECT_NE(exported(report).second.find("<tr><td>choice_c<td>phone_c<td>option_c<td>qty_c<td>choice_e<td>qty * 2"),
            std::string::npos)
      << exported(report).second;
}

// Each case builds a report of its own and looks for pieces of the page that must or must not be
// there, so a case pins only the setting it is about.
TEST_F(HtmlExportTest, TableTagAlignmentsAndTitleFollowTheSettings) {
  struct Case {
    const char* what;
    std::string source;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const std::string columns = columnObject(1, 0, 100) + columnObject(2, 110, 60, " alignment=\"1\"");
  // The zero cellspacing and cellpadding are there on purpose: the case that uses this tag expects
  // both to be left out, while the next case gives them nonzero values and expects them written.
  const std::string css = "htmltable(generatecss=\"yes\" nowrap=\"yes\" border=\"1\" width=\"600\" cellspacing=\"0\" cellpadding=\"0\")\r\n";
  // Grid line setting 1 drops the border and 0 keeps it. Alignment 7 is outside 0 to 3 and counts
  // as left, so its td has no ALIGN. With generated CSS the heading cells become td with a class,
  // and only the alignment that is not left is still written.
  const Case cases[] = {
      {"no objects outside grid and crosstab", freeformSource(), {"\r\n<table border>\r\n<tr><th>name<th>qty"}, {}},
      {"no objects in style 5", "gridform(units=1 processing=5)\r\ndetail(height=20)\r\n" + std::string(kNameQtyTable),
       {"<table border>\r\n<tr><th>name"}, {}},
      {"grid lines 1", gridSource(" grid.lines=1") + columns, {"\r\n<table>\r\n"}, {"<table border>"}},
      {"grid lines 0", gridSource(" grid.lines=0") + columns, {"\r\n<table border>\r\n"}, {}},
      {"tag with CSS", freeformSource() + css + columns, {"\r\n<table nowrap border=1 width=600>\r\n"},
       {"cellspacing", "cellpadding"}},
      {"every attribute", freeformSource() + "htmltable(generatecss=\"yes\" cellspacing=\"2\" cellpadding=\"3\" border=\"1\")\r\n" + columns,
       {"<table cellspacing=2 cellpadding=3 border=1>"}, {"nowrap"}},
      {"alignments without CSS",
       freeformSource() + textObject("header", 0, 100, "Name") + textObject("header", 110, 60, "Qty", " alignment=\"2\"") +
           columnObject(1, 0, 100, " alignment=\"3\"") + columnObject(2, 110, 60, " alignment=\"7\""),
       {"<tr><th ALIGN=left>Name<th ALIGN=center>Qty", "<tr><td ALIGN=justify>Bolts<td>12"}, {"CLASS"}},
      {"alignments with CSS", freeformSource() + css + textObject("header", 0, 100, "Name") + columns,
       {"<tr><td CLASS=gf0>Name<td>", "<td CLASS=gf0>Bolts<td CLASS=gf3 ALIGN=right>12"}, {"<th", "ALIGN=left"}},
      {"no title", freeformSource() + columns, {"<title></title>\r\n<STYLE TYPE=\"text/css\">\r\n<!--"}, {}},
  };
  for (const Case& each : cases) {
    ReportObject* report = control(each.source, {{"Bolts", 12}});
    ASSERT_NE(report, nullptr) << each.what << ": " << error;
    // The whole page is searched, not just the table, because the title case looks for its piece
    // in the style text.
    const std::string html = page(report);
    for (const std::string& piece : each.present)
      EXPECT_NE(html.find(piece), std::string::npos) << each.what << ": " << piece << " in " << html;
    for (const std::string& piece : each.absent)
      EXPECT_EQ(html.find(piece), std::string::npos) << each.what << ": " << piece << " in " << html;
  }
}

// The third text has the same two colours in exchanged roles, so a comparison that mixed up text
// and background colour would wrongly give it the class of the first two.
TEST_F(HtmlExportTest, EqualStylesShareAClassAndSwappedColoursGetTheirOwn) {
  const std::string css = "htmltable(generatecss=\"yes\")\r\n";
  const std::string colours = " color=\"255\" background.color=\"65280\"";
  const std::string swapped = " color=\"65280\" background.color=\"255\"";
  ReportObject* report = control(freeformSource() + css + textObject("header", 0, 100, "A", colours) +
                                     textObject("header", 110, 60, "B", colours) +
                                     textObject("header", 180, 60, "C", swapped),
                                 {{"Bolts", 12}});
  ASSERT_NE(report, nullptr);
  const auto [style, table] = exported(report);
  // C is the third cell and takes its own cell number, 2. B shares A's class, so number 1 is never
  // used and the classes have a gap.
  EXPECT_NE(table.find("<tr><td CLASS=gf0>A<td CLASS=gf0>B<td CLASS=gf2>C"), std::string::npos) << table;
  EXPECT_NE(style.find(".gf0{COLOR:#ff0000;BACKGROUND:#00ff00;"), std::string::npos) << style;
  EXPECT_NE(style.find(".gf2{COLOR:#00ff00;BACKGROUND:#ff0000;"), std::string::npos) << style;
  EXPECT_EQ(style.find(".gf1"), std::string::npos) << "one class per distinct style: " << style;
}

TEST_F(HtmlExportTest, ClassNumbersThatRepeatAcrossBandsStayDistinct) {
  // The header's first cell is number 0, and so is the summary's: the second
  // style gets the next number instead of a second class of the same name.
  ReportObject* report = control(freeformSource() + "htmltable(generatecss=\"yes\")\r\n" +
                                     textObject("header", 0, 100, "Head") +
                                     textObject("summary", 0, 100, "Foot", " font.weight=\"700\""),
                                 {{"Bolts", 12}});
  // The detail band holds no objects and adds no styles, so the two texts are the only ones
  // competing for numbers.
  ASSERT_NE(report, nullptr);
  const auto [style, table] = exported(report);
  EXPECT_NE(table.find("<td CLASS=gf0>Head"), std::string::npos) << table;
  EXPECT_NE(table.find("<td CLASS=gf1>Foot"), std::string::npos) << table;
  EXPECT_NE(style.find(".gf1{COLOR:#000000;BACKGROUND:#ffffff;FONT:10pt \"Arial\", sans-serif;FONT-STYLE:normal;"
                       "FONT-WEIGHT:bold"),
            std::string::npos)
      << style;
}

// The font value is read from the style block, which is written even though these reports do not
// ask for generated CSS.
TEST_F(HtmlExportTest, FontTextFollowsHeightFaceAndFamily) {
  struct Case {
    std::string font;
    std::string expected;
  };
  // A negative height is a size in points, so -12 gives 12pt; a positive one is measured, and 16
  // pixels at 96 dpi are 16 * 72 / 96 = 12 points. The family number picks the generic name at the
  // end. For family 0 the pitch decides: 1 adds a name, 2 adds none.
  const Case cases[] = {
      {" font.face=\"Times New Roman\" font.height=\"-12\" font.family=\"1\"", "FONT:12pt \"Times New Roman\", serif;"},
      {" font.face=\"Georgia\" font.height=\"-8\" font.family=\"3\"", "FONT:8pt \"Georgia\", serif;"},
      {" font.face=\"Script\" font.height=\"-9\" font.family=\"4\"", "FONT:9pt \"Script\", cursive;"},
      {" font.face=\"Fancy\" font.height=\"-9\" font.family=\"5\"", "FONT:9pt \"Fancy\", fantasy;"},
      {" font.face=\"Courier New\" font.height=\"-9\" font.family=\"0\" font.pitch=\"1\"",
       "FONT:9pt \"Courier New\", monospaced;"},
      {" font.face=\"Plain\" font.height=\"-9\" font.family=\"0\" font.pitch=\"2\"", "FONT:9pt \"Plain\";"},
      // A height in report units (pixels here) is written as the points it
      // measures on a 96 dpi screen.
      {" font.face=\"Arial\" font.height=\"16\" font.family=\"2\"", "FONT:12pt \"Arial\", sans-serif;"},
      {" font.face=\"Arial\" font.height=\"-9\" font.underline=\"1\" font.strikethrough=\"1\"",
       "TEXT-DECORATION:underline;TEXT-DECORATION:line-through}"},
  };
  for (const Case& each : cases) {
    // The text stands alone in the header, so its style is the only one in the block and the
    // expected piece cannot come from another object.
    ReportObject* report = control(freeformSource() + "text(band=header x=\"0\" y=\"2\" height=\"16\" width=\"50\"" +
                                   each.font + " text=\"x\")\r\n");
    ASSERT_NE(report, nullptr) << each.font << ": " << error;
    const std::string style = exported(report).first;
    EXPECT_NE(style.find(each.expected), std::string::npos) << each.font << " gives " << style;
  }
}

// Reads the page through a parser instead of comparing text, which shows that the markup, written
// without closing row and cell tags, still falls into the intended rows and cells.
TEST_F(HtmlExportTest, GroupBandsComeInTheirOrderAsAParserReadsThePage) {
  ReportObject* report = control(
      "gridform(units=1 processing=0)\r\nheader(height=20)\r\ndetail(height=20)\r\nsummary(height=20)\r\n" +
          std::string(kNameQtyTable) + "group(level=1 header.height=20 trailer.height=20 by=(\"name\"))\r\n" +
          textObject("header", 0, 100, "Name") + textObject("header", 110, 60, "Qty") +
          textObject("header.1", 0, 100, "Group") + columnObject(1, 0, 100) + columnObject(2, 110, 60) +
          "compute(name=half expression=\"qty / 2\"" + place("detail", 180, 50) + ")\r\n" +
          textObject("trailer.1", 110, 60, "Subtotal") + textObject("summary", 0, 100, "All"),
      {{"Bolts", 12}, {"Bolts", 4}, {"Nuts", 7}});
  ASSERT_NE(report, nullptr) << error;
  // The row walk only reads the breaks stored with each row's view state, so they must be computed
  // first. Without this call the walk would find just the group header that row 0 always opens.
  gfRecomputeGroups(report);
  const auto table = parsedTable(page(report));
  ASSERT_TRUE(table.has_value());
  // The names Bolts, Bolts, Nuts break once, between the second and third row, so Subtotal comes
  // after row two and Group again before row three; the last group is closed after the last row.
  // The computed field at 180 makes a third column, which is why every band, including those with
  // a single text, has three cells.
  EXPECT_EQ(*table,
            "th align=left:Name|th align=left:Qty|th:\n"
            "td:Group|td:|td:\n"
            "td:Bolts|td:12|td:6\n"
            "td:Bolts|td:4|td:2\n"
            "td:|td:Subtotal|td:\n"
            "td:Group|td:|td:\n"
            "td:Nuts|td:7|td:3.5\n"
            "td:|td:Subtotal|td:\n"
            "th align=left:All|th:|th:\n"
            "title:\n"
            "elements:title style table tr th th th tr td td td tr td td td tr td td td tr td td td tr td td td tr td "
            "td td tr td td td tr th th th\n");
}

TEST_F(HtmlExportTest, SaveAsHtmlWritesTheTwoTextsAndAFailedWriteKeepsTheOldFile) {
  ReportObject* report =
      control(freeformSource() + columnObject(1, 0, 100) + columnObject(2, 110, 60), {{"Bolts", 12}, {"Nuts", 7}});
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(gfSaveAs(report, outputPath("stock.htm").c_str(), SAVEAS_HTML), 2);
  EXPECT_EQ(output.read("stock.htm"), page(report));
  // Searching backwards from position 0 can match only at the very start of the file.
  EXPECT_EQ(output.read("stock.htm").rfind("<title>", 0), 0u) << "nothing before the title";

  // The old file must exist before the failing save, so that the test can tell a kept file from
  // one that was emptied or replaced.
  output.write("old.htm", "old page");
  faultArm(FaultPoint::FileWrite, 1, -1);
  // The result is kept in a variable so that the fault is switched off before any check runs; the
  // later reads and the last save then work without it.
  const int32_t result = gfSaveAs(report, outputPath("old.htm").c_str(), SAVEAS_HTML);
  faultReset();
  EXPECT_EQ(result, SAVEAS_FAILED);
  EXPECT_EQ(output.read("old.htm"), "old page");
  // The folder must hold just these two files: a failed save may not leave a partly written one
  // behind.
  EXPECT_EQ(outputFiles(), (std::vector<std::string>{"old.htm", "stock.htm"}));
  // A target folder that does not exist must be reported as a failed save as well, here without
  // any armed fault.
  EXPECT_EQ(gfSaveAs(report, output.file("no/such/dir/x.htm").c_str(), SAVEAS_HTML), SAVEAS_FAILED);
}

}  // namespace
