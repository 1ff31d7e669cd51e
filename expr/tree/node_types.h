// The fixed vocabulary of expression trees: the 272 node type numbers (kept in
// every stored compiled-object image), the result kinds of values, and the
// family of each node type, which says which record holds the node and how
// its operands lie. Every walker over trees switches on the family.
#pragma once

#include <cstdint>

struct ExprNode;

// Result kinds of a node's value. Kinds 2 and 4 are not used; dates and
// datetimes share one kind, told apart by node type.
constexpr int16_t EXPR_KIND_STRING = 0;
constexpr int16_t EXPR_KIND_NUMBER = 1;
constexpr int16_t EXPR_KIND_BOOLEAN = 3;  // i16 1 true, 0 false, negative null
constexpr int16_t EXPR_KIND_TIME = 5;
constexpr int16_t EXPR_KIND_DATE = 6;  // date or datetime
constexpr int16_t EXPR_KIND_BITMAP = 7;  // evaluated as the text naming the picture
constexpr int16_t EXPR_KIND_NONE = 8;  // no value of its own

// The null of a number: the largest finite double.
constexpr double EXPR_NULL_NUMBER = 1.7976931348623157e308;

// Node types the engine names in code. Functions not named here carry the
// type their entry in the compiler's function table gives.
enum ExprNodeType : uint16_t {
  NODE_LESS = 0,  // numeric comparisons 0-5: < <= <> = > >=
  NODE_LESS_EQUAL = 1,
  NODE_NOT_EQUAL = 2,
  NODE_EQUAL = 3,
  NODE_GREATER = 4,
  NODE_GREATER_EQUAL = 5,
  NODE_STRING_COMPARISONS = 6,  // 6-11, same order
  NODE_TIME_COMPARISONS = 12,   // 12-17
  NODE_DATE_COMPARISONS = 18,   // 18-23
  NODE_COLUMN_NUMBER = 24,
  NODE_COLUMN_STRING = 25,
  NODE_COLUMN_DATE = 26,
  NODE_COLUMN_TIME = 27,
  NODE_COLUMN_DATETIME = 28,
  NODE_NUMBER_LITERAL = 29,
  NODE_STRING_LITERAL = 30,
  NODE_DATE_LITERAL = 31,
  NODE_TIME_LITERAL = 32,
  NODE_DATETIME_LITERAL = 33,
  ROOT_BOOLEAN = 34,
  ROOT_NUMBER = 35,
  ROOT_INTEGER = 36,
  ROOT_STRING = 37,
  ROOT_FORMAT = 38,
  ROOT_DATE = 39,
  ROOT_TIME = 40,
  ROOT_DATETIME = 41,
  ROOT_BITMAP = 42,
  ROOT_POINTER = 43,
  NODE_AND = 44,
  NODE_OR = 45,
  NODE_NOT = 46,
  NODE_NEGATE = 47,
  NODE_MULTIPLY = 48,
  NODE_ADD = 49,
  NODE_SUBTRACT = 50,
  NODE_DIVIDE = 51,
  NODE_PERCENT = 52,  // function number only
  NODE_SUM = 53,
  NODE_AVG = 54,
  NODE_COUNT = 55,  // 55-58 by argument kind
  NODE_CUMSUM = 59,
  NODE_CUMPCT = 62,  // function number only
  NODE_FIRST = 71,   // 71-74 by argument kind
  NODE_LAST = 75,
  NODE_MAX = 83,
  NODE_MIN = 87,
  NODE_SLOT_REFERENCE = 91,
  NODE_CHAR = 93,
  NODE_CONCATENATE = 94,
  NODE_FILL = 95,
  NODE_LEFT = 96,
  NODE_LOWER = 98,
  NODE_LEFTTRIM = 99,
  NODE_MID = 100,
  NODE_REPLACE = 102,
  NODE_RIGHT = 103,
  NODE_RIGHTTRIM = 104,
  NODE_SPACE = 105,
  NODE_TRIM = 106,
  NODE_UPPER = 107,
  NODE_DAYNAME = 127,
  NODE_STRING_OF_NUMBER = 139,
  NODE_STRING_OF_DATE = 140,
  NODE_STRING_OF_TIME = 141,
  NODE_IF_NUMBER = 143,
  NODE_IF_STRING = 144,
  NODE_IF_BITMAP = 145,
  NODE_GETTEXT = 147,
  NODE_ISNULL_NUMBER = 151,
  NODE_ISNULL_STRING = 152,
  NODE_ISNULL_DATE = 153,
  NODE_PROFILESTRING = 157,
  NODE_POWER = 159,
  NODE_DATE_OF_STRING = 160,
  NODE_DATETIME_OF_STRING = 161,
  NODE_TIME_OF_STRING = 162,
  NODE_CUMSUM_SLOT_REFERENCE = 170,
  ROOT_ANY = 175,  // a request only: the root follows the expression's kind
  NODE_DATE_OF_DATE = 176,
  NODE_DATE_OF_PARTS = 177,
  NODE_TIME_OF_DATE = 178,
  NODE_DATETIME_OF_DATE = 179,
  NODE_STRING_OF_STRING = 180,
  NODE_DESCRIBE = 181,
  ROOT_LIST = 182,
  NODE_WORDCAP = 188,
  NODE_LOOKUPDISPLAY = 189,
  NODE_IF_DATE = 202,
  NODE_IF_TIME = 203,
  NODE_COMPUTE_NUMBER = 204,  // 204-207 by the compute's kind
  NODE_COMPUTE_STRING = 205,
  NODE_COMPUTE_DATE = 206,
  NODE_COMPUTE_TIME = 207,
  NODE_LARGE = 209,  // 209-212 by the first argument's kind
  NODE_SMALL = 213,
  NODE_ARGUMENT_NUMBER = 239,
  NODE_ARGUMENT_STRING = 240,
  NODE_ARGUMENT_DATE = 241,
  NODE_ARGUMENT_TIME = 242,
  ROOT_CONSTANT = 247,
  NODE_LIKE = 248,
  NODE_IN_NUMBER = 249,
  NODE_VALUE_LIST = 250,
  NODE_IN_STRING = 251,
  NODE_IN_DATE = 252,
  NODE_IN_TIME = 253,
  NODE_BETWEEN_NUMBER = 254,
  NODE_BETWEEN_STRING = 255,
  NODE_BETWEEN_DATE = 256,
  NODE_BETWEEN_TIME = 257,
  NODE_CASE_NUMBER = 258,
  NODE_CASE_STRING = 259,
  NODE_CASE_DATE = 260,
  NODE_CASE_TIME = 261,
  NODE_CASE_RANGE = 262,     // low TO high
  NODE_CASE_IS_EQUAL = 263,  // IS = >= > <= < <> : 263-268
  NODE_STRING_COLUMN_EQUALS_LITERAL = 271,
  NODE_TYPE_COUNT = 272,  // 272 and above: no node, an empty 40-byte leaf
};

// Node types of the remaining functions, named for the evaluators.
enum ExprFunctionNodeType : uint16_t {
  NODE_ASC = 92,
  NODE_LEN = 97,
  NODE_POS = 101,
  NODE_CEILING = 108,
  NODE_COS = 109,
  NODE_EXP = 110,
  NODE_FACT = 111,
  NODE_INT = 112,
  NODE_LOG = 113,
  NODE_LOGTEN = 114,
  NODE_MOD = 115,
  NODE_PI = 116,
  NODE_RAND = 117,
  NODE_ROUND = 118,
  NODE_SIGN = 119,
  NODE_SIN = 120,
  NODE_SQRT = 121,
  NODE_TAN = 122,
  NODE_TRUNCATE = 123,
  NODE_DAY = 124,
  NODE_DAYNUMBER = 125,
  NODE_DAYSAFTER = 126,
  NODE_MONTH = 128,
  NODE_RELATIVEDATE = 129,
  NODE_TODAY = 130,
  NODE_YEAR = 131,
  NODE_HOUR = 132,
  NODE_MINUTE = 133,
  NODE_NOW = 134,
  NODE_RELATIVETIME = 135,
  NODE_SECOND = 136,
  NODE_SECONDSAFTER = 137,
  NODE_ABS = 138,
  NODE_NUMBER = 142,
  NODE_MATCH = 146,
  NODE_GETROW = 148,
  NODE_ISNUMBER = 149,
  NODE_ISTIME = 150,
  NODE_ISDATE = 154,
  NODE_ISDATETIME = 155,  // no function name compiles to it
  NODE_ISSELECTED = 156,
  NODE_PROFILEINT = 158,
  NODE_LONG = 163,
  NODE_REAL = 164,
  NODE_INTEGER = 165,
  NODE_BITMAP = 166,
  NODE_PAGE = 168,
  NODE_PAGECOUNT = 169,
  NODE_ROWCOUNT = 190,
  NODE_CROSSTABSUM = 191,
  NODE_CROSSTABAVG = 192,
  NODE_CROSSTABCOUNT = 193,
  NODE_CROSSTABMIN = 194,
  NODE_CROSSTABMAX = 198,
  NODE_CROSSTABSUM_COLUMNS = 228,  // the column forms: the one-argument type + 37
  NODE_CROSSTABAVG_COLUMNS = 229,
  NODE_CROSSTABCOUNT_COLUMNS = 230,
  NODE_CROSSTABMIN_COLUMNS = 231,
  NODE_CROSSTABMAX_COLUMNS = 235,
  NODE_ROWHEIGHT = 208,
  NODE_PAGEACROSS = 243,
  NODE_PAGECOUNTACROSS = 244,
  NODE_ISROWMODIFIED = 245,
  NODE_ISROWNEW = 246,
  NODE_RGB = 269,
  NODE_CURRENTROW = 270,
};

// Which record holds a node of a type and where its operands lie.
enum class ExprFamily : uint8_t {
  Bare,            // no operands (4 bytes)
  Unary,           // operand +4
  Binary,          // operands +4, +8
  Ternary,         // operands +4, +8, +12
  Quaternary,      // operands +4, +8, +12, +16
  ColumnRef,       // column number, original flag, row offset
  NumberLiteral,
  StringLiteral,   // a lexer token
  DateTimeLiteral,
  Aggregate,       // argument, distinct list, range
  LargeSmall,      // return, distinct list, range, sort and count expressions
  SlotRef,         // range and slot of a linked aggregate
  GetRow,          // row offset
  CrosstabValue,   // value number and copy index
  CrosstabColumn,  // value number, column number, text, copy index
  NameRef,         // name of a compute field
  ArgumentRef,     // index of a retrieval argument
  ValueList,       // counted items
  Case,            // subject, else result, counted clauses
  ExternalCall,    // name and counted arguments
  ReservedLeaf,    // type 167: 10 bytes, nothing inside
  Reserved,        // reserved numbers and 272 and above: 40 bytes, nothing inside
  BooleanRoot,
  NumberRoot,
  IntegerRoot,
  StringRoot,
  FormatRoot,
  DateTimeRoot,
  BitmapRoot,
  PointerRoot,
  ListRoot,
  ConstantRoot,
};

// The family of a node type; Reserved for types of 272 or more.
ExprFamily exprNodeFamily(uint16_t type);

// True for the families of root records (CompiledExpr).
bool exprIsRootFamily(ExprFamily family);

// The fixed result kind of a node type; EXPR_KIND_NONE for 272 and above.
// Value lists, expression lists and CASE items take their kind from their
// contents: use gfExprResultKind for a node.
int16_t exprNodeKind(uint16_t type);

// The result kind of a node: EXPR_KIND_NONE for null; an expression list
// gives its first item's kind (none when empty), a value list its stored
// kind, a CASE item (262-268) the kind of its first operand; every other type
// its fixed kind.
int16_t gfExprResultKind(const ExprNode* node);
