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
#include "data/sql/tests/select_golden.h"
#include "engine/engine_module.h"
#include "runtime/containers/list.h"
#include "runtime/text/text_helpers.h"

namespace {

// Blanks shown as dots, so that a failure shows where they differ.
std::string visible(std::string text) {
  for (char& c : text) {
    if (c == ' ') c = '.';
  }
  return text;
}


// Holds copies of a join record's texts made during the driver call, because convert() expects the
// converter to leave no heap piece behind and the tests look at the joins only afterwards. The
// alias pointers are reduced to whether they were set.
struct SentJoin {
  std::string left, right, operation, outer, leftTable, rightTable;
  bool leftAlias, rightAlias;
};

class SelectConverterTest : public DbiTest {
 public:
  // The golden drivers, and one that answers both outer-join modes.
  enum Mode { PLAIN, ANSI, CONDITION, OUTER_KEYWORD, ANSI_AND_OUTER };

  void SetUp() override {
    DbiTest::SetUp();
    gfEngineRegister();
    useMode(PLAIN);
  }

  // The lambda captures the fixture, not the values, so mode, ownerMode and quoting are read at
  // each driver call. A test may change ownerMode or quoting later without calling this again.
  void useMode(Mode chosen) {
    mode = chosen;
    answer = [this](DbiBlock* b) {
      switch (b->command) {
        case kSqlAskAnsiJoins: b->result = mode == ANSI || mode == ANSI_AND_OUTER; break;
        case kSqlAskOuterKeyword: b->result = mode == OUTER_KEYWORD || mode == ANSI_AND_OUTER; break;
        case kSqlAskOwnerMode: b->result = ownerMode; break;
        case DBI_CMD_QUOTE_IDENTIFIER:
          // The quoted name goes back through the buffer in the pointer field, not through the
          // result. With quoting off the buffer is left as the converter filled it.
          if (quoting) std::strcpy(static_cast<char*>(b->pointer), ("\"" + std::string(b->text) + "\"").c_str());
          break;
        case DBI_CMD_IS_SPECIAL_NAME:
          // A special name is reported through the error field: '#tmp.x' contains '#', so it sets
          // error 1, while 'emp' leaves the error alone.
          if (std::string(static_cast<const char*>(b->pointer)).find('#') != std::string::npos) b->error = 1;
          break;
        case DBI_CMD_OUTER_JOIN:
          // The text field carries different things by mode: in ANSI mode a whole list of join
          // records, answered with one FROM text, otherwise a single record whose condition buffer
          // is filled in place. Reading it the wrong way would treat a list as a record.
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
    // The count is taken before the conversion and compared after the result is freed, so a piece
    // left behind shows up on successful and failed conversions alike.
    uint32_t before = livePieces();
    // The block is reused from call to call, so an error 440 from an earlier text would otherwise
    // be taken for this one's.
    block->error = 0;
    char* result = gfSqlFromGraphicSelect(text.c_str(), heap, 0, block);
    std::string converted = result;
    shPoolFree(heap, result);
    EXPECT_EQ(livePieces(), before) << text;
    return converted;
  }

  // Converting `text` fails: a copy with error 440 and its message.
  void expectFailure(const std::string& text) {
    // A failed conversion still returns a heap text equal to its input, never null, which is why
    // convert() can read and free it like a good result.
    EXPECT_EQ(convert(text), text);
    EXPECT_EQ(block->error, kSqlConversionFailed) << text;
    EXPECT_STREQ(block->message, "Internal error occurred during conversion.") << text;
  }

  Mode mode = PLAIN;
  bool ownerMode = false;
  bool quoting = false;
  std::vector<SentJoin> joins;
};

TEST_F(SelectConverterTest, GoldenConversions) {
  for (const Golden& c : selectGoldenCases()) {
    // The golden cases store their mode as a number, so the order of the first enumerators in Mode
    // must stay in step with that table.
    useMode(static_cast<Mode>(c.mode));
    EXPECT_EQ(visible(convert(c.text)), visible(c.sql)) << c.text;
    EXPECT_EQ(block->error, 0) << c.text;
  }
}

const std::string kJoinTables = "TABLE(NAME='emp') TABLE(NAME='dept') COLUMN(NAME='emp.id') ";

TEST_F(SelectConverterTest, AnsiJoinRecordsGoToTheDriver) {
  useMode(ANSI);
  // The returned SQL is dropped here; what counts is the record the fake driver captured on the
  // way.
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

// In owner mode a table without an owner takes the logon name (emp becomes "scott"."emp"), while
// hr.dept keeps its own. The select item o.emp.id loses its owner, but the join side o.emp.a keeps
// it. The special name #tmp.x is passed through unquoted.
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
  // With noQuoting set, the double quotes inside the expression are removed but its leading blank
  // stays: ' "t"."a"' becomes ' t.a', hence two blanks after the opening parenthesis.
  block->noQuoting = 1;
  EXPECT_EQ(visible(convert("ZTSELECT(TABLE(NAME='t') COLUMN(NAME='a') WHERE(EXP1=' \"t\".\"a\"' OP='=' EXP2='1'))")),
            visible("  SELECT  a     FROM t  " + B(1) + "   WHERE (  t.a = 1 ) " + B(2)));
}

TEST_F(SelectConverterTest, FailuresReturnACopy) {
  std::string longName(kSqlTableNameLimit + 1, 't');
  std::string longAlias(kSqlAliasLimit + 1, 'a');
  // These run in the PLAIN mode chosen by SetUp. Besides malformed syntax they cover order: COLUMN
  // ahead of TABLE is rejected though each item is well formed. The two long names are one
  // character over their limits.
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
  // The left side is a bare table name with no column part, which is rejected when joins go to the
  // driver as records.
  expectFailure("ZTSELECT(" + kJoinTables + "JOIN(LEFT='emp' OP='=' RIGHT='dept.id' OUTER1='dept.id'))");
  // No FROM text is held back before the column list.
  expectFailure("ZTSELECT(TABLE(NAME='emp') TABLE(NAME='dept') JOIN(LEFT='emp.a' OP='=' RIGHT='dept.b' "
                "OUTER1='dept.b') COLUMN(NAME='emp.id'))");
  useMode(OUTER_KEYWORD);
  expectFailure("ZTSELECT(" + kJoinTables + "JOIN(LEFT='emp.a' OP='=' RIGHT='dept.b' OUTER1='dept.b') "
                "JOIN(LEFT='emp.c' OP='=' RIGHT='dept.d' OUTER1='dept.d'))");
  // The select has no JOIN at all, so it is the driver's yes to both outer-join questions that
  // makes the conversion fail.
  useMode(ANSI_AND_OUTER);
  expectFailure("ZTSELECT(TABLE(NAME='t') COLUMN(NAME='a'))");
}

TEST_F(SelectConverterTest, LongOutputDoesNotWrap) {
  std::string text = "ZTSELECT(TABLE(NAME='t')";
  std::string column(120, 'c');
  // The names alone give 600 * 120 + 1690 digits = 73690 characters, and the separators carry the
  // output past the 75535 checked below, well beyond what a 16-bit length can hold.
  for (int i = 0; i < 600; ++i) text += " COLUMN(NAME='" + column + std::to_string(i) + "')";
  text += ")";
  std::string sql = convert(text);
  EXPECT_EQ(block->error, 0);
  EXPECT_GT(sql.size(), 65535u + 10000u);
  EXPECT_EQ(sql.substr(0, 10), "  SELECT  ");
  // Finding the last column directly before FROM shows that the end of the text is intact, not
  // merely that the length is large.
  EXPECT_NE(sql.find(column + "599     FROM t  "), std::string::npos);
}

TEST_F(SelectConverterTest, ArgumentLists) {
  // The array must be writable, because the reader cuts the text at the \x01 mark, as the later
  // comparison shows. The literal is split after \x01 since the A of ARG would otherwise be read
  // as a further hex digit.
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
  // The codes follow the order of the type names above. A list kind is one more than its single
  // kind: string 3 and stringlist 4, time 9 and timelist 10.
  const uint8_t codes[] = {1, 3, 5, 7, 9, 10, 4};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(list->items[i].type, codes[i]) << i;
  shPoolFree(heap, list);

  uint32_t before = livePieces();
  std::string longName(kSqlArgumentNameLimit + 1, 'n');
  // Null stands both for a text without arguments and for a bad ARG item: an unknown type, a
  // missing type or a name one character too long. The loop takes each text by value to give the
  // reader a writable buffer.
  for (std::string text : {std::string("select * from t"), std::string("ZTSELECT(TABLE(NAME='t'))"),
                           std::string("x\x01" "ARG(NAME='a' TYPE=blob)"), std::string("x\x01" "ARG(NAME='a')"),
                           "x\x01" "ARG(NAME='" + longName + "' TYPE=number)"}) {
    EXPECT_EQ(gfSqlSelectArguments(text.data(), heap, 0), nullptr) << text;
  }
  EXPECT_EQ(livePieces(), before);
}

}  // namespace
