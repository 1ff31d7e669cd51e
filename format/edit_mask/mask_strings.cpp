// The edit masks' strings of the engine module's string table, as data.
#include "format/edit_mask/mask_strings.h"

const StringResource emStringTable[] = {
    {800, "JAN"}, {801, "FEB"}, {802, "MAR"}, {803, "APR"}, {804, "MAY"}, {805, "JUN"},
    {806, "JUL"}, {807, "AUG"}, {808, "SEP"}, {809, "OCT"}, {810, "NOV"}, {811, "DEC"},
};

const std::size_t emStringTableCount = sizeof(emStringTable) / sizeof(emStringTable[0]);
