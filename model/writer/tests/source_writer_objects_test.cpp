// The source writer's object statements: the golden text of a small report
// with objects, and the cases the written statements must get right (edit
// styles with several codes or no record, case words, generated objects,
// columns left out of the table, flags a statement does not know, texts that
// need escaping).
#include <gtest/gtest.h>

#include <string>

#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/writer/tests/source_writer_fixture.h"

namespace {

using SourceObjectsTest = SourceWriterTest;

// The line of the written text that holds `part`, without its line end; empty
// when there is none.
std::string lineWith(const std::string& text, const std::string& part) {
  // Works on the first occurrence of the part, so the caller must pass text that is found first on
  // the wanted line. In "a\r\nbc\r\n" the part "c" is at 4, the line feed before it at 2 and the
  // line end at 5, which gives the two characters from 3, "bc".
  const std::size_t at = text.find(part);
  if (at == std::string::npos) return "";
  const std::size_t begin = text.rfind('\n', at);
  const std::size_t end = text.find("\r\n", at);
  // With no line feed before the part, the line starts at 0. With no line end after it, the length
  // is still larger than what remains, and substr stops at the end of the text.
  return text.substr(begin == std::string::npos ? 0 : begin + 1, end - (begin == std::string::npos ? 0 : begin + 1));
}

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string kTwoColumns =
    "table(column=(type=char(10) name=a dbname=\"t.a\") column=(type=long name=b dbname=\"t.b\"))\r\n";

// The column statement comes before the compute and the line in the source but is written last,
// because the objects come out band by band: header, summary, footer, detail. The column gave no
// name or band, yet both are written, and its single ddlb setting brings out the whole ddlb group
// with the values the others have.
TEST_F(SourceObjectsTest, SmallReportWithObjectsIsWrittenObjectByObject) {
  ReportObject* report = compiled(release6(
      "gridform(processing=0)\r\n" + kTwoColumns +
      "text(band=header name=caption x=\"1\" y=\"2\" width=\"50\" height=\"10\" text=\"Name\" font.face=\"Arial\")\r\n"
      "column(id=1 x=\"1\" y=\"1\" width=\"50\" height=\"10\" ddlb.sorted=yes tabsequence=10)\r\n"
      "compute(band=summary name=n x=\"1\" y=\"1\" width=\"30\" height=\"10\" expression=\"count(b for all)\")\r\n"
      "line(band=footer x1=\"0\" y1=\"1\" x2=\"90\" y2=\"1\" pen.width=\"2\")\r\n"));
  ASSERT_NE(report, nullptr);
  const std::string text = written(report);
  // Comparing from the first object statement to the end of the text leaves out the band and table
  // statements, and also proves that nothing follows the last object.
  EXPECT_EQ(text.substr(text.find("text(")),
            "text(name=caption band=header font.face=\"Arial\" x=\"1\" y=\"2\" height=\"10\" width=\"50\" "
            "text=\"Name\" )\r\n"
            "compute(name=n band=summary x=\"1\" y=\"1\" height=\"10\" width=\"30\" expression=\"count(b for all)\" "
            "crosstab.repeat=no )\r\n"
            "line(band=footer pen.width=\"2\" x1=\"0\" y1=\"1\" x2=\"90\" y2=\"1\" )\r\n"
            "column(name=a band=detail id=1 x=\"1\" y=\"1\" height=\"10\" width=\"50\" ddlb.allowedit=no "
            "ddlb.autohscroll=no ddlb.imemode=0 ddlb.limit=0 ddlb.showlist=no ddlb.sorted=yes ddlb.useasborder=no "
            "ddlb.vscrollbar=no ddlb.nilisnull=no ddlb.required=no criteria.required=no criteria.override_edit=no "
            "crosstab.repeat=no tabsequence=10 )\r\n");
}

TEST_F(SourceObjectsTest, EditStyleCodesAreTriedInOrderAndCaseWordsFollowTheirFlags) {
  ReportObject* report =
      compiled(release6(kTwoColumns + "column(id=1 x=\"1\" y=\"1\" width=\"5\" height=\"5\" edit.case=lower)\r\n"
                                      "column(id=2 x=\"9\" y=\"1\" width=\"5\" height=\"5\" edit.limit=4)\r\n"));
  ASSERT_NE(report, nullptr);
  auto* lower = objectAs<ColumnObject>(report->detail->firstObject);
  // The first column now carries two edit style codes, the one its edit.case gave it and the
  // drop-down one. The written line must follow the edit code and show no ddlb setting at all.
  lower->editStyle |= EDITSTYLE_DDLB;
  const std::string text = written(report);
  const std::string first = lineWith(text, "id=1 ");
  EXPECT_TRUE(holds(first, "edit.case=lower ")) << first;
  EXPECT_FALSE(holds(first, "ddlb.")) << first;
  // The second column has an edit style too, but with a limit and no case setting, so no case word
  // may appear for it.
  EXPECT_FALSE(holds(lineWith(text, "id=2 "), "edit.case")) << text;
}

TEST_F(SourceObjectsTest, CheckBoxWithoutItsRecordWritesTheRestOfTheColumn) {
  ReportObject* report =
      compiled(release6(kTwoColumns +
                        "column(id=1 x=\"1\" y=\"1\" width=\"5\" height=\"5\" checkbox.text=\"x\" checkbox.on=\"Y\" "
                        "checkbox.off=\"N\" criteria.required=yes font.face=\"Arial\" background.mode=\"1\")\r\n"));
  ASSERT_NE(report, nullptr);
  // The edit style still says check box while the record it needs is gone. The writer has to pass
  // over the checkbox settings without reading through the null pointer.
  objectAs<ColumnObject>(report->detail->firstObject)->checkBox = nullptr;
  const std::string line = lineWith(written(report), "column(");
  EXPECT_FALSE(holds(line, "checkbox.")) << line;
  // These settings belong to the column and not to its check box, so they must still be written.
  // The tabsequence was not given in the source and comes out as 0.
  for (const char* part :
       {"criteria.required=yes ", "background.mode=\"1\" ", "font.face=\"Arial\" ", "tabsequence=0 "}) {
    EXPECT_TRUE(holds(line, part)) << part << " in " << line;
  }
}

TEST_F(SourceObjectsTest, GeneratedObjectLeavesNoLineAndTheNextObjectsAreWritten) {
  ReportObject* report =
      compiled(release6("text(band=detail name=one x=\"1\" y=\"1\" width=\"5\" height=\"5\" text=\"1\")\r\n"
                        "text(band=detail name=two x=\"1\" y=\"1\" width=\"5\" height=\"5\" text=\"2\")\r\n"
                        "text(band=detail name=three x=\"1\" y=\"1\" width=\"5\" height=\"5\" text=\"3\")\r\n"));
  ASSERT_NE(report, nullptr);
  // The middle one of three objects is marked, so the writer must skip it and still follow its
  // link to reach the third.
  report->detail->firstObject->next->flags |= OBJFLAG_GENERATED;
  const std::string text = written(report);
  EXPECT_TRUE(holds(text, "name=one "));
  EXPECT_FALSE(holds(text, "name=two "));
  EXPECT_TRUE(holds(text, "name=three "));
}

// The first three columns each have a column object, and the blob column is shown by a tableblob.
// With the second column gone, the third must be written as 2 and the fourth as 3, in the object
// statements as well as in the table.
TEST_F(SourceObjectsTest, ObjectsOfADestroyedColumnAreLeftOutAndLaterColumnsRenumbered) {
  ReportObject* report = compiled(
      release6("table(column=(type=long name=a dbname=\"t.a\") column=(type=long name=b dbname=\"t.b\")\r\n"
               "      column=(type=long name=c dbname=\"t.c\") column=(type=blob name=d dbname=\"t.d\"))\r\n"
               "column(id=1 x=\"1\" y=\"1\" width=\"5\" height=\"5\")\r\n"
               "column(id=2 x=\"1\" y=\"1\" width=\"5\" height=\"5\")\r\n"
               "column(id=3 x=\"1\" y=\"1\" width=\"5\" height=\"5\")\r\n"
               "tableblob(band=detail id=4 x=\"1\" y=\"1\" width=\"5\" height=\"5\" table=\"t\" keyclause=\"a = :a\" "
               "clientname=\"'c'\" oleclass=\"'o'\")\r\n"));
  ASSERT_NE(report, nullptr);
  // The columns array is indexed by column id, so entry 2 is the column named b.
  report->table->columns[2].flags |= TCFLAG_DESTROYED;
  const std::string text = written(report);
  EXPECT_FALSE(holds(text, "name=b "));
  // The search text includes the word band to find the column object, because in the table
  // statement the name is followed by dbname.
  EXPECT_TRUE(holds(lineWith(text, "name=c band"), " id=2 ")) << text;
  EXPECT_TRUE(holds(lineWith(text, "tableblob("), " id=3 ")) << text;
  ReportObject* again = compiled(text);
  ASSERT_NE(again, nullptr);
  const TableBlobObject* blob = nullptr;
  for (ObjectRecord* object = again->detail->firstObject; object != nullptr; object = object->next) {
    // The cast helper serves as the kind test here: objects for which it gives null are passed
    // over.
    if (objectAs<TableBlobObject>(object) != nullptr) blob = objectAs<TableBlobObject>(object);
  }
  ASSERT_NE(blob, nullptr);
  // Looking the name up through the blob's own column id proves that the new number and the new
  // table agree: the id must lead to d, which was column 4 in the first report.
  EXPECT_STREQ(again->table->columns[blob->columnId].name, "d");
}

TEST_F(SourceObjectsTest, FlagsAStatementDoesNotKnowAreNotWritten) {
  ReportObject* report =
      compiled(release6("compute(band=detail name=c x=\"1\" y=\"1\" width=\"5\" height=\"5\" expression=\"1\")\r\n"
                        "text(band=detail name=t x=\"1\" y=\"1\" width=\"5\" height=\"5\" text=\"x\")\r\n"));
  ASSERT_NE(report, nullptr);
  // The flags are set on the records after the compile, so the writer meets combinations the
  // source did not give. A compute writes width.autosize but not righttoleft, while a text writes
  // neither width.autosize nor sizetodisplay.
  report->detail->firstObject->flags |= OBJFLAG_RIGHTTOLEFT | OBJFLAG_WIDTH_AUTOSIZE;
  report->detail->firstObject->next->flags |= OBJFLAG_WIDTH_AUTOSIZE | OBJFLAG_SIZETODISPLAY;
  const std::string text = written(report);
  EXPECT_TRUE(holds(lineWith(text, "name=c "), "width.autosize=yes "));
  EXPECT_FALSE(holds(text, "righttoleft"));
  EXPECT_FALSE(holds(lineWith(text, "name=t "), "width.autosize"));
  EXPECT_FALSE(holds(text, "sizetodisplay"));
  // The text must also compile again, so leaving the flags out has to keep the statements whole.
  EXPECT_NE(compiled(text), nullptr);
}

TEST_F(SourceObjectsTest, AcceleratorThatIsAQuoteReadsBack) {
  ReportObject* report = compiled(release6(kTwoColumns + "column(id=1 x=\"1\" y=\"1\" width=\"5\" height=\"5\")\r\n"));
  ASSERT_NE(report, nullptr);
  // Written bare, this character would end the quoted attribute value early. Setting it on the
  // record and compiling the written text tests the escape and its reading together, without
  // fixing how the escape looks.
  objectAs<ColumnObject>(report->detail->firstObject)->accelerator = '"';
  ReportObject* again = compiled(written(report));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(objectAs<ColumnObject>(again->detail->firstObject)->accelerator, '"');
}

}  // namespace
