// The tree walks: copies that own their parts (freeing either tree leaves
// the other whole), the crosstab's renaming copy, the collectors, the n-up
// copy index, and the aggregate link walk with the slot references that
// evaluation reads.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "composite/crosstab/crosstab_names.h"
#include "data/row_records.h"
#include "expr/aggregates/aggregate_linking.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/eval/ref_string.h"
#include "expr/tests/eval_fixture.h"
#include "expr/tests/pool_ledger.h"
#include "expr/tree/node_layouts.h"
#include "expr/tree/tree_children.h"
#include "expr/tree/tree_utilities.h"
#include "expr/tree/tree_walks.h"
#include "model/records/group_record.h"
#include "model/records/table_record.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Exercises copying, renaming, collecting, renumbering, linking and freeing on trees that are
// mostly compiled from expression text, then checks them by dump, by value or by which pool pieces
// are still live. Everything is allocated from the fixture's report heap, and the ledger tells
// live pieces from freed ones and counts bad frees. Linking moves aggregates out of a tree into
// lists on the report, its table or its groups, so a linked tree yields values only once a
// matching values array has been hung on. Tests that put group records on the report take them off
// again before they end.
class TreeWalksTest : public EvalTest {
 protected:
  // The value of a root's tree (not its default) for `row`.
  std::string evaluated(const ExprNode* root, int32_t row = ROW_ALICE) {
    EvalContext ctx = context(row);
    double value = gfEvalNumberNode(exprAs<CompiledExpr>(root)->tree, &ctx);
    return value == EXPR_NULL_NUMBER ? "null" : std::to_string(value);
  }

  // Collects the token address of every string literal it reaches, so that the copy test can tell
  // pieces shared by count from pieces that must be distinct. It recurses on the machine stack,
  // which suits the short expressions used here.
  static std::set<const void*> literalTokens(ExprNode* node) {
    std::set<const void*> tokens;
    if (node == nullptr) return tokens;
    if (const auto* literal = exprAs<StringLiteralNode>(node)) tokens.insert(literal->token);
    auto add = [&](ExprNode* child) {
      std::set<const void*> more = literalTokens(child);
      tokens.insert(more.begin(), more.end());
    };
    exprForEachChildSlot(
        node, true, [&](ExprNode*& child) { add(child); }, [&](CompiledExpr*& root) { add(&root->head); });
    // The slot walk above leaves DISTINCT expressions out by default, so literals inside an
    // aggregate's list have to be added by hand.
    if (const auto* aggregate = exprAs<AggregateNode>(node)) {
      for (int16_t i = 0; aggregate->distinct != nullptr && i < aggregate->distinct->count; ++i)
        add(aggregate->distinct->items[i].expression);
    }
    return tokens;
  }

  // Runs one collector on a fresh list and returns what it appended, in order. The loop stops at
  // the first null item, which is sound because the walk skips null nodes and so none is appended.
  // Only the list is destroyed; the nodes still belong to their tree.
  std::vector<ExprNode*> listed(void (*collector)(ShList*, ExprNode*), ExprNode* node) {
    ShList* list = shListCreate(report.heap, report.allocTag);
    collector(list, node);
    std::vector<ExprNode*> nodes;
    for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) nodes.push_back(static_cast<ExprNode*>(item));
    shListDestroy(list);
    return nodes;
  }

  // Puts a value into a pool piece of exactly its size. The bytes are copied raw, so the type must
  // be trivially copyable.
  template <typename Value>
  void* piece(const Value& value) {
    void* made = shPoolAlloc(report.heap, sizeof value, report.allocTag);
    std::memcpy(made, &value, sizeof value);
    return made;
  }

  // A values array of `count` slots holding `values`.
  AggregateValues* valuesOf(std::initializer_list<void*> values) {
    // Counts from the offset of the trailing array, so the piece has room for exactly the given
    // pointers: three values take the header plus three pointers.
    const std::size_t bytes = offsetof(AggregateValues, values) + sizeof(void*) * values.size();
    auto* array = static_cast<AggregateValues*>(shPoolAlloc(report.heap, static_cast<uint32_t>(bytes), report.allocTag));
    array->count = static_cast<int16_t>(values.size());
    array->shares = 0;
    int i = 0;
    // The position in the braces becomes the slot number, so callers must list values in the order
    // in which the aggregates were linked.
    for (void* value : values) array->values[i++] = value;
    return array;
  }
};

TEST_F(TreeWalksTest, CopiesOwnTheirPartsSoEitherTreeCanBeFreed) {
  const char* texts[] = {"if(name = 'Alice', price * 2, len(upper(name) + 'x'))",
                         "case(name when 'bob' then 1 when is > 'a' then 2 else 3)",
                         "total + pos(name, 'li') + sum(price for all distinct name)"};
  for (const char* text : texts) {
    CompiledExpr* original = compile(text);
    // The addresses are noted before the copy exists, so they can be compared with the copy's
    // pieces and looked up again after the copy is freed.
    std::set<const void*> originalPieces = ownedPieces(&original->head);
    std::string expected = evaluated(&original->head);
    ExprNode* copy = gfExprCopy(report.heap, report.allocTag, &original->head);
    // Tokens are shared by reference count; every other piece is the copy's own.
    std::set<const void*> tokens = literalTokens(copy);
    for (const void* piece : ownedPieces(copy)) {
      if (tokens.count(piece) == 0) {
        EXPECT_EQ(originalPieces.count(piece), 0u) << text;
      }
    }
    // Trees that still hold an aggregate are checked for ownership only, since nothing here links
    // them or supplies their values.
    if (gfExprHasAggregate(copy) == 0) {
      EXPECT_EQ(evaluated(copy), expected) << text;
    }
    // The copy goes first and the original last. A piece wrongly owned by both would be missing
    // from the live check below or be freed twice, while a shared token merely loses the reference
    // the copy had added.
    gfFreeExpr(&report, copy);
    for (const void* piece : originalPieces) EXPECT_TRUE(ledgerIsLive(piece)) << text;
    if (gfExprHasAggregate(&original->head) == 0) {
      EXPECT_EQ(evaluated(&original->head), expected) << text;
    }
    gfFreeExpr(&report, original);
  }
  EXPECT_EQ(ledgerBadFrees(), 0u);
}

TEST_F(TreeWalksTest, NodesThatCannotBeCopiedLeaveANull) {
  CompiledExpr* linked = compile("price + sum(price for all)");
  // Linking replaces the sum with a slot reference, a kind of node the copier refuses. The
  // addition is still copied, with its column on the left and null on the right.
  gfExprLinkAggregates(&report, &linked->head);
  auto* copy = reinterpret_cast<CompiledExpr*>(gfExprCopy(report.heap, report.allocTag, &linked->head));
  const auto* add = exprAs<BinaryNode>(copy->tree);
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->operands[0]->type, NODE_COLUMN_NUMBER);
  EXPECT_EQ(add->operands[1], nullptr);
  // A pointer root is copied only by the mapped form. A null map is allowed there: texts are then
  // duplicated without renaming.
  CompiledExpr* pointer = gfExprCompile(&report, "'arrow!'", ROOT_POINTER);
  EXPECT_EQ(gfExprCopy(report.heap, report.allocTag, &pointer->head), nullptr);
  EXPECT_NE(gfExprCopyMapped(&report, &pointer->head, nullptr), nullptr);
}

TEST_F(TreeWalksTest, TheCrosstabCopyRenamesAtNames) {
  const std::size_t bytes = offsetof(CrosstabNameMap, names) + sizeof(CrosstabName);
  auto* map = static_cast<CrosstabNameMap*>(shPoolAlloc(report.heap, static_cast<uint32_t>(bytes), report.allocTag));
  map->count = 1;
  map->names[0] = CrosstabName{"q1", "sales_1"};
  // Only q1 is in the map, so @q2 must come through unchanged. The mapped copy builds a new token
  // for the literal instead of sharing it, which is why the original still dumps @q1.
  CompiledExpr* original = compile("'@q1 and @q2' + name");
  auto* copy = reinterpret_cast<CompiledExpr*>(gfExprCopyMapped(&report, &original->head, map));
  EXPECT_EQ(dump(copy), "37(94(30'sales_1 and @q2', 25#1))");
  EXPECT_EQ(dump(original), "37(94(30'@q1 and @q2', 25#1))");
  // Compares addresses: the root's source text is duplicated, not shared.
  EXPECT_NE(copy->text, original->text);
}

TEST_F(TreeWalksTest, CollectorsListNodesDepthFirst) {
  CompiledExpr* root = compile("if(price > qty, born, relativedate(stamp, total)) > 2000-01-01");
  std::vector<ExprNode*> columns = listed(gfExprCollectColumnRefs, &root->head);
  std::vector<int16_t> numbers;
  for (ExprNode* node : columns) numbers.push_back(exprAs<ColumnRefNode>(node)->column);
  // The condition's columns come first, then each branch from left to right. The name total is
  // missing because it compiles to a name reference, which the next collector picks up.
  EXPECT_EQ(numbers, (std::vector<int16_t>{COL_PRICE, COL_QTY, COL_BORN, COL_STAMP}));
  std::vector<ExprNode*> names = listed(gfExprCollectCrosstabRefs, &root->head);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_STREQ(exprAs<NameRefNode>(names[0])->name, "total");
  CompiledExpr* crosstab = compile("crosstabsum(1) + crosstabavg(2, 1, 'x')");
  EXPECT_EQ(listed(gfExprCollectCrosstabFuncs, &crosstab->head).size(), 2u);

  auto* call = static_cast<ExternalCallNode*>(shPoolAlloc(report.heap, exprNativeSize(183, 0), report.allocTag));
  // Zeroing leaves the argument count at 0, so the walk finds no operands under this node.
  std::memset(call, 0, exprNativeSize(183, 0));
  call->head.type = 183;
  // The name is a string constant and not a pool piece, so this node must not be given to the free
  // walk, which would hand the name to the pool.
  call->name = const_cast<char*>("hostfn");
  ShList* functions = shListCreate(report.heap, report.allocTag);
  gfExprCollectFunctionNames(report.heap, report.allocTag, functions, &call->head);
  ASSERT_EQ(shListCount(functions), 1u);
  // The list receives a new string, not the node's name: 6 characters plus 5 bytes for the suffix
  // and its terminator make 11.
  EXPECT_STREQ(static_cast<char*>(shListFirst(functions)), "hostfn.fun");
}

TEST_F(TreeWalksTest, TheCopyIndexMovesColumnsAndGetRowTogether) {
  CompiledExpr* root = compile("if(price > 0, qty, getrow())");
  gfExprSetRowOffset(&report, &root->head, 2);
  EXPECT_EQ(dump(root), "35(143(4(24#2[2], 29:0), 24#6[2], 148))");
  // The dump prints the offset for columns but not for GETROW, so the field is read directly.
  EXPECT_EQ(exprAs<GetRowNode>(exprAs<TernaryNode>(root->tree)->operands[2])->rowOffset, 2);
  // From row 0 the copy reads row 2, whose price is null: GETROW() counts
  // the offset too. From row 1 it reads row 3.
  EvalContext ctx = context(ROW_ALICE);
  // The null price fails the test and the else branch answers: row 0 plus offset 2, counted from
  // one, gives 3.
  EXPECT_EQ(gfEvalNumberNode(root->tree, &ctx), 3);
  ctx.row = ROW_BOB;
  EXPECT_EQ(gfEvalNumberNode(root->tree, &ctx), -2);
}

TEST_F(TreeWalksTest, LinkingMovesAggregatesIntoTheListsOfTheirRanges) {
  auto* groups = static_cast<GroupRecord*>(shPoolAlloc(report.heap, sizeof(GroupRecord) * 2, report.allocTag));
  std::memset(groups, 0, sizeof(GroupRecord) * 2);
  // The zeroed records form a list of two, so group 2 in the expression is groups[1].
  groups[0].next = &groups[1];
  report.groups = groups;
  CompiledExpr* root = compile(
      "sum(price for all) + cumsum(price for all) + count(name for group 2) + max(price for page) + "
      "avg(price for graph) + large(price, qty, 1 for all)");
  gfExprLinkAggregates(&report, &root->head);
  EXPECT_EQ(gfExprHasAggregate(&root->head), 1);
  // Six aggregates joined by five additions: each has become a slot reference, 170 for the running
  // sum and 91 for the others.
  EXPECT_EQ(dump(root), "35(49(49(49(49(49(91, 170), 91), 91), 91), 91))");
  ASSERT_NE(report.table->aggregates, nullptr);
  // The sum, the running sum and LARGE all range over all rows, so they share the table's list as
  // slots 0, 1 and 2. The group, page and graph aggregates go to lists of their own.
  EXPECT_EQ(report.table->aggregates->count, 3);
  EXPECT_EQ(report.table->aggregates->cumulative, 1);
  EXPECT_EQ(report.table->aggregates->slots[1]->type, NODE_CUMSUM);
  EXPECT_EQ(report.table->aggregates->slots[2]->type, NODE_LARGE);
  ASSERT_NE(groups[1].aggregates, nullptr);
  EXPECT_EQ(groups[1].aggregates->slots[0]->type, 56);
  EXPECT_EQ(groups[0].aggregates, nullptr);
  ASSERT_NE(report.pageAggregates, nullptr);
  ASSERT_NE(report.objectAggregates, nullptr);
  const auto* large = exprAs<SlotRefNode>(exprAs<BinaryNode>(root->tree)->operands[1]);
  EXPECT_EQ(large->range, AGG_RANGE_ALL);
  EXPECT_EQ(large->slot, 2);
  report.groups = nullptr;
}

TEST_F(TreeWalksTest, SlotReferencesReadTheValuesOfTheirRange) {
  CompiledExpr* total = compile("sum(price for all) * 2");
  CompiledExpr* text = compile("first(name for all) + '!'");
  CompiledExpr* date = compile("max(born for all)");
  CompiledExpr* running = compile("cumsum(price for all)");
  // The linking order fixes the slots: total 0, text 1, date 2 and running 3. The values array
  // below must follow it.
  for (CompiledExpr* root : {total, text, date, running}) gfExprLinkAggregates(&report, &root->head);
  // Linked but without a values array, the slot reads as null, and null times 2 stays null.
  EXPECT_EQ(evaluated(&total->head), "null");
  auto* first = gfRefStringCopy(report.heap, report.allocTag, "Alice");
  // The holder and its two sums share one piece, with the sums starting right behind the struct.
  const std::size_t holderBytes = sizeof(CumulativeSumHolder) + 2 * sizeof(double);
  auto* holder = static_cast<CumulativeSumHolder*>(shPoolAlloc(report.heap, holderBytes, report.allocTag));
  holder->firstRow = 1;
  // The end row is exclusive: rows 1 and 2 are covered, with sums[0] for row 1 and sums[1] for row
  // 2.
  holder->endRow = 3;
  holder->references = 1;
  holder->sums = reinterpret_cast<double*>(holder + 1);
  holder->sums[0] = 10;
  holder->sums[1] = 30;
  report.table->aggregateValues =
      valuesOf({piece(159.5), static_cast<void*>(first), piece(makeDateTime(2000, 1, 31)), static_cast<void*>(holder)});
  EXPECT_EQ(evaluated(&total->head), std::to_string(319.0));
  EvalContext ctx = context(ROW_BOB);
  RefString* shown = gfEvalStringNode(text->tree, &ctx);
  EXPECT_STREQ(shown->text, "Alice!");
  gfRefStringRelease(report.heap, shown);
  // Once the result is released, the values array's reference is the only one left, so evaluation
  // neither kept nor dropped one.
  EXPECT_EQ(first->references, 1);
  EXPECT_EQ(showDateTime(gfEvalDateTimeNode(date->tree, &ctx)), "2000-01-31");
  EXPECT_EQ(gfEvalNumberNode(running->tree, &ctx), 10);
  ctx.row = ROW_ALICE;
  // Row 0 lies before the holder's first row, so there is no running sum to read.
  EXPECT_EQ(gfEvalNumberNode(running->tree, &ctx), EXPR_NULL_NUMBER);

  // A group range reads the values hung on the context row's view state.
  CompiledExpr* grouped = compile("sum(price for group 1)");
  auto* groups = static_cast<GroupRecord*>(shPoolAlloc(report.heap, sizeof(GroupRecord), report.allocTag));
  std::memset(groups, 0, sizeof(GroupRecord));
  report.groups = groups;
  gfExprLinkAggregates(&report, &grouped->head);
  report.groupCount = 1;
  EXPECT_EQ(evaluated(&grouped->head, ROW_BOB), "null");
  RowViewState* view = report.table->primary.rows[ROW_BOB]->status->views[0];
  view->groupValues[0] = valuesOf({piece(7.0)});
  EXPECT_EQ(evaluated(&grouped->head, ROW_BOB), std::to_string(7.0));
  // Row -1 has no view state to take group values from, so the result is null even though row 1
  // has a value.
  EXPECT_EQ(evaluated(&grouped->head, -1), "null");
  view->groupValues[0] = nullptr;
  report.groups = nullptr;
}

TEST_F(TreeWalksTest, ThePercentFormsGiveTheirListAggregatesArgumentsOfTheirOwn) {
  CompiledExpr* percent = compile("percent(price * 2 for all)");
  CompiledExpr* cumulative = compile("cumulativepercent(price for all)");
  gfExprLinkAggregates(&report, &percent->head);
  gfExprLinkAggregates(&report, &cumulative->head);
  const AggregateList* list = report.table->aggregates;
  ASSERT_EQ(list->count, 3);
  const auto* divide = exprAs<BinaryNode>(percent->tree);
  // Once linked, the sum is no longer the divide's right operand, so the free walk cannot
  // recognise a borrowed argument. Sharing it with the left operand would let freeing the tree
  // destroy what the list still uses.
  EXPECT_NE(exprAs<AggregateNode>(list->slots[0])->argument, divide->operands[0]);
  // Here both sides of the divide moved into the list, as slots 1 and 2, so each needs an argument
  // of its own to have a single owner.
  EXPECT_NE(exprAs<AggregateNode>(list->slots[1])->argument, exprAs<AggregateNode>(list->slots[2])->argument);
  std::size_t before = ledgerLivePieces();
  gfFreeExpr(&report, percent);
  gfFreeExpr(&report, cumulative);
  // The list belongs to the table and outlives both trees, so its aggregates and their arguments
  // must still be live after the frees.
  for (int16_t slot = 0; slot < list->count; ++slot) {
    EXPECT_TRUE(ledgerIsLive(list->slots[slot]));
    EXPECT_TRUE(ledgerIsLive(exprAs<AggregateNode>(list->slots[slot])->argument));
  }
  EXPECT_LT(ledgerLivePieces(), before);
  EXPECT_EQ(ledgerBadFrees(), 0u);
}

}  // namespace
