// The attributes of drawing objects through Modify and Describe: per kind a
// table of statements and the answers Describe then gives, and the cases
// where reading and setting differ (a picture setting that cannot be read,
// a listed word that cannot be used, ranges, a format that needs an
// expression, a band-dependent setting), the refusal of local picture paths
// and the follow-up work a change sets off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/tree/expr_tree.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/windows/window.h"
#include "props/item_names.h"
#include "props/modify/modify.h"
#include "props/modify_result.h"
#include "props/tests/describe_fixture.h"

namespace {

// Each test builds a report from this one source through shown(), sends it Modify statements, and
// checks the outcome through Describe or directly on the records. Object names, bands, coordinates
// and starting values here are what the expectations rest on. Statements within a test act on the
// same live report, so later checks depend on earlier changes. From modify() an empty string means
// success, and a failure is checked only as non-empty text, whatever its wording. Describe answers
// "?" for a value that is not set and "!" for a request it cannot answer.
const char* const kObjects =
    "release 6;\r\n"
    "gridform(units=1 processing=0 color=16777215)\r\n"
    "header(height=60)\r\n"
    "detail(height=24)\r\n"
    "summary(height=40)\r\n"
    "table(column=(type=char(10) name=region dbname=\"orders.region\")\r\n"
    "      column=(type=long name=amount dbname=\"orders.amount\")\r\n"
    "      column=(type=blob name=photo dbname=\"orders.photo\"))\r\n"
    "bitmap(band=header name=pic x=\"1\" y=\"2\" width=\"3\" height=\"4\" filename=\"a.bmp\")\r\n"
    "compute(band=detail name=total x=\"1\" y=\"2\" width=\"30\" height=\"14\" expression=\"amount * 2\")\r\n"
    "oval(band=header name=ring x=\"1\" y=\"2\" width=\"3\" height=\"4\")\r\n"
    "line(band=header name=rule x1=\"1\" y1=\"2\" x2=\"30\" y2=\"2\")\r\n"
    "rectangle(band=header name=box x=\"1\" y=\"2\" width=\"3\" height=\"4\")\r\n"
    "roundrectangle(band=header name=corner x=\"1\" y=\"2\" width=\"3\" height=\"4\")\r\n"
    "text(band=header name=title x=\"4\" y=\"2\" height=\"14\" width=\"80\" text=\"Orders\")\r\n"
    "tableblob(band=detail name=blob id=3 x=\"1\" y=\"2\" width=\"3\" height=\"4\" table=\"t\" keyclause=\"k\" "
    "clientname=\"amount * 2\" template=\"a.dot\")\r\n"
    "report(band=detail name=inner x=\"1\" y=\"2\" width=\"3\" height=\"4\")\r\n"
    "report(band=header name=top x=\"1\" y=\"2\" width=\"3\" height=\"4\")\r\n"
    "ole(band=summary name=sheet x=\"1\" y=\"2\" width=\"3\" height=\"4\" range=5)\r\n"
    "button(band=header name=push x=\"1\" y=\"2\" width=\"3\" height=\"4\" text=\"Go\")\r\n"
    "groupbox(band=header name=frame x=\"1\" y=\"2\" width=\"3\" height=\"4\" text=\"G\")\r\n";

// Holds a single window handle, so a test calls shown() once; a second call would overwrite the
// handle that TearDown destroys.
class ObjectAttributesTest : public DescribeTest {
 protected:
  // The handle is still 0 when no report was built, and then there is nothing to destroy.
  void TearDown() override {
    if (window_ != 0) DestroyWindow(window_);
  }

  // Returns null when no report could be built from the source, so each test asserts on the result
  // before using it.
  ReportObject* shown() {
    ReportObject* report = withRows(kObjects);
    if (report != nullptr) window_ = testControlWindow(report);
    return report;
  }

  // The error text of `text`, "" for success.
  static std::string modify(ReportObject* report, const std::string& text) { return modifyError(report, text); }

 private:
  HWND window_ = 0;
};

ObjectRecord* named(ReportObject* report, const char* name) { return gfPropNamedObject(report, name); }

// One row of a table-driven test. The statement is null in rows that only read, and the answer is
// compared as a whole string.
struct Case {
  const char* statement;
  const char* request;
  const char* answer;
};

// Rows run in order on one report. The answer need not be the word that was written:
// push.defaultpicture=yes reads back as 1, while total.height.autosize=yes reads back as yes.
TEST_F(ObjectAttributesTest, SettingsOfEveryKindReadBack) {
  ReportObject* report = shown();
  ASSERT_NE(report, nullptr);
  // Single quotes delimit a string in the statement and are not part of the value, so
  // pic.filename='pics/b.bmp' answers pics/b.bmp. That row also shows that a relative path with a
  // subdirectory is accepted.
  const std::vector<Case> cases = {
      {"pic.x=7", "pic.x", "7"},
      {"pic.invert=1", "pic.invert", "1"},
      {"pic.filename='pics/b.bmp'", "pic.filename", "pics/b.bmp"},
      {"pic.slideup=allabove", "pic.slideup", "allabove"},
      {"total.color=255", "total.color", "255"},
      {"total.expression='amount + 1'", "total.expression", "amount + 1"},
      {"total.format='#,##0'", "total.format", "#,##0"},
      {"total.height.autosize=yes", "total.height.autosize", "yes"},
      {"total.font.height=12", "total.font.height", "12"},
      {"ring.brush.color=255", "ring.brush.color", "255"},
      {"ring.pen.width=2", "ring.pen.width", "2"},
      {"ring.background.mode=1", "ring.background.mode", "1"},
      {"rule.x2=50", "rule.x2", "50"},
      {"rule.pen.style=1", "rule.pen.style", "1"},
      {"box.width=12", "box.width", "12"},
      {"box.moveable=1", "box.moveable", "1"},
      {"box.resizeable=0", "box.resizeable", "0"},
      {"corner.ellipsewidth=5", "corner.ellipsewidth", "5"},
      {"title.text='Hi'", "title.text", "Hi"},
      {"title.visible=0", "title.visible", "0"},
      {"title.slideleft=yes", "title.slideleft", "yes"},
      {"blob.keyclause='k = 1'", "blob.keyclause", "k = 1"},
      {"blob.template='doc.dot'", "blob.template", "doc.dot"},
      {"inner.criteria='a > 1'", "inner.criteria", "a > 1"},
      {"inner.newpage=yes", "inner.newpage", "yes"},
      {"inner.trail_footer=yes", "inner.trail_footer", "yes"},
      {"sheet.displaytype=1", "sheet.displaytype", "1"},
      {"sheet.contentsallowed=2", "sheet.contentsallowed", "2"},
      {"sheet.clientname='Sales'", "sheet.clientname", "Sales"},
      {"push.defaultpicture=yes", "push.defaultpicture", "1"},
      {"push.suppresseventprocessing=no", "push.suppresseventprocessing", "0"},
      {"push.text='Stop'", "push.text", "Stop"},
      {"push.font.weight=700", "push.font.weight", "700"},
      {"frame.text='Box'", "frame.text", "Box"},
      {"frame.color=5", "frame.color", "5"},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the streamed
  // statement tells which row failed.
  for (const Case& item : cases) {
    EXPECT_EQ(modify(report, item.statement), "") << item.statement;
    EXPECT_EQ(describeAnswer(report, item.request), item.answer) << item.statement;
  }
}

// The reads come first, on an unchanged report, so they show values from the source or defaults.
// An object written as oval answers its type as ellipse.
TEST_F(ObjectAttributesTest, ReadOnlyAnswersAndUnsetValues) {
  ReportObject* report = shown();
  ASSERT_NE(report, nullptr);
  // Defaults show where the source is silent: ring.visible answers 1 and inner.newpage answers no,
  // but ring.tag and inner.dataobject answer "?". Support also varies by kind and word:
  // total.width.autosize answers "!" although total.height.autosize can be set and read.
  const std::vector<Case> cases = {
      {nullptr, "ring.type", "ellipse"},
      {nullptr, "pic.type", "bitmap"},
      {nullptr, "inner.type", "report"},
      {nullptr, "frame.type", "groupbox"},
      {nullptr, "ring.name", "ring"},
      {nullptr, "ring.band", "header"},
      {nullptr, "blob.band", "detail"},
      {nullptr, "ring.visible", "1"},
      {nullptr, "ring.tag", "?"},
      {nullptr, "total.coltype", "number"},
      {nullptr, "blob.id", "3"},
      {nullptr, "sheet.range", "5"},
      {nullptr, "inner.dataobject", "?"},
      {nullptr, "inner.newpage", "no"},
      {nullptr, "total.width.autosize", "!"},
      {nullptr, "sheet.border", "!"},
      {nullptr, "ring.nosuchword", "!"},
  };
  for (const Case& item : cases) EXPECT_EQ(describeAnswer(report, item.request), item.answer) << item.request;
  // Three reasons to fail are mixed here: words that can be read but not set (name, type, coltype,
  // id), a word that does not exist, and words this kind does not take. For instance moveable
  // works on the rectangle box but not on the nested report inner.
  for (const char* statement : {"ring.name='x'", "ring.type='x'", "total.coltype='x'", "blob.id=4",
                                "ring.nosuchword=1", "push.border=1", "sheet.sizetodisplay=1", "inner.moveable=1"}) {
    EXPECT_NE(modify(report, statement), "") << statement;
  }
}

TEST_F(ObjectAttributesTest, AttributeListsEndWithTheGroupWords) {
  ReportObject* report = shown();
  ASSERT_NE(report, nullptr);
  const std::string ring = describeAnswer(report, "ring.attributes");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. The list is separated by tabs and names the word attributes itself first.
  EXPECT_EQ(ring.rfind("attributes\tband\theight\tmoveable", 0), 0U) << ring;
  // The leading tab makes the match begin at a whole name. Matching the run as one string also
  // fixes the order of the groups: background, brush, then pen.
  EXPECT_NE(ring.find("\tbackground.color\tbackground.mode\tbrush.color\tbrush.hatch\tpen.color"), std::string::npos);
  EXPECT_EQ(ring.find("hidesnaked"), std::string::npos);
  const std::string title = describeAnswer(report, "title.attributes");
  EXPECT_NE(title.find("\tbackground.mode\tfont.charset"), std::string::npos) << title;
  EXPECT_EQ(title.find("accent"), std::string::npos);
  // Absence from the list does not mean a word is refused: pic.stretch can still be set.
  EXPECT_EQ(describeAnswer(report, "pic.attributes").find("stretch"), std::string::npos);
}

// Hidden words (an alias such as accent heads some tables) leave no mark:
// every list starts with a name and holds no empty one.
TEST_F(ObjectAttributesTest, AttributeListsNameOnlyWhatACallerCanSet) {
  ReportObject* report = shown();
  ASSERT_NE(report, nullptr);
  // The thirteen objects of the source plus the three table columns region, amount and photo,
  // which are asked for by column name.
  for (const char* name : {"amount", "blob", "box", "corner", "frame", "inner", "photo", "pic", "push", "region",
                           "ring", "rule", "sheet", "title", "top", "total"}) {
    const std::string list = describeAnswer(report, (std::string(name) + ".attributes").c_str());
    // This must be an ASSERT, because front() and back() below are undefined on an empty string.
    ASSERT_FALSE(list.empty()) << name;
    EXPECT_NE(list.front(), '\t') << name << ": " << list;
    // Two tabs in a row would be an empty name inside the list; the checks on the first and last
    // character cover an empty name at either end.
    EXPECT_EQ(list.find("\t\t"), std::string::npos) << name << ": " << list;
    EXPECT_NE(list.back(), '\t') << name << ": " << list;
  }
}

TEST_F(ObjectAttributesTest, BitmapStretchIsSetButNotRead) {
  ReportObject* report = shown();
  ASSERT_NE(report, nullptr);
  auto* pic = objectAs<BitmapObject>(named(report, "pic"));
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(modify(report, "pic.stretch=1"), "");
  // Describe cannot confirm this change, so the record is inspected instead. No cached picture may
  // be held once the stretch setting has changed.
  EXPECT_NE(pic->stretch, nullptr);
  EXPECT_EQ(pic->cachedPicture, nullptr);
  // Starts at 0 so that the 1 expected below can only have come from the Describe call.
  int16_t status = 0;
  EXPECT_EQ(describeAnswer(report, "pic.stretch", &status), "!");
  EXPECT_EQ(status, 1);
}

TEST_F(ObjectAttributesTest, GroupBoxListsRightToLeftButNeitherReadsNorSetsIt) {
  ReportObject* report = shown();
  ASSERT_NE(report, nullptr);
  // Tabs on both sides demand the whole word, not a part of a longer name. A listed word is
  // therefore no proof that it can be used.
  EXPECT_NE(describeAnswer(report, "frame.attributes").find("\trighttoleft\t"), std::string::npos);
  EXPECT_NE(modify(report, "frame.righttoleft=1"), "");
  EXPECT_EQ(describeAnswer(report, "frame.righttoleft"), "!");
}

TEST_F(ObjectAttributesTest, OleChoicesOutsideTheirRangeFail) {
  ReportObject* report = shown();
  ASSERT_NE(report, nullptr);
  // Each value lies just outside what is accepted: activation takes 1 but not 2, contentsallowed
  // takes 2 (set in the table of readable settings) but not 3, and linkupdateoptions refuses a
  // negative number.
  EXPECT_NE(modify(report, "sheet.activation=2"), "");
  EXPECT_NE(modify(report, "sheet.contentsallowed=3"), "");
  EXPECT_NE(modify(report, "sheet.linkupdateoptions=-1"), "");
  EXPECT_EQ(modify(report, "sheet.activation=1"), "");
  EXPECT_EQ(describeAnswer(report, "sheet.activation"), "1");
  EXPECT_EQ(describeAnswer(report, "sheet.range"), "5");
  EXPECT_EQ(modify(report, "sheet.range=3"), "");
  // Setting the value already in place must count as success, not as a failed change.
  EXPECT_EQ(modify(report, "sheet.range=3"), "");
  EXPECT_EQ(describeAnswer(report, "sheet.range"), "3");
}

TEST_F(ObjectAttributesTest, ComputeFormatNeedsAnExpression) {
  ReportObject* report = shown();
  ASSERT_NE(report, nullptr);
  auto* total = objectAs<ComputeObject>(named(report, "total"));
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(modify(report, "total.format='0.00'"), "");
  // The format root takes its data type from the compute's expression; "amount * 2" gives
  // DATATYPE_NUMBER.
  EXPECT_EQ(exprRootAs<FormatRoot>(total->format)->columnType, DATATYPE_NUMBER);
  // Cleared on the record itself. Without an expression there is no data type to build a format
  // for, so the next statement fails and the earlier format "0.00" stays.
  total->expression = nullptr;
  EXPECT_NE(modify(report, "total.format='#,##0'"), "");
  EXPECT_EQ(describeAnswer(report, "total.format"), "0.00");
  EXPECT_EQ(describeAnswer(report, "total.coltype"), "?");
}

TEST_F(ObjectAttributesTest, NewPageOutsideTheDetailBandTakesNoValue) {
  ReportObject* report = shown();
  ASSERT_NE(report, nullptr);
  // The value is left for the statement loop, which then fails on it.
  EXPECT_NE(modify(report, "top.newpage=yes"), "");
  // top sits in the header band and inner in the detail band; both are nested reports, so the band
  // alone makes the difference.
  EXPECT_EQ(describeAnswer(report, "top.newpage"), "no");
  EXPECT_EQ(modify(report, "inner.newpage=yes"), "");
  EXPECT_EQ(describeAnswer(report, "inner.newpage"), "yes");
}

TEST_F(ObjectAttributesTest, PictureNamesOutsideTheReportAreRefused) {
  ReportObject* report = shown();
  ASSERT_NE(report, nullptr);
  // Covers a rooted path, a step to the parent directory, a drive letter and a network share, on
  // both a bitmap and a button. The C++ literal halves the backslashes, so the third statement
  // really holds c:\\pics\\a.bmp.
  for (const char* statement : {"pic.filename='/etc/passwd'", "pic.filename='../secret.bmp'",
                                "pic.filename='c:\\\\pics\\\\a.bmp'", "push.filename='\\\\\\\\host\\\\share\\\\a.bmp'"}) {
    EXPECT_NE(modify(report, statement), "") << statement;
  }
  // A refused name leaves the old value: pic keeps the file from its source, and push still has
  // none.
  EXPECT_EQ(describeAnswer(report, "pic.filename"), "a.bmp");
  EXPECT_EQ(describeAnswer(report, "push.filename"), "?");
  EXPECT_EQ(modify(report, "push.filename='b.bmp'"), "");
  EXPECT_EQ(describeAnswer(report, "push.filename"), "b.bmp");
}

// The steps build on each other, since each width check starts from the width the previous change
// left.
TEST_F(ObjectAttributesTest, ChangesWidenTheReportAndTrackTheMouse) {
  ReportObject* report = shown();
  ASSERT_NE(report, nullptr);
  const int32_t before = report->reportWidth;
  EXPECT_EQ(modify(report, "box.x=5000"), "");
  // box is 3 wide, so moving it to x 5000 puts its right edge at 5003, and the report must reach
  // at least that far.
  EXPECT_GE(report->reportWidth, 5003);
  EXPECT_GT(report->reportWidth, before);
  EXPECT_EQ(modify(report, "rule.x1=7000"), "");
  // A line has no width of its own; its larger x counts, here x1 at 7000 against x2 at 30.
  EXPECT_EQ(report->reportWidth, 7000);
  EXPECT_EQ(modify(report, "push.width=9000"), "");
  // The button would now end at 9001, yet the report stays at 7000: setting a button's width does
  // not widen it.
  EXPECT_EQ(report->reportWidth, 7000);
  // Cleared first so that finding the flag set afterwards proves the pointer change turned it on.
  report->stateFlags &= ~STATE_MOUSE_TRACKING;
  EXPECT_EQ(modify(report, "ring.pointer='HyperLink!'"), "");
  EXPECT_NE(report->stateFlags & STATE_MOUSE_TRACKING, 0U);
  // The pointer is answered inside double quotes, unlike the file names and texts read above.
  EXPECT_EQ(describeAnswer(report, "ring.pointer"), "\"HyperLink!\"");
}

}  // namespace
