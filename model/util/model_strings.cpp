// The report-syntax strings, as data.
#include "model/util/model_strings.h"

// Pairs the report-syntax message ids with their texts and exports the element count, computed
// from the array so added rows are counted.
const StringResource modelStringTable[] = {
    {GF_MSG_SYNTAX_ERROR, "Line %ld  Column %ld: incorrect syntax."},
    {GF_MSG_BAD_RELEASE, "Gridform syntax has incorrect release number."},
    {GF_MSG_SYNTAX_ERROR_CAPTION, "Gridform Error"},
};

const std::size_t modelStringTableCount = sizeof(modelStringTable) / sizeof(modelStringTable[0]);
