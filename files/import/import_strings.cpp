// The texts import shows: the question after a refused field and the file
// dialog's title and file types.
#include "files/import/import_strings.h"

#include <iterator>

const StringResource importStringTable[] = {
    {IMPORT_STR_CONTINUE, "Item validation error on IMPORT.  Continue IMPORT?"},
    {IMPORT_STR_TITLE, "Select Import File"},
    {IMPORT_STR_FILTERS, "Tab separated file(.txt)\t*.txt\tDbase II & III(.dbf)\t*.dbf\t"},
};

const std::size_t importStringTableCount = std::size(importStringTable);
