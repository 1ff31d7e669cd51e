// The scanners for other hosts: select lists with stars expanded through a
// fake driver's table columns, GROUP BY and ORDER BY lists, predicates with
// their operators and rejections, aggregate detection, parameter strings
// and blank collapsing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/dbi/dbi_results.h"
#include "data/dbi/tests/dbi_fixture.h"
#include "data/sql/sql_lexical.h"
#include "data/sql/sql_parms.h"
#include "data/sql/sql_scan.h"
#include "data/sql/sql_scan_lists.h"
#include "runtime/containers/list.h"
#include "runtime/text/text_helpers.h"

namespace {

// Runs the list scanners on literal SQL and compares their results as flat strings. A test stores
// the statement in text, points block->text at it, sets the other block fields the scanner reads,
// and picks up the answer from block->result. The lists belong to the test, which gives them back
// through the matching free function; two tests also compare livePieces before and after. SetUp
// installs the driver answer that star expansion depends on, naming two columns for any table.
class SqlScanListsTest : public DbiTest {
 public:
  void SetUp() override {
    // The base set-up runs first, so that it cannot replace the answer installed below.
    DbiTest::SetUp();
    answer = [this](DbiBlock* b) {
      if (b->command != kSqlDescribeTableColumns) return;
      // For this command the block's text carries a table entry, not SQL.
      auto* table = reinterpret_cast<ScanTableEntry*>(b->text);
      ShList* columns = shListCreate(b->heap, 0);
      // The table name goes into the column name, so an expanded star shows its source: emp gives
      // emp_c1 and emp_c2.
      for (const char* name : {"c1", "c2"}) {
        auto* column = zeroed<ScanDescribedColumn>();
        column->texts[0] = shStrDup(b->heap, (std::string(table->table) + "_" + name).c_str(), 0);
        column->texts[3] = shStrDup(b->heap, "remark", 0);
        shListAppend(columns, column);
      }
      b->result = reinterpret_cast<intptr_t>(columns);
    };
  }

  // "text/table/alias/flags" per entry, joined by "|".
  static std::string describe(ShList* list) {
    std::string out;
    // The list keeps its own cursor, since shListNext gets only the list; two walks over one list
    // cannot be nested.
    for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
      auto* entry = static_cast<ScanColumnEntry*>(item);
      // The two digits are ascending, then expression: "a/emp/e/10" is column a of emp under alias
      // e, ascending and no expression.
      out += (out.empty() ? "" : "|") + std::string(entry->text) + "/" + entry->table + "/" + entry->alias + "/" +
             std::to_string(entry->ascending) + std::to_string(entry->expression);
    }
    return out;
  }

  ShList* fromList(const std::string& sql) {
    // The copy lives in the fixture, so block->text stays valid after the return and a following
    // scan can read the same statement. The caller owns the returned list.
    text = sql;
    block->text = text.data();
    gfSqlScanFromList(block);
    return reinterpret_cast<ShList*>(block->result);
  }

  // Assigning to it may move the characters, so block->text has to be set again after each
  // assignment.
  std::string text;
};

TEST_F(SqlScanListsTest, SelectListsExpandStarsAndResolveAliases) {
  uint32_t before = livePieces();
  ShList* tables = fromList("select e.a, x + 1 as y, 'k', d.*, * from emp e, dept d");
  block->pointer = tables;
  block->number = 1;
  gfSqlScanSelectList(block);
  auto* list = reinterpret_cast<ShList*>(block->result);
  // Alias e resolves to emp. The item "x + 1 as y" is reported by its name y and flagged as an
  // expression, as is the literal 'k'. The star of d.* carries its table and alias, while the bare
  // star lists the columns of both tables in FROM order with both fields empty.
  EXPECT_EQ(describe(list),
            "a/emp/e/10|y///11|'k'///11|dept_c1/dept/d/10|dept_c2/dept/d/10|emp_c1///10|emp_c2///10|dept_c1///10|"
            "dept_c2///10");
  sqlFreeColumnEntries(block, list);
  block->pointer = tables;
  dbiFreeScanTables(block);
  EXPECT_EQ(livePieces(), before);
}

TEST_F(SqlScanListsTest, GroupAndOrderLists) {
  struct Case {
    const char* sql;
    intptr_t mode;
    const char* entries;
  };
  // A qualifier moves to the table field, so t.a becomes "a/t//10". The word all is returned as an
  // entry of its own, a missing direction counts as ascending, and the list stops at the next
  // clause. A statement without the clause gives an empty list.
  const Case cases[] = {
      {"select a from t group by t.a, 2, b having count(*) > 1", kSqlClauseGroupBy, "a/t//10|2///10|b///10"},
      {"select a from t group by all a order by a", kSqlClauseGroupBy, "all///10|a///10"},
      {"select a from t order by a desc, t.b asc, f(x) DESC", kSqlClauseOrderBy, "a///00|b/t//10|f(x)///00"},
      {"select a from t", kSqlClauseOrderBy, ""},
  };
  for (const Case& c : cases) {
    text = c.sql;
    block->text = text.data();
    // The size field selects the clause to scan.
    block->size = c.mode;
    block->pointer = nullptr;
    block->number = 0;
    gfSqlScanGroupOrder(block);
    auto* list = reinterpret_cast<ShList*>(block->result);
    EXPECT_EQ(describe(list), c.entries) << c.sql;
    sqlFreeColumnEntries(block, list);
  }
}

TEST_F(SqlScanListsTest, Predicates) {
  struct Case {
    const char* sql;
    intptr_t mode;
    const char* predicates;  // column op value logic;...
    int32_t error;
  };
  // The logic word is stored with the predicate before it, and grouping parentheses are dropped. A
  // rejected text sets 999 but keeps what was read up to then: "a = 1 and not b = 2" leaves only
  // a|=|1| with its logic still empty.
  const Case cases[] = {
      {"select a from t where a not in (1,2) and (b >= 'x y') or c like 'a%' order by a", kSqlClauseWhere,
       "a|not in|(1,2)|and;b|>=|'x y'|or;c|like|'a%'|", 0},
      {"select a from t where x=1", kSqlClauseWhere, "x|=|1|", 0},
      {"select a from t group by a having sum(a) > 1", kSqlClauseHaving, "", 999},
      {"select a from t where a = 1 and not b = 2", kSqlClauseWhere, "a|=|1|", 999},
      {"select a from t where (a = 1 and b = 2", kSqlClauseWhere, "a|=|1|", 999},
      {"select a from t where a = 1 or b ~ 2", kSqlClauseWhere, "a|=|1|", 999},
  };
  for (const Case& c : cases) {
    text = c.sql;
    block->text = text.data();
    block->size = c.mode;
    // Three rejected cases follow one another, so without this a 999 left by one could pass for
    // the answer of the next.
    block->error = 0;
    gfSqlScanPredicates(block);
    auto* list = reinterpret_cast<ShList*>(block->result);
    std::string out;
    for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
      auto* p = static_cast<ScanPredicate*>(item);
      out += (out.empty() ? "" : ";") + std::string(p->column) + "|" + p->operation + "|" + p->value + "|" + p->logic;
    }
    EXPECT_EQ(out, c.predicates) << c.sql;
    EXPECT_EQ(block->error, c.error) << c.sql;
    sqlFreePredicates(block, list);
  }
}

TEST_F(SqlScanListsTest, AggregateSelects) {
  // GROUP BY, DISTINCT and UNION count as aggregate too, even with two blanks inside "group  by".
  // An aggregate inside a nested select of the WHERE clause or inside quotes does not.
  const std::pair<const char*, int> cases[] = {
      {"select count(*) from t", 1},    {"select a from t group  by a", 1}, {"select distinct a from t", 1},
      {"select a from t union select b from u", 1}, {"select a from t where b = (select max(c) from u)", 0},
      {"select 'sum(x)', amount from t", 0},       {"select a from t", 0},
  };
  for (const auto& [sql, aggregate] : cases) {
    text = sql;
    block->text = text.data();
    EXPECT_EQ(gfSqlIsAggregateSelect(block), aggregate) << sql;
  }
}

TEST_F(SqlScanListsTest, ParameterStrings) {
  uint32_t before = livePieces();
  block->parameters = shStrDup(heap, "DelimitIdentifier='Yes', PBCatalogOwner = 'it''s', Timeout=30, Odd=x y, Last", 0);
  gfSqlParseParms(block);
  auto* list = reinterpret_cast<ShList*>(block->result);
  std::string out;
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
    auto* parm = static_cast<ScanParm*>(item);
    // A parameter without text shows its number, and "!" marks one that counts as true. Timeout=30
    // gives "Timeout=30!", Last without a value gives "Last=0", and the unquoted "Odd=x y" is left
    // out.
    out += std::string(parm->name) + "=" + (parm->text ? parm->text : std::to_string(parm->number)) +
           (gfSqlParmIsTrue(parm) ? "!" : "") + ";";
  }
  EXPECT_EQ(out, "DelimitIdentifier=Yes!;PBCatalogOwner=it's;Timeout=30!;Last=0;");
  sqlFreeParms(block, list);
  // Names match without regard to case and keep their spelling in the string. Only the value is
  // replaced, together with the blanks between it and the equals sign; an unknown name is appended
  // after a comma.
  EXPECT_STREQ(gfSqlSetParm(block, "timeout", "60"),
               "DelimitIdentifier='Yes', PBCatalogOwner = 'it''s', Timeout=60, Odd=x y, Last");
  EXPECT_STREQ(gfSqlSetParm(block, "pbcatalogowner", "'me'"),
               "DelimitIdentifier='Yes', PBCatalogOwner ='me', Timeout=60, Odd=x y, Last");
  EXPECT_STREQ(gfSqlSetParm(block, "New", "1"),
               "DelimitIdentifier='Yes', PBCatalogOwner ='me', Timeout=60, Odd=x y, Last, New=1");
  shPoolFree(heap, block->parameters);
  // Must follow the free, because the next call starts from this pointer. With no string yet, the
  // new parameter stands alone without a leading comma.
  block->parameters = nullptr;
  EXPECT_STREQ(gfSqlSetParm(block, "A", "'b'"), "A='b'");
  shPoolFree(heap, block->parameters);
  EXPECT_EQ(livePieces(), before);

  // Only runs of blanks outside either kind of quotes shrink to one; the two tabs stay.
  char* collapsed = gfSqlCollapseBlanks(heap, 0, "select  a,   'x  y' , \"p  q\"\t\t  from    t");
  EXPECT_STREQ(collapsed, "select a, 'x  y' , \"p  q\"\t\t from t");
  shPoolFree(heap, collapsed);
}

}  // namespace
