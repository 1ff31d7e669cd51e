// Profile (INI) functions of our KERNEL over real files. WIN.INI lives in the
// settings directory, as does any private INI named without a directory;
// other names are Windows paths. Section and key names are trimmed of edge
// blanks and tabs and compare without regard to case, values are trimmed too,
// and a file written back keeps its other lines and comments, with CRLF line
// ends. Reads are served from a cache that every write here, every change to
// the file from outside and WM_WININICHANGE make stale (profile_cache.h), so a
// value written is read back at once.
#pragma once

#include <string>

#include "platform/win_types.h"

// Copies the value of `key` in `section` of INI file `fileName` into
// `buffer` (`size` bytes), or `defaultValue` (nullptr: "") when the file,
// section or key is missing; a text longer than `size` - 1 bytes is cut.
// Returns the bytes copied without the NUL.
// With a null `key` the buffer receives the names of all keys of the section,
// each followed by a NUL, with one more NUL at the end, and the result counts
// every byte but that last NUL; when they do not fit, the list is cut and ends
// in two NULs and the result is `size` - 2.
// A null section, buffer or file name, or `size` below 1, copies nothing and
// returns 0.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName);

// The value of `key` read as a decimal integer: an optional sign, then the
// leading digits (none: 0; "12abc": 12; "-5": -5, handed back as a UINT as the
// system's 16-bit callers read it). `defaultValue` when the key is missing.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);

// Sets `key` in `section` to `value`, adding the section and key when missing
// and creating the file when needed. A null `value` deletes the key; a null
// `key` deletes the whole section. The file is replaced only once its new
// text is fully written, so a failed write leaves it as it was. Returns FALSE
// when the file cannot be written, the section is null, the key is all blanks,
// or a name or value holds a line break (which would split the line).
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// The same three on WIN.INI.
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

// The whole value of `key` in `section` of WIN.INI, however long, or
// `defaultValue` (nullptr: "") when the section or key is missing: for the
// entries that hold paths, which a fixed buffer would cut.
std::string profileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue);
