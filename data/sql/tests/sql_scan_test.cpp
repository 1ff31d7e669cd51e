// The SQL text scanners against a fake driver whose word lists are chosen by
// the test: FROM lists with aliases, hints and rejections, select items,
// word search, criteria points and dotted names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/dbi/dbi_results.h"
#include "data/dbi/tests/dbi_fixture.h"
#include "data/sql/sql_lexical.h"
#include "data/sql/sql_scan.h"
#include "runtime/containers/list.h"

namespace {

// Checks the scanners that find tables, select items, words and dotted names in SQL text, along
// with the offsets they report. Most tests store a statement in text, point block->text at it,
// call one scanner and read back result, number, error or sqlPosition. The fixture plays the
// driver: its answer hands out the word lists below and declares the name in specialPart special.
// That name is read when the scanner asks, so a test can change it between calls. The answer can
// also be replaced outright, as the override test does.
const char* const kHints[] = {"holdlock", "nolock", nullptr};
// Both lists end with a null pointer, since only the address is handed to the scanner and no count
// goes with it.
const char* const kRejected[] = {"lateral", nullptr};

class SqlScanTest : public DbiTest {
 public:
  void SetUp() override {
    DbiTest::SetUp();
    answer = [this](DbiBlock* b) {
      if (b->command == kSqlTableHintWords) b->result = reinterpret_cast<intptr_t>(kHints);
      if (b->command == kSqlRejectedFromWords) b->result = reinterpret_cast<intptr_t>(kRejected);
      // Compares contents, not addresses, so the pointer must lead to a terminated name. Setting
      // error to 1 is how the driver says yes here, not a failure.
      if (b->command == DBI_CMD_IS_SPECIAL_NAME && specialPart == static_cast<const char*>(b->pointer)) b->error = 1;
    };
  }

  std::string item(const std::string& sql, int n) {
    text = sql;
    block->text = text.data();
    block->number = static_cast<int16_t>(n);
    gfSqlSelectItem(block);
    if (block->result == 0) return "<none>";
    auto* copy = reinterpret_cast<char*>(block->result);
    std::string result = copy;
    shPoolFree(heap, copy);
    return result;
  }

  // Kept in the fixture because block->text points into it; point there again after each
  // assignment, which may move the characters.
  std::string text;
  std::string specialPart;
};

TEST_F(SqlScanTest, FromListEntriesAliasesAndHints) {
  text = "select a, b from emp e, dept holdlock where x = 1";
  block->text = text.data();
  uint32_t before = livePieces();
  EXPECT_EQ(gfSqlScanFromList(block), 1);
  auto* list = reinterpret_cast<ShList*>(block->result);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(shListCount(list), 2u);
  auto* first = static_cast<ScanTableEntry*>(shListFirst(list));
  EXPECT_STREQ(first->table, "emp");
  EXPECT_STREQ(first->alias, "e");
  EXPECT_EQ(first->holdlock, 0);
  auto* second = static_cast<ScanTableEntry*>(shListNext(list));
  EXPECT_STREQ(second->table, "dept");
  // The word after dept is in kHints, so it sets the holdlock flag and does not become the alias
  // as e does for emp.
  EXPECT_STREQ(second->alias, "");
  EXPECT_EQ(second->holdlock, 1);
  // The free function finds its list through block->pointer, not through result.
  block->pointer = list;
  dbiFreeScanTables(block);
  EXPECT_EQ(livePieces(), before);
}

TEST_F(SqlScanTest, FromListOwnersQuotedNamesAndNestedFrom) {
  block->logonName = const_cast<char*>("scott");
  // The FROM inside the parentheses of the select list must be passed over, or z would be
  // reported. Quoted names lose their quotes and keep their blanks.
  text = "select (select max(x) from z) from sales.\"Order Lines\" \"o l\", items";
  block->text = text.data();
  EXPECT_EQ(gfSqlScanFromList(block), 1);
  auto* list = reinterpret_cast<ShList*>(block->result);
  ASSERT_EQ(shListCount(list), 2u);
  auto* first = static_cast<ScanTableEntry*>(shListFirst(list));
  EXPECT_STREQ(first->owner, "sales");
  EXPECT_STREQ(first->table, "Order Lines");
  EXPECT_STREQ(first->alias, "o l");
  auto* second = static_cast<ScanTableEntry*>(shListNext(list));
  EXPECT_STREQ(second->table, "items");
  EXPECT_STREQ(second->owner, "scott");  // the log-on name owns unqualified tables
  block->pointer = list;
  dbiFreeScanTables(block);
}

// Rejections leave error 999, nothing allocated, and the offending word's
// offset and length; a special name ends the scan without an error.
TEST_F(SqlScanTest, FromListRejections) {
  struct Case {
    std::string sql;
    std::string special;
    int32_t error;
    intptr_t position;
    int16_t length;
  };
  std::string longName(kSqlNameLimit + 1, 'n');
  std::string longest(kSqlNameLimit, 'n');
  // Offsets count from 0: "select a from " takes 14 characters, so in the first case emp starts at
  // 14 and lateral at 19. In the ##odd case the reported place is the x at 25, the word after the
  // special name, with length 1.
  const Case cases[] = {
      {"select a from emp, lateral x", "", 999, 19, 7},
      {"select a from emp lateral", "", 999, 18, 7},
      {"select a from emp, ##odd x where", "##odd", 0, 25, 1},
      {"select a from " + longName + " where", "", 999, 14, kSqlNameLimit + 1},
      {"select a from t " + longName, "", 999, 16, kSqlNameLimit + 1},
      {"select a from o." + longName, "", 999, 16, kSqlNameLimit + 1},
  };
  for (const Case& c : cases) {
    text = c.sql;
    block->text = text.data();
    // Set for each case, so that the special name of one does not carry over to the next.
    specialPart = c.special;
    uint32_t before = livePieces();
    EXPECT_EQ(gfSqlScanFromList(block), 0) << c.sql;
    EXPECT_EQ(block->result, 0) << c.sql;
    EXPECT_EQ(block->error, c.error) << c.sql;
    EXPECT_EQ(sqlPosition(block), c.position) << c.sql;
    EXPECT_EQ(block->number, c.length) << c.sql;
    EXPECT_EQ(livePieces(), before) << c.sql;
  }
  text = "select a from " + longest + " x";  // exactly the field's limit is taken
  block->text = text.data();
  gfSqlScanFromList(block);
  auto* list = reinterpret_cast<ShList*>(block->result);
  ASSERT_EQ(shListCount(list), 1u);
  EXPECT_EQ(std::string(static_cast<ScanTableEntry*>(shListFirst(list))->table), longest);
  block->pointer = list;
  dbiFreeScanTables(block);
}

TEST_F(SqlScanTest, DriverFromListOverrides) {
  // Replaces the fixture's answer. The number becomes the return value and the result passes
  // through untouched; 1234 is no list, so it must not be walked or freed.
  answer = [](DbiBlock* b) {
    if (b->command == DBI_CMD_SCAN_FROM_LIST) {
      b->result = 1234;
      b->number = 3;
    }
  };
  text = "select a from t";
  block->text = text.data();
  EXPECT_EQ(gfSqlScanFromList(block), 3);
  EXPECT_EQ(block->result, 1234);
  // This answer would still give 3, so the 0 shows that a null text ends the call without the
  // driver's count.
  block->text = nullptr;
  EXPECT_EQ(gfSqlScanFromList(block), 0);
}

TEST_F(SqlScanTest, SelectItems) {
  struct Case {
    const char* sql;
    int n;
    const char* item;
  };
  // Commas and parentheses inside quotes, and commas inside parentheses, do not separate items. An
  // alias is returned only for an expression: "x + y as total" gives total, but "x as y" stays
  // whole. A star item gives nothing and hides the items after it too, while the star in a*b is
  // plain multiplication. Leading distinct and all are skipped.
  const Case cases[] = {
      {"select a, count(*), b from t", 2, "count(*)"},
      {"select a, count(*), b from t", 3, "b"},
      {"select a, count(*), b from t", 4, "<none>"},
      {"select x + y as total from t", 1, "total"},
      {"select x as y from t", 1, "x as y"},  // no expression: "as" is kept
      {"select t.*, a from t", 1, "<none>"},
      {"select t.*, a from t", 2, "<none>"},
      {"select * from t", 1, "<none>"},
      {"select 'x(', y from t", 2, "y"},
      {"select 'it''s, ok', y from t", 2, "y"},
      {"select a*b, t.* from t", 1, "a*b"},
      {"select a*b, t.* from t", 2, "<none>"},
      {"select distinct a ,  b   from t", 2, "b"},
      {"select all a from t", 1, "a"},
      {"SELECT\r\n  a,\r\n  b\r\nFROM t", 2, "b"},
      {"from t select a", 1, "<none>"},
      {"select \"from\", b from t", 2, "b"},
  };
  for (const Case& c : cases) EXPECT_EQ(item(c.sql, c.n), c.item) << c.sql << " item " << c.n;
}

TEST_F(SqlScanTest, WordSearchAndCriteriaPoint) {
  // Serves both tables below. In points the word only tells the reader which clause is meant; the
  // loop checks the position alone.
  struct Case {
    const char* sql;
    const char* word;
    intptr_t position;  // -1: not found
  };
  // A match must be a whole word outside quotes and comments, and case does not matter. A comma
  // bounds a word just as a blank does, so both "t where" and "t,where" give 16.
  const Case words[] = {
      {"select somewhere from t", "where", -1},
      {"select 'a where b' from t", "where", -1},
      {"select \"where\" from t /* where */", "where", -1},
      {"select a from t where b = 1", "where", 16},
      {"select a from t,where", "WHERE", 16},
      {"where a", "where", 0},
  };
  for (const Case& c : words) {
    text = c.sql;
    block->text = text.data();
    int found = gfSqlFindWord(block, c.word);
    EXPECT_EQ(found, c.position >= 0 ? 1 : 0) << c.sql;
    // A failed search leaves position 0, the same as a match at the very start, so only the return
    // value tells the two apart.
    EXPECT_EQ(sqlPosition(block), c.position >= 0 ? c.position : 0) << c.sql;
    EXPECT_EQ(block->number, c.position >= 0 ? static_cast<int16_t>(std::strlen(c.word)) : 0) << c.sql;
  }
  // The result points at whichever of the four clause words comes first in the text, even when
  // having stands before group.
  const Case points[] = {
      {"select x from t group by x order by x", "group", 16},
      {"select x from t where a = 1 group by x", "where", 16},
      {"select x from t having count(*) > 1 group by x", "having", 16},
      {"select x from t order by x", "order", 16},
      {"select x from t", "", -1},
  };
  for (const Case& c : points) {
    text = c.sql;
    block->text = text.data();
    gfSqlCriteriaPoint(block);
    const char* expected = c.position >= 0 ? block->text + c.position : nullptr;
    EXPECT_EQ(reinterpret_cast<const char*>(block->result), expected) << c.sql;
  }
  block->text = nullptr;
  gfSqlCriteriaPoint(block);
  EXPECT_EQ(block->result, 0);
}

TEST_F(SqlScanTest, DottedNames) {
  block->logonName = const_cast<char*>("me");
  text = "a . b.c.d  rest";
  QualifiedNameRecord name{};
  name.textPosition = text.c_str();
  // The blanks around the first dot belong to the name, and the blanks after d are skipped, so the
  // scan stops at "rest", offset 11. With four parts the last three fill owner, table and column,
  // and the leading a is dropped.
  EXPECT_EQ(gfSqlParseQualifiedName(block, &name), text.c_str() + 11);
  EXPECT_STREQ(name.column, "d");
  EXPECT_STREQ(name.table, "c");
  EXPECT_STREQ(name.owner, "b");
  QualifiedNameRecord table{};
  text = "\"My Table\", x";
  table.textPosition = text.c_str();
  // In this mode a single name is taken as a table, not a column, and the missing owner comes from
  // the log-on name. The record's own position moves on as well, here to the comma.
  table.tableMode = 1;
  gfSqlParseQualifiedName(block, &table);
  EXPECT_STREQ(table.table, "My Table");
  EXPECT_STREQ(table.owner, "me");
  EXPECT_EQ(*table.textPosition, ',');
  specialPart = "#t";
  QualifiedNameRecord special{};
  // The special part stands in the middle, and the column after it stays empty.
  text = "o.#t.c";
  special.textPosition = text.c_str();
  gfSqlParseQualifiedName(block, &special);
  EXPECT_EQ(special.special, 1);
  EXPECT_STREQ(special.column, "");
  EXPECT_EQ(block->error, 0);  // the driver's answer is cleared again
}

TEST_F(SqlScanTest, MarksPairsOfWords) {
  text = "a not   in (1,2)";
  block->text = text.data();
  sqlMarkError(block, text.c_str() + 2);
  EXPECT_EQ(sqlPosition(block), 2);
  // The pair "not   in" is marked as one piece with its inner blanks: 3 + 3 + 2 = 8. The a at the
  // start forms no pair, so its length is 1.
  EXPECT_EQ(block->number, 8);
  sqlMarkError(block, text.c_str());
  EXPECT_EQ(block->number, 1);
}

}  // namespace
