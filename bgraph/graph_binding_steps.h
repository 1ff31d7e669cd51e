// The steps of building a graph object's graph: its text blocks, axis blocks
// and font heights pushed into the graph, and the walk of the rows into
// series and data points with the row comparison that groups them.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

class BgrGraph;
class SingleRowContext;
struct CompiledExpr;
struct GraphAxis;
struct GraphObject;
struct GraphTextPart;
struct ReportObject;
struct RowRecord;

// Whether the source gave the attribute (the compiler's defaults do not
// count).
bool bgrAttributePresent(const CompiledExpr* root);

// The result kind of an expression: its root's for the typed roots (a
// linked aggregate's tree has no kind of its own), else its tree's.
int16_t bgrExpressionKind(const CompiledExpr* root);

// Entry `i` of an expression list attribute, or null.
CompiledExpr* bgrListEntry(CompiledExpr* list, int i);
// The number of entries of an expression list attribute (0 when absent).
int bgrListCount(CompiledExpr* list);

// Applies text block `block` to display item `item` of the graph, with the
// font made for `hdc`.
void bgrApplyTextBlock(ReportObject* report, BgrGraph* graph, GraphTextPart* block, int16_t item, HDC hdc);

// Applies the axis block of `role` (0 series, 1 category, 2 values): its
// data type from the first entry of the matching list, then every present
// attribute, then its two text blocks and the sort mode.
void bgrApplyAxisAttributes(ReportObject* report, GraphObject* object, BgrGraph* graph, int16_t role, HDC hdc);

// Sets the font heights of display items 1 to 8 from their blocks.
void bgrApplyFontHeights(ReportObject* report, GraphObject* object, BgrGraph* graph, HDC hdc);

// Pixels of a font height attribute: 0 or more report units, negative
// points at the device's resolution, zoom and preview zoom.
int32_t bgrFontHeightPixels(ReportObject* report, HDC hdc, CompiledExpr* height);

// What the row comparison needs: the report, the object, the series index,
// the one-row evaluation and the flag telling that the series expression
// decided the last comparison.
struct BgrRowSortContext {
  ReportObject* report;
  GraphObject* object;
  int index;
  SingleRowContext* single;
  bool seriesDiffered;
};

// Compares two rows by series expression `index` (when the list has it),
// then the category expression; <0, 0, >0.
int bgrCompareRows(const RowRecord* a, const RowRecord* b, BgrRowSortContext* context);

// Adds series `index`'s points from the `count` rows that are now the
// report's primary rows (row 0 first).
void bgrLoadSeriesData(ReportObject* report, BgrGraph* graph, GraphObject* object, int32_t count, int index);
