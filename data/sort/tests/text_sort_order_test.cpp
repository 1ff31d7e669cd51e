// The order of a sort by a text column over many rows: random and tricky
// texts (case, accents, ligatures, digits, blanks, long equal beginnings,
// duplicates and NULLs) come out exactly as a stable sort by lstrcmp puts
// them, in both directions and with a second key on ties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/groups/tests/group_fixture.h"
#include "data/row_records.h"
#include "data/row_values.h"
#include "data/sort/row_sort.h"
#include "data/sort/sort_text.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/memory/pool_heap.h"

namespace {

struct Row {
  int32_t id;
  bool isNull;
  std::string text;
  double number;
};

// Texts that differ late, or only in accents or case, or not at all.
std::vector<Row> trickyRows() {
  const char* const fixed[] = {"", " ", "a", "A", "\xE0", "\xC0", "ab", "a b", "a-b", "ae", "\xE6", "\xC6",
                               "AE", "ss", "\xDF", "st", "10", "9", "1 0", "abcdefgh", "abcdefghi",
                               "abcdefghI", "abcdefgh\xEF", "ABCDEFGHI", "abcdefgg", "r\xE9sum\xE9", "resume",
                               "RESUME", "R\xC9SUM\xC9", "z", "\xFE", "\xB2", "2"};
  const std::string alphabet = "aAbB\xE9\xC9" "e\xE6\xC6 -019\xDF";
  std::mt19937 random(84);
  std::vector<Row> rows;
  for (int i = 0; i < 3000; ++i) {
    Row row{static_cast<int32_t>(i), false, {}, static_cast<double>(random() % 3)};
    if (i % 97 == 0) {
      row.isNull = true;
    } else if (i % 3 == 0) {
      row.text = fixed[random() % std::size(fixed)];
    } else {
      // Half the random texts share an eight-letter beginning.
      if (i % 2 == 0) row.text = "abcdefgh";
      const int length = static_cast<int>(random() % 6);
      for (int c = 0; c < length; ++c) row.text += alphabet[random() % alphabet.size()];
    }
    rows.push_back(row);
  }
  return rows;
}

class TextSortOrderTest : public GroupTest {
 protected:
  void SetUp() override {
    ASSERT_NE(load("table(column=(type=long name=id dbname=\"id\") column=(type=char(20) name=s dbname=\"s\")"
                   " column=(type=number name=n dbname=\"n\"))\r\n"),
              nullptr);
    rows = trickyRows();
    for (const Row& row : rows) {
      tblStoreValue(report, row.id, 1, copy(&row.id, sizeof row.id));
      tblStoreValue(report, row.id, 2, row.isNull ? nullptr : copy(row.text.c_str(), row.text.size() + 1));
      tblStoreValue(report, row.id, 3, copy(&row.number, sizeof row.number));
    }
    const RowBuffer& primary = report->table->primary;
    loaded.assign(primary.rows, primary.rows + primary.count);
  }

  void* copy(const void* bytes, std::size_t size) {
    void* value = shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag);
    std::memcpy(value, bytes, size);
    return value;
  }

  // The ids of the rows after sorting them (from load order) by `spec`.
  std::vector<int32_t> sortedBy(const char* spec) {
    const RowBuffer& primary = report->table->primary;
    std::copy(loaded.begin(), loaded.end(), primary.rows);
    EXPECT_EQ(gfParseSortSpec(report, report->symbols, spec, &report->table->sort, 1), 1) << spec;
    EXPECT_EQ(tblSortNoRedraw(report, 0), 1) << spec;
    std::vector<int32_t> ids;
    for (int32_t row = 0; row < primary.count; ++row) {
      ids.push_back(*static_cast<const int32_t*>(rowSlot(primary.rows[row], 1)));
    }
    return ids;
  }

  // The ids in a stable sort of the loaded rows by the text (NULL first in
  // both directions, lstrcmp else), then by the number when `byNumber`.
  std::vector<int32_t> expected(bool descending, bool byNumber) const {
    std::vector<Row> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Row& x, const Row& y) {
      int order = 0;
      if (x.isNull || y.isNull) {
        order = x.isNull == y.isNull ? 0 : x.isNull ? -1 : 1;
      } else {
        order = lstrcmp(x.text.c_str(), y.text.c_str());
        if (descending) order = -order;
      }
      if (order == 0 && byNumber) order = x.number < y.number ? -1 : x.number > y.number ? 1 : 0;
      return order < 0;
    });
    std::vector<int32_t> ids;
    for (const Row& row : sorted) ids.push_back(row.id);
    return ids;
  }

  std::vector<Row> rows;
  std::vector<RowRecord*> loaded;  // the rows in load order
};

TEST_F(TextSortOrderTest, OrderIsTheStableDictionaryOrder) {
  EXPECT_EQ(sortedBy("s A"), expected(false, false));
  EXPECT_EQ(sortedBy("s D"), expected(true, false));
  EXPECT_EQ(sortedBy("s A, n A"), expected(false, true));
  EXPECT_EQ(sortedBy("s D, n A"), expected(true, true));
}

}  // namespace
