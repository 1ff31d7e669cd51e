// The parser state of one compile and the parts of the operator-precedence
// parser that the compiler's files share: complete expressions, unary
// operands, column references, value lists, function calls and the first-
// error routine. Internal to the expression compiler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "expr/tree/expr_tree.h"
#include "expr/tree/node_layouts.h"
#include "expr/tree/tree_utilities.h"
#include "runtime/text/lexer.h"

struct ExprSymbolTable;

// Owners of nodes and tokens while they are being built: a node or token that
// a parse step holds is released when the step gives up.
struct NodeDeleter {
  PoolHeap* heap;
  void operator()(ExprNode* node) const { exprFreeTree(heap, node); }
};
using NodePtr = std::unique_ptr<ExprNode, NodeDeleter>;

struct TokenDeleter {
  TokenStream* lexer;
  void operator()(Token* token) const { shLexRelease(lexer, token); }
};
using TokenPtr = std::unique_ptr<Token, TokenDeleter>;

// An operator read but not yet reduced, with its precedence.
struct PendingOperator {
  NodePtr node;
  int precedence;
};

// A finished operand.
struct StackedOperand {
  NodePtr node;
};

// The state of one compile. The operator and operand stacks hold what the
// sub-expressions being parsed have built; each complete expression owns the
// part above the bases it set.
struct ExprParser {
  // A parser over `text` (null: no text to read, for building roots alone),
  // allocating in the symbol table's heap under its tag.
  ExprParser(ExprSymbolTable* symbols, const char* text);
  ~ExprParser();
  ExprParser(const ExprParser&) = delete;
  ExprParser& operator=(const ExprParser&) = delete;

  PoolHeap* heap;
  uint32_t tag;
  TokenStream* lexer = nullptr;
  const char* text;  // what the lexer reads
  std::vector<PendingOperator> operators;
  std::size_t operatorBase = 0;
  std::vector<StackedOperand> operands;
  std::size_t operandBase = 0;
  int nesting = 0;  // complete expressions being parsed, one inside the other
  int nodes = 0;    // nodes made by this compile
  bool failed = false;
  char* errorText = nullptr;  // the first error's message, in the heap
  ExprSymbolTable* symbols;
};

// Records error `id` (a string-table message) unless an error is recorded
// already; later errors of the same compile are ignored. Returns false.
bool exprFail(ExprParser& p, int id);

// The error of a kind that was expected and not met: 14026 string, 14025
// number, 14023 boolean, 14027 time, 14024 date.
int exprKindError(int16_t kind);

// A new zero-filled node of `type` (with `count` trailing elements for value
// lists and CASE nodes), owned by the caller. The node past EXPR_NODES_MAX
// records error 14008 (and is still made, so that callers need no test).
NodePtr exprNewNode(ExprParser& p, uint16_t type, uint16_t count = 0);

// The operand array of a node of the unary to quaternary families, else null.
ExprNode** exprOperands(ExprNode* node);

// Tokens. Each takes a token of its kind and hands it over, or leaves the
// input as it was.
TokenPtr exprNextToken(ExprParser& p, int16_t kind);
void exprPushBack(ExprParser& p, TokenPtr token, int16_t kind);
bool exprAccept(ExprParser& p, int16_t kind);
bool exprAcceptWord(ExprParser& p, const char* word);  // ignoring case
bool exprAcceptComma(ExprParser& p);
bool exprWordIs(const Token* token, const char* word);  // ignoring ASCII case

// Compares two texts with ASCII letters folded to lower case (the order of
// the operator and function tables): negative, 0 or positive.
int exprCompareFolded(const char* a, const char* b);

// The value of an integer token, held to the 32-bit range; and a value held
// to the 16-bit range of the node fields that store it.
int32_t exprTokenNumber(const Token* token);
int16_t exprClampShort(int32_t value);

// Where the lexer stands in the text, for the texts of list items and sort
// keys: just after the token it has read ahead, one character less when the
// character there is neither NUL nor a blank.
std::size_t exprLexerPosition(const ExprParser& p);

// Parses one complete expression: a sequence of unary operands and
// operators, reduced by precedence. Null when the text there holds no
// operand (no error) or on an error (recorded). An expression nested deeper
// than EXPR_NESTING_MAX is error 14008; a tree is never higher than the
// nodes a compile may make, so EXPR_HEIGHT_MAX holds with EXPR_NODES_MAX.
// Each nesting takes what stack it needs (shWithStackRoom).
NodePtr exprParseExpression(ExprParser& p);

// A column reference: "#n" or a column name, with ".original" and a row
// offset "[n]" or "[-n]". Null (nothing consumed) when the text there is no
// column reference, or on an error.
NodePtr exprParseColumnReference(ExprParser& p);

// The node of a reference to column `column`, typed by the column's type;
// error 14031 for a number outside the columns or a column of a type that
// expressions cannot read.
NodePtr exprMakeColumnRef(ExprParser& p, int32_t column, int16_t original, int16_t rowOffset);

// A value list node over `items`, of the first item's kind; error 14008 when
// the items are not all of that kind.
NodePtr exprMakeValueList(ExprParser& p, std::vector<NodePtr>& items);

// The function of the function table named `word` (ignoring case), or -1.
int exprFindFunction(const char* word);

// Parses the call of function `function` after its name; `parenthesis`
// tells whether "(" follows. Null on an error.
NodePtr exprParseFunctionCall(ExprParser& p, int function, bool parenthesis);
