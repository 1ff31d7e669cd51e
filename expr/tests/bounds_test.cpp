// The bounds of compiled expressions: nesting in the text and number of
// nodes, each accepted at its bound and refused one past it; trees far
// higher than the old bound of 128; inputs far past the bounds refused
// without exhausting the stack; and every walk over a tree at the bounds
// (compile, link, copy, collect, evaluate, free) done on small stacks.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <string>

#include "expr/aggregates/aggregate_linking.h"
#include "expr/eval/eval_support.h"
#include "expr/eval/ref_string.h"
#include "expr/tests/eval_fixture.h"
#include "expr/tests/pool_ledger.h"
#include "expr/tree/tree_utilities.h"
#include "expr/tree/tree_walks.h"
#include "runtime/containers/list.h"

namespace {

std::string repeated(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// `depth` parentheses, one inside the other, around 1.
std::string parentheses(int depth) { return repeated("(", depth) + "1" + repeated(")", depth); }

// `depth` calls of ABS, one inside the other, around -1.
std::string calls(int depth) { return repeated("abs(", depth) + "-1" + repeated(")", depth); }

// `terms` terms joined by `joint`: a chain of operators `terms` high.
std::string chain(const std::string& term, const std::string& joint, int terms) {
  return term + repeated(joint + term, terms - 1);
}

// Runs `work` on a thread of its own whose stack is `bytes` long.
void onStack(std::size_t bytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// `terms` ones added with each addition in parentheses around the rest,
// "1 + (1 + (... + (1)))": as deep in parentheses as the tree is high.
std::string nestedSum(int terms) {
  return repeated("1 + (", terms - 1) + "1" + repeated(")", terms - 1);
}

// The most terms a sum may have: n terms make n - 1 additions, and the
// compile's root is one node more.
constexpr int SUM_TERMS_MAX = (EXPR_NODES_MAX + 1) / 2 - 1;

class BoundsTest : public EvalTest {};

TEST_F(BoundsTest, EachBoundHoldsAtItsLimitAndIsRefusedPastIt) {
  struct Case {
    std::string text;
    const char* expected;  // the value, or nullptr for the error
  };
  const std::string most = std::to_string(SUM_TERMS_MAX);
  const Case cases[] = {
      {parentheses(EXPR_NESTING_MAX), "1"},
      {parentheses(EXPR_NESTING_MAX + 1), nullptr},
      {chain("1", " + ", SUM_TERMS_MAX), most.c_str()},
      {chain("1", " + ", SUM_TERMS_MAX + 1), nullptr},
      {nestedSum(SUM_TERMS_MAX), most.c_str()},
      {nestedSum(SUM_TERMS_MAX + 1), nullptr},
      {calls(EXPR_NODES_MAX - 3), "1"},
      {calls(EXPR_NODES_MAX - 2), nullptr},
      {repeated("not ", EXPR_NODES_MAX - 4) + "price > 1", "false"},
      {repeated("not ", EXPR_NODES_MAX - 3) + "price > 1", nullptr},
      // Past the old bound of 128 levels, everywhere a tree can grow.
      {chain("1", " + ", 129), "129"},
      {chain("price > 0", " AND ", 5000), "true"},
      {"price BETWEEN 1 AND (" + chain("1", " + ", 5000) + ")", "true"},
      {"name LIKE 'a%' ESCAPE (" + chain("'!'", " + ", 5000) + ")", "false"},
      // Nodes: a list of one node per item.
      {"price IN (" + chain("1", ", ", EXPR_NODES_MAX - 20) + ")", "false"},
      {"price IN (" + chain("1", ", ", EXPR_NODES_MAX) + ")", nullptr},
  };
  for (const Case& c : cases) {
    const std::string got = value(c.text.c_str());
    EXPECT_EQ(got, c.expected != nullptr ? c.expected : error(14008)) << c.text.substr(0, 60);
    EXPECT_EQ(ledgerBadFrees(), 0u);
  }
  // A concatenation of thousands of terms, evaluated in full.
  const std::string letters = chain("'a'", " + ", 5000);
  EXPECT_EQ(value(letters.c_str()), "'" + std::string(5000, 'a') + "'");
}

// Texts far past the bounds are refused without exhausting any stack; the
// compile leaves nothing in the pool.
TEST_F(BoundsTest, FarPastTheBoundsTheCompileIsRefusedCleanly) {
  const std::string texts[] = {parentheses(100000), calls(100000), chain("1", "+", 100000),
                               repeated("not ", 100000) + "price > 1", "price IN (" + chain("1", ",", 100000) + ")"};
  for (const std::string& text : texts) {
    const std::size_t before = ledgerLivePieces();
    EXPECT_EQ(value(text.c_str()), error(14008)) << text.substr(0, 60);
    EXPECT_EQ(ledgerLivePieces(), before) << text.substr(0, 60);
  }
  EXPECT_EQ(ledgerBadFrees(), 0u);
}

// Everything done with an expression at the bounds fits any stack: the
// walks keep what they have still to visit on the heap, and the recursive
// ones go on on stacks from the heap.
TEST_F(BoundsTest, TreesAtTheBoundsAreWalkedOnSmallStacks) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {calls(EXPR_NODES_MAX - 3), "1.000000"},
      {nestedSum(SUM_TERMS_MAX), std::to_string(SUM_TERMS_MAX) + ".000000"},
      {"len(" + chain("'a'", " + ", SUM_TERMS_MAX - 1) + ")", std::to_string(SUM_TERMS_MAX - 1) + ".000000"},
      {"sum(" + chain("price", " + ", 5000) + " for all)", ""},
      {repeated("if(price > 0, ", 5000) + "upper(name)" + repeated(", 'x')", 5000), "ALICE  "},
  };
  for (std::size_t stack : {std::size_t{1} << 20, std::size_t{256} << 10}) {
    for (const Case& c : cases) {
      std::string shown;
      onStack(stack, [&] {
        CompiledExpr* root = compile(c.text.c_str());
        if (root == nullptr) return;
        ExprNode* copy = gfExprCopy(report.heap, report.allocTag, &root->head);
        ShList* columns = shListCreate(report.heap, report.allocTag);
        gfExprCollectColumnRefs(columns, &root->head);
        if (gfExprHasAggregate(&root->head) != 0) gfExprLinkAggregates(&report, &root->head);
        EvalContext ctx = context(ROW_ALICE);
        if (root->head.type == ROOT_STRING) {
          RefString* result = gfEvalStringNode(root->tree, &ctx);
          shown = result != nullptr ? result->text : "null";
          gfRefStringRelease(report.heap, result);
        } else {
          shown = std::to_string(gfEvalNumberNode(root->tree, &ctx));
        }
        gfFreeExpr(&report, copy);
        gfFreeExpr(&report, root);
      });
      EXPECT_FALSE(shown.empty()) << stack << ": " << c.text.substr(0, 60);
      if (!c.expected.empty()) {
        EXPECT_EQ(shown, c.expected) << stack << ": " << c.text.substr(0, 60);
      }
    }
  }
  EXPECT_EQ(ledgerBadFrees(), 0u);
}

// A compute object that names itself at the foot of a tall tree: evaluation
// follows the references only so deep, where the reference is null (and its
// root's default, 0): the value counts fewer ones than the depth allowed.
TEST_F(BoundsTest, ComputeObjectsNamingEachOtherEndInNullOnASmallStack) {
  CompiledExpr* original = total.expression;
  const std::string text = "total" + repeated(" + 1", 999);
  total.expression = compile(text.c_str());
  ASSERT_NE(total.expression, nullptr);
  std::string shown;
  onStack(std::size_t{256} << 10, [&] { shown = value("total"); });
  ASSERT_FALSE(shown.empty());
  EXPECT_GE(std::stod(shown), 999);
  EXPECT_LT(std::stod(shown), EXPR_EVAL_DEPTH_MAX);
  gfFreeExpr(&report, total.expression);
  total.expression = original;
  EXPECT_EQ(value("total"), "25");
}

}  // namespace
