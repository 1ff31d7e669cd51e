// The built-in functions: the function table with each function's argument
// rule, and the parsing of a call by that rule. Typed arguments are complete
// expressions whose kind must be the expected one; aggregates take a FOR
// range and DISTINCT expressions after their argument; CASE has its own
// clause syntax; the crosstab functions take literal tokens.
#include <cctype>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "expr/compile/parser.h"
#include "expr/compile/symbol_table.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// Turns a function name and its arguments into a tree node. exprFindFunction finds the name in a
// sorted table and yields an index; exprParseFunctionCall takes that index, consumes the
// parentheses and lets parseArguments choose a parsing function by the entry's rule. These
// functions read tokens from the shared ExprParser and hold parts in NodePtr until a finished node
// takes them over. A null result has two meanings: with p.failed set an error is already recorded,
// without it the arguments are merely invalid and the call reports 14014.
enum class Rule : uint8_t {
  Typed,          // the kinds of `arguments`
  Unchecked,      // one argument of any kind
  Rejected,       // recognised names the compiler refuses
  Aggregate,      // a number, then the aggregate suffix
  AggregateAny,   // any kind, then the suffix; typed by the argument's kind
  LargeSmall,     // three arguments, then the suffix; typed by the first
  Percent,
  CumulativePercent,
  If,
  String,
  Date,
  DateTime,
  Time,
  IsNull,
  OptionalNumber,  // ISSELECTED, ISROWMODIFIED, ISROWNEW
  LookupDisplay,
  Crosstab,
  Case,
};

struct FunctionEntry {
  const char* name;
  // The node type for rules that build one fixed node, a base to add to for AggregateAny,
  // LargeSmall and Crosstab. Rules such as If, String, Date and Percent choose their node types
  // themselves and do not read it.
  uint16_t type;
  Rule rule;
  // For Typed: one letter per argument, S string, N number, B boolean,
  // D date, T time; lower case for an optional trailing argument.
  const char* arguments;
};

// Sorted by name.
constexpr FunctionEntry FUNCTIONS[] = {
    {"ABS", 138, Rule::Typed, "N"},
    {"ASC", 92, Rule::Typed, "S"},
    {"AVG", 54, Rule::Aggregate, ""},
    {"BITMAP", 166, Rule::Typed, "S"},
    {"CASE", 258, Rule::Case, ""},
    {"CEILING", 108, Rule::Typed, "N"},
    {"CHAR", 93, Rule::Typed, "N"},
    {"COS", 109, Rule::Typed, "N"},
    {"COUNT", 55, Rule::AggregateAny, ""},
    {"CROSSTABAVG", 192, Rule::Crosstab, ""},
    {"CROSSTABCOUNT", 193, Rule::Crosstab, ""},
    {"CROSSTABMAX", 198, Rule::Crosstab, ""},
    {"CROSSTABMIN", 194, Rule::Crosstab, ""},
    {"CROSSTABSUM", 191, Rule::Crosstab, ""},
    {"CUMAVG", 61, Rule::Rejected, ""},
    {"CUMCOUNT", 60, Rule::Rejected, ""},
    {"CUMMAX", 63, Rule::Rejected, ""},
    {"CUMMIN", 67, Rule::Rejected, ""},
    {"CUMPCT", 62, Rule::CumulativePercent, ""},
    {"CUMSUM", 59, Rule::Aggregate, ""},
    {"CUMULATIVEAVG", 61, Rule::Rejected, ""},
    {"CUMULATIVECOUNT", 60, Rule::Rejected, ""},
    {"CUMULATIVEMAX", 63, Rule::Rejected, ""},
    {"CUMULATIVEMIN", 67, Rule::Rejected, ""},
    {"CUMULATIVEPERCENT", 62, Rule::CumulativePercent, ""},
    {"CUMULATIVESUM", 59, Rule::Aggregate, ""},
    {"CURRENTROW", 270, Rule::Typed, ""},
    {"DATE", 160, Rule::Date, ""},
    {"DATETIME", 161, Rule::DateTime, ""},
    {"DAY", 124, Rule::Typed, "D"},
    {"DAYNAME", 127, Rule::Typed, "D"},
    {"DAYNUMBER", 125, Rule::Typed, "D"},
    {"DAYSAFTER", 126, Rule::Typed, "DD"},
    {"DESCRIBE", 181, Rule::Typed, "S"},
    {"EXP", 110, Rule::Typed, "N"},
    {"FACT", 111, Rule::Typed, "N"},
    {"FILL", 95, Rule::Typed, "SN"},
    {"FIRST", 71, Rule::AggregateAny, ""},
    {"GETROW", 148, Rule::Typed, ""},
    {"GETTEXT", 147, Rule::Typed, ""},
    {"HOUR", 132, Rule::Unchecked, ""},
    {"IF", 143, Rule::If, ""},
    {"INT", 112, Rule::Typed, "N"},
    {"INTEGER", 165, Rule::Typed, "S"},
    {"ISDATE", 154, Rule::Typed, "S"},
    {"ISNULL", 151, Rule::IsNull, ""},
    {"ISNUMBER", 149, Rule::Typed, "S"},
    {"ISROWMODIFIED", 245, Rule::OptionalNumber, ""},
    {"ISROWNEW", 246, Rule::OptionalNumber, ""},
    {"ISSELECTED", 156, Rule::OptionalNumber, ""},
    {"ISTIME", 150, Rule::Typed, "S"},
    {"LARGE", 209, Rule::LargeSmall, ""},
    {"LAST", 75, Rule::AggregateAny, ""},
    {"LEFT", 96, Rule::Typed, "SN"},
    {"LEFTTRIM", 99, Rule::Typed, "S"},
    {"LEN", 97, Rule::Typed, "S"},
    {"LOG", 113, Rule::Typed, "N"},
    {"LOGTEN", 114, Rule::Typed, "N"},
    {"LONG", 163, Rule::Typed, "S"},
    {"LOOKUPDISPLAY", 189, Rule::LookupDisplay, ""},
    {"LOWER", 98, Rule::Typed, "S"},
    {"MATCH", 146, Rule::Typed, "SS"},
    {"MAX", 83, Rule::AggregateAny, ""},
    {"MEDIAN", 217, Rule::Aggregate, ""},
    {"MID", 100, Rule::Typed, "SNn"},
    {"MIN", 87, Rule::AggregateAny, ""},
    {"MINUTE", 133, Rule::Unchecked, ""},
    {"MOD", 115, Rule::Typed, "NN"},
    {"MODE", 218, Rule::Aggregate, ""},
    {"MONTH", 128, Rule::Typed, "D"},
    {"NOW", 134, Rule::Typed, ""},
    {"NUMBER", 142, Rule::Typed, "S"},
    {"PAGE", 168, Rule::Typed, ""},
    {"PAGEACROSS", 243, Rule::Typed, ""},
    {"PAGECOUNT", 169, Rule::Typed, ""},
    {"PAGECOUNTACROSS", 244, Rule::Typed, ""},
    {"PERCENT", 52, Rule::Percent, ""},
    {"PI", 116, Rule::Typed, "N"},
    {"POS", 101, Rule::Typed, "SSn"},
    {"PREVIOUS", 79, Rule::Rejected, ""},
    {"PROFILEINT", 158, Rule::Typed, "SSSN"},
    {"PROFILESTRING", 157, Rule::Typed, "SSSS"},
    {"RAND", 117, Rule::Typed, "N"},
    {"REAL", 164, Rule::Typed, "S"},
    {"RELATIVEDATE", 129, Rule::Typed, "DN"},
    {"RELATIVETIME", 135, Rule::Typed, "TN"},
    {"REPLACE", 102, Rule::Typed, "SNNS"},
    {"RGB", 269, Rule::Typed, "NNN"},
    {"RIGHT", 103, Rule::Typed, "SN"},
    {"RIGHTTRIM", 104, Rule::Typed, "S"},
    {"ROUND", 118, Rule::Typed, "NN"},
    {"ROWCOUNT", 190, Rule::Typed, ""},
    {"ROWHEIGHT", 208, Rule::Typed, ""},
    {"SECOND", 136, Rule::Unchecked, ""},
    {"SECONDSAFTER", 137, Rule::Typed, "TT"},
    {"SIGN", 119, Rule::Typed, "N"},
    {"SIN", 120, Rule::Typed, "N"},
    {"SMALL", 213, Rule::LargeSmall, ""},
    {"SPACE", 105, Rule::Typed, "N"},
    {"SQRT", 121, Rule::Typed, "N"},
    {"STDEV", 171, Rule::Aggregate, ""},
    {"STDEVP", 172, Rule::Aggregate, ""},
    {"STRING", 139, Rule::String, ""},
    {"SUM", 53, Rule::Aggregate, ""},
    {"TAN", 122, Rule::Typed, "N"},
    {"TIME", 162, Rule::Time, ""},
    {"TODAY", 130, Rule::Typed, ""},
    {"TRIM", 106, Rule::Typed, "S"},
    {"TRUNCATE", 123, Rule::Typed, "NN"},
    {"UPPER", 107, Rule::Typed, "S"},
    {"VAR", 173, Rule::Aggregate, ""},
    {"VARP", 174, Rule::Aggregate, ""},
    {"WORDCAP", 188, Rule::Typed, "S"},
    {"YEAR", 131, Rule::Typed, "D"},
};

// CROSSTABSUM has type 191, so its form with a column and a text is 191 + 37 = 228.
constexpr uint16_t CROSSTAB_COLUMN_FORM = 37;  // added to a crosstab function's type

// Folds the case first, so an optional argument's lower-case letter gives the same kind as the
// upper-case one. The cast keeps toupper's argument in the range it is defined for.
int16_t kindOfLetter(char letter) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'S': return EXPR_KIND_STRING;
    case 'N': return EXPR_KIND_NUMBER;
    case 'B': return EXPR_KIND_BOOLEAN;
    case 'T': return EXPR_KIND_TIME;
    // Takes 'D', but also any letter not listed above, so a new letter needs a case of its own.
    default: return EXPR_KIND_DATE;
  }
}

// The step from a function's base type to its variant for an argument of
// `kind`: 0 number or other, 1 string, 2 date, 3 time.
uint16_t kindVariant(int16_t kind) {
  // Each base type needs the next three numbers for itself: MAX is 83, so its string, date and
  // time forms are 84, 85 and 86, and MIN starts at 87.
  switch (kind) {
    case EXPR_KIND_STRING: return 1;
    case EXPR_KIND_DATE: return 2;
    case EXPR_KIND_TIME: return 3;
    default: return 0;
  }
}

// parseString, parseDate, parseDateTime and parseTime also call this with a null node when their
// first argument is missing. They rely on getting a kind that matches none of their cases.
int16_t kindOf(const NodePtr& node) { return gfExprResultKind(node.get()); }

// A complete expression of `kind`; null with that kind's error otherwise.
NodePtr parseTyped(ExprParser& p, int16_t kind) {
  NodePtr argument = exprParseExpression(p);
  // Tested before the kind, so an error inside the argument is not followed by a complaint about
  // its kind.
  if (p.failed) return nullptr;
  // The kinds must be equal; no conversion is inserted for a mismatch.
  if (kindOf(argument) != kind) {
    exprFail(p, exprKindError(kind));
    return nullptr;
  }
  return argument;
}

// A complete expression of any kind; null without an error when the
// argument is missing, which makes the arguments invalid.
NodePtr parseAny(ExprParser& p) { return exprParseExpression(p); }

// True only when a comma was consumed. Like the other bool functions here, it relies on exprFail
// returning false.
bool expectComma(ExprParser& p) { return exprAcceptComma(p) || exprFail(p, 14022); }

// Fills the new node's operand slots in list order. The pointers are raw, so callers release what
// the node is to own; a null entry stands for an absent optional operand. The type must have at
// least as many slots as the list has entries.
NodePtr makeNode(ExprParser& p, uint16_t type, std::initializer_list<ExprNode*> operands) {
  NodePtr node = exprNewNode(p, type);
  ExprNode** slots = exprOperands(node.get());
  int i = 0;
  for (ExprNode* operand : operands) slots[i++] = operand;
  return node;
}

// Walks the entry's letters, one argument per letter. With an empty string, as for NOW, no token
// is read and the bare node is the result.
NodePtr parseTypedArguments(ExprParser& p, const FunctionEntry& function) {
  NodePtr node = exprNewNode(p, function.type);
  ExprNode** slots = exprOperands(node.get());
  for (int i = 0; function.arguments[i] != '\0'; ++i) {
    const char letter = function.arguments[i];
    const bool optional = std::islower(static_cast<unsigned char>(letter)) != 0;
    if (i > 0) {
      // Without a comma the optional argument is absent and parsing stops: MID has "SNn", so
      // MID(s, 2) fills two slots. Once a comma is there the argument must follow, and MID(s, 2, )
      // fails.
      if (optional && !exprAcceptComma(p)) break;
      if (!optional && !expectComma(p)) return nullptr;
    }
    NodePtr argument = parseTyped(p, kindOfLetter(letter));
    if (!argument) return nullptr;
    // Handed over at once, so that a failure in a later argument drops this one together with the
    // node.
    slots[i] = argument.release();
  }
  return node;
}

// Builds a three-operand node: condition, then, else. Each test checks the operand before asking
// for the comma, so a missing operand ends the parse before a comma error could be raised.
NodePtr parseIf(ExprParser& p) {
  NodePtr condition = parseTyped(p, EXPR_KIND_BOOLEAN);
  if (!condition || !expectComma(p)) return nullptr;
  NodePtr then = parseAny(p);
  if (!then || !expectComma(p)) return nullptr;
  NodePtr otherwise = parseAny(p);
  if (!otherwise) return nullptr;
  // The branches share one node type, which is chosen from the first branch alone, so their kinds
  // have to agree before that choice.
  if (kindOf(then) != kindOf(otherwise)) {
    exprFail(p, 14012);
    return nullptr;
  }
  uint16_t type = NODE_IF_NUMBER;  // also for boolean branches: IF has a number
  switch (kindOf(then)) {
    case EXPR_KIND_STRING: type = NODE_IF_STRING; break;
    case EXPR_KIND_BITMAP: type = NODE_IF_BITMAP; break;
    case EXPR_KIND_DATE: type = NODE_IF_DATE; break;
    case EXPR_KIND_TIME: type = NODE_IF_TIME; break;
    default: break;
  }
  return makeNode(p, type, {condition.release(), then.release(), otherwise.release()});
}

// The value's kind selects the node type. A boolean or bitmap value has no string form here and
// returns null, which the caller reports as 14014.
NodePtr parseString(ExprParser& p) {
  NodePtr value = parseAny(p);
  uint16_t type = 0;
  switch (kindOf(value)) {
    case EXPR_KIND_NUMBER: type = NODE_STRING_OF_NUMBER; break;
    case EXPR_KIND_DATE: type = NODE_STRING_OF_DATE; break;
    case EXPR_KIND_TIME: type = NODE_STRING_OF_TIME; break;
    case EXPR_KIND_STRING: type = NODE_STRING_OF_STRING; break;
    default: return nullptr;
  }
  NodePtr format;
  // The format is optional, but a comma commits to it and it must then be a string. Without a
  // comma, format stays empty and its slot receives null.
  if (exprAcceptComma(p) && !(format = parseTyped(p, EXPR_KIND_STRING))) return nullptr;
  return makeNode(p, type, {value.release(), format.release()});
}

// The first argument's kind decides how much is read: a string or date stands alone, a number must
// be followed by two more. Surplus arguments after the one-argument forms are left unread, so the
// closing parenthesis check reports them.
NodePtr parseDate(ExprParser& p) {
  NodePtr first = parseAny(p);
  switch (kindOf(first)) {
    case EXPR_KIND_STRING: return makeNode(p, NODE_DATE_OF_STRING, {first.release()});
    case EXPR_KIND_DATE: return makeNode(p, NODE_DATE_OF_DATE, {first.release()});
    case EXPR_KIND_NUMBER: {
      if (!expectComma(p)) return nullptr;
      NodePtr month = parseTyped(p, EXPR_KIND_NUMBER);
      if (!month || !expectComma(p)) return nullptr;
      NodePtr day = parseTyped(p, EXPR_KIND_NUMBER);
      if (!day) return nullptr;
      return makeNode(p, NODE_DATE_OF_PARTS, {first.release(), month.release(), day.release()});
    }
    default: return nullptr;
  }
}

// Takes a string alone, or a date with an optional time. The time slot is null when no comma
// follows the date.
NodePtr parseDateTime(ExprParser& p) {
  NodePtr first = parseAny(p);
  switch (kindOf(first)) {
    case EXPR_KIND_STRING: return makeNode(p, NODE_DATETIME_OF_STRING, {first.release()});
    case EXPR_KIND_DATE: {
      NodePtr time;
      if (exprAcceptComma(p) && !(time = parseTyped(p, EXPR_KIND_TIME))) return nullptr;
      return makeNode(p, NODE_DATETIME_OF_DATE, {first.release(), time.release()});
    }
    default: return nullptr;
  }
}

// Accepts a string or a date expression; a number or a time returns null and ends in 14014.
NodePtr parseTime(ExprParser& p) {
  NodePtr first = parseAny(p);
  switch (kindOf(first)) {
    case EXPR_KIND_STRING: return makeNode(p, NODE_TIME_OF_STRING, {first.release()});
    case EXPR_KIND_DATE: return makeNode(p, NODE_TIME_OF_DATE, {first.release()});
    default: return nullptr;
  }
}

NodePtr parseIsNull(ExprParser& p) {
  NodePtr operand = parseAny(p);
  if (!operand) return nullptr;
  // Dates and times share one node type. Every kind without a case below, booleans and bitmaps
  // included, uses the number form.
  uint16_t type = NODE_ISNULL_NUMBER;
  switch (kindOf(operand)) {
    case EXPR_KIND_STRING: type = NODE_ISNULL_STRING; break;
    case EXPR_KIND_DATE:
    case EXPR_KIND_TIME: type = NODE_ISNULL_DATE; break;
    default: break;
  }
  return makeNode(p, type, {operand.release()});
}

// An optional row number; without one the node's operand stays null.
NodePtr parseOptionalNumber(ExprParser& p, uint16_t type) {
  NodePtr row = parseAny(p);
  // A null row is ambiguous: p.failed tells a broken argument from an absent one. Only the absent
  // one may go on, so ISSELECTED() is valid.
  if (p.failed) return nullptr;
  if (row && kindOf(row) != EXPR_KIND_NUMBER) {
    exprFail(p, 14025);
    return nullptr;
  }
  return makeNode(p, type, {row.release()});
}

// Literal tokens: a value number, optionally a column number and a text.
NodePtr parseCrosstab(ExprParser& p, uint16_t type) {
  // Only literals are taken here: no expression is parsed, so a computed value or column number is
  // refused.
  TokenPtr value = exprNextToken(p, LEX_INTEGER);
  if (!value) return nullptr;
  // A number alone gives the short form with the function's own type. After a comma both the
  // column and the text are required, and a gap returns null without an error, which becomes
  // 14014.
  if (!exprAcceptComma(p)) {
    NodePtr node = exprNewNode(p, type);
    exprAs<CrosstabValueNode>(node.get())->value = exprClampShort(exprTokenNumber(value.get()));
    return node;
  }
  TokenPtr column = exprNextToken(p, LEX_INTEGER);
  if (!column || !exprAcceptComma(p)) return nullptr;
  TokenPtr text = exprNextToken(p, LEX_STRING);
  if (!text) return nullptr;
  NodePtr node = exprNewNode(p, static_cast<uint16_t>(type + CROSSTAB_COLUMN_FORM));
  auto* form = exprAs<CrosstabColumnNode>(node.get());
  form->value = exprClampShort(exprTokenNumber(value.get()));
  form->column = exprClampShort(exprTokenNumber(column.get()));
  // The token is released when this function returns, so the node gets a text of its own from the
  // pool.
  form->text = shStrDup(p.heap, text->text(), p.tag);
  return node;
}

// What follows an aggregate's argument: the range and the DISTINCT
// expressions.
struct AggregateSuffix {
  // The range when no FOR follows. Otherwise it holds one of the AGG_RANGE constants or a
  // zero-based group level.
  int16_t range = AGG_RANGE_ALL;
  // FOR CROSSTAB stores the same range as FOR OBJECT, so this flag is what lets parsePercent tell
  // them apart.
  bool crosstab = false;  // FOR CROSSTAB
  // Kept apart from the vector because DISTINCT without expressions is accepted: the flag is then
  // set and the vector empty.
  bool distinct = false;
  // Owns the expressions until takeDistinctList moves them out, so a failure in between drops them
  // with the suffix.
  std::vector<NodePtr> distinctExpressions;
};

// FOR ALL, PAGE, GRAPH, OBJECT, CROSSTAB, GROUP n or n. False with an error,
// or without one when the arguments are invalid.
bool parseRange(ExprParser& p, AggregateSuffix& suffix) {
  TokenPtr word = exprNextToken(p, LEX_WORD);
  if (!word) return true;
  // The word has already been consumed, so anything but FOR is an error. DISTINCT therefore needs
  // a range before it: SUM(x FOR ALL DISTINCT y) parses, SUM(x DISTINCT y) gives 14008.
  if (!exprWordIs(word.get(), "FOR")) return exprFail(p, 14008);
  // The number is tried first, because FOR 2 is short for FOR GROUP 2. Both spellings leave the
  // number in `group` and meet at the level check below.
  TokenPtr group = exprNextToken(p, LEX_INTEGER);
  if (!group) {
    TokenPtr range = exprNextToken(p, LEX_WORD);
    if (!range) return exprFail(p, 14008);
    if (exprWordIs(range.get(), "ALL")) {
      suffix.range = AGG_RANGE_ALL;
    } else if (exprWordIs(range.get(), "PAGE")) {
      suffix.range = AGG_RANGE_PAGE;
    } else if (exprWordIs(range.get(), "GRAPH") || exprWordIs(range.get(), "OBJECT")) {
      suffix.range = AGG_RANGE_OBJECT;
    } else if (exprWordIs(range.get(), "CROSSTAB")) {
      suffix.range = AGG_RANGE_OBJECT;
      suffix.crosstab = true;
    } else if (exprWordIs(range.get(), "GROUP")) {
      if (!(group = exprNextToken(p, LEX_INTEGER))) return exprFail(p, 14003);
    } else {
      return exprFail(p, 14008);
    }
    // Only GROUP sets `group`; the named ranges are complete here.
    if (!group) return true;
  }
  // Groups count from 1 in the text and from 0 in the node. With two group levels, GROUP 2 is
  // stored as 1, while GROUP 3 gives 2 and GROUP 0 gives -1, both refused with 14003.
  const int32_t level = exprTokenNumber(group.get()) - 1;
  if (level < 0 || level >= p.symbols->groupLevels) return exprFail(p, 14003);
  suffix.range = static_cast<int16_t>(level);
  return true;
}

bool isDistinctKind(int16_t kind) {
  return kind == EXPR_KIND_STRING || kind == EXPR_KIND_NUMBER || kind == EXPR_KIND_TIME || kind == EXPR_KIND_DATE;
}

// The range, then, when a word follows, DISTINCT and its expressions.
bool parseAggregateSuffix(ExprParser& p, AggregateSuffix& suffix, bool distinctAllowed) {
  // False means the call is invalid, with or without a recorded error; in the second case
  // exprParseFunctionCall adds 14014.
  if (!parseRange(p, suffix)) return false;
  TokenPtr word = exprNextToken(p, LEX_WORD);
  if (!word) return true;
  // Any other word is refused here, and so is DISTINCT itself for CUMPCT, which passes
  // distinctAllowed as false.
  if (!distinctAllowed || !exprWordIs(word.get(), "DISTINCT")) return false;
  suffix.distinct = true;
  NodePtr expression = exprParseExpression(p);
  // Nothing after DISTINCT is valid and leaves the vector empty; an expression that broke is not.
  // After a comma, below, an expression must follow.
  if (!expression) return !p.failed;
  for (;;) {
    if (!isDistinctKind(kindOf(expression))) return false;
    suffix.distinctExpressions.push_back(std::move(expression));
    if (!exprAcceptComma(p)) return true;
    if (!(expression = exprParseExpression(p))) return false;
  }
}

// The suffix's distinct list, handed to the aggregate that will own it, or
// null without DISTINCT.
DistinctList* takeDistinctList(ExprParser& p, AggregateSuffix& suffix) {
  // A bare DISTINCT still yields a list, with count 0, so a null pointer means that the word was
  // absent.
  if (!suffix.distinct) return nullptr;
  const std::size_t count = suffix.distinctExpressions.size();
  // The items trail the header in one block. Three expressions take the offset of `items` plus
  // three items; an empty list still gets room for one.
  const std::size_t bytes = offsetof(DistinctList, items) + sizeof(DistinctItem) * (count > 0 ? count : 1);
  auto* list = static_cast<DistinctList*>(shPoolAlloc(p.heap, static_cast<uint32_t>(bytes), p.tag));
  std::memset(list, 0, bytes);
  list->count = static_cast<int16_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The kind must be read before the next line, since release leaves the NodePtr empty.
    list->items[i].kind = kindOf(suffix.distinctExpressions[i]);
    list->items[i].expression = suffix.distinctExpressions[i].release();
  }
  // Cleared so that a second call returns null and cannot produce another list from emptied
  // pointers.
  suffix.distinct = false;
  return list;
}

// Stores the pointers as given and does not distinguish an owned argument from one that another
// node also holds; parsePercent and parseCumulativePercent rely on this to share an operand.
NodePtr makeAggregate(ExprParser& p, uint16_t type, ExprNode* argument, DistinctList* distinct, int16_t range) {
  NodePtr node = exprNewNode(p, type);
  auto* aggregate = exprAs<AggregateNode>(node.get());
  aggregate->argument = argument;
  aggregate->distinct = distinct;
  aggregate->range = range;
  return node;
}

// True means the argument holds no aggregate and parsing may go on; otherwise 14035 is recorded.
bool refuseNested(ExprParser& p, const NodePtr& argument) {
  return gfExprHasAggregate(argument.get()) == 0 || exprFail(p, 14035);
}

NodePtr parseAggregate(ExprParser& p, const FunctionEntry& function) {
  NodePtr argument = function.rule == Rule::Aggregate ? parseTyped(p, EXPR_KIND_NUMBER) : parseAny(p);
  if (!argument || !refuseNested(p, argument)) return nullptr;
  AggregateSuffix suffix;
  if (!parseAggregateSuffix(p, suffix, true)) return nullptr;
  uint16_t type = function.type;
  // The kind is taken before the argument is released in the next statement. LAST is 75, so over a
  // date it becomes 77.
  if (function.rule == Rule::AggregateAny) type += kindVariant(kindOf(argument));
  return makeAggregate(p, type, argument.release(), takeDistinctList(p, suffix), suffix.range);
}

// Reads the value, the sort expression and the count in that order, each mandatory, then the
// suffix.
NodePtr parseLargeSmall(ExprParser& p, const FunctionEntry& function) {
  NodePtr value = parseAny(p);
  if (!value || !expectComma(p)) return nullptr;
  NodePtr sort = parseAny(p);
  if (!sort || !refuseNested(p, sort) || !expectComma(p)) return nullptr;
  NodePtr count = parseAny(p);
  if (!count) return nullptr;
  AggregateSuffix suffix;
  if (!parseAggregateSuffix(p, suffix, true)) return nullptr;
  // The value's kind must be read before `value` is released below. SMALL is 213, so over a time
  // it becomes 213 + 3 = 216.
  NodePtr node = exprNewNode(p, static_cast<uint16_t>(function.type + kindVariant(kindOf(value))));
  auto* large = exprAs<LargeSmallNode>(node.get());
  large->value = value.release();
  large->distinct = takeDistinctList(p, suffix);
  large->range = suffix.range;
  large->sortExpression = sort.release();
  large->count = count.release();
  return node;
}

// PERCENT(x): x / SUM(x), the SUM sharing x and carrying range and DISTINCT.
NodePtr parsePercent(ExprParser& p) {
  NodePtr argument = parseTyped(p, EXPR_KIND_NUMBER);
  if (!argument || !refuseNested(p, argument)) return nullptr;
  AggregateSuffix suffix;
  if (!parseAggregateSuffix(p, suffix, true)) return nullptr;
  // The stored range no longer shows that CROSSTAB was written, hence the test on the flag.
  if (suffix.crosstab) {
    exprFail(p, 14036);
    return nullptr;
  }
  // Passes get, not release: the division takes ownership in the next line. The argument then has
  // two parents, so code that walks or frees the tree must expect to reach it twice.
  NodePtr sum = makeAggregate(p, NODE_SUM, argument.get(), takeDistinctList(p, suffix), suffix.range);
  return makeNode(p, NODE_DIVIDE, {argument.release(), sum.release()});
}

// CUMPCT(x): CUMSUM(x) / SUM(x), the SUM sharing the CUMSUM's argument.
NodePtr parseCumulativePercent(ExprParser& p) {
  NodePtr argument = parseTyped(p, EXPR_KIND_NUMBER);
  if (!argument || !refuseNested(p, argument)) return nullptr;
  AggregateSuffix suffix;
  if (!parseAggregateSuffix(p, suffix, false)) return nullptr;
  // Saved before release empties `argument`, because the second aggregate needs the same node.
  ExprNode* shared = argument.get();
  NodePtr cumsum = makeAggregate(p, NODE_CUMSUM, argument.release(), nullptr, suffix.range);
  NodePtr sum = makeAggregate(p, NODE_SUM, shared, nullptr, suffix.range);
  return makeNode(p, NODE_DIVIDE, {cumsum.release(), sum.release()});
}

// One item of a CASE value list: IS and a comparison, low TO high, or a
// value.
NodePtr parseCaseItem(ExprParser& p) {
  if (exprAcceptWord(p, "IS")) {
    // The order must match the consecutive node types from NODE_CASE_IS_EQUAL, since the index is
    // added to that type: ">" is at index 2 and gives NODE_CASE_IS_EQUAL + 2. An index of 6 means
    // no match.
    constexpr const char* COMPARISONS[] = {"=", ">=", ">", "<=", "<", "<>"};
    TokenPtr comparison = exprNextToken(p, LEX_OPERATOR);
    int index = 0;
    while (comparison && index < 6 && std::strcmp(comparison->text(), COMPARISONS[index]) != 0) ++index;
    if (!comparison || index == 6) {
      exprFail(p, 14008);
      return nullptr;
    }
    NodePtr operand = exprParseExpression(p);
    if (!operand) {
      exprFail(p, 14008);
      return nullptr;
    }
    return makeNode(p, static_cast<uint16_t>(NODE_CASE_IS_EQUAL + index), {operand.release()});
  }
  NodePtr low = exprParseExpression(p);
  if (!low) {
    exprFail(p, 14008);
    return nullptr;
  }
  // Without TO the value itself is the item. With it, both ends must have the same kind.
  if (!exprAcceptWord(p, "TO")) return low;
  NodePtr high = exprParseExpression(p);
  if (!high || kindOf(high) != kindOf(low)) {
    exprFail(p, 14008);
    return nullptr;
  }
  return makeNode(p, NODE_CASE_RANGE, {low.release(), high.release()});
}

// Needs at least one item, and another after each comma. WHEN 1, 5 TO 9, IS > 20 gives a list of
// three.
NodePtr parseCaseValues(ExprParser& p) {
  std::vector<NodePtr> items;
  do {
    NodePtr item = parseCaseItem(p);
    if (!item) return nullptr;
    items.push_back(std::move(item));
  } while (exprAcceptComma(p));
  return exprMakeValueList(p, items);
}

// CASE(subject WHEN values THEN result ... [ELSE result]).
NodePtr parseCase(ExprParser& p) {
  NodePtr subject = parseAny(p);
  if (!subject) return nullptr;
  struct Clause {
    NodePtr values;
    NodePtr result;
  };
  // Clauses are gathered here first because the node is allocated for a fixed number of them,
  // known only after the last WHEN.
  std::vector<Clause> clauses;
  int16_t resultKind = EXPR_KIND_NONE;
  while (exprAcceptWord(p, "WHEN")) {
    NodePtr values = parseCaseValues(p);
    // The value list must have the subject's kind. A mismatch or a missing THEN returns null
    // without an error, so it surfaces as 14014.
    if (!values || kindOf(values) != kindOf(subject) || !exprAcceptWord(p, "THEN")) return nullptr;
    NodePtr result = parseAny(p);
    if (!result) return nullptr;
    // The first clause fixes the result kind; later results and the ELSE must match it.
    if (clauses.empty()) resultKind = kindOf(result);
    if (kindOf(result) != resultKind) return nullptr;
    clauses.push_back(Clause{std::move(values), std::move(result)});
  }
  NodePtr otherwise;
  if (exprAcceptWord(p, "ELSE") && (!(otherwise = parseAny(p)) || kindOf(otherwise) != resultKind)) return nullptr;
  // A CASE with no WHEN is invalid, even with an ELSE.
  if (clauses.empty()) return nullptr;
  uint16_t type = 0;
  switch (resultKind) {
    case EXPR_KIND_STRING: type = NODE_CASE_STRING; break;
    case EXPR_KIND_NUMBER: type = NODE_CASE_NUMBER; break;
    case EXPR_KIND_TIME: type = NODE_CASE_TIME; break;
    case EXPR_KIND_DATE: type = NODE_CASE_DATE; break;
    // Boolean and bitmap results have no CASE node type and make the call invalid.
    default: return nullptr;
  }
  const auto count = static_cast<uint16_t>(clauses.size());
  NodePtr node = exprNewNode(p, type, count);
  auto* selection = exprAs<CaseNode>(node.get());
  // Read before the next line releases the subject and leaves the pointer empty.
  selection->subjectKind = kindOf(subject);
  selection->subject = subject.release();
  selection->elseResult = otherwise.release();
  selection->count = count;
  for (uint16_t i = 0; i < count; ++i) {
    selection->clauses[i].values = clauses[i].values.release();
    selection->clauses[i].result = clauses[i].result.release();
  }
  return node;
}

// The node of a call by its function's rule; null when the arguments are
// invalid (no error recorded) or on an error.
NodePtr parseArguments(ExprParser& p, const FunctionEntry& function) {
  switch (function.rule) {
    case Rule::Typed: return parseTypedArguments(p, function);
    case Rule::Unchecked: {
      NodePtr operand = parseAny(p);
      return operand ? makeNode(p, function.type, {operand.release()}) : nullptr;
    }
    // Names such as CUMAVG are found in the table and then fail with 14014.
    case Rule::Rejected: return nullptr;
    case Rule::Aggregate:
    case Rule::AggregateAny: return parseAggregate(p, function);
    case Rule::LargeSmall: return parseLargeSmall(p, function);
    case Rule::Percent: return parsePercent(p);
    case Rule::CumulativePercent: return parseCumulativePercent(p);
    case Rule::If: return parseIf(p);
    case Rule::String: return parseString(p);
    case Rule::Date: return parseDate(p);
    case Rule::DateTime: return parseDateTime(p);
    case Rule::Time: return parseTime(p);
    case Rule::IsNull: return parseIsNull(p);
    case Rule::OptionalNumber: return parseOptionalNumber(p, function.type);
    case Rule::LookupDisplay: {
      // Takes a column reference only, not a general expression.
      NodePtr column = exprParseColumnReference(p);
      return column ? makeNode(p, function.type, {column.release()}) : nullptr;
    }
    case Rule::Crosstab: return parseCrosstab(p, function.type);
    case Rule::Case: return parseCase(p);
  }
  return nullptr;
}

}  // namespace

// Binary search, so the table must stay sorted in the order of exprCompareFolded; a misplaced
// entry may never be found. The result is an index for exprParseFunctionCall, or -1, which must
// not be passed on because the index is used there unchecked.
int exprFindFunction(const char* word) {
  int low = 0;
  int high = static_cast<int>(std::size(FUNCTIONS)) - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int order = exprCompareFolded(word, FUNCTIONS[middle].name);
    if (order == 0) return middle;
    if (order < 0) high = middle - 1;
    else low = middle + 1;
  }
  return -1;
}

NodePtr exprParseFunctionCall(ExprParser& p, int function, bool parenthesis) {
  // With `parenthesis` false no token is read and the call fails at once with 14011.
  if (!parenthesis || !exprAccept(p, LEX_LPAREN)) {
    exprFail(p, 14011);
    return nullptr;
  }
  NodePtr node = parseArguments(p, FUNCTIONS[function]);
  // Tested before the null check, so a specific error such as a missing comma is not followed by
  // the general 14014.
  if (p.failed) return nullptr;
  if (!node) {
    exprFail(p, 14014);
    return nullptr;
  }
  // Also catches surplus arguments: SIN reads one, so in SIN(1, 2) the comma stands where the
  // parenthesis is due and 14013 results.
  if (!exprAccept(p, LEX_RPAREN)) {
    exprFail(p, 14013);
    return nullptr;
  }
  return node;
}
