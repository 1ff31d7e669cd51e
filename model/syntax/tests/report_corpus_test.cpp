// The report sources of testdata/reports/, one per processing style, each
// compiled and its model checked where it matters; and every report there
// compiles, whatever statements and object kinds it uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/row_records.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/tree/expr_tree.h"
#include "model/records/attribute_records.h"
#include "model/records/band_record.h"
#include "model/records/graph_object.h"
#include "model/records/group_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/table_record.h"
#include "model/tests/compile_fixture.h"
#include "model/tests/report_lookup.h"
#include "render/grid/grid_column_table.h"
#include "runtime/values/date_time_value.h"

namespace {

using ReportCorpusTest = CompileTest;

// Integer attributes are kept as compiled expressions, not plain numbers, so a test reads the
// constant through the root. The expression must have an integer root, and a missing attribute is
// a null pointer that must not be passed in.
int integerDefault(const CompiledExpr* value) { return exprRootAs<IntegerRoot>(value)->defaultValue; }

// Compiling to a non-null report is the whole check here; the models are examined in the tests
// below. EXPECT lets the loop go on after a failure, so one run names all the reports that do not
// compile, with their error texts.
TEST_F(ReportCorpusTest, EveryReportCompiles) {
  int reports = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(GF_TESTDATA) + "/reports")) {
    if (entry.path().extension() != ".grf") continue;
    ++reports;
    const std::string name = entry.path().filename().string();
    EXPECT_NE(compile(reportSource(name)), nullptr) << name << ": " << error;
  }
  // Without a floor on the count, an empty directory would pass, because the loop body would never
  // run. Adding reports needs no change here; dropping below eight fails.
  EXPECT_GE(reports, 8);
}

TEST_F(ReportCorpusTest, Sample) {
  ReportObject* report = compiled(reportSource("sample.grf"));
  // ASSERT leaves the test at once, which matters because the lines below dereference the report.
  // Plain value checks use EXPECT and carry on.
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->processing, PROCESSING_GRID);
  EXPECT_STREQ(report->messageTitle, "Orders");
  EXPECT_EQ(report->printCopies, 2);
  // Both bits are masked together and compared with zero, so either one being set fails the check.
  EXPECT_EQ(report->modeFlags & (MODE_PRINT_COLLATE | MODE_GRID_COLUMNMOVE), 0u);
  EXPECT_EQ(report->buttonFlags, BUTTONS_PREVIEW);
  EXPECT_EQ(report->gridColor, 0x00FF0000);
  EXPECT_NE(report->stateFlags & STATE_SELECTED_MOUSE, 0u);
  EXPECT_STREQ(report->pointer->text, "Arrow!");
  ASSERT_NE(report->header->next, nullptr);
  EXPECT_EQ(report->header->next->height, 64);
  // Addresses are compared here, not colour values: the two header bands must point at the same
  // compiled expression. Two separate expressions of equal value would fail.
  EXPECT_EQ(report->header->color, report->header->next->color);
  EXPECT_NE(report->detail->color->tree, nullptr);
  EXPECT_EQ(report->groupCount, 2);
  EXPECT_EQ(report->groups->expressionCount, 1);
  EXPECT_EQ(report->groupHeaderTotal, 136);
  ASSERT_NE(report->gridColumns, nullptr) << "grid reports get their grid column table";
  EXPECT_EQ(report->gridColumns->totalCount, 3) << "the detail band's three column objects";

  const TableRecord* table = report->table;
  // Slots count from zero, so the read of slot 8 below is the last of nine; the count is asserted
  // first to keep that read in range.
  ASSERT_EQ(table->slotCount, 9);
  EXPECT_EQ(table->retrieveMode, RETRIEVE_SELECT);
  EXPECT_EQ(table->argumentReferences->count, 2);
  EXPECT_STREQ(table->updateTable, "orders");
  EXPECT_EQ(table->sort->count, 2);
  EXPECT_STREQ(table->sort->keys[1].root->text, "amount");
  ASSERT_EQ(table->dataRowCount, 10);
  // The slot comes back as an untyped pointer, so the cast has to match the column's storage.
  // 4294967295 is the largest 32-bit unsigned value; read as a signed integer it would appear as
  // -1.
  EXPECT_EQ(*static_cast<const uint32_t*>(rowSlot(table->dataRows[1], 8)), 4294967295u);
  // A slot can yield a null pointer instead of a value, as slot 4 of the second row does, so
  // callers have to test the pointer before they cast and dereference it.
  EXPECT_EQ(rowSlot(table->dataRows[1], 4), nullptr);
  EXPECT_EQ(integerDefault(report->htmlTable->border), 1);
  EXPECT_STREQ(report->htmlTable->styleSheet, "orders.css");
  EXPECT_STREQ(report->sparseNames, "customer_c") << "the column object that shows the customer";
}

TEST_F(ReportCorpusTest, FreeForm) {
  ReportObject* report = compiled(reportSource("freeform.grf"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->processing, PROCESSING_FREE_FORM);
  EXPECT_EQ(report->units, 2);
  EXPECT_EQ(report->printScale, 90);
  EXPECT_EQ(report->detail->heightAutosize, 1);
  EXPECT_NE(report->detail->color->tree, nullptr) << "the colour named a column of the later table";
  EXPECT_EQ(report->table->dataStorage, 1);
  EXPECT_EQ(report->table->retrieveMode, RETRIEVE_UNBOUND);
  // The whole flag word is compared, so an extra flag fails too, unlike the masked checks on
  // modeFlags in the sample report.
  EXPECT_EQ(report->table->flags, TABLEFLAG_RETRIEVE_ASNEEDED);
  EXPECT_EQ(report->groups->expressionCount, 2);
  EXPECT_EQ(report->groups->resetPageCount, 1);
  EXPECT_EQ(report->table->dataRowCount, 3);
  // Grid and crosstab reports have this table and a free-form one does not, so code that reads it
  // must allow for null.
  EXPECT_EQ(report->gridColumns, nullptr);
}

TEST_F(ReportCorpusTest, Grid) {
  ReportObject* report = compiled(reportSource("grid.grf"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->gridColor, -1);
  EXPECT_EQ(report->gridLines, 2);
  EXPECT_EQ(report->rowResize, 1);
  EXPECT_EQ(report->table->retrieveMode, RETRIEVE_PROCEDURE);
  // The stored text ends in a byte of value 1. In C++ a hex escape takes in all the hex digits
  // that follow it, so a character such as "a" or "5" added right after it would change that byte.
  EXPECT_STREQ(report->table->selectText, "1 execute places_by_region \x01");
  EXPECT_EQ(report->table->arguments->items[0].isList, 1);
  EXPECT_EQ(report->table->sort->keys[0].descending, 1);
  EXPECT_NE(report->table->filter->tree, nullptr);
  // Exact comparison works because both sides are the float nearest to 465.3. Against the double
  // 465.3 it would fail, since the float is rounded differently.
  EXPECT_EQ(*static_cast<const float*>(rowSlot(report->table->dataRows[1], 3)), 465.3f);
}

TEST_F(ReportCorpusTest, Label) {
  ReportObject* report = compiled(reportSource("label.grf"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->processing, PROCESSING_LABEL);
  EXPECT_STREQ(report->labelName, "Avery 5160");
  EXPECT_EQ(report->labelColumns, 3);
  EXPECT_EQ(report->labelShape, 3);
  EXPECT_EQ(report->labelSheet, 1);
  EXPECT_EQ(report->printColumnsWidth, 2625);
  // Header bands form a chain through next, and the heights 10, 20 and 30 show its order: the
  // report points at the first and the others follow.
  EXPECT_EQ(report->header->height, 10);
  EXPECT_EQ(report->header->next->height, 20);
  EXPECT_EQ(report->header->next->next->height, 30);
  const auto* stamp = static_cast<const DateTimeValue*>(rowSlot(report->table->dataRows[0], 4));
  EXPECT_EQ(stamp->hour, 0) << "a date in a datetime column is at midnight";
  const auto* sent = static_cast<const DateTimeValue*>(rowSlot(report->table->dataRows[1], 2));
  // The same record type also carries values without a time of day. Their hour holds kNoTimePart,
  // which is distinct from the 0 of midnight above, so the hour must be tested before it is used
  // as a number.
  EXPECT_EQ(sent->hour, kNoTimePart);
}

TEST_F(ReportCorpusTest, Crosstab) {
  ReportObject* report = compiled(reportSource("crosstab.grf"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->processing, PROCESSING_CROSSTAB);
  const TableRecord* table = report->table;
  EXPECT_STREQ(table->oleClientClass, "Sheet");
  EXPECT_STREQ(table->oleClientName, "Sales");
  EXPECT_EQ(table->crosstabData->count, 3);
  EXPECT_EQ(table->columns[3].scale, 18);
  EXPECT_EQ(table->computedColumnCount, 0) << "linking removes the computed column";
  // Four slots are what is left once the computed column is gone, so slot numbers have to be taken
  // from the linked table and not from the source.
  EXPECT_EQ(table->slotCount, 4);
  EXPECT_EQ(table->argumentReferences->count, 5);
  // The references are expected in argument order: reference 0 names argument 0, and so on up to
  // 4.
  for (int index = 0; index < 5; ++index) EXPECT_EQ(table->argumentReferences->items[index].argument, index);
  EXPECT_EQ(report->groups->header->height, 30) << "level 1 first, though declared second";
  ASSERT_NE(report->gridColumns, nullptr);
}

TEST_F(ReportCorpusTest, RichText) {
  ReportObject* report = compiled(reportSource("richtext.grf"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->processing, PROCESSING_RICH_TEXT);
  EXPECT_EQ(report->buttonFlags, BUTTONS_PRINT);
  EXPECT_NE(report->modeFlags & MODE_PRINT_PROMPT, 0u);
  EXPECT_EQ(report->detail->height, 400);
  EXPECT_EQ(report->table->blobColumnCount, 1);
  EXPECT_EQ(report->table->dataRowCount, 2);
}

TEST_F(ReportCorpusTest, Composite) {
  ReportObject* report = compiled(reportSource("composite.grf"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->processing, PROCESSING_COMPOSITE);
  EXPECT_EQ(report->units, 1);
  EXPECT_EQ(report->color, 16777215u);
  // A composite report has no table record at all, so code shared between processing styles cannot
  // dereference it unchecked.
  EXPECT_EQ(report->table, nullptr);
  EXPECT_EQ(integerDefault(report->htmlTable->width), 640);
  EXPECT_EQ(report->htmlTable->generateCss, nullptr) << "only the attributes given are stored";
  EXPECT_EQ(report->summary->height, 100);
}

TEST_F(ReportCorpusTest, ObjectsOfEveryKind) {
  ReportObject* report = compiled(reportSource("objects.grf"));
  ASSERT_NE(report, nullptr);
  // The loop runs over the kind numbers themselves, so a newly added kind fails here until the
  // report source contains an object of it.
  for (int16_t kind = 0; kind < OBJECT_KIND_COUNT; ++kind) {
    // The crosstab kind is left out here; its definition object is checked in CrosstabObjects.
    if (kind != KIND_CROSSTAB) {
      EXPECT_FALSE(objectsOfKind(report, kind).empty()) << "kind " << kind;
    }
  }
  const TableRecord* table = report->table;
  ASSERT_EQ(table->slotCount, 10) << "the two computed columns left the table";
  EXPECT_STREQ(table->columns[2].name, "label");
  EXPECT_STREQ(table->columns[9].name, "photo");
  const std::vector<ObjectRecord*> detail = bandObjects(report->detail);
  // The size is asserted because the checks below index up to 10, the last of eleven objects.
  ASSERT_EQ(detail.size(), 11u);
  EXPECT_EQ(detail[1]->kind, KIND_COMPUTE) << "the column showing a computed column";
  EXPECT_EQ(objectAs<ColumnObject>(detail[2])->columnId, 2);
  EXPECT_EQ(objectAs<ColumnObject>(detail[8])->columnId, 8);
  EXPECT_EQ(detail[9]->kind, KIND_COMPUTE);
  // Ids are those in force after the computed columns have left: the blob's 9 is the last of the
  // ten remaining slots, where "photo" stands.
  EXPECT_EQ(objectAs<TableBlobObject>(detail[10])->columnId, 9);
  // The mask isolates the style code, so other bits in the same word do not disturb the
  // comparison.
  EXPECT_EQ(objectAs<ColumnObject>(detail[2])->editStyle & EDITSTYLE_CODE_MASK, EDITSTYLE_DDLB);
  auto* chart = named<GraphObject>(report, "chart");
  EXPECT_STREQ(chart->titleText.font.face->text, "Arial");
  // The two marks bracket the aggregates that belong to this object, and their difference is how
  // many there are. Testing the difference keeps the check independent of aggregates that come
  // earlier.
  EXPECT_EQ(chart->aggregatesAfter - chart->aggregatesBefore, 1);
  EXPECT_EQ(named<TextObject>(report, "title")->font, named<TextObject>(report, "subtitle")->font);
}

TEST_F(ReportCorpusTest, GridObjects) {
  ReportObject* report = compiled(reportSource("grid_objects.grf"));
  ASSERT_NE(report, nullptr);
  ASSERT_NE(report->gridColumns, nullptr);
  ASSERT_EQ(report->gridColumns->totalCount, 4);
  // The table entry must refer to the very object found by name, not to a copy of it.
  EXPECT_EQ(report->gridColumns->columns[2].column, objectNamed(report, "density"));
  // Aggregates are kept in separate lists for the table, the groups and the objects: 2, 1 and 1
  // here. One filed in the wrong list would upset two of these counts.
  EXPECT_EQ(report->table->aggregates->count, 2);
  EXPECT_EQ(report->groups->aggregates->count, 1);
  EXPECT_EQ(report->objectAggregates->count, 1);
}

TEST_F(ReportCorpusTest, CrosstabObjects) {
  ReportObject* report = compiled(reportSource("crosstab_objects.grf"));
  ASSERT_NE(report, nullptr);
  const TableRecord* table = report->table;
  ASSERT_EQ(table->slotCount, 4);
  EXPECT_STREQ(table->columns[3].name, "total");
  auto* share = named<ComputeObject>(report, "share_shown");
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->expression->head.type, ROOT_NUMBER) << "the computed column's value of any type";
  // The definition is reached as the first object of the foreground band, so an object placed
  // ahead of it there would break this lookup.
  auto* definition = objectAs<CrosstabDefinition>(report->foreground->firstObject);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->aggregatesAfter - definition->aggregatesBefore, 1);
}

TEST_F(ReportCorpusTest, NestedObjects) {
  ReportObject* report = compiled(reportSource("nested_objects.grf"));
  ASSERT_NE(report, nullptr);
  // Numbers are not unique across the report: "banner", "orders" and "totals" all have 1, so a
  // number alone does not identify a nested report.
  EXPECT_EQ(named<NestedReportObject>(report, "banner")->number, 1);
  EXPECT_EQ(named<NestedReportObject>(report, "orders")->number, 1);
  EXPECT_EQ(named<NestedReportObject>(report, "payments")->number, 2);
  EXPECT_EQ(named<NestedReportObject>(report, "totals")->number, 1);
  EXPECT_EQ(named<NestedReportObject>(report, "orders")->nestArguments->count, 2);
  // No arguments means a null list, not an empty one, so the pointer has to be tested before its
  // count is read.
  EXPECT_EQ(named<NestedReportObject>(report, "totals")->nestArguments, nullptr);
  EXPECT_EQ(named<NestedReportObject>(report, "payments")->flags, NESTFLAG_NEWPAGE) << "composite: no trailing footer";
}

TEST_F(ReportCorpusTest, RichTextObjects) {
  ReportObject* report = compiled(reportSource("richtext_objects.grf"));
  ASSERT_NE(report, nullptr);
  // The position is an expression pointer and may be null, so it cannot be read without a check.
  EXPECT_EQ(named<ComputeObject>(report, "greeting")->x, nullptr);
  EXPECT_EQ(objectsOfKind(report, KIND_TABLEBLOB).size(), 1u);
  EXPECT_EQ(objectsOfKind(report, KIND_OLE).size(), 1u);
}

}  // namespace
