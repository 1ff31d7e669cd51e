// The expression compiler over the test report: one table of expression
// text and requested root type against the tree it compiles to or the first
// error it reports. Every case also shows that the compile leaves in the
// pool exactly the pieces its tree owns, and that freeing the tree (or a
// failed compile) leaves nothing behind and frees nothing twice.
#include <gtest/gtest.h>

#include <string>

#include "expr/tests/expr_fixture.h"
#include "expr/tests/pool_ledger.h"
#include "expr/tree/tree_utilities.h"

namespace {

// Runs each expression text through gfExprCompileText on one shared symbol table and compares the
// outcome with one of three expectations: an error, no root at all, or a root whose dump matches a
// string. The symbol table's text is set before each compile, and the root is measured against the
// pool ledger before it is freed. The piece count is taken afresh for each case, so a leak is
// charged to the case that made it.
struct CompileCase {
  const char* text;
  uint16_t root;
  const char* tree;  // the dump, "null", or nullptr when `error` is expected
  // Number of the expected message, compared only when `tree` is nullptr; the other cases carry 0.
  int error;
};

// Boolean root, dumped as 34(...). Requesting it for a number such as "price" is expected to fail
// with 14023 instead of converting the value.
constexpr uint16_t B = ROOT_BOOLEAN;
// Number root, dumped as 35(...). It is also requested by cases that give no root: "" and "   "
// are expected as "null", which is neither a tree nor an error.
constexpr uint16_t N = ROOT_NUMBER;
// Integer root, dumped as 36(...), and one of the two types compiled in the default form, where
// the text before a tab is a default value and the text after it is the expression. "5" gives
// 36(-), a root without a tree; "5\tprice + 1" gives 36(49(24#2, 29:1)); "5\t" gives no root.
constexpr uint16_t I = ROOT_INTEGER;
constexpr uint16_t S = ROOT_STRING;
// Format root, dumped as 38(...), the other type that takes the default form. That is why "name"
// alone dumps as 38(-): with no tab it is read as the default text, and only "[general]\tname"
// reaches the column.
constexpr uint16_t F = ROOT_FORMAT;
constexpr uint16_t T = ROOT_TIME;
// Dates and datetimes share this root, 41(...): "born" dumps as 41(26#3) from a date column, and
// "if(price > 1, born, stamp)" mixes a date with a datetime under one root.
constexpr uint16_t D = ROOT_DATETIME;
constexpr uint16_t P = ROOT_BITMAP;
// Pointer root, dumped as 43(...), here over a string column; the bitmap root above is 42(...).
constexpr uint16_t M = ROOT_POINTER;
// Leaves the choice of root to the expression's kind: "price" becomes 35, "name" 37, "price > 1"
// 34, "start" 40, "born" 41 and "bitmap('a.bmp')" 42.
constexpr uint16_t A = ROOT_ANY;

// In a dump the number before a parenthesis is a node type and the parenthesis holds its operands.
// 29:1 is the number literal 1, 30'x' a string literal, 24#2 a reference to column 2, and "-" an
// operand left out. A suffix [-1] is a row offset and .o the original value. Aggregates end in
// their range: r-1 for all rows, r-2 for the page, r-3 for graph or crosstab, and groups counted
// from zero, so FOR GROUP 1 is r0. "1 + 2 * 3" thus reads 35(49(29:1, 48(29:2, 29:3))), with the
// multiplication, 48, inside the addition, 49.
const CompileCase CASES[] = {
    // Precedence and association.
    {"1 + 2 * 3", N, "35(49(29:1, 48(29:2, 29:3)))", 0},
    {"(1 + 2) * 3", N, "35(48(49(29:1, 29:2), 29:3))", 0},
    {"price - 1 - 2", N, "35(50(50(24#2, 29:1), 29:2))", 0},
    {"2 ^ 3 ^ 2", N, "35(159(159(29:2, 29:3), 29:2))", 0},
    {"-2 ^ 2", N, "35(159(47(29:2), 29:2))", 0},
    {"price > 1 OR qty > 2 AND price < 5", B, "34(44(45(4(24#2, 29:1), 4(24#6, 29:2)), 0(24#2, 29:5)))", 0},
    {"price * -5", N, "35(48(24#2, 47(29:5)))", 0},
    {"price*-5", N, nullptr, 14008},
    {"- name", N, nullptr, 14025},
    // Kinds of operators.
    {"'a' + 5", S, "37(94(30'a', 29:5))", 0},
    {"born + name", S, "37(94(26#3, 25#1))", 0},
    {"(price > 1) + 5", N, nullptr, 14025},
    {"price & 1", N, nullptr, 14008},
    {"name * 2", N, nullptr, 14025},
    {"price > 1 AND name", B, nullptr, 14023},
    {"price = 'x'", B, nullptr, 14109},
    {"(price > 1) = (qty > 1)", B, nullptr, 14025},
    {"name = 'x'", B, "34(271(25#1, 30'x'))", 0},
    {"'x' = name", B, "34(271(25#1, 30'x'))", 0},
    {"name <> 'x'", B, "34(8(25#1, 30'x'))", 0},
    {"born = 2000-01-31", B, "34(21(26#3, 31:2000-01-31))", 0},
    {"start >= 10:20:30", B, "34(17(27#4, 32:10:20:30))", 0},
    {"stamp < 2000-01-31 10:20:30", B, "34(18(28#5, 33:2000-01-31 10:20:30))", 0},
    // NOT before an expression and before an operator.
    {"NOT price > 1 AND qty = 2", B, "34(46(44(4(24#2, 29:1), 3(24#6, 29:2))))", 0},
    {"NOT price", B, nullptr, 14023},
    {"price NOT < 1", B, "34(5(24#2, 29:1))", 0},
    {"price not = 1", B, "34(2(24#2, 29:1))", 0},
    {"price NOT AND 1", B, nullptr, 14008},
    {"price NOT BETWEEN 1 AND 5", B, "34(46(254(24#2, 29:1, 29:5)))", 0},
    {"name NOT LIKE 'A%'", B, "34(46(248(25#1, 30'A%', -)))", 0},
    {"name NOT LIKE 'A%' AND price = 1", B, nullptr, 14023},
    {"name LIKE 'A!%' ESCAPE '!'", B, "34(248(25#1, 30'A!%', 30'!'))", 0},
    {"name LIKE 5", B, nullptr, 14026},
    {"name LIKE", B, nullptr, 14017},
    // IN and BETWEEN.
    {"price IN (1, 2, 3)", B, "34(249(24#2, 250k1[29:1, 29:2, 29:3]))", 0},
    {"name NOT IN ('a', 'b')", B, "34(46(251(25#1, 250k0[30'a', 30'b'])))", 0},
    {"born IN (2000-01-01)", B, "34(252(26#3, 250k6[31:2000-01-01]))", 0},
    {"start in (10:00:00)", B, "34(253(27#4, 250k5[32:10:00:00]))", 0},
    {"price IN (1, 'a')", B, nullptr, 14008},
    {"price IN ('a')", B, nullptr, 14008},
    {"price IN 1", B, nullptr, 14008},
    {"price IN (1, 2", B, nullptr, 14008},
    {"price IN ()", B, nullptr, 14008},
    {"price IN (1, 2) + 1", N, nullptr, 14025},
    {"price BETWEEN 1 AND 5 AND qty = 2", B, "34(44(254(24#2, 29:1, 29:5), 3(24#6, 29:2)))", 0},
    {"name BETWEEN 'a' AND 'z'", B, "34(255(25#1, 30'a', 30'z'))", 0},
    {"price BETWEEN 1 + 1 AND 5", B, nullptr, 14008},
    {"price BETWEEN 1 AND 5 + 1", B, nullptr, 14025},
    {"price BETWEEN 'a' AND 'z'", B, nullptr, 14008},
    {"price BETWEEN 1 5", B, nullptr, 14008},
    // Columns, computes, retrieval arguments.
    {"NAME", S, "37(25#1)", 0},
    {"price[-1] + price[1]", N, "35(49(24#2[-1], 24#2[1]))", 0},
    {"#2 + #8", N, "35(49(24#2, 24#8))", 0},
    {"price.original", N, "35(24#2.o)", 0},
    {"#2.original", N, "35(24#2.o)", 0},
    {"#2.other", N, nullptr, 14031},
    {"#0", N, nullptr, 14031},
    {"#10", N, nullptr, 14031},
    {"#4294967298", N, nullptr, 14031},
    {"price[99999]", N, "35(24#2[32767])", 0},
    {"photo", N, nullptr, 14031},
    {"price[1", N, nullptr, 14031},
    {"total + 1", N, "35(49(204:total, 29:1))", 0},
    {"region + 'x'", S, "37(94(240:0, 30'x'))", 0},
    {"REGION", S, "37(240:0)", 0},
    {"nosuch", N, nullptr, 14008},
    // Literals, parentheses, the end of the text.
    {"", N, "null", 0},
    {"   ", N, "null", 0},
    {"2000-01-31", D, "41(31:2000-01-31)", 0},
    {"2000 - 1", N, "35(50(29:2000, 29:1))", 0},
    {"2000-1", N, nullptr, 14008},
    {"1.5e2", N, "35(29:150)", 0},
    {"'it~'s'", S, "37(30'it's')", 0},
    {"(1 + 2", N, nullptr, 14018},
    {"1 +", N, nullptr, 14017},
    {"1 2", N, nullptr, 14008},
    // Functions and their arguments.
    {"abs(price)", N, "35(138(24#2))", 0},
    {"ABS('x')", N, nullptr, 14025},
    {"abs price", N, nullptr, 14011},
    {"abs(1, 2)", N, nullptr, 14013},
    {"mid(name, 2)", S, "37(100(25#1, 29:2, -))", 0},
    {"mid(name, 2, 3)", S, "37(100(25#1, 29:2, 29:3))", 0},
    {"mid(name 2)", S, nullptr, 14022},
    {"mid(name, 'x')", S, nullptr, 14025},
    {"fill('ab', 3)", S, "37(95(30'ab', 29:3))", 0},
    {"replace(name, 1, 2, 'x')", S, "37(102(25#1, 29:1, 29:2, 30'x'))", 0},
    {"profileint('a.ini', 's', 'k', 0)", N, "35(158(30'a.ini', 30's', 30'k', 29:0))", 0},
    {"daysafter(born, stamp)", N, "35(126(26#3, 28#5))", 0},
    {"relativetime(start, 60)", T, "40(135(27#4, 29:60))", 0},
    {"secondsafter(start, born)", N, nullptr, 14027},
    {"dayname(born)", S, "37(127(26#3))", 0},
    {"today()", D, "41(130)", 0},
    {"now()", T, "40(134)", 0},
    {"getrow()", N, "35(148)", 0},
    {"pi(1)", N, "35(116(29:1))", 0},
    {"rgb(1, 2, 3)", N, "35(269(29:1, 29:2, 29:3))", 0},
    {"hour(name)", N, "35(132(25#1))", 0},
    {"hour()", N, nullptr, 14014},
    {"if(price > 1, 'a', 'b')", S, "37(144(4(24#2, 29:1), 30'a', 30'b'))", 0},
    {"if(price > 1, born, stamp)", D, "41(202(4(24#2, 29:1), 26#3, 28#5))", 0},
    {"if(price > 1, price > 2, price > 3)", N, "35(143(4(24#2, 29:1), 4(24#2, 29:2), 4(24#2, 29:3)))", 0},
    {"if(price > 1, price > 2, price > 3)", B, nullptr, 14023},
    {"if(price > 1, 'a', 2)", S, nullptr, 14012},
    {"if(price, 1, 2)", N, nullptr, 14023},
    {"if(price > 1, 1)", N, nullptr, 14022},
    {"string(price, '0.00')", S, "37(139(24#2, 30'0.00'))", 0},
    {"string(born)", S, "37(140(26#3, -))", 0},
    {"string(name, 5)", S, nullptr, 14026},
    {"string(price > 1)", S, nullptr, 14014},
    {"date('2000-01-01')", D, "41(160(30'2000-01-01'))", 0},
    {"date(stamp)", D, "41(176(28#5))", 0},
    {"date(2000, 1, 31)", D, "41(177(29:2000, 29:1, 29:31))", 0},
    {"date(2000, 1)", D, nullptr, 14022},
    {"date(start)", D, nullptr, 14014},
    {"datetime(born, start)", D, "41(179(26#3, 27#4))", 0},
    {"datetime(born)", D, "41(179(26#3, -))", 0},
    {"datetime(born, 1)", D, nullptr, 14027},
    {"time(stamp)", T, "40(178(28#5))", 0},
    {"time('10:00:00')", T, "40(162(30'10:00:00'))", 0},
    {"isnull(name)", B, "34(152(25#1))", 0},
    {"isnull(start)", B, "34(153(27#4))", 0},
    {"isnull(price)", B, "34(151(24#2))", 0},
    {"isselected()", B, "34(156(-))", 0},
    {"isrownew(1)", B, "34(246(29:1))", 0},
    {"isselected('x')", B, nullptr, 14025},
    {"lookupdisplay(name)", S, "37(189(25#1))", 0},
    {"lookupdisplay('x')", S, nullptr, 14014},
    {"crosstabsum(1)", N, "35(191:1)", 0},
    {"crosstabmax(2, 3, 'x')", N, "35(235:2,3,'x')", 0},
    {"crosstabsum(1, 2)", N, nullptr, 14014},
    {"crosstabsum(price)", N, nullptr, 14014},
    {"cumcount(price)", N, nullptr, 14014},
    {"previous(price)", N, nullptr, 14014},
    {"bitmap('a.bmp')", P, "42(166(30'a.bmp'))", 0},
    {"bitmap('a.bmp')", A, "42(166(30'a.bmp'))", 0},
    {"bitmap('a.bmp')", S, nullptr, 14026},
    {"if(price > 1, bitmap('a'), bitmap('b'))", P, nullptr, 14029},
    // Aggregates: ranges, DISTINCT, nesting, the PERCENT and CUMPCT forms.
    {"count(name)", N, "35(56(25#1;r-1))", 0},
    {"max(born FOR GROUP 1)", D, "41(85(26#3;r0))", 0},
    {"min(start for page)", T, "40(90(27#4;r-2))", 0},
    {"first(price FOR 2)", N, "35(71(24#2;r1))", 0},
    {"avg(price for graph)", N, "35(54(24#2;r-3))", 0},
    {"count(price for crosstab)", N, "35(55(24#2;r-3))", 0},
    {"sum(price FOR GROUP 0)", N, nullptr, 14003},
    {"sum(price FOR GROUP 3)", N, nullptr, 14003},
    {"sum(price FOR GROUP)", N, nullptr, 14003},
    {"sum(price DISTINCT)", N, nullptr, 14008},
    {"sum(price FOR xyz)", N, nullptr, 14008},
    {"sum(price FOR ALL DISTINCT)", N, "35(53(24#2;r-1;d()))", 0},
    {"sum(price FOR ALL DISTINCT name, born)", N, "35(53(24#2;r-1;d(25#1, 26#3)))", 0},
    {"sum(price FOR ALL DISTINCT price > 1)", N, nullptr, 14014},
    {"sum(price FOR ALL xyz)", N, nullptr, 14014},
    {"sum(sum(price))", N, nullptr, 14035},
    {"sum(max(price) + 1)", N, nullptr, 14035},
    {"sum(name)", N, nullptr, 14025},
    {"percent(price)", N, "35(51(24#2, 53(24#2;r-1)))", 0},
    {"percent(price FOR GROUP 1 DISTINCT name)", N, "35(51(24#2, 53(24#2;r0;d(25#1))))", 0},
    {"percent(price for crosstab)", N, nullptr, 14036},
    {"cumpct(price)", N, "35(51(59(24#2;r-1), 53(24#2;r-1)))", 0},
    {"cumulativepercent(price for page)", N, "35(51(59(24#2;r-2), 53(24#2;r-2)))", 0},
    {"cumpct(price for all distinct)", N, nullptr, 14014},
    {"large(price, qty, 3)", N, "35(209(24#2, 24#6, 29:3;r-1))", 0},
    {"small(name, price, 2 for group 2)", S, "37(214(25#1, 24#2, 29:2;r1))", 0},
    {"large(price, sum(qty), 3)", N, nullptr, 14035},
    {"large(price qty, 3)", N, nullptr, 14022},
    {"median(price) + mode(price) + stdevp(price)", N,
     "35(49(49(217(24#2;r-1), 218(24#2;r-1)), 172(24#2;r-1)))", 0},
    // CASE.
    {"case(price when 1 then 'a' when 2, 3 then 'b' else 'c')", S,
     "37(259(24#2 k1; 250k1[29:1] => 30'a'; 250k1[29:2, 29:3] => 30'b'; else 30'c'))", 0},
    {"case(price when 1 to 5 then 1 when is > 10 then 2)", N,
     "35(258(24#2 k1; 250k1[262(29:1, 29:5)] => 29:1; 250k1[265(29:10)] => 29:2; else -))", 0},
    {"case(price when 1 then price > 1)", B, nullptr, 14014},
    {"case(price when 'a' then 1)", N, nullptr, 14014},
    {"case(price when 1 then 1 when 2 then 'b')", N, nullptr, 14014},
    {"case(price when 1 then 1 else 'c')", N, nullptr, 14014},
    {"case(price)", N, nullptr, 14014},
    {"case(price when is ! 1 then 1)", N, nullptr, 14008},
    {"case(price when 1 to 'a' then 1)", N, nullptr, 14008},
    {"case(price when 1, 'a' then 1)", N, nullptr, 14008},
    // The requested root type.
    {"price", S, nullptr, 14026},
    {"name", N, nullptr, 14025},
    {"price", B, nullptr, 14023},
    {"born", T, nullptr, 14027},
    {"start", D, nullptr, 14024},
    {"price", A, "35(24#2)", 0},
    {"name", A, "37(25#1)", 0},
    {"price > 1", A, "34(4(24#2, 29:1))", 0},
    {"start", A, "40(27#4)", 0},
    {"born", A, "41(26#3)", 0},
    {"name", M, "43(25#1)", 0},
    {"name", F, "38(-)", 0},
    {"[general]\tname", F, "38(25#1)", 0},
    {"5", I, "36(-)", 0},
    {"5\tprice + 1", I, "36(49(24#2, 29:1))", 0},
    {"5\tname", I, nullptr, 14025},
    {"x\tprice", I, nullptr, 14025},
    {"5\t", I, "null", 0},
};

// Adds nothing to ExprTest; it gives these tests a suite name of their own while the fixture
// supplies the report, symbols(), dump() and error().
class ExprCompileTest : public ExprTest {};

// A wrong dump or message is reported with EXPECT, so the loop goes on and one run shows each case
// that differs. Only the check on the ledger itself stops the test.
TEST_F(ExprCompileTest, CompilesEachCaseAndOwnsExactlyWhatItBuilt) {
  // The fixture's own pieces must already be counted here. If the pool calls did not reach the
  // ledger, the counts would stay at zero and the comparisons with `before` below would prove
  // nothing.
  ASSERT_GT(ledgerLivePieces(), 0u) << "the test program must be linked with the pool entries wrapped";
  for (const CompileCase& c : CASES) {
    // The cases share the assertions below, so a failure needs the text and root type attached to
    // show which case it came from.
    SCOPED_TRACE(std::string("\"") + c.text + "\" as root " + std::to_string(c.root));
    // Taken before the compile and again for each case, so pieces already held by the fixture
    // cancel out of the comparisons.
    const std::size_t before = ledgerLivePieces();
    // The compiler takes its text from the symbol table, not from an argument. Without this line
    // the case would compile the text of the one before it.
    symbols()->text = c.text;
    // Left uninitialized, yet read in each of the three branches. The compile therefore has to
    // write it on success as well, at least an empty string.
    char message[EXPR_MESSAGE_SIZE];
    // Integer and format roots are tested with a default in front of the tab, the others as plain
    // expressions. With 0 here, "5\tprice + 1" would not be offered to the compiler as a default
    // and an expression.
    const int defaultForm = c.root == ROOT_INTEGER || c.root == ROOT_FORMAT ? 1 : 0;
    CompiledExpr* root = gfExprCompileText(symbols(), c.root, defaultForm, message);
    // nullptr stands for an expected error and must not be confused with the string "null", which
    // stands for a compile that succeeds without producing a root.
    if (c.tree == nullptr) {
      EXPECT_EQ(root, nullptr);
      // The whole message is compared, not just the fact of a failure, so a case also fails when
      // the compiler reports a later or different error than the first one.
      EXPECT_EQ("error: " + std::string(message), error(c.error));
    } else if (root == nullptr) {
      // Also reached when a case that expects a tree fails to compile. The dump in c.tree then
      // differs from "null", and the message check below prints what the compiler said.
      EXPECT_STREQ(c.tree, "null");
      EXPECT_STREQ(message, "");
    } else {
      EXPECT_EQ(dump(root), c.tree);
      EXPECT_STREQ(message, "");
      // The count must match exactly: one piece more is working storage the compile left behind,
      // and one piece less is a node the tree does not own by itself. It has to be measured before
      // the free, while the tree can still be walked.
      EXPECT_EQ(ledgerLivePieces(), before + ownedPieces(&root->head).size());
      // 1 says that the root was really freed; a shared root or a null one gives 0.
      EXPECT_EQ(gfFreeExpr(&report, root), 1);
    }
    // Stands outside the branches so that it covers failed and empty compiles too, where there is
    // no root to free and partly built nodes must already have been released.
    EXPECT_EQ(ledgerLivePieces(), before);
    // Equal piece counts alone could hide a double free, so the ledger's count of bad frees is
    // checked as well.
    EXPECT_EQ(ledgerBadFrees(), 0u);
  }
}

}  // namespace
