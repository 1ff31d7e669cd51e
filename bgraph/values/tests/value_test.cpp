// The three value classes: guessing from text, comparing across types and
// kinds, texts with and without display formats, setting from text, and
// clones with holders that fit their type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "bgraph/text/display_format_holder.h"
#include "bgraph/values/number_value.h"
#include "bgraph/values/string_value.h"
#include "bgraph/values/tests/value_fixture.h"
#include "bgraph/values/value_factories.h"

namespace {

// With 0 wanted, the text is tried as each class in turn, and a string takes whatever is left.
// With a type wanted, a text that does not fit fails with -1 instead of falling through to a
// string.
TEST_F(ValueTest, GuessingFromTextTriesDatesThenNumbersThenStrings) {
  struct Case {
    // 0 leaves the choice to the text. 3 and 5 ask for a date/time, 2 for a number and 1 for a
    // string; 7, which is no type code, gives a string too.
    int16_t wanted;
    const char* text;
    int result;
    int16_t type;
    // Null where the display text is not checked.
    const char* shown;  // through the value's default format
  };
  // An empty text counts as the number 0, not as an empty string. "1e999" is too large for a
  // double, so it fails when a number is wanted but becomes a string when the choice is free.
  const Case cases[] = {
      {0, "12:30", 0, 5, nullptr},
      {0, "12.5", 0, 2, nullptr},
      {0, "12", 0, 2, nullptr},  // a time to the parser, but without a colon
      {0, "abc", 0, 1, "abc"},
      {0, "", 0, 2, "0"},
      {2, "", 0, 2, "0"},
      {0, "1/2/2000", 0, 4, nullptr},
      {3, "1/2/2000", 0, 4, nullptr},  // the text decides the kind
      {0, "1/2/2000 10:20", 0, 3, nullptr},
      {3, "abc", -1, 0, nullptr},
      {5, "12.5", -1, 0, nullptr},
      {2, "abc", -1, 0, nullptr},
      {2, "1e999", -1, 0, nullptr},
      {0, "1e999", 0, 1, "1e999"},
      {1, "12:30", 0, 1, "12:30"},
      {7, "12", 0, 1, "12"},
  };
  for (const Case& c : cases) {
    BgrValue* value = nullptr;
    ASSERT_EQ(bgrValueFromText(holder, holder, c.text, &value, c.wanted), c.result) << c.wanted << " " << c.text;
    // Rows that expect a failure have no value to inspect or delete; their type 0 is only a
    // filler.
    if (c.result != 0) continue;
    EXPECT_EQ(value->type(), c.type) << c.wanted << " " << c.text;
    if (c.shown) {
      EXPECT_EQ(text(value), c.shown) << c.wanted << " " << c.text;
    }
    value->shObjectDelete(SH_DELETE_FREE);
  }
  BgrValue* value = nullptr;
  // The owner, the text and the result pointer are all required; leaving out any one gives the
  // same -1.
  EXPECT_EQ(bgrValueFromText(nullptr, holder, "1", &value, 0), -1);
  EXPECT_EQ(bgrValueFromText(holder, holder, nullptr, &value, 0), -1);
  EXPECT_EQ(bgrValueFromText(holder, holder, "1", nullptr, 0), -1);
}

// Several values may share one holder, so a value that needs another format must not change it in
// place. It takes a holder of its own and marks that with ownsFormat, while a value that fits
// keeps the shared one.
TEST_F(ValueTest, ATimeGetsTheTimeFormatInAHolderOfItsOwn) {
  // Type 3 fits dates and times, so it is the need for the time format, not a wrong type, that
  // makes the first value take its own holder.
  ASSERT_EQ(bgrSetDisplayFormat("[General]", 3, 1, holder), 0);
  BgrValue* value = nullptr;
  ASSERT_EQ(bgrValueFromText(holder, holder, "12:30", &value, 0), 0);
  EXPECT_EQ(value->type(), 5);
  ASSERT_NE(value->format, holder);
  EXPECT_EQ(value->ownsFormat, 1);
  EXPECT_EQ(formatTextOf(value->format), "[TIME]");
  EXPECT_EQ(value->format->dataType, 5);
  EXPECT_EQ(formatTextOf(holder), "[General]") << "the shared holder stays as it was";
  EXPECT_EQ(holder->dataType, 3);
  EXPECT_EQ(text(value), "12:30:00");

  BgrValue* moment = nullptr;
  ASSERT_EQ(bgrValueFromText(holder, holder, "1/2/2000 10:20", &moment, 0), 0);
  EXPECT_EQ(moment->format, holder) << "a holder that fits stays shared";
  // With 0 here, deleting the value must leave the holder standing; the fixture still uses it and
  // deletes it in TearDown.
  EXPECT_EQ(moment->ownsFormat, 0);
  moment->shObjectDelete(SH_DELETE_FREE);

  // Back to a date: [TIME] gives way to [General] again.
  DateTimeValue day = date(2000, 1, 2);
  // The same object changes its kind from 5 to 4, and its format has to follow, or the date would
  // be shown through a time format.
  ASSERT_EQ(value->setDateTime(&day), 0);
  EXPECT_EQ(value->type(), 4);
  EXPECT_EQ(formatTextOf(value->format), "[General]");
  value->shObjectDelete(SH_DELETE_FREE);
}

// iDate 0 means month, day, year; 1 means day, month, year; 2 means year, month, day. The same
// text is therefore 2 January under 0 and 1 February under 1.
TEST_F(ValueTest, TheDateOrderOfWinIniDecidesTheFields) {
  struct Case {
    int iDate;
    const char* text;
    int year, month, day;
  };
  const Case cases[] = {
      {0, "1/2/2000", 2000, 1, 2},
      {1, "1/2/2000", 2000, 2, 1},
      {2, "2000/1/2", 2000, 1, 2},
  };
  for (const Case& c : cases) {
    // The setting has to be in place before the text is parsed, since the order of the fields is
    // decided there.
    useIntl("iDate=" + std::to_string(c.iDate) + "\r\n");
    BgrValue* value = nullptr;
    ASSERT_EQ(bgrValueFromText(holder, holder, c.text, &value, 0), 0) << c.iDate;
    DateTimeValue payload{};
    ASSERT_EQ(value->getDateTime(&payload), 0);
    // The record counts years from 1900 and months from 0, but days from 1: 2 January 2000 is
    // stored as 100, 0, 2.
    EXPECT_EQ(payload.year + 1900, c.year) << c.iDate;
    EXPECT_EQ(payload.month + 1, c.month) << c.iDate;
    EXPECT_EQ(payload.day, c.day) << c.iDate;
    value->shObjectDelete(SH_DELETE_FREE);
  }
}

// Types order by their numbers (string, number, date and time, date, time),
// a NaN comes after every number, and a date/time without parts before one
// with them; every pair answers opposite ways and the order is transitive,
// so sorting by it is safe.
TEST_F(ValueTest, ValuesCompareInOneTotalOrderAcrossTypesAndKinds) {
  auto* one = shObjectNew<BgrNumberValue>(heap, tag, holder, 1.0);
  auto* two = shObjectNew<BgrNumberValue>(heap, tag, holder, 2.0);
  auto* notANumber = shObjectNew<BgrNumberValue>(heap, tag, holder, std::nan(""));
  auto* a = shObjectNew<BgrStringValue>(heap, tag, holder, "a");
  auto* b = shObjectNew<BgrStringValue>(heap, tag, holder, "b");
  // Made without a text; it has to sort before "a".
  auto* empty = shObjectNew<BgrStringValue>(heap, tag, holder);
  BgrDateTimeValue* day = dateTimeValue(date(2000, 3, 4));
  BgrDateTimeValue* sameDay = dateTimeValue(date(2000, 3, 4));
  BgrDateTimeValue* nextDay = dateTimeValue(date(2000, 3, 5));
  BgrDateTimeValue* dayAtNoon = dateTimeValue(date(2000, 3, 4, 12, 0, 0, 0));
  // One microsecond later than noon, so the comparison must reach the smallest field to tell the
  // two apart.
  BgrDateTimeValue* dayAtNoonLater = dateTimeValue(date(2000, 3, 4, 12, 0, 0, 1));
  BgrDateTimeValue* neither = dateTimeValue(bgrDateTimeWithoutParts());
  BgrDateTimeValue* ten = dateTimeValue(time(10, 0));
  BgrDateTimeValue* eleven = dateTimeValue(time(11, 0));
  struct Case {
    BgrValue* left;
    BgrValue* right;
    int expected;
  };
  // The type decides before the content does. A plain day, type 4, comes after noon of that same
  // day, type 3, and 10:00 without a date, type 5, comes after both.
  const Case cases[] = {
      {one, two, -1},          {two, one, 1},           {one, one, 0},
      {notANumber, one, 1},    {one, notANumber, -1},   {one, a, 1},
      {a, one, -1},            {a, b, -1},              {b, a, 1},
      {empty, a, -1},          {a, empty, 1},           {day, sameDay, 0},
      {day, nextDay, -1},      {nextDay, day, 1},       {day, dayAtNoon, 1},
      {dayAtNoon, day, -1},    {dayAtNoon, dayAtNoonLater, -1}, {dayAtNoonLater, dayAtNoon, 1},
      {neither, dayAtNoon, -1}, {neither, neither, 0},  {notANumber, notANumber, 0},
      {ten, eleven, -1},       {eleven, ten, 1},        {ten, day, 1},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].left->compare(cases[i].right), cases[i].expected) << "case " << i;
  // Holds all the values made above, because the last loop of the test deletes through this list.
  // Ties such as day and sameDay are in it on purpose, so that equal values are tried in the order
  // checks too.
  const std::vector<BgrValue*> all{one, two, notANumber, a, b, empty, day, sameDay, nextDay,
                                   dayAtNoon, dayAtNoonLater, neither, ten, eleven};
  for (size_t i = 0; i < all.size(); ++i) {
    for (size_t j = 0; j < all.size(); ++j) {
      const int forward = all[i]->compare(all[j]);
      // When i equals j, only 0 satisfies this, so a value must equal itself, the NaN included.
      EXPECT_EQ(forward, -all[j]->compare(all[i])) << i << " against " << j;
      for (size_t k = 0; k < all.size(); ++k) {
        // Using <= rather than < also covers ties: values equal to each other must stand on the
        // same side of any third one.
        if (forward <= 0 && all[j]->compare(all[k]) <= 0) {
          EXPECT_LE(all[i]->compare(all[k]), 0) << i << " <= " << j << " <= " << k;
        }
      }
    }
  }
  for (BgrValue* value : all) value->shObjectDelete(SH_DELETE_FREE);
}

// The expected numbers follow from adding 0.5 and then cutting off the fraction: 1234.5 becomes
// 1235, -2.7 becomes -2.2 and shows as -2, and -0.7 becomes -0.2 and shows as 0 without a sign.
// 1e20 is beyond a 64-bit integer and must still print in full.
TEST_F(ValueTest, WithoutACompiledFormatValuesShowPlainTexts) {
  struct Case {
    double number;
    const char* shown;
  };
  const Case cases[] = {{1234.5, "1235"}, {-2.7, "-2"}, {-0.7, "0"}, {0.49, "0"}, {1e20, "100000000000000000000"}};
  for (const Case& c : cases) {
    auto* value = shObjectNew<BgrNumberValue>(heap, tag, holder, c.number);
    breakFormat(value->format);
    EXPECT_EQ(text(value), c.shown) << c.number;
    value->shObjectDelete(SH_DELETE_FREE);
  }

  BgrDateTimeValue* moment = dateTimeValue(date(1999, 10, 15, 10, 0, 59, 600000));
  breakFormat(bgrValueFormat(moment));
  // The plain form does not pad the minute, so 10:00 shows as 10:0, while the microseconds take
  // six digits.
  EXPECT_EQ(text(moment), "1999/10/15 10:0 59.600000");
  moment->shObjectDelete(SH_DELETE_FREE);

  auto* words = shObjectNew<BgrStringValue>(heap, tag, holder, "several words");
  breakFormat(bgrValueFormat(words));
  // Starts at a value other than 0, so the check below proves that the call wrote the colour.
  COLORREF colour = 99;
  // Room for seven characters and the terminator, which cuts "several words" after its first word.
  char buffer[8];
  EXPECT_STREQ(words->formatText(buffer, sizeof buffer, 0, &colour), "several");
  EXPECT_EQ(colour, 0u);
  words->shObjectDelete(SH_DELETE_FREE);
}

TEST_F(ValueTest, DisplayFormatsShapeTheTextAndGiveTheirColour) {
  auto* value = shObjectNew<BgrNumberValue>(heap, tag, holder, -1234.5);
  // The part after the semicolon is for negative numbers. It brings its own parentheses, so no
  // minus sign is shown, and its colour.
  ASSERT_EQ(bgrValueSetFormat("0.00;[RED](0.00)", 1, value), 0);
  COLORREF colour = 0;
  char buffer[32];
  EXPECT_STREQ(value->formatText(buffer, sizeof buffer, 0, &colour), "(1234.50)");
  EXPECT_EQ(colour, RGB(255, 0, 0));
  char small[4];
  EXPECT_STREQ(value->formatText(small, sizeof small, 0, nullptr), "(12") << "size - 1 characters at most";
  value->shObjectDelete(SH_DELETE_FREE);

  auto* words = shObjectNew<BgrStringValue>(heap, tag, holder, "abc");
  ASSERT_EQ(bgrValueSetFormat("(@@@)", 1, words), 0);
  EXPECT_EQ(text(words), "(abc)");
  words->shObjectDelete(SH_DELETE_FREE);
}

// The codes tell the causes apart: -1 for no text, -2 for a text that is not wholly a number, such
// as "3x", and -3 for one too large for a double. An empty text succeeds and sets 0.
TEST_F(ValueTest, SettingFromTextKeepsTheClassAndReportsWhatFailed) {
  auto* number = shObjectNew<BgrNumberValue>(heap, tag, holder, 5.0);
  struct Case {
    const char* text;
    int result;
    double after;
  };
  const Case cases[] = {{"2.5", 0, 2.5}, {"", 0, 0}, {"3x", -2, 0}, {"x", -2, 0}, {"1e999", -3, 0}, {nullptr, -1, 0}};
  for (const Case& c : cases) {
    // Set back before each row, so a failed row can be seen to leave the 5; `after` counts only
    // where the result is 0.
    number->number = 5;
    EXPECT_EQ(number->setFromText(c.text), c.result) << (c.text ? c.text : "(null)");
    EXPECT_DOUBLE_EQ(number->number, c.result == 0 ? c.after : 5) << (c.text ? c.text : "(null)");
  }
  number->shObjectDelete(SH_DELETE_FREE);

  BgrDateTimeValue* moment = dateTimeValue(date(2000, 1, 1));
  // Guessing would make "12" a number, but this object is already a date/time, so the text can be
  // taken as an hour. The class stays and only the kind changes.
  EXPECT_EQ(moment->setFromText("12"), 0) << "a time without a colon";
  EXPECT_EQ(moment->type(), 5);
  EXPECT_EQ(moment->payload.hour, 12);
  EXPECT_EQ(moment->setFromText("3/4/2001"), 0);
  EXPECT_EQ(moment->type(), 4);
  EXPECT_EQ(moment->setFromText("nonsense"), -1);
  // Unlike a number, a date/time does not keep its old content after a failed text; it ends up
  // with neither a date nor a time.
  EXPECT_EQ(moment->payload.year, kNoDatePart);
  EXPECT_EQ(moment->payload.hour, kNoTimePart);
  moment->shObjectDelete(SH_DELETE_FREE);

  auto* words = shObjectNew<BgrStringValue>(heap, tag, holder, "a");
  EXPECT_EQ(words->setFromText("b"), 0);
  const char* got = nullptr;
  EXPECT_EQ(words->getText(&got), 0);
  EXPECT_STREQ(got, "b");
  words->shObjectDelete(SH_DELETE_FREE);
}

// Setters and assign mostly answer -1 across classes and leave the target alone. Getters that do
// not fit also clear the caller's output, so that an old result is not mistaken for an answer.
TEST_F(ValueTest, OperationsOfAnotherClassFailAndChangeNothing) {
  auto* number = shObjectNew<BgrNumberValue>(heap, tag, holder, 5.0);
  auto* words = shObjectNew<BgrStringValue>(heap, tag, holder, "a");
  BgrDateTimeValue* moment = dateTimeValue(date(2000, 1, 1));
  const DateTimeValue other = date(2001, 2, 3);

  EXPECT_EQ(number->setDateTime(&other), -1);
  EXPECT_EQ(words->setDateTime(&other), -1);
  EXPECT_EQ(words->setNumber(2), -1);
  // A date/time answers 0 here, not -1, yet its year remains 100, which stands for 2000.
  EXPECT_EQ(moment->setNumber(2), 0);
  EXPECT_EQ(moment->payload.year, 100);
  EXPECT_EQ(number->assign(words), -1);
  EXPECT_EQ(words->assign(number), -1);
  EXPECT_EQ(moment->assign(number), -1);
  EXPECT_DOUBLE_EQ(number->number, 5);

  // Filled with a real date and time first, so the parts the failed getter resets can be told from
  // those it leaves.
  DateTimeValue out = date(2005, 5, 5, 5, 5);
  EXPECT_EQ(number->getDateTime(&out), -1);
  EXPECT_EQ(out.year, kNoDatePart);
  EXPECT_EQ(out.hour, kNoTimePart);
  EXPECT_EQ(out.day, 5) << "the other fields stay";
  double got = 7;
  EXPECT_EQ(words->getNumber(&got), -1);
  EXPECT_EQ(got, 0.0);
  const char* textOut = "x";
  EXPECT_EQ(moment->getText(&textOut), -1);
  EXPECT_EQ(textOut, nullptr);
  DateTimeValue* pointer = &out;
  EXPECT_EQ(number->dateTimePointer(&pointer), -1);
  EXPECT_EQ(pointer, nullptr);
  EXPECT_EQ(moment->dateTimePointer(&pointer), 0);
  // The pointer leads into the value itself, not to a copy, so it is good only as long as the
  // value lives, and writing through it changes the value.
  EXPECT_EQ(pointer, &moment->payload);

  // The local variable hides the fixture's method of the same name even in its own initialiser, so
  // the call needs this->.
  BgrDateTimeValue* time = dateTimeValue(this->time(8, 30));
  EXPECT_EQ(moment->assign(time), 0) << "any date/time kind";
  EXPECT_EQ(moment->type(), 5);
  for (BgrValue* value : std::initializer_list<BgrValue*>{number, words, moment, time})
    value->shObjectDelete(SH_DELETE_FREE);
}

// A value shares a holder of its own type, but the holder's type can change later. The clone must
// then not share it, and neither the source nor the old holder may be altered to make it fit.
TEST_F(ValueTest, AClonesHolderCarriesItsTypeAndTheSourceStaysAsItWas) {
  BgrTextPart* numberHolder = shObjectNew<BgrTextPart>(heap, tag);
  ASSERT_EQ(bgrSetDisplayFormat("0.0", 2, 1, numberHolder), 0);
  auto* value = shObjectNew<BgrNumberValue>(heap, tag, numberHolder, 4.25);
  EXPECT_EQ(value->format, numberHolder) << "a number holder is shared";
  // 4.25 to one decimal rounds the half up.
  EXPECT_EQ(text(value), "4.3");

  // The axis turns its holder into a string holder; a clone gets its own.
  numberHolder->dataType = 1;
  BgrValue* copy = value->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->type(), 2);
  EXPECT_EQ(copy->ownsFormat, 1);
  ASSERT_NE(copy->format, numberHolder);
  EXPECT_EQ(copy->format->dataType, 2);
  // The clone's own holder starts from the default format; "0.0" is not taken over from a holder
  // that has become a string holder.
  EXPECT_EQ(formatTextOf(copy->format), "[General]");
  EXPECT_EQ(numberHolder->dataType, 1);
  EXPECT_EQ(formatTextOf(numberHolder), "0.0");
  EXPECT_EQ(value->format, numberHolder);

  // A second heap shows that cloneFor allocates both the value and its holder with the new owner,
  // so the clone does not depend on the source's heap.
  PoolHeap* otherHeap = shPoolCreate(0);
  BgrTextPart* otherOwner = shObjectNew<BgrTextPart>(otherHeap, 0);
  BgrValue* elsewhere = copy->cloneFor(otherOwner);
  ASSERT_NE(elsewhere, nullptr);
  EXPECT_EQ(elsewhere->heap, otherHeap);
  EXPECT_EQ(elsewhere->format->heap, otherHeap) << "an owned holder is copied with the value";
  // With separate holders, each value can delete the one it owns without freeing it twice.
  EXPECT_NE(elsewhere->format, copy->format);
  double number = 0;
  EXPECT_EQ(elsewhere->getNumber(&number), 0);
  EXPECT_DOUBLE_EQ(number, 4.25);
  // The clone, its holder and its owner are not deleted one by one but go with their heap, so
  // nothing may touch them after this.
  shPoolDestroy(otherHeap);

  copy->shObjectDelete(SH_DELETE_FREE);
  value->shObjectDelete(SH_DELETE_FREE);
  // Last, because `value` still shares this holder until it is deleted.
  numberHolder->shObjectDelete(SH_DELETE_FREE);
}

// The four texts give a time, a date, a number and a string, so the paths with shared and owned
// holders are all run. If a piece is left behind in one of them, the count at the end is higher.
TEST_F(ValueTest, DeletingValuesGivesBackEveryPiece) {
  PoolStats before{};
  shPoolGetStats(heap, &before);
  BgrValue* value = nullptr;
  for (const char* text : {"12:30", "1/2/2000", "12.5", "abc"}) {
    ASSERT_EQ(bgrValueFromText(holder, holder, text, &value, 0), 0);
    BgrValue* copy = value->clone();
    char buffer[64];
    // Formatting before the delete brings in whatever showing the text allocates.
    copy->formatText(buffer, sizeof buffer, 0, nullptr);
    copy->shObjectDelete(SH_DELETE_FREE);
    value->shObjectDelete(SH_DELETE_FREE);
  }
  // The wrapper asks for a holder of the value's own from the start, and that holder gets type 2
  // although the given one has type 1.
  auto* own = shObjectNew<BgrNumberValue>(heap, tag, BgrOwnFormat{holder}, 3.0);
  EXPECT_EQ(own->ownsFormat, 1);
  EXPECT_EQ(own->format->dataType, 2);
  own->shObjectDelete(SH_DELETE_FREE);
  PoolStats after{};
  shPoolGetStats(heap, &after);
  EXPECT_EQ(after.livePieces, before.livePieces);
}

}  // namespace
