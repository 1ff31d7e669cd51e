// The locale settings every formatted value uses, read from WIN.INI [intl]
// and the engine's string table into one record shared by all controls, and
// the two routines that check and normalise number text typed under the
// locale's separators.
#pragma once

#include <cstdint>

constexpr int LOCALE_NAME_SIZE = 30;  // names of at most 29 characters

struct MonthParseName {
  char name[LOCALE_NAME_SIZE];  // upper case, as the date parser compares
  int16_t month;                // 1..12
};

struct LocaleSettings {
  char decimalSeparator;    // NUL: none
  char thousandsSeparator;  // NUL: none
  char currencySymbol[10];
  int16_t currencyPlacement;
  int16_t currencyDigits;
  int16_t negativeCurrency;
  MonthParseName monthParseNames[24];
  char shortMonthNames[12][LOCALE_NAME_SIZE];
  char longMonthNames[12][LOCALE_NAME_SIZE];
  char shortDayNames[7][LOCALE_NAME_SIZE];  // Sunday first
  char longDayNames[7][LOCALE_NAME_SIZE];
  bool namesLoaded;  // the names are read once
};

// The module's settings, as the last fmtLoadLocale left them (the defaults,
// without names, before the first).
const LocaleSettings& fmtLocale();

// Reads the six [intl] settings from WIN.INI (defaults for missing keys) and,
// the first time only, the 72 month and day names from the engine's string
// table. Called at library start-up and when WIN.INI changes.
void fmtLoadLocale();

// 1 when text is a number under the current separators: blanks, an optional
// sign, digits and thousands separators, an optional decimal separator and
// digits, an optional exponent of one to three digits no greater than 308,
// blanks. Else 0, also for null or empty text.
int fmtIsNumberText(const char* text);

// 1 when text is a number as fmtIsNumberText has it and its thousands
// separators, if it has any, stand between groups of three digits before
// the decimal separator (one to three digits ahead of the first): "1,234.5"
// but neither "1,5" nor "12,34" under "." and ",". Such a text is most
// likely a number of the other locale, which would be read 10 or 100 times
// too large. Else 0.
int fmtIsGroupedNumberText(const char* text);

// Copies text into out (at least as long as text) without the thousands
// separators and with every decimal separator turned into ".", ready for the
// engine's number conversions.
void fmtNormalizeNumberText(char* out, const char* text);
