// Report objects by window handle: the object and the band under the mouse
// pointer as texts, moving an object into another band, a point made
// relative to an object, and opening a blob item.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct BandRecord;
struct ReportObject;

// The name and row (from 1) of the object under the mouse pointer,
// "name<TAB>row", in `buffer` (`length` bytes, cut and terminated); empty
// when no named object is there. 1.
int16_t gfApiGetObjectAtPointer(HWND window, char* buffer, int16_t length);

// The band and row under the mouse pointer: "detail<TAB>row", "header",
// "header[n]" (further header levels from 1), "footer", "summary",
// "background", "foreground", "header.n" and "trailer.n" (group levels from
// 1); "background" over no band. 1.
int16_t gfApiGetBandAtPointer(HWND window, char* buffer, int16_t length);

// The text of `band` for hit row `row` (0-based, -1 none) as above.
void gfApiBandText(const ReportObject* report, const BandRecord* band, int32_t row, char* buffer, int length);

// Moves the object named `object` into the band named `band` (the names
// gfApiGetBandAtPointer gives; a name that names no band keeps the
// object's own), last in its chain (painted over the others) when `onTop`
// is non-zero, else first.
int16_t gfApiSetObjectBand(HWND window, const char* object, const char* band, int16_t onTop);

// Makes `point` (window pixels) relative to the top left corner of the
// object named `object` on row `row` (clamped to the rows). GF_API_NULL for
// an unknown name.
int16_t gfApiPointToObject(HWND window, const char* object, POINT* point, int32_t row);

// Opens the blob item of `row` and `column` through its table-blob object,
// with the server's activation argument `activation`.
int16_t gfApiOpenBlobItem(HWND window, int32_t row, int16_t column, int16_t activation);
