// The graph interface's entries for the graph's own settings and its text
// parts. Each takes the graph handle first and refuses a null one with -1
// (getters answer 0); the rules are those of the graph's settings
// (graph_settings.h).
#pragma once

#include <cstdint>

class BgrGraph;
struct BgrTextAttributes;

int16_t bgrApiGraphType(BgrGraph* graph);
int16_t bgrApiIs3D(BgrGraph* graph);
int16_t bgrApiSet3D(BgrGraph* graph, int16_t flag);
int16_t bgrApiHas3DObjects(BgrGraph* graph);
int16_t bgrApiSet3DObjects(BgrGraph* graph, int16_t flag);
int16_t bgrApiIsStacked(BgrGraph* graph);
int16_t bgrApiSetStacked(BgrGraph* graph, int16_t flag);
int16_t bgrApiFrame(BgrGraph* graph);
int16_t bgrApiSetFrame(BgrGraph* graph, int16_t flag);
int16_t bgrApiLegendPosition(BgrGraph* graph);
int16_t bgrApiSetLegendPosition(BgrGraph* graph, int16_t position);

// Percents: overlap, spacing and depth.
int32_t bgrApiOverlap(BgrGraph* graph);
int16_t bgrApiSetOverlap(BgrGraph* graph, int32_t percent);
int32_t bgrApiSpacing(BgrGraph* graph);
int16_t bgrApiSetSpacing(BgrGraph* graph, int32_t percent);
int32_t bgrApiDepth(BgrGraph* graph);
int16_t bgrApiSetDepth(BgrGraph* graph, int32_t percent);

int16_t bgrApiElevation(BgrGraph* graph);
int16_t bgrApiSetElevation(BgrGraph* graph, int32_t degrees);
int16_t bgrApiRotation(BgrGraph* graph);
int16_t bgrApiSetRotation(BgrGraph* graph, int32_t degrees);
int16_t bgrApiPerspective(BgrGraph* graph);
int16_t bgrApiSetPerspective(BgrGraph* graph, int32_t perspective);

// The title's text ("" for none; null for a null graph).
const char* bgrApiTitle(BgrGraph* graph);
int16_t bgrApiSetTitle(BgrGraph* graph, const char* text);

int16_t bgrApiSeriesSort(BgrGraph* graph);
int16_t bgrApiSetSeriesSort(BgrGraph* graph, int16_t mode);
int16_t bgrApiCategorySort(BgrGraph* graph);
int16_t bgrApiSetCategorySort(BgrGraph* graph, int16_t mode);

int16_t bgrApiSetAxisTypeChange(BgrGraph* graph, int16_t allowed);
int16_t bgrApiSeriesAxisType(BgrGraph* graph, int16_t* out);
int16_t bgrApiCategoryAxisType(BgrGraph* graph, int16_t* out);
int16_t bgrApiValuesAxisType(BgrGraph* graph, int16_t* out);
int16_t bgrApiSetSeriesAxisType(BgrGraph* graph, int16_t type);
int16_t bgrApiSetCategoryAxisType(BgrGraph* graph, int16_t type);
int16_t bgrApiSetValuesAxisType(BgrGraph* graph, int16_t type);

int16_t bgrApiGraphWord(BgrGraph* graph);
int16_t bgrApiSetGraphWord(BgrGraph* graph, int16_t word);

uint32_t bgrApiForeColor(BgrGraph* graph);
uint32_t bgrApiBackColor(BgrGraph* graph);
uint32_t bgrApiShadeColor(BgrGraph* graph);
int16_t bgrApiSetForeColor(BgrGraph* graph, uint32_t color);
int16_t bgrApiSetBackColor(BgrGraph* graph, uint32_t color);
int16_t bgrApiSetForeColor2(BgrGraph* graph, uint32_t color);
int16_t bgrApiSetBackColor2(BgrGraph* graph, uint32_t color);
int16_t bgrApiSetShadeColor(BgrGraph* graph, uint32_t color);
int32_t bgrApiPattern(BgrGraph* graph);
int16_t bgrApiSetPattern(BgrGraph* graph, int32_t pattern);

// Text parts by selector (0 and 8 legend, 1 title, 2..4 axis titles, 5..7
// axis labels, 9 pie labels).
int16_t bgrApiGetPartAttributes(BgrGraph* graph, int16_t part, BgrTextAttributes* record);
int16_t bgrApiSetPartAttributes(BgrGraph* graph, int16_t part, const BgrTextAttributes* record);
int32_t bgrApiGetPartFontHeight(BgrGraph* graph, int16_t part);
int16_t bgrApiSetPartFontHeight(BgrGraph* graph, int16_t part, int32_t height);

// The name of interface type n: string 1600 + n below 50, 1600 + n - 38 from
// 50, in a shared buffer; null when it is missing.
const char* bgrApiGraphTypeName(int16_t n);
