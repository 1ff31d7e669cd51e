// The operator-precedence parser over two stacks: operators with their
// precedence, and finished operands. A complete expression parses unary
// operands and operators in turn; before an operator is pushed, the pending
// operators of higher or equal precedence are reduced, each node typing
// itself by the result kinds of its operands. Also the primaries: column,
// compute and retrieval-argument references, literals, parentheses.
#include "expr/compile/parser.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "expr/compile/symbol_table.h"
#include "format/date_time.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/memory/stack_room.h"
#include "runtime/text/number_text.h"
#include "runtime/text/res_message.h"
#include "runtime/text/text_helpers.h"

namespace {

struct OperatorEntry {
  const char* text;
  uint16_t type;
  int precedence;
};

// Sorted by text under the ASCII case folding of the lookup; "^" sorts
// after the words, where the folded search misses it.
constexpr OperatorEntry OPERATORS[] = {
    {"*", NODE_MULTIPLY, 6},      {"+", NODE_ADD, 5},          {"-", NODE_SUBTRACT, 5},
    {"/", NODE_DIVIDE, 6},        {"<", NODE_LESS, 2},         {"<=", NODE_LESS_EQUAL, 2},
    {"<>", NODE_NOT_EQUAL, 2},    {"=", NODE_EQUAL, 2},        {">", NODE_GREATER, 2},
    {">=", NODE_GREATER_EQUAL, 2}, {"AND", NODE_AND, 1},       {"BETWEEN", NODE_BETWEEN_NUMBER, 4},
    {"IN", NODE_IN_NUMBER, 4},    {"LIKE", NODE_LIKE, 4},      {"NOT", NODE_NOT, 3},
    {"OR", NODE_OR, 1},           {"^", NODE_POWER, 7},
};

constexpr int NOT_PRECEDENCE = 3;
constexpr int REDUCE_ALL = 0;  // below every operator's precedence

const OperatorEntry* findOperator(const char* text) {
  int low = 0;
  int high = static_cast<int>(std::size(OPERATORS)) - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int order = exprCompareFolded(text, OPERATORS[middle].text);
    if (order == 0) return &OPERATORS[middle];
    if (order < 0) high = middle - 1;
    else low = middle + 1;
  }
  if (std::strcmp(text, "^") == 0) return &OPERATORS[std::size(OPERATORS) - 1];
  return nullptr;
}

bool isComparison(uint16_t type) { return type <= NODE_GREATER_EQUAL; }

// The comparison NOT turns <, <=, <>, =, >, >= into.
uint16_t negatedComparison(uint16_t type) {
  constexpr uint16_t NEGATED[] = {NODE_GREATER_EQUAL, NODE_GREATER, NODE_EQUAL,
                                  NODE_NOT_EQUAL,     NODE_LESS_EQUAL, NODE_LESS};
  return NEGATED[type];
}

bool pushOperand(ExprParser& p, NodePtr node) {
  p.operands.push_back(StackedOperand{std::move(node)});
  return true;
}

bool popOperand(ExprParser& p, StackedOperand& out) {
  if (p.operands.size() <= p.operandBase) return exprFail(p, 14019);
  out = std::move(p.operands.back());
  p.operands.pop_back();
  return true;
}

// Types a comparison 0-5 by the kind of its operands (string +6, time +12,
// date +18) and makes a string column = string literal a type 271 node with
// the column first.
bool typeComparison(ExprParser& p, BinaryNode* node) {
  const int16_t left = gfExprResultKind(node->operands[0]);
  if (left != gfExprResultKind(node->operands[1])) return exprFail(p, 14109);
  switch (left) {
    case EXPR_KIND_NUMBER: return true;
    case EXPR_KIND_STRING: node->head.type += NODE_STRING_COMPARISONS; break;
    case EXPR_KIND_TIME: node->head.type += NODE_TIME_COMPARISONS; return true;
    case EXPR_KIND_DATE: node->head.type += NODE_DATE_COMPARISONS; return true;
    default: return exprFail(p, 14025);
  }
  if (node->head.type != NODE_STRING_COMPARISONS + NODE_EQUAL) return true;
  ExprNode*& a = node->operands[0];
  ExprNode*& b = node->operands[1];
  if (a->type == NODE_STRING_LITERAL && b->type == NODE_COLUMN_STRING) std::swap(a, b);
  if (a->type == NODE_COLUMN_STRING && b->type == NODE_STRING_LITERAL)
    node->head.type = NODE_STRING_COLUMN_EQUALS_LITERAL;
  return true;
}

// Checks and types an operator node whose left and right operands are in
// place. The error of a mismatch is recorded and false returned.
bool typeOperatorNode(ExprParser& p, ExprNode* node) {
  ExprNode** operands = exprOperands(node);
  const int16_t left = gfExprResultKind(operands[0]);
  const int16_t right = gfExprResultKind(operands[1]);
  switch (node->type) {
    case NODE_LESS:
    case NODE_LESS_EQUAL:
    case NODE_NOT_EQUAL:
    case NODE_EQUAL:
    case NODE_GREATER:
    case NODE_GREATER_EQUAL: return typeComparison(p, exprAs<BinaryNode>(node));
    case NODE_AND:
    case NODE_OR:
      return (left == EXPR_KIND_BOOLEAN && right == EXPR_KIND_BOOLEAN) || exprFail(p, 14023);
    case NODE_MULTIPLY:
    case NODE_SUBTRACT:
    case NODE_DIVIDE:
    case NODE_POWER: return (left == EXPR_KIND_NUMBER && right == EXPR_KIND_NUMBER) || exprFail(p, 14025);
    case NODE_ADD:
      if (left == EXPR_KIND_NUMBER && right == EXPR_KIND_NUMBER) return true;
      if (left != EXPR_KIND_STRING && right != EXPR_KIND_STRING) return exprFail(p, 14025);
      node->type = NODE_CONCATENATE;  // the other side is turned into text when evaluated
      return true;
    case NODE_LIKE: return (left == EXPR_KIND_STRING && right == EXPR_KIND_STRING) || exprFail(p, 14026);
    case NODE_IN_NUMBER:
    case NODE_IN_STRING:
    case NODE_IN_DATE:
    case NODE_IN_TIME:
    case NODE_BETWEEN_NUMBER:
    case NODE_BETWEEN_STRING:
    case NODE_BETWEEN_DATE:
    case NODE_BETWEEN_TIME: return left == right || exprFail(p, 14008);
    default: return exprFail(p, 14021);
  }
}

// Pops the top operator and its operands and pushes the node they make.
bool reduceOne(ExprParser& p) {
  if (p.operators.size() <= p.operatorBase) return exprFail(p, 14020);
  NodePtr node = std::move(p.operators.back().node);
  p.operators.pop_back();
  if (node->type == NODE_NOT) {
    StackedOperand operand;
    if (!popOperand(p, operand)) return false;
    exprOperands(node.get())[0] = operand.node.release();
    return pushOperand(p, std::move(node));
  }
  StackedOperand right;
  StackedOperand left;
  if (!popOperand(p, right) || !popOperand(p, left)) return false;
  ExprNode** operands = exprOperands(node.get());
  operands[0] = left.node.release();
  operands[1] = right.node.release();
  if (!typeOperatorNode(p, node.get())) return false;
  return pushOperand(p, std::move(node));
}

// Reduces the pending operators of this expression whose precedence is at
// least `precedence`, so that equal precedence associates to the left.
bool reduce(ExprParser& p, int precedence) {
  while (p.operators.size() > p.operatorBase && p.operators.back().precedence >= precedence)
    if (!reduceOne(p)) return false;
  return true;
}

bool pushOperator(ExprParser& p, NodePtr node, int precedence) {
  if (!reduce(p, precedence)) return false;
  p.operators.push_back(PendingOperator{std::move(node), precedence});
  return true;
}

// Reads the operator after an operand: one word or punctuation token found
// in the operator table. Anything else is left in the input.
const OperatorEntry* readOperator(ExprParser& p) {
  for (int16_t kind : {LEX_WORD, LEX_OPERATOR}) {
    TokenPtr token = exprNextToken(p, kind);
    if (!token) continue;
    if (const OperatorEntry* entry = findOperator(token->text())) return entry;
    exprPushBack(p, std::move(token), kind);
    return nullptr;
  }
  return nullptr;
}

NodePtr parseUnary(ExprParser& p);

// LIKE: the pattern is a complete expression, then an optional ESCAPE and
// another complete expression.
bool parseLike(ExprParser& p) {
  NodePtr node = exprNewNode(p, NODE_LIKE);
  ExprNode** operands = exprOperands(node.get());
  if (!pushOperator(p, std::move(node), 4)) return false;
  NodePtr pattern = exprParseExpression(p);
  if (!pattern) return exprFail(p, 14017);
  if (!pushOperand(p, std::move(pattern))) return false;
  if (!exprAcceptWord(p, "ESCAPE")) return true;
  NodePtr escape = exprParseExpression(p);
  if (!escape) return exprFail(p, 14008);
  operands[2] = escape.release();
  return true;
}

// IN: a parenthesised list of complete expressions of one kind. The test ends
// at the closing parenthesis: it is reduced at once, so that an operator
// after it applies to the whole test, never to the list.
bool parseIn(ExprParser& p) {
  NodePtr node = exprNewNode(p, NODE_IN_NUMBER);
  ExprNode* in = node.get();
  if (!pushOperator(p, std::move(node), 4)) return false;
  if (!exprAccept(p, LEX_LPAREN)) return exprFail(p, 14008);
  std::vector<NodePtr> items;
  do {
    NodePtr item = exprParseExpression(p);
    if (!item) return exprFail(p, 14008);
    items.push_back(std::move(item));
  } while (exprAcceptComma(p));
  if (!exprAccept(p, LEX_RPAREN)) return exprFail(p, 14008);
  NodePtr list = exprMakeValueList(p, items);
  if (!list) return false;
  switch (gfExprResultKind(list.get())) {
    case EXPR_KIND_STRING: in->type = NODE_IN_STRING; break;
    case EXPR_KIND_NUMBER: in->type = NODE_IN_NUMBER; break;
    case EXPR_KIND_TIME: in->type = NODE_IN_TIME; break;
    case EXPR_KIND_DATE: in->type = NODE_IN_DATE; break;
    default: return exprFail(p, 14008);
  }
  return pushOperand(p, std::move(list)) && reduceOne(p);
}

// BETWEEN: unary operands as the bounds, joined by the word AND. Like IN,
// the test ends at its high bound.
bool parseBetween(ExprParser& p) {
  NodePtr node = exprNewNode(p, NODE_BETWEEN_NUMBER);
  ExprNode* between = node.get();
  if (!pushOperator(p, std::move(node), 4)) return false;
  NodePtr low = parseUnary(p);
  if (!low) return exprFail(p, 14008);
  switch (gfExprResultKind(low.get())) {
    case EXPR_KIND_STRING: between->type = NODE_BETWEEN_STRING; break;
    case EXPR_KIND_NUMBER: between->type = NODE_BETWEEN_NUMBER; break;
    case EXPR_KIND_TIME: between->type = NODE_BETWEEN_TIME; break;
    case EXPR_KIND_DATE: between->type = NODE_BETWEEN_DATE; break;
    default: return exprFail(p, 14008);
  }
  if (!pushOperand(p, std::move(low))) return false;
  if (!exprAcceptWord(p, "AND")) return exprFail(p, 14008);
  NodePtr high = parseUnary(p);
  if (!high) return exprFail(p, 14008);
  exprOperands(between)[2] = high.release();
  return reduceOne(p);
}

// The operator after NOT: a comparison becomes its opposite; LIKE, IN and
// BETWEEN get a NOT over the whole test.
const OperatorEntry* readNegatedOperator(ExprParser& p) {
  const OperatorEntry* next = readOperator(p);
  if (next == nullptr) {
    exprFail(p, 14008);
    return nullptr;
  }
  if (isComparison(next->type)) {
    for (const OperatorEntry& entry : OPERATORS)
      if (entry.type == negatedComparison(next->type)) return &entry;
  }
  if (next->type != NODE_LIKE && next->type != NODE_IN_NUMBER && next->type != NODE_BETWEEN_NUMBER) {
    exprFail(p, 14008);
    return nullptr;
  }
  if (!pushOperator(p, exprNewNode(p, NODE_NOT), NOT_PRECEDENCE)) return nullptr;
  return next;
}

// Unary operands and the operators between them, up to the first token that
// is no operator.
bool parseSequence(ExprParser& p) {
  NodePtr operand = parseUnary(p);
  if (!operand) return !p.failed;
  if (!pushOperand(p, std::move(operand))) return false;
  for (;;) {
    if (p.failed) return false;
    const OperatorEntry* entry = readOperator(p);
    if (entry == nullptr) return !p.failed;
    if (entry->type == NODE_NOT && (entry = readNegatedOperator(p)) == nullptr) return false;
    bool parsed = true;
    switch (entry->type) {
      case NODE_LIKE: parsed = parseLike(p); break;
      case NODE_IN_NUMBER: parsed = parseIn(p); break;
      case NODE_BETWEEN_NUMBER: parsed = parseBetween(p); break;
      default: {
        if (!pushOperator(p, exprNewNode(p, entry->type), entry->precedence)) return false;
        NodePtr right = parseUnary(p);
        if (!right) return exprFail(p, 14017);
        parsed = pushOperand(p, std::move(right));
      }
    }
    if (!parsed) return false;
  }
}

// "#" and digits, optionally followed by ".original".
NodePtr parseColumnNumber(ExprParser& p, TokenPtr digits) {
  const int32_t column = exprTokenNumber(digits.get());
  int16_t original = 0;
  if (exprAccept(p, LEX_DOT)) {
    TokenPtr word = exprNextToken(p, LEX_WORD);
    if (!word || !exprWordIs(word.get(), "original")) {
      exprFail(p, 14031);
      return nullptr;
    }
    original = 1;
  }
  return exprMakeColumnRef(p, column, original, 0);
}

// True when "(" follows, which stays in the input.
bool parenthesisFollows(ExprParser& p) {
  TokenPtr parenthesis = exprNextToken(p, LEX_LPAREN);
  if (!parenthesis) return false;
  exprPushBack(p, std::move(parenthesis), LEX_LPAREN);
  return true;
}

// The column entry a word names (the word may end in ".original"), or null.
// A word longer than any column name names none.
ExprSymbolEntry* findColumnWord(ExprParser& p, const char* word, int16_t& original) {
  const char* dot = std::strchr(word, '.');
  if (dot != nullptr && exprCompareFolded(dot + 1, "original") != 0) return nullptr;
  char name[COLUMN_NAME_MAX + 1];
  const std::size_t length = dot != nullptr ? static_cast<std::size_t>(dot - word) : std::strlen(word);
  if (length > COLUMN_NAME_MAX) return nullptr;
  std::memcpy(name, word, length);
  name[length] = '\0';
  AnsiLower(name);
  original = dot != nullptr ? 1 : 0;
  return static_cast<ExprSymbolEntry*>(shHashFind(p.symbols->columnNames, name));
}

// Reads the row offset "[n]" or "[-n]" that may follow a column (0 without
// one); false, with error 14031, for a malformed one.
bool parseRowOffset(ExprParser& p, int16_t& offset) {
  offset = 0;
  TokenPtr open = exprNextToken(p, LEX_OPERATOR);
  if (!open) return true;
  const bool negative = std::strcmp(open->text(), "[-") == 0;
  if (!negative && std::strcmp(open->text(), "[") != 0) {
    exprPushBack(p, std::move(open), LEX_OPERATOR);
    return true;
  }
  TokenPtr number = exprNextToken(p, LEX_INTEGER);
  TokenPtr close = number ? exprNextToken(p, LEX_OPERATOR) : nullptr;
  if (!close || std::strcmp(close->text(), "]") != 0) return exprFail(p, 14031);
  const int32_t value = exprClampShort(exprTokenNumber(number.get()));
  offset = exprClampShort(negative ? -value : value);
  return true;
}

// The lower-cased part of a word before its first dot.
std::string namePart(const char* word) {
  const char* dot = std::strchr(word, '.');
  std::string name(word, dot != nullptr ? dot - word : std::strlen(word));
  AnsiLower(name.data());
  return name;
}

// A reference by name to a compute object that is not a default constant.
NodePtr parseComputeReference(ExprParser& p, const Token* word) {
  if (p.symbols->objectNames == nullptr) return nullptr;
  const std::string name = namePart(word->text());
  auto* object = static_cast<ObjectRecord*>(shHashFind(p.symbols->objectNames, name.c_str()));
  const ComputeObject* compute = objectAs<ComputeObject>(object);
  if (compute == nullptr) return nullptr;
  if (compute->expression != nullptr && (compute->expression->flags & EXPR_FLAG_DEFAULT_CONSTANT) != 0)
    return nullptr;
  uint16_t type = NODE_COMPUTE_NUMBER;
  switch (gfExprResultKind(compute->expression != nullptr ? &compute->expression->head : nullptr)) {
    case EXPR_KIND_STRING: type = NODE_COMPUTE_STRING; break;
    case EXPR_KIND_DATE: type = NODE_COMPUTE_DATE; break;
    case EXPR_KIND_TIME: type = NODE_COMPUTE_TIME; break;
    default: break;
  }
  NodePtr node = exprNewNode(p, type);
  exprAs<NameRefNode>(node.get())->name = shStrDup(p.heap, name.c_str(), p.tag);
  return node;
}

// A reference to a retrieval argument that is no list, by its name ignoring
// case.
NodePtr parseArgumentReference(ExprParser& p, const Token* word) {
  const ArgumentDeclarationList* arguments = p.symbols->arguments;
  if (arguments == nullptr) return nullptr;
  for (uint16_t index = 0; index < arguments->count; ++index) {
    const ArgumentDeclaration& argument = arguments->items[index];
    if (argument.isList != 0 || argument.name == nullptr || lstrcmpi(argument.name, word->text()) != 0) continue;
    uint16_t type = NODE_ARGUMENT_NUMBER;
    switch (argument.kind) {
      case ARGKIND_STRING: type = NODE_ARGUMENT_STRING; break;
      case ARGKIND_DATETIME:
      case ARGKIND_DATE: type = NODE_ARGUMENT_DATE; break;
      case ARGKIND_TIME: type = NODE_ARGUMENT_TIME; break;
      default: break;
    }
    NodePtr node = exprNewNode(p, type);
    exprAs<ArgumentRefNode>(node.get())->argument = static_cast<int16_t>(index);
    return node;
  }
  return nullptr;
}

NodePtr parseDateTimeLiteral(ExprParser& p, TokenPtr token, uint16_t type, int mode) {
  NodePtr node = exprNewNode(p, type);
  gfParseDateTime(&exprAs<DateTimeLiteralNode>(node.get())->value, token->text(), mode);
  return node;
}

// A word that is no column: a compute or retrieval-argument reference, or a
// function call. A word that is none of these is left in the input.
NodePtr parseWord(ExprParser& p, TokenPtr word) {
  const bool call = parenthesisFollows(p);
  if (!call) {
    if (NodePtr node = parseComputeReference(p, word.get())) return node;
    if (NodePtr node = parseArgumentReference(p, word.get())) return node;
  }
  const int function = exprFindFunction(word->text());
  if (function >= 0) return exprParseFunctionCall(p, function, call);
  exprPushBack(p, std::move(word), LEX_WORD);
  return nullptr;
}

NodePtr parsePrimary(ExprParser& p) {
  if (NodePtr column = exprParseColumnReference(p); column || p.failed) return column;
  if (TokenPtr token = exprNextToken(p, LEX_STRING)) {
    NodePtr node = exprNewNode(p, NODE_STRING_LITERAL);
    exprAs<StringLiteralNode>(node.get())->token = token.release();
    return node;
  }
  for (int16_t kind : {LEX_INTEGER, LEX_REAL}) {
    if (TokenPtr token = exprNextToken(p, kind)) {
      NodePtr node = exprNewNode(p, NODE_NUMBER_LITERAL);
      shAtof(&exprAs<NumberLiteralNode>(node.get())->value, token->text());
      return node;
    }
  }
  if (TokenPtr token = exprNextToken(p, LEX_DATE))
    return parseDateTimeLiteral(p, std::move(token), NODE_DATE_LITERAL, DT_PARSE_DATE);
  if (TokenPtr token = exprNextToken(p, LEX_TIME))
    return parseDateTimeLiteral(p, std::move(token), NODE_TIME_LITERAL, DT_PARSE_TIME);
  if (TokenPtr token = exprNextToken(p, LEX_DATETIME))
    return parseDateTimeLiteral(p, std::move(token), NODE_DATETIME_LITERAL, DT_PARSE_DATETIME);
  if (exprAccept(p, LEX_LPAREN)) {
    NodePtr inner = exprParseExpression(p);
    if (p.failed) return nullptr;
    if (!exprAccept(p, LEX_RPAREN)) {
      exprFail(p, 14018);
      return nullptr;
    }
    return inner;
  }
  if (TokenPtr word = exprNextToken(p, LEX_WORD)) return parseWord(p, std::move(word));
  return nullptr;
}

// A unary node of `type` over `operand`, which must be of `kind` (else
// error `error`).
NodePtr unaryOver(ExprParser& p, uint16_t type, NodePtr operand, int16_t kind, int error) {
  if (p.failed) return nullptr;
  if (gfExprResultKind(operand.get()) != kind) {
    exprFail(p, error);
    return nullptr;
  }
  NodePtr node = exprNewNode(p, type);
  exprOperands(node.get())[0] = operand.release();
  return node;
}

// NOT over a complete boolean expression, a minus over a number primary
// (binding tighter than any operator, so -2 ^ 2 is (-2) ^ 2), or a primary.
NodePtr parseUnary(ExprParser& p) {
  if (exprAcceptWord(p, "NOT")) return unaryOver(p, NODE_NOT, exprParseExpression(p), EXPR_KIND_BOOLEAN, 14023);
  if (TokenPtr minus = exprNextToken(p, LEX_OPERATOR)) {
    if (std::strcmp(minus->text(), "-") == 0)
      return unaryOver(p, NODE_NEGATE, parsePrimary(p), EXPR_KIND_NUMBER, 14025);
    exprPushBack(p, std::move(minus), LEX_OPERATOR);
    return nullptr;
  }
  return parsePrimary(p);
}

}  // namespace

ExprParser::ExprParser(ExprSymbolTable* table, const char* source)
    : heap(table->heap), tag(table->tag), text(source), symbols(table) {
  if (source != nullptr) lexer = shLexCreate(heap, tag, source);
}

ExprParser::~ExprParser() {
  operators.clear();
  operands.clear();
  if (lexer != nullptr) {
    while (lexer->pendingIndex >= 0) shLexAccept(lexer, LEX_ANY);
    shLexDestroy(lexer);
  }
  shPoolFree(heap, errorText);
}

int exprCompareFolded(const char* a, const char* b) {
  auto fold = [](char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  for (;; ++a, ++b) {
    const int x = fold(*a);
    const int y = fold(*b);
    if (x != y || x == 0) return x - y;
  }
}

bool exprFail(ExprParser& p, int id) {
  if (!p.failed) {
    p.failed = true;
    p.errorText = shFormatResMessage(p.heap, p.tag, id);
  }
  return false;
}

int exprKindError(int16_t kind) {
  switch (kind) {
    case EXPR_KIND_STRING: return 14026;
    case EXPR_KIND_NUMBER: return 14025;
    case EXPR_KIND_BOOLEAN: return 14023;
    case EXPR_KIND_TIME: return 14027;
    default: return 14024;
  }
}

NodePtr exprNewNode(ExprParser& p, uint16_t type, uint16_t count) {
  if (++p.nodes > EXPR_NODES_MAX) exprFail(p, 14008);
  const uint32_t size = exprNativeSize(type, count);
  void* piece = shPoolAlloc(p.heap, size, p.tag);
  std::memset(piece, 0, size);
  auto* node = static_cast<ExprNode*>(piece);
  node->type = type;
  return NodePtr(node, NodeDeleter{p.heap});
}

ExprNode** exprOperands(ExprNode* node) {
  switch (exprNodeFamily(node->type)) {
    case ExprFamily::Unary: return exprAs<UnaryNode>(node)->operands;
    case ExprFamily::Binary: return exprAs<BinaryNode>(node)->operands;
    case ExprFamily::Ternary: return exprAs<TernaryNode>(node)->operands;
    case ExprFamily::Quaternary: return exprAs<QuaternaryNode>(node)->operands;
    default: return nullptr;
  }
}

TokenPtr exprNextToken(ExprParser& p, int16_t kind) {
  return TokenPtr(shLexNextToken(p.lexer, kind), TokenDeleter{p.lexer});
}

void exprPushBack(ExprParser& p, TokenPtr token, int16_t kind) { shLexPushBack(p.lexer, token.release(), kind); }

bool exprAccept(ExprParser& p, int16_t kind) { return shLexAccept(p.lexer, kind) != 0; }

bool exprWordIs(const Token* token, const char* word) { return exprCompareFolded(token->text(), word) == 0; }

bool exprAcceptWord(ExprParser& p, const char* word) {
  TokenPtr token = exprNextToken(p, LEX_WORD);
  if (!token) return false;
  if (exprWordIs(token.get(), word)) return true;
  exprPushBack(p, std::move(token), LEX_WORD);
  return false;
}

bool exprAcceptComma(ExprParser& p) {
  TokenPtr token = exprNextToken(p, LEX_OPERATOR);
  if (!token) return false;
  if (std::strcmp(token->text(), ",") == 0) return true;
  exprPushBack(p, std::move(token), LEX_OPERATOR);
  return false;
}

int32_t exprTokenNumber(const Token* token) { return shStrToL(token->text(), nullptr, 10); }

int16_t exprClampShort(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

std::size_t exprLexerPosition(const ExprParser& p) {
  const char* next = p.lexer->levels[0].next;
  std::size_t position = static_cast<std::size_t>(next - p.text);
  if (*next != '\0' && *next != ' ') --position;
  return position;
}

namespace {

NodePtr parseExpressionHere(ExprParser& p) {
  const DepthLevel level(p.nesting);
  // The outermost expression is not nested in anything.
  if (level.depth() > EXPR_NESTING_MAX + 1) {
    exprFail(p, 14008);
    return nullptr;
  }
  const std::size_t outerOperatorBase = p.operatorBase;
  const std::size_t outerOperandBase = p.operandBase;
  p.operatorBase = p.operators.size();
  p.operandBase = p.operands.size();
  NodePtr result;
  if (parseSequence(p) && reduce(p, REDUCE_ALL)) {
    const std::size_t count = p.operands.size() - p.operandBase;
    if (count == 1) {
      result = std::move(p.operands.back().node);
    } else if (count > 1) {
      exprFail(p, 14015);
    }
  }
  p.operators.resize(p.operatorBase);
  p.operands.resize(p.operandBase);
  p.operatorBase = outerOperatorBase;
  p.operandBase = outerOperandBase;
  return result;
}

}  // namespace

NodePtr exprParseExpression(ExprParser& p) {
  if (p.failed) return nullptr;
  return shWithStackRoom([&p] { return parseExpressionHere(p); });
}

NodePtr exprParseColumnReference(ExprParser& p) {
  if (TokenPtr digits = exprNextToken(p, LEX_COLUMN_NUMBER)) return parseColumnNumber(p, std::move(digits));
  if (p.symbols->columnNames == nullptr) return nullptr;
  TokenPtr word = exprNextToken(p, LEX_WORD);
  if (!word) return nullptr;
  int16_t original = 0;
  ExprSymbolEntry* entry = nullptr;
  if (!parenthesisFollows(p)) entry = findColumnWord(p, word->text(), original);
  if (entry == nullptr) {
    exprPushBack(p, std::move(word), LEX_WORD);
    return nullptr;
  }
  int16_t offset = 0;
  if (!parseRowOffset(p, offset)) return nullptr;
  return exprMakeColumnRef(p, entry->column, original, offset);
}

NodePtr exprMakeColumnRef(ExprParser& p, int32_t column, int16_t original, int16_t rowOffset) {
  if (column <= 0 || column >= p.symbols->columnSlots) {
    exprFail(p, 14031);
    return nullptr;
  }
  ExprSymbolEntry& entry = p.symbols->entries[column];
  if (entry.hidden != 0) {
    exprFail(p, 14031);
    return nullptr;
  }
  entry.referenced = 1;
  uint16_t type = 0;
  switch (entry.type) {
    case DATATYPE_CHAR: type = NODE_COLUMN_STRING; break;
    case DATATYPE_DATETIME: type = NODE_COLUMN_DATETIME; break;
    case DATATYPE_DATE: type = NODE_COLUMN_DATE; break;
    case DATATYPE_TIME: type = NODE_COLUMN_TIME; break;
    case DATATYPE_NUMBER:
    case DATATYPE_DECIMAL:
    case DATATYPE_REAL:
    case DATATYPE_LONG:
    case DATATYPE_ULONG: type = NODE_COLUMN_NUMBER; break;
    default: exprFail(p, 14031); return nullptr;
  }
  NodePtr node = exprNewNode(p, type);
  auto* reference = exprAs<ColumnRefNode>(node.get());
  reference->column = static_cast<int16_t>(column);
  reference->original = original;
  reference->rowOffset = rowOffset;
  return node;
}

NodePtr exprMakeValueList(ExprParser& p, std::vector<NodePtr>& items) {
  const int16_t kind = gfExprResultKind(items.front().get());
  for (const NodePtr& item : items)
    if (gfExprResultKind(item.get()) != kind) {
      exprFail(p, 14008);
      return nullptr;
    }
  NodePtr node = exprNewNode(p, NODE_VALUE_LIST, static_cast<uint16_t>(items.size()));
  auto* list = exprAs<ValueListNode>(node.get());
  list->count = static_cast<uint16_t>(items.size());
  list->kind = kind;
  for (std::size_t i = 0; i < items.size(); ++i) list->items[i] = items[i].release();
  return node;
}
