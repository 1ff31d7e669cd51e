// What the plots of every family share: the baseline the bars and areas
// grow from, the marker size, which points are drawn, the line style a
// point connects with, and the private colour copies elements are given.
#pragma once

#include <cstdint>

class BgrAttributes;
class BgrAxis;
class BgrDataPoint;
class BgrGraph;
class BgrPart;
class BgrSeries;

// The hit codes of the elements the plots make: selection code in the high
// word, object code in the low word.
constexpr uint32_t BGR_CODE_POINT = 0x00020002;      // one data point
constexpr uint32_t BGR_CODE_SERIES = 0x00010001;     // a whole series
constexpr uint32_t BGR_CODE_POINT_LABEL = 0x0002000C;  // a pie wedge's label
constexpr uint32_t BGR_CODE_RING_LABEL = 0x0001000C;   // a pie ring's label

// The plot area of the graph's layout (area 9), y growing downwards.
struct BgrPlotBox {
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t right() const { return x + width; }
  int32_t bottom() const { return y + height; }
};
BgrPlotBox bgrPlotBox(const BgrGraph* graph);

// The width of the horizontal axis labels' area (area 6), along which line
// and area points are spaced and 3D depth extents are measured.
int32_t bgrAxisLabelsWidth(const BgrGraph* graph);

// The pixel bars grow from between `lowEnd` (the smallest values' end) and
// `highEnd` (the largest values'): the pixel of 0, or, when the scaled axis
// does not reach 0, `highEnd` for an axis whose maximum is below 0 and
// `lowEnd` otherwise.
int32_t bgrBarBaselinePixel(const BgrAxis* valuesAxis, int32_t lowEnd, int32_t highEnd);

// The value areas are filled down to: the axis maximum when it is below 0,
// else its minimum when that is above 0, else 0.
double bgrAreaBaselineValue(const BgrAxis* valuesAxis);

// The width and height of a data point's marker: (graph width + height)
// / 100.
int32_t bgrPlotMarkerSize(const BgrGraph* graph);

// Point n of the series when it exists and is not null; else null.
BgrDataPoint* bgrPlottedPoint(int32_t n, const BgrSeries* series);

// The line style point n connects to its predecessor with: its own, or the
// series' for 88.
int16_t bgrPointLineStyle(int32_t n, const BgrSeries* series);

// True when the style word draws no line (style 5 in its low byte).
bool bgrIsNoLine(int16_t style);

// A private copy of `set` in `owner`'s heap for an element to own; null
// for a null set or when memory runs out.
BgrAttributes* bgrPlotAttributeCopy(BgrAttributes* set, const BgrPart* owner);

// The override an element owned by point n of the series needs to show the
// colours the point is drawn with (bgrPointAttributes): null when those are
// the point's part set, which an element without override takes anyway,
// else a private copy for the element.
BgrAttributes* bgrPointElementColours(int32_t n, const BgrSeries* series);
