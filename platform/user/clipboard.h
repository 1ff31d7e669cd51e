// The clipboard, inside the process: one window opens it at a time; data
// are global memory blocks (CF_TEXT, CF_METAFILEPICT, registered formats)
// or GDI objects (CF_BITMAP, CF_PALETTE) that the clipboard owns from
// SetClipboardData until they are replaced or it is emptied.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"  // METAFILEPICT, what CF_METAFILEPICT data holds
#include "platform/win_types.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_SYLK = 4;
constexpr UINT CF_DIF = 5;
constexpr UINT CF_TIFF = 6;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9;

// Opens the clipboard for `hwnd` (0: for the task); FALSE while another
// window has it open.
BOOL OpenClipboard(HWND hwnd);
BOOL CloseClipboard();

// Frees every datum and makes the opener the owner (the previous owner
// hears WM_DESTROYCLIPBOARD). FALSE unless the clipboard is open.
BOOL EmptyClipboard();

// Puts data of `format` on the open clipboard, replacing and freeing any of
// that format, and returns the handle (0 when the clipboard is not open).
HANDLE SetClipboardData(UINT format, HANDLE data);

// The data of `format`, still owned by the clipboard; 0 when the clipboard
// is not open or holds none.
HANDLE GetClipboardData(UINT format);

BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();

// The formats on the clipboard in the order they were put there: the one
// after `format` (0: the first), 0 after the last.
UINT EnumClipboardFormats(UINT format);

// A format number (0xC000 and up) for a name, equal for equal names.
UINT RegisterClipboardFormat(LPCSTR name);

// Copies a registered format's name; 0 for a predefined or unknown format.
int GetClipboardFormatName(UINT format, LPSTR buffer, int size);

HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
