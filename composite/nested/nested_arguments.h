// The retrieval arguments a nested child gets from its parent row: the
// nested object's argument expressions evaluated for the parent's
// evaluation row and checked against the child's declared arguments.
#pragma once

#include <cstdint>

struct ArgumentDeclarationList;
struct ExpressionList;
struct ReportObject;

// Argument types of a NestArgument, as the declarations name them.
constexpr uint8_t NESTARG_STRING = 1;
constexpr uint8_t NESTARG_NUMBER = 2;
constexpr uint8_t NESTARG_DATETIME = 3;
constexpr uint8_t NESTARG_DATE = 4;
constexpr uint8_t NESTARG_TIME = 5;

// One argument: its type, the null indicator (-1 for a null value, else 0)
// and the value, a piece of the parent's pool (a text, a double or a
// DateTimeValue), null for a null value.
struct NestArgument {
  uint8_t type;
  int16_t nullIndicator;
  void* value;
};

struct NestArgBlock {
  int16_t count;
  NestArgument items[];
};

// Evaluates `expressions` for `report`'s evaluation row against the child's
// `definitions`: the counts must match, and each value's kind the declared
// type (a string for a string, a number for a number, a datetime for a
// datetime, a date or a datetime, whose date is taken, for a date, a time
// for a time). A null value stays null. Returns the block (free it with
// gfNestFreeArguments), or null after showing message 14039 on a mismatch.
NestArgBlock* gfNestEvalArguments(ReportObject* report, const ArgumentDeclarationList* definitions,
                                  const ExpressionList* expressions);

// Frees `block` and its values (null is ignored).
void gfNestFreeArguments(ReportObject* report, NestArgBlock* block);
