// Expression text from anywhere, compiled against a small report of every
// column type with three rows (one all null) and evaluated for each row by
// its kind; a failed compile leaves nothing in the pool, and evaluating and
// freeing a compiled one gives back every piece it took.
#include <string>

#include "data/row_values.h"
#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/eval/evaluators.h"
#include "expr/eval/ref_string.h"
#include "expr/tree/node_types.h"
#include "expr/tree/tree_utilities.h"
#include "fuzz/support/fuzz_support.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Seven columns and 21 data values make three rows. The third is all null, so each expression is
// also evaluated where a column has no value; the others carry trailing blanks, negative numbers
// and a leap day.
constexpr const char* kReport =
    "release 6;\n"
    "gridform(units=1 processing=1)\n"
    "table(column=(type=char(20) name=name dbname=\"t.name\")\n"
    " column=(type=number name=price dbname=\"t.price\")\n"
    " column=(type=date name=born dbname=\"t.born\")\n"
    " column=(type=time name=start dbname=\"t.start\")\n"
    " column=(type=datetime name=stamp dbname=\"t.stamp\")\n"
    " column=(type=long name=qty dbname=\"t.qty\")\n"
    " column=(type=decimal(2) name=cost dbname=\"t.cost\")\n"
    " retrieve=\"select name, price, born, start, stamp, qty, cost from t\")\n"
    "group(level=1 header.height=20 trailer.height=20 by=(\"name\"))\n"
    "data(\"Alice  \", 12.5, 1970-03-15, 10:15:30.25, 2001-02-03 04:05:06, 7, 1.25,\n"
    "     \"bob\", -3, 2000-01-31, 23:59:30, 2000-02-29 00:00:00, 40000, -0.5,\n"
    "     null, null, null, null, null, null, null)\n";

// Built once and shared by all inputs. Its heap is not destroyed between inputs, so whatever one
// input leaves there would stay for the next; hence the piece count before and after.
ReportObject* fixture = nullptr;

// Picks the evaluator from the kind the compiler gave the root. Boolean, number and date results
// are dropped, but a string or bitmap result is a reference that must be released to the fixture's
// heap, or the piece count would not return to its start. Kinds not named here go to the date and
// time evaluator.
void evaluate(const CompiledExpr* root, const EvalContext& ctx) {
  const ExprNode* tree = root->tree;
  if (tree == nullptr) return;
  switch (root->head.type) {
    case ROOT_BOOLEAN: gfEvalBooleanNode(tree, &ctx); break;
    case ROOT_NUMBER: gfEvalNumberNode(tree, &ctx); break;
    case ROOT_STRING:
    case ROOT_BITMAP: gfRefStringRelease(fixture->heap, gfEvalStringNode(tree, &ctx)); break;
    default: gfEvalDateTimeNode(tree, &ctx); break;
  }
}

uint32_t livePieces() {
  PoolStats stats{};
  shPoolGetStats(fixture->heap, &stats);
  return stats.livePieces;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzStartEngine("[intl]\r\nsShortDate=yyyy-mm-dd\r\nsDate=-\r\nsTime=:\r\n");
  char error[256] = "";
  fixture = gfCompile(kReport, error, nullptr);
  if (fixture == nullptr) std::fprintf(stderr, "%s\n", error);
  fuzzCheck(fixture != nullptr, "the fixture report compiles");
  tblCopyDataRows(fixture);
  // The symbols are built once here; each input then only swaps the text they point to.
  gfExprBuildSymbols(fixture);
  fuzzCheck(fixture->symbols != nullptr, "the fixture has its symbols");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Covers a driver that calls this function without the initializer; everything below needs the
  // fixture.
  if (fixture == nullptr) LLVMFuzzerInitialize(nullptr, nullptr);
  const std::string text = fuzzText(data, size);
  const uint32_t piecesBefore = livePieces();
  // The symbols hold a bare pointer into the local string, so it is cleared right after the
  // compile, before the string goes out of scope.
  fixture->symbols->text = text.c_str();
  char message[EXPR_MESSAGE_SIZE];
  // No result kind is demanded, which is why evaluate has to look at the kind of the root.
  CompiledExpr* root = gfExprCompileText(fixture->symbols, ROOT_ANY, 0, message);
  fixture->symbols->text = nullptr;
  if (root != nullptr) {
    for (int32_t row = 0; row < fixture->table->primary.count; ++row) {
      evaluate(root, EvalContext{fixture, row, fixture->table});
    }
    gfFreeExpr(fixture, root);
  }
  // Runs for a failed compile too, where root is null and nothing was evaluated or freed.
  fuzzCheck(livePieces() == piecesBefore, "compiling, evaluating and freeing leave the pool as it was");
  return 0;
}
