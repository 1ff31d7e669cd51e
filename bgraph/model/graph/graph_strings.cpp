// The graph model's strings of the engine module's string table, as data.
#include "bgraph/model/graph/graph_strings.h"

const StringResource bgrModelStringTable[] = {
    {BGR_STR_LEGEND_SERIES, "series"},
    {BGR_STR_LEGEND_CATEGORY, "category"},
    {BGR_STR_SAMPLE_SERIES, "Series 1"},
    {BGR_STR_SAMPLE_SERIES + 1, "Series 2"},
    {BGR_STR_SAMPLE_SERIES + 2, "Series 3"},
};

const std::size_t bgrModelStringTableCount = sizeof bgrModelStringTable / sizeof bgrModelStringTable[0];
