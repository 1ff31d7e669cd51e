// OLE and blob items: the values of blob and OLE object columns. Each item
// keeps its data in a temporary storage element (a file) and knows the row
// and buffer that hold it, so that it can be found again after rows move.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;

struct OleColumnItem {
  char* storageFile;  // the item's temporary storage element, a pool text, or null
  int32_t row;        // index of the row holding the item in its buffer
  int16_t buffer;     // 0 primary, 1 delete, 2 filter
};

// A new item of `report` whose temporary storage element holds `length`
// bytes of data (copied), for a row of the primary buffer that is not
// known yet; null when no element can be made or written.
OleColumnItem* ztoleNewColumnItem(ReportObject* report, const uint8_t* data, uint32_t length);

// Releases an item of a row of `report`: deletes its temporary storage
// element and frees the element's name. The item record itself stays for the
// caller to free.
void ztoleReleaseColumnItem(ReportObject* report, OleColumnItem* item);

// After rows moved: stores into every item of the blob and OLE columns of
// the three buffers the index of its row and the buffer's number. `flag` is
// passed by the callers that renumber after a sort or filter; every item is
// renumbered whatever its value.
void ztoleRenumberColumnItems(ReportObject* report, int flag);

// For the control of `window` when its report holds OLE objects: flag 0
// marks every OLE object stale so that it is refreshed when next painted,
// flag 1 releases their instances. Nothing for any other window.
void ztoleRefreshReportObjects(HWND window, int flag);

// Opens the item of blob or OLE column `column` in 0-based primary row
// `row`, shown by table-blob object `object`, with the server's activation
// verb `activation`. Least form: no OLE server can be started here, so the
// item is left closed; 0.
int16_t ztoleOpenColumnItem(ReportObject* report, ObjectRecord* object, int32_t row, int16_t column,
                            int16_t activation);
