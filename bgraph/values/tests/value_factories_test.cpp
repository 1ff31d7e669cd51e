// Values from typed data: the class each type code gives, the value it
// holds, every failure code, and that the caller's date record is read, not
// marked.
#include <gtest/gtest.h>

#include <cstring>

#include "bgraph/values/tests/value_fixture.h"
#include "bgraph/values/value_factories.h"
#include "runtime/decimal/decimal_convert.h"

namespace {

// Clears the datum before setting its type, so the flags start at 0 and the caller fills in just
// the member that belongs to the type.
BgrTypedData held(uint16_t type) {
  BgrTypedData datum{};
  datum.type = type;
  return datum;
}

// Stores the address only, so the object pointed to must outlive the datum. With nullptr it makes
// the datum the failure table needs: a type read through a pointer that has none.
BgrTypedData pointing(uint16_t type, const void* pointer) {
  BgrTypedData datum = held(type);
  datum.datum.pointer = pointer;
  return datum;
}

// Numbers of different widths all become number values, type 2. The fractions used, 12.5, 1.25 and
// 0.5, are exact in binary, so no rounding blurs the comparison.
TEST_F(ValueTest, TypedDataGiveNumbersTextsAndDates) {
  const double twelve = 12.5;
  DEC decimal{};
  shDecFromDouble(&decimal, 1.25);
  BgrTypedData shortDatum = held(BGR_DATUM_SHORT);
  shortDatum.datum.shortValue = -5;
  BgrTypedData longDatum = held(BGR_DATUM_LONG);
  // Needs more than 16 bits, so reading it as a short would give another number.
  longDatum.datum.longValue = -70000;
  BgrTypedData realDatum = held(BGR_DATUM_REAL);
  realDatum.datum.realValue = 0.5f;
  BgrTypedData ushortDatum = held(BGR_DATUM_USHORT);
  // The same 16 bits read as a signed short would be -1.
  ushortDatum.datum.ushortValue = 65535;
  BgrTypedData ulongDatum = held(BGR_DATUM_ULONG);
  // Above 2147483647, so a signed 32-bit reading would turn it into -294967296.
  ulongDatum.datum.ulongValue = 4000000000u;
  struct Case {
    BgrTypedData datum;
    double number;
  };
  const Case numbers[] = {
      {shortDatum, -5},
      {longDatum, -70000},
      {realDatum, 0.5},
      {ushortDatum, 65535},
      {ulongDatum, 4000000000.0},
      {pointing(BGR_DATUM_DOUBLE, &twelve), 12.5},
      {pointing(BGR_DATUM_DECIMAL, &decimal), 1.25},
  };
  for (const Case& c : numbers) {
    BgrValue* value = nullptr;
    // ASSERT, because the lines below use the value and it is null if the call failed.
    ASSERT_EQ(bgrValueFromData(holder, holder, &c.datum, &value), 0) << c.datum.type;
    EXPECT_EQ(value->type(), 2) << c.datum.type;
    double number = 0;
    value->getNumber(&number);
    EXPECT_DOUBLE_EQ(number, c.number) << c.datum.type;
    value->shObjectDelete(SH_DELETE_FREE);
  }

  BgrValue* value = nullptr;
  const BgrTypedData textDatum = pointing(BGR_DATUM_TEXT, "north");
  ASSERT_EQ(bgrValueFromData(holder, holder, &textDatum, &value), 0);
  const char* text = nullptr;
  EXPECT_EQ(value->getText(&text), 0);
  EXPECT_STREQ(text, "north");
  value->shObjectDelete(SH_DELETE_FREE);

  struct DateCase {
    uint16_t type;
    int16_t kind;
  };
  // One record with both a date and a time goes in under three type codes; the code, not the
  // record, decides the kind that comes out.
  for (const DateCase& c : {DateCase{BGR_DATUM_DATE, 4}, DateCase{BGR_DATUM_TIME, 5}, DateCase{BGR_DATUM_DATETIME, 3}}) {
    const DateTimeValue moment = date(2024, 2, 29, 13, 14, 15);
    const BgrTypedData datum = pointing(c.type, &moment);
    ASSERT_EQ(bgrValueFromData(holder, holder, &datum, &value), 0) << c.type;
    EXPECT_EQ(value->type(), c.kind) << c.type;
    DateTimeValue payload{};
    value->getDateTime(&payload);
    // The day is carried over for a time as well, and the minute below for a plain date: taking a
    // part away does not clear its smaller fields.
    EXPECT_EQ(payload.day, c.kind == 5 ? moment.day : 29) << c.type;
    EXPECT_EQ(payload.minute, 14) << c.type;
    const DateTimeValue unchanged = date(2024, 2, 29, 13, 14, 15);
    // A second record from the same arguments serves as the reference, so a part taken away in the
    // caller's record instead of the value's own would show here.
    EXPECT_EQ(std::memcmp(&moment, &unchanged, sizeof moment), 0) << "the caller's record stays, type " << c.type;
    value->shObjectDelete(SH_DELETE_FREE);
  }
}

// Each row breaks one thing. The first three pass a datum that would otherwise be read, and the
// null flag is set on a long, which needs no pointer, so the code can only come from the fault
// named in the row.
TEST_F(ValueTest, TypedDataThatCannotBeReadGiveTheirCodes) {
  BgrTypedData nullDatum = held(BGR_DATUM_LONG);
  nullDatum.flags = BGR_DATUM_NULL;
  const BgrTypedData longDatum = held(BGR_DATUM_LONG);
  struct Case {
    const char* what;
    const ShObject* owner;
    BgrTypedData datum;
    // The row holds its datum by value and cannot express a missing one, so these two flags make
    // the call pass nullptr instead.
    bool noDatum;
    bool noOut;
    int code;
  };
  const Case cases[] = {
      {"no owner", nullptr, longDatum, false, false, -1},
      {"no datum", holder, longDatum, true, false, -2},
      {"no result", holder, longDatum, false, true, -3},
      {"a null datum", holder, nullDatum, false, false, -4},
      {"double", holder, pointing(BGR_DATUM_DOUBLE, nullptr), false, false, -5},
      {"text", holder, pointing(BGR_DATUM_TEXT, nullptr), false, false, -7},
      {"date", holder, pointing(BGR_DATUM_DATE, nullptr), false, false, -9},
      {"time", holder, pointing(BGR_DATUM_TIME, nullptr), false, false, -10},
      {"datetime", holder, pointing(BGR_DATUM_DATETIME, nullptr), false, false, -11},
      {"type 7", holder, held(7), false, false, -14},
      {"type 11", holder, held(11), false, false, -14},
      {"decimal", holder, pointing(BGR_DATUM_DECIMAL, nullptr), false, false, -15},
  };
  for (const Case& c : cases) {
    BgrValue* value = nullptr;
    EXPECT_EQ(bgrValueFromData(c.owner, holder, c.noDatum ? nullptr : &c.datum, c.noOut ? nullptr : &value), c.code)
        << c.what;
    // A failed call leaves the result null, so there is nothing for the caller to delete.
    EXPECT_EQ(value, nullptr) << c.what;
  }
}

}  // namespace
