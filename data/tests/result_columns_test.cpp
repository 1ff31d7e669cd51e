// The column table of a described result: types by driver code, default
// names made unique, the crosstab's source names, and freeing it again.
#include "data/result_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dbi/dbi_block.h"
#include "data/row_release.h"
#include "data/tests/row_fixture.h"
#include "model/records/object_record.h"
#include "runtime/containers/list.h"

namespace {

// Feeds hand-made result descriptions to tblDescribeResultColumns and checks the column table that
// comes back. blockFor turns rows of DescribedCase into the list of described columns hung on a
// DbiBlock, which both tests pass on with a report. The first test runs one long description
// through type choice and default naming; the second gives the report a crosstab and varies its
// source names. Both then put the new table into the report for a moment, free it with
// gfCrossFreeTable and compare the count of live pieces with the one taken before the call.
struct DescribedCase {
  const char* name;  // null: none
  int16_t dataType;
  uint8_t longData;
  uint8_t computed;
  const char* expectedName;
  uint8_t expectedType;
};

// Order matters here: the number in a made-up name is the column's position, so the entry without
// a name is the 14th and gives column_0014, and the computed one after it gives compute_0015.
// Repeats are counted after the prefix is cut and the case is lowered: emp.name, name and NAME
// become name, name_1 and name_2. Inserting an entry shifts these expectations.
const DescribedCase kColumns[] = {
    {"emp.name", 1, 0, 0, "name", DATATYPE_CHAR},
    {"name", 14, 1, 0, "name_1", DATATYPE_CHAR},  // char wins over long data
    {"salary", 3, 0, 0, "salary", DATATYPE_NUMBER},
    {"photo", 3, 1, 0, "photo", DATATYPE_BLOB},
    {"ratio", 21, 0, 0, "ratio", DATATYPE_REAL},
    {"id", 11, 0, 0, "id", DATATYPE_LONG},
    {"count", 19, 0, 0, "count", DATATYPE_ULONG},
    {"amount", 17, 0, 0, "amount", DATATYPE_DECIMAL},
    {"born", 7, 0, 0, "born", DATATYPE_DATE},
    {"starts", 8, 0, 0, "starts", DATATYPE_TIME},
    {"seen", 9, 0, 0, "seen", DATATYPE_DATETIME},
    {"stamp", 18, 0, 0, "stamp", DATATYPE_TIMESTAMP},
    {"odd", 99, 0, 0, "odd", DATATYPE_BLOB},
    {nullptr, 1, 0, 0, "column_0014", DATATYPE_CHAR},
    {"total", 3, 0, 1, "compute_0015", DATATYPE_NUMBER},
    {"1st", 1, 0, 0, "cst", DATATYPE_CHAR},
    {"Column", 1, 0, 0, "column_c", DATATYPE_CHAR},
    {"a-b", 1, 0, 0, "a_b", DATATYPE_CHAR},
    {"NAME", 1, 0, 0, "name_2", DATATYPE_CHAR},
};

class ResultColumnsTest : public RowStoreTest {
 public:
  DbiBlock* blockFor(const std::vector<DescribedCase>& columns) {
    auto* block = zeroed<DbiBlock>();
    block->descriptionList = shListCreate(heap, kDefinitionTag);
    for (const DescribedCase& column : columns) {
      auto* described = zeroed<DescribedColumn>();
      // A null name stays null in the description, which is how a column without a name reaches
      // the code under test.
      described->name = column.name != nullptr ? static_cast<char*>(textValue(column.name)) : nullptr;
      described->dataType = column.dataType;
      described->length = 11;
      described->scale = 4;
      described->longData = column.longData;
      described->computed = column.computed;
      shListAppend(block->descriptionList, described);
    }
    return block;
  }
};

TEST_F(ResultColumnsTest, TypesAndUniqueDefaultNames) {
  ReportObject* report = newReport({DATATYPE_LONG});
  report->table->selectText = static_cast<char*>(textValue("select * from emp"));
  DbiBlock* block = blockFor({std::begin(kColumns), std::end(kColumns)});
  // Taken after the block is built, since the block and its strings stay in the pool until the
  // test ends; the difference is then the new table alone.
  uint32_t baseline = livePieces();

  TableRecord* table = tblDescribeResultColumns(report, block, 1);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->slotCount, static_cast<int16_t>(std::size(kColumns) + 1));
  EXPECT_EQ(table->viewCount, 1);
  EXPECT_EQ(table->columns[0].type, DATATYPE_ROW_STATUS);
  EXPECT_EQ(table->columns[0].length, 26);
  EXPECT_STREQ(table->selectText, "select * from emp");
  EXPECT_NE(table->selectText, report->table->selectText);
  // The two are photo, a number type marked as long data, and odd, whose type code 99 falls
  // through to blob.
  EXPECT_EQ(table->blobColumnCount, 2);
  for (std::size_t index = 0; index < std::size(kColumns); ++index) {
    const DescribedCase& expected = kColumns[index];
    const TableColumn& column = table->columns[index + 1];
    SCOPED_TRACE(expected.expectedName);
    EXPECT_STREQ(column.name, expected.expectedName);
    EXPECT_EQ(column.type, expected.expectedType);
    EXPECT_EQ(column.id, static_cast<int16_t>(index + 1));
    // Each column is described with length 11 and comes out with 10. The scale of 4 survives for
    // the decimal column alone.
    EXPECT_EQ(column.length, 10);
    EXPECT_EQ(column.scale, expected.expectedType == DATATYPE_DECIMAL ? 4 : 0);
    if (expected.name != nullptr) {
      EXPECT_STREQ(column.dbName, expected.name);
    }
  }

  TableRecord* own = report->table;
  // gfCrossFreeTable frees whatever report->table points to, so the described table is swapped in
  // and the fixture's own table is put back afterwards.
  report->table = table;
  gfCrossFreeTable(report);
  report->table = own;
  EXPECT_EQ(livePieces(), baseline);
}

TEST_F(ResultColumnsTest, CrosstabSourceNamesNameTheColumnsWhenTheyAreAsMany) {
  ReportObject* report = newReport({DATATYPE_LONG});
  report->foreground = zeroed<BandRecord>();
  auto* definition = zeroed<CrosstabDefinition>();
  definition->head.kind = KIND_CROSSTAB;
  report->foreground->firstObject = &definition->head;

  struct NamesCase {
    const char* sourceNames;
    std::vector<const char*> expected;
  };
  const NamesCase cases[] = {
      {"Dept, Total", {"dept", "total"}},
      {"dept,total,extra", {"a", "b"}},  // three names for two columns
      {"dept ,total", {"a", "b"}},       // the blank belongs to the name
      {"dept,DEPT", {"a", "b"}},         // a repeat
      {"dept,data", {"a", "b"}},         // a reserved word
  };
  for (const NamesCase& names : cases) {
    SCOPED_TRACE(names.sourceNames);
    definition->sourceNames = static_cast<char*>(textValue(names.sourceNames));
    // The last two fields are expectations of the first test and are not read here; a and b are
    // the names the columns fall back to.
    DbiBlock* block = blockFor({{"a", 1, 0, 0, "", 0}, {"b", 1, 0, 0, "", 0}});
    uint32_t baseline = livePieces();
    TableRecord* table = tblDescribeResultColumns(report, block, 1);
    EXPECT_STREQ(table->columns[1].name, names.expected[0]);
    // In the first case the blank after the comma is dropped and the case lowered, so "Dept,
    // Total" gives dept and total. In the others one bad name or a wrong count rejects the whole
    // list, not just the entry at fault.
    EXPECT_STREQ(table->columns[2].name, names.expected[1]);
    TableRecord* own = report->table;
    report->table = table;
    gfCrossFreeTable(report);
    report->table = own;
    EXPECT_EQ(livePieces(), baseline);
  }
}

}  // namespace
