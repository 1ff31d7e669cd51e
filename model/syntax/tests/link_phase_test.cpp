// The link phase: computed columns become compute objects wherever they
// stand among the columns, forward references and late formats resolve,
// aggregates share their slots, dependencies reach the lists their
// references call for, and grid and crosstab reports are finished.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/row_records.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/dependencies/dependencies.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/tree_children.h"
#include "model/records/band_record.h"
#include "model/records/graph_object.h"
#include "model/records/group_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/tests/compile_fixture.h"
#include "model/tests/report_lookup.h"
#include "render/grid/grid_column_table.h"

namespace {

using LinkPhaseTest = CompileTest;

// Visits a node before its children and appends matches to found without clearing it, so several
// calls can collect into one vector. The type must match exactly. A null node ends the descent,
// which lets callers pass a missing value. The callback receives the child slot by reference but
// merely reads it.
void collectNodes(ExprNode* node, uint16_t type, std::vector<ExprNode*>& found) {
  if (node == nullptr) return;
  if (node->type == type) found.push_back(node);
  exprForEachChildSlot(node, [&](ExprNode*& child) { collectNodes(child, type, found); });
}

// The columns the column references of a value read, in tree order.
std::vector<int16_t> columnsRead(CompiledExpr* value) {
  std::vector<ExprNode*> nodes;
  // Makes one pass over the tree for each column reference type, relying on the types from NUMBER
  // to DATETIME having consecutive values. References of different types therefore come out
  // grouped by type, and tree order holds within one type. Keep that in mind when writing an
  // expected list for a mixed expression.
  for (uint16_t type = NODE_COLUMN_NUMBER; type <= NODE_COLUMN_DATETIME; ++type) {
    collectNodes(value != nullptr ? &value->head : nullptr, type, nodes);
  }
  std::vector<int16_t> columns;
  for (ExprNode* node : nodes) columns.push_back(exprAs<ColumnRefNode>(node)->column);
  return columns;
}

// Ordinary aggregates and cumulative sums refer to their slots through different node types, and
// both are read as SlotRefNode. The default collects the ordinary ones; pass
// NODE_CUMSUM_SLOT_REFERENCE for the others. A null value gives an empty result.
std::vector<SlotRefNode*> slotReferences(CompiledExpr* value, uint16_t type = NODE_SLOT_REFERENCE) {
  std::vector<ExprNode*> nodes;
  collectNodes(value != nullptr ? &value->head : nullptr, type, nodes);
  std::vector<SlotRefNode*> references;
  for (ExprNode* node : nodes) references.push_back(exprAs<SlotRefNode>(node));
  return references;
}

// Keeps list order and repeats, so comparing with a vector of one object proves that the object is
// registered once and that nothing else is in the list.
std::vector<const ObjectRecord*> dependents(const ExprDependency* list) {
  std::vector<const ObjectRecord*> objects;
  for (; list != nullptr; list = list->next) objects.push_back(list->object);
  return objects;
}

// Returns the first node for the object, or null if it is not registered. Further nodes for the
// same object stay unseen, so duplicates have to be counted separately.
const ExprDependency* nodeOf(const ExprDependency* list, const ObjectRecord* object) {
  for (; list != nullptr; list = list->next) {
    if (list->object == object) return list;
  }
  return nullptr;
}

// For values with an IntegerRoot, such as positions and colours. The root is dereferenced at once,
// so the value must exist.
int32_t defaultOf(const CompiledExpr* value) { return exprRootAs<IntegerRoot>(value)->defaultValue; }

// In the source, price and qty are columns 1 and 2, and the computed columns gross and tag are 3
// and 4. The column statements come in the order 1, 3, 2, 4, so one replaced object stands between
// ordinary columns and the other at the end of the band.
TEST_F(LinkPhaseTest, ComputedColumnsDeclaredLastBecomeComputeObjectsNumberedAfterTheComputeStatements) {
  ReportObject* report = compiled(release6(
      "table(column=(type=number name=price dbname=\"p.price\") column=(type=long name=qty dbname=\"p.qty\")\r\n"
      "      column=(name=gross compute=\"price * qty\") column=(name=tag compute=\"string(qty)\"))\r\n"
      "compute(band=summary name=first x=\"0\" y=\"0\" width=\"10\" height=\"10\" expression=\"1\")\r\n"
      "column(id=1 x=\"0\" y=\"0\" width=\"40\" height=\"16\")\r\n"
      "column(id=3 name=gross_shown x=\"50\" y=\"0\" width=\"40\" height=\"16\" color=\"255\" format=\"0.00\")\r\n"
      "column(id=2 x=\"100\" y=\"0\" width=\"40\" height=\"16\")\r\n"
      "column(id=4 x=\"150\" y=\"0\" width=\"40\" height=\"16\")\r\n"
      "compute(band=summary name=second x=\"0\" y=\"20\" width=\"10\" height=\"10\" expression=\"2\")\r\n"));
  ASSERT_NE(report, nullptr);
  TableRecord* table = report->table;
  // Two data columns plus the slot 0 that columns do not use, since they are numbered from 1. The
  // computed columns no longer take up slots.
  EXPECT_EQ(table->slotCount, 3);
  EXPECT_EQ(table->slotCountCopy, 3);
  EXPECT_EQ(table->computedColumnCount, 0);
  EXPECT_STREQ(table->columns[1].name, "price");
  EXPECT_STREQ(table->columns[2].name, "qty");
  const std::vector<ObjectRecord*> detail = bandObjects(report->detail);
  ASSERT_EQ(detail.size(), 4u);
  // The compute objects take exactly the places of the column objects they replace, at positions 1
  // and 3.
  EXPECT_EQ(detail[0]->kind, KIND_COLUMN);
  EXPECT_EQ(detail[2]->kind, KIND_COLUMN);
  auto* gross = objectAs<ComputeObject>(detail[1]);
  auto* tag = objectAs<ComputeObject>(detail[3]);
  ASSERT_NE(gross, nullptr);
  ASSERT_NE(tag, nullptr);
  // The name given in the column statement wins over the one in the table. The statement for tag
  // has no name, so the table's name remains.
  EXPECT_STREQ(gross->head.name, "gross_shown");
  EXPECT_STREQ(tag->head.name, "tag");
  // The compute statements are numbered first, 1001 and 1002, even though the second follows the
  // column statements in the source. The converted columns then continue with 1003 and 1004.
  EXPECT_EQ(named<ComputeObject>(report, "first")->computeNumber, 1001);
  EXPECT_EQ(named<ComputeObject>(report, "second")->computeNumber, 1002);
  EXPECT_EQ(gross->computeNumber, 1003);
  EXPECT_EQ(tag->computeNumber, 1004);
  EXPECT_EQ(report->lastComputeNumber, 1004);
  // Position, colour and format come from the column statement and must survive the change of
  // object kind.
  EXPECT_EQ(defaultOf(gross->x), 50);
  EXPECT_EQ(defaultOf(gross->color), 255);
  EXPECT_STREQ(gross->format->text, "0.00");
  EXPECT_EQ(gross->head.band, report->detail);
  // The new object has to be linked in both directions, and the band's last pointer has to move to
  // it when the replaced object was the last one, as with tag below.
  EXPECT_EQ(gross->head.previous, detail[0]);
  EXPECT_EQ(gross->head.next, detail[2]);
  EXPECT_EQ(report->detail->lastObject, &tag->head);
  EXPECT_EQ(gross->expression->head.type, ROOT_NUMBER);
  EXPECT_EQ(columnsRead(gross->expression), (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(tag->expression->head.type, ROOT_STRING);
}

// The source numbers are a 1, twice 2, b 3, label 4, d 5, photo 6. Once the computed columns are
// gone they are a 1, b 2, d 3, photo 4. Whatever holds a column number has to follow: objects,
// keys, expressions, the filter and the data rows.
TEST_F(LinkPhaseTest, ComputedColumnsBetweenOrdinaryColumnsLeaveEveryColumnNumberRight) {
  ReportObject* report = compiled(release6(
      "compute(band=summary name=early x=\"0\" y=\"0\" width=\"10\" height=\"10\" expression=\"b + d\")\r\n"
      "table(column=(type=number name=a dbname=\"t.a\")\r\n"
      "      column=(name=twice compute=\"b * 2\")\r\n"
      "      column=(type=number name=b dbname=\"t.b\")\r\n"
      "      column=(name=label compute=\"string(d)\")\r\n"
      "      column=(type=number name=d dbname=\"t.d\" key=yes)\r\n"
      "      column=(type=blob name=photo dbname=\"t.photo\")\r\n"
      "      filter=\"d > 0\")\r\n"
      "column(id=1 x=\"0\" y=\"0\" width=\"40\" height=\"16\")\r\n"
      "column(id=2 x=\"50\" y=\"0\" width=\"40\" height=\"16\")\r\n"
      "column(id=3 x=\"100\" y=\"0\" width=\"40\" height=\"16\" color=\"0~tif(d > 1, 255, 0)\")\r\n"
      "column(id=4 x=\"150\" y=\"0\" width=\"40\" height=\"16\")\r\n"
      "column(id=5 x=\"200\" y=\"0\" width=\"40\" height=\"16\")\r\n"
      "tableblob(band=detail id=6 x=\"250\" y=\"0\" width=\"40\" height=\"40\" table=\"t\" keyclause=\"a = 1\"\r\n"
      "          clientname=\"'photo'\" oleclass=\"Paint.Picture\")\r\n"
      "compute(band=summary name=late x=\"0\" y=\"20\" width=\"10\" height=\"10\" expression=\"a + d\")\r\n"
      "data(1, 2, 3, 4, 5, 6)\r\n"));
  ASSERT_NE(report, nullptr);
  TableRecord* table = report->table;
  ASSERT_EQ(table->slotCount, 5);
  // Slot 0 has no column, so the first name is a placeholder and the loop starts at 1.
  const char* names[] = {nullptr, "a", "b", "d", "photo"};
  for (int16_t column = 1; column < 5; ++column) {
    EXPECT_STREQ(table->columns[column].name, names[column]);
    EXPECT_EQ(table->columns[column].id, column);
  }
  ASSERT_NE(table->keyColumns, nullptr);
  ASSERT_EQ(table->keyColumns->count, 1);
  // The key is d, declared as the fifth column and now the third.
  EXPECT_EQ(table->keyColumns->columns[0], 3);
  const std::vector<ObjectRecord*> detail = bandObjects(report->detail);
  ASSERT_EQ(detail.size(), 6u);
  // The statements said id 1, 3 and 5 for these three columns and 6 for the blob; the objects must
  // now hold 1, 2, 3 and 4.
  EXPECT_EQ(objectAs<ColumnObject>(detail[0])->columnId, 1);
  EXPECT_EQ(objectAs<ColumnObject>(detail[2])->columnId, 2);
  EXPECT_EQ(objectAs<ColumnObject>(detail[4])->columnId, 3);
  EXPECT_EQ(objectAs<TableBlobObject>(detail[5])->columnId, 4);
  // The link from the column back to its object must also sit at the new number.
  EXPECT_EQ(table->columns[4].object, detail[5]);
  EXPECT_EQ(columnsRead(objectAs<ComputeObject>(detail[1])->expression), (std::vector<int16_t>{2}));
  EXPECT_EQ(columnsRead(objectAs<ComputeObject>(detail[3])->expression), (std::vector<int16_t>{3}));
  // The condition in the colour value reads d, so expressions inside object properties are
  // renumbered too and not just those of compute objects.
  EXPECT_EQ(columnsRead(objectAs<ColumnObject>(detail[2])->color), (std::vector<int16_t>{3}));
  // One compute stands before the table statement and the other after it. Both must end up with
  // the final numbers: b + d reads 2 and 3, a + d reads 1 and 3.
  EXPECT_EQ(columnsRead(named<ComputeObject>(report, "early")->expression), (std::vector<int16_t>{2, 3}));
  EXPECT_EQ(columnsRead(named<ComputeObject>(report, "late")->expression), (std::vector<int16_t>{1, 3}));
  EXPECT_EQ(columnsRead(table->filter), (std::vector<int16_t>{3}));
  // The six values fill two rows of three, because neither the computed columns nor the blob take
  // a value from the data statement. Row 0 has b = 2 and d = 3, and row 1 starts with a = 4.
  ASSERT_EQ(table->dataRowCount, 2);
  EXPECT_EQ(*static_cast<double*>(rowSlot(table->dataRows[0], 2)), 2.0);
  EXPECT_EQ(*static_cast<double*>(rowSlot(table->dataRows[0], 3)), 3.0);
  EXPECT_EQ(*static_cast<double*>(rowSlot(table->dataRows[1], 1)), 4.0);
  // The last column is 4, so asking for slot 5 gives null.
  EXPECT_EQ(rowSlot(table->dataRows[0], 5), nullptr);
}

// A blob or computed column declared first keeps every later column within
// reach of expressions, of GROUP BY numbers and of sort texts.
TEST_F(LinkPhaseTest, ColumnsAfterABlobOrComputedColumnStayReachable) {
  // Runs the same report twice, with a blob and with a computed column in first place. Uses
  // compile instead of compiled so that a failure can be reported together with the variant and
  // the error text.
  for (const char* first : {"column=(type=blob name=photo dbname=\"t.photo\")", "column=(name=twice compute=\"qty * 2\")"}) {
    ReportObject* report = compile(release6(
        "table(" + std::string(first) + "\r\n"
        "      column=(type=char(10) name=city dbname=\"t.city\")\r\n"
        "      column=(type=number name=qty dbname=\"t.qty\")\r\n"
        "      sort=\"upper(city) A, qty D\" filter=\"qty > 0\")\r\n"
        "group(level=1 by=(3 \"city\"))\r\n"
        "compute(band=detail name=total x=\"0\" y=\"0\" width=\"10\" height=\"10\" expression=\"qty * 2\")\r\n"));
    ASSERT_NE(report, nullptr) << first << ": " << error;
    // The blob keeps its place, so city is 2 and qty is 3. The computed column is taken out, so
    // city is 1 and qty is 2. The shift of 1 or 0 covers this difference in the checks below.
    const int16_t shift = report->table->columns[1].type == DATATYPE_BLOB ? 1 : 0;
    EXPECT_EQ(columnsRead(named<ComputeObject>(report, "total")->expression), (std::vector<int16_t>{int16_t(2 + shift)}))
        << first;
    ASSERT_EQ(report->groups->expressionCount, 2);
    // The number 3 in the group statement counts columns as declared and means qty in both
    // variants, even when qty ends up as column 2. The second grouping value is given by name.
    EXPECT_EQ(columnsRead(report->groups->expressions[0]), (std::vector<int16_t>{int16_t(2 + shift)})) << first;
    EXPECT_EQ(columnsRead(report->groups->expressions[1]), (std::vector<int16_t>{int16_t(1 + shift)})) << first;
    EXPECT_EQ(columnsRead(report->table->filter), (std::vector<int16_t>{int16_t(2 + shift)})) << first;
    ASSERT_NE(report->table->sort, nullptr);
    ASSERT_EQ(report->table->sort->count, 2) << first;
    // The first sort key is upper(city), so a column inside a function call must be found as well.
    EXPECT_EQ(columnsRead(report->table->sort->keys[0].root), (std::vector<int16_t>{int16_t(1 + shift)})) << first;
  }
  // The counterpart: here the number 1 names the blob itself, and compiling must fail.
  EXPECT_EQ(compile(release6("table(column=(type=blob name=photo dbname=\"p\") column=(type=long name=n dbname=\"n\"))\r\n"
                             "group(level=1 by=(1))\r\n")),
            nullptr)
      << "a blob column is no grouping value";
}

// Both computes come before the table statement, so neither the columns nor the types of the
// results are known when they are read. Type, default value and format can be settled only after
// the table is there.
TEST_F(LinkPhaseTest, ForwardReferencesAndLateFormatsResolve) {
  ReportObject* report = compiled(release6(
      "compute(band=detail name=ahead x=\"0\" y=\"0\" width=\"10\" height=\"10\" expression=\"price * 2\")\r\n"
      "compute(band=detail name=when x=\"0\" y=\"0\" width=\"10\" height=\"10\" expression=\"shipped\")\r\n"
      "table(column=(type=number name=price dbname=\"t.price\") column=(type=time name=shipped dbname=\"t.s\"))\r\n"));
  ASSERT_NE(report, nullptr);
  auto* ahead = named<ComputeObject>(report, "ahead");
  EXPECT_EQ(ahead->expression->head.type, ROOT_NUMBER);
  // The default has to match the type found late: the null value for numbers.
  EXPECT_EQ(exprRootAs<NumberRoot>(ahead->expression)->defaultValue, EXPR_NULL_NUMBER);
  EXPECT_EQ(columnsRead(ahead->expression), (std::vector<int16_t>{1}));
  EXPECT_STREQ(ahead->format->text, "[general]");
  // Neither statement gives a format. The format takes the type of its expression, number for
  // price * 2 and time for shipped.
  EXPECT_EQ(exprRootAs<FormatRoot>(ahead->format)->columnType, DATATYPE_NUMBER);
  EXPECT_EQ(exprRootAs<FormatRoot>(named<ComputeObject>(report, "when")->format)->columnType, DATATYPE_TIME);
}

// The summary fields probe sharing across the whole report, while the trailer and detail fields
// probe it within group 1, where cumulative sums are involved.
TEST_F(LinkPhaseTest, EqualAggregatesShareASlotAndCumulativeSumsShareNothing) {
  ReportObject* report = compiled(release6(
      "table(column=(type=number name=salary dbname=\"e.salary\") column=(type=char(9) name=dept dbname=\"e.dept\"))\r\n"
      "group(level=1 by=(2))\r\n"
      "compute(band=summary name=total x=\"0\" y=\"0\" width=\"9\" height=\"9\" expression=\"sum(salary for all)\")\r\n"
      "compute(band=summary name=again x=\"0\" y=\"0\" width=\"9\" height=\"9\" expression=\"sum(salary for all) / 2\")\r\n"
      "compute(band=summary name=scaled x=\"0\" y=\"0\" width=\"9\" height=\"9\" expression=\"sum(salary * 1 for all)\")\r\n"
      "compute(band=summary name=percent x=\"0\" y=\"0\" width=\"9\" height=\"9\" expression=\"percent(salary for all)\")\r\n"
      "compute(band=trailer.1 name=dept_total x=\"0\" y=\"0\" width=\"9\" height=\"9\" "
      "expression=\"sum(salary for group 1)\")\r\n"
      "compute(band=detail name=running x=\"0\" y=\"0\" width=\"9\" height=\"9\" "
      "expression=\"cumulativesum(salary for group 1) + cumulativesum(salary for group 1) + sum(salary for group 1)\")\r\n"));
  ASSERT_NE(report, nullptr);
  const AggregateList* all = report->table->aggregates;
  ASSERT_NE(all, nullptr);
  // Four fields use aggregates for all rows, yet two slots are enough: total, again and percent
  // share one, and scaled has its own.
  EXPECT_EQ(all->count, 2);
  const auto total = slotReferences(named<ComputeObject>(report, "total")->expression);
  const auto again = slotReferences(named<ComputeObject>(report, "again")->expression);
  const auto scaled = slotReferences(named<ComputeObject>(report, "scaled")->expression);
  ASSERT_EQ(total.size(), 1u);
  ASSERT_EQ(again.size(), 1u);
  ASSERT_EQ(scaled.size(), 1u);
  EXPECT_EQ(total[0]->slot, again[0]->slot);
  // salary * 1 has the same value as salary but is a different expression, and sharing goes by the
  // expression.
  EXPECT_NE(total[0]->slot, scaled[0]->slot);
  EXPECT_EQ(total[0]->range, AGG_RANGE_ALL);
  // A PERCENT reads its argument twice: sharing the sum's slot must leave
  // the argument to the division.
  CompiledExpr* percent = named<ComputeObject>(report, "percent")->expression;
  const auto percentSlots = slotReferences(percent);
  ASSERT_EQ(percentSlots.size(), 1u);
  EXPECT_EQ(percentSlots[0]->slot, total[0]->slot);
  // The salary reference must still be in the tree beside the slot reference, since the division
  // needs the value of the current row.
  EXPECT_EQ(columnsRead(percent), (std::vector<int16_t>{1}));
  // The detail band links first: once a cumulative sum is in the group's
  // list, no later aggregate shares a slot with an earlier one.
  const AggregateList* group = report->groups->aggregates;
  ASSERT_NE(group, nullptr);
  CompiledExpr* running = named<ComputeObject>(report, "running")->expression;
  const auto cumulative = slotReferences(running, NODE_CUMSUM_SLOT_REFERENCE);
  ASSERT_EQ(cumulative.size(), 2u);
  // The two cumulative sums are written identically and still get slots 0 and 1.
  EXPECT_EQ(cumulative[0]->slot, 0);
  EXPECT_EQ(cumulative[1]->slot, 1);
  // The plain sum in the same expression follows in slot 2. The equal sum in the trailer, linked
  // later, gets slot 3 of its own, which makes four in total.
  EXPECT_EQ(slotReferences(running)[0]->slot, 2);
  EXPECT_EQ(slotReferences(named<ComputeObject>(report, "dept_total")->expression)[0]->slot, 3);
  EXPECT_EQ(group->count, 4);
  // Stays 1 with two cumulative sums in the list, so it marks their presence and does not count
  // them.
  EXPECT_EQ(group->cumulative, 1);
}

TEST_F(LinkPhaseTest, GraphValuesAreLinkedBetweenTheirMarkers) {
  ReportObject* report = compiled(release6(
      "table(column=(type=number name=sales dbname=\"s.sales\") column=(type=char(9) name=region dbname=\"s.r\"))\r\n"
      "graph(band=summary name=first x=\"0\" y=\"0\" width=\"90\" height=\"90\" category=\"region\" "
      "values=\"sum(sales for graph)\")\r\n"
      "graph(band=summary name=second x=\"0\" y=\"0\" width=\"90\" height=\"90\" category=\"region\" "
      "values=\"sum(sales for graph), count(sales for graph)\")\r\n"));
  ASSERT_NE(report, nullptr);
  auto* first = named<GraphObject>(report, "first");
  auto* second = named<GraphObject>(report, "second");
  // Before and after are the sizes of the report's object aggregate list around the linking of a
  // graph. The first graph owns entry 0, the second entries 1 and 2; the upper marker is
  // exclusive.
  EXPECT_EQ(first->aggregatesBefore, 0);
  EXPECT_EQ(first->aggregatesAfter, 1);
  EXPECT_EQ(second->aggregatesBefore, 1);
  EXPECT_EQ(second->aggregatesAfter, 3);
  // Both graphs contain sum(sales for graph), but it is stored once for each of them, so that a
  // graph's aggregates lie together between its markers.
  EXPECT_EQ(report->objectAggregates->count, 3);
  EXPECT_TRUE((report->stateFlags & STATE_HAS_GRAPHS) != 0);
}

// Each object has one kind of reference, so that a node in the wrong list can be traced to its
// cause: a column of the same row, a column of another row, a column read outside the detail band,
// the clock, the current row and the row count.
TEST_F(LinkPhaseTest, DependenciesReachTheListsTheirReferencesCallFor) {
  ReportObject* report = compiled(release6(
      "table(column=(type=number name=x dbname=\"t.x\") column=(type=number name=y dbname=\"t.y\"))\r\n"
      "compute(band=detail name=plain x=\"0\" y=\"0\" width=\"9\" height=\"9\" expression=\"x + 1\")\r\n"
      "compute(band=detail name=previous x=\"0\" y=\"0\" width=\"9\" height=\"9\" expression=\"x[-1]\")\r\n"
      "text(band=header name=heading x=\"0\" y=\"0\" width=\"9\" height=\"9\" text=\"~tstring(y)\")\r\n"
      "compute(band=footer name=clock x=\"0\" y=\"0\" width=\"9\" height=\"9\" expression=\"today()\")\r\n"
      "compute(band=detail name=marker x=\"0\" y=\"0\" width=\"9\" height=\"9\" expression=\"currentrow()\")\r\n"
      "compute(band=summary name=rows x=\"0\" y=\"0\" width=\"9\" height=\"9\" expression=\"rowcount()\")\r\n"
      "column(id=1 name=shown x=\"0\" y=\"0\" width=\"9\" height=\"9\")\r\n"));
  ASSERT_NE(report, nullptr);
  TableRecord* table = report->table;
  const ExprDependency* xList = table->columns[1].dependents;
  ASSERT_NE(nodeOf(xList, objectNamed(report, "plain")), nullptr);
  // Reading the same row needs no flag. The reference x[-1] must be marked, because a change of x
  // in one row affects the object in a different row.
  EXPECT_EQ(nodeOf(xList, objectNamed(report, "plain"))->flags, 0);
  EXPECT_EQ(nodeOf(xList, objectNamed(report, "previous"))->flags, DEPENDENCY_OTHER_ROW);
  // A column object depends on the column it shows, without any expression.
  EXPECT_NE(nodeOf(xList, objectNamed(report, "shown")), nullptr);
  // The heading sits in the header band and reads y, so it appears both in the list of y and in
  // that of the band rows. The exact comparison shows that the detail objects, which read x, are
  // not in the latter.
  EXPECT_EQ(dependents(table->columns[2].dependents), (std::vector<const ObjectRecord*>{objectNamed(report, "heading")}));
  EXPECT_EQ(dependents(report->bandRowsDependents), (std::vector<const ObjectRecord*>{objectNamed(report, "heading")}));
  EXPECT_EQ(dependents(report->clockDependents), (std::vector<const ObjectRecord*>{objectNamed(report, "clock")}));
  EXPECT_EQ(dependents(report->currentRowDependents), (std::vector<const ObjectRecord*>{objectNamed(report, "marker")}));
  EXPECT_EQ(dependents(table->rowCountDependents), (std::vector<const ObjectRecord*>{objectNamed(report, "rows")}));
  // nodeOf stops at the first match, so the nodes are counted here to show that the object was not
  // registered twice.
  int plainNodes = 0;
  for (const ExprDependency* node = xList; node != nullptr; node = node->next) {
    plainNodes += node->object == objectNamed(report, "plain") ? 1 : 0;
  }
  EXPECT_EQ(plainNodes, 1);
}

// Field one reads x and two, field two reads y and one. Following the references without
// remembering where one has been would never end.
TEST_F(LinkPhaseTest, ComputeFieldsThatNameEachOtherDoNotLoopWhileRegistering) {
  ReportObject* report = compiled(release6(
      "table(column=(type=number name=x dbname=\"t.x\") column=(type=number name=y dbname=\"t.y\"))\r\n"
      "compute(band=detail name=one x=\"0\" y=\"0\" width=\"9\" height=\"9\" expression=\"x + two\")\r\n"
      "compute(band=detail name=two x=\"0\" y=\"0\" width=\"9\" height=\"9\" expression=\"y + one\")\r\n"));
  ASSERT_NE(report, nullptr);
  const ObjectRecord* one = objectNamed(report, "one");
  const ObjectRecord* two = objectNamed(report, "two");
  // Two does not read x itself; it depends on x through one. The same holds the other way round
  // for y, so indirect dependencies are registered despite the cycle.
  EXPECT_NE(nodeOf(report->table->columns[1].dependents, two), nullptr);
  EXPECT_NE(nodeOf(report->table->columns[2].dependents, one), nullptr);
}

// Two names for two columns rename both. A single name for two columns changes nothing.
TEST_F(LinkPhaseTest, CrosstabSourceNamesRenameTheColumnsOnlyWhenTheyMatchInNumber) {
  const std::string table =
      "gridform(processing=4)\r\n"
      "table(column=(type=char(9) name=a dbname=\"t.a\") column=(type=number name=b dbname=\"t.b\"))\r\n";
  // The crosstab's own expressions still use the old names a and b here, and must compile although
  // the columns are renamed.
  ReportObject* renamed =
      compiled(release6(table + "crosstab(band=foreground columns=\"a\" rows=\"a\" values=\"sum(b for crosstab)\" "
                                "sourcenames=\"region, amount\")\r\n"));
  ASSERT_NE(renamed, nullptr);
  EXPECT_STREQ(renamed->table->columns[1].name, "region");
  EXPECT_STREQ(renamed->table->columns[2].name, "amount");
  auto* definition = objectAs<CrosstabDefinition>(renamed->foreground->firstObject);
  ASSERT_NE(definition, nullptr);
  // The difference of the markers is the number of aggregates the definition brought in, here the
  // one sum.
  EXPECT_EQ(definition->aggregatesAfter - definition->aggregatesBefore, 1);
  ReportObject* kept = compiled(release6(table + "crosstab(band=foreground sourcenames=\"region\")\r\n"));
  ASSERT_NE(kept, nullptr);
  EXPECT_STREQ(kept->table->columns[1].name, "a");
}

// The reverse of the case above: all expressions use the new names, which no column in the table
// statement has. They can be resolved only after the renaming, so it must come before they are
// compiled for good.
TEST_F(LinkPhaseTest, ValuesNamingTheCrosstabSourceNamesCompileOnceTheColumnsAreRenamed) {
  ReportObject* report = compiled(release6(
      "gridform(processing=4)\r\n"
      "table(column=(type=char(9) name=a dbname=\"t.a\") column=(type=number name=b dbname=\"t.b\"))\r\n"
      "crosstab(band=foreground columns=\"region\" rows=\"region\" values=\"sum(amount for crosstab)\" "
      "sourcenames=\"region, amount\")\r\n"
      "column(id=1 x=\"0\" y=\"0\" width=\"50\" height=\"16\" color=\"0~tif(region = 'x', 255, 0)\")\r\n"
      "compute(band=detail name=twice x=\"60\" y=\"0\" width=\"50\" height=\"16\" expression=\"amount * 2\")\r\n"));
  ASSERT_NE(report, nullptr) << error;
  auto* definition = objectAs<CrosstabDefinition>(report->foreground->firstObject);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(exprRootAs<ExprListRoot>(definition->columns)->count, 1);
  EXPECT_EQ(exprRootAs<ExprListRoot>(definition->values)->count, 1);
  EXPECT_EQ(definition->aggregatesAfter - definition->aggregatesBefore, 1);
  CompiledExpr* twice = named<ComputeObject>(report, "twice")->expression;
  EXPECT_EQ(twice->head.type, ROOT_NUMBER);
  // amount is the new name of b, so the reference leads to column 2, and the dependency below must
  // be in that column's list.
  EXPECT_EQ(columnsRead(twice), (std::vector<int16_t>{2}));
  EXPECT_NE(nodeOf(report->table->columns[2].dependents, objectNamed(report, "twice")), nullptr);
  // The object is still found under "a": the table column was renamed, the column object was not.
  // The tree shows that the condition naming region was compiled.
  const CompiledExpr* color = objectAs<ColumnObject>(objectNamed(report, "a"))->color;
  EXPECT_NE(color->tree, nullptr);
}

// The statements come in the order id 2, compute, id 1, with x at 120, 60 and 0. The column table
// must follow x from left to right: id 1, the compute, id 2.
TEST_F(LinkPhaseTest, GridReportHasItsColumnTableRightAfterCompiling) {
  ReportObject* report = compiled(release6(
      "gridform(processing=1)\r\n"
      "table(column=(type=number name=a dbname=\"t.a\") column=(type=number name=b dbname=\"t.b\"))\r\n"
      "column(id=2 x=\"120\" y=\"0\" width=\"50\" height=\"16\")\r\n"
      "compute(band=detail name=sum_ab x=\"60\" y=\"0\" width=\"50\" height=\"16\" expression=\"a + b\")\r\n"
      "column(id=1 x=\"0\" y=\"0\" width=\"50\" height=\"16\")\r\n"
      "text(band=header x=\"0\" y=\"0\" width=\"50\" height=\"16\" text=\"A\")\r\n"));
  ASSERT_NE(report, nullptr);
  ASSERT_NE(report->gridColumns, nullptr);
  // Three detail objects give three columns; the header text does not add one.
  ASSERT_EQ(report->gridColumns->totalCount, 3);
  EXPECT_EQ(objectAs<ColumnObject>(report->gridColumns->columns[0].column)->columnId, 1);
  EXPECT_EQ(report->gridColumns->columns[1].column->kind, KIND_COMPUTE);
  EXPECT_EQ(objectAs<ColumnObject>(report->gridColumns->columns[2].column)->columnId, 2);
}

// When the table statement is read, doubled does not exist yet, so the sort text has to wait until
// the compute is known.
TEST_F(LinkPhaseTest, SortNamingAComputeDeclaredAfterTheTableWorksAfterLinking) {
  ReportObject* report = compiled(release6(
      "table(column=(type=number name=a dbname=\"t.a\") sort=\"doubled D\")\r\n"
      "compute(band=detail name=doubled x=\"0\" y=\"0\" width=\"9\" height=\"9\" expression=\"a * 2\")\r\n"));
  ASSERT_NE(report, nullptr);
  ASSERT_NE(report->table->sort, nullptr);
  ASSERT_EQ(report->table->sort->count, 1);
  // The D in the sort text asks for descending order. The root type comes from a * 2, which shows
  // that the name was resolved to the compute's numeric value.
  EXPECT_EQ(report->table->sort->keys[0].descending, 1);
  EXPECT_EQ(report->table->sort->keys[0].root->head.type, ROOT_NUMBER);
}

}  // namespace
