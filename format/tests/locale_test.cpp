// Locale settings read from WIN.INI [intl] (United States and a German-style
// locale), the names from the engine's string table, and number text under
// each locale's separators.
#include <string>

#include "format/tests/locale_fixture.h"

namespace {

// An empty argument leaves [intl] without a single key, so every value checked here is the
// loader's own fallback.
TEST_F(LocaleTest, MissingKeysTakeTheDefaults) {
  useIntl("");
  const LocaleSettings& locale = fmtLocale();
  EXPECT_EQ(locale.decimalSeparator, '.');
  EXPECT_EQ(locale.thousandsSeparator, ',');
  EXPECT_STREQ(locale.currencySymbol, "$");
  EXPECT_EQ(locale.currencyPlacement, 0);
  EXPECT_EQ(locale.currencyDigits, 2);
  EXPECT_EQ(locale.negativeCurrency, 0);
}

// The loaded locale is shared state behind fmtLocale(), so each test calls useIntl before it reads
// anything. The German values all differ from the defaults, which shows that they came from the
// file.
TEST_F(LocaleTest, ReadsAGermanStyleLocale) {
  useIntl("sDecimal=,\r\nsThousand=.\r\nsCurrency=DM\r\niCurrency=3\r\niCurrDigits=2\r\niNegCurr=8\r\n");
  const LocaleSettings& locale = fmtLocale();
  EXPECT_EQ(locale.decimalSeparator, ',');
  EXPECT_EQ(locale.thousandsSeparator, '.');
  EXPECT_STREQ(locale.currencySymbol, "DM");
  EXPECT_EQ(locale.currencyPlacement, 3);
  EXPECT_EQ(locale.negativeCurrency, 8);

  // The second load must replace what the first one stored. A loader that kept old values would
  // still show the comma and DM here.
  useIntl("sDecimal=.\r\nsThousand=,\r\nsCurrency=$\r\niCurrency=0\r\niCurrDigits=2\r\niNegCurr=0\r\n");
  EXPECT_EQ(fmtLocale().decimalSeparator, '.');
  EXPECT_STREQ(fmtLocale().currencySymbol, "$");
  EXPECT_EQ(fmtLocale().negativeCurrency, 0);
}

// A key that is present but empty is not a missing key: a missing sThousand gives a comma, an
// empty one gives NUL. The twelve-letter currency symbol keeps its first nine letters.
TEST_F(LocaleTest, EmptyValuesMeanNoSeparatorAndLongSymbolsAreCut) {
  useIntl("sThousand=\r\nsCurrency=ABCDEFGHIJKL\r\n");
  EXPECT_EQ(fmtLocale().thousandsSeparator, '\0');
  EXPECT_STREQ(fmtLocale().currencySymbol, "ABCDEFGHI");
  // With no thousands separator the comma is an ordinary character, so normalizing leaves it in
  // place and the number check rejects it.
  char out[32];
  fmtNormalizeNumberText(out, "1,234.5");
  EXPECT_STREQ(out, "1,234.5");
  EXPECT_EQ(fmtIsNumberText("1,234"), 0);
}

// The parse table is in alphabetical order with long and short names mixed, so an index says
// nothing about the month: JANUARY stands at 9 and carries month 1. Parse months count from 1,
// while the display arrays start at 0 with January and Sunday.
TEST_F(LocaleTest, NamesComeFromTheStringTable) {
  useIntl("");
  const LocaleSettings& locale = fmtLocale();
  ASSERT_TRUE(locale.namesLoaded);
  EXPECT_STREQ(locale.monthParseNames[0].name, "APR");
  EXPECT_EQ(locale.monthParseNames[0].month, 4);
  EXPECT_STREQ(locale.monthParseNames[9].name, "JANUARY");
  EXPECT_EQ(locale.monthParseNames[9].month, 1);
  EXPECT_STREQ(locale.monthParseNames[10].name, "JUL");
  EXPECT_EQ(locale.monthParseNames[10].month, 7);
  EXPECT_STREQ(locale.monthParseNames[17].name, "MAY");
  EXPECT_EQ(locale.monthParseNames[17].month, 5);
  EXPECT_STREQ(locale.monthParseNames[23].name, "SEPTEMBER");
  EXPECT_EQ(locale.monthParseNames[23].month, 9);
  EXPECT_STREQ(locale.shortMonthNames[0], "Jan");
  EXPECT_STREQ(locale.longMonthNames[11], "December");
  EXPECT_STREQ(locale.shortDayNames[6], "Sat");
  EXPECT_STREQ(locale.longDayNames[0], "Sunday");
}

struct NumberCase {
  const char* text;
  int isNumber;
  const char* normalized;  // what fmtNormalizeNumberText makes of it
};

// Uses whatever locale is loaded, so the caller must call useIntl first.
void checkNumbers(const NumberCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const NumberCase& c = cases[i];
    EXPECT_EQ(fmtIsNumberText(c.text), c.isNumber) << "\"" << c.text << "\"";
    // The buffer has room for the input and its NUL only, since normalizing never lengthens a
    // text. The filler byte would show up in the comparison if the terminator were not written.
    std::string out(std::string(c.text).size() + 1, '\xAA');
    fmtNormalizeNumberText(out.data(), c.text);
    EXPECT_STREQ(out.c_str(), c.normalized) << "\"" << c.text << "\"";
  }
}

// Thousands separators are dropped wherever they stand, so "1,2,3" counts as the number 123. Text
// that is no number is still normalized: "," becomes empty. 1e309 is refused because it exceeds
// the range of a double.
TEST_F(LocaleTest, NumberTextUnderUnitedStatesSeparators) {
  useIntl("sDecimal=.\r\nsThousand=,\r\n");
  const NumberCase cases[] = {
      {"12", 1, "12"},          {"  12  ", 1, "  12  "}, {"-.5", 1, "-.5"},       {".5", 1, ".5"},
      {"+3", 1, "+3"},          {"1,234.5", 1, "1234.5"}, {"1,2,3", 1, "123"},     {"1e308", 1, "1e308"},
      {"1E-308", 1, "1E-308"},  {"2.5e+12", 1, "2.5e+12"}, {"1e309", 0, "1e309"},  {"1e1000", 0, "1e1000"},
      {"1e", 0, "1e"},          {"-", 0, "-"},           {".", 0, "."},           {"1.2.3", 0, "1.2.3"},
      {"1 2", 0, "1 2"},        {"", 0, ""},             {"- 5", 0, "- 5"},       {"12a", 0, "12a"},
      {"e5", 0, "e5"},          {"5.", 1, "5."},           {",", 0, ""},            {",,,", 0, ""},
      {"-,", 0, "-"},           {",5", 1, "5"},            {",.", 0, "."},
  };
  checkNumbers(cases, std::size(cases));
  EXPECT_EQ(fmtIsNumberText(nullptr), 0);
}

// "1,234.5" normalizes to "1.2345", which looks like a number, yet the check refuses it because a
// thousands separator follows the decimal one. The check therefore has to judge the original text.
TEST_F(LocaleTest, NumberTextUnderGermanSeparators) {
  useIntl("sDecimal=,\r\nsThousand=.\r\n");
  const NumberCase cases[] = {
      {"1.234,5", 1, "1234.5"}, {"-,5", 1, "-.5"},   {"1.234.567", 1, "1234567"}, {"1,5e3", 1, "1.5e3"},
      {"1,234.5", 0, "1.2345"}, {"1,2,3", 0, "1.2.3"},
  };
  checkNumbers(cases, std::size(cases));
}

// Stricter than fmtIsNumberText, which accepts "1,2,3". Once a separator appears, one to three
// digits must lead and each later group needs exactly three, so "1234,567" and "1,234," fail,
// while "1234" without separators passes.
TEST_F(LocaleTest, GroupedNumbersKeepTheirSeparatorsInGroupsOfThree) {
  struct Case {
    const char* text;
    int grouped;
  };
  useIntl("sDecimal=.\r\nsThousand=,\r\n");
  const Case us[] = {{"1,234.5", 1}, {"-12,345,678", 1}, {"999,999", 1}, {"1234", 1},  {"+0.5", 1},
                     {"1,5", 0},     {"2,75", 0},        {"12,34", 0},   {"1234,567", 0}, {",5", 0},
                     {"1,2,3", 0},   {"1,234,", 0},      {"1,,234", 0},  {"12a", 0}};
  for (const Case& c : us) EXPECT_EQ(fmtIsGroupedNumberText(c.text), c.grouped) << c.text;
  useIntl("sDecimal=,\r\nsThousand=.\r\n");
  const Case german[] = {{"1.234,5", 1}, {"1.005", 1}, {"1,5", 1}, {"1.5", 0}, {"12.34", 0}, {"1.00,5", 0}};
  for (const Case& c : german) EXPECT_EQ(fmtIsGroupedNumberText(c.text), c.grouped) << c.text;
  useIntl("sDecimal=.\r\nsThousand=\r\n");
  EXPECT_EQ(fmtIsGroupedNumberText("1234.5"), 1) << "no thousands separator, nothing to group";
}

}  // namespace
