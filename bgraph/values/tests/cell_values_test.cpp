// Values and the cells of a live report control: values made from cells of
// each column type, values written into cells and read back, the failure
// codes, and a text part taking a column's display format.
#include <gtest/gtest.h>

#include <string>

#include "bgraph/text/display_format_holder.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/datetime_value.h"
#include "bgraph/values/number_value.h"
#include "bgraph/values/string_value.h"
#include "bgraph/values/value_factories.h"
#include "control/api/api_codes.h"
#include "control/api/column_attrs.h"
#include "control/api/tests/api_fixture.h"
#include "format/date_time.h"

namespace {

// Runs the value classes against a live control whose columns each have a different type, numbered
// by these constants. The fixture supplies a pool and one shared text part, and the tests make
// values from cells or directly, move them in and out of cells and delete them before the pool
// goes. The last test takes a column's display format into the shared holder and formats a number
// with it.
constexpr int16_t kC = 1, kN = 2, kDt = 3, kD = 4, kT = 5, kDec = 6;

// The pool and holder are made anew for each test, so a format set on the holder in one test does
// not reach another.
class CellValueTest : public ApiTest {
 protected:
  CellValueTest() : heap(shPoolCreate(0)), holder(shObjectNew<BgrTextPart>(heap, 0)) {}
  ~CellValueTest() override {
    // The holder lives in the pool, so it has to be deleted before the pool is destroyed.
    holder->shObjectDelete(SH_DELETE_FREE);
    shPoolDestroy(heap);
  }

  // The text part serves both as the object the value is made for and as its format holder. A
  // failed EXPECT does not stop the test, so the result can be null.
  BgrValue* fromCell(HWND window, int32_t row, int16_t column) {
    BgrValue* value = nullptr;
    EXPECT_EQ(bgrValueFromCell(holder, holder, window, row, column, &value), 0) << "column " << column;
    return value;
  }

  // The order of these two matters: members are initialised as declared, and the holder is
  // allocated from the heap.
  PoolHeap* heap;
  BgrTextPart* holder;
};

TEST_F(CellValueTest, TheColumnTypeChoosesTheValueClass) {
  HWND window = typedControl();
  struct Case {
    int32_t row;
    int16_t column;
    int16_t type;
  };
  // Row 2 of the character column is included because its text is null, and it must still give a
  // string value.
  for (const Case& c : {Case{1, kC, 1}, Case{2, kC, 1}, Case{1, kN, 2}, Case{1, kDt, 3}, Case{1, kD, 4},
                        Case{1, kT, 5}}) {
    BgrValue* value = fromCell(window, c.row, c.column);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->type(), c.type) << "column " << c.column;
    value->shObjectDelete(SH_DELETE_FREE);
  }

  BgrValue* text = fromCell(window, 1, kC);
  const char* got = nullptr;
  text->getText(&got);
  EXPECT_STREQ(got, "abc");
  text->shObjectDelete(SH_DELETE_FREE);
  BgrValue* nullText = fromCell(window, 2, kC);
  nullText->getText(&got);
  EXPECT_STREQ(got, "") << "a null text reads as the empty text";
  nullText->shObjectDelete(SH_DELETE_FREE);
  BgrValue* number = fromCell(window, 2, kN);
  double read = 0;
  number->getNumber(&read);
  EXPECT_DOUBLE_EQ(read, 100000);
  number->shObjectDelete(SH_DELETE_FREE);
  BgrValue* moment = fromCell(window, 1, kDt);
  DateTimeValue payload{};
  moment->getDateTime(&payload);
  // Months count from 0, so month 1 with day 29 is 29 February.
  EXPECT_EQ(payload.month, 1);
  EXPECT_EQ(payload.day, 29);
  EXPECT_EQ(payload.second, 15);
  moment->shObjectDelete(SH_DELETE_FREE);
}

TEST_F(CellValueTest, CellsThatCannotGiveAValueGiveTheirCodes) {
  HWND window = typedControl();
  BgrValue* value = nullptr;
  // Each of the first three calls spoils one argument: no object gives -1, no window -2 and no
  // place for the result -3. A column that cannot supply graph data, or does not exist, gives -4.
  EXPECT_EQ(bgrValueFromCell(nullptr, holder, window, 1, kC, &value), -1);
  EXPECT_EQ(bgrValueFromCell(holder, holder, 0, 1, kC, &value), -2);
  EXPECT_EQ(bgrValueFromCell(holder, holder, window, 1, kC, nullptr), -3);
  EXPECT_EQ(bgrValueFromCell(holder, holder, window, 1, kDec, &value), -4) << "decimal columns are not graph data";
  EXPECT_EQ(bgrValueFromCell(holder, holder, window, 1, 99, &value), -4);
  // The pointer began as null, so this shows that none of the failing calls stored a value.
  EXPECT_EQ(value, nullptr);
}

TEST_F(CellValueTest, ValuesTravelIntoCellsAndBack) {
  HWND window = typedControl();
  auto* text = shObjectNew<BgrStringValue>(heap, 0, holder, "north");
  // Writes go to row 2 here and to row 1 for the number, while the later reads use the opposite
  // rows, so "abc" and 100000 are the control's own data and not what was just written.
  EXPECT_EQ(text->storeToCell(window, 2, kC), 0);
  EXPECT_EQ(item(window, 2, kC), "north");
  auto* number = shObjectNew<BgrNumberValue>(heap, 0, holder, 7.25);
  EXPECT_EQ(number->storeToCell(window, 1, kN), 0);
  // The local `number` hides the fixture's function of that name, hence `this->`.
  EXPECT_DOUBLE_EQ(this->number(window, 1, kN), 7.25);
  DateTimeValue day{};
  // An hour of kNoTimePart leaves the record with a date only, which suits the date column it is
  // stored in.
  fmtMakeDateTime(&day, 2001, 2, 3, kNoTimePart, 0, 0, 0);
  auto* moment = shObjectNew<BgrDateTimeValue>(heap, 0, holder, &day);
  EXPECT_EQ(moment->storeToCell(window, 1, kD), 0);
  // The value does not check the column type itself; the control's code comes back through
  // storeToCell unchanged.
  EXPECT_EQ(text->storeToCell(window, 1, kN), GF_API_WRONG_TYPE) << "the API's answer";

  EXPECT_EQ(text->loadFromCell(window, 1, kC), 0);
  const char* got = nullptr;
  text->getText(&got);
  EXPECT_STREQ(got, "abc");
  EXPECT_EQ(number->loadFromCell(window, 2, kN), 0);
  EXPECT_DOUBLE_EQ(number->number, 100000);
  // The value held a date until now. Reading a time cell makes it kind 5, and the date cell below
  // brings it back to 4, so the kind is seen to change in both directions.
  EXPECT_EQ(moment->loadFromCell(window, 1, kT), 0);
  EXPECT_EQ(moment->type(), 5) << "the kind follows the record read";
  EXPECT_EQ(moment->payload.hour, 6);
  EXPECT_EQ(moment->loadFromCell(window, 1, kD), 0);
  EXPECT_EQ(moment->type(), 4);
  EXPECT_EQ(moment->payload.year + 1900, 2001);
  for (BgrValue* value : std::initializer_list<BgrValue*>{text, number, moment}) value->shObjectDelete(SH_DELETE_FREE);
}

TEST_F(CellValueTest, ATextPartTakesAColumnsDisplayFormat) {
  HWND window = typedControl();
  ASSERT_EQ(gfApiSetColumnFormat(window, kN, "0.000"), 0);
  const auto windowAndColumn = [window](int16_t column) {
    // The window goes in the high 16 bits and the column in the low 16: window 3 with column 2
    // gives 0x00030002. The cast to uint16_t keeps a negative column from spilling into the window
    // half.
    return (static_cast<uint32_t>(window) << 16) | static_cast<uint16_t>(column);
  };
  EXPECT_EQ(bgrSetFormatFromColumn(windowAndColumn(kN), 2, 1, holder), 0);
  EXPECT_STREQ(holder->displayFormat.text, "0.000");
  EXPECT_EQ(holder->dataType, 2);
  // The holder has data type 2 by now, so the number value shares it, and its "0.000" format gives
  // 2.5 three decimals.
  auto* number = shObjectNew<BgrNumberValue>(heap, 0, holder, 2.5);
  char buffer[32];
  EXPECT_STREQ(number->formatText(buffer, sizeof buffer, 0, nullptr), "2.500");
  number->shObjectDelete(SH_DELETE_FREE);

  EXPECT_EQ(bgrSetFormatFromColumn(windowAndColumn(99), 2, 1, holder), -1);
  // A bare column number leaves the window half zero, which stands for no control.
  EXPECT_EQ(bgrSetFormatFromColumn(static_cast<uint32_t>(kN), 2, 1, holder), -1) << "no control";
  // Both failed calls must leave the format taken earlier in place.
  EXPECT_STREQ(holder->displayFormat.text, "0.000");
}

}  // namespace
