// The change blob: the image of a control's changed rows (new, modified and
// deleted rows, and rows hidden by the filter) with the row identity that
// finds the same row in another control showing the same report; and the
// row-set blob, the control's row-set list alone. Both are the bytes of a
// data blob after its ten-byte header.
//
// Date, time and date-time values travel as presence byte 2 followed by the
// 11-byte date-time record of the blob (fraction, year, month, day, hour,
// minute, second, holding the stored value's fields as they stand);
// timestamps as presence byte 2, a long 32 and the value's 32 bytes. A
// presence byte 0 for such a column carries no bytes, as blobs written
// without dates do, and leaves the receiving value as it was.
//
// A blob or OLE object column's value is the data of its item's storage
// file: a long L, then L bytes that begin with the data length as 4 bytes
// least significant first (so L is that length + 4), or L = -1 when the file
// cannot be read, which arrives as NULL. The receiving row gets a new item
// whose temporary storage file holds the data.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;
struct SHBINARY;

// The blob's header strings.
inline constexpr const char CHANGEBLOB_MAGIC[] = "Zanthor ChangeBlob";
inline constexpr const char CHANGEBLOB_VERSION[] = "Osprel 6.0";

// Presence bytes of a row entry's values.
constexpr uint8_t CHANGEBLOB_VALUE = 0;
constexpr uint8_t CHANGEBLOB_NULL = 1;
constexpr uint8_t CHANGEBLOB_DATED_VALUE = 2;  // a date, time or timestamp with its bytes

// The byte that stands for the values of a row flagged sent; any other byte
// there makes the image malformed.
constexpr uint8_t CHANGEBLOB_SENT_MARKER = 1;

// The row-set blob of the control: *image a new piece of its pool (the
// caller's), the answer its length; -8 when the list cannot be written.
int32_t gfRowSetBlobOf(ReportObject* report, uint8_t** image);

// The change blob of the control's flagged rows: *image a new piece of its
// pool, *rowCount the rows written, the answer the length. -1 (image null,
// count 0) when no row is flagged; -8 when the list cannot be written. Rows
// written with the sent flag lose it.
int32_t gfChangeBlobOf(ReportObject* report, uint8_t** image, int32_t* rowCount);

// Applies a change blob (the bytes after the data blob header) of `length`
// bytes to the control. 0; -1 empty, cut short or malformed; -3 another
// column count or type; -2 row-set list refused. On any error the control
// is left as it was.
int32_t gfChangeBlobApply(ReportObject* report, const uint8_t* bytes, uint32_t length, int16_t hookValue);

// The window entries: the window's control through its first window long;
// -5 when the window is none or carries no control.
int32_t getRowSetBlob(HWND window, uint8_t** image);
int32_t getChangesBlob(HWND window, uint8_t** image, int32_t unused, int32_t* rowCount);
int32_t setChangesBlob(HWND window, const SHBINARY* image, int16_t hookValue);
