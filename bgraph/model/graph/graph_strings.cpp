// The graph model's strings of the engine module's string table, as data.
#include "bgraph/model/graph/graph_strings.h"

// Gives the engine's string lookups their texts, each paired with its number. Texts of one list
// take consecutive numbers from a base constant, so base plus index finds one: BGR_STR_ROTATIONS +
// 2 is 5302, "90 Degrees Left". The column types fill 3601 to 3605 and 3606 is the next message,
// so that list cannot grow in place.
const StringResource bgrModelStringTable[] = {
    {BGR_STR_LEGEND_SERIES, "series"},
    {BGR_STR_LEGEND_CATEGORY, "category"},
    {BGR_STR_SAMPLE_SERIES, "Series 1"},
    {BGR_STR_SAMPLE_SERIES + 1, "Series 2"},
    {BGR_STR_SAMPLE_SERIES + 2, "Series 3"},
    {BGR_STR_ENTRY_NOT_VALID, "Entry '%s' not valid!"},
    {BGR_STR_GRAPH_CAPTION, "Graph"},
    {BGR_STR_COLUMN_TYPES, "char(255)"},
    {BGR_STR_COLUMN_TYPES + 1, "number"},
    {BGR_STR_COLUMN_TYPES + 2, "date"},
    {BGR_STR_COLUMN_TYPES + 3, "time"},
    {BGR_STR_COLUMN_TYPES + 4, "datetime"},
    {BGR_STR_LINE_STYLES, "Solid"},
    {BGR_STR_LINE_STYLES + 1, "Dash"},
    {BGR_STR_LINE_STYLES + 2, "Dot"},
    {BGR_STR_LINE_STYLES + 3, "Dash-Dot"},
    {BGR_STR_LINE_STYLES + 4, "Dash-Dot-Dot"},
    {BGR_STR_LINE_STYLES + 5, "(None)"},
    {BGR_STR_ALIGNMENTS, "Left"},
    {BGR_STR_ALIGNMENTS + 1, "Center"},
    {BGR_STR_ALIGNMENTS + 2, "Right"},
    {BGR_STR_ROTATIONS, "(None)"},
    {BGR_STR_ROTATIONS + 1, "45 Degrees Left"},
    {BGR_STR_ROTATIONS + 2, "90 Degrees Left"},
    {BGR_STR_ROTATIONS + 3, "45 Degrees Right"},
    {BGR_STR_ROTATIONS + 4, "90 Degrees Right"},
};

// Counted here because the header declares the array without a bound.
const std::size_t bgrModelStringTableCount = sizeof bgrModelStringTable / sizeof bgrModelStringTable[0];
