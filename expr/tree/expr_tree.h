// The records of compiled expressions: the root (CompiledExpr) of each root
// type, the tree nodes (ExprNode) of every node family, the distinct list of
// aggregates and the context every evaluation is given. Nodes and roots are
// native records, each a piece of the control's pool heap, zero-filled when
// made; the byte layouts in which the compiled-object image stores them are
// the field tables of expr/tree/node_layouts.h.
#pragma once

#include <cstdint>
#include <type_traits>

#include "expr/tree/node_types.h"
#include "format/format_codes.h"
#include "model/records/foreign_types.h"
#include "runtime/values/date_time_value.h"

struct CursorCacheEntry;
struct ReportObject;
struct TableRecord;
struct Token;

// Bounds the compiler holds every expression to. Every walk over a compiled
// tree (linking, copying, collecting, freeing, checking a stored image)
// keeps its pending nodes on the heap, and the recursive ones (parsing,
// evaluating) take their stack as they go, so no bound is there for the
// stack's sake; they keep what one compile holds within memory and every
// count a node keeps within its 16-bit field:
// - one compile makes at most EXPR_NODES_MAX nodes;
// - parentheses, function arguments, list items and NOT nest at most
//   EXPR_NESTING_MAX deep in the text;
// - a tree is at most EXPR_HEIGHT_MAX nodes high (a leaf is 1 high), which
//   the node count already holds it to.
// Past any of them the compile fails with "Expression is not valid.".
constexpr int EXPR_NODES_MAX = 32767;
constexpr int EXPR_NESTING_MAX = EXPR_NODES_MAX;
constexpr int EXPR_HEIGHT_MAX = EXPR_NODES_MAX;

// The head of every node: its type. Each node record begins with it, so a
// node is reached as ExprNode and read as its family's record.
struct ExprNode {
  uint16_t type;
};

// Nodes with one to four operand subtrees, in the order of their stored
// positions (+4, +8, +12, +16). An absent optional operand is null.
template <int Count>
struct OperandNode {
  ExprNode head;
  ExprNode* operands[Count];
};
using UnaryNode = OperandNode<1>;
using BinaryNode = OperandNode<2>;
using TernaryNode = OperandNode<3>;
using QuaternaryNode = OperandNode<4>;

struct ColumnRefNode {
  ExprNode head;
  int16_t column;  // 1-based
  int16_t original;  // 1: the value the row was retrieved with
  int16_t rowOffset;  // from the source, or the copy index of an n-up copy
};

struct NumberLiteralNode {
  ExprNode head;
  double value;
};

// Holds one reference to its token.
struct StringLiteralNode {
  ExprNode head;
  Token* token;
};

struct DateTimeLiteralNode {
  ExprNode head;
  DateTimeValue value;
};

struct DistinctItem {
  ExprNode* expression;
  int16_t kind;  // result kind of the expression: string, number, time or date
};

// The DISTINCT expressions of an aggregate; count 0 stands for DISTINCT
// without expressions. Owned by its aggregate node.
struct DistinctList {
  int16_t count;
  DistinctItem items[];
};

// Aggregate ranges.
constexpr int16_t AGG_RANGE_ALL = -1;
constexpr int16_t AGG_RANGE_PAGE = -2;
constexpr int16_t AGG_RANGE_OBJECT = -3;  // also GRAPH and CROSSTAB
// 0 and up: a group level (0 = group 1).

// An aggregate owns its argument and distinct list, with one exception: a
// SUM that is the right operand of a divide whose left operand is its own
// argument, or a CUMSUM over that argument (the PERCENT and CUMPCT forms),
// shares the argument with the left operand, which owns it.
struct AggregateNode {
  ExprNode head;
  ExprNode* argument;
  DistinctList* distinct;  // null without DISTINCT
  int16_t range;
};

struct LargeSmallNode {
  ExprNode head;
  ExprNode* value;  // the expression returned
  DistinctList* distinct;
  int16_t range;
  ExprNode* sortExpression;
  ExprNode* count;
};

// A linked aggregate (91) or cumulative sum (170): its value is slot `slot`
// of the aggregate list of its range.
struct SlotRefNode {
  ExprNode head;
  int16_t range;
  int16_t slot;
};

struct GetRowNode {
  ExprNode head;
  int16_t rowOffset;  // 0 as compiled; the copy index of an n-up copy
};

struct CrosstabValueNode {
  ExprNode head;
  int16_t value;  // value number
  int16_t copyIndex;
};

// The column form of a crosstab function (its one-argument type + 37).
struct CrosstabColumnNode {
  ExprNode head;
  int16_t value;
  int16_t column;
  char* text;  // plain pool string
  int16_t copyIndex;
};

// A reference by name to a compute field.
struct NameRefNode {
  ExprNode head;
  char* name;  // lower-cased plain pool string
};

struct ArgumentRefNode {
  ExprNode head;
  int16_t argument;  // 0-based index of the retrieval argument
};

// The values of IN and of a CASE clause.
struct ValueListNode {
  ExprNode head;
  uint16_t count;
  int16_t kind;  // result kind of the items
  ExprNode* items[];
};

struct CaseClause {
  ExprNode* values;  // a value list
  ExprNode* result;
};

struct CaseNode {
  ExprNode head;
  ExprNode* subject;
  ExprNode* elseResult;  // null without ELSE
  uint16_t count;
  int16_t subjectKind;
  CaseClause clauses[];  // in source order
};

// A call of a host function; reaches a tree only from a stored image.
struct ExternalCallNode {
  ExprNode head;
  char* name;  // plain pool string
  int16_t count;
  ExprNode* arguments[];
};

// Bit of CompiledExpr::flags: a default constant the syntax compiler made
// for an attribute the source does not give.
constexpr uint16_t EXPR_FLAG_DEFAULT_CONSTANT = 0x8000;

// The head of every root. A root owns its text and its tree.
struct CompiledExpr {
  ExprNode head;  // the root type
  uint16_t flags;
  char* text;  // plain pool string: the source, for types 36 and 38 maybe "default<TAB>expression"
  ExprNode* tree;  // null for a constant
  int16_t reevaluate;  // 1: evaluate the tree at every use; 0: the cached value is final
};

// The shared flag of roots 36, 37, 38 and 43: one compiled value serves
// several objects, and freeing one of them leaves it alone.

struct BooleanRoot {  // 34
  CompiledExpr root;
  int16_t cached;
  int16_t defaultValue;
};

struct NumberRoot {  // 35
  CompiledExpr root;
  double cached;
  double defaultValue;
};

// Axis values of IntegerRoot: report units of that axis, converted to pixels
// when read.
constexpr int16_t AXIS_NONE = 0;
constexpr int16_t AXIS_HORIZONTAL = 1;
constexpr int16_t AXIS_VERTICAL = 2;

struct IntegerRoot {  // 36
  CompiledExpr root;
  int16_t shared;
  int32_t cached;
  int32_t defaultValue;
  int16_t axis;
};

struct StringRoot {  // 37
  CompiledExpr root;
  int16_t shared;
  char* cached;  // plain pool strings, owned by the root
  char* defaultText;
};

struct FormatRoot {  // 38
  CompiledExpr root;
  int16_t shared;
  DisplayFormat* cached;  // compiled from the value, owned by the root
  char* defaultText;
  uint8_t columnType;  // the column type the format is compiled for
};

struct DateTimeRoot {  // 39 date, 40 time, 41 datetime
  CompiledExpr root;
  DateTimeValue cached;
  DateTimeValue defaultValue;
};

// Root 42. Its stored record puts the picture text where other roots keep
// the re-evaluate flag, which stays 0.
struct BitmapRoot {
  CompiledExpr root;
  char* pictureText;  // null as compiled
};

struct PointerRoot {  // 43
  CompiledExpr root;
  int16_t shared;
  char* cached;
  char* defaultText;
  CursorCacheEntry* cursor;  // belongs to the control's cursor list
};

// Root 182: a comma-separated list of expressions, each a root of its own
// with its own text. The list keeps no tree; its stored record holds the
// count where other roots hold the tree.
struct ExprListRoot {
  CompiledExpr root;
  int16_t count;
  CompiledExpr* items[];
};

// The keys of a sort or of a group's sort, in order.
struct SortKey {
  CompiledExpr* root;
  uint8_t descending;  // 1 descending, 0 ascending
};

struct SortKeyList {
  int16_t count;
  SortKey keys[];
};

// The context handed to every evaluation.
struct EvalContext {
  ReportObject* instance;
  int32_t row;  // 0-based row of the primary buffer
  TableRecord* table;  // the instance's table
};

// Node families of the records, for exprAs: a record matches the node
// types of its family.
template <typename Record> struct ExprRecordFamily;
#define GF_EXPR_RECORD_FAMILY(Record, Family) \
  template <> struct ExprRecordFamily<Record> { static constexpr ExprFamily family = ExprFamily::Family; }
GF_EXPR_RECORD_FAMILY(UnaryNode, Unary);
GF_EXPR_RECORD_FAMILY(BinaryNode, Binary);
GF_EXPR_RECORD_FAMILY(TernaryNode, Ternary);
GF_EXPR_RECORD_FAMILY(QuaternaryNode, Quaternary);
GF_EXPR_RECORD_FAMILY(ColumnRefNode, ColumnRef);
GF_EXPR_RECORD_FAMILY(NumberLiteralNode, NumberLiteral);
GF_EXPR_RECORD_FAMILY(StringLiteralNode, StringLiteral);
GF_EXPR_RECORD_FAMILY(DateTimeLiteralNode, DateTimeLiteral);
GF_EXPR_RECORD_FAMILY(AggregateNode, Aggregate);
GF_EXPR_RECORD_FAMILY(LargeSmallNode, LargeSmall);
GF_EXPR_RECORD_FAMILY(SlotRefNode, SlotRef);
GF_EXPR_RECORD_FAMILY(GetRowNode, GetRow);
GF_EXPR_RECORD_FAMILY(CrosstabValueNode, CrosstabValue);
GF_EXPR_RECORD_FAMILY(CrosstabColumnNode, CrosstabColumn);
GF_EXPR_RECORD_FAMILY(NameRefNode, NameRef);
GF_EXPR_RECORD_FAMILY(ArgumentRefNode, ArgumentRef);
GF_EXPR_RECORD_FAMILY(ValueListNode, ValueList);
GF_EXPR_RECORD_FAMILY(CaseNode, Case);
GF_EXPR_RECORD_FAMILY(ExternalCallNode, ExternalCall);
GF_EXPR_RECORD_FAMILY(BooleanRoot, BooleanRoot);
GF_EXPR_RECORD_FAMILY(NumberRoot, NumberRoot);
GF_EXPR_RECORD_FAMILY(IntegerRoot, IntegerRoot);
GF_EXPR_RECORD_FAMILY(StringRoot, StringRoot);
GF_EXPR_RECORD_FAMILY(FormatRoot, FormatRoot);
GF_EXPR_RECORD_FAMILY(DateTimeRoot, DateTimeRoot);
GF_EXPR_RECORD_FAMILY(BitmapRoot, BitmapRoot);
GF_EXPR_RECORD_FAMILY(PointerRoot, PointerRoot);
GF_EXPR_RECORD_FAMILY(ExprListRoot, ListRoot);
#undef GF_EXPR_RECORD_FAMILY

// The node as the record of its family, or null when the node is null or of
// another family. CompiledExpr matches every root.
template <typename Record>
Record* exprAs(ExprNode* node) {
  if (node == nullptr) return nullptr;
  if constexpr (std::is_same_v<Record, CompiledExpr>) {
    if (!exprIsRootFamily(exprNodeFamily(node->type))) return nullptr;
  } else {
    if (exprNodeFamily(node->type) != ExprRecordFamily<Record>::family) return nullptr;
  }
  return reinterpret_cast<Record*>(node);
}

template <typename Record>
const Record* exprAs(const ExprNode* node) {
  return exprAs<Record>(const_cast<ExprNode*>(node));
}

// A root as the record of its root type, or null.
template <typename Record>
Record* exprRootAs(CompiledExpr* root) {
  return root == nullptr ? nullptr : exprAs<Record>(&root->head);
}

template <typename Record>
const Record* exprRootAs(const CompiledExpr* root) {
  return exprRootAs<Record>(const_cast<CompiledExpr*>(root));
}
