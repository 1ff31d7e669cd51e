// Writing a graph's context into row 1 of its label report: the whole
// graph, a series, a category or a data point, with the sums and
// percentages that label expressions may use, and the axis label setter
// that keeps its cell in step.
#pragma once

#include <cstdint>

class BgrGraph;
class BgrValue;

// Context columns of the label report.
constexpr int16_t BGR_LABEL_COLUMN_TITLE = 1;
constexpr int16_t BGR_LABEL_COLUMN_SERIES = 5;
constexpr int16_t BGR_LABEL_COLUMN_CATEGORY = 6;
constexpr int16_t BGR_LABEL_COLUMN_VALUE = 7;
constexpr int16_t BGR_LABEL_COLUMN_SUM_GRAPH = 8;
constexpr int16_t BGR_LABEL_COLUMN_SUM_SERIES = 9;
constexpr int16_t BGR_LABEL_COLUMN_SUM_CATEGORY = 10;
constexpr int16_t BGR_LABEL_COLUMN_PERCENT_GRAPH = 11;
constexpr int16_t BGR_LABEL_COLUMN_PERCENT_SERIES = 12;
constexpr int16_t BGR_LABEL_COLUMN_PERCENT_CATEGORY = 13;
constexpr int16_t BGR_LABEL_COLUMN_SERIES_PERCENT = 14;
constexpr int16_t BGR_LABEL_COLUMN_CATEGORY_PERCENT = 15;
constexpr int16_t BGR_LABEL_COLUMN_SERIES_COUNT = 16;
constexpr int16_t BGR_LABEL_COLUMN_CATEGORY_COUNT = 17;
constexpr int16_t BGR_LABEL_COLUMN_GRAPH_TYPE = 18;
constexpr int16_t BGR_LABEL_COLUMN_SERIES_NUMBER = 19;
constexpr int16_t BGR_LABEL_COLUMN_CATEGORY_NUMBER = 20;

// The graph's context: the title and axis label texts, the sum of the
// series totals, the series and category counts and the graph type as the
// report syntax numbers it. 0; -1 when there is no label report and none
// can be made.
int16_t bgrSetLabelGraphRow(BgrGraph* graph);

// Series n's context: its name, number and total, and its share of the
// graph's sum (0 when that sum is 0). 0; -1 as above; -2 without series n.
int16_t bgrSetLabelSeries(int32_t n, BgrGraph* graph);

// Category n's context: its value, number and sum over the series, and its
// share of the graph's sum (0 unless that sum is above 0). 0; -1 as above;
// -2 without a category list; 1 when the list is empty.
int16_t bgrSetLabelCategory(int32_t n, BgrGraph* graph);

// The context of point c of series s: the series, the y value, the x value
// (scatter) or the category, and the value's shares of the graph's,
// series' and category's sums, each 0 when its divisor is 0 (for the
// category's: unless it is above 0). 0; -1 as above; -2 without a category
// list; -3 without series s.
int16_t bgrSetLabelPoint(int32_t s, int32_t c, BgrGraph* graph);

// Lets `value` write itself into `column` of row 1, making the report when
// needed. 0; -1 when no report can be made; else the value's result.
int16_t bgrWriteLabelCell(int16_t column, BgrValue* value, BgrGraph* graph);

// Sets the text of the label of axis `role` (0 series, 1 category, 2
// values) and, when the graph has a label report and the setter did not
// fail, its cell; marks the graph changed. The setter's result; -1 for
// another role.
int16_t bgrSetAxisLabel(BgrGraph* graph, const char* text, int16_t role);
