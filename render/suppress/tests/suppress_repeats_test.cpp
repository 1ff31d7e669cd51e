// Tests of suppressing repeated values: the list order rule over a small
// table, comparisons by column type (numbers by value, text by lstrcmp,
// timestamps as whole records, blobs always repeating), null transitions
// decided from the two values alone, and the rows that start afresh (the
// first row shown, a group start outside a crosstab).
#include "render/suppress/suppress_repeats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/groups/group_band_record.h"
#include "data/row_records.h"
#include "model/records/group_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/geometry/object_geometry.h"
#include "render/painters/tests/painter_fixture.h"
#include "runtime/memory/pool_heap.h"

namespace {

std::string cell(const std::string& name, int id, int x) {
  return "column(name=" + name + " band=detail id=" + std::to_string(id) + " x=\"" + std::to_string(x) +
         "\" y=\"0\" width=\"50\" height=\"20\")\r\n";
}

class SuppressRepeats : public PainterTest {
 protected:
  // A report whose table has columns `columns` (table column clauses) shown
  // by objects c1, c2 ..., with the DATA rows `data`, suppressing `names`.
  ReportObject* make(const std::string& columns, int count, const std::string& data, const std::string& names,
                     const std::string& extra = "") {
    std::string objects;
    for (int i = 1; i <= count; ++i) objects += cell("c" + std::to_string(i), i, 60 * i);
    ReportObject* r = report("detail(height=20)\r\ntable(" + columns + " retrieve=\"select * from t\")\r\n" + data +
                             objects + "sparse(names=\"" + names + "\")\r\n" + extra);
    if (r != nullptr) r->table->firstRowOnPage = 0;
    return r;
  }

  // The suppressed marks of the list for each row, as "10" strings.
  static std::vector<std::string> marks(ReportObject* r) {
    std::vector<std::string> rows;
    for (int32_t row = 0; row < r->table->primary.count; ++row) {
      tblSuppressRepeats(r, row);
      std::string text;
      for (int16_t i = 0; i < r->sparseObjectCount; ++i) {
        text += (r->sparseObjects[i]->flags & OBJFLAG_SUPPRESSED) != 0 ? '1' : '0';
      }
      rows.push_back(text);
    }
    return rows;
  }
};

const char* const kNumberAndChar =
    "column=(type=number name=a dbname=\"t.a\") column=(type=char(10) name=b dbname=\"t.b\")";

TEST_F(SuppressRepeats, AnObjectRepeatsOnlyWhenEveryObjectBeforeItRepeats) {
  ReportObject* r = make(kNumberAndChar, 2, "data(1, \"x\", 1, \"x\", 1, \"y\", 2, \"y\")\r\n", "c1~tc2");
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->sparseObjectCount, 2);
  EXPECT_EQ(marks(r), (std::vector<std::string>{"00", "11", "10", "00"}));
}

TEST_F(SuppressRepeats, ValuesCompareByTheirColumnType) {
  ReportObject* r = make(kNumberAndChar, 2, "data(1.0, \"abc\", 1.00, \"ABC\")\r\n", "c1~tc2");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(marks(r)[1], "10") << "1.0 equals 1.00; \"abc\" differs from \"ABC\"";
}

TEST_F(SuppressRepeats, NullsRepeatEachOtherAndDifferFromValues) {
  ReportObject* r = make(kNumberAndChar, 2,
                         "data(1, \"x\", null, \"x\", null, \"x\", 5, \"x\", 5, null, 5, null)\r\n", "c1~tc2");
  ASSERT_NE(r, nullptr);
  // A null after a value is shown and so is every later object; two nulls
  // repeat, whatever an earlier call decided.
  EXPECT_EQ(marks(r), (std::vector<std::string>{"00", "00", "11", "00", "10", "11"}));
  tblSuppressRepeats(r, 3);
  tblSuppressRepeats(r, 2);
  EXPECT_NE(r->sparseObjects[0]->flags & OBJFLAG_SUPPRESSED, 0) << "decided from rows 1 and 2 alone";
  tblSuppressRepeats(r, 1);
  tblSuppressRepeats(r, 5);
  EXPECT_NE(r->sparseObjects[1]->flags & OBJFLAG_SUPPRESSED, 0);
}

TEST_F(SuppressRepeats, TimestampsCompareAsWholeRecords) {
  ReportObject* r = make("column=(type=timestamp name=s dbname=\"t.s\")", 1, "data(null, null, null)\r\n", "c1");
  ASSERT_NE(r, nullptr);
  // Records that agree up to a zero byte and differ after it, and full
  // records with no zero byte at all.
  auto stamp = [&](const char* head, char tail) {
    auto* bytes = static_cast<char*>(shPoolAlloc(r->heap, 32, r->allocTag));
    std::memset(bytes, 'Q', 32);
    if (head != nullptr) {
      std::memset(bytes, 0, 32);
      std::strcpy(bytes, head);
    }
    bytes[31] = tail;
    return bytes;
  };
  rowSlot(r->table->primary.rows[0], 1) = stamp("2026", 'a');
  rowSlot(r->table->primary.rows[1], 1) = stamp("2026", 'b');
  rowSlot(r->table->primary.rows[2], 1) = stamp("2026", 'b');
  EXPECT_EQ(marks(r), (std::vector<std::string>{"0", "0", "1"}));
  rowSlot(r->table->primary.rows[1], 1) = stamp(nullptr, 'Q');
  rowSlot(r->table->primary.rows[2], 1) = stamp(nullptr, 'R');
  EXPECT_EQ(marks(r)[2], "0");
}

TEST_F(SuppressRepeats, ABlobAlwaysRepeatsAndOtherKindsFollowTheObjectsBeforeThem) {
  ReportObject* r = make("column=(type=char(5) name=a dbname=\"t.a\") column=(type=blob name=b dbname=\"t.b\")", 2,
                         "data(\"p\", \"p\", \"q\")\r\n",
                         "c1~tc2~tlabel",
                         "text(name=label band=detail x=\"200\" y=\"0\" width=\"40\" height=\"20\" text=\"L\")\r\n");
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->sparseObjectCount, 3);
  int marker = 1;
  rowSlot(r->table->primary.rows[0], 2) = &marker;
  int other = 2;
  rowSlot(r->table->primary.rows[1], 2) = &other;
  EXPECT_EQ(marks(r), (std::vector<std::string>{"000", "111", "000"}));
}

TEST_F(SuppressRepeats, TheFirstRowShownAndAGroupStartShowEverything) {
  ReportObject* r = make(kNumberAndChar, 2, "data(1, \"x\", 1, \"x\", 1, \"x\")\r\n", "c1~tc2");
  ASSERT_NE(r, nullptr);
  r->table->firstRowOnPage = 1;
  EXPECT_EQ(marks(r), (std::vector<std::string>{"00", "00", "11"})) << "the first row of the page";
  r->table->firstRowOnPage = 0;
  GroupRecord group{};
  GroupBandRecord breaks{&group, nullptr};
  auto* view = const_cast<RowViewState*>(gfLayoutRowView(r, 2));
  ASSERT_NE(view, nullptr);
  view->groupBands = &breaks;
  EXPECT_EQ(marks(r)[2], "00") << "a group starts at row 2";
  r->processing = PROCESSING_CROSSTAB;
  EXPECT_EQ(marks(r)[2], "11") << "not in a crosstab";
  view->groupBands = nullptr;
}

TEST_F(SuppressRepeats, ComputedFieldsCompareTheirTextsAndKeepEvalRow) {
  ReportObject* r = make(kNumberAndChar, 2, "data(1, \"x\", 1, \"y\")\r\n", "f",
                         "compute(name=f band=detail x=\"200\" y=\"0\" width=\"40\" height=\"20\" "
                         "expression=\"a * 2\")\r\n");
  ASSERT_NE(r, nullptr);
  r->evalRow = 7;
  tblSuppressRepeats(r, 1);
  EXPECT_NE(r->sparseObjects[0]->flags & OBJFLAG_SUPPRESSED, 0);
  EXPECT_EQ(r->evalRow, 7);
}

}  // namespace
