// The graphic select converter against fake drivers of three kinds (one that
// quotes nothing and answers 0, one that builds ANSI outer joins into the
// FROM clause, one that writes join conditions), compared blank for blank,
// and the ARG list reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/dbi/tests/dbi_fixture.h"
#include "data/sql/select_converter.h"
#include "engine/engine_module.h"
#include "runtime/list.h"
#include "runtime/text_helpers.h"

namespace {

std::string B(int n) { return std::string(n, ' '); }

// Blanks shown as dots, so that a failure shows where they differ.
std::string visible(std::string text) {
  for (char& c : text) {
    if (c == ' ') c = '.';
  }
  return text;
}

const char* const kCondition = "emp.dept_id *= dept.id";
const char* const kFromText = "emp LEFT OUTER JOIN dept ON emp.dept_id = dept.id";

struct SentJoin {
  std::string left, right, operation, outer, leftTable, rightTable;
  bool leftAlias, rightAlias;
};

class SelectConverterTest : public DbiTest {
 public:
  enum Mode { PLAIN, ANSI, CONDITION, OUTER_KEYWORD, ANSI_AND_OUTER };

  void SetUp() override {
    DbiTest::SetUp();
    gfEngineRegister();
    useMode(PLAIN);
  }

  void useMode(Mode chosen) {
    mode = chosen;
    answer = [this](DbiBlock* b) {
      switch (b->command) {
        case kSqlAskAnsiJoins: b->result = mode == ANSI || mode == ANSI_AND_OUTER; break;
        case kSqlAskOuterKeyword: b->result = mode == OUTER_KEYWORD || mode == ANSI_AND_OUTER; break;
        case kSqlAskOwnerMode: b->result = ownerMode; break;
        case DBI_CMD_QUOTE_IDENTIFIER:
          if (quoting) std::strcpy(static_cast<char*>(b->pointer), ("\"" + std::string(b->text) + "\"").c_str());
          break;
        case DBI_CMD_IS_SPECIAL_NAME:
          if (std::string(static_cast<const char*>(b->pointer)).find('#') != std::string::npos) b->error = 1;
          break;
        case DBI_CMD_OUTER_JOIN:
          if (mode == ANSI) {
            auto* list = reinterpret_cast<ShList*>(b->text);
            for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
              auto* r = static_cast<SelectJoinRecord*>(item);
              joins.push_back({r->left, r->right, r->operation, r->outer, r->leftTable, r->rightTable,
                               r->leftAlias != nullptr, r->rightAlias != nullptr});
            }
            b->result = reinterpret_cast<intptr_t>(shStrDup(b->heap, kFromText, 0));
          } else {
            auto* r = reinterpret_cast<SelectJoinRecord*>(b->text);
            std::strcpy(r->condition, kCondition);
          }
          break;
      }
    };
  }

  // The conversion of `text`, the result freed and no piece left behind.
  std::string convert(const std::string& text) {
    uint32_t before = livePieces();
    block->error = 0;
    char* result = gfSqlFromGraphicSelect(text.c_str(), heap, 0, block);
    std::string converted = result;
    shPoolFree(heap, result);
    EXPECT_EQ(livePieces(), before) << text;
    return converted;
  }

  // Converting `text` fails: a copy with error 440 and its message.
  void expectFailure(const std::string& text) {
    EXPECT_EQ(convert(text), text);
    EXPECT_EQ(block->error, kSqlConversionFailed) << text;
    EXPECT_STREQ(block->message, "Internal error occurred during conversion.") << text;
  }

  Mode mode = PLAIN;
  bool ownerMode = false;
  bool quoting = false;
  std::vector<SentJoin> joins;
};

const std::string kJoinTables = "TABLE(NAME='emp') TABLE(NAME='dept') COLUMN(NAME='emp.id') ";
const std::string kFromEmpDept = "    FROM emp ," + B(11) + "dept ";

struct Golden {
  SelectConverterTest::Mode mode;
  std::string text;
  std::string sql;
};

TEST_F(SelectConverterTest, GoldenConversions) {
  using M = SelectConverterTest::Mode;
  const Golden cases[] = {
      {M::PLAIN, "select * from t", "select * from t"},
      {M::PLAIN, "SELECT,x", "SELECT,x"},
      {M::PLAIN,
       "ZTSELECT(TABLE(NAME='emp') COLUMN(NAME='emp.id') COLUMN(NAME='emp.nm') WHERE(EXP1='emp.sal' OP='>' "
       "EXP2='100'))",
       "  SELECT" + B(2) + "emp.id ," + B(11) + "emp.nm " + "    FROM emp  " + B(1) + "   WHERE ( emp.sal > 100 ) " +
           B(2)},
      {M::PLAIN,
       "ZTSELECT(" + kJoinTables + "JOIN(LEFT='emp.dept_id' OP='=' RIGHT='dept.id') WHERE(EXP1='emp.sal' OP='>' "
       "EXP2='100'))",
       "  SELECT" + B(2) + "emp.id " + kFromEmpDept + B(1) + "   WHERE ( emp.dept_id = dept.id ) " + "and" + B(10) +
           "( ( emp.sal > 100 ) )" + B(2)},
      {M::CONDITION,
       "ZTSELECT(" + kJoinTables + "JOIN(LEFT='emp.dept_id' OP='=' RIGHT='dept.id' OUTER1='dept.id') "
       "WHERE(EXP1='emp.sal' OP='>' EXP2='100'))",
       "  SELECT" + B(2) + "emp.id " + kFromEmpDept + B(1) + "   WHERE ( " + kCondition + ") " + "and" + B(10) +
           "( ( emp.sal > 100 ) )" + B(2)},
      {M::ANSI, "ZTSELECT(" + kJoinTables + "JOIN(LEFT='emp.dept_id' OP='=' RIGHT='dept.id' OUTER1='dept.id'))",
       "  SELECT" + B(2) + "emp.id " + " FROM " + kFromText + B(3)},
      {M::ANSI,
       "ZTSELECT(TABLE(NAME='emp') TABLE(NAME='dept') TABLE(NAME='loc' ALIAS='l' HOLDLOCK=yes) COLUMN(NAME='emp.id') "
       "JOIN(LEFT='emp.dept_id' OP='=' RIGHT='dept.id' OUTER2='emp.dept_id'))",
       "  SELECT" + B(2) + "emp.id " + " FROM " + kFromText + B(1) + "," + B(11) + "loc l " + " HOLDLOCK" + B(2)},
      {M::PLAIN,
       "ZTSELECT(TABLE(NAME='emp') COLUMN(NAME='emp.id') WHERE(EXP1='emp.dept' OP='in' "
       "NEST=ZTSELECT(TABLE(NAME='dept') COLUMN(NAME='dept.id'))))",
       "  SELECT" + B(2) + "emp.id " + "    FROM emp  " + B(1) + "   WHERE ( emp.dept in (" + "  SELECT dept.id " +
           "     FROM dept  " + " )) " + B(58)},
      {M::PLAIN,
       "ZTSELECT(TABLE(NAME='emp') COLUMN(NAME='emp.id')) UNION(ZTSELECT(TABLE(NAME='old') COLUMN(NAME='old.id'))) "
       "ORDER(NAME='emp.id' ASC=yes)",
       "  SELECT" + B(2) + "emp.id " + "    FROM emp  " + "    UNION  " + "  SELECT old.id " + "     FROM old  " +
           " ORDER BY emp.id " + B(9) + "ASC" + B(2)},
      {M::PLAIN, "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='a') WHERE(EXP1='a' OP='not in' EXP2='1, 2'))",
       "  SELECT  a     FROM t  " + B(1) + "   WHERE ( a not in ( 1, 2 ) ) " + B(2)},
      {M::PLAIN, "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='a') WHERE(EXP1='a' OP='not in' EXP2='(1, 2)'))",
       "  SELECT  a     FROM t  " + B(1) + "   WHERE ( a not in (1, 2) ) " + B(2)},
      {M::PLAIN,
       "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='a') WHERE(EXP1='(a' OP='=' EXP2='1' LOGIC='or' EXP1='b)' OP='=' "
       "EXP2='2'))",
       "  SELECT  a     FROM t  " + B(1) + "   WHERE (a = 1 or" + B(10) + "( b) = 2 ) " + B(2)},
      {M::PLAIN, "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='x') GROUP(ALL=yes NAME='z') GROUP(NAME='x'))",
       "  SELECT  x     FROM t  " + B(1) + "GROUP BY ALL" + B(11) + "x " + B(2)},
      {M::PLAIN, "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='x') GROUP(NAME='x') GROUP(NAME='y'))",
       "  SELECT  x     FROM t  " + B(1) + "GROUP BY x ," + B(11) + "y " + B(2)},
      {M::PLAIN, "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='x')) ORDER(NAME='x') ORDER(NAME='y' ASC=no)",
       "  SELECT  x     FROM t  " + B(1) + "ORDER BY x " + B(9) + "DESC," + B(11) + "y " + B(9) + "DESC" + B(2)},
      {M::PLAIN, "ZTSELECT(DISTINCT() TABLE(NAME='t') COLUMN(NAME='x') VERSION(3))",
       "  SELECT DISTINCT  x     FROM t  " + B(2)},
      {M::PLAIN,
       "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='x') GROUP(NAME='x') HAVING(EXP1='count(*)' OP='>' EXP2='1' "
       "LOGIC='and') HAVING(EXP1='(sum(a))' OP='<' EXP2='SELECT max(b) from u'))",
       "  SELECT  x     FROM t  " + B(1) + "GROUP BY x " + B(1) + "  HAVING ( count(*) > 1 ) and" + B(10) +
           "(sum(a)) < ( SELECT max(b) from u ) " + B(2)},
      {M::PLAIN,
       "ZTSELECT(" + kJoinTables + "JOIN(LEFT='emp.dept_id' OP='=' RIGHT='dept.id') WHERE(EXP1='emp.sal' OP='>' "
       "EXP2='100') GROUP(NAME='emp.id'))",
       "  SELECT" + B(2) + "emp.id " + kFromEmpDept + B(1) + "   WHERE ( emp.dept_id = dept.id ) " + "and" + B(10) +
           "( ( emp.sal > 100 ) )" + B(1) + "GROUP BY emp.id " + B(2)},
      {M::PLAIN, "ZTSELECT(TABLE(NAME='t') COMPUTE(NAME='a+b') COLUMN(NAME='#odd.c')) ARG(NAME='x' TYPE=string)",
       "  SELECT  a+b ," + B(11) + "#odd.c" + "    FROM t  " + B(2)},
      {M::OUTER_KEYWORD, "ZTSELECT(" + kJoinTables + "JOIN(LEFT='emp.dept_id' OP='=' RIGHT='dept.id' OUTER1='dept.id'))",
       "  SELECT  emp.id " + std::string("    FROM ") + B(7) + "emp ," + B(11) + " OUTER " + "dept " + B(1) +
           "   WHERE ( " + kCondition + ") " + B(2)},
  };
  for (const Golden& c : cases) {
    useMode(c.mode);
    EXPECT_EQ(visible(convert(c.text)), visible(c.sql)) << c.text;
    EXPECT_EQ(block->error, 0) << c.text;
  }
}

TEST_F(SelectConverterTest, AnsiJoinRecordsGoToTheDriver) {
  useMode(ANSI);
  convert("ZTSELECT(TABLE(NAME='emp') TABLE(NAME='dept' ALIAS='d') COLUMN(NAME='emp.id') "
          "JOIN(LEFT='emp.dept_id' OP='=' RIGHT='d.id' OUTER1='d.id'))");
  ASSERT_EQ(joins.size(), 1u);
  const SentJoin& join = joins[0];
  EXPECT_EQ(join.left, "emp.dept_id");
  EXPECT_EQ(join.right, "d.id");
  EXPECT_EQ(join.operation, "=");
  EXPECT_EQ(join.outer, "d.id");
  EXPECT_EQ(join.leftTable, "emp");
  EXPECT_EQ(join.rightTable, "dept");  // the alias names its table
  EXPECT_FALSE(join.leftAlias);
  EXPECT_TRUE(join.rightAlias);
}

TEST_F(SelectConverterTest, OwnersQuotesAndSpecialNames) {
  ownerMode = true;
  quoting = true;
  block->logonName = const_cast<char*>("scott");
  EXPECT_EQ(visible(convert("ZTSELECT(TABLE(NAME='emp') TABLE(NAME='hr.dept' ALIAS='d') COLUMN(NAME='o.emp.id') "
                            "COLUMN(NAME='#tmp.x') JOIN(LEFT='o.emp.a' OP='=' RIGHT='d.b'))")),
            visible("  SELECT  \"emp\".\"id\" ," + B(11) + "#tmp.x" + "    FROM \"scott\".\"emp\" ," + B(11) +
                    "\"hr\".\"dept\" \"d\"  " + "   WHERE ( \"o\".\"emp\".\"a\" = \"d\".\"b\" ) " + B(2)));
  ownerMode = false;
  quoting = false;
  block->noQuoting = 1;
  EXPECT_EQ(visible(convert("ZTSELECT(TABLE(NAME='t') COLUMN(NAME='a') WHERE(EXP1=' \"t\".\"a\"' OP='=' EXP2='1'))")),
            visible("  SELECT  a     FROM t  " + B(1) + "   WHERE (  t.a = 1 ) " + B(2)));
}

TEST_F(SelectConverterTest, FailuresReturnACopy) {
  std::string longName(kSqlTableNameLimit + 1, 't');
  std::string longAlias(kSqlAliasLimit + 1, 'a');
  const std::string failures[] = {
      "  select * from t",
      "ZTSELECT TABLE(NAME='t')",
      "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='t.a')",
      "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='t.a')))",
      "ZTSELECT(TABLE(NAME='t') FROB(NAME='x'))",
      "ZTSELECT(TABLE(NAME 't'))",
      "ZTSELECT(TABLE(NAME=t))",
      "ZTSELECT(TABLE(ALIAS='x'))",
      "ZTSELECT(TABLE(NAME='t' HOLDLOCK='yes'))",
      "ZTSELECT(TABLE(NAME='t' HOLDLOCK=maybe))",
      "ZTSELECT(DISTINCT TABLE(NAME='t'))",
      "ZTSELECT(TABLE(NAME='t') GROUP(ALL=no))",
      "ZTSELECT(TABLE(NAME='t') HAVING(EXP1='a' OP='='))",
      "ZTSELECT(TABLE(NAME='t') JOIN(LEFT='a' OP='='))",
      "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='t.a') WHERE(EXP1='a' NEST=ZTSELECT(COLUMN(NAME='x'))))",
      "ZTSELECT(TABLE(NAME='t')) ORDER(ASC=yes)",
      "ZTSELECT(TABLE(NAME='t')) FROB()",
      "ZTSELECT(COLUMN(NAME='a') TABLE(NAME='t'))",
      "ZTSELECT(TABLE(NAME='" + longName + "') COLUMN(NAME='a'))",
      "ZTSELECT(TABLE(NAME='t' ALIAS='" + longAlias + "') COLUMN(NAME='a'))",
  };
  for (const std::string& text : failures) expectFailure(text);
  useMode(ANSI);
  expectFailure("ZTSELECT(" + kJoinTables + "JOIN(LEFT='emp' OP='=' RIGHT='dept.id' OUTER1='dept.id'))");
  // No FROM text is held back before the column list.
  expectFailure("ZTSELECT(TABLE(NAME='emp') TABLE(NAME='dept') JOIN(LEFT='emp.a' OP='=' RIGHT='dept.b' "
                "OUTER1='dept.b') COLUMN(NAME='emp.id'))");
  useMode(OUTER_KEYWORD);
  expectFailure("ZTSELECT(" + kJoinTables + "JOIN(LEFT='emp.a' OP='=' RIGHT='dept.b' OUTER1='dept.b') "
                "JOIN(LEFT='emp.c' OP='=' RIGHT='dept.d' OUTER1='dept.d'))");
  useMode(ANSI_AND_OUTER);
  expectFailure("ZTSELECT(TABLE(NAME='t') COLUMN(NAME='a'))");
}

TEST_F(SelectConverterTest, LongOutputDoesNotWrap) {
  std::string text = "ZTSELECT(TABLE(NAME='t')";
  std::string column(120, 'c');
  for (int i = 0; i < 600; ++i) text += " COLUMN(NAME='" + column + std::to_string(i) + "')";
  text += ")";
  std::string sql = convert(text);
  EXPECT_EQ(block->error, 0);
  EXPECT_GT(sql.size(), 65535u + 10000u);
  EXPECT_EQ(sql.substr(0, 10), "  SELECT  ");
  EXPECT_NE(sql.find(column + "599     FROM t  "), std::string::npos);
}

TEST_F(SelectConverterTest, ArgumentLists) {
  char marked[] = "select * from t\x01" "ARG(NAME='a' TYPE=numberlist)";
  SelectArgumentList* list = gfSqlSelectArguments(marked, heap, 0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 1);
  EXPECT_STREQ(list->items[0].name, "a");
  EXPECT_EQ(list->items[0].type, SQLARG_NUMBER_LIST);
  EXPECT_STREQ(marked, "select * from t");
  shPoolFree(heap, list);

  std::string graphic = "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='t.a'))";
  const char* types[] = {"number", "string", "datetime", "date", "time", "timelist", "stringlist"};
  for (int i = 0; i < 7; ++i) graphic += " arg(NAME='n" + std::to_string(i) + "' TYPE=" + types[i] + ")";
  list = gfSqlSelectArguments(graphic.data(), heap, 0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 7);
  EXPECT_EQ(list->capacity, 12);
  const uint8_t codes[] = {1, 3, 5, 7, 9, 10, 4};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(list->items[i].type, codes[i]) << i;
  shPoolFree(heap, list);

  uint32_t before = livePieces();
  std::string longName(kSqlArgumentNameLimit + 1, 'n');
  for (std::string text : {std::string("select * from t"), std::string("ZTSELECT(TABLE(NAME='t'))"),
                           std::string("x\x01" "ARG(NAME='a' TYPE=blob)"), std::string("x\x01" "ARG(NAME='a')"),
                           "x\x01" "ARG(NAME='" + longName + "' TYPE=number)"}) {
    EXPECT_EQ(gfSqlSelectArguments(text.data(), heap, 0), nullptr) << text;
  }
  EXPECT_EQ(livePieces(), before);
}

}  // namespace
