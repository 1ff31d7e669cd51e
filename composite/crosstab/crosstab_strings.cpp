// The crosstab's strings in the engine module's string table. The caption
// text is the database layer's, which registers it.
#include "composite/crosstab/crosstab_strings.h"

#include <iterator>

const StringResource crosstabStringTable[] = {
    {CROSSTAB_STR_REFRESH, "Please refresh your crosstab definition."},
    {CROSSTAB_STR_OVERFLOW, "Warning: Crosstab can only hold up to 300 columns."},
    {CROSSTAB_STR_COLUMNS, "Calculating crosstab columns."},
    {CROSSTAB_STR_ROWS, "Calculating crosstab rows."},
    {CROSSTAB_STR_POPULATING, "Populating crosstab."},
    {CROSSTAB_STR_BUILDING, "Building crosstab."},
    {CROSSTAB_STR_READING, "Reading data."},
    {CROSSTAB_STR_READY, "Ready"},
    {CROSSTAB_STR_NOT_CROSSTAB_ONLY, "The crosstab is not computed: its definition lacks crosstabonly=yes."},
};

const std::size_t crosstabStringTableCount = std::size(crosstabStringTable);
