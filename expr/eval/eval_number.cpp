// The number evaluator: column values and roots read as numbers, the
// arithmetic operators, the mathematical functions with their domain rules,
// the conversions of texts, the parts of dates and times, the conditionals,
// the row and page functions, crosstab row functions, aggregate results and
// references by name. A result that is not a finite number is null.
#include <cmath>
#include <cstring>
#include <string>

#include "expr/aggregates/aggregate_values.h"
#include "expr/eval/eval_profile.h"
#include "expr/eval/eval_rows.h"
#include "expr/eval/eval_support.h"
#include "format/date_time.h"
#include "format/locale.h"
#include "model/records/table_record.h"
#include "platform/kernel/crt_random.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/memory/stack_room.h"
#include "runtime/text/number_text.h"

namespace {

constexpr double kNull = EXPR_NULL_NUMBER;
constexpr double kPi = 3.141592653589793;

double number(const ExprNode* node, const EvalContext* ctx) { return gfEvalNumberNode(node, ctx); }

// Both operands are evaluated, left first, before either is tested.
template <typename Combine>
double binary(const ExprNode* node, const EvalContext* ctx, Combine combine) {
  const auto& operands = exprRecord<BinaryNode>(node).operands;
  double left = number(operands[0], ctx);
  double right = number(operands[1], ctx);
  if (exprIsNullNumber(left) || exprIsNullNumber(right)) return kNull;
  // An overflow or undefined result turns into null here, so the combining functions need no
  // checks of their own for it; fmod by zero, for example, yields NaN and ends as null.
  return exprFiniteOrNull(combine(left, right));
}

// The function is not called for a null operand, and its result passes the same finite check as in
// binary.
template <typename Apply>
double unary(const ExprNode* node, const EvalContext* ctx, Apply apply) {
  double value = number(exprRecord<UnaryNode>(node).operands[0], ctx);
  return exprIsNullNumber(value) ? kNull : exprFiniteOrNull(apply(value));
}

double power(double x, double y) {
  // std::pow covers a non-negative base and exponents outside 0 to 1. Where it has no real result,
  // as for -8 to the power 1.5, it returns NaN, which binary makes null.
  if (x >= 0 || y <= 0 || y >= 1) return std::pow(x, y);
  // A negative base with an exponent between 0 and 1 has a real value only
  // for an odd root.
  double root = 1 / y;
  // The exponent must be the reciprocal of a whole number: 0.4 gives a root of 2.5 and so null.
  if (std::floor(root) != root) return kNull;
  // An even root of a negative number is not real: 0.5 gives 2, whose half is whole, so the result
  // is null. For -8 and 1/3 the root is 3, its half 1.5 is not whole, and the result is -2.
  if (exprTruncate(root / 2) == root / 2) return kNull;
  return -std::pow(-x, y);
}

// Halves go away from zero; the nudge of the mantissa lifts a value stored
// just below a half (2.675 at two places) to the next step.
double roundHalfAway(double x, double places) {
  double scale = std::pow(10, places);
  double y = x * scale;
  int exponent = 0;
  // The nudge is added to the mantissa, between 0.5 and 1, so it moves the value by one
  // floating-point step whatever its size. 1.005 at two places scales to 100.49999999999999;
  // adding 0.5 gives a value one step below 101, the nudge reaches 101, and the result is 1.01.
  if (y >= 0) {
    double mantissa = std::frexp(y + 0.5, &exponent) + 1e-16;
    return std::floor(std::ldexp(mantissa, exponent)) / scale;
  }
  // The mirror image for negative values: -2.5 at no places becomes -3, the nudge goes slightly
  // below it, and ceil returns -3.
  double mantissa = std::frexp(y - 0.5, &exponent) - 1e-16;
  return std::ceil(std::ldexp(mantissa, exponent)) / scale;
}

// Cuts towards zero, after a small push away from it for products that land just under a whole
// number. 0.29 at two places scales to 28.999999999999996, which the push lifts to 29, so the
// result stays 0.29 and not 0.28. The push is a fixed amount, unlike the relative one in
// roundHalfAway.
double truncateNudged(double x, double places) {
  double scale = std::pow(10, places);
  double y = x * scale;
  return (y >= 0 ? std::floor(y + 5e-15) : std::ceil(y - 5e-15)) / scale;
}

double factorial(double n) {
  // 170 is the largest argument whose factorial fits a double. Zero, negative and fractional
  // arguments give null.
  if (std::floor(n) != n || n < 1 || n > 170) return kNull;
  double product = 1;
  for (int factor = 2; factor <= n; ++factor) product *= factor;
  return product;
}

double randomUpTo(double n) {
  if (n <= 0) return kNull;
  // Scales the draw to n and rounds up: a draw of 16384 with n = 10 gives 5.
  return std::ceil(crtRand() / 32768.0 * n);
}

double rgb(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<TernaryNode>(node).operands;
  double red = number(operands[0], ctx);
  double green = number(operands[1], ctx);
  double blue = number(operands[2], ctx);
  if (exprIsNullNumber(red) || exprIsNullNumber(green) || exprIsNullNumber(blue)) return kNull;
  // Red takes the lowest byte, green the next and blue the third: 255, 128, 0 gives 255 + 128 *
  // 256 = 33023. Each part is masked to its low eight bits, so 300 counts as 44.
  return (exprTruncate(red) & 255) + (exprTruncate(green) & 255) * 256.0 + (exprTruncate(blue) & 255) * 65536.0;
}

// A number text with the locale's separators made plain.
std::string normalized(const char* text) {
  // The buffer has room for the input's length and its terminator, so the normalized text must not
  // be longer than the original. The resize then cuts the string to what was written.
  std::string plain(std::strlen(text) + 1, '\0');
  fmtNormalizeNumberText(plain.data(), text);
  plain.resize(std::strlen(plain.c_str()));
  return plain;
}

double textValue(const std::string& text) {
  double value = 0;
  shAtof(&value, text.c_str());
  return exprFiniteOrNull(value);
}

// Text that is no number gives 0, as does one beyond the limits, such as 3000000000. A number
// written with a decimal point or an exponent gives null instead. That check runs on the
// normalized text, since the locale's own decimal sign need not be a point.
double longOfText(const char* text) {
  if (fmtIsNumberText(text) == 0) return 0;
  std::string plain = normalized(text);
  if (plain.find_first_of(".eE") != std::string::npos) return kNull;
  double value = textValue(plain);
  return value > 2147483647.0 || value < -2147483647.0 ? 0 : value;
}

// Builds on longOfText and keeps its null, then applies the 16-bit limits: 40000 passes as a long
// but gives 0 here.
double integerOfText(const char* text) {
  double value = longOfText(text);
  if (exprIsNullNumber(value)) return kNull;
  return value > 32767 || value < -32767 ? 0 : value;
}

// NUMBER converts without a validity test, while REAL first returns 0 for text that is no number.
// ASC goes through unsigned char so that bytes above 127 do not come out negative; an empty text
// gives 0.
double fromText(uint16_t type, const char* text) {
  switch (type) {
    case NODE_NUMBER: return textValue(normalized(text));
    case NODE_REAL: return fmtIsNumberText(text) == 0 ? 0 : textValue(normalized(text));
    case NODE_LONG: return longOfText(text);
    case NODE_INTEGER: return integerOfText(text);
    case NODE_ASC: return static_cast<unsigned char>(text[0]);
    default: return static_cast<double>(std::strlen(text));  // LEN
  }
}

double textFunction(const ExprNode* node, const EvalContext* ctx) {
  HeldString text(ctx, gfEvalStringNode(exprRecord<UnaryNode>(node).operands[0], ctx));
  // The null test has to come first, because fromText reads the characters directly.
  return text.isNull() ? kNull : fromText(node->type, text.text());
}

// POS(s, t [, start]): the 1-based place of t in s at or after start.
double position(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<TernaryNode>(node).operands;
  HeldString text(ctx, gfEvalStringNode(operands[0], ctx));
  HeldString sought(ctx, gfEvalStringNode(operands[1], ctx));
  int64_t begin = 0;
  if (operands[2] != nullptr) {
    double start = number(operands[2], ctx);
    if (exprIsNullNumber(start)) return kNull;
    // The start is capped before conversion and made 0-based: a start of 3 becomes begin 2. A
    // start below 1 leaves begin negative, which is answered with 0 further down.
    begin = static_cast<int64_t>(start > 32767 ? 32767 : exprTruncate(start)) - 1;
  }
  if (text.isNull() || sought.isNull()) return kNull;
  auto length = static_cast<int64_t>(std::strlen(text.text()));
  // The bounds check must precede the search, as strstr is given a pointer offset by begin. An
  // empty text, an empty sought text or a start past the end gives 0.
  if (length == 0 || sought.text()[0] == '\0' || begin < 0 || begin >= length) return 0;
  const char* found = std::strstr(text.text() + begin, sought.text());
  // The place counts from the start of the whole text and not from begin: "an" in "banana" from 3
  // is found at offset 3, giving 4.
  return found == nullptr ? 0 : static_cast<double>(found - text.text() + 1);
}

double profileInt(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<QuaternaryNode>(node).operands;
  HeldString file(ctx, gfEvalStringNode(operands[0], ctx));
  HeldString section(ctx, gfEvalStringNode(operands[1], ctx));
  HeldString key(ctx, gfEvalStringNode(operands[2], ctx));
  double fallback = number(operands[3], ctx);
  // All four arguments are evaluated first, and a null among them gives null without the file
  // being looked at.
  if (file.isNull() || section.isNull() || key.isNull() || exprIsNullNumber(fallback)) return kNull;
  // exprProfileInt returns the fallback when the file is refused or not found, and narrows either
  // result to 16 bits.
  return exprProfileInt(file.text(), section.text(), key.text(), exprTruncate(fallback));
}

// DAY, DAYNUMBER, MONTH, YEAR of a date; HOUR, MINUTE, SECOND of a time.
double datePart(const ExprNode* node, const EvalContext* ctx) {
  DateTimeValue value = gfEvalDateTimeNode(exprRecord<UnaryNode>(node).operands[0], ctx);
  // A value lacking the part asked for gives null, even if it has the other one. Months are stored
  // from 0 and years from 1900, so a stored year of 124 reads as 2024.
  switch (node->type) {
    case NODE_DAY: return exprHasDate(value) ? value.day : kNull;
    case NODE_DAYNUMBER: return exprHasDate(value) ? fmtDayOfWeek(&value) + 1 : kNull;
    case NODE_MONTH: return exprHasDate(value) ? value.month + 1 : kNull;
    case NODE_YEAR: return exprHasDate(value) ? value.year + 1900 : kNull;
    case NODE_HOUR: return exprHasTime(value) ? value.hour : kNull;
    case NODE_MINUTE: return exprHasTime(value) ? value.minute : kNull;
    default: return exprHasTime(value) ? value.second : kNull;  // SECOND
  }
}

// DAYSAFTER(d1, d2) and SECONDSAFTER(t1, t2): from the first to the second.
double difference(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<BinaryNode>(node).operands;
  DateTimeValue first = gfEvalDateTimeNode(operands[0], ctx);
  DateTimeValue second = gfEvalDateTimeNode(operands[1], ctx);
  if (node->type == NODE_DAYSAFTER) {
    // The operands are passed in reverse because the helper counts from its second argument to its
    // first; the result is positive when the second operand is later.
    return exprHasDate(first) && exprHasDate(second) ? fmtDaysBetween(&second, &first) : kNull;
  }
  return exprHasTime(first) && exprHasTime(second) ? fmtSecondsBetween(&second, &first) : kNull;
}

double caseValue(const ExprNode* node, const EvalContext* ctx) {
  const auto& selection = exprRecord<CaseNode>(node);
  // A clause of -1 covers both a null subject and no match, so both lead to the ELSE result, or to
  // null if there is none. Only the chosen result is evaluated.
  int clause = gfEvalCaseSelect(&selection, ctx);
  if (clause >= 0) return number(selection.clauses[clause].result, ctx);
  return selection.elseResult != nullptr ? number(selection.elseResult, ctx) : kNull;
}

double cumulativeSum(const EvalContext* ctx, const SlotRefNode& reference) {
  const auto* holder = static_cast<const CumulativeSumHolder*>(exprAggregateValue(ctx, reference));
  // The sums are stored from firstRow on and endRow is exclusive: with rows 5 to 8, row 7 reads
  // sums[2] and row 8 gives null. The check keeps the index inside the array.
  if (holder == nullptr || ctx->row < holder->firstRow || ctx->row >= holder->endRow) return kNull;
  return holder->sums[ctx->row - holder->firstRow];
}

double computeReference(const ExprNode* node, const EvalContext* ctx) {
  const CompiledExpr* expression = exprComputeExpression(ctx, exprRecord<NameRefNode>(node));
  // Evaluation starts at the head, the referenced expression's root node, so a default value held
  // there applies as well. Going through number also counts its levels in the depth limit.
  return expression != nullptr ? number(&expression->head, ctx) : kNull;
}

// A string root read as a number: its text (or default text) converted
// without a validity test.
double stringRoot(const ExprNode* node, const EvalContext* ctx) {
  // The root itself is passed on and not its tree, so that the string evaluator can apply the
  // default text.
  HeldString text(ctx, gfEvalStringNode(node, ctx));
  return text.isNull() ? kNull : textValue(normalized(text.text()));
}

}  // namespace

// The type decides how the untyped pointer is read, so it must be the type the value was stored
// with. The crosstab functions use this conversion too; a type without a case gives null.
double gfNumberFromColumnValue(const void* value, uint8_t type) {
  if (value == nullptr) return kNull;
  switch (type) {
    case DATATYPE_NUMBER: return *static_cast<const double*>(value);
    case DATATYPE_DECIMAL: {
      double converted = 0;
      shDecToDouble(&converted, static_cast<const DEC*>(value));
      return converted;
    }
    case DATATYPE_REAL: return *static_cast<const float*>(value);
    case DATATYPE_LONG: return *static_cast<const int32_t*>(value);
    case DATATYPE_ULONG: return *static_cast<const uint32_t*>(value);
    default: return kNull;
  }
}

static double numberHere(const ExprNode* node, const EvalContext* ctx);

// Every operand is evaluated through here, so each level of a tree is
// counted and takes what stack it needs.
double gfEvalNumberNode(const ExprNode* node, const EvalContext* ctx) {
  if (node == nullptr) return kNull;
  // This has to remain a named local: it lives until the function returns and so spans the whole
  // evaluation below this node.
  const EvalDepth depth;
  if (!depth.allowed()) return kNull;
  return shWithStackRoom([node, ctx] { return numberHere(node, ctx); });
}

// Picks the evaluation by node type. Operands go back through gfEvalNumberNode and not directly to
// this function, which keeps the null, depth and stack checks in force at each level.
static double numberHere(const ExprNode* node, const EvalContext* ctx) {
  switch (node->type) {
    case NODE_COLUMN_NUMBER: {
      const auto& reference = exprRecord<ColumnRefNode>(node);
      const void* value = exprColumnValue(ctx, reference);
      return value == nullptr ? kNull : gfNumberFromColumnValue(value, exprColumnType(ctx, reference.column));
    }
    case NODE_NUMBER_LITERAL: return exprRecord<NumberLiteralNode>(node).value;
    // The default replaces a null result of the whole tree only; a null inside the tree has
    // already spread through its operators by then.
    case ROOT_NUMBER: {
      const auto& root = exprRecord<NumberRoot>(node);
      double value = number(root.root.tree, ctx);
      return exprIsNullNumber(value) ? root.defaultValue : value;
    }
    case ROOT_INTEGER: {
      const auto& root = exprRecord<IntegerRoot>(node);
      double value = number(root.root.tree, ctx);
      return exprIsNullNumber(value) ? root.defaultValue : value;
    }
    case ROOT_STRING: return stringRoot(node, ctx);
    case NODE_NEGATE: return unary(node, ctx, [](double x) { return -x; });
    case NODE_MULTIPLY: return binary(node, ctx, [](double x, double y) { return x * y; });
    case NODE_ADD: return binary(node, ctx, [](double x, double y) { return x + y; });
    case NODE_SUBTRACT: return binary(node, ctx, [](double x, double y) { return x - y; });
    // Division by zero is answered here with null, before any infinity arises.
    case NODE_DIVIDE: return binary(node, ctx, [](double x, double y) { return y == 0 ? kNull : x / y; });
    case NODE_POWER: return binary(node, ctx, power);
    case NODE_ABS: return unary(node, ctx, [](double x) { return x < 0 ? -x : x; });
    case NODE_CEILING: return unary(node, ctx, [](double x) { return std::ceil(x); });
    // Rounds down and not towards zero: -3.2 gives -4, where TRUNCATE at no places gives -3.
    case NODE_INT: return unary(node, ctx, [](double x) { return std::floor(x); });
    case NODE_COS: return unary(node, ctx, [](double x) { return std::cos(x); });
    case NODE_SIN: return unary(node, ctx, [](double x) { return std::sin(x); });
    case NODE_TAN: return unary(node, ctx, [](double x) { return std::tan(x); });
    case NODE_EXP: return unary(node, ctx, [](double x) { return std::pow(std::exp(1.0), x); });
    // No domain test is needed: the logarithm of zero or a negative number is not finite, and
    // unary turns that into null.
    case NODE_LOG: return unary(node, ctx, [](double x) { return std::log(x); });
    case NODE_LOGTEN: return unary(node, ctx, [](double x) { return std::log10(x); });
    // The result takes the sign of the dividend: -7 and 3 give -1.
    case NODE_MOD: return binary(node, ctx, [](double x, double y) { return std::fmod(x, y); });
    case NODE_PI: return unary(node, ctx, [](double x) { return x * kPi; });
    case NODE_SIGN: return unary(node, ctx, [](double x) { return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0); });
    case NODE_SQRT: return unary(node, ctx, [](double x) { return x < 0 ? kNull : (x == 0 ? 0 : std::sqrt(x)); });
    case NODE_FACT: return unary(node, ctx, factorial);
    case NODE_RAND: return unary(node, ctx, randomUpTo);
    case NODE_ROUND: return binary(node, ctx, roundHalfAway);
    case NODE_TRUNCATE: return binary(node, ctx, truncateNudged);
    case NODE_RGB: return rgb(node, ctx);
    case NODE_NUMBER:
    case NODE_REAL:
    case NODE_LONG:
    case NODE_INTEGER:
    case NODE_ASC:
    case NODE_LEN: return textFunction(node, ctx);
    case NODE_POS: return position(node, ctx);
    case NODE_PROFILEINT: return profileInt(node, ctx);
    case NODE_DAY:
    case NODE_DAYNUMBER:
    case NODE_MONTH:
    case NODE_YEAR:
    case NODE_HOUR:
    case NODE_MINUTE:
    case NODE_SECOND: return datePart(node, ctx);
    case NODE_DAYSAFTER:
    case NODE_SECONDSAFTER: return difference(node, ctx);
    case NODE_IF_NUMBER: {
      const auto& operands = exprRecord<TernaryNode>(node).operands;
      // Only the chosen branch is evaluated, so the other can neither cost time nor affect the
      // result.
      return number(gfEvalBooleanNode(operands[0], ctx) != 0 ? operands[1] : operands[2], ctx);
    }
    case NODE_CASE_NUMBER: return caseValue(node, ctx);
    case NODE_GETROW:
    case NODE_CURRENTROW:
    case NODE_ROWCOUNT:
    case NODE_ROWHEIGHT:
    case NODE_PAGE:
    case NODE_PAGECOUNT:
    case NODE_PAGEACROSS:
    case NODE_PAGECOUNTACROSS: return exprRowFunction(node, ctx);
    case NODE_CROSSTABSUM:
    case NODE_CROSSTABAVG:
    case NODE_CROSSTABCOUNT:
    case NODE_CROSSTABMIN:
    case NODE_CROSSTABMAX:
    case NODE_CROSSTABSUM_COLUMNS:
    case NODE_CROSSTABAVG_COLUMNS:
    case NODE_CROSSTABCOUNT_COLUMNS:
    case NODE_CROSSTABMIN_COLUMNS:
    case NODE_CROSSTABMAX_COLUMNS: return exprCrosstabFunction(node, ctx);
    // This slot points to a plain double, while the cumulative one below points to a
    // CumulativeSumHolder. The node type alone tells them apart, so the two cases must not be
    // merged.
    case NODE_SLOT_REFERENCE: {
      const auto* value = static_cast<const double*>(exprAggregateValue(ctx, exprRecord<SlotRefNode>(node)));
      return value != nullptr ? *value : kNull;
    }
    case NODE_CUMSUM_SLOT_REFERENCE: return cumulativeSum(ctx, exprRecord<SlotRefNode>(node));
    case NODE_COMPUTE_NUMBER: return computeReference(node, ctx);
    // Retrieval-argument references among the rest: the table holds no
    // argument values, since the engine never retrieves.
    default: return kNull;
  }
}
