// Item getters and setters by window handle on a live control: the
// conversion matrix both ways, result codes, null items, cut and allocated
// texts, original values and item status, computed fields, query mode and
// shared rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <variant>

#include "control/api/api_codes.h"
#include "control/api/column_number.h"
#include "control/api/item_getters.h"
#include "control/api/item_setters.h"
#include "control/api/item_status.h"
#include "control/api/tests/api_fixture.h"
#include "data/query/query_mode.h"
#include "data/row_records.h"
#include "data/sharing/share_attach.h"
#include "files/save_as/save_as.h"
#include "model/records/nested_link.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/values/date_time_value.h"

namespace {

// Column numbers count from 1. The control has these nine stored columns and no tenth, as
// BadAddressesGiveTheirCodes expects 10 to be refused.
constexpr int16_t kC = 1, kN = 2, kDt = 3, kD = 4, kT = 5, kDec = 6, kR = 7, kL = 8, kU = 9;

using ItemTest = ApiTest;

// The year is kept as an offset from 1900 and the month from 0, while the day stays as given:
// 2025, 6, 30 becomes year 125, month 5, day 30. Nothing is range-checked, so an argument too
// large for its field is narrowed without notice.
DateTimeValue date(int year, int month, int day, int hour, int minute, int second) {
  DateTimeValue value{};
  value.year = static_cast<int16_t>(year - 1900);
  value.month = static_cast<uint8_t>(month - 1);
  value.day = static_cast<uint8_t>(day);
  value.hour = static_cast<uint8_t>(hour);
  value.minute = static_cast<uint8_t>(minute);
  value.second = static_cast<uint8_t>(second);
  return value;
}

// One table drives the number, length and decimal getters over row 1. The number helper answers
// the value, or 1000000 plus the result code when the getter refuses, so one double can stand for
// both outcomes.
TEST_F(ItemTest, GettersReadEveryStoredTypeOrRefuseIt) {
  HWND window = typedControl();
  // Number getter: every number type widens, the others are the wrong type.
  const struct {
    int16_t column;
    double number;  // or 1000000 + code
    // A text gives its characters, 3 for "abc"; the other types give a fixed size, such as 16 for
    // the decimal and 4 for the real.
    int16_t length;
  } cases[] = {
      {kC, 1000000 + GF_API_WRONG_TYPE, 3}, {kN, 2.5, 8}, {kDt, 1000000 + GF_API_WRONG_TYPE, 12},
      {kD, 1000000 + GF_API_WRONG_TYPE, 12}, {kT, 1000000 + GF_API_WRONG_TYPE, 12}, {kDec, 1.25, 16},
      {kR, 0.5, 4}, {kL, -7, 4}, {kU, 7, 4},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(number(window, 1, c.column), c.number) << c.column;
    EXPECT_EQ(gfApiGetItemLength(window, 1, c.column, 0, 0), c.length) << c.column;
    DEC decimal{};
    const int16_t code = gfApiGetItemDecimal(window, 1, c.column, &decimal, 0, 0);
    // Anything above 900000 is taken as an expected refusal, which leaves room for negative codes
    // under the 1000000 base. A real value added to the table must stay below that limit.
    if (c.number > 900000) {
      EXPECT_EQ(code, GF_API_WRONG_TYPE) << c.column;
    } else {
      // The decimal is checked by turning it back into a double. The values 2.5, 1.25, 0.5, -7 and
      // 7 have exact binary forms, so the round trip loses nothing.
      double back = 0;
      shDecToDouble(&back, &decimal);
      EXPECT_EQ(code, 0);
      EXPECT_DOUBLE_EQ(back, c.number) << c.column;
    }
  }
  // Texts are copied, numbers shown in the default format; dates read whole.
  EXPECT_EQ(item(window, 1, kC), "abc");
  EXPECT_EQ(item(window, 1, kN), "2.5");
  EXPECT_EQ(item(window, 1, kL), "-7");
  EXPECT_EQ(item(window, 1, kU), "7");
  EXPECT_FALSE(item(window, 1, kDt).empty());
  DateTimeValue when{};
  EXPECT_EQ(gfApiGetItemDateTime(window, 1, kD, &when, 0, 0), 0);
  // 124 stands for 2024, since years count from 1900. The hour of a date column reads as
  // kNoTimePart and not as 0, which would mean midnight.
  EXPECT_EQ(when.year, 124);
  EXPECT_EQ(when.hour, kNoTimePart);
  EXPECT_EQ(gfApiGetItemDateTime(window, 1, kN, &when, 0, 0), GF_API_WRONG_TYPE);
  EXPECT_EQ(GFGETITEMTYPE(window, kDec), DATATYPE_DECIMAL);
}

// Each case writes row 1 through the setter of its source type and reads the item back as a number
// before the next case can overwrite it.
TEST_F(ItemTest, SettersConvertIntoEveryStorageType) {
  HWND window = typedControl();
  using Source = std::variant<double, int32_t, uint32_t, float>;
  const struct {
    // The active alternative picks the setter, so the literals in the table need their exact
    // types: a bare 9 would not say whether the long or the unsigned setter is meant.
    Source source;
    int16_t column;
    double stored;  // read back as a number, or 1000000 + the setter's code
  } cases[] = {
      {2.9, kL, 2},           {-2.9, kL, -2},          {2.9, kU, 2},          {2.9, kN, 2.9},
      {2.25, kR, 2.25},       {2.345, kDec, 2.345},    {2.9, kC, 1000000 + GF_API_WRONG_TYPE},
      {2.9, kD, 1000000 + GF_API_WRONG_TYPE},          {int32_t{-5}, kN, -5},  {int32_t{-5}, kDec, -5},
      {int32_t{-5}, kR, -5},  {uint32_t{9}, kL, 9},    {uint32_t{9}, kDec, 9}, {3.75f, kL, 3},
      {-3.75f, kU, 4294967293.0}, {3.75f, kDec, 3.75},   {1e30, kL, 0},
  };
  // Whole-number columns cut toward zero: 2.9 gives 2 and -2.9 gives -2. For the unsigned column
  // -3.75 is cut to -3 and wraps to 4294967296 - 3 = 4294967293. A double that does not fit, 1e30,
  // is stored as 0 with result code 0.
  for (const auto& c : cases) {
    int16_t code = 0;
    // get_if gives null for the alternatives that are not active, so exactly one of the four
    // setters runs in each case.
    if (const auto* d = std::get_if<double>(&c.source)) code = gfApiSetItemNumber(window, 1, c.column, d);
    if (const auto* l = std::get_if<int32_t>(&c.source)) code = gfApiSetItemLong(window, 1, c.column, l);
    if (const auto* u = std::get_if<uint32_t>(&c.source)) code = gfApiSetItemULong(window, 1, c.column, u);
    if (const auto* f = std::get_if<float>(&c.source)) code = gfApiSetItemReal(window, 1, c.column, f);
    // A refused setter is not read back, since the item would still show its earlier value. Codes
    // are whole numbers, so the tolerance of 1e-6 cannot confuse two of them.
    const double read = code == 0 ? number(window, 1, c.column) : 1000000 + code;
    EXPECT_NEAR(read, c.stored, 1e-6) << "column " << c.column << " source " << c.source.index();
  }
  // A decimal source is rounded to the column's places.
  DEC decimal{};
  // 1.006 becomes 1.01, two places. The double 2.345 set in the table above keeps its third place
  // in the same column, so this rounding belongs to the decimal setter.
  shDecFromDouble(&decimal, 1.006);
  EXPECT_EQ(gfApiSetItemDecimal(window, 1, kDec, &decimal), 0);
  EXPECT_DOUBLE_EQ(number(window, 1, kDec), 1.01);
  EXPECT_EQ(gfApiSetItemDecimal(window, 1, kL, &decimal), 0);
  EXPECT_DOUBLE_EQ(number(window, 1, kL), 1);
  // Dates keep no time, times no date; a datetime without a time is midnight.
  DateTimeValue given = date(2025, 6, 30, 9, 8, 7);
  DateTimeValue read{};
  ASSERT_EQ(gfApiSetItemDateTime(window, 1, kD, &given), 0);
  gfApiGetItemDateTime(window, 1, kD, &read, 0, 0);
  EXPECT_EQ(read.hour, kNoTimePart);
  EXPECT_EQ(read.day, 30);
  ASSERT_EQ(gfApiSetItemDateTime(window, 1, kT, &given), 0);
  gfApiGetItemDateTime(window, 1, kT, &read, 0, 0);
  EXPECT_EQ(read.year, kNoDatePart);
  EXPECT_EQ(read.minute, 8);
  // Only the hour is marked as missing; the minute still holds 8. The stored minute must
  // nevertheless be 0, so the marker in the hour voids the whole time part.
  given.hour = kNoTimePart;
  ASSERT_EQ(gfApiSetItemDateTime(window, 1, kDt, &given), 0);
  gfApiGetItemDateTime(window, 1, kDt, &read, 0, 0);
  EXPECT_EQ(read.hour, 0);
  EXPECT_EQ(read.minute, 0);
  EXPECT_EQ(gfApiSetItemDateTime(window, 1, kN, &given), GF_API_WRONG_TYPE);
  // Texts are stored as given, also past the column's declared length.
  EXPECT_EQ(gfApiSetItemString(window, 1, kC, "longer than ten"), 0);
  EXPECT_EQ(item(window, 1, kC), "longer than ten");
  // The text setter does not parse: even "1" is refused for a number column.
  EXPECT_EQ(gfApiSetItemString(window, 1, kN, "1"), GF_API_WRONG_TYPE);
}

TEST_F(ItemTest, ATextLongerThanItsColumnIsCutByFixedWidthFiles) {
  HWND window = typedControl();
  ASSERT_EQ(gfApiSetItemString(window, 1, kC, "longer than ten"), 0);
  const TemporaryDirectory directory;
  // The expected result 2 matches the two rows of the control.
  ASSERT_EQ(gfSaveAs(recordOf(window), directory.file("items.dbf").c_str(), SAVEAS_DBASE3), 2);
  const std::string written = directory.read("items.dbf");
  // "longer tha" is the first 10 characters. Finding it would also succeed in an uncut text, so
  // the next check makes sure that the 11th character is missing.
  EXPECT_NE(written.find("longer tha"), std::string::npos);
  EXPECT_EQ(written.find("longer than"), std::string::npos);
}

TEST_F(ItemTest, ATimestampTextFillsTheFixedBlockRowCopiesRead) {
  HWND window = control(compiled(
      "gridform(processing=1 units=1)\ndetail(height=20)\n"
      "table(column=(type=long name=a dbname=\"t.a\") column=(type=timestamp name=s dbname=\"t.s\"))\n"
      "data(1, null)\n"));
  ASSERT_EQ(gfApiSetItemString(window, 1, 2, "ts"), 0);
  ReportObject* report = recordOf(window);
  // rowSlot takes the column from 1, whereas the rows array is indexed from 0.
  const void* stored = rowSlot(report->table->primary.rows[0], 2);
  ASSERT_NE(stored, nullptr);
  // Copying a row reads rowValueCopySize bytes for a timestamp, however short the text is. A piece
  // sized for "ts" alone would be read past its end, so the setter has to allocate at least that
  // block, while the length getter still answers 2.
  EXPECT_GE(shPoolPieceSize(report->heap, const_cast<void*>(stored)), rowValueCopySize(DATATYPE_TIMESTAMP, stored));
  EXPECT_EQ(item(window, 1, 2), "ts");
  EXPECT_EQ(gfApiGetItemLength(window, 1, 2, 0, 0), 2);
}

// Each case breaks one part of an otherwise good address. Buffer 1 is a valid buffer without rows,
// so it gives the bad-row code, while buffers 3 and -1 are bad arguments.
TEST_F(ItemTest, BadAddressesGiveTheirCodes) {
  HWND window = typedControl();
  // A real window that holds no control, to show that a valid handle alone is not enough.
  HWND other = CreateWindow("static", "", WS_CHILD, 0, 0, 10, 10, parent, 0, 0, nullptr);
  double value = 0;
  char text[8];
  const struct {
    HWND window;
    int32_t row;
    int16_t column;
    int16_t buffer;
    int16_t code;
  } cases[] = {
      {0, 1, kN, 0, GF_API_BAD_ARGUMENT},      {other, 1, kN, 0, GF_API_BAD_ARGUMENT},
      {window, 1, kN, 3, GF_API_BAD_ARGUMENT}, {window, 1, kN, -1, GF_API_BAD_ARGUMENT},
      {window, 0, kN, 0, GF_API_BAD_ROW},      {window, 3, kN, 0, GF_API_BAD_ROW},
      {window, 1, kN, 1, GF_API_BAD_ROW},      {window, 1, 0, 0, GF_API_BAD_COLUMN},
      {window, 1, 10, 0, GF_API_BAD_COLUMN},   {window, 1, 1002, 0, GF_API_BAD_COLUMN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gfApiGetItemNumber(c.window, c.row, c.column, &value, c.buffer, 0), c.code) << c.row << " " << c.column;
    EXPECT_EQ(gfApiGetItemString(c.window, c.row, c.column, text, sizeof text, c.buffer, 0), c.code);
    // For the status getter column 0 means the whole row and is no error, so 99 takes its place to
    // keep the column a bad one.
    EXPECT_EQ(gfApiGetItemStatus(c.window, c.row, c.column == 0 ? 99 : c.column, c.buffer),
              c.code == GF_API_BAD_COLUMN ? GF_API_BAD_COLUMN : c.code);
  }
  EXPECT_EQ(gfApiGetItemNumber(window, 1, kN, nullptr, 0, 0), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiGetItemString(window, 1, kN, text, 0, 0, 0), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiSetItemNumber(window, 0, kN, &value), GF_API_BAD_ROW);
  EXPECT_EQ(gfApiSetItemNumber(window, 1, 0, &value), GF_API_BAD_COLUMN);
  EXPECT_EQ(gfApiSetItemNumber(other, 1, kN, &value), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(GFGETITEMTYPE(window, 0), GF_API_BAD_COLUMN);
  EXPECT_EQ(GFGETITEMTYPE(other, 1), GF_API_BAD_ARGUMENT);
  DestroyWindow(other);
}

TEST_F(ItemTest, ANestedMemberThatCannotBeEnteredIsRefused) {
  HWND window = typedControl();
  HWND outer = typedControl();
  ReportObject* member = recordOf(window);
  // The link names a parent but no object and no parent row, so there is nothing through which the
  // member's rows could be entered.
  NestedLink link{};
  link.parent = recordOf(outer);
  member->nestedLink = &link;
  double value = 0;
  EXPECT_EQ(gfApiGetItemNumber(window, 1, kN, &value, 0, 0), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiSetItemNumber(window, 1, kN, &value), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiGetColumnNumber(window, "n"), GF_API_BAD_ARGUMENT);
  // A refused entry must not leave a count behind, or the member would look as if it were still
  // entered.
  EXPECT_EQ(link.nestCount, 0);
  // The link lives on the stack, so the record has to let go of it before the test returns. The
  // getter then works again, which shows that the link alone caused the refusals.
  member->nestedLink = nullptr;
  EXPECT_EQ(gfApiGetItemNumber(window, 1, kN, &value, 0, 0), 0);
}

TEST_F(ItemTest, NullItemsAndCutTexts) {
  HWND window = typedControl();
  // Starting with "xyz" shows that the getter itself empties the buffer for a null item and does
  // not leave the old text there.
  char text[8] = "xyz";
  EXPECT_EQ(gfApiGetItemString(window, 2, kC, text, sizeof text, 0, 0), GF_API_NULL);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(gfApiGetItemLength(window, 2, kC, 0, 0), GF_API_NULL);
  // A null value pointer sets the item to null. A null number still has its fixed length of 8,
  // while a null text answers the null code for its length.
  ASSERT_EQ(gfApiSetItemNumber(window, 2, kN, nullptr), 0);
  EXPECT_EQ(gfApiGetItemLength(window, 2, kN, 0, 0), 8);
  EXPECT_DOUBLE_EQ(number(window, 2, kN), 1000000 + GF_API_NULL);
  // A buffer no larger than the text cuts it to length - 1 characters.
  EXPECT_EQ(gfApiGetItemString(window, 1, kC, text, 3, 0, 0), 0);
  EXPECT_STREQ(text, "ab");
  // With a size of 1 there is room for the terminator alone, and the call still succeeds.
  EXPECT_EQ(gfApiGetItemString(window, 1, kC, text, 1, 0, 0), 0);
  EXPECT_STREQ(text, "");
}

TEST_F(ItemTest, AllocatingGetterSizesTheTextItReturns) {
  HWND window = typedControl();
  ReportObject* report = recordOf(window);
  PoolHeap* heap = report->heap;
  const AllocMark tag = report->allocTag;
  char* text = nullptr;
  int16_t length = 0;
  EXPECT_EQ(gfApiGetItemStringAlloc(window, 2, kN, &text, 0, 0, 0, &length, heap, tag), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "100000");
  // The length counts the terminator: six digits and one zero byte. The piece must hold at least
  // as much.
  EXPECT_EQ(length, 7);
  EXPECT_GE(shPoolPieceSize(heap, text), 7u);
  // The text belongs to the caller, who gives it back to the heap that was passed in.
  shPoolFree(heap, text);
  // Without a heap nothing is copied; a null item gives a null pointer.
  char kept[4] = "kpt";
  text = kept;
  EXPECT_EQ(gfApiGetItemStringAlloc(window, 1, kC, &text, 0, 0, 0, &length, nullptr, 0), 0);
  EXPECT_STREQ(kept, "kpt");
  EXPECT_EQ(gfApiGetItemStringAlloc(window, 2, kC, &text, 0, 0, 0, &length, heap, tag), GF_API_NULL);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(gfApiGetItemStringAlloc(window, 1, kC, nullptr, 0, 0, 0, &length, heap, tag), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiGetItemStringAlloc(window, 1, kC, &text, -1, 0, 0, &length, heap, tag), GF_API_BAD_ARGUMENT);
}

TEST_F(ItemTest, OriginalValuesAndItemStatusFollowTheSettersAndStatusChanges) {
  HWND window = typedControl();
  EXPECT_EQ(gfApiGetItemStatus(window, 1, 0, 0), GF_ITEM_NOT_MODIFIED);
  const double first = 10;
  const double second = 20;
  gfApiSetItemNumber(window, 1, kN, &first);
  // The second change must not replace the saved original: reading the original afterwards gives
  // 2.5 and not 10.
  gfApiSetItemNumber(window, 1, kN, &second);
  EXPECT_DOUBLE_EQ(number(window, 1, kN), 20);
  EXPECT_DOUBLE_EQ(number(window, 1, kN, 1), 2.5);  // the value before the first change
  EXPECT_EQ(gfApiGetItemStatus(window, 1, 0, 0), GF_ITEM_MODIFIED);
  // An item's status is just 1 or 0; the four row statuses apply to column 0.
  EXPECT_EQ(gfApiGetItemStatus(window, 1, kN, 0), 1);
  EXPECT_EQ(gfApiGetItemStatus(window, 1, kL, 0), 0);
  // Marking one item modified saves its current value as its original.
  EXPECT_EQ(gfApiSetItemStatus(window, 1, kL, 0, 1), 0);
  EXPECT_EQ(gfApiGetItemStatus(window, 1, kL, 0), 1);
  const int32_t changed = 99;
  gfApiSetItemLong(window, 1, kL, &changed);
  EXPECT_DOUBLE_EQ(number(window, 1, kL, 1), -7);
  // Dropping one item's original keeps the row modified while another has one.
  EXPECT_EQ(gfApiSetItemStatus(window, 1, kL, 0, 0), 0);
  EXPECT_EQ(gfApiGetItemStatus(window, 1, kL, 0), 0);
  // Without a saved original the original getter falls back to the current value, here 99.
  EXPECT_DOUBLE_EQ(number(window, 1, kL, 1), 99);
  EXPECT_EQ(gfApiGetItemStatus(window, 1, 0, 0), GF_ITEM_MODIFIED);
  // The row made not modified: the originals go, the current values stay.
  EXPECT_EQ(gfApiSetItemStatus(window, 1, 0, 0, GF_ITEM_NOT_MODIFIED), 0);
  EXPECT_DOUBLE_EQ(number(window, 1, kN, 1), 20);
  EXPECT_EQ(gfApiGetItemStatus(window, 1, kN, 0), 0);
  EXPECT_EQ(gfApiGetItemStatus(window, 1, 0, 0), GF_ITEM_NOT_MODIFIED);
  // Row statuses: modified sets the key-changed bit too, new clears it.
  const RowStatus* status = recordOf(window)->table->primary.rows[0]->status;
  EXPECT_EQ(gfApiSetItemStatus(window, 1, 0, 0, GF_ITEM_MODIFIED), 0);
  EXPECT_EQ(status->flags & (ROWFLAG_MODIFIED | ROWFLAG_KEY_CHANGED), ROWFLAG_MODIFIED | ROWFLAG_KEY_CHANGED);
  EXPECT_EQ(gfApiSetItemStatus(window, 1, 0, 0, GF_ITEM_NEW_MODIFIED), 0);
  EXPECT_EQ(status->flags & (ROWFLAG_NEW | ROWFLAG_MODIFIED | ROWFLAG_KEY_CHANGED), ROWFLAG_NEW | ROWFLAG_MODIFIED);
  EXPECT_EQ(gfApiGetItemStatus(window, 1, 0, 0), GF_ITEM_NEW_MODIFIED);
  // An item of a new row counts as modified when it holds a value.
  EXPECT_EQ(gfApiGetItemStatus(window, 1, kC, 0), 1);
  // Setting the row to new still reads back as new modified, in keeping with the rule above that a
  // held value counts as modified.
  EXPECT_EQ(gfApiSetItemStatus(window, 1, 0, 0, GF_ITEM_NEW), 0);
  EXPECT_EQ(gfApiGetItemStatus(window, 1, 0, 0), GF_ITEM_NEW_MODIFIED);
  EXPECT_EQ(gfApiSetItemStatus(window, 1, 0, 0, 4), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiSetItemStatus(window, 1, kN, 0, 2), GF_API_BAD_ARGUMENT);
}

TEST_F(ItemTest, NextModifiedWalksTheModifiedRows) {
  HWND window = typedControl();
  EXPECT_EQ(gfApiGetNextModified(window, 0, 0), 0);
  const int32_t value = 1;
  gfApiSetItemLong(window, 2, kL, &value);
  EXPECT_EQ(gfApiGetNextModified(window, 0, 0), 2);
  // Row 1 is changed after row 2 but found first, so the walk goes by row number. The start row is
  // not searched itself: feeding each result back in gives 0, 1, 2 and then 0 for the end.
  gfApiSetItemLong(window, 1, kL, &value);
  EXPECT_EQ(gfApiGetNextModified(window, 0, 0), 1);
  EXPECT_EQ(gfApiGetNextModified(window, 1, 0), 2);
  EXPECT_EQ(gfApiGetNextModified(window, 2, 0), 0);
  EXPECT_EQ(gfApiGetNextModified(window, 0, 1), 0);
  EXPECT_EQ(gfApiGetNextModified(window, -1, 0), GF_API_BAD_ARGUMENT);
  EXPECT_EQ(gfApiGetNextModified(window, 0, 3), GF_API_BAD_ARGUMENT);
}

TEST_F(ItemTest, ComputedFieldsAreReachedFromId1001) {
  HWND window = typedControl();
  EXPECT_EQ(GFGETITEMTYPE(window, 1001), GF_API_BAD_COLUMN);  // not looked up yet
  // Looking the name up is what makes the id usable; the same id was refused just before. The
  // lookup ignores case.
  const int16_t id = gfApiGetColumnNumber(window, "Twice");
  ASSERT_EQ(id, 1001);
  EXPECT_EQ(gfApiGetColumnNumber(window, "twice"), 1001);
  EXPECT_DOUBLE_EQ(number(window, 1, id), 5);
  EXPECT_DOUBLE_EQ(number(window, 2, id), 200000);
  EXPECT_EQ(item(window, 2, id), "200000");
  EXPECT_EQ(GFGETITEMTYPE(window, id), 2);
  EXPECT_GT(gfApiGetItemLength(window, 1, id, 0, 0), 0);
  DateTimeValue when{};
  // A computed number asked for as a datetime answers the null code, whereas a stored number gives
  // the wrong-type code.
  EXPECT_EQ(gfApiGetItemDateTime(window, 1, id, &when, 0, 0), GF_API_NULL);
  EXPECT_EQ(number(window, 3, id), 1000000 + GF_API_BAD_ROW);
}

TEST_F(ItemTest, QueryModeIsLeftForTheCallAndEnteredAgain) {
  HWND window = typedControl();
  ReportObject* report = recordOf(window);
  // The swap is a toggle: this call turns query mode on and the one at the end turns it off.
  ASSERT_EQ(gfQueryModeSwap(report, 0), 1);
  ASSERT_NE(report->stateFlags & STATE_QUERY_MODE, 0u);
  EXPECT_EQ(item(window, 1, kC), "abc");
  EXPECT_DOUBLE_EQ(number(window, 1, kN), 2.5);
  EXPECT_EQ(item(window, 9, kC), "code -1");
  const double value = 4;
  EXPECT_EQ(gfApiSetItemNumber(window, 1, kN, &value), 0);
  EXPECT_EQ(gfApiSetItemNumber(window, 9, kN, &value), GF_API_BAD_ROW);
  // The preceding setter failed on row 9, so query mode must be entered again on the error path as
  // well.
  EXPECT_NE(report->stateFlags & STATE_QUERY_MODE, 0u);
  EXPECT_EQ(gfApiGetNextModified(window, 0, 0), GF_API_BAD_ARGUMENT);
  ASSERT_EQ(gfQueryModeSwap(report, 0), 1);
  // Out of query mode the 4 is found in the data row, so the setter wrote there and not into the
  // criteria.
  EXPECT_DOUBLE_EQ(number(window, 1, kN), 4);
}

TEST_F(ItemTest, ASecondaryPassesSettersToTheRowsOwner) {
  HWND owner = typedControl();
  HWND viewer = typedControl();
  ASSERT_EQ(shareData(owner, viewer), 0);
  const double value = 42;
  EXPECT_EQ(gfApiSetItemNumber(viewer, 1, kN, &value), 0);
  EXPECT_DOUBLE_EQ(number(owner, 1, kN), 42);
  EXPECT_DOUBLE_EQ(number(viewer, 1, kN), 42);
  // The setter above went to the owner's row, so its status is changed through the viewer too and
  // read from the owner.
  EXPECT_EQ(gfApiSetItemStatus(viewer, 1, 0, 0, GF_ITEM_NOT_MODIFIED), 0);
  EXPECT_EQ(gfApiGetItemStatus(owner, 1, 0, 0), GF_ITEM_NOT_MODIFIED);
}

TEST_F(ItemTest, BlobColumnsAreOutOfReach) {
  HWND window = control(compiled(
      "gridform(processing=1 units=1)\ndetail(height=20)\n"
      "table(column=(type=long name=a dbname=\"t.a\") column=(type=blob name=p dbname=\"t.p\"))\n"
      "data(1)\n"));
  // One value makes a whole row, as the blob column takes none from the data. With the row known
  // to exist, the refusals below come from the column.
  ASSERT_EQ(recordOf(window)->table->primary.count, 1);
  char text[8];
  EXPECT_EQ(GFGETITEMTYPE(window, 2), DATATYPE_BLOB);
  EXPECT_EQ(gfApiGetItemLength(window, 1, 2, 0, 0), GF_API_BAD_COLUMN);
  EXPECT_EQ(gfApiGetItemString(window, 1, 2, text, sizeof text, 0, 0), GF_API_WRONG_TYPE);
}

}  // namespace
