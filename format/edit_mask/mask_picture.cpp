// Locale pictures read by a small state machine, one run of a letter at a
// time, and currency masks assembled from the mask locale.
#include "format/edit_mask/mask_picture.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "format/edit_mask/mask_chars.h"
#include "format/edit_mask/mask_locale.h"
#include "format/edit_mask/mask_record.h"
#include "platform/kernel/profile.h"

namespace {

// Builds edit-mask text from the WIN.INI date and time pictures and from the currency settings of
// the mask locale. The picture path fetches or assembles a picture and then walks it run by run,
// while the currency path computes its text directly. Both append through one bounded writer whose
// room leaves out the terminator, so a buffer needs room + 1 bytes. The writer terminates the text
// only after adding a character, so its callers first store an empty string.
class MaskWriter {
 public:
  MaskWriter(char* out, int room) : out_(out), room_(room) {}
  bool put(char c) {
    if (length_ >= room_) return false;
    out_[length_++] = c;
    out_[length_] = '\0';
    return true;
  }
  bool putText(const char* text) {
    for (; *text != '\0'; ++text) {
      if (!put(*text)) return false;
    }
    return true;
  }
  // A character copied from the picture: one that a date or time mask would
  // read as a field or an escape stays a literal through a tilde.
  bool putLiteral(char c) {
    const bool special = c == '~' || emFindMaskChar(c, EM_TYPE_DATETIME) != nullptr;
    return (!special || put('~')) && put(c);
  }

 private:
  char* out_;
  int room_;
  int length_ = 0;
};

size_t runOf(const char* picture, size_t i) {
  const char c = emMaskUpper(picture[i]);
  size_t n = 0;
  while (emMaskUpper(picture[i + n]) == c) ++n;
  return n;
}

}  // namespace

// Returns 0 or an EM_PICTURE_ code. On failure out keeps the part written so far, except with a
// negative room, when it is left untouched.
int emPictureTextToMask(const char* picture, char* out, int room) {
  if (room < 0) return EM_PICTURE_NO_ROOM;
  out[0] = '\0';
  MaskWriter mask(out, room);
  bool hourSeen = false;
  for (size_t i = 0; picture[i] != '\0';) {
    const char c = emMaskUpper(picture[i]);
    const size_t run = runOf(picture, i);
    const char* field = nullptr;
    std::string fraction;
    switch (c) {
      case 'M':
        // M is the month until an hour has been seen and the minutes from then on. Only the limit
        // and the error code differ, so "mmm" passes before "hh" and fails after it.
        if (hourSeen) {
          if (run > 2) return EM_PICTURE_BAD_MINUTES;
        } else if (run > 4) {
          return EM_PICTURE_BAD_MONTH;
        }
        field = "mm";
        break;
      case 'D':
        if (run > 4) return EM_PICTURE_BAD_DAY;
        field = "dd";
        break;
      case 'Y':
        if (run != 2 && run != 4) return EM_PICTURE_BAD_YEAR;
        field = run == 2 ? "yy" : "yyyy";
        break;
      case 'H':
        if (run > 2) return EM_PICTURE_BAD_HOUR;
        hourSeen = true;
        field = "hh";
        break;
      case 'S':
        if (run > 2) return EM_PICTURE_BAD_SECONDS;
        field = "ss";
        break;
      case 'F':
        if (run > 6) return EM_PICTURE_BAD_FRACTION;
        fraction.assign(run, 'f');
        field = fraction.c_str();
        break;
      default: break;
    }
    if (field != nullptr) {
      if (!mask.putText(field)) return EM_PICTURE_NO_ROOM;
      i += run;
      continue;
    }
    if (c == 'A') {
      for (size_t k = 0; k < 5; ++k) {
        // Returns at the first mismatch, so a picture that ends early is not read past its
        // terminator.
        if (emMaskUpper(picture[i + k]) != "AM/PM"[k]) return EM_PICTURE_BAD_AM_PM;
      }
      if (!mask.putText("AM/PM")) return EM_PICTURE_NO_ROOM;
      i += 5;
    } else if (picture[i] == '\\') {
      if (picture[i + 1] == '\0') return EM_PICTURE_UNFINISHED;
      if (!mask.putLiteral(picture[i + 1])) return EM_PICTURE_NO_ROOM;
      i += 2;
    } else if (picture[i] == '\'' || picture[i] == '"') {
      const char* close = std::strchr(picture + i + 1, picture[i]);
      if (close == nullptr) return EM_PICTURE_UNFINISHED;
      for (const char* p = picture + i + 1; p < close; ++p) {
        if (!mask.putLiteral(*p)) return EM_PICTURE_NO_ROOM;
      }
      i = static_cast<size_t>(close - picture) + 1;
    } else {
      // Copied without a tilde, unlike quoted or backslashed characters.
      if (!mask.put(picture[i])) return EM_PICTURE_NO_ROOM;
      ++i;
    }
  }
  return 0;
}

int emPictureToMask(char* out, int room, int which) {
  char picture[128];
  if (which == EM_PICTURE_SHORT_DATE) {
    GetProfileString("intl", "sShortDate", "mm/dd/yy", picture, 101);
  } else {
    char separator[11];
    GetProfileString("intl", "sTime", "", separator, sizeof separator);
    const bool twelveHour = GetProfileInt("intl", "iTime", 1) == 0;
    // The separator is quoted so that putLiteral escapes any character a mask would read as a
    // field; an empty one gives "hhmmss". With the hour first, "mm" is checked as minutes.
    std::snprintf(picture, sizeof picture, "hh'%s'mm'%s'ss%s", separator, separator, twelveHour ? " AM/PM" : "");
  }
  return emPictureTextToMask(picture, out, room);
}

void emCurrencyMask(char* out, int digits) {
  const MaskLocale& locale = emMaskLocale();
  MaskWriter mask(out, EM_CURRENCY_MASK_LIMIT);
  out[0] = '\0';
  std::string integer;
  const int positions = digits - locale.currencyDigits;
  // Counts down the integer places left after the decimals: 9 digits with 2 decimals leave 7,
  // giving "#,###,###", and no comma follows the last place. Zero or fewer places give no integer
  // part.
  for (int k = positions; k > 0; --k) {
    integer.push_back('#');
    if (k > 1 && (k - 1) % 3 == 0) integer.push_back(',');
  }
  std::string decimals;
  if (locale.currencyDigits > 0) decimals = "." + std::string(static_cast<size_t>(locale.currencyDigits), '0');
  const bool prefix = locale.currencyPlacement != 1 && locale.currencyPlacement != 3;
  if (prefix) mask.putText(locale.currencyText);
  mask.putText(integer.c_str());
  mask.putText(decimals.c_str());
  if (!prefix) mask.putText(locale.currencyText);
}
