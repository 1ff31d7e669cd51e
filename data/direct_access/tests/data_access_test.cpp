// The direct data access entries: the qualifier conflict table, growing a
// buffer to a requested row, releasing rows and the blob check.
#include <gtest/gtest.h>

#include <vector>

#include "data/direct_access/data_access.h"
#include "data/row_values.h"
#include "data/tests/row_fixture.h"

namespace {

// Drives the direct data access entries with hand-filled requests and checks both their answers
// and the row buffers they leave. The qualifier test needs no report, since the parser only
// touches the request's flags. The other two build a report through the inherited fixture, then
// grow or free its rows and look into its table's buffers directly. None of the reports is set up
// as a nested child, so rows go straight to the report's own buffers.
class DataAccessTest : public RowStoreTest {};

// The words of a request in order and the answer to each.
struct QualifierCase {
  std::vector<const char*> words;
  // Indexed in step with `words`, so it needs at least as many entries.
  std::vector<int> accepted;
  uint16_t flags;
};

TEST_F(DataAccessTest, QualifierConflicts) {
  // Order matters: "original" is accepted after "delete", but "delete" is refused once the
  // original bit is set. "deleted" fails because whole words are compared.
  const QualifierCase cases[] = {
      {{"primary", "delete"}, {1, 0}, DATA_QUALIFIER_PRIMARY},
      {{"current", "original"}, {1, 0}, DATA_QUALIFIER_CURRENT},
      {{"original", "current"}, {1, 0}, DATA_QUALIFIER_ORIGINAL},
      {{"DATA", "data"}, {1, 0}, DATA_QUALIFIER_DATA},
      {{"delete", "original"}, {1, 1}, DATA_QUALIFIER_DELETE | DATA_QUALIFIER_ORIGINAL},
      {{"original", "delete"}, {1, 0}, DATA_QUALIFIER_ORIGINAL},
      {{"filter", "selected"}, {1, 0}, DATA_QUALIFIER_FILTER},
      {{"selected", "current"}, {1, 0}, DATA_QUALIFIER_SELECTED},
      {{"data", "Primary", "original"}, {1, 1, 1}, DATA_QUALIFIER_DATA | DATA_QUALIFIER_PRIMARY | DATA_QUALIFIER_ORIGINAL},
      {{"deleted"}, {0}, 0},
  };
  for (const QualifierCase& c : cases) {
    // Zeroed for each case, so bits from one case cannot refuse words in the next.
    DataAccessRequest request{};
    for (std::size_t i = 0; i < c.words.size(); ++i) {
      EXPECT_EQ(gfDataQualifierParse(&request, c.words[i]), c.accepted[i]) << c.words[0] << " then " << c.words[i];
    }
    EXPECT_EQ(request.flags, c.flags) << c.words[0];
  }
  DataAccessRequest further{};
  further.flags = DATA_QUALIFIER_FURTHER;
  // A refused word sets nothing, so all three calls see only the further bit.
  EXPECT_EQ(gfDataQualifierParse(&further, "data"), 0);
  EXPECT_EQ(gfDataQualifierParse(&further, "delete"), 0);
  EXPECT_EQ(gfDataQualifierParse(&further, "original"), 1);
}

TEST_F(DataAccessTest, GrowsTheDeleteBufferToTheRequestedRow) {
  ReportObject* report = newReport({DATATYPE_LONG, DATATYPE_CHAR});
  DataAccessRequest request{};
  request.flags = DATA_QUALIFIER_DELETE;
  request.row = 5;
  EXPECT_EQ(gfDataGrowBuffer(report, &request, 1), 6);
  const RowBuffer& deleted = report->table->deleted;
  // From capacity 0, row 5 is missing 5 slots; the least growth of 100 applies, plus one: 0 + 100
  // + 1 = 101.
  EXPECT_EQ(deleted.capacity, 101);
  for (int32_t row = 0; row < 6; ++row) {
    ASSERT_NE(deleted.rows[row], nullptr);
    EXPECT_EQ(deleted.rows[row]->status->flags, ROWFLAG_NEW | ROWFLAG_BEING_REMOVED) << row;
  }
  EXPECT_EQ(deleted.rows[6], nullptr);

  request.flags = DATA_QUALIFIER_FILTER;
  request.row = 2;
  EXPECT_EQ(gfDataGrowBuffer(report, &request, 2), 3);
  EXPECT_EQ(report->table->filtered.rows[2]->status->flags, ROWFLAG_NEW);

  // The primary bit is not what selects the buffer; primary is used when neither delete nor filter
  // is set.
  request.flags = DATA_QUALIFIER_PRIMARY;
  request.row = 3;
  EXPECT_EQ(gfDataGrowBuffer(report, &request, 2), 4);
  EXPECT_NE(report->table->primary.rows[3]->status->flags & ROWFLAG_NEW, 0);
}

TEST_F(DataAccessTest, FreesRowsAndChecksForBlobs) {
  ReportObject* report = newReport({DATATYPE_LONG, DATATYPE_CHAR, DATATYPE_BLOB});
  for (int32_t row = 0; row < 3; ++row) {
    tblStoreValue(report, row, 1, longValue(row));
    tblStoreValue(report, row, 2, textValue("x"));
  }
  RowBuffer& primary = report->table->primary;
  EXPECT_EQ(gfDataFreeRows(report, primary.rows, 2), 2);
  EXPECT_EQ(primary.rows[0], nullptr);
  EXPECT_EQ(primary.rows[1], nullptr);
  EXPECT_NE(primary.rows[2], nullptr);
  EXPECT_EQ(primary.count, 3);
  gfDataFreeRows(report, primary.rows + 2, 1);
  // Freeing nulls the slots but leaves the count at 3, so it is reset by hand to keep null rows
  // from being counted.
  primary.count = 0;

  DataAccessRequest request{};
  request.firstColumn = 1;
  request.lastColumn = 2;
  // The check reads column types only, so it works with no rows left.
  EXPECT_EQ(gfDataRangeHasNoBlob(report, &request), 1);
  request.lastColumn = 3;
  EXPECT_EQ(gfDataRangeHasNoBlob(report, &request), 0);
}

}  // namespace
