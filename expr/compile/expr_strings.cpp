// The expression compiler's messages as data.
#include "expr/compile/expr_strings.h"

// Plain data: pairs the numbers that the compile's errors carry with the texts shown to the user.
// The entries stand in ascending order of number. Two numbers, 14008 and 14017, carry the same
// text, so a message alone does not tell which error was raised.
const StringResource exprStringTable[] = {
    {14003, "Group level specified is not valid."},
    {14008, "Expression is not valid."},
    {14011, "'(' expected after function name."},
    {14012, "Second and third arguments of IF must be same type."},
    {14013, "')' expected to close expression after function."},
    {14014, "Invalid argument to function."},
    {14015, "Internal error: stack improperly maintained."},
    {14017, "Expression is not valid."},
    {14018, "Missing closing parenthesis."},
    {14019, "Internal error: Operand stack underflow."},
    {14020, "Internal error: Operator stack underflow."},
    {14021, "Internal error: Precedence does not support operator."},
    {14022, "Comma missing."},
    {14023, "Expecting TRUE/FALSE expression."},
    {14024, "Expecting DATETIME expression."},
    {14025, "Expecting NUMBER expression."},
    {14026, "Expecting STRING expression."},
    {14027, "Expecting TIME expression."},
    {14029, "Expecting BITMAP expression."},
    {14031, "Column number is not valid."},
    {14035, "Aggregate functions cannot be nested with an aggregate function."},
    {14036, "Crosstab is not allowed with the percent function."},
    {14109, "Types of expressions must match."},
};

// Computed here because the header declares the array without a bound, so other files cannot apply
// sizeof to it. It follows the table when entries are added.
const std::size_t exprStringTableCount = sizeof(exprStringTable) / sizeof(exprStringTable[0]);
