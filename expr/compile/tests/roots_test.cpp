// Tests of what the compiler builds around trees: default values of roots,
// the message box of a failed compile, the symbol table, the result class
// and length estimate, column-reference and constant roots, expression
// lists and sort keys with their texts, the shared flag in the free walk,
// and the function table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "control/window/control_style.h"
#include "expr/compile/parser.h"
#include "expr/tests/expr_fixture.h"
#include "expr/tests/pool_ledger.h"
#include "expr/tree/tree_utilities.h"
#include "platform/responder.h"
#include "platform/user/dialogs/message_box.h"

namespace {

// Drives the compiler's entry points around the tree itself and checks the root fields,
// symbol-table outputs, messages and pool pieces they leave. Tests set symbols()->text first, then
// call an entry point, then read resultClass and resultLength, which the next compile overwrites.
// Where ownership is the subject, the ledger's piece count is compared before and after; other
// tests do not free their roots one by one. The last test needs no report and checks the function
// table alone.
class ExprRootTest : public ExprTest {
 protected:
  CompiledExpr* compileText(const char* text, uint16_t rootType, int defaultForm) {
    symbols()->text = text;
    // No message buffer is passed, so callers of this helper learn of a failure from the null root
    // alone.
    return gfExprCompileText(symbols(), rootType, defaultForm, nullptr);
  }
};

// In the default form the text before a tab becomes the root's default value and the text after it
// the tree; without a tab there is a default and no tree.
TEST_F(ExprRootTest, DefaultValuesOfEachKind) {
  CompiledExpr* integer = compileText("5", ROOT_INTEGER, 1);
  ASSERT_NE(integer, nullptr);
  EXPECT_EQ(exprRootAs<IntegerRoot>(integer)->defaultValue, 5);
  EXPECT_EQ(integer->tree, nullptr);
  // An integer root made of a lone constant is marked for re-evaluation, while the boolean
  // constant "yes" further down is not.
  EXPECT_EQ(integer->reevaluate, 1);
  EXPECT_STREQ(integer->text, "5");

  CompiledExpr* dynamic = compileText("7\tprice + 1", ROOT_INTEGER, 1);
  EXPECT_EQ(exprRootAs<IntegerRoot>(dynamic)->defaultValue, 7);
  EXPECT_NE(dynamic->tree, nullptr);
  // The root keeps the entire source text, default and tab included, not only the expression part.
  EXPECT_STREQ(dynamic->text, "7\tprice + 1");

  // Integers past the 32-bit range are held at its ends; fractions drop.
  for (const auto& [text, expected] : {std::pair<const char*, int32_t>{"99999999999", INT32_MAX},
                                       {"-99999999999", INT32_MIN},
                                       {"4294967297", INT32_MAX},
                                       {"12.9", 12}})
    EXPECT_EQ(exprRootAs<IntegerRoot>(compileText(text, ROOT_INTEGER, 1))->defaultValue, expected) << text;

  EXPECT_DOUBLE_EQ(exprRootAs<NumberRoot>(compileText("1.5\tprice", ROOT_NUMBER, 1))->defaultValue, 1.5);
  // The words are matched without regard to case, and "1" counts as true as well.
  for (const char* yes : {"yes", "TRUE", "1"})
    EXPECT_EQ(exprRootAs<BooleanRoot>(compileText(yes, ROOT_BOOLEAN, 1))->defaultValue, 1) << yes;
  EXPECT_EQ(exprRootAs<BooleanRoot>(compileText("no\tprice > 1", ROOT_BOOLEAN, 1))->defaultValue, 0);
  EXPECT_EQ(compileText("yes", ROOT_BOOLEAN, 1)->reevaluate, 0);

  const StringRoot* string = exprRootAs<StringRoot>(compileText("none\tname", ROOT_STRING, 1));
  EXPECT_STREQ(string->defaultText, "none");
  const FormatRoot* format = exprRootAs<FormatRoot>(compileText("[general]", ROOT_FORMAT, 1));
  EXPECT_STREQ(format->defaultText, "[general]");

  const DateTimeRoot* time = exprRootAs<DateTimeRoot>(compileText("10:20:30\tstart", ROOT_TIME, 1));
  EXPECT_EQ(time->defaultValue.hour, 10);
  EXPECT_EQ(time->defaultValue.second, 30);
  const DateTimeRoot* date = exprRootAs<DateTimeRoot>(compileText("2001-02-03 04:05:06", ROOT_DATETIME, 1));
  // Years count from 1900 and months from zero, so 2001-02-03 is held as year 101 and month 1.
  EXPECT_EQ(date->defaultValue.year, 101);
  EXPECT_EQ(date->defaultValue.month, 1);
  EXPECT_EQ(date->defaultValue.minute, 5);
}

// Each row follows the length estimate through one kind of node, and several combine two so that
// the sum shows both parts.
TEST_F(ExprRootTest, SetsResultClassAndLength) {
  struct Case {
    const char* text;
    uint8_t resultClass;
    int32_t length;
  };
  // The numbers start from the name column's length of 21. "name + 'abc'" is 21 + 3 = 24, and
  // "fill('ab', 3) + space(4)" is 2 * 3 + 4 = 10. In "mid(name, 2, 3) + mid(name, 2)" the second
  // call has no count, so it adds the unknown length: 3 + 255 = 258. "fill(name, 100000)" has its
  // count capped at 32000 and the product 21 * 32000 capped again to 32000. The conditional takes
  // the longer branch, 26 letters against 21. "date('2000-01-01')" gives 255, not 12, because a
  // date parsed from a string is treated as unknown.
  const Case cases[] = {
      {"name", RESULT_CLASS_OTHER, 21},
      {"name + 'abc'", RESULT_CLASS_OTHER, 24},
      {"upper(trim(name))", RESULT_CLASS_OTHER, 21},
      {"left(name, 5) + right(name, 2)", RESULT_CLASS_OTHER, 7},
      {"left(name, price)", RESULT_CLASS_OTHER, 255},
      {"mid(name, 2, 3) + mid(name, 2)", RESULT_CLASS_OTHER, 258},
      {"fill('ab', 3) + space(4)", RESULT_CLASS_OTHER, 10},
      {"fill(name, 100000)", RESULT_CLASS_OTHER, 32000},
      {"replace(name, 1, 2, 'xyz')", RESULT_CLASS_OTHER, 24},
      {"if(price > 1, name, 'abcdefghijklmnopqrstuvwxyz')", RESULT_CLASS_OTHER, 26},
      {"max(name) + small(name, price, 1)", RESULT_CLASS_OTHER, 42},
      {"dayname(born)", RESULT_CLASS_OTHER, 10},
      {"string(price)", RESULT_CLASS_OTHER, 255},
      {"region", RESULT_CLASS_OTHER, 255},
      {"price > 1", RESULT_CLASS_OTHER, 6},
      {"price", RESULT_CLASS_NUMBER, 8},
      {"born", RESULT_CLASS_DATE, 12},
      {"date('2000-01-01')", RESULT_CLASS_DATE, 255},
      {"start", RESULT_CLASS_TIME, 12},
  };
  for (const Case& c : cases) {
    // ROOT_ANY lets each text keep its own kind. The assertion stops the test on a failed compile,
    // since the outputs read next would not belong to this text.
    ASSERT_NE(compileText(c.text, ROOT_ANY, 0), nullptr) << c.text;
    EXPECT_EQ(symbols()->resultClass, c.resultClass) << c.text;
    EXPECT_EQ(symbols()->resultLength, c.length) << c.text;
  }
  // A missing node is estimated at 8, the same width as a number.
  EXPECT_EQ(gfExprResultLength(&report, nullptr), 8);
  // The type lies outside the node types, so the estimate has to come from the node's family
  // rather than from a case of its own.
  const ExprNode unknown{300};  // no node type: an empty leaf
  EXPECT_EQ(gfExprResultLength(&report, &unknown), 255);
}

// Stands in for the user: it records each message box and answers OK at once, so a test can count
// boxes and compare their wording without a window.
class RecordingResponder : public Responder {
 public:
  int messageBox(HWND, const std::string& text, const std::string& caption, UINT style) override {
    boxes.push_back(caption + ": " + text);
    styles.push_back(style);
    return IDOK;
  }
  std::vector<std::string> boxes;
  std::vector<UINT> styles;
};

TEST_F(ExprRootTest, CompileShowsTheFirstErrorUnlessTheControlIsQuiet) {
  RecordingResponder user;
  // Installs the recorder for the rest of the test; it is declared after `user` and so is
  // destroyed before it.
  ScopedResponder answering(user);
  EXPECT_EQ(gfExprCompile(&report, "price +", ROOT_NUMBER), nullptr);
  // Empty text also returns null but is no error, so it must not add a box. That is why three
  // compiles up to the assertion give two boxes.
  EXPECT_EQ(gfExprCompile(&report, "", ROOT_NUMBER), nullptr);
  char title[] = "Orders";
  // With a title set, the box caption changes from "Gridform" to the control's own title.
  report.messageTitle = title;
  EXPECT_EQ(gfExprCompile(&report, "name", ROOT_INTEGER), nullptr);
  // An assertion rather than an expectation, because the lines below index into the vector.
  ASSERT_EQ(user.boxes.size(), 2u);
  EXPECT_EQ(user.boxes[0], "Gridform: Expression is not valid.");
  EXPECT_EQ(user.boxes[1], "Orders: Expecting NUMBER expression.");
  EXPECT_EQ(user.styles[0], MB_TASKMODAL | MB_ICONEXCLAMATION | MB_OK);

  // From here on three settings are tried one at a time, each of which must keep the same failing
  // compile silent.
  report.modeFlags = MODE_NO_MESSAGE_BOXES;
  EXPECT_EQ(gfExprCompile(&report, "name", ROOT_NUMBER), nullptr);
  report.modeFlags = MODE_NESTED_WITHOUT_WINDOW;
  EXPECT_EQ(gfExprCompile(&report, "name", ROOT_NUMBER), nullptr);
  // Cleared so that the window style alone accounts for the silence of the next compile.
  report.modeFlags = 0;
  report.windowStyle = GFCS_DROPDOWN_CHILD;
  EXPECT_EQ(gfExprCompile(&report, "name", ROOT_NUMBER), nullptr);
  EXPECT_EQ(user.boxes.size(), 2u);
}

// Rebuilding gives a zero-filled table, so the reference marks start at 0 and those seen after the
// compile come from that one text.
TEST_F(ExprRootTest, SymbolTableNamesColumnsIgnoringCaseAndMarksTheUsedOnes) {
  EXPECT_EQ(gfExprBuildSymbols(&report), FIXTURE_SLOTS);
  // Read from the report's own column, not from the symbol table, to show that lower-casing
  // happens in place.
  EXPECT_STREQ(report.table->columns[COL_NAME].name, "name");
  EXPECT_EQ(symbols()->groupLevels, 2);
  EXPECT_EQ(symbols()->entries[COL_NAME].length, 21);
  EXPECT_EQ(symbols()->entries[COL_PRICE].referenced, 0);
  // One column is named in mixed case and one by number, so both ways of reaching a column must
  // set its mark.
  CompiledExpr* root = compileText("Price + #6", ROOT_NUMBER, 0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(symbols()->entries[COL_PRICE].referenced, 1);
  EXPECT_EQ(symbols()->entries[COL_QTY].referenced, 1);
  EXPECT_EQ(symbols()->entries[COL_BORN].referenced, 0);
}

TEST_F(ExprRootTest, ComputeReferencesSkipDefaultConstants) {
  EXPECT_NE(compileText("total", ROOT_NUMBER, 0), nullptr);
  // The same text compiled a line earlier; once the compute's expression carries this flag, its
  // name no longer resolves.
  total.expression->flags |= EXPR_FLAG_DEFAULT_CONSTANT;
  EXPECT_EQ(compileText("total", ROOT_NUMBER, 0), nullptr);
}

TEST_F(ExprRootTest, ColumnReferenceRoots) {
  struct Case {
    int16_t column;
    const char* tree;  // nullptr: no root
    const char* text;
  };
  // A time column gets the datetime root 41 here, though compiling "start" with ROOT_ANY gives 40.
  // An unnamed column, and one with the digit name, are written as "#8" and "#9", so the text
  // still names the column. The blob column, column 0 and the first number past the last slot give
  // no root.
  const Case cases[] = {
      {COL_NAME, "37(25#1)", "name"},       {COL_PRICE, "35(24#2)", "price"},   {COL_BORN, "41(26#3)", "born"},
      {COL_START, "41(27#4)", "start"},     {COL_STAMP, "41(28#5)", "stamp"},   {COL_QTY, "35(24#6)", "qty"},
      {COL_UNNAMED, "35(24#8)", "#8"},      {COL_DIGIT_NAME, "37(25#9)", "#9"}, {COL_PHOTO, nullptr, nullptr},
      {0, nullptr, nullptr},                {FIXTURE_SLOTS, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const std::size_t before = ledgerLivePieces();
    CompiledExpr* root = gfExprColumnRef(symbols(), c.column);
    if (c.tree == nullptr) {
      EXPECT_EQ(root, nullptr) << c.column;
    } else {
      ASSERT_NE(root, nullptr) << c.column;
      EXPECT_EQ(dump(root), c.tree);
      EXPECT_STREQ(root->text, c.text);
      gfFreeExpr(&report, root);
    }
    EXPECT_EQ(ledgerLivePieces(), before);
  }
}

TEST_F(ExprRootTest, Constants) {
  symbols()->text = "placeholder";
  CompiledExpr* boolean = gfExprConstant(symbols(), ROOT_BOOLEAN);
  EXPECT_EQ(exprRootAs<BooleanRoot>(boolean)->cached, 1);
  EXPECT_EQ(exprRootAs<BooleanRoot>(boolean)->defaultValue, 1);
  EXPECT_STREQ(boolean->text, "placeholder");
  EXPECT_EQ(boolean->reevaluate, 0);
  EXPECT_EQ(symbols()->resultClass, RESULT_CLASS_OTHER);
  // The boolean constant reports 10, not the 6 that the length estimate gives a boolean expression
  // such as "price > 1".
  EXPECT_EQ(symbols()->resultLength, 10);

  // ROOT_ANY has no expression to take a kind from, so the root is typed ROOT_CONSTANT and classed
  // as a number of length 8.
  EXPECT_EQ(gfExprConstant(symbols(), ROOT_ANY)->head.type, ROOT_CONSTANT);
  EXPECT_EQ(symbols()->resultClass, RESULT_CLASS_NUMBER);
  EXPECT_EQ(symbols()->resultLength, 8);
  EXPECT_EQ(exprRootAs<ExprListRoot>(gfExprConstant(symbols(), ROOT_LIST))->count, 0);
  EXPECT_EQ(exprRootAs<NumberRoot>(gfExprConstant(symbols(), ROOT_NUMBER))->defaultValue, 0.0);
  // An operator's node type is not a root type, so nothing is built.
  EXPECT_EQ(gfExprConstant(symbols(), NODE_ADD), nullptr);
}

TEST_F(ExprRootTest, ExpressionListsGiveEachItemItsSliceAndKind) {
  char message[EXPR_MESSAGE_SIZE];
  symbols()->text = "price, name,born, price > 1";
  const std::size_t before = ledgerLivePieces();
  CompiledExpr* list = gfExprCompileText(symbols(), ROOT_LIST, 0, message);
  ASSERT_NE(list, nullptr);
  // Each item owns a root of its own kind and the slice of text between the commas, leading blanks
  // included: the second is " name", not "name".
  EXPECT_EQ(dump(list), "182[\"price\" 35(24#2), \" name\" 37(25#1), \"born\" 41(26#3), \" price > 1\" 34(4(24#2, 29:1))]");
  EXPECT_EQ(exprRootAs<NumberRoot>(exprRootAs<ExprListRoot>(list)->items[0])->defaultValue, EXPR_NULL_NUMBER);
  // The items are a number, a string, a date and a boolean; the list as a whole reports the kind
  // and class of its first item, the number.
  EXPECT_EQ(gfExprResultKind(&list->head), EXPR_KIND_NUMBER);
  EXPECT_EQ(symbols()->resultClass, RESULT_CLASS_NUMBER);
  EXPECT_EQ(ledgerLivePieces(), before + ownedPieces(&list->head).size());
  gfFreeExpr(&report, list);
  EXPECT_EQ(ledgerLivePieces(), before);

  // "price" compiles before the bitmap item fails, so the finished first item has to be released
  // with the list.
  symbols()->text = "price, bitmap('x')";
  EXPECT_EQ(gfExprCompileList(symbols(), message), nullptr);
  EXPECT_EQ("error: " + std::string(message), error(14029));
  symbols()->text = "price, (name";
  EXPECT_EQ(gfExprCompileList(symbols(), message), nullptr);
  EXPECT_EQ("error: " + std::string(message), error(14018));
  // An unknown name must give the same error in the first item as in a later one, where earlier
  // items already exist.
  for (const char* unknown : {"nosuch", "price, nosuch"}) {
    symbols()->text = unknown;
    EXPECT_EQ(gfExprCompileList(symbols(), message), nullptr) << unknown;
    EXPECT_EQ("error: " + std::string(message), error(14008)) << unknown;
  }
  symbols()->text = "";
  EXPECT_EQ(gfExprCompileList(symbols(), message), nullptr);
  EXPECT_STREQ(message, "");
  // Compared with the count taken before the first list, so it covers each failed list above as
  // well as the freed one.
  EXPECT_EQ(ledgerLivePieces(), before);
  EXPECT_EQ(ledgerBadFrees(), 0u);
}

// Writes each key as [text|root type|d or a], so a whole list can be compared as one string; a
// null list becomes "none".
std::string keysText(const SortKeyList* keys) {
  if (keys == nullptr) return "none";
  std::string text;
  for (int16_t i = 0; i < keys->count; ++i)
    text += "[" + std::string(keys->keys[i].root->text) + "|" + std::to_string(keys->keys[i].root->head.type) +
            (keys->keys[i].descending != 0 ? "|d]" : "|a]");
  return text;
}

TEST_F(ExprRootTest, SortKeysWithTheirTextsAndDirections) {
  struct Case {
    const char* text;
    int endAllowed;
    const char* keys;
  };
  // The key text leaves out a direction written as "d" or "A" but keeps the word "descending". The
  // same first key, "price d", gives two keys or none depending on endAllowed, and a bitmap item
  // ends the list after the keys already read.
  const Case cases[] = {
      {"price d, name", 1, "[price|35|d][ name|37|a]"},
      {"price d, name", 0, "none"},
      {"price descending,born A", 1, "[price descending|35|d][,born|41|a]"},
      {"price > 1, start", 1, "[price > 1|34|a][ start|40|a]"},
      {"price, bitmap('x'), name", 0, "[price|35|a]"},
      {"upper(name) d", 1, "[upper(name)|37|d]"},
      {"", 1, "none"},
  };
  for (const Case& c : cases) {
    const std::size_t before = ledgerLivePieces();
    symbols()->text = c.text;
    SortKeyList* keys = gfExprParseSortKeys(symbols(), c.endAllowed);
    EXPECT_EQ(keysText(keys), c.keys) << c.text;
    // Also called for the "none" cases, where the list is null.
    exprFreeSortKeys(report.heap, keys);
    EXPECT_EQ(ledgerLivePieces(), before) << c.text;
  }
  EXPECT_EQ(ledgerBadFrees(), 0u);
}

TEST_F(ExprRootTest, FreeingLeavesASharedRootAlone) {
  CompiledExpr* root = compileText("5\tprice", ROOT_INTEGER, 1);
  // A set shared flag makes the free walk return 0 and release nothing, which the unchanged piece
  // count confirms.
  exprRootAs<IntegerRoot>(root)->shared = 1;
  const std::size_t before = ledgerLivePieces();
  EXPECT_EQ(gfFreeExpr(&report, root), 0);
  EXPECT_EQ(ledgerLivePieces(), before);
  // Cleared so that the root can really be freed, which the result 1 shows.
  exprRootAs<IntegerRoot>(root)->shared = 0;
  EXPECT_EQ(gfFreeExpr(&report, root), 1);
  EXPECT_EQ(gfFreeExpr(&report, static_cast<CompiledExpr*>(nullptr)), 0);
}

TEST(ExprFunctionTable, FindsEveryFunctionIgnoringCase) {
  const char* const names[] = {
      "ABS", "ASC", "AVG", "BITMAP", "CASE", "CEILING", "CHAR", "COS", "COUNT", "CROSSTABAVG", "CROSSTABCOUNT",
      "CROSSTABMAX", "CROSSTABMIN", "CROSSTABSUM", "CUMAVG", "CUMCOUNT", "CUMMAX", "CUMMIN", "CUMPCT", "CUMSUM",
      "CUMULATIVEAVG", "CUMULATIVECOUNT", "CUMULATIVEMAX", "CUMULATIVEMIN", "CUMULATIVEPERCENT", "CUMULATIVESUM",
      "CURRENTROW", "DATE", "DATETIME", "DAY", "DAYNAME", "DAYNUMBER", "DAYSAFTER", "DESCRIBE", "EXP", "FACT",
      "FILL", "FIRST", "GETROW", "GETTEXT", "HOUR", "IF", "INT", "INTEGER", "ISDATE", "ISNULL", "ISNUMBER",
      "ISROWMODIFIED", "ISROWNEW", "ISSELECTED", "ISTIME", "LARGE", "LAST", "LEFT", "LEFTTRIM", "LEN", "LOG",
      "LOGTEN", "LONG", "LOOKUPDISPLAY", "LOWER", "MATCH", "MAX", "MEDIAN", "MID", "MIN", "MINUTE", "MOD", "MODE",
      "MONTH", "NOW", "NUMBER", "PAGE", "PAGEACROSS", "PAGECOUNT", "PAGECOUNTACROSS", "PERCENT", "PI", "POS",
      "PREVIOUS", "PROFILEINT", "PROFILESTRING", "RAND", "REAL", "RELATIVEDATE", "RELATIVETIME", "REPLACE", "RGB",
      "RIGHT", "RIGHTTRIM", "ROUND", "ROWCOUNT", "ROWHEIGHT", "SECOND", "SECONDSAFTER", "SIGN", "SIN", "SMALL",
      "SPACE", "SQRT", "STDEV", "STDEVP", "STRING", "SUM", "TAN", "TIME", "TODAY", "TRIM", "TRUNCATE", "UPPER",
      "VAR", "VARP", "WORDCAP", "YEAR",
  };
  ASSERT_EQ(std::size(names), 114u);
  std::vector<int> found;
  for (const char* name : names) {
    std::string lower(name);
    // The cast to unsigned char keeps the argument in the range std::tolower accepts, whatever the
    // sign of char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int index = exprFindFunction(name);
    EXPECT_GE(index, 0) << name;
    EXPECT_EQ(exprFindFunction(lower.c_str()), index) << name;
    found.push_back(index);
  }
  // Indexes must rise by exactly one along the list, so the names stand in the table's order and
  // no entry lies between two of them that the list leaves out.
  for (std::size_t i = 1; i < found.size(); ++i) EXPECT_EQ(found[i], found[i - 1] + 1);
  // "SUMX" merely begins with a function's name and "A" is merely the beginning of several; both
  // must miss, so a name has to match in full.
  EXPECT_EQ(exprFindFunction("SUMX"), -1);
  EXPECT_EQ(exprFindFunction("A"), -1);
}

}  // namespace
