// The row and database strings of the engine module's string table, as data.
#include "data/data_strings.h"

#include "data/row_lookup.h"

const StringResource dataStringTable[] = {
    {GF_MSG_BANDS_EXCEED_PAGE, "Height of bands exceeds page, increase paper size"},
};

const std::size_t dataStringTableCount = sizeof(dataStringTable) / sizeof(dataStringTable[0]);
