// The print job's strings, as data.
#include "render/print/print_strings.h"

// Pairs string ids with the texts of the print job and its dialogs; the %ld and %s places in a
// text fix the number, order and type of the arguments a caller must format it with.
const StringResource printStringTable[] = {
    {GF_MSG_PRINT_PROGRESS, "Preparing page %ld of %ld."},
    {GF_MSG_PRINT_TITLE, "Print: %s on %s"},
    {GF_MSG_PRINT_PROGRESS_COPY, "Preparing page %ld of %ld.  Copy %ld."},
    {GF_MSG_PRINT_LOST, "The document could not be written to %s; the disk may be full. Nothing was printed."},
    {GF_STR_PAGES_ALL, "All Pages in Range"},
    {GF_STR_PAGES_ODD, "Odd Pages"},
    {GF_STR_PAGES_EVEN, "Even Pages"},
    {GF_STR_PRINT_TO_FILE, "Print to File"},
    {GF_STR_PRINT_FILE_FILTER, "Print (*.prn)\t*.prn\t"},
    {GF_STR_DEVICE_ON_PORT, " on "},
    {GF_STR_DEVICES_SECTION, "devices"},
    {GF_STR_DRIVER_SUFFIX, ".DRV"},
    {GF_STR_WINDOWS_SECTION, "windows"},
    {GF_STR_DEVICE_KEY, "device"},
    {GF_STR_DEVICEMODE_ENTRY, "DEVICEMODE"},
};

// Taken from the array itself, so a new entry is counted without another edit.
const std::size_t printStringTableCount = sizeof(printStringTable) / sizeof(printStringTable[0]);
