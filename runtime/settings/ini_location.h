// Where the product's settings live: the module prefix of the running
// product, its WIN.INI section, the settings directory that WIN.INI can
// move (InitPath60, then InitPath, then the module's own directory) and the
// product INI file in it. Paths are Windows paths in 260-byte buffers.
#pragma once

#include "platform/win_types.h"

constexpr int SH_INI_PATH_SIZE = 260;
constexpr int SH_INI_PREFIX_SIZE = 10;   // at most 9 characters
constexpr int SH_INI_SECTION_SIZE = 25;  // at most 24 characters

// The directory of `instance`'s module file, up to and including its last
// '\', ':' or '/'; empty for an unknown module. Returns `buffer`.
char* shModuleDir(char* buffer, int size, HINSTANCE instance);

// The module prefix of the product running (`buffer`, at least
// SH_INI_PREFIX_SIZE bytes): the current task's module name, cut before its
// first digit or '.', lower case as the product's file names are ("ZT060"
// gives "zt"), "zt" when that is empty. Returns the prefix's instance: the
// task's, or this library's when the task has none. A task whose prefix names
// no product of the string table (a browser that loaded the plug-in) stands
// for the product itself: prefix "zt" with this library's instance. A failed
// task lookup gives an empty prefix and instance 0.
HINSTANCE shTaskModulePrefix(char* buffer);

// The WIN.INI section of `prefix` (`buffer`, at least SH_INI_SECTION_SIZE
// bytes): the section of the first string-table entry whose prefix equals it
// without regard to case, else the product's own (the first entry's); empty
// when the string table cannot be loaded.
void shIniSectionForPrefix(const char* prefix, char* buffer);

// The settings directory named in WIN.INI [section]: InitPath60, else
// InitPath with `defaultValue` as its default; a '\' is appended to a
// non-empty result that does not end in ':' or '\' (when it fits). Returns
// `buffer`.
char* shIniGetInitPath(char* buffer, int size, const char* section, const char* defaultValue);

// The product INI: settings directory + prefix + ".ini", or prefix + ".ini"
// alone when that would not fit `size`. A settings directory that does not
// exist gives way to the module directory. With `forWriting` nothing else
// changes: a missing INI is then created where the settings say. Returns
// `buffer`.
char* shIniPath(char* buffer, int size, BOOL forWriting);

// The settings directory followed by `fileName`, or `fileName` alone when
// both would not fit. Returns `buffer`.
char* shIniDirFile(char* buffer, int size, const char* fileName);

// Sets WIN.INI [section] InitPath60 to `directory`; an empty (or null)
// directory deletes the key. Returns the write's answer.
BOOL shIniSetInitPath(const char* directory, const char* section);

// Sets InitPath60 in the product's section after checking it: `directory`
// loses its trailing blanks (in place) and leading ones are skipped. A
// non-empty directory must hold the product INI (when the name fits 259
// characters), else nothing is written and the answer is FALSE; an empty one
// deletes the key.
BOOL shIniSetInitPathChecked(char* directory);
