// Masks built from the Windows locale: the short-date and time pictures of
// WIN.INI [intl] turned into date and time masks, and currency masks from
// the currency settings.
#pragma once

// emPictureToMask pictures and results.
constexpr int EM_PICTURE_SHORT_DATE = 1;
constexpr int EM_PICTURE_TIME = 2;
constexpr int EM_PICTURE_NO_ROOM = 1;
constexpr int EM_PICTURE_UNFINISHED = 7;  // ends inside a quotation or after a backslash
constexpr int EM_PICTURE_BAD_MONTH = 9;
constexpr int EM_PICTURE_BAD_DAY = 10;
constexpr int EM_PICTURE_BAD_YEAR = 11;
constexpr int EM_PICTURE_BAD_HOUR = 12;
constexpr int EM_PICTURE_BAD_SECONDS = 13;
constexpr int EM_PICTURE_BAD_MINUTES = 14;
constexpr int EM_PICTURE_BAD_AM_PM = 15;
constexpr int EM_PICTURE_BAD_FRACTION = 16;

// The longest currency mask, NUL excluded.
constexpr int EM_CURRENCY_MASK_LIMIT = 255;

// Converts a picture into a mask of at most `room` characters written into
// `out` (room + 1 bytes): 0 on success, else one of the results above. The
// short-date picture is sShortDate (default "mm/dd/yy"); the time picture
// is hh, mm and ss joined by sTime, followed by " AM/PM" when iTime is 0.
// A day-name run (ddd, dddd) becomes the day field; literal characters that
// would read as mask characters are escaped.
int emPictureToMask(char* out, int room, int which);

// Converts one picture text; the work of emPictureToMask.
int emPictureTextToMask(const char* picture, char* out, int room);

// Builds a currency mask of `digits` digit positions in all into `out`
// (EM_CURRENCY_MASK_LIMIT + 1 bytes): grouped integer positions, the
// locale's decimals, and the currency text where its placement puts it.
void emCurrencyMask(char* out, int digits);
