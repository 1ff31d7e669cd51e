// Path helpers on Windows paths ('\' separators, an optional drive letter and
// colon), and the split of a multiple selection from the Open dialog into
// full names. Every helper that fills a buffer answers the length of the
// result, or -1 when the result and its NUL would not fit `size` bytes (the
// buffer is then left as it was).
#pragma once

#include <cstdint>

#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"

// The directory part: the text before the last '\', keeping a root backslash
// (right after "X:" or at the very start); without a backslash the drive
// letter and colon, or nothing.
int shPathDir(const char* path, char* buffer, int size);

// The file part: the text after the last '\'; without one the text after
// "X:", or the whole path.
int shPathFile(const char* path, char* buffer, int size);

// A copy of the path.
int shPathCopy(const char* path, char* buffer, int size);

// `directory` + "\" + `name`, without the "\" when the directory is empty or
// already ends with one.
int shPathJoin(const char* directory, const char* name, char* buffer, int size);

// The full names of a selection in the form "directory\0name\0name\0\0", each
// a pool string (heap and tag) in a new list; a selection of one string
// ("path\0\0") gives a list of its copy. Null for a null heap or selection.
ShList* shSplitMultiSelect(PoolHeap* heap, uint32_t tag, const char* selection);
