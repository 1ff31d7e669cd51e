// The bounds of compiled expressions: nesting in the text, height of the
// tree and number of nodes, each accepted at its bound and refused one past
// it; inputs far past them refused without exhausting the stack; and every
// walk over a tree at the bounds (compile, link, copy, collect, evaluate,
// free) done on threads with small stacks.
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

class BoundsTest : public EvalTest {};

TEST_F(BoundsTest, EachBoundHoldsAtItsLimitAndIsRefusedPastIt) {
  struct Case {
    std::string text;
    const char* expected;  // the value, or nullptr for the error
  };
  const Case cases[] = {
      {parentheses(EXPR_NESTING_MAX), "1"},
      {parentheses(EXPR_NESTING_MAX + 1), nullptr},
      {calls(EXPR_NESTING_MAX), "1"},
      {calls(EXPR_NESTING_MAX + 1), nullptr},
      {repeated("not ", EXPR_NESTING_MAX) + "price > 1", "true"},
      {repeated("not ", EXPR_NESTING_MAX + 1) + "price > 1", nullptr},
      {"price IN (" + parentheses(EXPR_NESTING_MAX - 1) + ", 2)", "false"},
      {"price IN (" + parentheses(EXPR_NESTING_MAX) + ", 2)", nullptr},
      {chain("1", " + ", EXPR_HEIGHT_MAX), "128"},
      {chain("1", " + ", EXPR_HEIGHT_MAX + 1), nullptr},
      {chain("price > 0", " AND ", EXPR_HEIGHT_MAX - 1), "true"},
      {chain("price > 0", " AND ", EXPR_HEIGHT_MAX), nullptr},
      // Heights that meet in one node: the high bound of BETWEEN, the
      // escape of LIKE.
      {"price BETWEEN 1 AND (" + chain("1", " + ", EXPR_HEIGHT_MAX - 1) + ")", "true"},
      {"price BETWEEN 1 AND (" + chain("1", " + ", EXPR_HEIGHT_MAX) + ")", nullptr},
      {"name LIKE 'a%' ESCAPE (" + chain("'!'", " + ", EXPR_HEIGHT_MAX - 1) + ")", "false"},
      {"name LIKE 'a%' ESCAPE (" + chain("'!'", " + ", EXPR_HEIGHT_MAX) + ")", nullptr},
      // Nodes: a list of one node per item.
      {"price IN (" + chain("1", ", ", EXPR_NODES_MAX - 20) + ")", "false"},
      {"price IN (" + chain("1", ", ", EXPR_NODES_MAX) + ")", nullptr},
  };
  for (const Case& c : cases) {
    const std::string got = value(c.text.c_str());
    EXPECT_EQ(got, c.expected != nullptr ? c.expected : error(14008)) << c.text.substr(0, 60);
    EXPECT_EQ(ledgerBadFrees(), 0u);
  }
  // A concatenation at the height bound, evaluated in full.
  const std::string letters = chain("'a'", " + ", EXPR_HEIGHT_MAX);
  EXPECT_EQ(value(letters.c_str()), "'" + std::string(EXPR_HEIGHT_MAX, 'a') + "'");
  EXPECT_EQ(value(("'b' + " + letters).c_str()), error(14008));
}

// Texts far past the bounds, which used to exhaust the stack of the
// process, are refused; the compile leaves nothing in the pool.
TEST_F(BoundsTest, FarPastTheBoundsTheCompileIsRefusedCleanly) {
  const std::string texts[] = {parentheses(20000), calls(20000), chain("1", "+", 100000),
                               repeated("not ", 20000) + "price > 1", "price IN (" + chain("1", ",", 100000) + ")"};
  for (const std::string& text : texts) {
    const std::size_t before = ledgerLivePieces();
    EXPECT_EQ(value(text.c_str()), error(14008)) << text.substr(0, 60);
    EXPECT_EQ(ledgerLivePieces(), before) << text.substr(0, 60);
  }
  EXPECT_EQ(ledgerBadFrees(), 0u);
}

// Everything done with an expression at the bounds fits a small stack.
TEST_F(BoundsTest, TreesAtTheBoundsAreWalkedOnSmallStacks) {
  const std::string texts[] = {
      calls(EXPR_NESTING_MAX),
      "len(" + chain("'a'", " + ", EXPR_HEIGHT_MAX - 1) + ")",
      "sum(" + chain("price", " + ", EXPR_HEIGHT_MAX - 1) + " for all)",
      repeated("if(price > 0, ", EXPR_NESTING_MAX - 1) + "upper(name)" + repeated(", 'x')", EXPR_NESTING_MAX - 1),
  };
  for (std::size_t stack : {std::size_t{1} << 20, std::size_t{256} << 10}) {
    for (const std::string& text : texts) {
      std::string shown;
      onStack(stack, [&] {
        CompiledExpr* root = compile(text.c_str());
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
      EXPECT_FALSE(shown.empty()) << stack << ": " << text.substr(0, 60);
    }
  }
  EXPECT_EQ(ledgerBadFrees(), 0u);
}

// A compute object that names itself at the foot of a tall tree: evaluation
// follows the references only so deep, where the reference is null (and its
// root's default, 0): the value counts fewer ones than the depth allowed.
TEST_F(BoundsTest, ComputeObjectsNamingEachOtherEndInNullOnASmallStack) {
  CompiledExpr* original = total.expression;
  const std::string text = "total" + repeated(" + 1", EXPR_HEIGHT_MAX - 1);
  total.expression = compile(text.c_str());
  ASSERT_NE(total.expression, nullptr);
  std::string shown;
  onStack(std::size_t{256} << 10, [&] { shown = value("total"); });
  ASSERT_FALSE(shown.empty());
  EXPECT_GE(std::stod(shown), EXPR_HEIGHT_MAX - 1);
  EXPECT_LT(std::stod(shown), EXPR_EVAL_DEPTH_MAX);
  gfFreeExpr(&report, total.expression);
  total.expression = original;
  EXPECT_EQ(value("total"), "25");
}

}  // namespace
