// The row and database strings of the engine module's string table, as data.
#include "data/data_strings.h"

#include "data/dbi/dbi_connect.h"
#include "data/filter/row_filter.h"
#include "data/row_lookup.h"

const StringResource dataStringTable[] = {
    {GF_MSG_BANDS_EXCEED_PAGE, "Height of bands exceeds page, increase paper size"},
    {GF_MSG_CANNOT_CONNECT, "Cannot connect!\r\n\r\n%s"},
    {GF_MSG_NO_TRANSACTION,
     "Database transaction information not available.\r\n\r\nCall SetTrans or SetTransObject function."},
    {GF_MSG_ERROR_CAPTION, "Gridform Error"},
    {GF_MSG_FILTER_AGGREGATE, "Expression cannot contain an aggregate function."},
};

const std::size_t dataStringTableCount = sizeof(dataStringTable) / sizeof(dataStringTable[0]);
