// The edit texts of stored values: canonical texts of every type (which
// typed text reads back into the same value), texts formatted for the edit,
// the current item's text with a code table's null entry, and the small
// questions about the current item.
#include <gtest/gtest.h>

#include <string>

#include "composite/code_table.h"
#include "control/cursor/current_cell.h"
#include "control/edit/edit_slot.h"
#include "control/edit_text/current_item.h"
#include "control/edit_text/item_text.h"
#include "control/edit_text/tests/accept_fixture.h"
#include "format/date_time.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/values/date_time_value.h"

namespace {

// Drives the edit-text functions through the control that the base fixture builds: a test calls
// report(), stores values with accept(), then compares the texts read back with exact strings.
// Texts the functions return belong to the control's pool, so they pass through taken(), which
// copies and frees them. The cases cover the canonical texts, the texts formatted for an edit, and
// what is answered about the current cell with and without a current column.
class ItemTextTest : public AcceptTextTest {
 protected:
  // Takes a pool text of the control and gives it as a string.
  std::string taken(char* text) {
    std::string out = text != nullptr ? text : "<none>";
    shPoolFree(record->heap, text);
    return out;
  }

  ObjectRecord* objectOf(int16_t column) { return record->table->columns[column].object; }
};

DateTimeValue moment(int year, int month, int day, int hour, int minute, int second, uint32_t micro) {
  DateTimeValue value{};
  fmtMakeDateTime(&value, year, month, day, hour, minute, second, static_cast<int32_t>(micro));
  return value;
}

}  // namespace

// Every type's canonical text, and the text accepted back gives the same
// value again.
TEST_F(ItemTextTest, CanonicalTextsOfEveryTypeReadBackIntoTheSameValue) {
  // `typed` is what the user enters and `canonical` what must be read back. They differ where
  // storing changes the value or the text spells out more: 2.345 is kept as 2.35, and 07:05:09
  // gains its six microsecond digits.
  struct Case {
    int16_t column;
    const char* typed;
    const char* canonical;
  };
  const Case cases[] = {
      {kString, "abc", "abc"},
      {kNumber, "1.5", "1.5"},
      {kDateTime, "1999-12-31 23:59:59", "1999-12-31 23:59:59:000000"},
      {kDate, "2024-02-29", "2024-02-29"},
      {kTime, "07:05:09", "07:05:09:000000"},
      {kDecimal, "2.345", "2.35"},
      {kReal, "2.5", "2.5"},
      {kLong, "-42", "-42"},
      {kUnsigned, "4000000000", "4000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    report();
    ASSERT_EQ(accept(c.column, c.typed), 1);
    const std::string canonical = taken(gfRowItemEditText(record, 0, c.column));
    EXPECT_EQ(canonical, c.canonical);
    const std::string before = stored(c.column);
    // The first accept may have been heard as a change, so the record is emptied to leave only
    // what the second accept causes.
    heard.clear();
    EXPECT_EQ(accept(c.column, canonical.c_str()), 1);
    EXPECT_EQ(stored(c.column), before) << "the canonical text is the same value";
    EXPECT_TRUE(codes().empty()) << "so no change is heard";
  }
  // After a new report() the date column has had nothing typed into it, so it reads as null.
  report();
  EXPECT_EQ(taken(gfRowItemEditText(record, 0, kDate)), "") << "null";
  EXPECT_EQ(taken(gfValueToEditText(record, "blob", DATATYPE_BLOB)), "");
}

TEST_F(ItemTextTest, DateTimesFormattedForTheEdit) {
  report();
  const DateTimeValue withMicro = moment(1999, 12, 31, 23, 59, 59, 500);
  const DateTimeValue dateOnly = moment(1999, 12, 31, 0, 0, 0, 0);
  // The expected text comes from formatting the same moment as a date, so the check does not
  // depend on how the default date format looks.
  const std::string date = taken(gfRowFormatValue(record, &dateOnly, DATATYPE_DATE, nullptr));
  EXPECT_EQ(taken(gfRowFormatValue(record, &dateOnly, DATATYPE_DATETIME, objectOf(kDateTime))), date)
      << "a datetime without a time part shows as its date";
  const std::string shown = taken(gfRowFormatValue(record, &withMicro, DATATYPE_DATETIME, objectOf(kDateTime)));
  EXPECT_EQ(shown.substr(shown.size() - 5), ":0005") << shown << ": the microseconds without trailing zeros";
  auto* column = objectAs<ColumnObject>(objectOf(kDateTime));
  // Only the style changes here, which moves the same value from the default datetime format to
  // the six-digit canonical text.
  column->editStyle = EDITSTYLE_EDITMASK;
  EXPECT_EQ(taken(gfRowFormatValue(record, &withMicro, DATATYPE_DATETIME, objectOf(kDateTime))),
            "1999-12-31 23:59:59:000500")
      << "an edit mask reads the canonical text";
  EXPECT_EQ(taken(gfRowFormatValue(record, nullptr, DATATYPE_DATETIME, objectOf(kDateTime))), "");
}

TEST_F(ItemTextTest, TheCurrentItemsTextAndQuestions) {
  report();
  moveTo(kCoded);
  EXPECT_EQ(taken(gfEditItemText(record)), "Y") << "an edit shows the stored data text";
  ASSERT_EQ(accept(kCoded, "null!"), 1);
  moveTo(kCoded);
  EXPECT_EQ(taken(gfEditItemText(record)), "None") << "null shows the code table's null! entry";
  EXPECT_NE(gfCurItemCodeTable(record), nullptr);
  EXPECT_GE(gfCurItemSlot(record), 0) << "the control built an edit slot for the column";
  EXPECT_EQ(gfCurItemSlot(record), gfColumnSlotIndex(objectAs<ColumnObject>(objectOf(kCoded))));
  EXPECT_NE(gfCurItemFont(record), nullptr);
  // The limit is set directly on the column to show that gfCurItemLimit reads it from there.
  objectAs<ColumnObject>(objectOf(kCoded))->editLimit = 5;
  EXPECT_EQ(gfCurItemLimit(record), 5);

  moveTo(kNumber);
  EXPECT_EQ(taken(gfEditItemText(record)), "1");

  // Column -1 leaves no current column: the functions that return pointers then give null and the
  // numeric ones 0. The null text is compared directly, as there is nothing to free.
  gfSetCurrentCell(record, 0, -1, 0);
  EXPECT_EQ(gfEditItemText(record), nullptr) << "no current column";
  EXPECT_EQ(gfCurItemSlot(record), 0);
  EXPECT_EQ(gfCurItemLimit(record), 0);
  EXPECT_EQ(gfCurItemFont(record), nullptr);
}
