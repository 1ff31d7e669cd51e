// The node-type table: family and fixed result kind of each of the 272 node
// types, written range by range as the vocabulary lists them.
#include "expr/tree/node_types.h"

#include <array>

#include "expr/tree/expr_tree.h"

namespace {

struct NodeTypeInfo {
  ExprFamily family;
  int16_t kind;
};

using NodeTypeTable = std::array<NodeTypeInfo, NODE_TYPE_COUNT>;

constexpr int16_t S = EXPR_KIND_STRING;
constexpr int16_t N = EXPR_KIND_NUMBER;
constexpr int16_t B = EXPR_KIND_BOOLEAN;
constexpr int16_t T = EXPR_KIND_TIME;
constexpr int16_t D = EXPR_KIND_DATE;
constexpr int16_t P = EXPR_KIND_BITMAP;
constexpr int16_t X = EXPR_KIND_NONE;

constexpr void set(NodeTypeTable& table, int first, int last, ExprFamily family, int16_t kind) {
  for (int type = first; type <= last; ++type) table[type] = NodeTypeInfo{family, kind};
}

// Types first..first+3 in the order number (or other), string, date, time.
constexpr void setTyped(NodeTypeTable& table, int first, ExprFamily family) {
  const int16_t kinds[] = {N, S, D, T};
  for (int i = 0; i < 4; ++i) table[first + i] = NodeTypeInfo{family, kinds[i]};
}

constexpr NodeTypeTable buildTable() {
  using F = ExprFamily;
  NodeTypeTable t{};
  set(t, 0, NODE_TYPE_COUNT - 1, F::Reserved, X);
  set(t, 0, 23, F::Binary, B);  // comparisons
  t[24] = {F::ColumnRef, N};
  t[25] = {F::ColumnRef, S};
  t[26] = {F::ColumnRef, D};
  t[27] = {F::ColumnRef, T};
  t[28] = {F::ColumnRef, D};
  t[29] = {F::NumberLiteral, N};
  t[30] = {F::StringLiteral, S};
  t[31] = {F::DateTimeLiteral, D};
  t[32] = {F::DateTimeLiteral, T};
  t[33] = {F::DateTimeLiteral, D};
  t[34] = {F::BooleanRoot, B};
  t[35] = {F::NumberRoot, N};
  t[36] = {F::IntegerRoot, X};
  t[37] = {F::StringRoot, S};
  t[38] = {F::FormatRoot, X};
  t[39] = {F::DateTimeRoot, D};
  t[40] = {F::DateTimeRoot, T};
  t[41] = {F::DateTimeRoot, D};
  t[42] = {F::BitmapRoot, P};
  t[43] = {F::PointerRoot, S};
  set(t, 44, 45, F::Binary, B);  // AND, OR
  t[46] = {F::Unary, B};         // NOT
  t[47] = {F::Unary, N};         // unary minus
  set(t, 48, 51, F::Binary, N);  // * + - /
  t[52] = {F::Reserved, N};      // PERCENT: function number only
  set(t, 53, 59, F::Aggregate, N);  // SUM, AVG, COUNT x4, CUMSUM
  t[62] = {F::Reserved, N};      // CUMPCT: function number only
  setTyped(t, 71, F::Aggregate);  // FIRST
  setTyped(t, 75, F::Aggregate);  // LAST
  setTyped(t, 83, F::Aggregate);  // MAX
  setTyped(t, 87, F::Aggregate);  // MIN
  t[91] = {F::SlotRef, X};
  t[92] = {F::Unary, N};  // ASC
  t[93] = {F::Unary, S};  // CHAR
  set(t, 94, 96, F::Binary, S);  // concatenation, FILL, LEFT
  t[97] = {F::Unary, N};         // LEN
  set(t, 98, 99, F::Unary, S);   // LOWER, LEFTTRIM
  t[100] = {F::Ternary, S};      // MID
  t[101] = {F::Ternary, N};      // POS
  t[102] = {F::Quaternary, S};   // REPLACE
  t[103] = {F::Binary, S};       // RIGHT
  set(t, 104, 107, F::Unary, S);  // RIGHTTRIM, SPACE, TRIM, UPPER
  set(t, 108, 114, F::Unary, N);  // CEILING .. LOGTEN
  t[115] = {F::Binary, N};        // MOD
  set(t, 116, 117, F::Unary, N);  // PI, RAND
  t[118] = {F::Binary, N};        // ROUND
  set(t, 119, 122, F::Unary, N);  // SIGN, SIN, SQRT, TAN
  t[123] = {F::Binary, N};        // TRUNCATE
  set(t, 124, 125, F::Unary, N);  // DAY, DAYNUMBER
  t[126] = {F::Binary, N};        // DAYSAFTER
  t[127] = {F::Unary, S};         // DAYNAME
  t[128] = {F::Unary, N};         // MONTH
  t[129] = {F::Binary, D};        // RELATIVEDATE
  t[130] = {F::Bare, D};          // TODAY
  set(t, 131, 133, F::Unary, N);  // YEAR, HOUR, MINUTE
  t[134] = {F::Bare, T};          // NOW
  t[135] = {F::Binary, T};        // RELATIVETIME
  t[136] = {F::Unary, N};         // SECOND
  t[137] = {F::Binary, N};        // SECONDSAFTER
  t[138] = {F::Unary, N};         // ABS
  set(t, 139, 141, F::Binary, S);  // STRING of number, date, time
  t[142] = {F::Unary, N};          // NUMBER
  t[143] = {F::Ternary, N};        // IF
  t[144] = {F::Ternary, S};
  t[145] = {F::Ternary, X};
  t[146] = {F::Binary, B};         // MATCH
  t[147] = {F::Bare, S};           // GETTEXT
  t[148] = {F::GetRow, N};
  set(t, 149, 154, F::Unary, B);   // ISNUMBER, ISTIME, ISNULL x3, ISDATE
  t[155] = {F::Unary, X};          // reserved, one operand
  t[156] = {F::Unary, B};          // ISSELECTED
  t[157] = {F::Quaternary, S};     // PROFILESTRING
  t[158] = {F::Quaternary, N};     // PROFILEINT
  t[159] = {F::Binary, N};         // ^
  set(t, 160, 161, F::Unary, D);   // DATE, DATETIME of a string
  t[162] = {F::Unary, T};          // TIME of a string
  set(t, 163, 165, F::Unary, N);   // LONG, REAL, INTEGER
  t[166] = {F::Unary, P};          // BITMAP
  t[167] = {F::ReservedLeaf, X};
  set(t, 168, 169, F::Bare, N);    // PAGE, PAGECOUNT
  t[170] = {F::SlotRef, X};
  set(t, 171, 174, F::Aggregate, N);  // STDEV, STDEVP, VAR, VARP
  t[176] = {F::Unary, D};          // DATE of a date
  t[177] = {F::Ternary, D};        // DATE of year, month, day
  t[178] = {F::Unary, T};          // TIME of a date
  t[179] = {F::Binary, D};         // DATETIME of a date and a time
  t[180] = {F::Binary, S};         // STRING of a string
  t[181] = {F::Unary, S};          // DESCRIBE
  t[182] = {F::ListRoot, X};
  t[183] = {F::ExternalCall, S};
  t[184] = {F::ExternalCall, D};
  t[185] = {F::ExternalCall, N};
  t[186] = {F::ExternalCall, B};
  t[187] = {F::ExternalCall, T};
  set(t, 188, 189, F::Unary, S);   // WORDCAP, LOOKUPDISPLAY
  t[190] = {F::Bare, N};           // ROWCOUNT
  set(t, 191, 193, F::CrosstabValue, N);  // CROSSTABSUM, AVG, COUNT
  setTyped(t, 194, F::CrosstabValue);     // CROSSTABMIN
  setTyped(t, 198, F::CrosstabValue);     // CROSSTABMAX
  t[202] = {F::Ternary, D};        // IF with date branches
  t[203] = {F::Ternary, T};
  setTyped(t, 204, F::NameRef);
  t[208] = {F::Bare, N};           // ROWHEIGHT
  setTyped(t, 209, F::LargeSmall);  // LARGE
  setTyped(t, 213, F::LargeSmall);  // SMALL
  set(t, 217, 218, F::Aggregate, N);  // MEDIAN, MODE
  set(t, 228, 230, F::CrosstabColumn, N);
  setTyped(t, 231, F::CrosstabColumn);
  setTyped(t, 235, F::CrosstabColumn);
  setTyped(t, 239, F::ArgumentRef);
  set(t, 243, 244, F::Bare, N);    // PAGEACROSS, PAGECOUNTACROSS
  set(t, 245, 246, F::Unary, B);   // ISROWMODIFIED, ISROWNEW
  t[247] = {F::ConstantRoot, X};
  t[248] = {F::Ternary, B};        // LIKE
  t[249] = {F::Binary, B};         // IN
  t[250] = {F::ValueList, X};
  set(t, 251, 253, F::Binary, B);  // IN
  set(t, 254, 257, F::Ternary, B);  // BETWEEN
  setTyped(t, 258, F::Case);
  t[262] = {F::Binary, X};         // CASE item low TO high
  set(t, 263, 268, F::Unary, X);   // CASE item IS <op>
  t[269] = {F::Ternary, N};        // RGB
  t[270] = {F::Bare, N};           // CURRENTROW
  t[271] = {F::Binary, B};         // string column = string literal
  return t;
}

constexpr NodeTypeTable NODE_TYPES = buildTable();

}  // namespace

ExprFamily exprNodeFamily(uint16_t type) {
  return type < NODE_TYPE_COUNT ? NODE_TYPES[type].family : ExprFamily::Reserved;
}

bool exprIsRootFamily(ExprFamily family) {
  return family >= ExprFamily::BooleanRoot && family <= ExprFamily::ConstantRoot;
}

int16_t exprNodeKind(uint16_t type) { return type < NODE_TYPE_COUNT ? NODE_TYPES[type].kind : EXPR_KIND_NONE; }

int16_t gfExprResultKind(const ExprNode* node) {
  if (node == nullptr) return EXPR_KIND_NONE;
  if (const auto* list = exprAs<ExprListRoot>(node)) {
    return list->count > 0 ? gfExprResultKind(&list->items[0]->head) : EXPR_KIND_NONE;
  }
  if (const auto* values = exprAs<ValueListNode>(node)) return values->kind;
  if (node->type == NODE_CASE_RANGE) return gfExprResultKind(exprAs<BinaryNode>(node)->operands[0]);
  if (node->type >= NODE_CASE_IS_EQUAL && node->type <= NODE_CASE_IS_EQUAL + 5)
    return gfExprResultKind(exprAs<UnaryNode>(node)->operands[0]);
  return exprNodeKind(node->type);
}
