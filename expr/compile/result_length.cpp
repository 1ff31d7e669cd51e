// The estimate of the longest text an expression's value can have, used to
// size the columns and buffers that receive it: fixed widths for booleans,
// numbers and dates, lengths followed through string functions, and 255 for
// whatever cannot be known.
#include <algorithm>
#include <cstring>

#include "expr/compile/compiler.h"
#include "expr/compile/parser.h"
#include "expr/compile/symbol_table.h"
#include "model/records/report_object.h"
#include "runtime/memory/stack_room.h"
#include "runtime/text/lexer.h"

namespace {

constexpr int64_t LENGTH_CAP = 32000;
constexpr int64_t UNKNOWN_LENGTH = 255;
constexpr int64_t NO_TEXT_LITERAL_LENGTH = 256;

const ExprNode* operand(const ExprNode* node, int index) {
  return exprOperands(const_cast<ExprNode*>(node))[index];
}

// The count a number literal operand gives (negative counts as none, very
// large ones as the cap), or -1 when the operand is no number literal.
int64_t literalCount(const ExprNode* node) {
  const auto* literal = exprAs<NumberLiteralNode>(node);
  if (literal == nullptr) return -1;
  return literal->value < 0 ? 0 : static_cast<int64_t>(std::min<double>(literal->value, LENGTH_CAP));
}

int64_t countOrUnknown(const ExprNode* node) {
  const int64_t count = literalCount(node);
  return count >= 0 ? count : UNKNOWN_LENGTH;
}

int64_t estimate(const ExprSymbolTable* symbols, const ExprNode* node);

// The estimate of a node that keeps no length of its own: by its result
// kind, except for what cannot be known.
int64_t estimateByKind(const ExprNode* node) {
  switch (exprNodeFamily(node->type)) {
    case ExprFamily::Reserved:
    case ExprFamily::ReservedLeaf:
    case ExprFamily::NameRef:
    case ExprFamily::ArgumentRef:
    case ExprFamily::Case:
    case ExprFamily::ValueList: return UNKNOWN_LENGTH;
    default: break;
  }
  switch (node->type) {
    case NODE_DATE_OF_STRING:
    case NODE_DATETIME_OF_STRING:
    case NODE_TIME_OF_STRING: return UNKNOWN_LENGTH;
    default: break;
  }
  switch (gfExprResultKind(node)) {
    case EXPR_KIND_BOOLEAN: return 6;
    case EXPR_KIND_TIME:
    case EXPR_KIND_DATE: return 12;
    case EXPR_KIND_STRING: return UNKNOWN_LENGTH;
    default: return 8;
  }
}

int64_t estimateHere(const ExprSymbolTable* symbols, const ExprNode* node);

// The estimate of each operand takes what stack its depth needs.
int64_t estimate(const ExprSymbolTable* symbols, const ExprNode* node) {
  if (node == nullptr) return 8;
  return shWithStackRoom([symbols, node] { return estimateHere(symbols, node); });
}

int64_t estimateHere(const ExprSymbolTable* symbols, const ExprNode* node) {
  switch (node->type) {
    case ROOT_STRING:
    case ROOT_POINTER: return estimate(symbols, exprAs<CompiledExpr>(node)->tree);
    case ROOT_INTEGER:
    case ROOT_FORMAT:
    case ROOT_BITMAP:
    case ROOT_LIST: return UNKNOWN_LENGTH;
    case NODE_STRING_LITERAL: {
      const Token* token = exprAs<StringLiteralNode>(node)->token;
      return token != nullptr ? static_cast<int64_t>(std::strlen(token->text())) : NO_TEXT_LITERAL_LENGTH;
    }
    case NODE_COLUMN_STRING: {
      const int16_t column = exprAs<ColumnRefNode>(node)->column;
      return column > 0 && column < symbols->columnSlots ? symbols->entries[column].length : UNKNOWN_LENGTH;
    }
    case NODE_DAYNAME: return 10;
    case NODE_IF_STRING: return std::max(estimate(symbols, operand(node, 1)), estimate(symbols, operand(node, 2)));
    case NODE_LOWER:
    case NODE_LEFTTRIM:
    case NODE_RIGHTTRIM:
    case NODE_TRIM:
    case NODE_UPPER:
    case NODE_CHAR:
    case NODE_WORDCAP:
    case NODE_DESCRIBE:
      return estimate(symbols, operand(node, 0));
    case NODE_FIRST + 1:
    case NODE_LAST + 1:
    case NODE_MAX + 1:
    case NODE_MIN + 1: return estimate(symbols, exprAs<AggregateNode>(node)->argument);
    case NODE_LARGE + 1:
    case NODE_SMALL + 1: return estimate(symbols, exprAs<LargeSmallNode>(node)->value);
    case NODE_LEFT:
    case NODE_RIGHT: return countOrUnknown(operand(node, 1));
    case NODE_MID: return countOrUnknown(operand(node, 2));
    case NODE_SPACE: return countOrUnknown(operand(node, 0));
    case NODE_FILL: {
      const int64_t count = literalCount(operand(node, 1));
      return count >= 0 ? std::min(estimate(symbols, operand(node, 0)), LENGTH_CAP) * count : UNKNOWN_LENGTH;
    }
    case NODE_CONCATENATE:
      return std::min(estimate(symbols, operand(node, 0)) + estimate(symbols, operand(node, 1)), LENGTH_CAP);
    case NODE_REPLACE:
      return std::min(estimate(symbols, operand(node, 0)) + estimate(symbols, operand(node, 3)), LENGTH_CAP);
    default: return estimateByKind(node);
  }
}

}  // namespace

int32_t exprResultLength(const ExprSymbolTable* symbols, const ExprNode* node) {
  return static_cast<int32_t>(std::min(estimate(symbols, node), LENGTH_CAP));
}

int32_t gfExprResultLength(ReportObject* report, const ExprNode* node) {
  if (report->symbols == nullptr) gfExprBuildSymbols(report);
  return exprResultLength(report->symbols, node);
}
