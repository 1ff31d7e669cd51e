// Typing into masks: the acceptance routine of the mask character at each
// position, given the text the control shows: month, day, hour and leap
// rules, two-digit completion, month names, numbers and string placeholders.
#include <string>
#include <vector>

#include "format/edit_mask/mask_accept.h"
#include "format/edit_mask/mask_chars.h"
#include "format/edit_mask/tests/mask_fixture.h"

namespace {

// Checks what a single keystroke would write at a given position of a mask. A table row names the
// mask, the text shown and the key; the helper sets the mask, puts the text in the window, finds
// the entry of the governing mask character and calls its accept routine directly. The routine
// reports through the shared record, by insertText, pendingText and the two-character flag, and
// the tests read those fields, not a changed window text. Later tests call the number and AM/PM
// routines, the run helpers and the text readers without the table.
struct TypingCase {
  const char* mask;
  uint16_t type;
  const char* text;  // shown before the keystroke
  int position;
  char typed;
  bool accepted;
  const char* written;  // insertText when accepted
  bool twoChars;
};

class MaskTypingTest : public MaskTest {
 protected:
  void expectTyping(const std::vector<TypingCase>& cases) {
    for (const TypingCase& c : cases) {
      setMask(c.mask, c.type);
      // This must follow setMask, because emSetMask ends by showing the empty value and would
      // overwrite the row's text.
      show(c.text);
      // The record is reused for every row, so the flag and the text are cleared first; otherwise
      // a result left by the row before could pass for this one's.
      record.flags &= static_cast<uint16_t>(~EM_FLAG_TWO_CHAR_INSERT);
      record.insertText[0] = '\0';
      const std::string what = std::string(c.mask) + " '" + c.text + "' at " + std::to_string(c.position) + " typing " + c.typed;
      const char governing = emMaskCharAt(record.maskText, c.text, c.type, c.position);
      const MaskCharEntry* entry = emFindMaskChar(governing, c.type);
      // The assertion leaves the helper, so the null entry is not dereferenced below and the
      // remaining rows are skipped.
      ASSERT_NE(entry, nullptr) << what;
      EXPECT_EQ(entry->accept(c.typed, &record, c.position), c.accepted) << what;
      // A refused key ends the row here, so the written text and twoChars of refusing rows are
      // fillers that are not compared.
      if (!c.accepted) continue;
      EXPECT_STREQ(record.insertText, c.written) << what;
      EXPECT_EQ((record.flags & EM_FLAG_TWO_CHAR_INSERT) != 0, c.twoChars) << what;
    }
  }
};

// A first digit is judged with the second digit already shown. Typing 1 over 02 leaves 12, so only
// "1" is written; over 05 it would leave 15, so "10" replaces both digits. A 7 can start no month
// and becomes "07".
TEST_F(MaskTypingTest, Months) {
  expectTyping({
      {"MM/DD/YY", EM_TYPE_DATE, "00/00/00", 0, '7', true, "07", true},
      {"MM/DD/YY", EM_TYPE_DATE, "05/00/00", 0, '1', true, "10", true},
      {"MM/DD/YY", EM_TYPE_DATE, "02/00/00", 0, '1', true, "1", false},
      {"MM/DD/YY", EM_TYPE_DATE, "10/00/00", 1, '3', false, "", false},
      {"MM/DD/YY", EM_TYPE_DATE, "10/00/00", 1, '2', true, "2", false},
      {"MM/DD/YY", EM_TYPE_DATE, "03/31/96", 0, '0', true, "00", true},
      // The day shown does not bound the month: a date is checked whole once
      // it is taken, so 04 may be typed over 31 March on the way to 30 April.
      {"MM/DD/YY", EM_TYPE_DATE, "00/31/96", 1, '4', true, "4", false},
      {"MM/DD/YY", EM_TYPE_DATE, "00/31/96", 1, '5', true, "5", false},
      {"MM/DD/YY", EM_TYPE_DATE, "01/29/97", 1, '2', true, "2", false},
      {"MM/DD/YY", EM_TYPE_DATE, "01/29/96", 1, '2', true, "2", false},
      {"MM/DD/YY", EM_TYPE_DATE, "00/00/00", 0, 'x', false, "", false},
  });
}

// A letter selects the first month in calendar order that fits the letters before it, so J gives
// JAN and JU gives JUN rather than JUL. The text written runs from the typed position to the end
// of the name: three letters at 3, two at 4, one at 5. The two-character flag is set in each
// accepted case, even for the single "N".
TEST_F(MaskTypingTest, MonthNames) {
  expectTyping({
      {"DD-MMM-YYYY", EM_TYPE_DATE, "05-   -2004", 3, 'J', true, "JAN", true},
      {"DD-MMM-YYYY", EM_TYPE_DATE, "05-   -2004", 3, 'm', true, "MAR", true},
      {"DD-MMM-YYYY", EM_TYPE_DATE, "05-JAN-2004", 4, 'U', true, "UN", true},
      // The day shown does not steer the month: JU is June on day 31 too.
      {"DD-MMM-YYYY", EM_TYPE_DATE, "31-JAN-2004", 4, 'U', true, "UN", true},
      {"DD-MMM-YYYY", EM_TYPE_DATE, "31-JUL-2004", 5, 'N', true, "N", true},
      {"DD-MMM-YYYY", EM_TYPE_DATE, "30-JUL-2004", 5, 'N', true, "N", true},
      {"DD-MMM-YYYY", EM_TYPE_DATE, "30-   -2004", 3, 'Q', false, "", false},
      {"DD-MMM-YYYY", EM_TYPE_DATE, "30-   -2003", 3, 'F', true, "FEB", true},
  });
}

// Days follow the same completion with 31 as the bound. Typing 3 over 00 leaves 30 and writes one
// digit, while over 05 it would leave 35, so "30" is written. A 4 can start no day and becomes
// "04". In the second position, 30 may become 31 but not 32.
TEST_F(MaskTypingTest, Days) {
  expectTyping({
      {"MM/DD/YY", EM_TYPE_DATE, "01/00/96", 3, '5', true, "05", true},
      {"MM/DD/YY", EM_TYPE_DATE, "01/00/96", 3, '3', true, "3", false},
      {"MM/DD/YY", EM_TYPE_DATE, "01/05/96", 3, '3', true, "30", true},
      // Any day up to 31 can be typed whatever the month shown.
      {"MM/DD/YY", EM_TYPE_DATE, "02/05/96", 3, '3', true, "30", true},
      {"MM/DD/YY", EM_TYPE_DATE, "02/05/96", 3, '4', true, "04", true},
      {"MM/DD/YY", EM_TYPE_DATE, "02/20/96", 4, '9', true, "9", false},
      {"MM/DD/YY", EM_TYPE_DATE, "02/20/97", 4, '9', true, "9", false},
      {"MM/DD/YY", EM_TYPE_DATE, "04/30/97", 4, '1', true, "1", false},
      {"MM/DD/YY", EM_TYPE_DATE, "00/30/96", 4, '1', true, "1", false},
      {"MM/DD/YY", EM_TYPE_DATE, "00/30/96", 4, '2', false, "", false},
      {"DD-MMM-YYYY", EM_TYPE_DATE, "30-   -2004", 1, '1', true, "1", false},
  });
}

// The first digit of a four-digit year may be 2 but not 3. A day of the year is bounded by 366
// whatever year is shown: 366 is taken with 1997, and 367 is refused with 1996. Typing 4 over 070
// would leave 470, so "04" is written, here without the two-character flag.
TEST_F(MaskTypingTest, YearsAndLeapDays) {
  expectTyping({
      // 29 February does not bound the year typed over it.
      {"MM/DD/YYYY", EM_TYPE_DATE, "02/29/1996", 9, '7', true, "7", false},
      {"MM/DD/YYYY", EM_TYPE_DATE, "02/29/1996", 9, '2', true, "2", false},
      {"MM/DD/YYYY", EM_TYPE_DATE, "02/28/1996", 9, '7', true, "7", false},
      {"MM/DD/YYYY", EM_TYPE_DATE, "02/29/1996", 6, '3', false, "", false},
      {"MM/DD/YYYY", EM_TYPE_DATE, "02/29/1996", 6, '2', true, "2", false},
      {"MM/DD/YY", EM_TYPE_DATE, "02/29/96", 7, '7', true, "7", false},
      {"MM/DD/YY", EM_TYPE_DATE, "02/29/96", 7, '2', true, "2", false},
      {"JJJ/YYYY", EM_TYPE_DATE, "000/1996", 0, '3', true, "3", false},
      {"JJJ/YYYY", EM_TYPE_DATE, "070/1997", 0, '4', true, "04", false},
      {"JJJ/YYYY", EM_TYPE_DATE, "360/1997", 2, '6', true, "6", false},
      {"JJJ/YYYY", EM_TYPE_DATE, "360/1996", 2, '7', false, "", false},
  });
}

// Unlike months and days, an hour whose second digit no longer fits is refused, not replaced: 2
// over 05 would leave 25, and 1 over 03 would leave 13 on a twelve-hour mask. A digit that can
// start no hour is still completed, 3 to "03" on 24 hours and 9 to "09" on twelve. Minutes and
// seconds complete first digits above 5, and a fraction position takes a digit but no letter.
TEST_F(MaskTypingTest, HoursMinutesAndSeconds) {
  expectTyping({
      {"HH:MM:SS", EM_TYPE_TIME, "00:00:00", 0, '3', true, "03", true},
      {"HH:MM:SS", EM_TYPE_TIME, "05:00:00", 0, '2', false, "", false},
      {"HH:MM:SS", EM_TYPE_TIME, "05:00:00", 0, '1', true, "1", false},
      {"HH:MM:SS", EM_TYPE_TIME, "20:00:00", 1, '4', false, "", false},
      {"HH:MM:SS", EM_TYPE_TIME, "20:00:00", 1, '3', true, "3", false},
      {"HH:MM:SS", EM_TYPE_TIME, "20:00:00", 3, '7', true, "07", true},
      {"HH:MM:SS", EM_TYPE_TIME, "20:00:00", 3, '5', true, "5", false},
      {"HH:MM:SS", EM_TYPE_TIME, "20:00:00", 6, '6', true, "06", true},
      {"HH:MM:SS", EM_TYPE_TIME, "20:00:00", 7, '9', true, "9", false},
      {"HH:MM AM/PM", EM_TYPE_TIME, "00:00 AM", 0, '9', true, "09", true},
      {"HH:MM AM/PM", EM_TYPE_TIME, "10:00 AM", 1, '3', false, "", false},
      {"HH:MM AM/PM", EM_TYPE_TIME, "10:00 AM", 1, '2', true, "2", false},
      {"HH:MM AM/PM", EM_TYPE_TIME, "03:00 AM", 0, '1', false, "", false},
      {"MM/DD/YY HH:MM", EM_TYPE_DATETIME, "01/01/96 00:00", 12, '8', true, "08", true},
      {"HH:MM:SS:FFF", EM_TYPE_TIME, "00:00:00:000", 10, '7', true, "7", false},
      {"HH:MM:SS:FFF", EM_TYPE_TIME, "00:00:00:000", 10, 'a', false, "", false},
  });
}

// The letter must match in case and stand at the start of the field, position 6 in this mask; a
// lower-case p and position 5 are both refused.
TEST_F(MaskTypingTest, AmPmTakesTheFirstLetterOfEitherText) {
  setMask("HH:MM AM/PM", EM_TYPE_TIME);
  show("01:00 AM");
  EXPECT_TRUE(emAcceptAmPm('P', &record, 6));
  EXPECT_STREQ(record.insertText, "P");
  EXPECT_TRUE(emAcceptAmPm('A', &record, 6));
  EXPECT_FALSE(emAcceptAmPm('p', &record, 6));
  EXPECT_FALSE(emAcceptAmPm('P', &record, 5));
  // Without an AM/PM field the same letter is refused at the same position.
  setMask("HH:MM", EM_TYPE_TIME);
  EXPECT_FALSE(emAcceptAmPm('P', &record, 6));
}

// insertText holds the character after conversion, not the key typed: x under "!" is written as
// "X", and Q under "^" as "q".
TEST_F(MaskTypingTest, StringPlaceholders) {
  expectTyping({
      {"AAA", EM_TYPE_STRING, "   ", 0, 'q', true, "q", false},
      {"AAA", EM_TYPE_STRING, "   ", 0, '7', true, "7", false},
      {"AAA", EM_TYPE_STRING, "   ", 0, '-', false, "", false},
      {"###", EM_TYPE_STRING, "   ", 1, 'x', false, "", false},
      {"!!!", EM_TYPE_STRING, "   ", 1, 'x', true, "X", false},
      {"^^^", EM_TYPE_STRING, "   ", 1, 'Q', true, "q", false},
      {"XXX", EM_TYPE_STRING, "   ", 2, '%', true, "%", false},
      // This USER has no right-to-left letters.
      {"BBB", EM_TYPE_STRING, "   ", 0, 'a', false, "", false},
  });
}

// The routine answers through two buffers: insertText holds a digit that overwrites, pendingText
// one to be inserted. In "1,234.50" position 2 lies in the integer part and position 6 is the
// first decimal.
TEST_F(MaskTypingTest, NumbersOverwriteOrInsert) {
  setMask("#,##0.00", EM_TYPE_NUMBER);
  show("1,234.50");
  // Sets the first position explicitly, so that the sign checks do not depend on what showing the
  // value stored there. The minus is taken at 0 and refused at 2.
  record.firstPos = 0;
  EXPECT_FALSE(emAcceptNumber('a', &record, 2));
  EXPECT_FALSE(emAcceptNumber('-', &record, 2));
  EXPECT_TRUE(emAcceptNumber('-', &record, 0));
  // A digit in the decimals overwrites; after a deletion it is inserted.
  record.insertText[0] = record.pendingText[0] = '\0';
  EXPECT_TRUE(emAcceptNumber('9', &record, 6));
  EXPECT_STREQ(record.insertText, "9");
  // Emptied so that the later check for an empty insertText cannot be met or spoiled by the 9
  // written just before.
  record.insertText[0] = '\0';
  record.flags |= EM_FLAG_INSERT_AFTER_DELETE;
  EXPECT_TRUE(emAcceptNumber('9', &record, 6));
  EXPECT_STREQ(record.pendingText, "9");
  EXPECT_STREQ(record.insertText, "");
  // In the integer part a digit is inserted unless the width is fixed.
  record.flags &= static_cast<uint16_t>(~(EM_FLAG_INSERT_AFTER_DELETE | EM_FLAG_FIXED_WIDTH));
  record.pendingText[0] = '\0';
  EXPECT_TRUE(emAcceptNumber('8', &record, 2));
  EXPECT_STREQ(record.pendingText, "8");
  record.flags |= EM_FLAG_FIXED_WIDTH;
  // pendingText still holds the 8 of the previous call, so only insertText, empty until now, tells
  // that this digit overwrites.
  EXPECT_TRUE(emAcceptNumber('8', &record, 2));
  EXPECT_STREQ(record.insertText, "8");
}

TEST_F(MaskTest, MaskCharactersAndRuns) {
  // An escape and its character take one place on screen: 1 for "(", 3 digits, 1 for ")", 1 blank
  // and 3 digits make 9.
  EXPECT_EQ(emMaskDisplayLength("~(###~) ###"), 9);
  // Positions count displayed characters. The two escaped "#" fill positions 0 and 1 and answer
  // with the escape character, the real placeholder is at 2, and 3 is past the end.
  EXPECT_EQ(emMaskCharAt("~#~##", "", EM_TYPE_STRING, 0), '~');
  EXPECT_EQ(emMaskCharAt("~#~##", "", EM_TYPE_STRING, 2), '#');
  EXPECT_EQ(emMaskCharAt("~#~##", "", EM_TYPE_STRING, 3), '\0');
  EXPECT_EQ(emFindMaskChar('m', EM_TYPE_DATE)->character, 'M');
  EXPECT_EQ(emFindMaskChar('A', EM_TYPE_DATE), nullptr);
  // One character can have different routines by value type, so a lookup needs the type as well.
  EXPECT_EQ(emFindMaskChar('0', EM_TYPE_STRING)->accept, &emAcceptDigit);
  EXPECT_EQ(emFindMaskChar('0', EM_TYPE_NUMBER)->accept, &emAcceptNumber);
  EXPECT_EQ(emRunIndex("YYYY~YYY", 3, EM_TYPE_DATE), 3);
  EXPECT_EQ(emRunRest("YYYY~YYY", 1, EM_TYPE_DATE), 2);
  // The escaped Y is shown at position 4 and ends the first run. Position 5 therefore starts a new
  // run of two, with index 0 and one more to follow.
  EXPECT_EQ(emRunIndex("YYYY~YYY", 5, EM_TYPE_DATE), 0);
  EXPECT_EQ(emRunRest("YYYY~YYY", 5, EM_TYPE_DATE), 1);
  // Number masks with a decimal point read the governing character from
  // the text, whose width varies.
  useIntl("sDecimal=,\r\nsThousand=.\r\n");
  // The text uses the locale's separators but the answer is in mask characters: the "." at 1
  // answers "," and the "," at 5 answers ".". A digit answers "0", and a position beyond the text
  // answers "#".
  EXPECT_EQ(emMaskCharAt("#,##0.00", "1.234,5", EM_TYPE_NUMBER, 1), ',');
  EXPECT_EQ(emMaskCharAt("#,##0.00", "1.234,5", EM_TYPE_NUMBER, 5), '.');
  EXPECT_EQ(emMaskCharAt("#,##0.00", "1.234,5", EM_TYPE_NUMBER, 4), '0');
  EXPECT_EQ(emMaskCharAt("#,##0.00", "1.234,5", EM_TYPE_NUMBER, 9), '#');
  EXPECT_EQ(emMaskCharAt("#,##0.00", nullptr, EM_TYPE_NUMBER, 0), '\0');
}

// Years are counted from 1900, so 1996 gives 96, and the two-digit 04 gives 104, meaning 2004,
// while 51 stays in 1951. Months count from 1, unlike the month of a DateTimeValue, which leaves 0
// for a name that is no month.
TEST_F(MaskTest, TextYearAndMonth) {
  setMask("DD-MMM-YY", EM_TYPE_DATE);
  show("05-MAR-04");
  EXPECT_EQ(emTextYear(&record), 104);
  EXPECT_EQ(emTextMonth(&record), 3);
  show("05-XYZ-51");
  EXPECT_EQ(emTextYear(&record), 51);
  EXPECT_EQ(emTextMonth(&record), 0);
  setMask("MM/DD/YYYY", EM_TYPE_DATE);
  show("12/31/1996");
  EXPECT_EQ(emTextYear(&record), 96);
  EXPECT_EQ(emTextMonth(&record), 12);
  setMask("HH:MM", EM_TYPE_TIME);
  EXPECT_EQ(emTextYear(&record), 0);
}

}  // namespace
