// The graph model's strings in the engine module's string table: the axis
// number format, the display items' label expressions, the names of the sample series, the label
// report's column types and the dialog lists that have texts.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned BGR_STR_AXIS_NUMBER_FORMAT = 1009;  // "#,##0"
constexpr unsigned BGR_STR_LABEL_EXPRESSIONS = 3500;  // + display item: its default expression
constexpr unsigned BGR_STR_LEGEND_SERIES = 3508;    // "series"
constexpr unsigned BGR_STR_LEGEND_CATEGORY = 3510;  // "category"
constexpr unsigned BGR_STR_SAMPLE_SERIES = 3608;    // "Series 1" .. 3610 "Series 3"
constexpr unsigned BGR_STR_ENTRY_NOT_VALID = 3606;  // "Entry '%s' not valid!"
constexpr unsigned BGR_STR_GRAPH_CAPTION = 3607;    // "Graph"
constexpr unsigned BGR_STR_COLUMN_TYPES = 3601;     // "char(255)", "number", "date", "time", "datetime"
constexpr unsigned BGR_STR_LINE_STYLES = 5700;      // "Solid" .. "(None)"
constexpr unsigned BGR_STR_ALIGNMENTS = 5200;       // "Left", "Center", "Right"
constexpr unsigned BGR_STR_ROTATIONS = 5300;        // "(None)" .. "90 Degrees Right"

extern const StringResource bgrModelStringTable[];
extern const std::size_t bgrModelStringTableCount;
