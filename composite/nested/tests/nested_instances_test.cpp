// Nested child instances in real controls: one child per nested object
// shared by the parent rows, the enter and leave bracket, rows written
// through a child staying with their parent row, nest arguments, and the
// guard that stops a report from nesting itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composite/nested/nested_arguments.h"
#include "composite/nested/nested_instances.h"
#include "composite/nested/nested_paths.h"
#include "composite/nested/nested_rows.h"
#include "composite/nested/tests/nested_fixture.h"
#include "data/direct_access/data_access.h"
#include "data/insert/row_insert.h"
#include "data/row_records.h"
#include "data/row_values.h"
#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "render/layout_recalc.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"
#include "runtime/values/date_time_value.h"

namespace {

// A parent of three rows (the third with a null name) and two nested
// objects in its detail band.
std::string twoNested(const std::string& first, const std::string& second = "dataobject=\"other\"") {
  // The first object is number 1 and the second number 2, so the tests address them by the indexes
  // 0 and 1. Because the second shows "other" by default, a library normally has to hold an entry
  // of that name.
  return "gridform(units=1 processing=0 color=16777215)\n"
         "header(height=20)\n"
         "detail(height=90)\n"
         "table(column=(type=long name=id dbname=\"p.id\") column=(type=char(10) name=name dbname=\"p.name\"))\n"
         "report(band=detail name=first x=\"0\" y=\"0\" width=\"200\" height=\"80\" " + first + ")\n"
         "report(band=detail name=second x=\"220\" y=\"0\" width=\"200\" height=\"80\" " + second + ")\n"
         "data(1, \"a\", 2, \"b\", 3, null)\n";
}

std::string withArguments(const std::string& declared) {
  // The first "))" at a line end closes the column and the table. It is replaced by one that
  // closes the column, adds the select and the arguments, and closes the table again. For ("k",
  // string) the table ends in arguments=(("k", string))).
  return childDefinition().replace(childDefinition().find("))\n"), 3,
                                   ") retrieve=\"select n from c where k = :k\" arguments=(" + declared + "))\n");
}

class NestedInstances : public NestedTest {
 protected:
  // A parent of two nested objects, the first showing "leaf", whose child
  // is made and not entered; null otherwise.
  ReportObject* leafParent() {
    library({{"leaf", childDefinition()}, {"other", childDefinition()}});
    ReportObject* parent = parentReport(twoNested("dataobject=\"leaf\""));
    if (parent == nullptr) return nullptr;
    const NestedRowState* state = detailState(parent, "first", 0);
    // Tests built on this start from a child that layout has made and left again, so a count of 0
    // is part of the precondition.
    return state != nullptr && state->child != nullptr && state->child->nestedLink->nestCount == 0 ? parent : nullptr;
  }
};

// Compares pointers: within one nested object the child is the same for each row while the states
// differ, and the two objects have different children.
TEST_F(NestedInstances, EachNestedObjectHasOneChildThatEveryParentRowShares) {
  library({{"leaf", childDefinition()}, {"other", childDefinition()}});
  ReportObject* parent = parentReport(twoNested("dataobject=\"leaf\""));
  ASSERT_NE(parent, nullptr);
  ASSERT_EQ(parent->table->primary.count, 3);
  NestedRowState* first = detailState(parent, "first", 0);
  NestedRowState* second = detailState(parent, "second", 0);
  ASSERT_NE(first, nullptr) << "layout made the children";
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first->child, nullptr);
  EXPECT_NE(first->child, second->child);
  for (int32_t row = 1; row < 3; ++row) {
    EXPECT_EQ(detailState(parent, "first", row)->child, first->child) << row;
    EXPECT_EQ(detailState(parent, "second", row)->child, second->child) << row;
    EXPECT_NE(detailState(parent, "first", row), first) << "each row has a state of its own";
  }
  // Three rows with two objects give six states, yet the list holds two entries, one for each
  // child instance.
  EXPECT_EQ(shListCount(parent->nestedLink->childList), 2u) << "only the owners of instances are listed";
  EXPECT_EQ(first->child->nestedLink->nestCount, 0);
  EXPECT_EQ(first->child->nestedLink->top, parent);
  EXPECT_EQ(first->child->nestedLink->parent, parent);
  EXPECT_EQ(gfNestDepth(first->child, 0), 1);
  EXPECT_TRUE(responder.boxes.empty());
}

// A child comes with its top's content: made for a top from outside, it is
// from outside too, so what it would do on the person's machine asks first.
TEST_F(NestedInstances, AChildOfAReportFromOutsideIsFromOutsideToo) {
  library({{"leaf", childDefinition()}, {"other", childDefinition()}});
  ReportObject* parent = parentReport(twoNested("dataobject=\"leaf\""));
  ASSERT_NE(parent, nullptr);
  // The baseline: a child made while the top is unmarked is unmarked too.
  EXPECT_EQ(detailState(parent, "first", 0)->child->untrustedContent, 0);
  parent->untrustedContent = 1;
  // Marking the parent is not enough for this check, because the existing child was made before
  // the mark. It is dropped here, and the layout below makes a new one that takes the mark over.
  gfObjResetNestedInstances(parent, nestedObject(parent, "first"), 0);
  gfLayoutRecalc(parent, 0);
  // The state is fetched anew, since the reset and the layout may have replaced what was there
  // before.
  NestedRowState* state = detailState(parent, "first", 0);
  ASSERT_NE(state, nullptr);
  ASSERT_NE(state->child, nullptr);
  EXPECT_EQ(state->child->untrustedContent, 1);
}

// Follows the nesting count through 1, 2, 1 and 0, with a refused entry in between, and then tries
// the entries that must fail.
TEST_F(NestedInstances, EnteringTwiceNeedsTwoLeavesAndAnotherRowIsRefusedMeanwhile) {
  library({{"leaf", childDefinition()}, {"other", childDefinition()}});
  ReportObject* parent = parentReport(twoNested("dataobject=\"leaf\""));
  ASSERT_NE(parent, nullptr);
  ObjectRecord* object = nestedObject(parent, "first");
  ReportObject* child = gfEnterNestedRow(parent, 0, 1, parent->detail, object);
  ASSERT_NE(child, nullptr);
  // gfInsertRow returns the new row's number counted from 1, so two appended rows give 1 and 2.
  ASSERT_EQ(gfInsertRow(child, 0), 1);
  ASSERT_EQ(gfInsertRow(child, 0), 2);
  EXPECT_EQ(gfEnterNestedRow(parent, 0, 1, parent->detail, object), child) << "the same row again";
  // The child has one set of buffers, which hold parent row 1 now. Letting row 2 in would swap
  // them under the first caller, so null comes back and the count stays at 2.
  EXPECT_EQ(gfEnterNestedRow(parent, 0, 2, parent->detail, object), nullptr) << "another row while entered";
  EXPECT_EQ(child->nestedLink->nestCount, 2);
  gfLeaveNestedRow(child);
  EXPECT_EQ(child->table->primary.count, 2) << "still entered once";
  gfLeaveNestedRow(child);
  EXPECT_EQ(child->table->primary.count, 0) << "emptied at the last leave";
  EXPECT_EQ(child->nestedLink->nestCount, 0);
  EXPECT_EQ(gfNestEnterComposite(child), 0) << "an API call enters the first parent row";
  EXPECT_EQ(child->nestedLink->parentRow, 0);
  // The top is nested in nothing, so there is no parent row to enter and no leave is owed.
  EXPECT_EQ(gfNestEnterComposite(parent), -5) << "no nested member";
  // Pairs with the successful gfNestEnterComposite above.
  gfLeaveNestedRow(child);
  EXPECT_EQ(gfEnterNestedRow(parent, 0, -1, parent->detail, object), nullptr);
  // The band has two nested objects, indexes 0 and 1, so index 5 lies beyond the list.
  EXPECT_EQ(gfEnterNestedRow(parent, 5, 0, parent->detail, object), nullptr) << "no such object";
}

TEST_F(NestedInstances, RowsWrittenThroughAChildStayWithTheirParentRow) {
  library({{"leaf", childDefinition()}, {"other", childDefinition()}});
  ReportObject* parent = parentReport(twoNested("dataobject=\"leaf\""));
  ASSERT_NE(parent, nullptr);
  ObjectRecord* object = nestedObject(parent, "first");
  for (int32_t row = 0; row < 3; ++row) {
    ReportObject* child = gfEnterNestedRow(parent, 0, row, parent->detail, object);
    ASSERT_NE(child, nullptr);
    // Parent row 0 gets one row, row 1 two and row 2 three, so that a mix-up between the states
    // shows in the counts.
    for (int32_t added = 0; added <= row; ++added) gfInsertRow(child, 0);
    // Saving must come before leaving: the last leave clears the child's buffers and copies
    // nothing back.
    gfNestSaveRowState(child);
    gfLeaveNestedRow(child);
  }
  for (int32_t row = 0; row < 3; ++row) {
    EXPECT_EQ(detailState(parent, "first", row)->primary.count, row + 1) << row;
    EXPECT_EQ(detailState(parent, "second", row)->primary.count, 0) << row;
  }
  ReportObject* child = gfEnterNestedRow(parent, 0, 2, parent->detail, object);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->table->primary.count, 3) << "the rows come back on entering";
  gfLeaveNestedRow(child);
  // Saving laid the top out again: each row's child is as tall as its rows.
  EXPECT_EQ(detailState(parent, "first", 1)->accumulatedHeight - detailState(parent, "first", 0)->accumulatedHeight,
            20);
  // A detail row is 20 high, so three rows against two differ by 20; the header and footer are the
  // same in both and cancel out.
  EXPECT_EQ(detailState(parent, "first", 2)->accumulatedHeight - detailState(parent, "first", 1)->accumulatedHeight,
            20);
}

// The declared types belong to the child and the given expressions are evaluated in the parent,
// where name is text and id is a long. A text argument given id and one argument given two values
// are mismatches; a long passes for a number.
TEST_F(NestedInstances, MismatchedArgumentsWarnOnceAndLoadNothing) {
  struct Case {
    const char* name;
    std::string declared;
    std::string given;
    int warnings;
  };
  const Case cases[] = {
      {"matching", "(\"k\", string)", "nest_arguments=((\"name\"))", 0},
      {"type", "(\"k\", string)", "nest_arguments=((\"id\"))", 1},
      {"count", "(\"k\", string)", "nest_arguments=((\"name\"), (\"id\"))", 1},
      {"number", "(\"k\", number)", "nest_arguments=((\"id\"))", 0},
  };
  for (const Case& c : cases) {
    // All cases share one responder, so boxes of the case before would be counted again.
    responder.boxes.clear();
    // Each case has an entry name of its own, because all of them write into the same library
    // file.
    const std::string name = std::string("args_") + c.name;
    library({{name, withArguments(c.declared)}, {"other", childDefinition()}});
    ReportObject* parent = parentReport(twoNested("dataobject=\"" + name + "\" " + c.given));
    ASSERT_NE(parent, nullptr) << c.name;
    // The parent has three rows, so a count of 1 also shows that the warning is not repeated for
    // each row.
    EXPECT_EQ(boxesWith("Nest arguments are incorrectly specified."), c.warnings) << c.name;
    for (int32_t row = 0; row < 3; ++row) {
      NestedRowState* state = detailState(parent, "first", row);
      ASSERT_NE(state, nullptr) << c.name;
      // No rows are expected in the matching cases either; there the box count is what tells them
      // apart.
      EXPECT_EQ(state->primary.count, 0) << c.name;
    }
  }
}

TEST_F(NestedInstances, ArgumentsTakeTheParentRowsValuesAndANullStaysNull) {
  library({{"args", withArguments("(\"k\", string), (\"n\", number)")}, {"other", childDefinition()}});
  ReportObject* parent = parentReport(twoNested("dataobject=\"args\" nest_arguments=((\"name\"), (\"id\"))"));
  ASSERT_NE(parent, nullptr);
  auto* object = objectAs<NestedReportObject>(nestedObject(parent, "first"));
  ReportObject* child = detailState(parent, "first", 0)->child;
  ASSERT_NE(child, nullptr);
  // evalRow picks the parent row the expressions are evaluated for, counted from 0: row 1 holds 2
  // and "b".
  parent->evalRow = 1;
  NestArgBlock* block = gfNestEvalArguments(parent, child->table->arguments, object->nestArguments);
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->count, 2);
  EXPECT_EQ(block->items[0].type, NESTARG_STRING);
  EXPECT_STREQ(static_cast<const char*>(block->items[0].value), "b");
  // The id column is a long, but a number argument is handed over as a double.
  EXPECT_EQ(*static_cast<const double*>(block->items[1].value), 2.0);
  gfNestFreeArguments(parent, block);
  // Row 2 holds 3 and a null name, so one block carries a null and a value side by side.
  parent->evalRow = 2;
  block = gfNestEvalArguments(parent, child->table->arguments, object->nestArguments);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->items[0].value, nullptr) << "null, not an empty text";
  EXPECT_EQ(block->items[0].nullIndicator, -1);
  EXPECT_EQ(*static_cast<const double*>(block->items[1].value), 3.0);
  gfNestFreeArguments(parent, block);
}

// Goes down the chain of children the top's first nested object starts,
// giving each child a row so that its own nested report is laid out; the
// deepest child reached. Every level is left again.
int descend(ReportObject* top) {
  int levels = 0;
  ReportObject* current = top;
  // The bound ends the descent even if a cycle were never detected; the deepest chain expected
  // here has five levels.
  for (int guard = 0; guard < 40; ++guard) {
    // The child definitions begin with a column, so the search passes over it to the first nested
    // report.
    ObjectRecord* object = current->detail->firstObject;
    while (object != nullptr && object->kind != KIND_REPORT) object = object->next;
    if (object == nullptr) break;
    // Index 0 fits at each level, because the object found is the first nested one of its band.
    ReportObject* child = gfEnterNestedRow(current, 0, 0, current->detail, object);
    if (child == nullptr) break;
    ++levels;
    // Without a row of its own a child has no detail row in which the next level could be made.
    // Saving the new row lays the control out again, and that makes the next child.
    if (child->table->primary.count == 0) {
      gfInsertRow(child, 0);
      gfNestSaveRowState(child);
    }
    current = child;
  }
  // The walk enters each level once and current is the deepest one entered, so leaving upward from
  // it balances all the entries.
  gfNestLeaveAll(current);
  return levels;
}

std::string nesting(const std::string& definition) {
  // The nested report comes after the column in the detail band, which makes it the second object
  // there but nested object number 1.
  return childDefinition("report(band=detail name=inner x=\"0\" y=\"0\" width=\"100\" height=\"20\" dataobject=\"" +
                         definition + "\")\n");
}

// Each definition nests the next and the last nests the first. With depth 2, cycle2_0 nests
// cycle2_1, which nests cycle2_0 again: two children are made and the third is refused. With depth
// 1 the definition nests itself and one child is made.
TEST_F(NestedInstances, AReportNestedInItselfStopsWithOneWarning) {
  struct Case {
    int depth;  // definitions in the cycle
    int levels;  // children made before the cycle closes
  };
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{5, 5}}) {
    responder.boxes.clear();
    std::map<std::string, std::string> definitions{{"other", childDefinition()}};
    // The depth is part of the name, which keeps the cycles apart in the shared library file.
    const std::string prefix = "cycle" + std::to_string(c.depth) + "_";
    for (int i = 0; i < c.depth; ++i) {
      // The remainder closes the ring: with depth 5, definition 4 names definition 0.
      definitions[prefix + std::to_string(i)] = nesting(prefix + std::to_string((i + 1) % c.depth));
    }
    library(definitions);
    ReportObject* top = parentReport(twoNested("dataobject=\"" + prefix + "0\""));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(descend(top), c.levels) << c.depth;
    EXPECT_EQ(boxesWith("Detected recursion of the nested report"), 1) << c.depth;
    // The mark is kept at the top, where it holds for the whole control and not just for the
    // branch with the cycle.
    EXPECT_NE(top->nestedLink->flags & NESTLINK_RECURSION, 0) << c.depth;
    // Nothing more is made anywhere in the control once recursion was found.
    EXPECT_EQ(gfCreateNestedInstance(top, nestedObject(top, "second"), 1, 1, 0), 0) << c.depth;
    EXPECT_EQ(boxesWith("Detected recursion of the nested report"), 1) << c.depth;
  }
}

// Counterpart to the cycle test: two siblings with the same definition are not nested in one
// another, so neither the warning nor the mark may appear.
TEST_F(NestedInstances, TheSameDefinitionTwiceAtOneDepthIsNoRecursion) {
  library({{"twin", nesting("leaf")}, {"leaf", childDefinition()}});
  ReportObject* top = parentReport(twoNested("dataobject=\"twin\"", "dataobject=\"twin\""));
  ASSERT_NE(top, nullptr);
  // descend follows only the first nested object, so the second twin does not count here.
  EXPECT_EQ(descend(top), 2) << "twin, then its leaf";
  ReportObject* first = detailState(top, "first", 0)->child;
  ReportObject* second = detailState(top, "second", 0)->child;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(top->nestedLink->flags & NESTLINK_RECURSION, 0);
  EXPECT_TRUE(responder.boxes.empty());
}

// The failure is remembered in the state, which is why neither the other parent rows nor a later
// attempt bring up a second box.
TEST_F(NestedInstances, AMissingDefinitionWarnsOnceForAllRows) {
  library({{"other", childDefinition()}});
  ReportObject* top = parentReport(twoNested("dataobject=\"nowhere\""));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(boxesWith("Load of the nested report nowhere failed."), 1);
  // The state itself exists although its child could not be made, so callers have to check both.
  EXPECT_EQ(detailState(top, "first", 0)->child, nullptr);
  EXPECT_NE(detailState(top, "first", 0)->flags & NESTSTATE_LOAD_FAILED, 0);
  // Asks for another parent row than the one checked above: it is refused as well, without a new
  // warning.
  EXPECT_EQ(gfCreateNestedInstance(top, nestedObject(top, "first"), 2, 1, 0), 0);
  EXPECT_EQ(boxesWith("Load of the nested report nowhere failed."), 1);
  EXPECT_NE(detailState(top, "second", 2)->child, nullptr) << "the other object is not affected";
}

// The definition has one column, so data(7, 8) gives two rows. Parent row 0 keeps them as the
// owner and the other parent rows receive copies.
TEST_F(NestedInstances, RowsAChildBroughtWithItsDefinitionAreCopiedForEveryParentRow) {
  library({{"own", childDefinition("data(7, 8)\n")}, {"other", childDefinition()}});
  ReportObject* parent = parentReport(twoNested("dataobject=\"own\""));
  ASSERT_NE(parent, nullptr);
  NestedRowState* owner = detailState(parent, "first", 0);
  ASSERT_NE(owner, nullptr);
  EXPECT_NE(owner->flags & NESTSTATE_HAD_ROWS, 0);
  ASSERT_EQ(owner->primary.count, 2);
  for (int32_t row = 1; row < 3; ++row) {
    NestedRowState* state = detailState(parent, "first", row);
    ASSERT_NE(state, nullptr) << row;
    ASSERT_EQ(state->primary.count, 2) << row;
    for (int32_t at = 0; at < 2; ++at) {
      // Compares addresses first: equal values alone would not show that the record and the value
      // in it are separate copies.
      EXPECT_NE(state->primary.rows[at], owner->primary.rows[at]) << "a row record of its own, row " << row;
      ASSERT_NE(rowSlot(state->primary.rows[at], 1), nullptr) << row;
      EXPECT_NE(rowSlot(state->primary.rows[at], 1), rowSlot(owner->primary.rows[at], 1)) << "a copied value";
      // Column 1 holds 7 in the first row and 8 in the second.
      EXPECT_EQ(*static_cast<int32_t*>(rowSlot(state->primary.rows[at], 1)), 7 + at) << row;
    }
  }
  // A change to one parent row's rows leaves the others' copies alone.
  ObjectRecord* object = nestedObject(parent, "first");
  ReportObject* child = gfEnterNestedRow(parent, 0, 1, parent->detail, object);
  ASSERT_NE(child, nullptr);
  // Appends one row to parent row 1 only, so its count goes from 2 to 3 while its neighbours stay
  // at 2.
  gfInsertRow(child, 0);
  gfNestSaveRowState(child);
  gfLeaveNestedRow(child);
  EXPECT_EQ(detailState(parent, "first", 1)->primary.count, 3);
  EXPECT_EQ(detailState(parent, "first", 0)->primary.count, 2);
  EXPECT_EQ(detailState(parent, "first", 2)->primary.count, 2);
}

// The warning needs both a criteria dialog on a column and a select with a union or a nested
// select. The last two cases have only one of the two and must keep their child.
TEST_F(NestedInstances, CriteriaAskedOfAUnionOrNestedSelectDropTheChildWithOneWarning) {
  struct Case {
    const char* name;
    const char* select;
    const char* dialog;
    int warnings;
  };
  const Case cases[] = {
      {"union", "select n from c union select n from d", "criteria.dialog=yes", 1},
      {"graphic_nested",
       "ZTSELECT(TABLE(NAME='c') COLUMN(NAME='c.n') WHERE(EXP1='c.n' OP='in' NEST=ZTSELECT(TABLE(NAME='d') "
       "COLUMN(NAME='d.n'))))",
       "criteria.dialog=yes", 1},
      {"union_without_dialog", "select n from c union select n from d", "", 0},
      {"plain_with_dialog", "select n from c", "criteria.dialog=yes", 0},
  };
  for (const Case& c : cases) {
    responder.boxes.clear();
    const std::string name = std::string("sel_") + c.name;
    std::string definition = childDefinition();
    // The 13 characters replaced are dbname="c.n" and the parenthesis that closes the column. The
    // dialog setting goes inside the column and the select behind it, where the table's own
    // closing parenthesis still follows.
    definition.replace(definition.find("dbname=\"c.n\")"), 13,
                       std::string("dbname=\"c.n\" ") + c.dialog + ") retrieve=\"" + c.select + "\"");
    library({{name, definition}, {"other", childDefinition()}});
    ReportObject* parent = parentReport(twoNested("dataobject=\"" + name + "\""));
    ASSERT_NE(parent, nullptr) << c.name;
    EXPECT_EQ(boxesWith("Cannot apply criteria to a select statement with a union or nested select"), c.warnings)
        << c.name;
    NestedRowState* state = detailState(parent, "first", 0);
    ASSERT_NE(state, nullptr) << c.name;
    // Compares two conditions, so the check covers both directions: a warned case has lost its
    // child and an unwarned one still has it.
    EXPECT_EQ(state->child == nullptr, c.warnings == 1) << c.name;
    EXPECT_EQ((state->flags & NESTSTATE_NO_CRITERIA) != 0, c.warnings == 1) << c.name;
    // Parent row 2 is asked for again: where the child was dropped the answer is 0, in the other
    // cases 1.
    EXPECT_EQ(gfCreateNestedInstance(parent, nestedObject(parent, "first"), 2, 1, 0), c.warnings == 1 ? 0 : 1)
        << c.name;
    EXPECT_EQ(boxesWith("Cannot apply criteria"), c.warnings) << "not shown again: " << c.name;
  }
}

// Runs the same call once with the child left and once with it entered, to show which parent row
// receives the rows and that the nesting count ends where it began.
TEST_F(NestedInstances, RowsMadeThroughTheDirectDataEntriesStayWithTheParentRow) {
  ReportObject* parent = leafParent();
  ASSERT_NE(parent, nullptr);
  ObjectRecord* object = nestedObject(parent, "first");
  ReportObject* child = detailState(parent, "first", 0)->child;

  DataAccessRequest request{};
  // Rows count from 0, so a buffer that is to hold row 2 has to grow to three rows.
  request.row = 2;
  EXPECT_EQ(gfDataGrowBuffer(child, &request, 1), 3) << "not entered: the first parent row takes the rows";
  EXPECT_EQ(child->nestedLink->nestCount, 0) << "left again";
  EXPECT_EQ(detailState(parent, "first", 0)->primary.count, 3);

  ASSERT_EQ(gfEnterNestedRow(parent, 0, 1, parent->detail, object), child);
  request.row = 0;
  EXPECT_EQ(gfDataGrowBuffer(child, &request, 1), 1) << "entered: the entered row takes them";
  // The call must not use up the caller's entry; otherwise the leave below would be one too many.
  EXPECT_EQ(child->nestedLink->nestCount, 1) << "still entered for the caller";
  // No save is needed before this leave: the call itself has already put the new row into the
  // parent row's state, as the count below shows.
  gfLeaveNestedRow(child);
  EXPECT_EQ(detailState(parent, "first", 1)->primary.count, 1);
  EXPECT_EQ(detailState(parent, "first", 0)->primary.count, 3);
  EXPECT_EQ(detailState(parent, "first", 2)->primary.count, 0);
}

TEST_F(NestedInstances, RowsFreedThroughTheDirectDataEntriesLeaveTheParentRowForGood) {
  ReportObject* parent = leafParent();
  ASSERT_NE(parent, nullptr);
  ObjectRecord* object = nestedObject(parent, "first");
  ReportObject* child = detailState(parent, "first", 0)->child;
  // Reads the rows through a bracket of its own, so it shows what a later entry gets back. It has
  // to run while the child is not entered for another parent row, or the entry is refused and the
  // list comes back empty. A row without a record shows as -1.
  auto valuesOf = [&](int32_t row) {
    std::vector<int32_t> values;
    ReportObject* entered = gfEnterNestedRow(parent, 0, row, parent->detail, object);
    if (entered == nullptr) return values;
    for (int32_t i = 0; i < entered->table->primary.count; ++i) {
      const RowRecord* record = entered->table->primary.rows[i];
      values.push_back(record != nullptr ? *static_cast<const int32_t*>(rowSlot(record, 1)) : -1);
    }
    gfLeaveNestedRow(entered);
    return values;
  };
  for (int32_t row = 0; row < 2; ++row) {
    ASSERT_EQ(gfEnterNestedRow(parent, 0, row, parent->detail, object), child);
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t at = gfInsertRow(child, 0);
      // The value is allocated from the child's heap, with the child's own tag.
      auto* value = static_cast<int32_t*>(shPoolAlloc(child->heap, sizeof(int32_t), child->allocTag));
      *value = 10 * row + i;
      // gfInsertRow counts from 1 and tblSetValue takes rows from 0, hence the - 1. Parent row 0
      // ends up with 0, 1, 2 and parent row 1 with 10, 11, 12.
      tblSetValue(child, at - 1, 1, value);
    }
    // Saved after the values are set and before the leave clears the child.
    gfNestSaveRowState(child);
    gfLeaveNestedRow(child);
  }
  ASSERT_EQ(valuesOf(0), (std::vector<int32_t>{0, 1, 2}));

  // Not entered: the rows the first parent row shares with its state.
  NestedRowState* first = detailState(parent, "first", 0);
  // Frees two rows from the start of the list, 0 and 1, which leaves 2.
  EXPECT_EQ(gfDataFreeRows(child, first->primary.rows, 2), 2);
  EXPECT_EQ(child->nestedLink->nestCount, 0) << "left again";
  EXPECT_EQ(first->primary.count, 1);
  EXPECT_EQ(valuesOf(0), (std::vector<int32_t>{2})) << "the freed rows do not come back";

  // Entered for the second parent row: the caller's count follows too.
  ASSERT_EQ(gfEnterNestedRow(parent, 0, 1, parent->detail, object), child);
  // Starts at the second row and frees one, so 11 goes and 10 and 12 remain.
  EXPECT_EQ(gfDataFreeRows(child, child->table->primary.rows + 1, 1), 1);
  // The child is still entered, so its own table must show the lower count as well as the state.
  EXPECT_EQ(child->table->primary.count, 2);
  gfLeaveNestedRow(child);
  EXPECT_EQ(valuesOf(1), (std::vector<int32_t>{10, 12}));
  EXPECT_EQ(valuesOf(0), (std::vector<int32_t>{2})) << "the other parent row keeps its rows";
}

// Paths are built from the child upward and use numbers that start at 1, for nested objects as
// well as for rows.
TEST_F(NestedInstances, PathsNameTheObjectsAndRowsFromTheChildUp) {
  library({{"twin", nesting("leaf")}, {"leaf", childDefinition()}, {"other", childDefinition()}});
  ReportObject* top = parentReport(twoNested("dataobject=\"other\"", "dataobject=\"twin\""));
  ASSERT_NE(top, nullptr);
  // The first object shows "other", which nests nothing, so the descent ends after one level and
  // twin is still left.
  ASSERT_EQ(descend(top), 1);
  // Twin is shown by the second object, hence index 1.
  ReportObject* twin = gfEnterNestedRow(top, 1, 0, top->detail, nestedObject(top, "second"));
  ASSERT_NE(twin, nullptr);
  // The leaf needs a row of twin to sit in, and the save lays it out.
  if (twin->table->primary.count == 0) {
    gfInsertRow(twin, 0);
    gfNestSaveRowState(twin);
  }
  ReportObject* leaf = gfEnterNestedRow(twin, 0, 0, twin->detail, twin->detail->firstObject->next);
  ASSERT_NE(leaf, nullptr);
  twin->nestedLink->parentRow = 2;  // as if entered for the third parent row
  char* objects = gfNestObjectPath(leaf, nullptr, top);
  char* rows = gfNestRowPath(leaf, shStrDup(top->heap, "r", top->allocTag), top);
  // The leaf is object 1 in twin and twin is object 2 in the top, read from the leaf upward.
  EXPECT_STREQ(objects, "1_2");
  // The given text stays in front. The leaf's parent row 0 is written as 1 and twin's parent row 2
  // as 3.
  EXPECT_STREQ(rows, "r_1_3");
  EXPECT_STREQ(gfNestStripUnderscores(rows), "r13");
  char* unchanged = shStrDup(top->heap, "x", top->allocTag);
  // Compares pointers: for the top itself nothing is appended and the same text comes back.
  EXPECT_EQ(gfNestObjectPath(top, unchanged, top), unchanged) << "no nested child";
  for (char* text : {objects, rows, unchanged}) shPoolFree(top->heap, text);
  // Puts back the row twin was really entered for before the entries are undone.
  twin->nestedLink->parentRow = 0;
  // Leaves the leaf and then twin, one entry each, which brings twin's count to 0.
  gfNestLeaveAll(leaf);
  EXPECT_EQ(twin->nestedLink->nestCount, 0);
}

}  // namespace
