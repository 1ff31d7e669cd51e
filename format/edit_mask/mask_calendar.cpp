// Calendar arithmetic and month abbreviations of the mask rules.
#include "format/edit_mask/mask_calendar.h"

#include <cstring>

#include "format/edit_mask/mask_strings.h"
#include "platform/kernel/module_table.h"
#include "runtime/library_instance.h"
#include "runtime/text/text_helpers.h"
#include "runtime/values/date_time_value.h"

namespace {

// Converts between stored dates, days of the year and month names for the mask rules. The date
// side picks one of two month tables by the full year, so a value's year must be set before its
// month or day is worked out from it. Months run from 0 to 11 while days start at 1. The name side
// loads the abbreviations one by one from the string table and compares them without regard to
// case; names handed out are pool copies made with the record's pool and tag.
struct MonthRow {
  int daysBefore;
  int days;
};

// The first number of a row is the sum of the lengths before it, so March has 31 + 28 = 59 here
// and 60 in the leap table.
constexpr MonthRow COMMON_YEAR[12] = {{0, 31},   {31, 28},  {59, 31},  {90, 30},  {120, 31}, {151, 30},
                                      {181, 31}, {212, 31}, {243, 30}, {273, 31}, {304, 30}, {334, 31}};
constexpr MonthRow LEAP_YEAR[12] = {{0, 31},   {31, 29},  {60, 31},  {91, 30},  {121, 31}, {152, 30},
                                    {182, 31}, {213, 31}, {244, 30}, {274, 31}, {305, 30}, {335, 31}};

const MonthRow* monthTable(int year) { return emIsLeapYear(year) ? LEAP_YEAR : COMMON_YEAR; }

// Room for 15 characters and the closing null; LoadString cuts a longer name to fit.
constexpr int NAME_SIZE = 16;

void loadMonthName(int month, char* name) {
  // Emptied first, so that a string that cannot be loaded leaves an empty name and not stale
  // characters.
  name[0] = '\0';
  // The twelve names must have consecutive ids in calendar order, as the month is simply added to
  // the first id.
  LoadString(shGetLibraryInstance(), EM_STR_MONTHS + static_cast<unsigned>(month), name, NAME_SIZE);
}

// Compares the first `count` characters without regard to case; a text that
// ends first differs.
bool samePrefix(const char* a, const char* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (a[i] == '\0' || b[i] == '\0' || shCharUpper(a[i]) != shCharUpper(b[i])) return false;
  }
  return true;
}

char* poolName(const EditMaskRecord* record, const char* name) { return shStrDup(record->pool, name, record->ownerTag); }

}  // namespace

// 2024 and 2000 are leap years; 1900 is not, as it divides by 100 but not by 400.
bool emIsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int emValueYear(const EditMaskRecord* record, const DateTimeValue* value) {
  // With two year digits a stored 26 means 2026 and a stored 75 means 1975. A stored 126 also
  // gives 2026, through the line below.
  if (record->yearDigits == 2 && value->year >= 0 && value->year < 50) return value->year + 2000;
  return value->year + 1900;
}

int emDaysInMonthOf(int year, int month) {
  if (month < 0 || month > 11) return 31;
  return monthTable(year)[month].days;
}

int emDaysInMonth(const EditMaskRecord* record, const DateTimeValue* value) {
  return emDaysInMonthOf(emValueYear(record, value), value->month);
}

int emDateToDayOfYear(const EditMaskRecord* record, const DateTimeValue* value) {
  // The month indexes a table of twelve rows, so a month beyond December is counted as December.
  const int month = value->month < 12 ? value->month : 11;
  return monthTable(emValueYear(record, value))[month].daysBefore + value->day;
}

void emDayOfYearToDate(const EditMaskRecord* record, int dayOfYear, DateTimeValue* value) {
  const MonthRow* table = monthTable(emValueYear(record, value));
  // Stops at the last month that starts before the given day. Day 60 is 1 March in a common year
  // (60 - 59) and 29 February in a leap year (60 - 31).
  int month = 0;
  while (month < 11 && table[month + 1].daysBefore < dayOfYear) ++month;
  value->month = static_cast<uint8_t>(month);
  const int day = dayOfYear - table[month].daysBefore;
  // The day is stored in one byte, so it is held to 0 to 255. It is not held to the month's
  // length: day 400 of a common year gives December with day 66.
  value->day = static_cast<uint8_t>(day < 0 ? 0 : day > 255 ? 255 : day);
}

char* emMonthName(const EditMaskRecord* record, const DateTimeValue* value) {
  if (value->month > 11) return nullptr;
  char name[NAME_SIZE];
  loadMonthName(value->month, name);
  return poolName(record, name);
}

int emMonthIndex(const char* name) {
  if (name == nullptr) return -1;
  char month[NAME_SIZE];
  for (int i = 0; i < 12; ++i) {
    loadMonthName(i, month);
    const size_t length = std::strlen(month);
    // Equal lengths are required as well, so the beginning of a name does not count as the month.
    if (std::strlen(name) == length && samePrefix(name, month, length)) return i;
  }
  return -1;
}

char* emMatchMonthName(const char* prefix, const EditMaskRecord* record) {
  if (prefix == nullptr) return nullptr;
  char month[NAME_SIZE];
  for (int i = 0; i < 12; ++i) {
    loadMonthName(i, month);
    // An empty prefix fits every name and so gives the first month.
    if (samePrefix(month, prefix, std::strlen(prefix))) return poolName(record, month);
  }
  return nullptr;
}

char* emNextMonthName(const EditMaskRecord* record, const char* name, int n) {
  const int current = emMonthIndex(name);
  // The search goes forward only and does not wrap. With English names and n = 0, JAN leads to
  // JUN, JUN to JUL, and JUL to null.
  if (current < 0 || n < 0) return nullptr;
  char month[NAME_SIZE];
  for (int i = current + 1; i < 12; ++i) {
    loadMonthName(i, month);
    if (samePrefix(month, name, static_cast<size_t>(n) + 1)) return poolName(record, month);
  }
  return nullptr;
}
