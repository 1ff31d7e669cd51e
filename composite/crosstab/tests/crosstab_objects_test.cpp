// The objects of a dynamic crosstab generated from its template: numbered
// names, positions, heading texts put in and widened, column references
// and references by name pointed at each group's own, nested reports
// and graphs copied, a designed object's Modify carried to its copies, headings from
// row data that stay data, rebuilds that free every value once, the design
// written as the crosstab's syntax, a template freed when it gets no
// window, and redefinitions through Modify that fail and leave everything
// as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bgraph/api/data_entries.h"
#include "bgraph/object_graphs.h"
#include "bgraph/render/pipeline/graph_bitmap.h"
#include "composite/crosstab/crosstab_calc.h"
#include "composite/crosstab/crosstab_heading_tokens.h"
#include "composite/crosstab/crosstab_objects.h"
#include "composite/crosstab/tests/crosstab_fixture.h"
#include "control/window/control_classes.h"
#include "control/window/layout_after_build.h"
#include "engine/engine_module.h"
#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/tree_walks.h"
#include "files/report_file/row_stream_load.h"
#include "model/records/band_record.h"
#include "model/records/graph_object.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/paint/paint.h"
#include "platform/kernel/global_memory.h"
#include "props/describe.h"
#include "props/modify/modify.h"
#include "props/modify_result.h"
#include "render/band_lookup.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_positions.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"

namespace {

using Names = std::vector<std::string>;

class CrosstabObjectsTest : public CrosstabTest {
 protected:
  CrosstabObjectsTest() {
    gfEngineRegister();
    gfCtlLibInit(0);
  }
  ~CrosstabObjectsTest() override {
    // The template's window goes with the crosstab, as the control's would.
    for (ReportObject* report : made_) gfCrossFreeTemplate(report);
    gfCtlLibExit();
  }

  // A crosstab of `objects` over the sales rows whose template is made from
  // its own source, calculated once.
  ReportObject* built(const std::string& values, const std::string& objects, const std::string& headers) {
    const std::string source = "release 6;\ngridform(processing=4 units=1 crosstab.dynamic=yes)\n" + headers +
                               "detail(height=20)\ntable(" + kSource +
                               ")\ncrosstab(band=foreground columns=\"year, quarter\" rows=\"region\" values=\"" +
                               values + "\" crosstabonly=yes)\n" + objects + "data(" + kRows + ")\n";
    ReportObject* crosstab = report(source);
    if (crosstab == nullptr) return nullptr;
    crosstab->window = controlWindow(crosstab);
    made_.push_back(crosstab);
    EXPECT_EQ(gfCrosstabCalcData(crosstab, displayTable(crosstab, crosstab->table)), 0);
    return crosstab;
  }

  static std::vector<ObjectRecord*> objectsOf(const BandRecord* band) {
    std::vector<ObjectRecord*> objects;
    for (ObjectRecord* at = band != nullptr ? band->firstObject : nullptr; at != nullptr; at = at->next)
      objects.push_back(at);
    return objects;
  }

  static Names namesOf(const BandRecord* band) {
    Names names;
    for (ObjectRecord* object : objectsOf(band)) names.emplace_back(object->name != nullptr ? object->name : "");
    return names;
  }

  // The answer of Describe `request` on the report's window.
  static std::string describe(ReportObject* report, const char* request) {
    char* answer = gfDescribe(report->window, request);
    std::string text = answer != nullptr ? answer : "<null>";
    gfModFreeResult(report->window, answer);
    return text;
  }

  static int32_t x(ObjectRecord* object) { return gfGridAttrUnits(gfLayoutGeometryAttrs(object).x); }
  static int32_t width(ObjectRecord* object) { return gfGridAttrUnits(gfLayoutGeometryAttrs(object).width); }

  static std::vector<int16_t> columnRefs(ReportObject* report, CompiledExpr* root) {
    std::vector<int16_t> columns;
    if (root == nullptr || root->tree == nullptr) return columns;
    ShList* list = shListCreate(report->heap, report->allocTag);
    gfExprCollectColumnRefs(list, root->tree);
    for (void* item = shListFirst(list); item != nullptr; item = shListNext(list))
      columns.push_back(exprAs<ColumnRefNode>(static_cast<ExprNode*>(item))->column);
    shListDestroy(list);
    return columns;
  }

  // The heading text of the one crosstab function of `root`.
  static std::string functionText(ReportObject* report, CompiledExpr* root) {
    ShList* list = shListCreate(report->heap, report->allocTag);
    gfExprCollectCrosstabFuncs(list, root->tree);
    std::string text = shListCount(list) == 1
                           ? exprAs<CrosstabColumnNode>(static_cast<ExprNode*>(shListFirst(list)))->text
                           : "<" + std::to_string(shListCount(list)) + " functions>";
    shListDestroy(list);
    return text;
  }

  static constexpr const char* kSource =
      "column=(type=char(10) name=region dbname=\"s.region\") column=(type=number name=amount dbname=\"s.amount\") "
      "column=(type=number name=cnt dbname=\"s.cnt\") column=(type=char(4) name=year dbname=\"s.year\") "
      "column=(type=char(4) name=quarter dbname=\"s.quarter\")";
  // Column groups in order: 2001 Q1, 2001 Q2, 2002 Q1.
  static constexpr const char* kRows = R"("East", 10, 1, "2001", "Q1", "West", 5, 1, "2001", "Q2",
                                         "East", 7, 2, "2002", "Q1")";

  std::vector<ReportObject*> made_;
};

const char kTwoValues[] = "sum(amount for crosstab), sum(cnt for crosstab)";
const char kHeaders[] = "header(height=20)\nheader[2](height=20)\n";
const char kDesign[] =
    "column(band=detail id=1 name=region x=\"0\" y=\"0\" width=\"100\" height=\"20\")\n"
    "column(band=detail id=2 name=amount x=\"101\" y=\"0\" width=\"80\" height=\"20\")\n"
    "column(band=detail id=3 name=cnt x=\"182\" y=\"0\" width=\"60\" height=\"20\")\n"
    "compute(band=detail name=twice x=\"243\" y=\"0\" width=\"50\" height=\"20\" expression=\"amount * 2\")\n"
    "compute(band=detail name=share x=\"294\" y=\"0\" width=\"50\" height=\"20\" "
    "expression=\"crosstabsum(1, 1, ~\"@quarter~\")\")\n"
    "text(band=header name=year_t x=\"101\" y=\"0\" width=\"80\" height=\"20\" text=\"@year\")\n"
    "text(band=header[2] name=region_t x=\"0\" y=\"0\" width=\"100\" height=\"20\" text=\"Region\")\n"
    "text(band=header[2] name=sum_t x=\"101\" y=\"0\" width=\"80\" height=\"20\" text=\"Sum @quarter\")\n"
    "text(band=foreground name=amount_1 x=\"500\" y=\"0\" width=\"10\" height=\"20\" text=\"taken\")\n";

TEST_F(CrosstabObjectsTest, GroupsGetNumberedNamesAndStandOnePixelRightOfThePreviousColumn) {
  ReportObject* report = built(kTwoValues, kDesign, kHeaders);
  ASSERT_NE(report, nullptr);
  ASSERT_NE(report->crosstabReport, nullptr);
  EXPECT_EQ(columnNames(report->table), (Names{"region", "amount", "cnt", "amount_1", "cnt_1", "amount_2", "cnt_2"}));
  // A name the template holds already (a text is named amount_1) gives way
  // to obj_ and the first free number from the group's.
  EXPECT_EQ(namesOf(report->detail), (Names{"region", "amount", "cnt", "twice", "share", "obj_1", "cnt_1", "twice_1",
                                            "share_1", "amount_2", "cnt_2", "twice_2", "share_2"}));
  const std::vector<ObjectRecord*> detail = objectsOf(report->detail);
  EXPECT_EQ(x(detail[0]), x(objectsOf(report->crosstabReport->detail)[0])) << "the template's x";
  for (std::size_t at = 1; at < detail.size(); ++at)
    EXPECT_EQ(x(detail[at]), x(detail[at - 1]) + width(detail[at - 1]) + 1) << at;
  EXPECT_EQ(report->reportWidth, x(detail.back()) + width(detail.back()));
  // Each value column copy shows its own table column.
  EXPECT_EQ(objectAs<ColumnObject>(detail[5])->columnId, 4);
  EXPECT_EQ(report->table->columns[6].object, detail[9]);
  // In the last header band later groups number their texts, "_t" last.
  EXPECT_EQ(namesOf(report->header->next),
            (Names{"region_t", "sum_t", "sum_1_t", "sum_2_t"}));
}

TEST_F(CrosstabObjectsTest, CopiedComputesReferToTheirGroupsColumnsAndHeadings) {
  ReportObject* report = built(kTwoValues, kDesign, kHeaders);
  ASSERT_NE(report, nullptr);
  const std::vector<ObjectRecord*> detail = objectsOf(report->detail);
  // twice = amount * 2 for each group: columns 2, 4 and 6.
  EXPECT_EQ(columnRefs(report, objectAs<ComputeObject>(detail[3])->expression), (std::vector<int16_t>{2}));
  EXPECT_EQ(columnRefs(report, objectAs<ComputeObject>(detail[7])->expression), (std::vector<int16_t>{4}));
  EXPECT_EQ(columnRefs(report, objectAs<ComputeObject>(detail[11])->expression), (std::vector<int16_t>{6}));
  // share sums its group's quarter: the heading replaced the "@" token.
  for (std::size_t at : {4u, 8u, 12u}) {
    CompiledExpr* root = objectAs<ComputeObject>(detail[at])->expression;
    ASSERT_NE(root, nullptr) << at;
    EXPECT_EQ(functionText(report, root), at == 8 ? "Q2" : "Q1") << at;
  }
}

TEST_F(CrosstabObjectsTest, ACopiedComputeThatDoesNotCompileIsToldOnceByItsName) {
  const std::string design = std::string(kDesign) +
                             "compute(band=summary name=grand x=\"101\" y=\"0\" width=\"80\" height=\"20\" "
                             "expression=\"sum(amount for all) + bogus\")\n";
  ReportObject* report = built(kTwoValues, design, std::string(kHeaders) + "summary(height=20)\n");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(namesOf(report->summary).size(), 3u) << "a copy for every group";
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].text, "grand: Expression is not valid.");
}

TEST_F(CrosstabObjectsTest, HeaderTextsTakeTheirHeadingsAndSpanTheirHeadingGroup) {
  ReportObject* report = built(kTwoValues, kDesign, kHeaders);
  ASSERT_NE(report, nullptr);
  const std::vector<ObjectRecord*> detail = objectsOf(report->detail);
  const std::vector<ObjectRecord*> years = objectsOf(report->header);
  const std::vector<ObjectRecord*> quarters = objectsOf(report->header->next);
  ASSERT_EQ(years.size(), 3u);
  ASSERT_EQ(quarters.size(), 4u);
  auto text = [](ObjectRecord* object) { return std::string(objectAs<TextObject>(object)->text->text); };
  EXPECT_EQ(text(years[0]), "2001");
  EXPECT_EQ(text(years[2]), "2002");
  EXPECT_EQ(text(quarters[1]), "Sum Q1");
  EXPECT_EQ(text(quarters[2]), "Sum Q2");
  EXPECT_EQ(text(quarters[0]), "Region");
  // The year spans both 2001 groups: amount to cnt_1.
  EXPECT_EQ(x(years[0]), x(detail[1]));
  EXPECT_EQ(width(years[0]), x(detail[6]) + width(detail[6]) + 1 - x(detail[1]));
  EXPECT_EQ(width(years[2]), x(detail[10]) + width(detail[10]) + 1 - x(detail[9]));
  // The quarter spans its group's two value columns; a row heading stays.
  EXPECT_EQ(width(quarters[1]), x(detail[2]) + width(detail[2]) + 1 - x(detail[1]));
  EXPECT_EQ(width(quarters[0]), 100);
}

TEST_F(CrosstabObjectsTest, WithOneValueTheLastHeaderBandIsNotWidened) {
  ReportObject* report = built("sum(amount for crosstab)",
                               "column(band=detail id=1 name=region x=\"0\" y=\"0\" width=\"100\" height=\"20\")\n"
                               "column(band=detail id=2 name=amount x=\"101\" y=\"0\" width=\"80\" height=\"20\")\n"
                               "text(band=header[2] name=sum_t x=\"101\" y=\"0\" width=\"80\" height=\"20\" "
                               "text=\"@quarter\")\n",
                               kHeaders);
  ASSERT_NE(report, nullptr);
  const std::vector<ObjectRecord*> quarters = objectsOf(report->header->next);
  ASSERT_EQ(quarters.size(), 3u);
  for (ObjectRecord* object : quarters) EXPECT_EQ(width(object), 80);
  EXPECT_EQ(namesOf(report->header->next), (Names{"sum_t", "sum_1_t", "sum_2_t"}));
}

TEST_F(CrosstabObjectsTest, AModifyOfADesignedObjectReachesEveryCopy) {
  ReportObject* report = built(kTwoValues, kDesign, kHeaders);
  ASSERT_NE(report, nullptr);
  char* error = gfModify(report->window, "sum_t.border=2");
  EXPECT_EQ(error, nullptr) << (error != nullptr ? error : "");
  gfModFreeResult(report->window, error);
  const std::vector<ObjectRecord*> quarters = objectsOf(report->header->next);
  ASSERT_EQ(quarters.size(), 4u);
  for (std::size_t at = 1; at < quarters.size(); ++at) {
    auto* text = objectAs<TextObject>(quarters[at]);
    EXPECT_EQ(gfGridAttrUnits(text->border), 2) << at;
    // The copy keeps its place, its width over its group and its heading.
    EXPECT_NE(std::string(text->text->text).find('Q'), std::string::npos) << at;
  }
  EXPECT_EQ(width(quarters[1]), x(objectsOf(report->detail)[2]) + width(objectsOf(report->detail)[2]) + 1 -
                                    x(objectsOf(report->detail)[1]));
  EXPECT_EQ(gfGridAttrUnits(objectAs<TextObject>(quarters[0])->border), 0) << "another designed text";
}

TEST_F(CrosstabObjectsTest, ARebuildReplacesTheObjectsAndFreesEachValueOnce) {
  ReportObject* report = built(kTwoValues, kDesign, kHeaders);
  ASSERT_NE(report, nullptr);
  const Names before = namesOf(report->detail);
  // The second calculation keeps the expressions the copies share and
  // removes the first build's objects; the sanitizer build proves that
  // nothing is freed twice.
  for (int run = 0; run < 2; ++run) {
    report->crosstabFlags |= CROSSFLAG_REBUILD;
    TableRecord* shown = report->table;
    report->table = report->crosstabSource->table;
    ASSERT_EQ(rfLoadReportStream(report->crosstabSource->fileName, report, "data"), 0);
    EXPECT_EQ(gfCrosstabCalcData(report, shown), 0);
  }
  EXPECT_NE(report->crosstabFlags & CROSSFLAG_KEEP_EXPRESSIONS, 0);
  EXPECT_EQ(namesOf(report->detail), before);
  EXPECT_EQ(cells(report->table).size(), 2u);
  std::remove(report->crosstabSource->fileName);
}

TEST_F(CrosstabObjectsTest, HeadingsFromRowDataStayData) {
  // A heading with a quote, a tilde and an "@" becomes the value of a
  // literal, whatever the literal's quote.
  struct Case {
    const char* text;
    const char* expected;
  };
  for (const Case& c : {Case{R"(crosstabsum(1, 1, "@q"))", R"(crosstabsum(1, 1, "a~"b~~@c"))"},
                        Case{"crosstabsum(1, 1, '@q x')", R"(crosstabsum(1, 1, 'a~"b~~@c'))"},
                        Case{"@q + 1", R"("a~"b~~@c" + 1)"}, Case{R"("~"@" + "@q")", R"("~"a~"b~~@c" + "a~"b~~@c")"}}) {
    ReportObject* report = this->report("release 6;\ntable(column=(type=long name=a dbname=\"a\"))\n");
    ASSERT_NE(report, nullptr);
    char* put = gfCrossPutHeadingInExpression(report->heap, report->allocTag, c.text, "a\"b~@c");
    EXPECT_EQ(take(report, put), c.expected) << c.text;
  }
}

TEST_F(CrosstabObjectsTest, AHeadingHoldingAQuoteAndAnAtReachesTheComputeAsItIs) {
  ReportObject* report = nullptr;
  {
    const std::string rows = R"("East", 10, 1, "2001", "Q~"1 @x", "West", 5, 1, "2001", "Q2")";
    const std::string text = "release 6;\ngridform(processing=4 units=1 crosstab.dynamic=yes)\n" + std::string(kHeaders) +
                             "detail(height=20)\ntable(" + kSource +
                             ")\ncrosstab(band=foreground columns=\"year, quarter\" rows=\"region\" values=\"" +
                             kTwoValues + "\" crosstabonly=yes)\n" + kDesign + "data(" + rows + ")\n";
    report = this->report(text);
    ASSERT_NE(report, nullptr);
    report->window = controlWindow(report);
    made_.push_back(report);
    EXPECT_EQ(gfCrosstabCalcData(report, displayTable(report, report->table)), 0);
  }
  const std::vector<ObjectRecord*> detail = objectsOf(report->detail);
  ASSERT_GE(detail.size(), 5u);
  CompiledExpr* root = objectAs<ComputeObject>(detail[4])->expression;
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->text, R"(crosstabsum(1, 1, "Q~"1 @x"))");
  EXPECT_EQ(functionText(report, root), "Q\"1 @x");
  const std::vector<ObjectRecord*> quarters = objectsOf(report->header->next);
  ASSERT_GE(quarters.size(), 2u);
  EXPECT_STREQ(objectAs<TextObject>(quarters[1])->text->text, "Sum Q\"1 @x");
}

TEST_F(CrosstabObjectsTest, ARedefinitionFailsAndLeavesTheCrosstabAsItWas) {
  ReportObject* report = built(kTwoValues, kDesign, kHeaders);
  ASSERT_NE(report, nullptr);
  const TableRecord* table = report->table;
  const Names detail = namesOf(report->detail);
  const Names columns = columnNames(table);
  const auto* definition = objectAs<CrosstabDefinition>(gfLayoutFindCrosstabObject(report));
  const std::string values = definition->values->text;
  const std::string design = describe(report, "gridform.syntax");
  for (const char* statement : {"gridform.crosstab.values='sum(cnt for crosstab), sum(amount for crosstab)'",
                                "gridform.crosstab.values=''", "gridform.crosstab.columns='no_such(x'",
                                "gridform.crosstab.dynamic=yes"}) {
    char* error = gfModify(report->window, statement);
    EXPECT_NE(error, nullptr) << statement;
    gfModFreeResult(report->window, error);
    EXPECT_EQ(report->table, table) << statement;
    EXPECT_EQ(columnNames(report->table), columns) << statement;
    EXPECT_EQ(namesOf(report->detail), detail) << statement;
    EXPECT_EQ(definition->values->text, values) << statement;
    EXPECT_NE(definition->dynamic, 0) << statement;
  }
  EXPECT_EQ(report->crosstabReport, nullptr) << "the template was given up";
  EXPECT_EQ(describe(report, "gridform.syntax"), design) << "the design, not the generated objects";
  // The next build makes the template again, for the same table.
  TableRecord* shown = report->table;
  report->table = report->crosstabSource->table;
  ASSERT_EQ(rfLoadReportStream(report->crosstabSource->fileName, report, "data"), 0);
  EXPECT_EQ(gfCrosstabCalcData(report, shown), 0);
  EXPECT_NE(report->crosstabReport, nullptr);
  EXPECT_EQ(columnNames(report->table), columns);
  EXPECT_EQ(namesOf(report->detail), detail) << "built from the design again";
  EXPECT_EQ(describe(report, "gridform.syntax"), design);
  std::remove(report->crosstabSource->fileName);
}

// The syntax of a generated crosstab is its design: the designed objects
// with their "@" tokens and crosstab.repeat marks, none of the copies. A
// crosstab compiled from that text builds the same objects and writes the
// same text.
TEST_F(CrosstabObjectsTest, TheSyntaxOfAGeneratedCrosstabIsItsDesign) {
  ReportObject* report = built(kTwoValues, kDesign, kHeaders);
  ASSERT_NE(report, nullptr);
  const std::string design = describe(report, "gridform.syntax");
  for (const char* generated : {"cnt_1", "twice_1", "share_2", "sum_1_t", "obj_1"})
    EXPECT_EQ(design.find(generated), std::string::npos) << generated;
  EXPECT_NE(design.find("text=\"Sum @quarter\""), std::string::npos);
  EXPECT_NE(design.find("name=amount band=detail id=2"), std::string::npos);
  EXPECT_NE(design.find("crosstab.repeat=yes"), std::string::npos);
  ReportObject* again = this->report(design + "data(" + kRows + ")\n");
  ASSERT_NE(again, nullptr);
  again->window = controlWindow(again);
  made_.push_back(again);
  EXPECT_EQ(gfCrosstabCalcData(again, displayTable(again, again->table)), 0);
  EXPECT_EQ(namesOf(again->detail), namesOf(report->detail));
  EXPECT_EQ(describe(again, "gridform.syntax"), design);
}

// A compute that names another per-column compute names, in each column
// group, that group's copy of it: half = twice / 4 sums its own group's
// amount.
TEST_F(CrosstabObjectsTest, ReferencesByNameReachTheCopiesOfTheirOwnGroup) {
  const std::string design =
      "column(band=detail id=1 name=region x=\"0\" y=\"0\" width=\"100\" height=\"20\")\n"
      "column(band=detail id=2 name=amount x=\"101\" y=\"0\" width=\"80\" height=\"20\")\n"
      "compute(band=detail name=twice x=\"182\" y=\"0\" width=\"50\" height=\"20\" expression=\"amount * 2\")\n"
      "compute(band=detail name=half x=\"233\" y=\"0\" width=\"50\" height=\"20\" "
      "expression=\"twice / 4 + amount * 0\")\n";
  ReportObject* report = built("sum(amount for crosstab)", design, kHeaders);
  ASSERT_NE(report, nullptr);
  gfLayoutAfterBuild(report);  // as the control does after a build: the names are found again
  EXPECT_EQ(namesOf(report->detail), (Names{"region", "amount", "twice", "half", "amount_1", "twice_1", "half_1",
                                            "amount_2", "twice_2", "half_2"}));
  const std::vector<ObjectRecord*> detail = objectsOf(report->detail);
  struct Case {
    std::size_t half;
    const char* names;
    const char* value;  // of row 0 (East: 10 in 2001 Q1, none in 2001 Q2, 7 in 2002 Q1)
  };
  for (const Case& c : {Case{3, "twice", "5"}, Case{6, "twice_1", "0"}, Case{9, "twice_2", "3.5"}}) {
    CompiledExpr* root = objectAs<ComputeObject>(detail[c.half])->expression;
    ASSERT_NE(root, nullptr) << c.half;
    ShList* references = shListCreate(report->heap, report->allocTag);
    gfExprCollectCrosstabRefs(references, root->tree);
    ASSERT_EQ(shListCount(references), 1) << c.half;
    EXPECT_STREQ(exprAs<NameRefNode>(static_cast<ExprNode*>(shListFirst(references)))->name, c.names);
    shListDestroy(references);
    report->evalRow = 0;
    char* text = gfValueToText(report, root);
    EXPECT_STREQ(text, c.value) << c.half;
    shPoolFree(report->heap, text);
  }
}

// Nested reports of the design are copied too: each copy is a child of its
// own (the next number of its band's kind, no owner row yet) with its own
// attribute values, and the crosstab now holds nested reports.
TEST_F(CrosstabObjectsTest, NestedReportsAreCopiedWithNumbersOfTheirOwn) {
  const std::string design = std::string(kDesign) +
                             "report(band=detail name=orders x=\"101\" y=\"0\" width=\"80\" height=\"20\" "
                             "dataobject=\"d_orders\" nest_arguments=((\"region\")))\n"
                             "report(band=background name=banner x=\"0\" y=\"0\" width=\"50\" height=\"20\" "
                             "dataobject=\"d_banner\")\n";
  ReportObject* report = built(kTwoValues, design, kHeaders);
  ASSERT_NE(report, nullptr);
  EXPECT_NE(report->modeFlags & MODE_HAS_NESTED, 0u);
  std::vector<int16_t> numbers;
  for (ObjectRecord* object : objectsOf(report->detail)) {
    const auto* nested = objectAs<NestedReportObject>(object);
    if (nested == nullptr) continue;
    numbers.push_back(nested->number);
    EXPECT_EQ(nested->ownerRow, -1);
    ASSERT_NE(nested->dataObject, nullptr);
    EXPECT_STREQ(nested->dataObject, "d_orders");
    ASSERT_NE(nested->nestArguments, nullptr);
    EXPECT_EQ(nested->nestArguments->count, 1);
  }
  EXPECT_EQ(numbers, (std::vector<int16_t>{1, 2, 3})) << "one copy per column group, each a child of its own";
  const std::vector<ObjectRecord*> background = objectsOf(report->background);
  ASSERT_EQ(background.size(), 1u);
  EXPECT_EQ(objectAs<NestedReportObject>(background[0])->number, 1);
  EXPECT_STREQ(background[0]->name, "banner");
}

// A graph's copy in each column group sums its own group's column over the
// crosstab's rows; the foreground's graph is copied once, for the first
// group. No copy shares a graph with another or with the template.
TEST_F(CrosstabObjectsTest, GraphsAreCopiedAndDrawTheRowsOfTheirOwnGroup) {
  const std::string design = std::string(kDesign) +
                             "graph(band=summary name=bars x=\"101\" y=\"0\" width=\"80\" height=\"60\" "
                             "graphtype=\"7\" backcolor=\"16777215\" category=\"region\" "
                             "values=\"sum(amount for graph)\")\n"
                             "graph(band=foreground name=pie x=\"0\" y=\"0\" width=\"200\" height=\"100\" "
                             "graphtype=\"3\" category=\"region\" values=\"cnt\")\n";
  ReportObject* report = built(kTwoValues, design, std::string(kHeaders) + "summary(height=60)\n");
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(cells(report->table), (std::vector<Names>{{"East", "10", "1", "-", "-", "7", "2"},
                                                      {"West", "-", "-", "5", "1", "-", "-"}}));
  const HDC screen = GetDC(report->window);
  // Each graph's points as "category=value".
  auto points = [&](ObjectRecord* object) {
    BgrGraph* graph = bgrBuildObjectGraph(report, object, 0, 200, 100, screen);
    if (graph == nullptr) return std::string("<no graph>");
    std::string text;
    for (int32_t p = 1; p <= bgrApiPointCount(graph, 1); ++p)
      text += (text.empty() ? "" : " ") + std::string(bgrApiPointText(graph, 1, p, 0)) + "=" +
              std::to_string(static_cast<int>(bgrApiPointNumber(graph, 1, p, 1)));
    return text;
  };
  // The pixels of the object's graph painted on white.
  auto painted = [&](ObjectRecord* object) {
    std::shared_ptr<Surface> drawn = makeSurface(200, 100, 24, 0xFFFFFF);
    HDC target = createSurfaceDC(drawn, {0, 0}, Region(RECT{0, 0, 200, 100}));
    BgrGraph* graph = bgrBuildObjectGraph(report, object, 0, 200, 100, target);
    if (graph != nullptr) bgrPaintGraph(target, target, 0, 0, 200, 100, graph);
    DeleteDC(target);
    return drawn->pixels;
  };
  std::vector<std::string> summary;
  std::vector<BgrGraphInstance*> instances;
  std::vector<std::vector<uint32_t>> pictures;
  for (ObjectRecord* object : objectsOf(report->summary)) {
    if (object->kind != KIND_GRAPH) continue;
    summary.push_back(std::string(object->name) + ": " + points(object));
    instances.push_back(objectAs<GraphObject>(object)->instances);
    pictures.push_back(painted(object));
    const auto& pixels = pictures.back();
    EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](uint32_t pixel) { return pixel != 0xFFFFFF; }), 200);
  }
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_NE(pictures[0], pictures[1]) << "each copy paints the bars of its own group";
  EXPECT_NE(pictures[1], pictures[2]);
  // Members of another entry's copy keep the template's name.
  EXPECT_EQ(summary, (Names{"bars: East=10 West=0", "bars: East=0 West=5", "bars: East=7 West=0"}));
  std::vector<std::string> foreground;
  for (ObjectRecord* object : objectsOf(report->foreground))
    if (object->kind == KIND_GRAPH) foreground.push_back(std::string(object->name) + ": " + points(object));
  EXPECT_EQ(foreground, (Names{"pie: East=1"})) << "a row without a value gives no point";
  ObjectRecord* designed = objectsOf(report->crosstabReport->summary).front();
  EXPECT_EQ(objectAs<GraphObject>(designed)->instances, nullptr) << "the template builds no graph";
  std::sort(instances.begin(), instances.end());
  EXPECT_EQ(std::adjacent_find(instances.begin(), instances.end()), instances.end());
  ReleaseDC(report->window, screen);
  // A rebuild destroys the copies with their graphs and makes new ones
  // that build again.
  report->crosstabFlags |= CROSSFLAG_REBUILD;
  TableRecord* shown = report->table;
  report->table = report->crosstabSource->table;
  ASSERT_EQ(rfLoadReportStream(report->crosstabSource->fileName, report, "data"), 0);
  EXPECT_EQ(gfCrosstabCalcData(report, shown), 0);
  std::remove(report->crosstabSource->fileName);
  const HDC again = GetDC(report->window);
  ObjectRecord* first = objectsOf(report->summary).front();
  EXPECT_NE(bgrBuildObjectGraph(report, first, 0, 200, 100, again), nullptr);
  ReleaseDC(report->window, again);
}

// Without a window for its template the build makes nothing and frees the
// template it compiled: failing again and again holds no more memory.
TEST_F(CrosstabObjectsTest, ATemplateWithoutAWindowIsFreed) {
  ReportObject* report = built(kTwoValues, kDesign, kHeaders);
  ASSERT_NE(report, nullptr);
  const Names detail = namesOf(report->detail);
  gfCrossGiveUpTemplate(report);
  gfUnregisterClasses(gfCtlInstance());
  std::size_t blocks = 0;
  for (int run = 0; run < 3; ++run) {
    report->crosstabFlags |= CROSSFLAG_REBUILD;
    TableRecord* shown = report->table;
    report->table = report->crosstabSource->table;
    ASSERT_EQ(rfLoadReportStream(report->crosstabSource->fileName, report, "data"), 0);
    gfCrosstabCalcData(report, shown);
    EXPECT_EQ(report->crosstabReport, nullptr) << run;
    if (run == 1) blocks = globalLiveBlockCount();
    if (run == 2) {
      EXPECT_EQ(globalLiveBlockCount(), blocks) << "a template's pool per failed build";
    }
  }
  gfRegisterClasses(gfCtlInstance());
  EXPECT_EQ(namesOf(report->detail), detail) << "the objects of the last build stay";
  std::remove(report->crosstabSource->fileName);
}

}  // namespace
