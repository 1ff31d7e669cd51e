// The date and time display-format compiler: runs of m, d, y, h, s and f, the
// AM/PM forms, literals, colours and the [CURRENT], [GENERAL], [SHORTDATE],
// [LONGDATE] and [TIME] keys, the last four taken from the WIN.INI [intl]
// date and time formats and compiled in their place.
#include <cstdio>
#include <cstring>

#include "format/display_format.h"
#include "format/format_compiler.h"
#include "format/format_sections.h"
#include "platform/kernel/profile.h"

namespace {

// Room for the compiled code of any locale format: a 99-character format with
// every quote quadrupled stays below 400 characters, and no character
// compiles to more than two bytes.
constexpr uint32_t LOCALE_CODE_SIZE = 1024;

enum class LocaleFormat { ShortDate, LongDate, Time };

// Escapes every ";" of a locale format that stands outside quotes: the
// locale's date formats have one section, and a ";" in them is a separator
// the user chose.
void escapeSectionMarks(char* text, size_t size) {
  char escaped[512];
  size_t n = 0;
  char quote = '\0';
  for (size_t i = 0; text[i] != '\0' && n + 2 < sizeof escaped; ++i) {
    const char c = text[i];
    if (quote != '\0') {
      if (c == quote) quote = '\0';
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '\\' && text[i + 1] != '\0') {
      escaped[n++] = c;
      escaped[n++] = text[++i];
      continue;
    } else if (c == ';') {
      escaped[n++] = '\\';
    }
    escaped[n++] = c;
  }
  escaped[n] = '\0';
  std::snprintf(text, size, "%s", escaped);
}

// The WIN.INI [intl] text of a locale format, ready to compile.
void localeFormatText(LocaleFormat which, char* text, size_t size) {
  char value[100];
  char separator[10];
  switch (which) {
    case LocaleFormat::ShortDate: {
      GetProfileString("intl", "sShortDate", "m/d/yy", value, sizeof value);
      GetProfileString("intl", "sDate", "/", separator, sizeof separator);
      const bool quoteSeparator = std::strcmp(separator, "'") == 0;
      size_t n = 0;
      for (size_t i = 0; value[i] != '\0' && n + 5 < size; ++i) {
        if (quoteSeparator && i > 0 && value[i] == '\'') {
          for (int q = 0; q < 3; ++q) text[n++] = '\'';
        }
        text[n++] = value[i];
      }
      text[n] = '\0';
      escapeSectionMarks(text, size);
      return;
    }
    case LocaleFormat::LongDate:
      GetProfileString("intl", "sLongDate", "mmmm d, yyyy", value, sizeof value);
      std::snprintf(text, size, "%s", value);
      escapeSectionMarks(text, size);
      return;
    case LocaleFormat::Time:
      GetProfileString("intl", "sTime", ":", separator, sizeof separator);
      if (std::strcmp(separator, "'") == 0) {
        std::snprintf(text, size, "hh''%s'mm''%s'ss", separator, separator);
      } else {
        std::snprintf(text, size, "hh'%s'mm'%s'ss", separator, separator);
      }
      return;
  }
}

size_t runLength(const char* text, char lower) {
  const char upper = static_cast<char>(lower - 'a' + 'A');
  size_t n = 0;
  while (text[n] == lower || text[n] == upper) ++n;
  return n;
}

class DateCompiler {
 public:
  // `insideLocaleFormat` compiles a locale format, which may not name the
  // locale keys again; `fullYears` shows two-digit years with four digits.
  DateCompiler(DisplayFormat* out, uint32_t size, bool insideLocaleFormat, bool fullYears)
      : code_(out, size), insideLocaleFormat_(insideLocaleFormat), fullYears_(fullYears) {}

  int compile(const char* text);

 private:
  int startSection();
  int put(uint8_t byte) { return code_.put(byte) ? FMT_VALID : FMT_TOO_LARGE; }
  int putLiteral(char c);
  int run();
  int amPm();
  int quoted(char quote);
  int key();
  int insertLocaleFormat(LocaleFormat which);

  FormatCodeWriter code_;
  bool insideLocaleFormat_;
  bool fullYears_;
  const char* text_ = nullptr;
  size_t pos_ = 0;
  uint8_t marker_ = FMT_MARKER_ZERO - 1;
  bool hourBeforeMinutes_ = false;  // an hour since the last minutes or AM/PM
};

int DateCompiler::compile(const char* text) {
  text_ = text;
  if (text_[0] == '\0') return FMT_UNEXPECTED_END;
  int result = startSection();
  while (result == FMT_VALID && text_[pos_] != '\0') {
    const char c = text_[pos_];
    switch (c) {
      case ';':
        ++pos_;
        result = put(DateCode::END);
        if (result == FMT_VALID) result = startSection();
        if (result == FMT_VALID && text_[pos_] == '\0') result = FMT_UNEXPECTED_END;
        break;
      case 'm': case 'M': case 'd': case 'D': case 'y': case 'Y':
      case 'h': case 'H': case 's': case 'S': case 'f': case 'F':
        result = run();
        break;
      case 'a':
      case 'A':
        result = amPm();
        break;
      case '\'':
      case '"':
        result = quoted(c);
        break;
      case '\\':
        if (text_[pos_ + 1] == '\0') return FMT_UNEXPECTED_END;
        result = putLiteral(text_[pos_ + 1]);
        pos_ += 2;
        break;
      case '[':
        result = key();
        break;
      default:
        result = putLiteral(c);
        ++pos_;
        break;
    }
  }
  if (result == FMT_VALID) result = put(DateCode::END);
  if (result == FMT_VALID) result = put(0);
  return result;
}

// A literal character. Control characters would read as element codes or
// section markers when the code is run, so they are refused.
int DateCompiler::putLiteral(char c) {
  const auto byte = static_cast<uint8_t>(c);
  if (byte < ' ') return FMT_BAD_CHARACTER;
  return put(byte);
}

int DateCompiler::startSection() {
  ++marker_;
  if (marker_ > FMT_MARKER_FIFTH) return FMT_TOO_MANY_SECTIONS;
  return put(marker_);
}

// A run of one element letter, in either case.
int DateCompiler::run() {
  const char letter = static_cast<char>(text_[pos_] | 0x20);
  const size_t n = runLength(text_ + pos_, letter);
  pos_ += n;
  switch (letter) {
    case 'm':
      if (hourBeforeMinutes_) {
        hourBeforeMinutes_ = false;
        if (n > 2) return FMT_BAD_MINUTES;
        return put(n == 1 ? DateCode::MINUTE : DateCode::MINUTE_2);
      }
      if (n > 4) return FMT_BAD_MONTH;
      return put(static_cast<uint8_t>(DateCode::MONTH + n - 1));
    case 'd':
      if (n > 4) return FMT_BAD_DAY;
      return put(static_cast<uint8_t>(DateCode::DAY + n - 1));
    case 'y':
      if (n == 2) return put(fullYears_ ? DateCode::YEAR_4 : DateCode::YEAR_2);
      if (n == 4) return put(DateCode::YEAR_4);
      return FMT_BAD_YEAR;
    case 'h':
      if (n > 2) return FMT_BAD_HOUR;
      hourBeforeMinutes_ = true;
      return put(n == 1 ? DateCode::HOUR_24 : DateCode::HOUR_24_2);
    case 's':
      if (n > 2) return FMT_BAD_SECONDS;
      return put(n == 1 ? DateCode::SECOND : DateCode::SECOND_2);
    default:  // 'f'
      if (n > 6) return FMT_BAD_MICROSECONDS;
      if (put(DateCode::MICROSECONDS) != FMT_VALID) return FMT_TOO_LARGE;
      return put(static_cast<uint8_t>(n));
  }
}

// One of the four AM/PM forms. Every hour written so far, in this and the
// earlier sections, turns to the 12-hour clock.
int DateCompiler::amPm() {
  struct Form {
    const char* text;
    uint8_t code;
  };
  static constexpr Form FORMS[] = {
      {"AM/PM", DateCode::AM_PM_UPPER},
      {"am/pm", DateCode::AM_PM_LOWER},
      {"A/P", DateCode::A_P_UPPER},
      {"a/p", DateCode::A_P_LOWER},
  };
  for (const Form& form : FORMS) {
    const size_t length = std::strlen(form.text);
    if (std::strncmp(text_ + pos_, form.text, length) != 0) continue;
    pos_ += length;
    if (put(form.code) != FMT_VALID) return FMT_TOO_LARGE;
    // The code written so far has no terminator yet, so it is walked byte by
    // byte: no operand byte (microsecond counts, colour digits) and no
    // literal can equal an hour code.
    DisplayFormat* code = code_.code();
    for (uint32_t i = 0; i < code_.length(); ++i) {
      if (code[i] == DateCode::HOUR_24) code[i] = DateCode::HOUR_12;
      if (code[i] == DateCode::HOUR_24_2) code[i] = DateCode::HOUR_12_2;
    }
    hourBeforeMinutes_ = false;
    return FMT_VALID;
  }
  return FMT_BAD_AM_PM;
}

// Literal text in single quotes (two quotes inside stand for one) or in
// double quotes.
int DateCompiler::quoted(char quote) {
  ++pos_;
  for (;;) {
    const char c = text_[pos_];
    if (c == '\0') return FMT_UNEXPECTED_END;
    ++pos_;
    if (c == quote) {
      if (quote != '\'' || text_[pos_] != '\'') return FMT_VALID;
      ++pos_;
    }
    if (int result = putLiteral(c); result != FMT_VALID) return result;
  }
}

int DateCompiler::key() {
  FormatKey key;
  const int result = fmtReadKey(text_ + pos_ + 1, &key);
  if (result != FMT_VALID) return result;
  pos_ += 1 + key.length;
  if (fmtIsColourKey(key)) {
    return fmtPutColour(code_, key, DateCode::COLOUR_OPEN, DateCode::COLOUR_CLOSE) ? FMT_VALID : FMT_TOO_LARGE;
  }
  if (fmtKeyIs(key, "CURRENT")) return put(DateCode::CURRENT);
  if (!insideLocaleFormat_) {
    if (fmtKeyIs(key, "GENERAL") || fmtKeyIs(key, "SHORTDATE")) return insertLocaleFormat(LocaleFormat::ShortDate);
    if (fmtKeyIs(key, "LONGDATE")) return insertLocaleFormat(LocaleFormat::LongDate);
    if (fmtKeyIs(key, "TIME")) return insertLocaleFormat(LocaleFormat::Time);
  }
  return FMT_UNKNOWN_KEY;
}

// Compiles a locale format on its own and inserts its code without its
// section marker and end bytes. The elements it holds do not count as hours
// for the minutes that follow.
int DateCompiler::insertLocaleFormat(LocaleFormat which) {
  char text[512];
  localeFormatText(which, text, sizeof text);
  DisplayFormat localeCode[LOCALE_CODE_SIZE];
  DateCompiler compiler(localeCode, sizeof localeCode, true, fullYears_);
  const int result = compiler.compile(text);
  // The locale code always fits its buffer; were it ever too large, retrying
  // the whole compile in a bigger buffer would not help.
  if (result == FMT_TOO_LARGE) return FMT_INVALID;
  if (result != FMT_VALID) return result;
  for (const DisplayFormat* p = localeCode; *p != 0; ++p) {
    if (*p == FMT_MARKER_ZERO || *p == DateCode::END) continue;
    if (put(*p) != FMT_VALID) return FMT_TOO_LARGE;
  }
  return FMT_VALID;
}

}  // namespace

int gfCompileDateTimeFormat(DisplayFormat* out, const char* text, uint32_t size) {
  DateCompiler compiler(out, size, false, false);
  return compiler.compile(text != nullptr ? text : "");
}

int gfCompileDateTimeFormatFullYears(DisplayFormat* out, const char* text, uint32_t size) {
  DateCompiler compiler(out, size, false, true);
  return compiler.compile(text != nullptr ? text : "");
}
