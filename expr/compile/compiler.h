// The expression compiler: expression text to a root (CompiledExpr) of the
// type the caller asks for, over a tree whose node types already encode the
// kinds of their operands. Also expression lists, sort-key lists, single
// column references, constants and the result-length estimate. Errors are
// the first message of the compile, taken from the string table by number.
#pragma once

#include <cstdint>

#include "expr/tree/expr_tree.h"

struct ExprSymbolTable;
struct PoolHeap;
struct ReportObject;

// Compiles `text` for the control, building its symbol table first when it
// has none. Root types 36 and 38 take the "default<TAB>expression" form.
// Returns the root (the caller owns it), or null: on an error, which the
// control shows in a task-modal message box (caption: the control's message
// title, else "Gridform") unless it is a drop-down child report, never shows
// message boxes, or is a nested child without a window of its own; and for
// an empty text, without a message.
CompiledExpr* gfExprCompile(ReportObject* report, const char* text, uint16_t rootType);

// gfExprCompile without the box: an error's message goes to `message`
// (EXPR_MESSAGE_SIZE bytes; emptied on success and for an empty text).
CompiledExpr* gfExprCompileSilently(ReportObject* report, const char* text, uint16_t rootType, char* message);

// Shows an expression error the way gfExprCompile shows its own: in a
// task-modal message box, unless the control shows none.
void gfExprShowError(ReportObject* report, const char* message);

// Compiles the symbol table's text as a root of `rootType` (34, 35, 36, 37,
// 38, 40, 41, 42, 43, 175 for any kind, 182 for an expression list). With
// `defaultForm`, the text before a TAB is a default value and the part after
// it the expression; a text without a TAB is a default alone. Returns the
// root, or null: without a message for no text or an empty expression, with
// the first error's message in `errorBuffer` (256 bytes, may be null;
// emptied on success) otherwise. On success the symbol table's result class
// and result length describe the root. Nothing built by a failed compile
// stays in the pool.
CompiledExpr* gfExprCompileText(ExprSymbolTable* symbols, uint16_t rootType, int defaultForm, char* errorBuffer);

// Compiles the symbol table's text as a comma-separated list of expressions,
// each a root of its own kind (37, 35 with the null number as default, 34,
// 40, 41) whose text is its slice of the source. Returns the list root (type
// 182), null without a message for a text without items, or null with the
// message on an error.
CompiledExpr* gfExprCompileList(ExprSymbolTable* symbols, char* errorBuffer);

// A root over one reference to column `column`: 37 for a string column, 35
// for number columns, 41 for date, time and datetime columns; its text is the
// column's name when that begins with a letter, else "#n". Null for a column
// outside the table or of another type.
CompiledExpr* gfExprColumnRef(ExprSymbolTable* symbols, int16_t column);

// A constant root of `rootType` (request 175 gives type 247) without a tree,
// whose text is a copy of the symbol table's text: a boolean is true, numbers
// are 0, texts absent, a list empty. Sets the result class and length. Null
// for a type that is no root type.
CompiledExpr* gfExprConstant(ExprSymbolTable* symbols, uint16_t rootType);

// Parses the symbol table's text as sort keys: expressions, each followed by
// an optional direction word (a, ascending, d, descending) and an optional
// comma. Returns the list (the caller owns it, keys and all) or null. The
// keys end at the first text that parses to nothing: with `endAllowed` 1 the
// keys so far are the result, with 0 none are; a key of a kind no sort can
// order, or whose text is empty, ends them too, with the keys before it as
// the result.
SortKeyList* gfExprParseSortKeys(ExprSymbolTable* symbols, int endAllowed);

// Frees a sort-key list and its keys' roots. Null is ignored.
void exprFreeSortKeys(PoolHeap* heap, SortKeyList* keys);

// The estimated longest text of a node's value (at most 32000), using the
// control's symbol table, which is built when missing.
int32_t gfExprResultLength(ReportObject* report, const ExprNode* node);

// The same with a given symbol table.
int32_t exprResultLength(const ExprSymbolTable* symbols, const ExprNode* node);
