// The exported routines of the database layer that hosts call: a driver's
// own dialogs, the published procedure list, and dialogs and window showing
// through the product's control library when it is in memory.
#pragma once

#include <cstdint>

#include "data/dbi/dbi_block.h"
#include "platform/user/dialogs/dialog.h"

// Exported by name from the engine library.
#define DBI_EXPORT extern "C" __attribute__((visibility("default")))

// Status of DBI_PUBPROCLIST when the names do not fit the caller's buffer.
constexpr int16_t kDbiProcListFull = -9999;

// Sends command 57 with a 12-byte record in the block's heap holding `a` and
// `b` followed by zeros; frees the record afterwards.
DBI_EXPORT void DBI_DIALOGBOX(DbiBlock* block, int16_t a, int16_t b);

// Sends command 72 and returns the dispatcher's answer.
DBI_EXPORT int32_t DBI_SECURITYPOPUP(DbiBlock* block);

// Writes the block's stored procedures into `buffer` of `size` bytes, one a
// line ("owner.name\r\n", or "name\r\n" when the owner is the block's log-on
// name, compared with case), NUL-terminated. Returns 0; 0 without doing
// anything when an argument is null; the low 16 bits of the error when
// command 73 fails; kDbiProcListFull, with the lines that fit, when the next
// line and the NUL would not fit. The directory is always freed.
DBI_EXPORT int16_t DBI_PUBPROCLIST(DbiBlock* block, char* buffer, int32_t size);

// Frees a procedure directory (its entries with their texts, then the list);
// a null list is fine.
DBI_EXPORT void DBI_DELETEPROCDIR(PoolHeap* heap, ShList* list);

// Does nothing and answers 0.
DBI_EXPORT int32_t DBI_PUBPROCRPCSYNTAX(int32_t a, int32_t b, int32_t c, int32_t d);

// Dialogs and showing through ZTC_DIALOGBOX, ZTC_DIALOGBOXPARAM and
// ZTC_SHOWWINDOW of the control library ZTCTL60 when it is in memory (it is
// never loaded from here), else through the system's DialogBox (the template
// number as an integer resource name), DialogBoxParam and ShowWindow. Each
// returns the result of the routine it called.
DBI_EXPORT int DBI_ZTC_DIALOGBOX(HINSTANCE instance, int templateNumber, HWND parent, DLGPROC procedure);
DBI_EXPORT int DBI_ZTC_DIALOGBOXPARAM(HINSTANCE instance, int templateNumber, HWND parent, DLGPROC procedure, LPARAM parameter);
DBI_EXPORT int DBI_ZTC_SHOWWINDOW(HWND window, int command);
