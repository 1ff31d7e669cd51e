// The print job's strings, as data.
#include "render/print/print_strings.h"

const StringResource printStringTable[] = {
    {GF_MSG_PRINT_PROGRESS, "Preparing page %ld of %ld."},
    {GF_MSG_PRINT_TITLE, "Print: %s on %s"},
    {GF_MSG_PRINT_PROGRESS_COPY, "Preparing page %ld of %ld.  Copy %ld."},
};

const std::size_t printStringTableCount = sizeof(printStringTable) / sizeof(printStringTable[0]);
