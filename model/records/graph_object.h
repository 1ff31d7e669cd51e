// The graph object, the largest report object: its frame, graph type and 3D
// view, the series, category and values lists, three axes of 23 settings
// each and nine text parts. The graph model reads these values when it builds
// a graph for painting.
#pragma once

#include <cstdint>

#include "model/records/attribute_records.h"
#include "model/records/object_record.h"

struct BgrGraphInstance;

// Bits of GraphObject::graphState.
constexpr uint8_t GRAPHSTATE_PRINTER_RESOLUTION = 0x01;  // built or refitted for the printer
constexpr uint8_t GRAPHSTATE_RESET_PENDING = 0x02;       // freed while busy: free after the paint

// The look of one text of a graph (title, legend, pie labels, axis texts and
// labels).
struct GraphTextPart {
  FontValues font;  // the font width carries the horizontal axis
  CompiledExpr* backColor;
  CompiledExpr* textColor;
  CompiledExpr* alignment;
  CompiledExpr* format;  // string value
  CompiledExpr* autoSize;
  CompiledExpr* displayExpression;  // string value
};

// The settings of one axis, in their stored order.
struct GraphAxis {
  CompiledExpr* autoScale;
  CompiledExpr* displayEveryNLabels;
  CompiledExpr* dropLines;
  CompiledExpr* frame;
  CompiledExpr* label;  // string value
  CompiledExpr* majorDivisions;
  CompiledExpr* majorGridLine;
  CompiledExpr* majorTick;
  CompiledExpr* maximumValue;  // number value
  CompiledExpr* minimumValue;  // number value
  CompiledExpr* maximumDateTime;
  CompiledExpr* minimumDateTime;
  CompiledExpr* minorDivisions;
  CompiledExpr* minorGridLine;
  CompiledExpr* minorTick;
  CompiledExpr* originLine;
  CompiledExpr* primaryLine;
  CompiledExpr* roundTo;  // number value
  CompiledExpr* roundToUnit;
  CompiledExpr* scaleType;
  CompiledExpr* scaleValue;
  CompiledExpr* secondaryLine;
  CompiledExpr* shadeBackEdge;
};

struct GraphObject {
  static constexpr bool isKind(int16_t kind) { return kind == KIND_GRAPH; }
  ObjectRecord head;
  CompiledExpr* graphType;
  CompiledExpr* x;
  CompiledExpr* y;
  CompiledExpr* height;
  CompiledExpr* width;
  CompiledExpr* color;
  CompiledExpr* backColor;
  CompiledExpr* shadeColor;
  CompiledExpr* series;  // lists of expressions
  CompiledExpr* seriesSort;
  CompiledExpr* category;
  CompiledExpr* categorySort;
  CompiledExpr* values;
  CompiledExpr* title;  // string value
  GraphTextPart titleText;
  GraphTextPart pieText;
  CompiledExpr* border;
  GraphAxis categoryAxis;
  GraphTextPart categoryText;
  GraphTextPart categoryLabel;
  GraphAxis seriesAxis;
  GraphTextPart seriesText;
  GraphTextPart seriesLabel;
  GraphAxis valuesAxis;
  GraphTextPart valuesText;
  GraphTextPart valuesLabel;
  CompiledExpr* perspective;
  CompiledExpr* rotation;
  CompiledExpr* elevation;
  CompiledExpr* depth;
  CompiledExpr* spacing;
  CompiledExpr* overlapPercent;
  CompiledExpr* legend;
  GraphTextPart legendText;
  // The report's aggregate count before and after the values were linked.
  int32_t aggregatesBefore;
  int32_t aggregatesAfter;
  // The graphs the graph layer built for the object (at most one).
  int32_t instanceCount;
  BgrGraphInstance* instances;
  int16_t range;
  uint8_t graphState;
};
