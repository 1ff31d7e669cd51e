// Walks that visit every node of a tree: the collectors, which list nodes of
// some types or the names of host function calls, and the copy index of the
// n-up layout.
#include <cstring>

#include "expr/eval/eval_support.h"
#include "expr/tree/tree_children.h"
#include "expr/tree/tree_walks.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Calls visit(node) for every node of the tree, each before its operands,
// operands left to right.
template <typename Visit>
void visitTree(ExprNode* node, Visit& visit) {
  exprWalkPreorder(node, false, DistinctExpressions::Skip, [&visit](ExprNode* each) {
    visit(each);
    return true;
  });
}

template <typename Wanted>
void collect(ShList* list, ExprNode* node, Wanted wanted) {
  auto visit = [&](ExprNode* each) {
    if (wanted(each->type)) shListAppend(list, each);
  };
  visitTree(node, visit);
}

bool isCrosstabFunction(uint16_t type) { return (type >= 191 && type <= 201) || (type >= 228 && type <= 238); }

}  // namespace

void gfExprCollectCrosstabFuncs(ShList* list, ExprNode* node) { collect(list, node, isCrosstabFunction); }

void gfExprCollectColumnRefs(ShList* list, ExprNode* node) {
  collect(list, node, [](uint16_t type) { return type >= NODE_COLUMN_NUMBER && type <= NODE_COLUMN_DATETIME; });
}

void gfExprCollectCrosstabRefs(ShList* list, ExprNode* node) {
  collect(list, node, [](uint16_t type) { return type >= NODE_COMPUTE_NUMBER && type <= NODE_COMPUTE_TIME; });
}

void gfExprCollectFunctionNames(PoolHeap* heap, uint32_t tag, ShList* list, ExprNode* node) {
  auto visit = [&](ExprNode* each) {
    const auto* call = exprAs<ExternalCallNode>(each);
    if (call == nullptr || call->name == nullptr) return;
    const std::size_t length = std::strlen(call->name);
    auto* name = static_cast<char*>(shPoolAlloc(heap, static_cast<uint32_t>(length + 5), tag));
    std::memcpy(name, call->name, length);
    std::memcpy(name + length, ".fun", 5);
    shListAppend(list, name);
  };
  visitTree(node, visit);
}

void gfExprSetRowOffset(ReportObject*, ExprNode* node, int16_t copyIndex) {
  auto visit = [copyIndex](ExprNode* each) {
    switch (exprNodeFamily(each->type)) {
      case ExprFamily::ColumnRef: exprAs<ColumnRefNode>(each)->rowOffset = copyIndex; break;
      case ExprFamily::GetRow: exprAs<GetRowNode>(each)->rowOffset = copyIndex; break;
      case ExprFamily::CrosstabValue: exprAs<CrosstabValueNode>(each)->copyIndex = copyIndex; break;
      case ExprFamily::CrosstabColumn: exprAs<CrosstabColumnNode>(each)->copyIndex = copyIndex; break;
      default: break;
    }
  };
  visitTree(node, visit);
}
