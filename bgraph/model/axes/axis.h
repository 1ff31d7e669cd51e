// BgrAxis, one of a graph's three axes (series, category, values): the
// user's settings for one direction of the graph (autoscaling, bounds,
// divisions, scale type, line, grid and tick styles, the label and title
// texts), the scale the autoscaling computes before each drawing and the
// state of the tick-label walk; the settings record that reads and writes
// them all at once; and the setters with their refusals.
#pragma once

#include <cstdint>

#include "bgraph/draw/context/part.h"
#include "bgraph/text/text_attributes.h"
#include "runtime/values/date_time_value.h"

class BgrAttributes;
class BgrGraph;
class BgrStringValue;
class BgrTextPart;
class BgrValue;

// Part kinds of the axes by role; other roles answer 0.
constexpr int16_t BGR_PART_KIND_SERIES_AXIS = 9;
constexpr int16_t BGR_PART_KIND_CATEGORY_AXIS = 10;
constexpr int16_t BGR_PART_KIND_VALUES_AXIS = 11;

// Line styles of the axis lines, and the round-to units beyond the date
// units 1..7.
constexpr int16_t BGR_LINE_NONE = 5;
constexpr int16_t BGR_ROUND_NUMBER = 8;
constexpr int16_t BGR_ROUND_STRING = 9;

// All settings of one axis, as the graph interface reads and writes them.
struct BgrAxisSettings {
  const char* titleText = nullptr;
  int16_t autoscale = 0;
  double minimum = 0, maximum = 0;
  double roundTo = 0;
  int16_t majorDivisions = 0, minorDivisions = 0, scaleValue = 0, scaleType = 0, frame = 0, primaryLine = 0,
          secondaryLine = 0, majorGridLine = 0, minorGridLine = 0, dropLines = 0, originLine = 0, majorTick = 0,
          minorTick = 0, shadeBackEdge = 0;
  BgrTextAttributes labelAttributes{};
  BgrTextAttributes titleAttributes{};
  int16_t dataType = 0;
  int16_t roundToUnit = 0;
  int16_t labelEvery = 0;
  DateTimeValue lowDate{}, highDate{};
};

class BgrAxis : public BgrPart {
 public:
  // An axis of `role` for `graph` with the graph's colours, a label part
  // copied from `textTemplate`, an empty title and the role's defaults
  // (bgrAxisCtor).
  BgrAxis(PoolHeap* heap, uint32_t ownerTag, BgrAttributes* graphAttributes, BgrTextPart* textTemplate, int16_t role,
          BgrGraph* graph);
  // The same taking `settings` in place of the defaults
  // (bgrAxisCtorFromSettings).
  BgrAxis(PoolHeap* heap, uint32_t ownerTag, BgrGraph* graph, int16_t role, BgrAttributes* graphAttributes,
          BgrTextPart* textTemplate, const BgrAxisSettings& settings);
  // A copy of `source` for `graph`, whose part `newOwner` gives the colours
  // (bgrAxisCopyFor); the computed scale and label walk are not copied.
  BgrAxis(PoolHeap* heap, uint32_t ownerTag, const BgrAxis& source, BgrPart* newOwner, BgrGraph* graph);
  // Deletes the title, an owned label part, the bounds and the label walk's
  // value (bgrAxisDtor).
  ~BgrAxis() override;

  // 9, 10 or 11 by role (bgrAxisKind).
  int16_t partKind() override;

  BgrGraph* graph;
  int16_t role;
  BgrStringValue* title = nullptr;
  int16_t autoscale = 1;
  double minimum = 0, maximum = 0, majorStep = 0, minorStep = 0, roundTo = 0;
  int16_t majorDivisions = 0, minorDivisions = 0, divisions = 0, scaleValue = 0, scaleType = 0;
  int16_t frame = 0, primaryLine = 0, secondaryLine = BGR_LINE_NONE, majorGridLine = BGR_LINE_NONE,
          minorGridLine = BGR_LINE_NONE, dropLines = BGR_LINE_NONE, originLine = BGR_LINE_NONE;
  int16_t majorTick = 2, minorTick = 0;
  int32_t majorTickLength = 0, minorTickLength = 0;
  int16_t shadeBackEdge = 0;
  int16_t dataType = 1;
  BgrTextPart* labelPart = nullptr;
  int16_t ownsLabelPart = 0;
  BgrValue* labelText = nullptr;
  BgrValue* labelValue = nullptr;
  int16_t labelItem = 0;
  int16_t labelColumn = 0;
  int32_t labelIndex = 0;
  BgrValue* lowValue = nullptr;
  BgrValue* highValue = nullptr;
  int16_t labelEvery = 0;
  int16_t roundToUnit = 0;
  int16_t stepUnit = 0;
};

// The role's defaults (bgrAxisSetDefaults): autoscale 1, zero bounds and
// steps, styles solid for frame and axis line and none for the others,
// major ticks outside, string data; the category axis shades the back edge,
// the values axis is a number axis up to 100 with its origin line drawn.
void bgrAxisSetDefaults(BgrAxis* axis);

// The title and label parts' alignment, placement and escapement for the
// axis' direction under the graph's family, and the label format compiled
// for the label data type; a scatter graph's category axis becomes a number
// axis. Run at construction and whenever the graph type changes.
void bgrAxisTextDefaults(BgrAxis* axis);

// Whether the axis runs vertically: the values axis of every family but
// bar, the category axis of the bar family.
bool bgrAxisIsVertical(const BgrAxis* axis);

// Changes the data type (0 takes the role's default): 1 unchanged, -1
// refused (the series axis takes only strings, a scatter category axis no
// strings, the values axis no strings and only numbers on pie or stacked
// graphs); else the graph's data the type invalidates is reset, the
// round-to unit and label format follow the type and the sample data is
// refreshed; 0.
int16_t bgrAxisSetDataType(int16_t type, BgrAxis* axis);

// 0 always taken; else by data type: strings 9, numbers 8, date-time 1..7,
// dates 1..3, times 4..7. 0, or -1 refused.
int16_t bgrAxisSetRoundToUnit(int16_t unit, BgrAxis* axis);
int16_t bgrAxisSetRoundTo(double roundTo, BgrAxis* axis);

// Number bounds, for number axes only: 1 not a number axis, -1 when the
// minimum would not be below the maximum; 0.
int16_t bgrAxisSetMinimum(double minimum, BgrAxis* axis);
int16_t bgrAxisSetMaximum(double maximum, BgrAxis* axis);
int16_t bgrAxisSetRange(double low, double high, BgrAxis* axis);

// A bound from text: numbers parsed, dates set into a new value. 1 for
// other data types, -1 parse failed, -2 not below (above) the other bound,
// -8 no memory; 0.
int16_t bgrAxisSetMinimumText(const char* text, BgrAxis* axis);
int16_t bgrAxisSetMaximumText(const char* text, BgrAxis* axis);

// Date bounds from payloads and texts, each kept in place of the old bound
// only on success. Lower bound: -1 no memory, -2 refused, -3 not below the
// upper bound. Upper bound: -1 no lower bound, -2 no memory, -3 refused, -4
// not above. Both: -5/-6 no memory, -1/-2 refused, -3 not above.
int16_t bgrAxisSetMinimumDate(const DateTimeValue* payload, BgrAxis* axis);
int16_t bgrAxisSetMaximumDate(const DateTimeValue* payload, BgrAxis* axis);
int16_t bgrAxisSetDateRange(const DateTimeValue* low, const DateTimeValue* high, BgrAxis* axis);
int16_t bgrAxisSetMinimumDateText(const char* text, BgrAxis* axis);
int16_t bgrAxisSetMaximumDateText(const char* text, BgrAxis* axis);

// Both bounds from texts: -1 low refused (or a data type without bounds),
// -2 high refused, -3 high not above low, -8/-9 (dates) and -10/-11
// (numbers) no memory; 0, keeping both as the bound values (and, for
// numbers, as minimum and maximum).
int16_t bgrAxisSetRangeText(const char* low, const char* high, BgrAxis* axis);

// A bound as text in `buffer` of `size` bytes: number axes through the
// general number format, date axes through the bound value's text. The
// buffer, or null for other data types, a missing date bound or a format
// that does not compile.
char* bgrAxisMinimumText(char* buffer, int size, BgrAxis* axis);
char* bgrAxisMaximumText(char* buffer, int size, BgrAxis* axis);

// Fills the record: bounds only for a fixed (not autoscaled) axis of the
// bounds' data type, else zero. 0.
int16_t bgrAxisGetSettings(BgrAxisSettings* settings, const BgrAxis* axis);

// Takes every setting of the record (the old bound values freed); refused
// bounds, data type and unit are left as they were. 0.
int16_t bgrAxisApplySettings(const BgrAxisSettings* settings, BgrAxis* axis);

// Sets the font height of the title and label parts that are auto-sized;
// 0.
int16_t bgrSetAxisLabelFontHeight(int32_t height, BgrAxis* axis);

// Scales the label part's font height by `factor` when it is auto-sized;
// 0.
int16_t bgrScaleAxisLabelFont(double factor, BgrAxis* axis);

// The label report's display item of the tick labels: 5, 6, 7 by role, else
// 0.
int16_t bgrAxisLabelItem(const BgrAxis* axis);

// Parses `text` as a number into roundTo: 0, or the parser's negative code
// with roundTo unchanged.
int16_t bgrAxisParseRoundTo(const char* text, BgrAxis* axis);

// The number format of the axis labels into `buffer` (64 bytes): the label
// part's format text, or, when that is the graph's default format text,
// the number format of string 1009 with decimals enough for the span
// maximum - minimum: ".0" and one more "0" per place the span's integer
// digits fall short of 2. Returns `buffer`.
char* bgrAxisNumberFormat(char* buffer, const BgrAxis* axis);

// Forgets the label text read back and deletes the current tick's value.
void bgrAxisClearLabel(BgrAxis* axis);
