// Where the graph's drawing code gets the text of a display item: a table
// of one routine, the label report's by default, that a test replaces with
// a fake so that tick labels, layout and drawing run without a report; and
// the label report as the source of the axes' tick labels.
#pragma once

#include <cstdint>

class BgrGraph;
class BgrLabelSource;
class BgrValue;

struct BgrLabelTexts {
  // The text of display item `item` (1..9) of `graph` for series `series`
  // and category `category` (0: not part of the request): a new value shown
  // through the item's text part, which the caller deletes; null when there
  // is none.
  BgrValue* (*text)(BgrGraph* graph, int16_t item, int32_t series, int32_t category);
};

// The table in use.
const BgrLabelTexts& bgrLabelTexts();

// Replaces the table (null: the label report's again).
void bgrSetLabelTexts(const BgrLabelTexts* texts);

// The label report's routine: writes the context of the point, series or
// category asked for (the graph's own context is the rendering's to write
// once), then makes a value from the item's cell of row 1.
BgrValue* bgrLabelReportText(BgrGraph* graph, int16_t item, int32_t series, int32_t category);

// The tick-label walk's source in the label report: the report made on
// demand, the series or category context written before its tick, each
// tick stored into the context cell of its display item (5, 6 or 7) so that
// the item's expression is evaluated for it, and the item's cell read back
// as a value shown through the holder. One object for the library; the
// engine installs it (bgrSetLabelSource) at start-up.
BgrLabelSource* bgrReportLabelSource();
