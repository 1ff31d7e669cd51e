// Tests of the node vocabulary: the stored size of every node type (from its
// field table) against the sizes the compiled-object image uses, the
// soundness of every field table, the fixed and derived result kinds, and
// the has-aggregate test.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "expr/tests/expr_fixture.h"
#include "expr/tree/node_layouts.h"
#include "expr/tree/tree_utilities.h"

namespace {

using Range = std::pair<int, int>;

// The stored sizes of the compiled-object image, by node type; variable
// nodes are given with 3 elements.
int expectedSize(int type) {
  // Both ends of a range count as inside, so a single type is written with the same number twice,
  // as in {167, 167}.
  auto in = [type](std::initializer_list<Range> ranges) {
    for (const Range& range : ranges)
      if (type >= range.first && type <= range.second) return true;
    return false;
  };
  if (type >= 272) return 40;
  if (in({{24, 28}, {167, 167}})) return 10;
  // Stored operands take 4 bytes each after a 4-byte head, so a binary node ends at 4 + 2 * 4 =
  // 12. Other families, such as the number literal 29, share that size with different fields.
  if (in({{0, 23}, {29, 29}, {44, 45}, {48, 51}, {94, 96}, {103, 103}, {115, 115}, {118, 118}, {123, 123},
          {126, 126}, {129, 129}, {135, 135}, {137, 137}, {139, 141}, {146, 146}, {159, 159}, {179, 180},
          {204, 207}, {249, 249}, {251, 253}, {262, 262}, {271, 271}}))
    return 12;
  if (in({{148, 148}, {239, 242}})) return 6;
  if (in({{31, 33}, {42, 42}, {53, 59}, {71, 78}, {83, 90}, {100, 101}, {143, 145}, {171, 174}, {177, 177},
          {202, 203}, {217, 218}, {228, 238}, {247, 248}, {254, 257}, {269, 269}}))
    return 16;
  if (in({{130, 130}, {134, 134}, {147, 147}, {168, 169}, {190, 190}, {208, 208}, {243, 244}, {270, 270}}))
    return 4;
  // Fixed part plus three elements: a CASE node has 16 + 8 * 3 = 40 bytes. The 3 here must match
  // the count that nodeWithThreeElements stores.
  if (in({{258, 261}})) return 16 + 8 * 3;
  if (in({{250, 250}})) return 8 + 4 * 3;
  if (in({{34, 34}, {102, 102}, {157, 158}})) return 20;
  if (in({{35, 35}})) return 36;
  if (in({{36, 36}, {38, 38}, {43, 43}})) return 28;
  // The date and time roots 39-41 really fill 40 bytes; the other types here are reserved numbers
  // or the request-only 175, which have the empty leaf's size.
  if (in({{39, 41}, {52, 52}, {60, 70}, {79, 82}, {175, 175}, {219, 227}})) return 40;
  if (in({{182, 187}})) return 12 + 4 * 3;
  if (in({{37, 37}, {209, 216}})) return 24;
  // What remains is mostly unary nodes, one operand after the head, along with slot references
  // (91, 170) and crosstab values (191-201).
  return 8;
}

// A zeroed native node of `type` with 3 trailing elements where it has any.
std::vector<unsigned char> nodeWithThreeElements(uint16_t type) {
  std::vector<unsigned char> bytes(exprNativeSize(type, 3) + 64, 0);
  auto* node = reinterpret_cast<ExprNode*>(bytes.data());
  // The type has to be stored before the exprAs calls, which pick the record by it. At most one of
  // the four matches, and a node without trailing elements keeps its zeroed fields.
  node->type = type;
  if (auto* values = exprAs<ValueListNode>(node)) values->count = 3;
  if (auto* selection = exprAs<CaseNode>(node)) selection->count = 3;
  if (auto* call = exprAs<ExternalCallNode>(node)) call->count = 3;
  if (auto* list = exprAs<ExprListRoot>(node)) list->count = 3;
  return bytes;
}

TEST(ExprNodeTypes, StoredSizesFollowTheImageFormat) {
  // Runs past 271 so that the out-of-table types 272-299 are checked for the 40-byte leaf too.
  for (int type = 0; type < 300; ++type) {
    std::vector<unsigned char> node = nodeWithThreeElements(static_cast<uint16_t>(type));
    EXPECT_EQ(gfExprNodeSize(reinterpret_cast<ExprNode*>(node.data())), expectedSize(type)) << "type " << type;
  }
  EXPECT_EQ(gfExprNodeSize(nullptr), 0);
}

TEST(ExprNodeTypes, FieldTablesAreSound) {
  for (int type = 0; type < NODE_TYPE_COUNT; ++type)
    EXPECT_EQ(recordLayoutFault(*exprNodeLayout(static_cast<uint16_t>(type))), "") << "type " << type;
  EXPECT_EQ(recordLayoutFault(DistinctListLayout), "");
  EXPECT_EQ(recordLayoutFault(SortKeyListLayout), "");
  // Compares addresses, not contents: an out-of-range type must yield the very table that reserved
  // type 175 uses.
  EXPECT_EQ(exprNodeLayout(500), exprNodeLayout(175));
}

TEST(ExprNodeTypes, ResultKinds) {
  struct Case {
    uint16_t type;
    int16_t kind;
  };
  const Case cases[] = {
      {0, EXPR_KIND_BOOLEAN},     {25, EXPR_KIND_STRING},  {28, EXPR_KIND_DATE},     {32, EXPR_KIND_TIME},
      {36, EXPR_KIND_NONE},       {38, EXPR_KIND_NONE},    {42, EXPR_KIND_BITMAP},   {43, EXPR_KIND_STRING},
      {52, EXPR_KIND_NUMBER},     {60, EXPR_KIND_NONE},    {72, EXPR_KIND_STRING},   {91, EXPR_KIND_NONE},
      {127, EXPR_KIND_STRING},    {134, EXPR_KIND_TIME},   {143, EXPR_KIND_NUMBER},  {145, EXPR_KIND_NONE},
      {166, EXPR_KIND_BITMAP},    {186, EXPR_KIND_BOOLEAN}, {232, EXPR_KIND_STRING}, {234, EXPR_KIND_TIME},
      {247, EXPR_KIND_NONE},      {261, EXPR_KIND_TIME},   {271, EXPR_KIND_BOOLEAN}, {272, EXPR_KIND_NONE},
  };
  for (const Case& c : cases) {
    // Only the node head exists here, so the table above must leave out 182, 250 and 262-268:
    // gfExprResultKind reads beyond the head for those.
    ExprNode node{c.type};
    EXPECT_EQ(gfExprResultKind(&node), c.kind) << "type " << c.type;
  }
  EXPECT_EQ(gfExprResultKind(nullptr), EXPR_KIND_NONE);

  // Value lists keep their kind; CASE items take their first operand's.
  NumberLiteralNode number{{NODE_NUMBER_LITERAL}, 1.0};
  // Type 263 + 2 = 265 has the fixed kind EXPR_KIND_NONE, so a number result can only come from
  // the operand.
  UnaryNode is{{NODE_CASE_IS_EQUAL + 2}, {&number.head}};
  EXPECT_EQ(gfExprResultKind(&is.head), EXPR_KIND_NUMBER);
  std::vector<unsigned char> values = nodeWithThreeElements(NODE_VALUE_LIST);
  // The zeroed kind field would read as EXPR_KIND_STRING (0), so a time kind proves that the
  // stored value is returned. The three null items are not touched.
  exprAs<ValueListNode>(reinterpret_cast<ExprNode*>(values.data()))->kind = EXPR_KIND_TIME;
  EXPECT_EQ(gfExprResultKind(reinterpret_cast<ExprNode*>(values.data())), EXPR_KIND_TIME);
}

class ExprHasAggregateTest : public ExprTest {};

TEST_F(ExprHasAggregateTest, FindsAggregatesAndSlotReferences) {
  struct Case {
    const char* text;
    uint16_t root;
    int expected;
  };
  const Case cases[] = {
      {"price + 1", ROOT_NUMBER, 0},
      {"sum(price) + 1", ROOT_NUMBER, 1},
      {"if(price > 1, max(name), 'x')", ROOT_STRING, 1},
      {"case(price when 1 then large(price, qty, 2) else 0)", ROOT_NUMBER, 1},
      {"max(name)", ROOT_POINTER, 0},  // a pointer root is not searched
  };
  for (const Case& c : cases) {
    symbols()->text = c.text;
    CompiledExpr* root = gfExprCompileText(symbols(), c.root, 0, nullptr);
    // Ends the whole test on a failed compile, since the next line dereferences root.
    ASSERT_NE(root, nullptr) << c.text;
    EXPECT_EQ(gfExprHasAggregate(&root->head), c.expected) << c.text;
    // Each compiled tree belongs to the test and is released before the next text is compiled.
    gfFreeExpr(&report, root);
  }
  // Built by hand on the stack, so nothing is freed. The slot reference sits below a negation, so
  // the search must descend into operands and count a linked aggregate as one.
  SlotRefNode linked{{NODE_SLOT_REFERENCE}, AGG_RANGE_ALL, 0};
  UnaryNode negated{{NODE_NEGATE}, {&linked.head}};
  EXPECT_EQ(gfExprHasAggregate(&negated.head), 1);
  EXPECT_EQ(gfExprHasAggregate(nullptr), 0);
}

}  // namespace
