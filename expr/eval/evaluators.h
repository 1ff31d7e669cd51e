// The node evaluators: one per result kind (boolean, number, string, date and
// time), which call each other for their operands, the CASE selection they
// share, and the conversion of a stored column value to a number. Each takes
// a node of a compiled tree and the context of one row; none reports an
// error: whatever cannot be computed is null.
#pragma once

#include <cstdint>

#include "expr/tree/expr_tree.h"
#include "runtime/values/date_time_value.h"

struct RefString;

// The boolean value of `node` for the context's row: 1 true, 0 false, a
// negative value null (which only a null passed through AND or NOT, or a host
// function, can give). A null node gives 0.
int16_t gfEvalBooleanNode(const ExprNode* node, const EvalContext* ctx);

// The number value of `node`; EXPR_NULL_NUMBER (the largest finite double)
// for null, which a null node, a null operand, a division by zero and every
// result that is not a finite number give.
double gfEvalNumberNode(const ExprNode* node, const EvalContext* ctx);

// The string value of `node` as a RefString of the control's pool, of which
// the caller owns one reference and releases it (gfRefStringRelease); null
// for a null value. Literals and aggregate results come back shared, every
// other result is a new piece.
RefString* gfEvalStringNode(const ExprNode* node, const EvalContext* ctx);

// The date, datetime or time value of `node`; a value with neither a date
// nor a time part for null.
DateTimeValue gfEvalDateTimeNode(const ExprNode* node, const EvalContext* ctx);

// The index of the first WHEN clause of `node` (a CASE node of any result
// kind) whose tests hold for the subject, or -1 when none does or the
// subject is null.
int gfEvalCaseSelect(const CaseNode* node, const EvalContext* ctx);

// A column value as stored in a row, read as a number by the column's type
// code: 2 double, 10 DEC, 11 float, 12 signed and 13 unsigned 32-bit. Null
// (EXPR_NULL_NUMBER) for a null value and for every other type.
double gfNumberFromColumnValue(const void* value, uint8_t type);
