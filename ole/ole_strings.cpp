// The OLE container's string table.
#include "ole/ole_strings.h"

#include <iterator>

// Both formats take the negated code, the message and the detail, in the order ztoleErrorBox
// passes them. Code -4003 finds its text at 6000 + 4003 = 10003.
const StringResource oleStringTable[] = {
    {OLE_STR_INFORMATION_FORMAT, "Facility Information:\n %d - %s!\n\nUser Information:\n%d"},
    {OLE_STR_ERROR_FORMAT, "Facility Error:\n %d - %s!\n\nUser Error:\n%d"},
    {8015, "\3ZTOCXSTREAM"},
    {8016, "ZTOCXSTORAGE"},
    {10003, "Maximum number of tasks exceeded"},
    {10004, "Task not initialized"},
    {10012, "Initialization of subsystem failed."},
    {11001, "This program requires a newer version of OLE"},
    {11002, "This program requires a newer version of the OLE Libraries"},
    {11003, "OLE library initialization failed"},
};

// Counted here because the header declares the array without a size.
const std::size_t oleStringTableCount = std::size(oleStringTable);
