// Records that group attribute values: the font, pen and brush attribute
// records of objects, the background pair, counted expression lists and the
// HTML table settings of a report. Every value is a compiled attribute value.
#pragma once

#include <cstdint>

#include "model/records/foreign_types.h"

// The twelve font attribute values, in their stored order.
struct FontValues {
  CompiledExpr* charset;
  CompiledExpr* face;  // string value
  CompiledExpr* family;
  CompiledExpr* height;
  CompiledExpr* italic;
  CompiledExpr* pitch;
  CompiledExpr* strikethrough;
  CompiledExpr* weight;
  CompiledExpr* width;  // horizontal axis
  CompiledExpr* underline;
  CompiledExpr* orientation;
  CompiledExpr* escapement;
};

// The font of an object. Objects hold a pointer to it; objects with the same
// twelve values share one.
struct FontSpec {
  FontValues values;
  // What layout keeps for the font between paints.
  FontCacheEntry* cachedFont;
  int16_t dynamic;  // some value is an expression: look the font up on every draw
  int16_t shared;   // 1 when a second object uses this record
  int32_t widthRatio;
};

// The pen of a shape, embedded in the object.
struct PenSpec {
  CompiledExpr* style;
  CompiledExpr* width;  // horizontal axis
  CompiledExpr* color;
  PenCacheEntry* cachedPen;
  int16_t dynamic;
};

// The brush of a shape, embedded in the object.
struct BrushSpec {
  CompiledExpr* hatch;
  CompiledExpr* color;
  BrushCacheEntry* cachedBrush;
  int16_t dynamic;
};

// Background mode and colour, embedded in the object.
struct BackgroundPair {
  CompiledExpr* mode;
  CompiledExpr* color;
};

// A counted list of expressions (the nest arguments of a nested report).
struct ExpressionList {
  int16_t count;
  uint16_t reserved;
  CompiledExpr* items[];
};

// The HTMLTABLE settings of a report.
struct HtmlTableSettings {
  CompiledExpr* generateCss;  // boolean value
  CompiledExpr* noWrap;       // boolean value
  CompiledExpr* border;
  CompiledExpr* cellSpacing;
  CompiledExpr* cellPadding;
  char* styleSheet;
  CompiledExpr* width;
};
