// Modify over reports compiled from source and shown in a control window:
// report properties set and read back with Describe, the error text and
// where it points, the statements that stay applied before a failure, the
// "*." statement, the statement words, the follow-up work in its order, the
// crosstab settings, and the paths and SQL texts that statements may set.
#include "props/modify/modify.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/windows/window.h"
#include "props/modify/follow_ups.h"
#include "props/modify/statement_handlers.h"
#include "props/modify_context.h"
#include "props/modify_result.h"
#include "props/tests/describe_fixture.h"
#include "render/band_lookup.h"
#include "runtime/containers/hash_table.h"
#include "runtime/text/lexer.h"

namespace {

// amount has both table column 2 and an object in the detail band, while region is table column 1
// with no object. The argument r is the only one declared, and there is a single group level, so
// tests can name a second argument or level to get a failure.
const char* const kOrders =
    "release 6;\r\n"
    "gridform(units=1 processing=0 color=16777215)\r\n"
    "header(height=20)\r\n"
    "detail(height=24)\r\n"
    "summary(height=10)\r\n"
    "table(column=(type=char(10) name=region dbname=\"orders.region\")\r\n"
    "      column=(type=long name=amount dbname=\"orders.amount\")\r\n"
    "      retrieve=\"select region, amount from orders where region = :r\"\r\n"
    "      arguments=((\"r\", string)) update=\"orders\")\r\n"
    "group(level=1 by=(1) header.height=16 trailer.height=12)\r\n"
    "text(band=header name=title x=\"4\" y=\"2\" height=\"14\" width=\"80\" text=\"Orders\")\r\n"
    "text(band=detail name=note x=\"4\" y=\"2\" height=\"14\" width=\"80\" text=\"n\")\r\n"
    "column(band=detail id=2 name=amount x=\"90\" y=\"2\" height=\"14\" width=\"40\")\r\n"
    "data(\"North\", 10, \"South\", 20)\r\n";

// Fixture for reports shown in control windows. A test may show several reports; their windows are
// kept together and destroyed at the end.
class ModifyTest : public DescribeTest {
 protected:
  void TearDown() override {
    for (HWND window : windows_) DestroyWindow(window);
    // Handlers, follow-up steps and allowed directories are set without naming a report, so they
    // outlast the test that set them. Without these resets the next test would run with recording
    // handlers or with a directory still allowed.
    gfModSetStatementHandlers(nullptr);
    gfModSetFollowUpSteps(nullptr);
    untrustedClearDirectories();
  }

  // Returns null, and makes no window, when the source does not compile, so callers assert the
  // result before using it.
  ReportObject* shown(const std::string& source) {
    ReportObject* report = withRows(source);
    if (report != nullptr) windows_.push_back(testControlWindow(report));
    return report;
  }

  // The error text of `text` on `report`'s window, "" for success.
  static std::string modify(ReportObject* report, const std::string& text) { return modifyError(report, text); }

 private:
  std::vector<HWND> windows_;
};

// Builds the error for one-line statement texts only. The column is the number of characters the
// lexer has read on that line.
std::string syntaxError(int column) { return "Line 1  Column " + std::to_string(column) + ": incorrect syntax."; }

// The cases share one report and run in order, so a row can build on the one before:
// header[1].height=23 follows header.height=22, and the answer 23 shows that both spellings reach
// the same band.
TEST_F(ModifyTest, PropertiesSetByModifyAreAnsweredByDescribe) {
  ReportObject* report = shown(kOrders);
  ASSERT_NE(report, nullptr);
  // Some answers differ from what was set. A timer interval of 0 reads back as 60000, ellipse
  // reads back as oval, and disk storage is accepted but answered as memory. An unknown shape such
  // as star is no error and leaves rectangle as the answer.
  const struct {
    const char* statement;
    const char* request;
    const char* answer;
  } cases[] = {
      {"gridform.color=255", "gridform.color", "255"},
      {"GRIDFORM.Color=-1", "gridform.color", "-1"},
      {"gridform.timer_interval=0", "gridform.timer_interval", "60000"},
      {"gridform.timer_interval=1500", "gridform.timer_interval", "1500"},
      {"gridform.font.bias=2", "gridform.font.bias", "2"},
      {"gridform.grid.columnmove=yes", "gridform.grid.columnmove", "yes"},
      {"gridform.grid.lines=3", "gridform.grid.lines", "3"},
      {"gridform.message.title='Sales'", "gridform.message.title", "Sales"},
      {"gridform.help.command=2", "gridform.help.command", "2"},
      {"gridform.help.typeid.setsort='sorting'", "gridform.help.typeid.setsort", "sorting"},
      {"gridform.print.orientation=2", "gridform.print.orientation", "2"},
      {"gridform.print.margin.left=120", "gridform.print.margin.left", "120"},
      {"gridform.print.margin.bottom=-5", "gridform.print.margin.bottom", "-5"},
      {"gridform.print.copies=0", "gridform.print.copies", "0"},
      {"gridform.print.copies=3", "gridform.print.copies", "3"},
      {"gridform.print.duplex=3", "gridform.print.duplex", "3"},
      {"gridform.print.columns=2", "gridform.print.columns", "2"},
      {"gridform.print.collate=no", "gridform.print.collate", "no"},
      {"gridform.print.documentname='Q3'", "gridform.print.documentname", "Q3"},
      {"gridform.print.buttons=yes", "gridform.print.buttons", "yes"},
      {"gridform.print.preview.zoom=75", "gridform.print.preview.zoom", "75"},
      {"gridform.print.preview=yes", "gridform.print.preview", "yes"},
      {"gridform.print.preview=no", "gridform.print.preview", "no"},
      {"gridform.label.width=300", "gridform.label.width", "300"},
      {"gridform.label.shape=oval", "gridform.label.shape", "oval"},
      {"gridform.label.shape=ellipse", "gridform.label.shape", "oval"},
      {"gridform.label.shape=roundrectangle", "gridform.label.shape", "roundrectangle"},
      {"gridform.label.shape=rectangle", "gridform.label.shape", "rectangle"},
      {"gridform.label.shape=star", "gridform.label.shape", "rectangle"},
      {"gridform.label.topdown=yes", "gridform.label.topdown", "yes"},
      {"gridform.detail.height=30", "gridform.detail.height", "30"},
      {"gridform.detail.height.autosize=yes", "gridform.detail.height.autosize", "yes"},
      {"gridform.header.height=22", "gridform.header.height", "22"},
      {"gridform.header[1].height=23", "gridform.header.height", "23"},
      {"gridform.summary.height=11", "gridform.summary.height", "11"},
      {"gridform.footer.color=255", "gridform.footer.color", "255"},
      {"gridform.trailer.1.height=13", "gridform.trailer.1.height", "13"},
      {"gridform.zoom=150", "gridform.zoom", "150"},
      {"gridform.row.resize=1", "gridform.row.resize", "1"},
      {"gridform.readonly=yes", "gridform.readonly", "yes"},
      {"gridform.showdefinition=yes", "gridform.showdefinition", "yes"},
      {"gridform.selected.mouse=yes", "gridform.selected.mouse", "yes"},
      {"gridform.syntax.modified=no", "gridform.syntax.modified", "no"},
      {"gridform.processing=1", "gridform.processing", "1"},
      {"gridform.sparse='region'", "gridform.sparse", "region"},
      {"gridform.table.updatewhere=2", "gridform.table.updatewhere", "2"},
      {"gridform.table.updatekeyinplace=yes", "gridform.table.updatekeyinplace", "yes"},
      {"gridform.table.updatetable='sales.orders'", "gridform.table.updatetable", "sales.orders"},
      {"gridform.table.language='en'", "gridform.table.language", "en"},
      {"gridform.table.filter='amount > 15'", "gridform.table.filter", "amount > 15"},
      {"gridform.table.sort='amount D'", "gridform.table.sort", "amount D"},
      {"gridform.table.data.storage=disk", "gridform.table.data.storage", "memory"},
      {"gridform.table.select='select region, amount from orders where region = :r'", "gridform.table.select",
       "select region, amount from orders where region = :r"},
      {"gridform.table.crosstabdata(1)='b'", "gridform.table.crosstabdata(1)", "b"},
      {"gridform.ole.client.class='Sheet'", "gridform.ole.client.class", "Sheet"},
  };
  for (const auto& item : cases) {
    EXPECT_EQ(modify(report, item.statement), "") << item.statement;
    EXPECT_EQ(describeAnswer(report, item.request), item.answer) << item.statement;
  }
}

// These numbers are dropped without an error, unlike print.orientation=4 in the next test, which
// fails. A caller therefore cannot tell from the empty error text that the value was taken.
TEST_F(ModifyTest, SecondFamilyIntegersOutOfRangeSucceedAndKeepTheValue) {
  ReportObject* report = shown(kOrders);
  ASSERT_NE(report, nullptr);
  // Values other than the ones in a fresh report, so that a reset to the default would be noticed
  // as well as a wrong store.
  ASSERT_EQ(modify(report, "gridform.print.copies=2 gridform.label.width=40"), "");
  for (const char* statement : {"gridform.print.copies=-1", "gridform.print.quality=5", "gridform.label.width=32001",
                                "gridform.print.preview.zoom=32001", "gridform.table.updatewhere=3"}) {
    EXPECT_EQ(modify(report, statement), "") << statement;
  }
  // Copies and label width keep the 2 and 40 set above; the zoom was never set and stays at 100.
  EXPECT_EQ(describeAnswer(report, "gridform.print.copies gridform.label.width gridform.print.preview.zoom"),
            "2\n40\n100");
  EXPECT_EQ(describeAnswer(report, "gridform.table.updatewhere"), "0");
}

// Each failing statement leaves the report as Describe showed it before.
TEST_F(ModifyTest, FailuresLeaveTheReportAsDescribeShowedIt) {
  ReportObject* report = shown(kOrders);
  ASSERT_NE(report, nullptr);
  // Eight names in one request give one joined text, so a single comparison covers them all.
  const char* const snapshot =
      "gridform.syntax gridform.print.orientation gridform.print.margin.left gridform.timer_interval "
      "gridform.print.filename gridform.help.file gridform.table.crosstabdata gridform.label.shape";
  const std::string before = describeAnswer(report, snapshot);
  // The list mixes values out of range or of the wrong kind, missing values, names that cannot be
  // set or do not exist, and texts or paths that are refused. header[65537] is there because 65537
  // cut to 16 bits is 1, which would wrongly name an existing header. The crosstabdata indexes -1
  // and 4096 lie just outside the accepted 0 to 4095.
  const char* const failing[] = {
      "gridform.print.orientation=4",
      "gridform.print.orientation=-1",
      "gridform.print.margin.left=abc",
      "gridform.print.margin.left",
      "gridform.timer_interval='x'",
      "gridform.syntax='release 6;'",
      "gridform.units=2",
      "gridform.column.count=3",
      "gridform.nothing=1",
      "gridform.detail.text='x'",
      "gridform.header[7].height=5",
      "gridform.header[65537].height=5",
      "gridform.header.9.height=5",
      "gridform.header.1.width=5",
      "gridform.trailer.1.height=x",
      "gridform.print.collate=maybe",
      "gridform.print.preview=maybe",
      "gridform.htmltable.border=1",
      "gridform.crosstab.sourcenames='a'",
      "gridform.crosstab.staticmode=yes",
      "gridform.table.crosstabdata(-1)='x'",
      "gridform.table.crosstabdata(4096)='x'",
      "gridform.table.crosstabdata(x)='x'",
      "gridform.table.data.storage=tape",
      "gridform.selected='1/2/1'",
      "gridform.table.updatetable='orders; drop table orders'",
      "gridform.table.updatetable='orders o'",
      "gridform.table.select='select 1; drop table orders'",
      "gridform.table.select='select * from orders where region = :unknown'",
      "gridform.print.filename='/etc/passwd'",
      "gridform.help.file='../../secret.hlp'",
      "title=1",
      "title.text",
      "xyz.c=2",
      "frobnicate",
      "destroy",
      "#2.width=maybe",
      "*.",
      "*x",
      "=",
  };
  for (const char* statement : failing) {
    EXPECT_NE(modify(report, statement), "") << statement;
    // The snapshot is taken once before the loop, so a change that slipped through an earlier
    // statement is not hidden by a fresh comparison value.
    EXPECT_EQ(describeAnswer(report, snapshot), before) << statement;
  }
}

TEST_F(ModifyTest, StatementsBeforeAFailureStayAndTheErrorPointsAfterTheFailingName) {
  ReportObject* report = shown(kOrders);
  ASSERT_NE(report, nullptr);
  // The lexer has read "xyz.c" and the blank after it when the name is found
  // to name nothing.
  EXPECT_EQ(modify(report, "gridform.color=255 xyz.c=2 gridform.zoom=50"), syntaxError(25));
  // The colour was set before the failure and is not rolled back; the zoom stands after it, is
  // never reached and keeps 100.
  EXPECT_EQ(describeAnswer(report, "gridform.color gridform.zoom"), "255\n100");
  EXPECT_EQ(modify(report, "gridform.print.copies=4\r\ngridform.print.orientation=9"),
            "Line 2  Column 28: incorrect syntax.");
  EXPECT_EQ(describeAnswer(report, "gridform.print.copies"), "4");
  // No statements at all, or only blanks and line ends, count as success.
  EXPECT_EQ(modify(report, ""), "");
  EXPECT_EQ(modify(report, "   \r\n  "), "");
}

// A whole number past the 32 bits of its attribute is an error at the
// value, as in the report source, and the attribute keeps its value.
TEST_F(ModifyTest, AWholeNumberThatDoesNotFitItsAttributeIsAnErrorAtTheValue) {
  ReportObject* report = shown(kOrders);
  ASSERT_NE(report, nullptr);
  // "title.x=" is 8 characters, so the 20 digits here end at column 28, the 10 digits below at 18,
  // and the sign with 10 digits at 19. The last two values are one past either end of the 32-bit
  // range.
  EXPECT_EQ(modify(report, "title.x=99999999999999999999"), syntaxError(28));
  EXPECT_EQ(modify(report, "title.x=2147483648"), syntaxError(18));
  EXPECT_EQ(modify(report, "title.y=-2147483649"), syntaxError(19));
  EXPECT_EQ(describeAnswer(report, "title.x title.y"), "4\n2");
  // Both ends of the range are still accepted, so the limit is exact and not merely near.
  EXPECT_EQ(modify(report, "title.x=2147483647 title.y=-2147483648"), "");
  EXPECT_EQ(describeAnswer(report, "title.x title.y"), "2147483647\n-2147483648");
}

TEST_F(ModifyTest, AWindowWithoutAReportGetsAnError) {
  HWND window = testControlWindow(nullptr);
  // With no report there is no position in the text to point at, so line and column are both 0.
  char* error = gfModify(window, "gridform.color=1");
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error, "Line 0  Column 0: incorrect syntax.");
  // The error text is handed back together with its window, so this has to come before the window
  // is destroyed.
  gfModFreeResult(window, error);
  DestroyWindow(window);
  // Empty text succeeds on a shown report, but a window that is gone is an error even when there
  // is nothing to do.
  EXPECT_NE(gfModify(window, ""), nullptr);
}

TEST_F(ModifyTest, GroupHeaderHeightsAreTotalledAndCrosstabDataGrows) {
  ReportObject* report = shown(kOrders);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(modify(report, "gridform.header.1.height=100"), "");
  EXPECT_EQ(report->groups->header->height, 100);
  // The report keeps a total of its group header heights. With one level the total equals that
  // height, so it must move to 100 together with the band.
  EXPECT_EQ(report->groupHeaderTotal, 100);
  // The list does not exist yet. Writing index 5 creates it with six entries, 0 to 4 being filled
  // in.
  EXPECT_EQ(modify(report, "gridform.table.crosstabdata(5)=\"a\""), "");
  ASSERT_NE(report->table->crosstabData, nullptr);
  EXPECT_EQ(report->table->crosstabData->count, 6);
  // The filled-in entries must be real empty strings: a null pointer would fail this comparison
  // with "".
  for (int index = 0; index < 5; ++index) EXPECT_STREQ(report->table->crosstabData->chunks[index], "") << index;
  EXPECT_EQ(describeAnswer(report, "gridform.table.crosstabdata(5)"), "a");
  // A text inside the list keeps the texts after it.
  EXPECT_EQ(modify(report, "gridform.table.crosstabdata(2)='b' gridform.table.crosstabdata='z'"), "");
  EXPECT_EQ(report->table->crosstabData->count, 6);
  EXPECT_EQ(describeAnswer(report, "gridform.table.crosstabdata gridform.table.crosstabdata(2) "
                                   "gridform.table.crosstabdata(5)"),
            "z\nb\na");
  // 4095 is the highest index taken, giving the full 4096 entries; the failure list has 4096 as
  // the first one refused.
  EXPECT_EQ(modify(report, "gridform.table.crosstabdata(4095)='last'"), "");
  EXPECT_EQ(report->table->crosstabData->count, 4096);
}

// Neither out.prn nor a.hlp is ever created, so the decision rests on the path alone and not on
// whether the file is there.
TEST_F(ModifyTest, PathsAreTakenOnlyWhereThePolicyAllows) {
  ReportObject* report = shown(kOrders);
  ASSERT_NE(report, nullptr);
  const std::filesystem::path directory = std::filesystem::temp_directory_path() / "modify_test_allowed";
  std::filesystem::create_directories(directory);
  const std::string inside = (directory / "out.prn").string();
  // This path begins with the allowed directory and then leaves it through "..", so comparing only
  // the start of the text would wrongly let it in.
  const std::string escaping = (directory / ".." / "out.prn").string();
  // Before any directory is allowed, even a harmless path is refused.
  EXPECT_NE(modify(report, "gridform.print.filename='" + inside + "'"), "");
  untrustedAllowDirectory(directory.string());
  EXPECT_EQ(modify(report, "gridform.print.filename='" + inside + "'"), "");
  EXPECT_EQ(describeAnswer(report, "gridform.print.filename"), inside);
  EXPECT_NE(modify(report, "gridform.print.filename='" + escaping + "'"), "");
  EXPECT_NE(modify(report, "gridform.help.file='" + escaping + "'"), "");
  EXPECT_EQ(modify(report, "gridform.help.file='" + (directory / "a.hlp").string() + "'"), "");
  // An empty name is taken although it lies in no allowed directory, since it is the way to clear
  // the setting.
  EXPECT_EQ(modify(report, "gridform.print.filename=''"), "");
  EXPECT_EQ(describeAnswer(report, "gridform.print.filename"), "");
  std::filesystem::remove_all(directory);
}

TEST_F(ModifyTest, RetrieveTextsKeepTheirArgumentsBound) {
  ReportObject* report = shown(kOrders);
  ASSERT_NE(report, nullptr);
  // Setting a procedure text switches the way rows are retrieved and binds the one :r in it,
  // giving one argument reference.
  EXPECT_EQ(modify(report, "gridform.table.procedure='exec orders_for :r'"), "");
  EXPECT_EQ(report->table->retrieveMode, RETRIEVE_PROCEDURE);
  ASSERT_NE(report->table->argumentReferences, nullptr);
  EXPECT_EQ(report->table->argumentReferences->count, 1);
  // :other is not among the declared arguments. The refusal must come before anything is replaced,
  // so the mode and the procedure text are still those set above.
  EXPECT_NE(modify(report, "gridform.table.select='select * from orders where x = :other'"), "");
  EXPECT_EQ(report->table->retrieveMode, RETRIEVE_PROCEDURE);
  EXPECT_EQ(describeAnswer(report, "gridform.table.procedure"), "exec orders_for :r");
  // The semicolon is inside a quoted literal and so does not end the statement, unlike the one in
  // 'select 1; drop table orders', which is refused. This text names no argument, so the old
  // references must go instead of staying bound to it.
  EXPECT_EQ(modify(report, "gridform.table.select=\"select 'a;b' from orders\""), "");
  EXPECT_EQ(report->table->argumentReferences, nullptr);
  EXPECT_EQ(describeAnswer(report, "gridform.table.select"), "select 'a;b' from orders");
}

// Replacing the retrieve text again and again keeps the pieces in use level:
// the old text and its argument references go with it, on success or not.
TEST_F(ModifyTest, RepeatedRetrieveTextsHoldNoMorePieces) {
  ReportObject* report = shown(kOrders);
  ASSERT_NE(report, nullptr);
  const char* const statements[] = {
      "gridform.table.select='select region, amount from orders where region = :r and amount > :r'",
      "gridform.table.select='select * from orders where x = :other'",  // refused
      "gridform.table.procedure='exec orders_for :r'",
  };
  // The first round is the baseline because it replaces the text that came with the source. Every
  // round ends with the same procedure text, so later rounds must end at the same count; a rising
  // one means an old text or reference was kept.
  PoolStats first{};
  for (int round = 0; round < 3; ++round) {
    // The result is ignored on purpose: the second statement fails in every round, and its
    // leftovers are part of what is counted.
    for (const char* statement : statements) modify(report, statement);
    PoolStats stats{};
    shPoolGetStats(report->heap, &stats);
    if (round == 0) first = stats;
    EXPECT_EQ(stats.livePieces, first.livePieces) << "round " << round;
  }
}

TEST_F(ModifyTest, QueryPropertiesNeedASelectOnAPlainReport) {
  ReportObject* report = shown(kOrders);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(modify(report, "gridform.querymode=yes"), "");
  EXPECT_EQ(describeAnswer(report, "gridform.querymode"), "yes");
  // Turning query mode on when it is already on is no error, and the clear is accepted in the same
  // text.
  EXPECT_EQ(modify(report, "gridform.querymode=yes gridform.queryclear=yes"), "");
  EXPECT_EQ(modify(report, "gridform.querymode=no"), "");
  EXPECT_EQ(describeAnswer(report, "gridform.querymode"), "no");
  EXPECT_NE(modify(report, "gridform.querysort=sometimes"), "");
  // This report does have a select, so the refusal below comes from its processing kind and not
  // from a lack of something to query.
  ReportObject* label = shown(release6("gridform(processing=2)\r\n"
                                       "table(column=(type=long name=n dbname=\"t.n\") retrieve=\"select n from t\")\r\n"));
  ASSERT_NE(label, nullptr);
  EXPECT_NE(modify(label, "gridform.querymode=yes"), "");
}

// Counts what the statement loop hands on, and with what.
struct Recorded {
  std::vector<std::string> calls;
  int failOnCall = -1;  // the call (from 0) that fails
};
// The handlers are plain functions with nowhere to carry test data, so they find the record here.
// A test points it at its own local before calling Modify and sets it back to null before that
// local goes away.
Recorded* recorded = nullptr;

// Notes the call before deciding its result, so a call made to fail is still in the list. Returns
// 0 for success and 1 for failure, as the handlers do.
int record(const std::string& call) {
  const int index = static_cast<int>(recorded->calls.size());
  recorded->calls.push_back(call);
  return index == recorded->failOnCall ? 1 : 0;
}

// A setter that takes one integer value.
int recordObject(ModifyContext* context, ObjectRecord* object, char* attribute) {
  // The "=" is already read when a handler is called, so the next token is the value. A value that
  // is no integer, as in "*.x=abc", fails here and is not recorded.
  Token* value = shLexNextToken(context->lexer, LEX_INTEGER);
  if (value == nullptr) return 1;
  // The text is copied out of the token before the token is released.
  const std::string call = std::string(object->name) + "." + attribute + "=" + value->text();
  shLexRelease(context->lexer, value);
  return record(call);
}

// The object is null for a column that is only in the table, and the "object " prefix makes that
// visible in the record. The value is read so that the lexer stands at the next statement, but it
// is not noted.
int recordColumn(ModifyContext* context, ObjectRecord* object, char* attribute, int16_t column) {
  shLexAccept(context->lexer, LEX_ANY);
  return record(std::string(object != nullptr ? "object " : "") + "column " + std::to_string(column) + "." + attribute);
}

int recordGraph(ModifyContext*, ObjectRecord*, char*) { return record("graph"); }
int recordByNumber(ModifyContext*, int*) { return 0; }
int recordCreate(ModifyContext*) { return record("create"); }
// Takes the word that follows destroy; left unread, it would be taken as the start of the next
// statement. With no word there the handler fails.
int recordDestroy(ModifyContext* context) {
  Token* word = shLexNextToken(context->lexer, LEX_WORD);
  if (word == nullptr) return 1;
  shLexRelease(context->lexer, word);
  return record("destroy");
}
int recordTable(ModifyContext*) { return record("table"); }

// The entries go by position. Create, destroy and table have the same signature, so swapping those
// would still compile and only show up as wrong names in the record.
const ModifyStatementHandlers kRecordingHandlers = {
    recordObject, recordColumn, recordGraph, recordByNumber, recordCreate, recordDestroy, recordTable,
};

TEST_F(ModifyTest, StatementsReachTheHandlerOfWhatTheyName) {
  ReportObject* report = shown(kOrders);
  ASSERT_NE(report, nullptr);
  Recorded calls;
  recorded = &calls;
  gfModSetStatementHandlers(&kRecordingHandlers);
  // Names arrive in lower case and statement words are known in any case. amount has an object and
  // arrives as "object column 2"; region has none and arrives as "column 1".
  EXPECT_EQ(modify(report, "TITLE.X=5 destroy column CREATE amount.width=3 region.dbname=1 Table"), "");
  EXPECT_EQ(calls.calls, (std::vector<std::string>{"title.x=5", "destroy", "create", "object column 2.width",
                                                   "column 1.dbname", "table"}));
  calls.calls.clear();
  // The seven letters are all read before the missing word is noticed, so the error is at column
  // 7.
  EXPECT_EQ(modify(report, "DESTROY"), syntaxError(7));
  // A name is cut to 127 characters before it is looked up.
  EXPECT_EQ(modify(report, "note." + std::string(200, 'a') + "=1"), "");
  ASSERT_EQ(calls.calls.size(), 1u);
  // "note." takes 5 of the 127 characters, which leaves 122 of the 200 letters.
  EXPECT_EQ(calls.calls[0], "note." + std::string(122, 'a') + "=1");
  recorded = nullptr;
}

TEST_F(ModifyTest, StarStatementRunsOncePerNamedObjectAndTheRestOnce) {
  ReportObject* report = shown(kOrders);
  ASSERT_NE(report, nullptr);
  Recorded calls;
  recorded = &calls;
  gfModSetStatementHandlers(&kRecordingHandlers);
  // The objects come in source order: title, note, then the object of amount, which goes to the
  // column handler. Three calls for each star statement and one for title.x make seven, and the
  // statement in the middle is not repeated.
  EXPECT_EQ(modify(report, "*.visible=0 title.x=7 *.y=1"), "");
  EXPECT_EQ(calls.calls, (std::vector<std::string>{"title.visible=0", "note.visible=0", "object column 2.visible",
                                                   "title.x=7", "title.y=1", "note.y=1", "object column 2.y"}));
  // The first failing object stops the run, at the failing statement.
  calls.calls.clear();
  // Call 1 is the second one, note.x. The amount object and title.x=4 must then never be reached.
  calls.failOnCall = 1;
  // The lexer stands on the blank after the value, as it would after "note.x=3".
  EXPECT_EQ(modify(report, "gridform.zoom=90 *.x=3 title.x=4"), syntaxError(23));
  EXPECT_EQ(calls.calls, (std::vector<std::string>{"title.x=3", "note.x=3"}));
  // As with plain statements, what was applied before the failing star statement stays.
  EXPECT_EQ(describeAnswer(report, "gridform.zoom"), "90");
  calls.calls.clear();
  calls.failOnCall = -1;
  EXPECT_NE(modify(report, "*.x=abc"), "");
  recorded = nullptr;
}

TEST_F(ModifyTest, StarStatementWorkGrowsWithTheStatementsNotTheirProduct) {
  std::string source = release6("table(column=(type=long name=n dbname=\"t.n\"))\r\n");
  // Fifty text objects, t0 to t49, are the only named objects, since the column n has none on the
  // report.
  for (int index = 0; index < 50; ++index) {
    source += "text(band=detail name=t" + std::to_string(index) +
              " x=\"1\" y=\"1\" height=\"10\" width=\"10\" text=\"x\")\r\n";
  }
  ReportObject* report = shown(source);
  ASSERT_NE(report, nullptr);
  Recorded calls;
  recorded = &calls;
  gfModSetStatementHandlers(&kRecordingHandlers);
  EXPECT_EQ(modify(report, "*.a=1 *.b=2 *.c=3 *.d=4"), "");
  // Four statements over 50 objects make 200 calls. If each object's turn also ran the statements
  // after it, the last statement alone would run 50 x 50 x 50 x 50 = 6,250,000 times.
  EXPECT_EQ(calls.calls.size(), 200u);
  recorded = nullptr;
}

// Counts the follow-up steps in the order they run.
std::vector<std::string>* steps = nullptr;
void stepEdit(ReportObject*, ObjectRecord*) { steps->push_back("edit"); }
void stepComputed(ReportObject*) { steps->push_back("computed"); }
void stepLabels(ReportObject*) { steps->push_back("labels"); }
void stepSort(ReportObject*) { steps->push_back("sort"); }
void stepRebuild(ReportObject*) { steps->push_back("rebuild"); }
void stepLayoutGrid(ReportObject*) { steps->push_back("layoutgrid"); }
void stepTabOrder(ReportObject*) { steps->push_back("taborder"); }
void stepNested(ReportObject*) { steps->push_back("nested"); }
void stepRelayout(ReportObject*) { steps->push_back("relayout"); }
void stepScrollBars(ReportObject*) { steps->push_back("scrollbars"); }
// The row goes into the name, so the expected lists check which row is scrolled to as well as
// when.
void stepScrollTo(ReportObject*, int32_t row) { steps->push_back("row " + std::to_string(row)); }

// The entries go by position, and nine of these functions share one signature, so an entry in the
// wrong place would compile and only appear as a wrong order below.
const ModifyFollowUpSteps kCountingSteps = {
    stepEdit,     stepComputed, stepLabels,   stepSort,       stepRebuild, stepLayoutGrid,
    stepTabOrder, stepNested,   stepRelayout, stepScrollBars, stepScrollTo,
};

TEST_F(ModifyTest, FollowUpWorkRunsOnceInItsOrder) {
  ReportObject* report = shown(kOrders);
  ASSERT_NE(report, nullptr);
  std::vector<std::string> ran;
  steps = &ran;
  gfModSetFollowUpSteps(&kCountingSteps);
  // The expected lists hold these rules: new labels bring a relayout, a relayout makes the
  // separate scroll bar step needless, and a first row below 0 means no scrolling to a row. In
  // "sbgu" the rebuild takes the place of the grid layout, and both sort and rebuild are followed
  // by their own tab order and scroll bar steps.
  struct Case {
    const char* flags;  // r relayout, l labels, s sort, b rebuild, g grid layout, c computed, u scroll bars
    int32_t firstRow;
    std::vector<std::string> expected;
  } cases[] = {
      {"", 0, {}},
      {"u", 0, {"scrollbars"}},
      {"r", 3, {"relayout", "row 3"}},
      {"r", -1, {"relayout"}},
      {"l", 0, {"labels", "relayout", "row 0"}},
      {"cg", -1, {"computed", "layoutgrid", "taborder", "scrollbars"}},
      {"sbgu", -1, {"sort", "taborder", "scrollbars", "rebuild", "taborder", "scrollbars"}},
      {"csbru", 2, {"computed", "sort", "taborder", "rebuild", "taborder", "relayout", "row 2"}},
  };
  for (const Case& item : cases) {
    ran.clear();
    // The context starts all zero, so only the flags of this case ask for work.
    ModifyContext context{};
    context.report = context.windowReport = report;
    const std::string flags = item.flags;
    auto has = [&](char flag) { return static_cast<int16_t>(flags.find(flag) != std::string::npos ? 1 : 0); };
    context.relayout = has('r');
    context.rebuildLabels = has('l');
    context.sortGridColumns = has('s');
    context.rebuildGridColumns = has('b');
    context.layoutGridColumns = has('g');
    context.refreshComputed = has('c');
    context.updateScrollBars = has('u');
    gfModRunFollowUps(&context, item.firstRow);
    EXPECT_EQ(ran, item.expected) << item.flags;
  }
  // Through Modify: several statements asking for the same work get it once.
  ran.clear();
  // Modify takes the row to return to from the table, so the list below must end with row 1.
  report->table->firstRowOnPage = 1;
  // The two label statements both ask for new labels and the autosize statement adds its own work,
  // yet labels and relayout each run once, after the last statement.
  EXPECT_EQ(modify(report, "gridform.label.width=5 gridform.detail.height.autosize=no gridform.label.rows=2"), "");
  EXPECT_EQ(ran, (std::vector<std::string>{"labels", "relayout", "row 1"}));
  // ran is about to go out of scope, so the step functions must not keep pointing at it.
  steps = nullptr;
}

// A dynamic crosstab whose definition uses each of its three table columns once: region for the
// rows, quarter for the columns and total for the values.
const char* const kCrosstab =
    "release 6;\r\n"
    "gridform(processing=4 crosstab.dynamic=yes)\r\n"
    "detail(height=24)\r\n"
    "table(column=(type=char(10) name=region dbname=\"sales.region\")\r\n"
    "      column=(type=long name=quarter dbname=\"sales.quarter\")\r\n"
    "      column=(type=number name=total dbname=\"sales.total\")\r\n"
    "      retrieve=\"select region, quarter, total from sales\")\r\n"
    "crosstab(band=foreground columns=\"quarter\" rows=\"region\" values=\"sum(total for crosstab)\"\r\n"
    "         sourcenames=\"region, quarter, total\")\r\n"
    "data(\"North\", 1, 1.5)\r\n";

TEST_F(ModifyTest, ACrosstabCannotBeRedefinedAndStaticModeStopsTheStatements) {
  ReportObject* crosstab = shown(kCrosstab);
  // The same source built a second time stands in as the report the crosstab is made from. It gets
  // no window, and the test links it by hand.
  ReportObject* source = withRows(kCrosstab);
  ASSERT_NE(crosstab, nullptr);
  ASSERT_NE(source, nullptr);
  crosstab->crosstabReport = source;
  // The definition object given a name, as the crosstab's own statements
  // cannot give it one.
  ObjectRecord* sourceDefinition = gfLayoutFindCrosstabObject(source);
  ASSERT_NE(sourceDefinition, nullptr);
  char name[] = "xt";
  sourceDefinition->name = name;
  // Setting the name alone is not enough for a lookup by name, so the object also goes into the
  // name table when the report has one.
  if (source->objectNames != nullptr) shHashInsert(source->objectNames, sourceDefinition);
  const char* const definition = "gridform.crosstab.columns gridform.crosstab.rows gridform.crosstab.values";
  const std::string before = describeAnswer(crosstab, definition);
  // Even dynamic=yes, which repeats the present setting, and an empty columns text are refused.
  // xt.columns tries to reach the same definition through the object's name instead of the
  // gridform.crosstab words.
  for (const char* statement : {"gridform.crosstab.columns=\"region\"", "gridform.crosstab.rows='quarter'",
                                "gridform.crosstab.values='count(region for crosstab)'",
                                "gridform.crosstab.columns=''", "gridform.crosstab.dynamic=no",
                                "gridform.crosstab.dynamic=yes", "xt.columns=1"}) {
    // The colour statement is added to see that a refusal also stops what follows; the unchanged
    // colour below shows it did not run.
    EXPECT_NE(modify(crosstab, std::string(statement) + " gridform.color=5"), "") << statement;
    EXPECT_EQ(describeAnswer(crosstab, definition), before) << statement;
    EXPECT_EQ(describeAnswer(crosstab, "gridform.color"), "1073741824") << statement;
  }
  // A failed redefinition gives the template up (the next build makes it
  // again); this one is the test's, so it is forgotten, not freed, and
  // handed back here.
  EXPECT_EQ(crosstab->crosstabReport, nullptr);
  crosstab->crosstabReport = source;
  // A carried-over change goes to both reports; static mode stops the
  // statements after it without an error.
  EXPECT_EQ(modify(crosstab, "gridform.print.copies=2 gridform.crosstab.staticmode=yes gridform.print.copies=9"), "");
  EXPECT_EQ(crosstab->printCopies, 2);
  EXPECT_EQ(source->printCopies, 2);
  EXPECT_NE(crosstab->modeFlags & MODE_STATIC_CROSSTAB, 0u);
  // In static mode the crosstab report itself is changed.
  EXPECT_EQ(modify(crosstab, "gridform.print.copies=5 gridform.crosstab.staticmode=no"), "");
  EXPECT_EQ(crosstab->printCopies, 5);
  EXPECT_EQ(source->printCopies, 2);
  EXPECT_EQ(crosstab->modeFlags & MODE_STATIC_CROSSTAB, 0u);
  // The plain report takes entry 0, but a crosstab does not let this list be set.
  EXPECT_NE(modify(crosstab, "gridform.table.crosstabdata(0)='x'"), "");
  if (source->objectNames != nullptr) {
    // The removal works on the entry the find has just stopped at, so the two calls belong
    // together in this order. They come before the name is cleared, while the entry can still be
    // found by it.
    shHashFind(source->objectNames, "xt");
    shHashRemoveCurrent(source->objectNames);
  }
  // The name is an array on this function's stack, so the object must let go of it before the test
  // returns.
  sourceDefinition->name = nullptr;
  // The link was made by the test, so it is undone here and the crosstab does not end while
  // holding a report that is not its own.
  crosstab->crosstabReport = nullptr;
}

}  // namespace
