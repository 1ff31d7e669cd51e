// Saving a graph's data: every non-null point of every series as one row
// of series name, category and value, written by the tab text writer of
// Save-As into a file, or onto the clipboard.
#pragma once

#include <cstdint>

class BgrGraph;

// Writes the graph's points to `fileName` as tab text (save type 11: onto
// the clipboard as text, the name unused), with a header line of the three
// axis titles when `headerFlag` is negative. Categories and values are
// written by their axis' data type (numbers, dates and times through the
// writer's formats, anything else as its display text), texts quoted as
// the writer quotes them. 0 when every row reached its place; 1 when the
// file dialog asked to stop; -1 when the writer could not open (an empty
// file name included), a point lacks its category or value, or the output
// failed.
int16_t bgrSaveGraphData(const char* fileName, int16_t saveType, int16_t headerFlag, BgrGraph* graph);
