// Setting masks: the validators with their fall-backs and the positions they
// record, the keywords, masks built from the locale's pictures and currency
// settings, and what a number mask says about decimals and percent.
#include <cstring>
#include <string>
#include <vector>

#include "format/edit_mask/mask_check.h"
#include "format/edit_mask/mask_picture.h"
#include "format/edit_mask/control/mask_control.h"
#include "format/edit_mask/tests/mask_fixture.h"

namespace {

// Checks what emSetMask leaves in the record: the mask in force, the field positions, the decimals
// and mode bits, and the empty value shown. Most tests run tables through one record, so a row
// also replaces the mask of the row before. Tests that depend on the locale rewrite WIN.INI and
// have it read again before they set a mask, since keyword masks are built from the copy in
// memory. The picture converter is also called directly, to see the result codes that emSetMask
// reduces to a fall-back.
struct MaskCase {
  uint16_t type;
  const char* mask;
  const char* active;  // the mask in force afterwards
  int result;
};

// A refused mask gives 0 and the fixed mask of its type, for example "#,#.00" for both number
// types. "ab~" is refused because its escape has nothing to escape, while "ab~~" shows a tilde.
// "MM/YY" may lack the day, but "DD/MM" and "DD/YY" are refused. A fraction needs seconds before
// it and at most six places.
TEST_F(MaskTest, ValidatorsKeepGoodMasksAndFallBackOnBadOnes) {
  const std::vector<MaskCase> cases = {
      {EM_TYPE_STRING, "(###) ###-####", "(###) ###-####", 1},
      {EM_TYPE_STRING, "ab~", "", 0},
      {EM_TYPE_STRING, "ab~~", "ab~~", 1},
      {EM_TYPE_STRING, "", "", 0},
      {EM_TYPE_DATE, "mm/dd/yy", "mm/dd/yy", 1},
      {EM_TYPE_DATE, "MM/YY", "MM/YY", 1},
      {EM_TYPE_DATE, "DD/MM", "MM/DD/YY", 0},
      {EM_TYPE_DATE, "DD/YY", "MM/DD/YY", 0},
      {EM_TYPE_DATE, "DDD/MM/YY", "MM/DD/YY", 0},
      {EM_TYPE_DATE, "JJJ/YYYY", "JJJ/YYYY", 1},
      {EM_TYPE_DATE, "JJJ/MM/YYYY", "MM/DD/YY", 0},
      {EM_TYPE_DATE, "YYY", "MM/DD/YY", 0},
      {EM_TYPE_DATE, "DD-MMM-YYYY", "DD-MMM-YYYY", 1},
      {EM_TYPE_TIME, "HH:MM:SS:FFFFFF", "HH:MM:SS:FFFFFF", 1},
      {EM_TYPE_TIME, "HH:MM:SS:FFFFFFF", "HH:MM:SS:FFF", 0},
      {EM_TYPE_TIME, "MM:SS", "HH:MM:SS:FFF", 0},
      {EM_TYPE_TIME, "HH:MM:FF", "HH:MM:SS:FFF", 0},
      {EM_TYPE_TIME, "HH:MM AM/PM", "HH:MM AM/PM", 1},
      {EM_TYPE_TIME, "HH AM/PM AM/PM", "HH:MM:SS:FFF", 0},
      {EM_TYPE_DATETIME, "MM/DD/YY HH:MM", "MM/DD/YY HH:MM", 1},
      {EM_TYPE_DATETIME, "HH:MM", "HH:MM", 1},
      {EM_TYPE_DATETIME, "DD HH:MM", "MM/DD/YY HH:MM:SS:FFF", 0},
      {EM_TYPE_DATETIME, "MM/DD JJJ", "MM/DD/YY HH:MM:SS:FFF", 0},
      {EM_TYPE_NUMBER, "#,##0.00", "#,##0.00", 1},
      {EM_TYPE_NUMBER, "$#,##0.00", "$#,##0.00", 1},
      {EM_TYPE_NUMBER, "##0%", "##0%", 1},
      {EM_TYPE_NUMBER, "#,##0.00 kg", "#,#.00", 0},
      {EM_TYPE_NUMBER, "##%#", "#,#.00", 0},
      {EM_TYPE_NUMBER, "#~#", "#,#.00", 0},
      {EM_TYPE_NUMBER, "#.#.#", "#,#.00", 0},
      {EM_TYPE_NUMBER, "#.#,#", "#,#.00", 0},
      {EM_TYPE_NUMBER, "'#'", "#,#.00", 0},
      {EM_TYPE_NUMBER, "#$#", "#,#.00", 0},
      {EM_TYPE_NUMBER, "##0 kg", "##0 kg", 1},
      {EM_TYPE_NUMBER, "kg", "#,#.00", 0},
      {EM_TYPE_DECIMAL, "~A###", "~A###", 1},
      {EM_TYPE_DECIMAL, "", "#,#.00", 0},
  };
  for (const MaskCase& c : cases) {
    // The result is compared as well as the mask, because an empty string mask and its fall-back
    // have the same text and differ only in the 0.
    EXPECT_EQ(setMask(c.mask, c.type), c.result) << c.mask;
    EXPECT_EQ(mask(), c.active) << c.mask;
  }
}

TEST_F(MaskTest, DateAndTimeMasksRecordTheirFields) {
  setMask("YYYY/MM/DD", EM_TYPE_DATE);
  EXPECT_EQ(record.monthPos, 5);
  EXPECT_EQ(record.dayPos, 8);
  EXPECT_EQ(record.yearDigits, 4);
  EXPECT_EQ(record.displayLength, 10);

  // Recorded positions are those of the displayed text, not of the mask text. The two escaped D
  // take two places, so the month starts at 3 although its M stands at index 5 of the mask, and 13
  // mask characters display as 11.
  setMask("~D~D MM/DD/YY", EM_TYPE_DATE);
  EXPECT_EQ(record.monthPos, 3);
  EXPECT_EQ(record.dayPos, 6);
  EXPECT_EQ(record.yearDigits, 2);
  EXPECT_EQ(record.displayLength, 11);

  setMask("HH:MM:SS:FFFF", EM_TYPE_TIME);
  EXPECT_EQ(record.hourPos, 0);
  EXPECT_EQ(record.minutePos, 3);
  EXPECT_EQ(record.secondPos, 6);
  EXPECT_EQ(record.fractionPos, 9);
  EXPECT_EQ(record.fractionDigits, 4);
  EXPECT_EQ(record.modeFlags & EM_MODE_TWELVE_HOUR, 0);

  // Lower-case mask characters are recognised too, and the AM/PM field is what turns the
  // twelve-hour mode on.
  setMask("hh:mm am/pm", EM_TYPE_TIME);
  EXPECT_EQ(record.ampmPos, 6);
  EXPECT_NE(record.modeFlags & EM_MODE_TWELVE_HOUR, 0);

  // In a datetime mask the M run after the hour is the minutes.
  setMask("MM/DD/YYYY HH:MM", EM_TYPE_DATETIME);
  EXPECT_EQ(record.monthPos, 0);
  EXPECT_EQ(record.minutePos, 14);
  EXPECT_EQ(record.yearDigits, 4);
}

TEST_F(MaskTest, NumberMasksKnowTheirDecimalsAndPercent) {
  setMask("#,##0.000", EM_TYPE_NUMBER);
  EXPECT_EQ(record.decimalCount, 3);
  EXPECT_EQ(record.modeFlags & EM_MODE_PERCENT, 0);
  // The count of decimals stops at the first character that is neither "0" nor "#", so the percent
  // sign is not counted.
  setMask("##0.0%", EM_TYPE_DECIMAL);
  EXPECT_EQ(record.decimalCount, 1);
  EXPECT_NE(record.modeFlags & EM_MODE_PERCENT, 0);
  setMask("#,##0", EM_TYPE_NUMBER);
  EXPECT_EQ(record.decimalCount, 0);
  // A currency text that is a "." does not count as the decimal point.
  useIntl("sCurrency=.\r\n");
  // The prefix currency text has to be skipped when looking for the point. Taking the "." at index
  // 0 would count the three "#" after it as decimals instead of the two zeros.
  setMask("[currency(5)]", EM_TYPE_NUMBER);
  EXPECT_EQ(mask(), ".###.00");
  EXPECT_EQ(record.decimalCount, 2);
}

struct CurrencyCase {
  const char* intl;
  const char* keyword;
  const char* active;
  int result;
};

// The number in the keyword counts all digits, decimals included: 7 with two decimals leaves five
// integer places, "##,###.00", and 2 leaves none. With iCurrDigits=0, all 4 are integer places.
// The largest number is 16; 17 is no keyword, so the text itself is checked as a mask and falls
// back. Placements 1 and 3 put the currency text last, 2 and 3 add a blank, and the unknown 9 acts
// like 0.
TEST_F(MaskTest, CurrencyKeywordsBuildMasksFromTheLocale) {
  const std::vector<CurrencyCase> cases = {
      {"", "[currency(7)]", "$##,###.00", 1},
      {"", "[currency(8)]", "$###,###.00", 1},
      {"", "[currency(5)]", "$###.00", 1},
      {"", "[currency(2)]", "$.00", 1},
      {"", "[currency( 16)]", "$##,###,###,###,###.00", 1},
      {"", "[currency(17)]", "#,#.00", 0},
      {"", "[currency()]", "#,#.00", 0},
      {"", "[currency(7]", "#,#.00", 0},
      {"", "[currency(99999999999999999999)]", "#,#.00", 0},
      {"sCurrency=kr\r\niCurrency=3\r\n", "[currency(7)]", "##,###.00 kr", 1},
      {"sCurrency=kr\r\niCurrency=1\r\niCurrDigits=0\r\n", "[currency(4)]", "#,###kr", 1},
      {"sCurrency=kr\r\niCurrency=2\r\n", "[currency(3)]", "kr #.00", 1},
      {"sCurrency=kr\r\niCurrency=9\r\n", "[currency(3)]", "kr#.00", 1},
  };
  for (const CurrencyCase& c : cases) {
    useIntl(c.intl);
    EXPECT_EQ(setMask(c.keyword, EM_TYPE_NUMBER), c.result) << c.keyword << " " << c.intl;
    EXPECT_EQ(mask(), c.active) << c.keyword << " " << c.intl;
    // emSetMask clears the bit before it looks for a keyword, so a failing row cannot keep the bit
    // of the row before.
    EXPECT_EQ((record.modeFlags & EM_MODE_CURRENCY) != 0, c.result == 1) << c.keyword;
  }
  // The prefix is compared exactly: this is an ordinary mask, and one
  // without a digit placeholder.
  EXPECT_EQ(setMask("[CURRENCY(7)]", EM_TYPE_NUMBER), 0);
  // The last table row left the bit set, so this also shows that an ordinary mask clears it.
  EXPECT_EQ(record.modeFlags & EM_MODE_CURRENCY, 0);
  EXPECT_EQ(mask(), "#,#.00");
}

// For a failing picture only the result code is compared; its mask is a filler.
struct PictureCase {
  const char* picture;
  int result;
  const char* mask;
};

// Fields come out with a fixed width: a single d, M, h or m is doubled, and month names shrink to
// "mm". An m run after the hour is minutes, so "h:mmm" fails as minutes and not as a month. Quoted
// text is copied with an escape only before letters the mask would read, so 'day' becomes "~da~y".
TEST_F(MaskTest, LocalePicturesBecomeMasks) {
  const std::vector<PictureCase> cases = {
      {"d.M.yyyy", 0, "dd.mm.yyyy"},
      {"dd/MMM/yy", 0, "dd/mm/yy"},
      {"MMMM d, yyyy", 0, "mm dd, yyyy"},
      // A day name has no field of its own in a mask: it is the day.
      {"ddd dd/MM/yy", 0, "dd dd/mm/yy"},
      {"ddd/MM/yy", 0, "dd/mm/yy"},
      {"dddd.MM.yy", 0, "dd.mm.yy"},
      {"y/M/d", EM_PICTURE_BAD_YEAR, ""},
      {"yyy", EM_PICTURE_BAD_YEAR, ""},
      {"MMMMM/yy", EM_PICTURE_BAD_MONTH, ""},
      {"ddddd/yy", EM_PICTURE_BAD_DAY, ""},
      {"hhh", EM_PICTURE_BAD_HOUR, ""},
      {"h:sss", EM_PICTURE_BAD_SECONDS, ""},
      {"h:mmm", EM_PICTURE_BAD_MINUTES, ""},
      {"h AM/P", EM_PICTURE_BAD_AM_PM, ""},
      {"h:m am/pm", 0, "hh:mm AM/PM"},
      {"ss.fff", 0, "ss.fff"},
      {"ss.ffffff", 0, "ss.ffffff"},
      {"ss.fffffff", EM_PICTURE_BAD_FRACTION, ""},
      {"hh':'mm':'ss AM/PM", 0, "hh:mm:ss AM/PM"},
      {"yy 'day' dd", 0, "yy ~da~y dd"},
      {"yy\\Mdd", 0, "yy~Mdd"},
      {"yy 'open", EM_PICTURE_UNFINISHED, ""},
      {"yy\\", EM_PICTURE_UNFINISHED, ""},
  };
  for (const PictureCase& c : cases) {
    char out[EM_MASK_LIMIT + 1];
    EXPECT_EQ(emPictureTextToMask(c.picture, out, EM_MASK_LIMIT), c.result) << c.picture;
    if (c.result == 0) {
      EXPECT_STREQ(out, c.mask) << c.picture;
    }
  }
  // Six bytes are a room of 5 plus the NUL: "dd/mm" fits exactly, while the eight characters of
  // "dd/mm/yy" do not.
  char small[6];
  EXPECT_EQ(emPictureTextToMask("dd/mm/yy", small, 5), EM_PICTURE_NO_ROOM);
  EXPECT_EQ(emPictureTextToMask("dd/mm", small, 5), 0);
}

TEST_F(MaskTest, DateAndTimeKeywordsUseTheLocalePictures) {
  useIntl("sShortDate=d.M.yyyy\r\nsTime=:\r\niTime=0\r\n");
  // These keywords match in upper or lower case, unlike the currency prefix.
  EXPECT_EQ(setMask("[DATE]", EM_TYPE_DATE), 1);
  EXPECT_EQ(mask(), "dd.mm.yyyy");
  EXPECT_EQ(setMask("[time]", EM_TYPE_TIME), 1);
  EXPECT_EQ(mask(), "hh:mm:ss AM/PM");
  // A mask built from the pictures is analysed like a typed one, so the AM/PM that iTime=0 adds
  // also sets the twelve-hour mode.
  EXPECT_NE(record.modeFlags & EM_MODE_TWELVE_HOUR, 0);
  EXPECT_EQ(setMask("[Date] [Time]", EM_TYPE_DATETIME), 1);
  EXPECT_EQ(mask(), "dd.mm.yyyy hh:mm:ss AM/PM");
  EXPECT_EQ(setMask("[date][time]", EM_TYPE_DATETIME), 1);
  EXPECT_EQ(mask(), "dd.mm.yyyy hh:mm:ss AM/PM");

  // A day-name picture still gives a mask of the locale's order.
  useIntl("sShortDate=ddd/MM/yy\r\n");
  EXPECT_EQ(setMask("[date]", EM_TYPE_DATE), 1);
  EXPECT_EQ(mask(), "dd/mm/yy");

  // A single y makes the picture fail, so no keyword mask is built. The literal text "[date]" is
  // then checked as a date mask, fails as well, and gives the fall-back with 0.
  useIntl("sShortDate=y/M/d\r\n");
  EXPECT_EQ(setMask("[date]", EM_TYPE_DATE), 0);
  EXPECT_EQ(mask(), "MM/DD/YY");
}

// Empty separators and an empty s2359 fall back to defaults, and a negative digit count becomes 0.
// The blank of placements 2 and 3 is stored in the currency text itself, after it or before it.
TEST_F(MaskTest, MaskLocaleReadsIntl) {
  useIntl("sDecimal=\r\nsThousand=\r\niCurrency=2\r\nsCurrency=Fr\r\niCurrDigits=-1\r\ns1159=vorm\r\ns2359=\r\n");
  const MaskLocale& locale = emMaskLocale();
  EXPECT_EQ(locale.decimalChar, '.');
  EXPECT_EQ(locale.thousandsChar, ',');
  EXPECT_STREQ(locale.currencyText, "Fr ");
  EXPECT_EQ(locale.currencyDigits, 0);
  EXPECT_STREQ(locale.amText, "vorm");
  EXPECT_STREQ(locale.pmText, "PM");
  // Registering the control classes at the library's start reads the copy.
  settings.write("WIN.INI", "[intl]\r\niCurrency=3\r\nsCurrency=kr\r\nsDecimal=,\r\nsThousand=.\r\n");
  ASSERT_EQ(emRegisterClasses(), 1);
  emUnregisterClasses(0);
  EXPECT_STREQ(emMaskLocale().currencyText, " kr");
  EXPECT_EQ(emMaskLocale().decimalChar, ',');
  EXPECT_EQ(emMaskLocale().thousandsChar, '.');
}

// The blank string fills the placeholders while the literals stay, and the caret goes to the first
// place that can be typed, 1 after the "(". An empty date shows zeros in digit fields but blanks
// in a month-name field.
TEST_F(MaskTest, SettingAMaskShowsTheEmptyValue) {
  setMask("(###) ###-####", EM_TYPE_STRING);
  EXPECT_EQ(shown(), "(   )    -    ");
  EXPECT_EQ(record.firstPos, 1);
  EXPECT_EQ(window.caret(), 1);
  setMask("MM/DD/YY", EM_TYPE_DATE);
  EXPECT_EQ(shown(), "00/00/00");
  setMask("DD-MMM-YYYY", EM_TYPE_DATE);
  EXPECT_EQ(shown(), "00-   -0000");
  setMask("#,##0.00", EM_TYPE_NUMBER);
  EXPECT_EQ(shown(), "0.00");
  setMask("HH:MM AM/PM", EM_TYPE_TIME);
  EXPECT_EQ(shown(), "00:00 PM");
}

}  // namespace
