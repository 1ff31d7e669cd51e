// The object statements: for every kind a minimal statement that compiles
// and, attribute by attribute, the error its absence gives at the end of the
// statement; the head attributes every object shares; and the kind rules of
// columns, computes, nested reports, OLE objects, table blobs and lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/tree/expr_tree.h"
#include "model/records/attribute_records.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/compile_context.h"
#include "model/tests/compile_fixture.h"
#include "model/tests/report_lookup.h"

namespace {

using ObjectStatementTest = CompileTest;

// Column ids count from 1 in this order: amount 1, label 2, photo 3, twice 4. The tests rely on
// it: id=3 is the one blob, and id=5 lies just past the end. The text takes up two lines, which
// the expected error position further down depends on.
const std::string kTable =
    "table(column=(type=number name=amount dbname=\"t.amount\") column=(type=char(9) name=label dbname=\"t.label\")\r\n"
    "      column=(type=blob name=photo dbname=\"t.photo\") column=(name=twice compute=\"amount * 2\"))\r\n";

// Joins the attributes with single spaces: line with a and b gives line(a b), and an empty list
// gives line(). No line break is added, so the length of the result is also the column of its
// closing parenthesis; the missing-attribute test needs this.
std::string statementText(const std::string& keyword, const std::vector<std::string>& attributes) {
  std::string text = keyword + "(";
  for (std::size_t i = 0; i < attributes.size(); ++i) text += (i == 0 ? "" : " ") + attributes[i];
  return text + ")";
}

// A row serves two tests: the full list must compile, and the list with one entry taken out must
// not. An optional attribute added to required would therefore break the second test.
struct KindCase {
  const char* keyword;
  int16_t kind;
  std::vector<std::string> required;  // the minimal statement; each one is required
};

// The static local is built on the first call and then shared by reference, so callers copy a list
// before changing it. Ellipse and oval are two keywords for one kind. A column names no band
// because it has a default one, and the table blob uses id=3 since that column is the blob.
const std::vector<KindCase>& kindCases() {
  static const std::vector<KindCase> cases = {
      {"bitmap", KIND_BITMAP, {"band=header", "x=\"1\"", "y=\"2\"", "width=\"30\"", "height=\"40\""}},
      {"button", KIND_BUTTON, {"band=header", "x=\"1\"", "y=\"2\"", "width=\"30\"", "height=\"40\""}},
      {"column", KIND_COLUMN, {"id=1", "x=\"1\"", "y=\"2\"", "width=\"30\"", "height=\"40\""}},
      {"compute", KIND_COMPUTE, {"band=summary", "expression=\"amount\"", "x=\"1\"", "y=\"2\"", "width=\"30\"",
                                 "height=\"40\""}},
      {"crosstab", KIND_CROSSTAB, {}},  // no attribute is required: it always lives in the foreground
      {"ellipse", KIND_ELLIPSE, {"band=header", "x=\"1\"", "y=\"2\"", "width=\"30\"", "height=\"40\""}},
      {"oval", KIND_ELLIPSE, {"band=header", "x=\"1\"", "y=\"2\"", "width=\"30\"", "height=\"40\""}},
      {"graph", KIND_GRAPH, {"band=summary", "x=\"1\"", "y=\"2\"", "width=\"30\"", "height=\"40\""}},
      {"groupbox", KIND_GROUPBOX, {"band=header", "x=\"1\"", "y=\"2\"", "width=\"30\"", "height=\"40\""}},
      {"line", KIND_LINE, {"band=header", "x1=\"1\"", "y1=\"2\"", "x2=\"30\"", "y2=\"40\""}},
      {"ole", KIND_OLE, {"band=summary", "x=\"1\"", "y=\"2\"", "width=\"30\"", "height=\"40\""}},
      {"rectangle", KIND_RECTANGLE, {"band=header", "x=\"1\"", "y=\"2\"", "width=\"30\"", "height=\"40\""}},
      {"report", KIND_REPORT, {"band=detail", "x=\"1\"", "y=\"2\"", "width=\"30\"", "height=\"40\""}},
      {"roundrectangle", KIND_ROUNDRECTANGLE,
       {"band=header", "x=\"1\"", "y=\"2\"", "width=\"30\"", "height=\"40\""}},
      {"tableblob", KIND_TABLEBLOB, {"band=detail", "id=3", "x=\"1\"", "y=\"2\"", "width=\"30\"", "height=\"40\"",
                                     "table=\"t\"", "keyclause=\"k = 1\"", "clientname=\"'c'\"",
                                     "oleclass=\"Word.Document\""}},
      {"text", KIND_TEXT, {"band=header", "x=\"1\"", "y=\"2\"", "width=\"30\"", "height=\"40\"", "text=\"Hi\""}},
  };
  return cases;
}

TEST_F(ObjectStatementTest, MinimalStatementOfEveryKindCompilesIntoItsBand) {
  for (const KindCase& kindCase : kindCases()) {
    SCOPED_TRACE(kindCase.keyword);
    // The table stays in front even for kinds that do not use it, because column, compute and
    // tableblob refer to its columns.
    ReportObject* report = compiled(release6(kTable + statementText(kindCase.keyword, kindCase.required)));
    ASSERT_NE(report, nullptr);
    const std::vector<ObjectRecord*> objects = objectsOfKind(report, kindCase.kind);
    // The source holds one object statement, so exactly one object of the kind may exist. A
    // keyword mapped to the wrong kind gives an empty list here.
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_NE(objects[0]->band, nullptr);
  }
}

TEST_F(ObjectStatementTest, EachRequiredAttributeMissingFailsAtTheEndOfTheStatement) {
  for (const KindCase& kindCase : kindCases()) {
    // Leaves out one attribute per round. Crosstab has an empty list, so this loop does not run
    // for it.
    for (std::size_t left = 0; left < kindCase.required.size(); ++left) {
      std::vector<std::string> attributes = kindCase.required;
      // Iterator arithmetic takes a signed offset, hence the cast of the unsigned index.
      attributes.erase(attributes.begin() + static_cast<std::ptrdiff_t>(left));
      const std::string statement = statementText(kindCase.keyword, attributes);
      SCOPED_TRACE(statement);
      EXPECT_EQ(compile(release6(kTable + statement)), nullptr);
      EXPECT_EQ(error, "Line 4  Column " + std::to_string(statement.size()) + ": incorrect syntax.");
    }
  }
}

TEST_F(ObjectStatementTest, AColumnWithoutBandLandsInTheDetailBand) {
  // The band is left out on purpose. Other kinds fail without one, as the test of required
  // attributes shows, with crosstab as the other exception.
  ReportObject* report = compiled(release6(kTable + "column(id=1 x=\"1\" y=\"2\" width=\"3\" height=\"4\")"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(bandObjects(report->detail).size(), 1u);
}

TEST_F(ObjectStatementTest, AttributesOfAnotherKindAndAttributeListsAreErrors) {
  // Most entries are a valid statement with one thing wrong. Some pairs are easy to misread: x=1
  // fails for its missing quotes, x "1" for its missing equals sign. dbname, values and edit.style
  // belong to a column of the table, not to the column object.
  const std::vector<std::string> statements = {
      "text(band=header x=\"1\" y=\"2\" width=\"3\" height=\"4\" text=\"a\" attributes=\"x\")",
      "text(band=header x=\"1\" y=\"2\" width=\"3\" height=\"4\" text=\"a\" type=\"x\")",
      "text(band=header x=\"1\" y=\"2\" width=\"3\" height=\"4\" text=\"a\" pen.color=\"1\")",
      "line(band=header x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" brush.color=\"1\")",
      "bitmap(band=header x=\"1\" y=\"2\" width=\"3\" height=\"4\" font.face=\"Arial\")",
      "text(band=nowhere x=\"1\" y=\"2\" width=\"3\" height=\"4\" text=\"a\")",
      "text(band=header x=1 y=\"2\" width=\"3\" height=\"4\" text=\"a\")",
      "text(band=header x \"1\" y=\"2\" width=\"3\" height=\"4\" text=\"a\")",
      "text(band=header slideup=sideways x=\"1\" y=\"2\" width=\"3\" height=\"4\" text=\"a\")",
      "column(id=1 x=\"1\" y=\"2\" width=\"3\" height=\"4\" dbname=\"t.amount\")",
      "column(id=1 x=\"1\" y=\"2\" width=\"3\" height=\"4\" values=\"a~t1\")",
      "column(id=1 x=\"1\" y=\"2\" width=\"3\" height=\"4\" edit.style=\"edit\")",
      "column(id=5 x=\"1\" y=\"2\" width=\"3\" height=\"4\")",
      "column(id=0 x=\"1\" y=\"2\" width=\"3\" height=\"4\")",
      "column(id=1 x=\"1\" y=\"2\" width=\"3\" height=\"4\" accelerator=\"ab\")",
      "column(id=1 x=\"1\" y=\"2\" width=\"3\" height=\"4\" row_in_detail=2)",
      "tableblob(band=detail id=1 x=\"1\" y=\"2\" width=\"3\" height=\"4\" table=\"t\" keyclause=\"k\" "
      "clientname=\"'c'\" oleclass=\"X\")",
      "report(band=detail x=\"1\" y=\"2\" width=\"3\" height=\"4\" dataobject=\"\")",
      "report(band=detail x=\"1\" y=\"2\" width=\"3\" height=\"4\" nest_arguments=((\"amount\" \"label\")))",
      "report(band=detail x=\"1\" y=\"2\" width=\"3\" height=\"4\" nest_arguments=((amount)))",
      "report(band=detail x=\"1\" y=\"2\" width=\"3\" height=\"4\" nest_arguments=((\"amount\")",
  };
  // Only the failure is checked, not its message, so an entry must have no second mistake that
  // could fail it for another reason.
  for (const std::string& statement : statements) {
    SCOPED_TRACE(statement);
    EXPECT_EQ(compile(release6(kTable + statement)), nullptr);
  }
}

TEST_F(ObjectStatementTest, HeadAttributesSetTheObjectHeadAndTheMouseTracking) {
  // The four objects together cover the three outcomes of slideup: directly above, all above, and
  // no, which sets no flag. The words are accepted in any mix of case, as AllAbove shows.
  ReportObject* report = compiled(release6(
      kTable +
      std::string("text(band=header name=Title x=\"1\" y=\"2\" width=\"3\" height=\"4\" text=\"a\" tag=\"note\" "
                  "visible=\"0\" slideleft=yes slideup=directlyabove hidesnaked=1 height.autosize=yes)\r\n"
                  "rectangle(band=header name=box x=\"1\" y=\"2\" width=\"3\" height=\"4\" slideup=AllAbove "
                  "moveable=1 resizeable=1)\r\n"
                  "groupbox(band=header name=frame x=\"1\" y=\"2\" width=\"3\" height=\"4\" righttoleft=1 "
                  "slideup=no)\r\n"
                  "column(id=1 name=cell x=\"1\" y=\"2\" width=\"3\" height=\"4\" width.autosize=yes "
                  "pointer=\"Hand!\")\r\n")));
  ASSERT_NE(report, nullptr);
  ObjectRecord* title = objectNamed(report, "title");
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->tag->text, "note");
  // visible is an expression with a value of 0, not a flag, so it does not appear in the flags
  // compared below.
  EXPECT_EQ(exprRootAs<IntegerRoot>(title->visible)->defaultValue, 0);
  // Whole flag words are compared here and for the other objects, so a flag that leaks in from
  // another attribute or another object fails the test.
  EXPECT_EQ(title->flags, OBJFLAG_SLIDELEFT | OBJFLAG_SLIDEUP_DIRECTLY_ABOVE | OBJFLAG_HIDESNAKED |
                              OBJFLAG_HEIGHT_AUTOSIZE);
  EXPECT_EQ(objectNamed(report, "box")->flags, OBJFLAG_SLIDEUP_ALL_ABOVE | OBJFLAG_MOVEABLE | OBJFLAG_RESIZEABLE);
  // slideup=no was given as well and must leave no trace.
  EXPECT_EQ(objectNamed(report, "frame")->flags, OBJFLAG_RIGHTTOLEFT);
  ObjectRecord* cell = objectNamed(report, "cell");
  EXPECT_EQ(cell->flags, OBJFLAG_WIDTH_AUTOSIZE);
  EXPECT_EQ(cell->pointer->head.type, ROOT_POINTER);
  EXPECT_NE(report->stateFlags & STATE_MOUSE_TRACKING, 0u);
  // Here moveable is present but 0. The report must stay without mouse tracking, so it is the
  // value that counts and not the presence of the attribute.
  ReportObject* still = compiled(release6(kTable + std::string("text(band=header x=\"1\" y=\"2\" width=\"3\" "
                                                               "height=\"4\" text=\"a\" moveable=0)")));
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->stateFlags & STATE_MOUSE_TRACKING, 0u);
}

TEST_F(ObjectStatementTest, FamiliesFillTheirRecordsAndEqualFontsShareOneRecord) {
  // Text two lists its font attributes in another order than text one, and text three differs from
  // them in the face alone. That sets up one pair that must share and one object that must not.
  ReportObject* report = compiled(release6(
      kTable +
      std::string("text(band=header name=one x=\"1\" y=\"2\" width=\"3\" height=\"4\" text=\"a\" font.face=\"Arial\" "
                  "font.height=\"-10\" font.width=\"5\" background.mode=\"1\" background.color=\"255\")\r\n"
                  "text(band=header name=two x=\"9\" y=\"2\" width=\"3\" height=\"4\" text=\"b\" font.height=\"-10\" "
                  "font.face=\"Arial\" font.width=\"5\")\r\n"
                  "text(band=header name=three x=\"9\" y=\"2\" width=\"3\" height=\"4\" text=\"b\" "
                  "font.face=\"Courier\" font.height=\"-10\" font.width=\"5\")\r\n"
                  "rectangle(band=header name=box x=\"1\" y=\"2\" width=\"3\" height=\"4\" pen.style=\"2\" "
                  "pen.width=\"3\" pen.color=\"4\" brush.hatch=\"5\" brush.color=\"6\")\r\n")));
  ASSERT_NE(report, nullptr);
  auto* one = named<TextObject>(report, "one");
  auto* two = named<TextObject>(report, "two");
  auto* three = named<TextObject>(report, "three");
  // The font record as a whole is shared, so the same address is expected even though height and
  // face came in a different order.
  EXPECT_EQ(one->font, two->font);
  // Two users give 1 and a single user gives 0, so the value tells whether another object depends
  // on the record.
  EXPECT_EQ(one->font->shared, 1);
  EXPECT_NE(one->font, three->font);
  EXPECT_EQ(three->font->shared, 0);
  EXPECT_STREQ(one->font->values.face->text, "Arial");
  EXPECT_EQ(exprRootAs<IntegerRoot>(one->font->values.width)->axis, AXIS_HORIZONTAL);
  // Font width scales along the horizontal axis, but font height carries no axis. The two must not
  // be treated alike.
  EXPECT_EQ(exprRootAs<IntegerRoot>(one->font->values.height)->axis, AXIS_NONE);
  EXPECT_EQ(exprRootAs<IntegerRoot>(one->background.color)->defaultValue, 255);
  // An attribute that was not given stays null instead of receiving a default record, so readers
  // of these members have to expect null.
  EXPECT_EQ(two->background.color, nullptr);
  auto* box = named<RectangleObject>(report, "box");
  // A pen width is treated as a horizontal measure whatever the direction of the outline.
  EXPECT_EQ(exprRootAs<IntegerRoot>(box->shape.pen.width)->axis, AXIS_HORIZONTAL);
  EXPECT_EQ(exprRootAs<IntegerRoot>(box->shape.brush.color)->defaultValue, 6);
  EXPECT_EQ(exprRootAs<IntegerRoot>(box->shape.y)->axis, AXIS_VERTICAL);
}

TEST_F(ObjectStatementTest, FullStatementsFillEveryKindPart) {
  // Every object has a name so that it can be fetched on its own below, except the crosstab, which
  // is reached through the foreground band. Values differ within a statement, so that a value
  // stored in the wrong member shows up.
  ReportObject* report = compiled(release6(
      kTable +
      std::string(
          "bitmap(band=header name=pic x=\"1\" y=\"2\" width=\"3\" height=\"4\" filename=\"a.bmp\" stretch=\"1\" "
          "invert=\"1\" border=\"2\" transparentcolor=\"7\" rotation=\"90\" page=\"2\")\r\n"
          "button(band=header name=push x=\"1\" y=\"2\" width=\"3\" height=\"4\" text=\"Go\" filename=\"b.bmp\" "
          "action=\"3\" border=\"1\" color=\"5\" htextalign=\"1\" vtextalign=\"2\" transparentcolor=\"8\" "
          "rotation=\"0\" page=\"1\" defaultpicture=yes suppresseventprocessing=yes)\r\n"
          "roundrectangle(band=header name=corner x=\"1\" y=\"2\" width=\"3\" height=\"4\" ellipseheight=\"6\" "
          "ellipsewidth=\"7\")\r\n"
          "line(band=header name=rule x1=\"500\" y1=\"2\" x2=\"30\" y2=\"2\" pen.style=\"1\" background.mode=\"2\")\r\n"
          "compute(band=summary name=calc x=\"1\" y=\"2\" width=\"3\" height=\"4\" expression=\"amount * 2\" "
          "color=\"1\" alignment=\"2\" accent=\"3\" crosstab.repeat=yes lineremove=yes multiline=no)\r\n"
          "crosstab(band=foreground columns=\"label\" rows=\"amount, label\" values=\"sum(amount for crosstab)\" "
          "sourcenames=\"a, b\" crosstabonly=yes)\r\n")));
  ASSERT_NE(report, nullptr);
  auto* pic = named<BitmapObject>(report, "pic");
  EXPECT_STREQ(pic->fileName->text, "a.bmp");
  EXPECT_EQ(exprRootAs<IntegerRoot>(pic->page)->defaultValue, 2);
  EXPECT_EQ(exprRootAs<IntegerRoot>(pic->transparentColor)->defaultValue, 7);
  auto* push = named<ButtonObject>(report, "push");
  EXPECT_EQ(push->flags, BUTTONFLAG_DEFAULT_PICTURE | BUTTONFLAG_SUPPRESS_EVENTS);
  EXPECT_EQ(exprRootAs<IntegerRoot>(push->verticalTextAlign)->defaultValue, 2);
  // The button was given no font attribute, yet it has a font record, unlike the background of a
  // text, which stays null.
  EXPECT_NE(push->font, nullptr);
  auto* corner = named<RoundRectangleObject>(report, "corner");
  EXPECT_EQ(exprRootAs<IntegerRoot>(corner->ellipseHeight)->axis, AXIS_VERTICAL);
  EXPECT_EQ(exprRootAs<IntegerRoot>(corner->ellipseWidth)->axis, AXIS_HORIZONTAL);
  // The line runs from right to left, 500 to 30, so the report width has to take account of the
  // larger end and not just of x2. The lower bound leaves room for whatever else adds to the
  // width.
  EXPECT_GE(report->reportWidth, 500);
  auto* calc = named<ComputeObject>(report, "calc");
  // The accent keyword of the statement is stored as the border: accent="3" gives a border of 3.
  EXPECT_EQ(exprRootAs<IntegerRoot>(calc->border)->defaultValue, 3);
  EXPECT_EQ(calc->crosstabRepeat, 1);
  EXPECT_EQ(calc->lineRemove, 1);
  EXPECT_EQ(calc->multiline, 0);
  // No format was given. The compute then gets a default one typed after its expression, and since
  // amount * 2 is a number the format is a number format. The flag marks it as a default and not
  // as the user's own.
  EXPECT_EQ(exprRootAs<FormatRoot>(calc->format)->columnType, DATATYPE_NUMBER);
  EXPECT_NE(calc->format->flags & EXPR_FLAG_DEFAULT_CONSTANT, 0);
  auto* crosstab = objectAs<CrosstabDefinition>(report->foreground->firstObject);
  ASSERT_NE(crosstab, nullptr);
  EXPECT_EQ(crosstab->rows->head.type, ROOT_LIST);
  // The comma splits the rows into two expressions, amount and label. The source names, by
  // contrast, stay one unsplit text.
  EXPECT_EQ(exprRootAs<ExprListRoot>(crosstab->rows)->count, 2);
  EXPECT_STREQ(crosstab->sourceNames, "a, b");
  EXPECT_EQ(crosstab->crosstabOnly, 1);
}

TEST_F(ObjectStatementTest, ACrosstabDefinitionLivesInTheForegroundWhateverBandItNames) {
  // The statement asks for the background band to show that the band is overridden for this kind
  // and not merely filled in when absent.
  ReportObject* report = compiled(release6(
      "gridform(processing=4)\r\n"
      "table(column=(type=char(10) name=reg dbname=\"s.region\") column=(type=number name=amt dbname=\"s.total\"))\r\n"
      "crosstab(band=background columns=\"reg\" rows=\"reg\" values=\"sum(amt for crosstab)\" "
      "sourcenames=\"region, total\")\r\n"));
  ASSERT_NE(report, nullptr);
  ASSERT_NE(report->foreground, nullptr);
  EXPECT_NE(objectAs<CrosstabDefinition>(report->foreground->firstObject), nullptr);
  // Both a missing background band and an empty one are fine. The null test has to come first,
  // since the second half reads through the pointer.
  EXPECT_TRUE(report->background == nullptr || report->background->firstObject == nullptr);
  // The columns are indexed by id, so [1] is the first column. It was declared as reg and takes
  // region, the first of the source names.
  EXPECT_STREQ(report->table->columns[1].name, "region") << "the source names apply, as they do once written back";
}

TEST_F(ObjectStatementTest, ComputeFormatsFollowTheExpressionAndRichTextNeedsNoGeometry) {
  // With processing=7 a compute may leave out its position, so neither statement gives x, y or
  // height. One brings its own format and the other has none, which covers both origins of a
  // format.
  ReportObject* report = compiled(release6(
      std::string("gridform(processing=7)\r\n") + kTable +
      "compute(band=detail name=words expression=\"label\" format=\"[upper]\")\r\n"
      "compute(band=detail name=stamp expression=\"datetime(today())\" width=\"40\")\r\n"));
  ASSERT_NE(report, nullptr);
  auto* words = named<ComputeObject>(report, "words");
  EXPECT_EQ(words->x, nullptr);
  EXPECT_EQ(exprRootAs<FormatRoot>(words->format)->columnType, DATATYPE_CHAR);
  // The format was written in the statement, so it must not be marked as a default, although its
  // column type is still taken from the expression, here the char column label.
  EXPECT_EQ(words->format->flags & EXPR_FLAG_DEFAULT_CONSTANT, 0);
  auto* stamp = named<ComputeObject>(report, "stamp");
  // The default format follows the type of the expression: a datetime gets a date part and a time
  // part, where a number column gets [general].
  EXPECT_STREQ(stamp->format->text, "[shortdate] [time]");
  EXPECT_EQ(exprRootAs<FormatRoot>(stamp->format)->columnType, DATATYPE_DATETIME);
  // In this processing style the width carries no axis, while a column's width in the default
  // style has the horizontal one.
  EXPECT_EQ(exprRootAs<IntegerRoot>(stamp->width)->axis, AXIS_NONE);
  // The same kind of statement without processing=7 fails, which shows that the geometry is
  // optional for that style and not for computes in general.
  EXPECT_EQ(compile(release6(kTable + std::string("compute(band=detail expression=\"1\")"))), nullptr);
}

TEST_F(ObjectStatementTest, ColumnObjectsTakeTheirColumnsNameFormatAndTabOrder) {
  // rows_per_detail=2 is needed for row_in_detail=2 to be accepted; with the default of 1 the same
  // attribute is rejected. Column 2 is placed twice and one statement puts format before id,
  // because both cases have rules of their own.
  ReportObject* report = compiled(release6(
      std::string("gridform(rows_per_detail=2)\r\n") + kTable +
      "column(id=1 x=\"1\" y=\"2\" width=\"3\" height=\"4\" tabsequence=5 row_in_detail=2 accelerator=\"a\" "
      "bitmapname=yes criteria.required=yes crosstab.repeat=yes multiline=yes)\r\n"
      "column(id=2 name=again x=\"1\" y=\"2\" width=\"3\" height=\"4\" tabsequence=0 format=\"@@@\" "
      "lineremove=yes criteria.override_edit=yes)\r\n"
      "column(id=2 name=third x=\"1\" y=\"2\" width=\"3\" height=\"4\")\r\n"
      "column(format=\"#\" id=1 name=late_id x=\"1\" y=\"2\" width=\"3\" height=\"4\")\r\n"));
  ASSERT_NE(report, nullptr);
  // This statement has no name, so the object is found under the name of column 1, amount.
  auto* first = named<ColumnObject>(report, "amount");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->columnId, 1);
  EXPECT_EQ(first->tabSequence, 5);
  // Rows within the detail count from 1 in the source and from 0 in the record, so 2 is stored as
  // 1.
  EXPECT_EQ(first->rowInDetail, 1);
  EXPECT_EQ(first->accelerator, 'a');
  EXPECT_EQ(first->flagsC, COLFLAG_BITMAP | COLFLAG_CRITERIA_REQUIRED | COLFLAG_CROSSTAB_REPEAT | COLFLAG_MULTILINE);
  EXPECT_EQ(exprRootAs<IntegerRoot>(first->width)->axis, AXIS_HORIZONTAL) << "widths scale to the device like x";
  EXPECT_STREQ(first->format->text, "[general]");
  EXPECT_EQ(exprRootAs<FormatRoot>(first->format)->columnType, DATATYPE_NUMBER);
  auto* again = named<ColumnObject>(report, "again");
  // A tab sequence of 0 is not stored as 0 but becomes 32766, the same value that the object third
  // gets for giving none.
  EXPECT_EQ(again->tabSequence, 32766);
  EXPECT_EQ(again->flagsC, COLFLAG_LINEREMOVE | COLFLAG_CRITERIA_OVERRIDE_EDIT);
  EXPECT_EQ(exprRootAs<FormatRoot>(again->format)->columnType, DATATYPE_CHAR);
  EXPECT_EQ(named<ColumnObject>(report, "third")->tabSequence, 32766);
  // Two objects show column 2. The table column keeps pointing at the first of them, so the later
  // object third must not replace it.
  EXPECT_EQ(report->table->columns[2].object, &again->head);
  // The format is read before the id here, so it cannot take the number type of column 1 and gets
  // the row status type instead. The order of these two attributes therefore changes the result.
  EXPECT_EQ(exprRootAs<FormatRoot>(named<ColumnObject>(report, "late_id")->format)->columnType,
            DATATYPE_ROW_STATUS);
}

TEST_F(ObjectStatementTest, NestedReportsAreNumberedWithinTheirBandKind) {
  const std::string nested = " x=\"1\" y=\"2\" width=\"3\" height=\"4\"";
  // The group statement has to come before the reports, because header.1 and trailer.1 name the
  // bands of group 1. The reports are spread over five bands to show where the numbering starts
  // again.
  ReportObject* report = compiled(release6(
      kTable + std::string("group(level=1 by=(2))\r\n") + "report(band=header name=h1" + nested +
      " dataobject=\"d_one\" criteria=\"a > 1\" newpage=yes nest_arguments=((\"amount\"),(\"label\")))\r\n" +
      "report(band=detail name=d1" + nested + " nest_arguments=() moveable=1 resizeable=0)\r\n" +
      "report(band=detail name=d2" + nested + ")\r\n" + "report(band=header.1 name=g1" + nested + ")\r\n" +
      "report(band=trailer.1 name=t1" + nested + ")\r\n"));
  ASSERT_NE(report, nullptr);
  auto* h1 = named<NestedReportObject>(report, "h1");
  // Numbers start at 1 in every band kind. The page header and the group header count apart, so h1
  // and g1 are both 1, while d2 follows d1 in the detail band and gets 2.
  EXPECT_EQ(h1->number, 1);
  EXPECT_EQ(named<NestedReportObject>(report, "d1")->number, 1);
  EXPECT_EQ(named<NestedReportObject>(report, "d2")->number, 2);
  EXPECT_EQ(named<NestedReportObject>(report, "g1")->number, 1);
  EXPECT_EQ(named<NestedReportObject>(report, "t1")->number, 1);
  // newpage was given but the trail footer flag was not, so the latter is on by default.
  EXPECT_EQ(h1->flags, NESTFLAG_NEWPAGE | NESTFLAG_TRAIL_FOOTER);
  EXPECT_STREQ(h1->dataObject, "d_one");
  EXPECT_STREQ(h1->criteria, "a > 1");
  ASSERT_NE(h1->nestArguments, nullptr);
  ASSERT_EQ(h1->nestArguments->count, 2);
  EXPECT_EQ(h1->nestArguments->items[0]->head.type, ROOT_NUMBER);
  // An argument takes its type from the column it names: amount gives a number root and label a
  // string root. A column has no constant value, so the default part holds the null number.
  EXPECT_EQ(exprRootAs<NumberRoot>(h1->nestArguments->items[0])->defaultValue, EXPR_NULL_NUMBER);
  EXPECT_EQ(h1->nestArguments->items[1]->head.type, ROOT_STRING);
  auto* d1 = named<NestedReportObject>(report, "d1");
  // An empty pair of parentheses is accepted and leaves a null pointer, not a list with a count of
  // 0.
  EXPECT_EQ(d1->nestArguments, nullptr);
  // moveable=1 is accepted on this nested report but sets no flag on its head, unlike on a
  // rectangle.
  EXPECT_EQ(d1->head.flags, 0);
  EXPECT_NE(report->modeFlags & MODE_HAS_NESTED, 0u);
  // In a report with processing=5 the trail footer flag is not set by default, so the same kind of
  // object starts with no flags. No table is needed for it to compile.
  ReportObject* composite = compiled(release6("gridform(processing=5)\r\nreport(band=detail" + nested + ")"));
  ASSERT_NE(composite, nullptr);
  EXPECT_EQ(objectAs<NestedReportObject>(composite->detail->firstObject)->flags, 0);
}

TEST_F(ObjectStatementTest, OleObjectsAndTableBlobs) {
  // The blob gives a template and no oleclass. The minimal statement has it the other way round
  // and fails without its oleclass, so one of the two is enough but one is required.
  ReportObject* report = compiled(release6(
      kTable + std::string("ole(band=summary name=sheet x=\"1\" y=\"2\" width=\"3\" height=\"4\" border=\"1\" "
                           "groupby=\"label\" target=\"amount, label\" clientname=\"Sales\" activation=2 "
                           "displaytype=1 contentsallowed=3 linkupdateoptions=4 range=5 type=6 binaryindex=7 "
                           "sizetodisplay=1)\r\n"
                           "tableblob(band=detail name=blob id=3 x=\"1\" y=\"2\" width=\"3\" height=\"4\" "
                           "table=\"t\" keyclause=\"id = :id\" clientname=\"amount * 2\" template=\"doc.dot\")\r\n")));
  ASSERT_NE(report, nullptr);
  auto* sheet = named<OleObject>(report, "sheet");
  EXPECT_EQ(sheet->owner, report);
  EXPECT_EQ(sheet->activation, 2);
  EXPECT_EQ(sheet->linkUpdateOptions, 4);
  EXPECT_EQ(sheet->range, 5);
  EXPECT_EQ(sheet->type, 6);
  EXPECT_EQ(sheet->binaryIndex, 7);
  // Giving binaryindex also sets this flag. sizetodisplay goes to the flags of the shared head
  // instead, so the two flag words must be kept apart.
  EXPECT_EQ(sheet->flags, OLEFLAG_BINARY_INDEX);
  EXPECT_EQ(sheet->head.flags, OBJFLAG_SIZETODISPLAY);
  EXPECT_STREQ(sheet->clientName, "Sales");
  EXPECT_EQ(exprRootAs<ExprListRoot>(sheet->target)->count, 2);
  EXPECT_NE(report->modeFlags & MODE_HAS_OLE, 0u);
  auto* blob = named<TableBlobObject>(report, "blob");
  EXPECT_EQ(blob->columnId, 3);
  // A table blob registers itself with its table column as a column object does, here under id 3.
  EXPECT_EQ(report->table->columns[3].object, &blob->head);
  EXPECT_STREQ(blob->keyClause, "id = :id");
  EXPECT_EQ(blob->clientName->head.type, ROOT_STRING);
  // The client name has to be a string, but amount * 2 is arithmetic on a number column. The
  // compile still succeeds: the root keeps the string type and is flagged as unresolved, so a
  // successful compile does not mean that the expression was resolved.
  EXPECT_NE(blob->clientName->flags & EXPR_FLAG_UNRESOLVED, 0);
  EXPECT_STREQ(blob->templateName->text, "doc.dot");
}

TEST_F(ObjectStatementTest, EqualValuesOfDifferentObjectsShareOneRecord) {
  // The two texts differ in y (2 and 9) and in their text; border, x and width are the same.
  // Sharing is decided value by value, not object by object.
  ReportObject* report = compiled(release6(
      kTable + std::string("text(band=header name=a x=\"1\" y=\"2\" width=\"30\" height=\"4\" text=\"x\" border=\"2\")\r\n"
                           "text(band=header name=b x=\"1\" y=\"9\" width=\"30\" height=\"4\" text=\"y\" border=\"2\")\r\n")));
  ASSERT_NE(report, nullptr);
  auto* a = named<TextObject>(report, "a");
  auto* b = named<TextObject>(report, "b");
  EXPECT_EQ(a->border, b->border);
  EXPECT_EQ(a->x, b->x);
  EXPECT_EQ(a->width, b->width);
  // Different values must stay apart even though the other geometry of the two objects is shared.
  EXPECT_NE(a->y, b->y);
  EXPECT_EQ(exprRootAs<IntegerRoot>(a->border)->shared, 1);
}

}  // namespace
