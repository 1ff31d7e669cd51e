// The graph interface's entries for the axes. The selector is the axis kind
// (0 series, 1 category, 2 values). Set entries mark the graph changed
// first (all but label-every) and answer -1 for a null graph or a missing
// axis; getters answer 0 then.
#pragma once

#include <cstdint>

#include "runtime/values/date_time_value.h"

// Forward declarations suffice because the entries take these types by pointer only, so a caller
// need not include the graph model for them.
class BgrGraph;
struct BgrAxisSettings;

// The settings an axis stores as they come, apart from the division counts
// (0..BGR_MAX_DIVISIONS) and the line and tick styles (0..5), which feed
// the drawing loops and are range-checked (-1 refused).
enum class BgrAxisField {
  // The enumerators count up from 0 and are used as indexes into the rule table in the source
  // file, so MajorDivisions is row 0 and Autoscale row 15. A new field needs its row at the same
  // position there; a changed order on one side alone would read and write the wrong member.
  MajorDivisions,
  MinorDivisions,
  ShadeBackEdge,
  ScaleValue,
  // Range-checked too: 0 to 2.
  ScaleType,
  Frame,
  PrimaryLine,
  SecondaryLine,
  MajorGridLine,
  MinorGridLine,
  OriginLine,
  DropLines,
  // The two tick fields take 0 to 3, a narrower range than that of the line fields above.
  MajorTick,
  MinorTick,
  // Takes 0 to 32767; a negative count is refused.
  LabelEvery,
  Autoscale,
};

// Returns the stored value as it is, or 0 without a graph or axis, so 0 alone does not prove that
// the axis exists.
int16_t bgrApiAxisField(BgrGraph* graph, int16_t kind, BgrAxisField field);
// Answers 0 once the value is stored and -1 for a missing axis or a value outside the field's
// range. A refused value is not clamped: the old one stays.
int16_t bgrApiSetAxisField(BgrGraph* graph, int16_t kind, BgrAxisField field, int16_t value);

// The named entries of the table's fields.
inline int16_t bgrApiAxisMajorDivisions(BgrGraph* graph, int16_t kind) { return bgrApiAxisField(graph, kind, BgrAxisField::MajorDivisions); }
// A count from 0 to BGR_MAX_DIVISIONS; anything else is refused with -1.
inline int16_t bgrApiSetAxisMajorDivisions(BgrGraph* graph, int16_t kind, int16_t value) {
  return bgrApiSetAxisField(graph, kind, BgrAxisField::MajorDivisions, value);
}
inline int16_t bgrApiAxisMinorDivisions(BgrGraph* graph, int16_t kind) { return bgrApiAxisField(graph, kind, BgrAxisField::MinorDivisions); }
inline int16_t bgrApiSetAxisMinorDivisions(BgrGraph* graph, int16_t kind, int16_t value) {
  return bgrApiSetAxisField(graph, kind, BgrAxisField::MinorDivisions, value);
}
inline int16_t bgrApiAxisShadeBackEdge(BgrGraph* graph, int16_t kind) { return bgrApiAxisField(graph, kind, BgrAxisField::ShadeBackEdge); }
// Stored as it comes, with no range check, so each int16_t value is accepted.
inline int16_t bgrApiSetAxisShadeBackEdge(BgrGraph* graph, int16_t kind, int16_t value) {
  return bgrApiSetAxisField(graph, kind, BgrAxisField::ShadeBackEdge, value);
}
inline int16_t bgrApiAxisScaleValue(BgrGraph* graph, int16_t kind) { return bgrApiAxisField(graph, kind, BgrAxisField::ScaleValue); }
inline int16_t bgrApiSetAxisScaleValue(BgrGraph* graph, int16_t kind, int16_t value) {
  return bgrApiSetAxisField(graph, kind, BgrAxisField::ScaleValue, value);
}
inline int16_t bgrApiAxisScaleType(BgrGraph* graph, int16_t kind) { return bgrApiAxisField(graph, kind, BgrAxisField::ScaleType); }
// Accepts 0 for linear, 1 for the common and 2 for the natural logarithm.
inline int16_t bgrApiSetAxisScaleType(BgrGraph* graph, int16_t kind, int16_t value) {
  return bgrApiSetAxisField(graph, kind, BgrAxisField::ScaleType, value);
}
inline int16_t bgrApiAxisFrame(BgrGraph* graph, int16_t kind) { return bgrApiAxisField(graph, kind, BgrAxisField::Frame); }
// Takes a line style from 0 to BGR_LINE_NONE. The same range holds for the primary, secondary,
// grid, origin and drop lines below.
inline int16_t bgrApiSetAxisFrame(BgrGraph* graph, int16_t kind, int16_t value) {
  return bgrApiSetAxisField(graph, kind, BgrAxisField::Frame, value);
}
inline int16_t bgrApiAxisPrimaryLine(BgrGraph* graph, int16_t kind) { return bgrApiAxisField(graph, kind, BgrAxisField::PrimaryLine); }
inline int16_t bgrApiSetAxisPrimaryLine(BgrGraph* graph, int16_t kind, int16_t value) {
  return bgrApiSetAxisField(graph, kind, BgrAxisField::PrimaryLine, value);
}
inline int16_t bgrApiAxisSecondaryLine(BgrGraph* graph, int16_t kind) { return bgrApiAxisField(graph, kind, BgrAxisField::SecondaryLine); }
inline int16_t bgrApiSetAxisSecondaryLine(BgrGraph* graph, int16_t kind, int16_t value) {
  return bgrApiSetAxisField(graph, kind, BgrAxisField::SecondaryLine, value);
}
inline int16_t bgrApiAxisMajorGridLine(BgrGraph* graph, int16_t kind) { return bgrApiAxisField(graph, kind, BgrAxisField::MajorGridLine); }
inline int16_t bgrApiSetAxisMajorGridLine(BgrGraph* graph, int16_t kind, int16_t value) {
  return bgrApiSetAxisField(graph, kind, BgrAxisField::MajorGridLine, value);
}
inline int16_t bgrApiAxisMinorGridLine(BgrGraph* graph, int16_t kind) { return bgrApiAxisField(graph, kind, BgrAxisField::MinorGridLine); }
inline int16_t bgrApiSetAxisMinorGridLine(BgrGraph* graph, int16_t kind, int16_t value) {
  return bgrApiSetAxisField(graph, kind, BgrAxisField::MinorGridLine, value);
}
inline int16_t bgrApiAxisOriginLine(BgrGraph* graph, int16_t kind) { return bgrApiAxisField(graph, kind, BgrAxisField::OriginLine); }
inline int16_t bgrApiSetAxisOriginLine(BgrGraph* graph, int16_t kind, int16_t value) {
  return bgrApiSetAxisField(graph, kind, BgrAxisField::OriginLine, value);
}
inline int16_t bgrApiAxisDropLines(BgrGraph* graph, int16_t kind) { return bgrApiAxisField(graph, kind, BgrAxisField::DropLines); }
inline int16_t bgrApiSetAxisDropLines(BgrGraph* graph, int16_t kind, int16_t value) {
  return bgrApiSetAxisField(graph, kind, BgrAxisField::DropLines, value);
}
inline int16_t bgrApiAxisMajorTick(BgrGraph* graph, int16_t kind) { return bgrApiAxisField(graph, kind, BgrAxisField::MajorTick); }
// Takes 0 for none, 1 for inside, 2 for outside and 3 for across.
inline int16_t bgrApiSetAxisMajorTick(BgrGraph* graph, int16_t kind, int16_t value) {
  return bgrApiSetAxisField(graph, kind, BgrAxisField::MajorTick, value);
}
inline int16_t bgrApiAxisMinorTick(BgrGraph* graph, int16_t kind) { return bgrApiAxisField(graph, kind, BgrAxisField::MinorTick); }
inline int16_t bgrApiSetAxisMinorTick(BgrGraph* graph, int16_t kind, int16_t value) {
  return bgrApiSetAxisField(graph, kind, BgrAxisField::MinorTick, value);
}
inline int16_t bgrApiAxisAutoscale(BgrGraph* graph, int16_t kind) { return bgrApiAxisField(graph, kind, BgrAxisField::Autoscale); }
// Not limited to 0 and 1: the value is stored unchanged and read back the same.
inline int16_t bgrApiSetAxisAutoscale(BgrGraph* graph, int16_t kind, int16_t value) {
  return bgrApiSetAxisField(graph, kind, BgrAxisField::Autoscale, value);
}
// Its getter is declared further down in another form, with an out pointer and a result code,
// instead of returning the value.
inline int16_t bgrApiSetAxisLabelEvery(BgrGraph* graph, int16_t kind, int16_t every) {
  return bgrApiSetAxisField(graph, kind, BgrAxisField::LabelEvery, every);
}

// Answers -1 for a null record or a missing axis, and otherwise the code of the axis' own copy
// routine.
int16_t bgrApiGetAxisSettings(BgrGraph* graph, int16_t kind, BgrAxisSettings* settings);
// A null record is refused before the graph is marked changed; other refusals by the axis come
// after the mark.
int16_t bgrApiSetAxisSettings(BgrGraph* graph, int16_t kind, const BgrAxisSettings* settings);

// The title's text ("" for none; null without axis).
const char* bgrApiAxisTitle(BgrGraph* graph, int16_t kind);
// Answers -1 without a graph or axis, and otherwise the code of the graph's label setter.
int16_t bgrApiSetAxisTitle(BgrGraph* graph, int16_t kind, const char* text);

// The three number getters answer 0.0 without an axis, which is also a possible stored value; a
// caller that must tell the two apart has to check the axis by another entry.
double bgrApiAxisMinimum(BgrGraph* graph, int16_t kind);
double bgrApiAxisMaximum(BgrGraph* graph, int16_t kind);
double bgrApiAxisRoundTo(BgrGraph* graph, int16_t kind);
// The setters of bounds and units do no range check of their own. They return the code of the
// axis' setter, or -1 without an axis.
int16_t bgrApiSetAxisMinimum(BgrGraph* graph, int16_t kind, double minimum);
int16_t bgrApiSetAxisMaximum(BgrGraph* graph, int16_t kind, double maximum);
// Use this to move both ends at once; two single calls let the axis see one new end beside one old
// end in between.
int16_t bgrApiSetAxisRange(BgrGraph* graph, int16_t kind, double low, double high);
// The two texts go to the axis unparsed, and a text it refuses shows in the result code.
int16_t bgrApiSetAxisRangeText(BgrGraph* graph, int16_t kind, const char* low, const char* high);
int16_t bgrApiSetAxisRoundTo(BgrGraph* graph, int16_t kind, double roundTo);

// Into *out: 0; -1 for a null out or no axis.
int16_t bgrApiAxisLabelEvery(BgrGraph* graph, int16_t kind, int16_t* out);
// The unit goes with the amount read by bgrApiAxisRoundTo; here the value arrives through out, so
// a unit of 0 differs from a missing axis.
int16_t bgrApiAxisRoundToUnit(BgrGraph* graph, int16_t kind, int16_t* out);
int16_t bgrApiSetAxisRoundToUnit(BgrGraph* graph, int16_t kind, int16_t unit);

// A date bound's payload into *out: 0; -1 when the bound does not exist.
int16_t bgrApiAxisLowDate(BgrGraph* graph, int16_t kind, DateTimeValue* out);
// Also -1 when the bound exists but gives no date.
int16_t bgrApiAxisHighDate(BgrGraph* graph, int16_t kind, DateTimeValue* out);
int16_t bgrApiSetAxisLowDate(BgrGraph* graph, int16_t kind, const DateTimeValue* payload);
int16_t bgrApiSetAxisHighDate(BgrGraph* graph, int16_t kind, const DateTimeValue* payload);
// Like the number range, sets both bounds in one call. The payload pointers are handed on without
// a null test here.
int16_t bgrApiSetAxisDateRange(BgrGraph* graph, int16_t kind, const DateTimeValue* low, const DateTimeValue* high);
