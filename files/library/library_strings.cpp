// The texts of the library manager's retry box.
#include "files/library/library_strings.h"

#include <iterator>

const StringResource lmStringTable[] = {
    {LM_STR_TITLE, "Library Manager"},
    {LM_STR_DISK_ERROR, "Fatal disk error, retry?"},
    {LM_STR_DISK_FULL, "Out of space on disk, retry?"},
};

const std::size_t lmStringTableCount = std::size(lmStringTable);
