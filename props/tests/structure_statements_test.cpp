// The statements that change a live report's structure, over one report of
// five columns and two rows shown in a control window: DESTROY of objects
// and columns (numbering, tab order, refusals), TABLE (columns carried over
// by name, objects and computed fields that lose their column), and CREATE
// of every kind it builds and every word it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/row_records.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/tree_walks.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/windows/window.h"
#include "props/item_names.h"
#include "props/modify/structure_statements.h"
#include "props/tests/describe_fixture.h"
#include "render/grid/grid_column_table.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Five columns, two rows; every column shown, a compute over a and b, and a
// tab order that differs from the column order (d is no tab stop).
const char* const kFiveColumns =
    "release 6;\r\n"
    "gridform(units=1 processing=0 color=16777215)\r\n"
    "header(height=20)\r\n"
    "detail(height=24)\r\n"
    "summary(height=10)\r\n"
    "table(column=(type=long name=A dbname=\"t.a\")\r\n"
    "      column=(type=long name=b dbname=\"t.b\")\r\n"
    "      column=(type=char(10) name=c dbname=\"t.c\")\r\n"
    "      column=(type=long name=d dbname=\"t.d\")\r\n"
    "      column=(type=char(20) name=e dbname=\"t.e\")\r\n"
    "      retrieve=\"select a, b, c, d, e from t\")\r\n"
    "column(band=detail id=1 name=a x=\"4\" y=\"2\" height=\"14\" width=\"40\" tabsequence=30 format=\"#,##0\")\r\n"
    "column(band=detail id=2 name=b x=\"50\" y=\"2\" height=\"14\" width=\"40\" tabsequence=10 format=\"#,##0\")\r\n"
    "column(band=detail id=3 name=c x=\"96\" y=\"2\" height=\"14\" width=\"40\" tabsequence=20)\r\n"
    "column(band=detail id=4 name=d x=\"140\" y=\"2\" height=\"14\" width=\"40\" tabsequence=0)\r\n"
    "column(band=detail id=5 name=e x=\"186\" y=\"2\" height=\"14\" width=\"40\" tabsequence=40)\r\n"
    "compute(band=detail name=total x=\"230\" y=\"2\" height=\"14\" width=\"40\" expression=\"a + b\")\r\n"
    "text(band=header name=title x=\"4\" y=\"2\" height=\"14\" width=\"80\" text=\"Five\")\r\n"
    "text(band=detail name=label x=\"276\" y=\"2\" height=\"14\" width=\"80\" text=\"?~tc + e\")\r\n"
    "data(1, 2, \"x\", 4, \"e1\", 5, 6, \"y\", 8, \"e2\")\r\n";

const std::string kGeometry = " x=\"1\" y=\"2\" width=\"30\" height=\"10\"";

class StructureTest : public DescribeTest {
 protected:
  void TearDown() override {
    for (HWND window : windows_) DestroyWindow(window);
  }

  ReportObject* shown(const std::string& source) {
    ReportObject* report = withRows(source);
    if (report != nullptr) windows_.push_back(testControlWindow(report));
    return report;
  }

  static std::string modify(ReportObject* report, const std::string& text) { return modifyError(report, text); }

  static ObjectRecord* object(ReportObject* report, const char* name) { return gfPropNamedObject(report, name); }

  // The names of the column objects in the table's tab-order array.
  static std::vector<std::string> tabOrder(const ReportObject* report) {
    std::vector<std::string> names;
    for (int16_t index = 0; index < report->table->displayColumnCount; ++index) {
      names.emplace_back(report->table->displayColumns[index]->name);
    }
    return names;
  }

  // The column numbers `value`'s expression reads.
  static std::vector<int16_t> columnsRead(ReportObject* report, const CompiledExpr* value) {
    std::vector<int16_t> columns;
    if (value == nullptr || value->tree == nullptr) return columns;
    ShList* list = shListCreate(report->heap, report->allocTag);
    gfExprCollectColumnRefs(list, value->tree);
    for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
      columns.push_back(reinterpret_cast<ColumnRefNode*>(item)->column);
    }
    shListDestroy(list);
    return columns;
  }

  static std::vector<int16_t> computeColumns(ReportObject* report, const char* name) {
    auto* compute = objectAs<ComputeObject>(object(report, name));
    return compute != nullptr ? columnsRead(report, compute->expression) : std::vector<int16_t>{};
  }

 private:
  std::vector<HWND> windows_;
};

std::string syntaxError(int column) { return "Line 1  Column " + std::to_string(column) + ": incorrect syntax."; }

TEST_F(StructureTest, DestroyedColumnKeepsItsSlotSoLaterColumnsKeepTheirNumbers) {
  ReportObject* report = shown(kFiveColumns);
  ASSERT_NE(report, nullptr);
  TableRecord* table = report->table;
  const int16_t slots = table->slotCount;
  EXPECT_EQ(modify(report, "DESTROY COLUMN b"), "");
  EXPECT_EQ(report->table, table);
  EXPECT_EQ(table->slotCount, slots);
  EXPECT_EQ(table->columns[2].flags, TCFLAG_DESTROYED);
  EXPECT_EQ(table->columns[2].name, nullptr);
  EXPECT_EQ(table->destroyedColumnCount, 1);
  EXPECT_EQ(object(report, "b"), nullptr);
  // "#3" still reads c, and the rows keep their other values.
  EXPECT_EQ(describeAnswer(report, "evaluate('#3', 2) evaluate('a', 1)"), "y\n1");
  EXPECT_EQ(describeAnswer(report, "gridform.data"), "1\tx\t4\te1\r\n5\ty\t8\te2");
  for (int32_t row = 0; row < table->primary.count; ++row) EXPECT_EQ(rowSlot(table->primary.rows[row], 2), nullptr);
  EXPECT_EQ(objectAs<ColumnObject>(object(report, "c"))->columnId, 3);

  EXPECT_EQ(modify(report, "destroy column #4"), "");
  EXPECT_EQ(table->columns[4].flags, TCFLAG_DESTROYED);
  EXPECT_EQ(object(report, "d"), nullptr);
  EXPECT_EQ(table->destroyedColumnCount, 2);
  EXPECT_EQ(describeAnswer(report, "evaluate('#5', 1)"), "e1");
}

// An unknown name or number, and a column destroyed before, are errors that
// change nothing.
TEST_F(StructureTest, DestroyOfAColumnThatIsNotThereFails) {
  ReportObject* report = shown(kFiveColumns);
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(modify(report, "destroy column b"), "");
  const struct {
    const char* statement;
    int column;
  } cases[] = {
      {"destroy column zz", 17}, {"destroy column #99", 18}, {"destroy column #0", 17},
      {"destroy column b", 16},  {"destroy column #2", 17},  {"destroy column", 14},
      {"destroy nosuch", 14},    {"destroy", 7},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(modify(report, test.statement), syntaxError(test.column)) << test.statement;
  }
  EXPECT_EQ(report->table->destroyedColumnCount, 1);
  EXPECT_EQ(describeAnswer(report, "gridform.data"), "1\tx\t4\te1\r\n5\ty\t8\te2");
}

// The saved originals of an edited row go with the column; the slot is left
// marked as holding none.
TEST_F(StructureTest, DestroyColumnFreesTheOriginalsRowsSaved) {
  ReportObject* report = shown(kFiveColumns);
  ASSERT_NE(report, nullptr);
  TableRecord* table = report->table;
  RowStatus* status = table->primary.rows[1]->status;
  auto** originals = static_cast<void**>(
      shPoolAlloc(report->heap, sizeof(void*) * static_cast<uint32_t>(table->slotCount), report->allocTag));
  for (int16_t column = 0; column < table->slotCount; ++column) originals[column] = ROW_ORIGINAL_NOT_SAVED;
  auto* saved = static_cast<int32_t*>(shPoolAlloc(report->heap, sizeof(int32_t), report->allocTag));
  *saved = 7;
  originals[2] = saved;
  status->originals = originals;
  EXPECT_EQ(modify(report, "destroy column b"), "");
  EXPECT_EQ(status->originals[2], ROW_ORIGINAL_NOT_SAVED);
  EXPECT_EQ(status->originals[1], ROW_ORIGINAL_NOT_SAVED);
}

TEST_F(StructureTest, TabOrderFollowsTabSequenceAfterADestroy) {
  ReportObject* report = shown(kFiveColumns);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(modify(report, "destroy a"), "");
  EXPECT_EQ(object(report, "a"), nullptr);
  EXPECT_EQ(report->table->columns[1].object, nullptr);
  // b 10, c 20, e 40, then d, which is no tab stop.
  EXPECT_EQ(tabOrder(report), (std::vector<std::string>{"b", "c", "e", "d"}));
  EXPECT_EQ(report->table->currentCellColumnCount, 3);
  EXPECT_EQ(objectAs<ColumnObject>(object(report, "d"))->tabSequence, 32766);

  EXPECT_EQ(modify(report, "destroy b destroy c destroy e"), "");
  EXPECT_EQ(tabOrder(report), (std::vector<std::string>{"d"}));
  EXPECT_EQ(report->table->currentCellColumnCount, 0);
  EXPECT_EQ(report->table->currentColumn, -1);
}

// The new table names a (in another case) and c; b, d and e go with their
// objects, and the compute over a and b with them.
TEST_F(StructureTest, TableCarriesColumnsOverByNameAndDropsTheRest) {
  ReportObject* report = shown(kFiveColumns);
  ASSERT_NE(report, nullptr);
  ObjectRecord* a = object(report, "a");
  ObjectRecord* c = object(report, "c");
  EXPECT_EQ(modify(report, "table(column=(type=char(10) name=C dbname=\"t.c\") "
                           "column=(type=long name=a dbname=\"t.a\")) title.text='kept'"),
            "");
  TableRecord* table = report->table;
  ASSERT_EQ(table->slotCount, 3);
  EXPECT_EQ(table->primary.count, 0);
  EXPECT_EQ(object(report, "a"), a);
  EXPECT_EQ(object(report, "c"), c);
  EXPECT_EQ(objectAs<ColumnObject>(a)->columnId, 2);
  EXPECT_EQ(objectAs<ColumnObject>(c)->columnId, 1);
  EXPECT_EQ(table->columns[2].object, a);
  EXPECT_EQ(table->columns[1].object, c);
  for (const char* gone : {"b", "d", "e", "total"}) EXPECT_EQ(object(report, gone), nullptr) << gone;
  EXPECT_EQ(describeAnswer(report, "title.text"), "kept");
  EXPECT_EQ(tabOrder(report), (std::vector<std::string>{"c", "a"}));
  // The format of a follows its column from number to text.
  EXPECT_EQ(exprRootAs<FormatRoot>(objectAs<ColumnObject>(a)->format)->columnType, DATATYPE_LONG);
  EXPECT_EQ(exprRootAs<FormatRoot>(objectAs<ColumnObject>(c)->format)->columnType, DATATYPE_CHAR);
}

// Every expression reads the new numbers of the columns it named: the
// compute, and an attribute written as a default and an expression.
TEST_F(StructureTest, ComputeSurvivesATableThatKeepsItsColumns) {
  ReportObject* report = shown(kFiveColumns);
  ASSERT_NE(report, nullptr);
  auto text = [&] { return objectAs<TextObject>(object(report, "label"))->text; };
  EXPECT_EQ(computeColumns(report, "total"), (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(columnsRead(report, text()), (std::vector<int16_t>{3, 5}));
  EXPECT_EQ(modify(report, "TABLE(column=(type=long name=b dbname=\"t.b\") column=(type=char(20) name=e dbname=\"t.e\") "
                           "column=(type=long name=a dbname=\"t.a\") column=(type=char(10) name=c dbname=\"t.c\"))"),
            "");
  EXPECT_EQ(computeColumns(report, "total"), (std::vector<int16_t>{3, 1}));
  EXPECT_EQ(columnsRead(report, text()), (std::vector<int16_t>{4, 2}));
  EXPECT_STREQ(exprRootAs<StringRoot>(text())->defaultText, "?");
  EXPECT_EQ(modify(report, "table(column=(type=long name=a dbname=\"t.a\"))"), "");
  EXPECT_EQ(object(report, "total"), nullptr);
}

// In a grid an object that loses its column takes the heading over that
// column with it; the grid column table is built again for what is left,
// after a TABLE as after a DESTROY.
TEST_F(StructureTest, TableInAGridDropsTheHeadingOfALostColumn) {
  ReportObject* report = shown(
      "release 6;\r\n"
      "gridform(units=1 processing=1)\r\n"
      "header(height=20)\r\n"
      "detail(height=24)\r\n"
      "table(column=(type=long name=a dbname=\"t.a\") column=(type=long name=b dbname=\"t.b\"))\r\n"
      "text(band=header name=a_t x=\"4\" y=\"2\" height=\"14\" width=\"40\" text=\"A\")\r\n"
      "text(band=header name=b_t x=\"50\" y=\"2\" height=\"14\" width=\"40\" text=\"B\")\r\n"
      "column(band=detail id=1 name=a x=\"4\" y=\"2\" height=\"14\" width=\"40\")\r\n"
      "column(band=detail id=2 name=b x=\"50\" y=\"2\" height=\"14\" width=\"40\")\r\n"
      "data(1, 2, 3, 4)\r\n");
  ASSERT_NE(report, nullptr);
  ASSERT_NE(report->gridColumns, nullptr);
  EXPECT_EQ(modify(report, "table(column=(type=long name=a dbname=\"t.a\"))"), "");
  EXPECT_EQ(object(report, "b"), nullptr);
  EXPECT_EQ(object(report, "b_t"), nullptr);
  EXPECT_NE(object(report, "a_t"), nullptr);
  ASSERT_NE(report->gridColumns, nullptr);
  EXPECT_EQ(report->gridColumns->totalCount, 1);
  EXPECT_EQ(report->gridColumns->columns[0].column, object(report, "a"));
  // A heading destroyed on its own leaves the table built again without it.
  EXPECT_EQ(modify(report, "destroy a_t"), "");
  ASSERT_NE(report->gridColumns, nullptr);
  EXPECT_EQ(shListCount(report->gridColumns->columns[0].members), 1u);
}

// Query mode is left around the change and entered again, with criteria
// for the new columns.
TEST_F(StructureTest, TableKeepsQueryModeWithCriteriaForTheNewColumns) {
  ReportObject* report = shown(kFiveColumns);
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(modify(report, "gridform.querymode=yes"), "");
  ASSERT_NE(report->stateFlags & STATE_QUERY_MODE, 0u);
  EXPECT_EQ(modify(report, "table(column=(type=long name=b dbname=\"t.b\") column=(type=long name=a dbname=\"t.a\") "
                           "retrieve=\"select b, a from t\")"),
            "");
  EXPECT_NE(report->stateFlags & STATE_QUERY_MODE, 0u);
  ASSERT_NE(report->table->queryCriteria, nullptr);
  EXPECT_EQ(describeAnswer(report, "gridform.querymode"), "yes");
  EXPECT_EQ(modify(report, "gridform.querymode=no"), "");
  EXPECT_EQ(report->table->primary.count, 0);
}

// A definition that does not parse, lacks its ")" or has a computed column
// fails with the old table, its rows and objects in place.
TEST_F(StructureTest, TableThatFailsKeepsTheOldTable) {
  ReportObject* report = shown(kFiveColumns);
  ASSERT_NE(report, nullptr);
  TableRecord* table = report->table;
  for (const char* statement : {"table(column=(name=a))", "table(column=(type=long name=a dbname=\"t.a\")",
                                "table column=(type=long name=a dbname=\"t.a\"))",
                                "table(column=(type=long name=a dbname=\"t.a\") "
                                "column=(type=long name=f compute=\"a * 2\"))"}) {
    EXPECT_NE(modify(report, statement), "") << statement;
    EXPECT_EQ(report->table, table) << statement;
  }
  EXPECT_EQ(describeAnswer(report, "gridform.data"), "1\t2\tx\t4\te1\r\n5\t6\ty\t8\te2");
  EXPECT_EQ(computeColumns(report, "total"), (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(modify(report, "destroy column c"), "");
}

TEST_F(StructureTest, CreateBuildsEveryKindItAllows) {
  ReportObject* report = shown(kFiveColumns);
  ASSERT_NE(report, nullptr);
  const struct {
    const char* name;
    std::string statement;
    int16_t kind;
  } cases[] = {
      {"pic", "create bitmap(band=header name=pic filename=\"a.bmp\"" + kGeometry + ")", KIND_BITMAP},
      {"push", "create button(band=header name=push text=\"Go\"" + kGeometry + ")", KIND_BUTTON},
      {"again", "create column(band=detail id=2 name=again" + kGeometry + ")", KIND_COLUMN},
      {"twice", "create compute(band=summary name=twice expression=\"sum(a for all)\"" + kGeometry + ")",
       KIND_COMPUTE},
      {"dot", "create ellipse(band=header name=dot" + kGeometry + ")", KIND_ELLIPSE},
      {"ring", "CREATE OVAL(band=header name=ring" + kGeometry + ")", KIND_ELLIPSE},
      {"chart", "create graph(band=summary name=chart" + kGeometry + ")", KIND_GRAPH},
      {"frame", "create groupbox(band=header name=frame text=\"F\"" + kGeometry + ")", KIND_GROUPBOX},
      {"rule", "create line(band=header name=rule x1=\"1\" y1=\"2\" x2=\"30\" y2=\"2\")", KIND_LINE},
      {"box", "create rectangle(band=header name=box" + kGeometry + ")", KIND_RECTANGLE},
      {"corner", "create roundrectangle(band=header name=corner" + kGeometry + ")", KIND_ROUNDRECTANGLE},
      {"note", "create text(band=header name=note text=\"N\"" + kGeometry + ")", KIND_TEXT},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(modify(report, test.statement), "") << test.statement;
    ObjectRecord* created = object(report, test.name);
    ASSERT_NE(created, nullptr) << test.statement;
    EXPECT_EQ(created->kind, test.kind) << test.statement;
  }
  // The new column object joins the tab order, the compute's aggregate is
  // linked into the report-wide list.
  EXPECT_EQ(tabOrder(report).size(), 6u);
  ASSERT_NE(report->table->aggregates, nullptr);
  EXPECT_EQ(report->table->aggregates->count, 1);
}

// A name in capitals is entered lower-cased; Describe answers what the
// statement wrote.
TEST_F(StructureTest, CreatedObjectAnswersDescribeUnderItsLowerCaseName) {
  ReportObject* report = shown(kFiveColumns);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(modify(report, "create text(band=header name=BigName text=\"Hello\"" + kGeometry + ")"), "");
  EXPECT_EQ(describeAnswer(report, "bigname.text bigname.x"), "Hello\n1");
}

TEST_F(StructureTest, CreateRefusesEveryOtherWordAndLeavesNothingOnFailure) {
  ReportObject* report = shown(kFiveColumns);
  ASSERT_NE(report, nullptr);
  const std::string objects = describeAnswer(report, "gridform.objects");
  for (const char* word : {"combine", "crosstab", "data", "gridform", "detail", "footer", "group", "header",
                           "htmltable", "ole", "sparse", "summary", "table", "tablecolumn", "nosuch"}) {
    EXPECT_NE(modify(report, std::string("create ") + word + "(band=header name=x" + kGeometry + ")"), "") << word;
  }
  // No "(", a bad attribute, and no ")": the last parses a whole object,
  // which must not stay.
  EXPECT_NE(modify(report, "create text band=header name=x" + kGeometry), "");
  EXPECT_NE(modify(report, "create text(band=nowhere name=x" + kGeometry + ")"), "");
  EXPECT_NE(modify(report, "create text(band=header name=x text=\"X\"" + kGeometry), "");
  EXPECT_NE(modify(report, "create column(band=detail id=3 name=x" + kGeometry), "");
  EXPECT_EQ(object(report, "x"), nullptr);
  EXPECT_EQ(describeAnswer(report, "gridform.objects"), objects);
  EXPECT_EQ(report->table->columns[3].object, object(report, "c"));
  // A destroyed column can be shown no more, nor named in an expression.
  ASSERT_EQ(modify(report, "destroy column b"), "");
  EXPECT_NE(modify(report, "create column(band=detail id=2 name=x" + kGeometry + ")"), "");
  EXPECT_EQ(object(report, "x"), nullptr);
  EXPECT_EQ(describeAnswer(report, "evaluate('#2', 1)"), "!");
}

TEST_F(StructureTest, CrosstabReportRefusesColumnReportAndTableBlob) {
  ReportObject* report = shown(kFiveColumns);
  ASSERT_NE(report, nullptr);
  report->processing = PROCESSING_CROSSTAB;
  for (const std::string& statement :
       {"create column(band=detail id=2 name=x" + kGeometry + ")",
        "create report(band=detail name=x dataobject=\"child\"" + kGeometry + ")",
        "create tableblob(band=detail id=1 name=x table=\"t\" keyclause=\"k\"" + kGeometry + ")"}) {
    EXPECT_NE(modify(report, statement), "") << statement;
  }
  EXPECT_EQ(object(report, "x"), nullptr);
  EXPECT_EQ(modify(report, "create text(band=header name=x text=\"X\"" + kGeometry + ")"), "");
}

// Nested reports are numbered in their band; the first turns print preview
// on, the last one destroyed turns the report's nesting off.
TEST_F(StructureTest, NestedReportsAreNumberedAndTheLastTurnsNestingOff) {
  ReportObject* report = shown(kFiveColumns);
  ASSERT_NE(report, nullptr);
  const std::string nested = " dataobject=\"child\"" + kGeometry + ")";
  EXPECT_EQ(modify(report, "create report(band=summary name=one" + nested +
                               " create report(band=summary name=two" + nested +
                               " create report(band=summary name=three" + nested),
            "");
  EXPECT_NE(report->stateFlags & STATE_PRINT_PREVIEW, 0u);
  EXPECT_NE(report->modeFlags & MODE_HAS_NESTED, 0u);
  ASSERT_NE(report->nestedLink, nullptr);
  EXPECT_EQ(objectAs<NestedReportObject>(object(report, "three"))->number, 3);
  EXPECT_EQ(modify(report, "destroy one"), "");
  EXPECT_EQ(objectAs<NestedReportObject>(object(report, "two"))->number, 1);
  EXPECT_EQ(objectAs<NestedReportObject>(object(report, "three"))->number, 2);
  EXPECT_EQ(modify(report, "destroy two destroy three"), "");
  EXPECT_EQ(report->modeFlags & MODE_HAS_NESTED, 0u);
  EXPECT_EQ(report->nestedLink, nullptr);
}

// The pieces of the report's heap that `statement` frees for good.
uint32_t piecesFreedBy(ReportObject* report, const std::string& statement) {
  PoolStats before{};
  PoolStats after{};
  shPoolGetStats(report->heap, &before);
  EXPECT_EQ(modifyError(report, statement), "") << statement;
  shPoolGetStats(report->heap, &after);
  return before.livePieces - after.livePieces;
}

// Column objects with the same display format share one value; taking one
// apart leaves the value with the others, and frees it when it is its own.
TEST_F(StructureTest, DestroyLeavesAFormatSharedWithAnotherObject) {
  ReportObject* sharing = shown(kFiveColumns);
  std::string source = kFiveColumns;
  source.replace(source.find("tabsequence=10 format=\"#,##0\""), 29, "tabsequence=10 format=\"0.0\"  ");
  ReportObject* alone = shown(source);
  ASSERT_NE(sharing, nullptr);
  ASSERT_NE(alone, nullptr);
  CompiledExpr* format = objectAs<ColumnObject>(object(sharing, "b"))->format;
  ASSERT_EQ(objectAs<ColumnObject>(object(sharing, "a"))->format, format);
  ASSERT_NE(objectAs<ColumnObject>(object(alone, "a"))->format, objectAs<ColumnObject>(object(alone, "b"))->format);
  EXPECT_GT(piecesFreedBy(alone, "destroy a"), piecesFreedBy(sharing, "destroy a"));
  EXPECT_EQ(objectAs<ColumnObject>(object(sharing, "b"))->format, format);
  EXPECT_STREQ(format->text, "#,##0");
}

// A table-blob object shows a blob column, whose object it becomes.
TEST_F(StructureTest, CreateBuildsATableBlobOverABlobColumn) {
  ReportObject* report = shown(
      "release 6;\r\n"
      "gridform(units=1 processing=0)\r\n"
      "detail(height=24)\r\n"
      "table(column=(type=long name=n dbname=\"t.n\") column=(type=blob name=pic dbname=\"t.pic\"))\r\n");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(modify(report, "create tableblob(band=detail id=2 name=blob table=\"t\" keyclause=\"n = 1\" "
                           "clientname=\"c\" oleclass=\"\"" + kGeometry + ")"),
            "");
  ObjectRecord* blob = object(report, "blob");
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(report->table->columns[2].object, blob);
  EXPECT_EQ(modify(report, "destroy column pic"), "");
  EXPECT_EQ(object(report, "blob"), nullptr);
}

}  // namespace
