// The registration database of Windows 3.1: one tree of keys under
// HKEY_CLASSES_ROOT, each key with a text value, kept in the file
// "registry.reg" of the settings directory in the REGEDIT text form
// ("HKEY_CLASSES_ROOT\key\subkey = value" a line). Every change is written
// back at once.
#pragma once

#include "platform/win_types.h"

constexpr HKEY HKEY_CLASSES_ROOT = 1;

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_BADDB = 1;
constexpr LONG ERROR_BADKEY = 2;
constexpr LONG ERROR_CANTOPEN = 3;
constexpr LONG ERROR_CANTREAD = 4;
constexpr LONG ERROR_CANTWRITE = 5;
constexpr LONG ERROR_OUTOFMEMORY = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 7;
constexpr LONG ERROR_ACCESS_DENIED = 8;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;

constexpr DWORD REG_SZ = 1;

// Opens `subKey` (nullptr or empty: `key` itself) below an open key;
// ERROR_BADKEY when it does not exist.
LONG RegOpenKey(HKEY key, LPCSTR subKey, HKEY* result);

// Opens `subKey`, creating it and the keys on its way when missing.
LONG RegCreateKey(HKEY key, LPCSTR subKey, HKEY* result);

LONG RegCloseKey(HKEY key);

// Deletes `subKey` and everything below it.
LONG RegDeleteKey(HKEY key, LPCSTR subKey);

// Sets the value of `subKey` (created when missing; nullptr: `key` itself).
// Only REG_SZ exists.
LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD size);

// Copies the value of `subKey` with its NUL into `buffer`; `size` holds the
// buffer's size and receives the count copied (NUL included). A key without
// a value gives the empty text. A value too long for the buffer is cut.
LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR buffer, LONG* size);

// The name of the `index`-th subkey (in the order they were made);
// ERROR_NO_MORE_ITEMS past the last.
LONG RegEnumKey(HKEY key, DWORD index, LPSTR buffer, DWORD size);

// Forgets the tree held in memory, so that the next call reads the file of
// the settings directory again (after a test or host chose another one).
void registryReload();
