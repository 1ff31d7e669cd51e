// The graph interface's entries for the axes: one table of the plain
// fields with the ranges of those the drawing loops run on, and the bounds,
// titles, units and settings records through the axis' own setters.
#include "bgraph/api/axis_entries.h"

#include <climits>

#include "bgraph/model/axes/axis.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_settings.h"
#include "bgraph/model/labels/label_context.h"
#include "bgraph/values/string_value.h"
#include "bgraph/values/value.h"

namespace {

// One row of the field table: which int16_t member of BgrAxis a field stands for, and the
// inclusive range a set may store there. Keeping the member as data lets one getter and one setter
// serve all the rows.
struct FieldRule {
  int16_t BgrAxis::*member;
  int16_t low;
  int16_t high;
};

// Highest style the two tick rows accept, so a set of 4 answers -1 and leaves the axis as it was.
constexpr int16_t kLastTickStyle = 3;  // none, inside, outside, across
// Highest value the scaleType row accepts; 3 is refused.
constexpr int16_t kLastScaleType = 2;  // linear, common and natural logarithm

// In the order of BgrAxisField.
constexpr FieldRule kFields[] = {
    {&BgrAxis::majorDivisions, 0, BGR_MAX_DIVISIONS},
    {&BgrAxis::minorDivisions, 0, BGR_MAX_DIVISIONS},
    {&BgrAxis::shadeBackEdge, INT16_MIN, INT16_MAX},
    {&BgrAxis::scaleValue, INT16_MIN, INT16_MAX},
    {&BgrAxis::scaleType, 0, kLastScaleType},
    {&BgrAxis::frame, 0, BGR_LINE_NONE},
    {&BgrAxis::primaryLine, 0, BGR_LINE_NONE},
    {&BgrAxis::secondaryLine, 0, BGR_LINE_NONE},
    {&BgrAxis::majorGridLine, 0, BGR_LINE_NONE},
    {&BgrAxis::minorGridLine, 0, BGR_LINE_NONE},
    {&BgrAxis::originLine, 0, BGR_LINE_NONE},
    {&BgrAxis::dropLines, 0, BGR_LINE_NONE},
    {&BgrAxis::majorTick, 0, kLastTickStyle},
    {&BgrAxis::minorTick, 0, kLastTickStyle},
    {&BgrAxis::labelEvery, 0, INT16_MAX},
    {&BgrAxis::autoscale, INT16_MIN, INT16_MAX},
};

// Folds a null graph and a missing axis into one null, so the entries need a single test. The kind
// is passed on unchecked.
BgrAxis* axisOf(BgrGraph* graph, int16_t kind) { return graph ? bgrGraphAxis(kind, graph) : nullptr; }

// Runs `set` on the axis after marking the graph changed; -1 without axis.
template <typename Set>
int16_t onAxis(BgrGraph* graph, int16_t kind, Set set) {
  // Without an axis neither the mark nor the setter runs.
  BgrAxis* axis = axisOf(graph, kind);
  if (!axis) return -1;
  // The mark is set before the setter runs and stays set even if the setter then refuses the
  // value. The setter's own code is what the caller gets.
  bgrMarkChanged(graph);
  return set(axis);
}

// Reads a bound that may be absent: a null bound, a null out and a negative code from getDateTime
// all become -1, and any other code becomes 0.
int16_t dateBound(const BgrValue* bound, DateTimeValue* out) {
  if (!bound || !out) return -1;
  return bound->getDateTime(out) < 0 ? -1 : 0;
}

}  // namespace

// The field is used directly as an index into kFields, so it must be one of the enumerators. The
// answer 0 can be a stored 0 or a missing axis.
int16_t bgrApiAxisField(BgrGraph* graph, int16_t kind, BgrAxisField field) {
  const BgrAxis* axis = axisOf(graph, kind);
  return axis ? axis->*kFields[static_cast<int>(field)].member : 0;
}

int16_t bgrApiSetAxisField(BgrGraph* graph, int16_t kind, BgrAxisField field, int16_t value) {
  BgrAxis* axis = axisOf(graph, kind);
  const FieldRule& rule = kFields[static_cast<int>(field)];
  // Both ends of the range are allowed: ScaleType takes 0, 1 and 2 but neither -1 nor 3, while a
  // row from INT16_MIN to INT16_MAX takes any value. A refusal comes before the mark, so it leaves
  // the graph untouched.
  if (!axis || value < rule.low || value > rule.high) return -1;
  // LabelEvery is the one field stored without marking the graph changed.
  if (field != BgrAxisField::LabelEvery) bgrMarkChanged(graph);
  axis->*rule.member = value;
  return 0;
}

int16_t bgrApiGetAxisSettings(BgrGraph* graph, int16_t kind, BgrAxisSettings* settings) {
  const BgrAxis* axis = axisOf(graph, kind);
  if (!axis || !settings) return -1;
  return bgrAxisGetSettings(settings, axis);
}

int16_t bgrApiSetAxisSettings(BgrGraph* graph, int16_t kind, const BgrAxisSettings* settings) {
  // Tested before onAxis, so that null settings do not mark the graph changed.
  if (!settings) return -1;
  return onAxis(graph, kind, [&](BgrAxis* axis) { return bgrAxisApplySettings(settings, axis); });
}

const char* bgrApiAxisTitle(BgrGraph* graph, int16_t kind) {
  const BgrAxis* axis = axisOf(graph, kind);
  if (!axis) return nullptr;
  const char* text = nullptr;
  // A title without text leaves the pointer null, which the return turns into the empty text; null
  // itself is kept for a missing axis.
  if (axis->title) axis->title->getText(&text);
  return text ? text : "";
}

int16_t bgrApiSetAxisTitle(BgrGraph* graph, int16_t kind, const char* text) {
  // The lookup serves only as a check, since the label setter takes the graph and the kind and not
  // the axis.
  if (!axisOf(graph, kind)) return -1;
  return bgrSetAxisLabel(graph, text, kind);
}

double bgrApiAxisMinimum(BgrGraph* graph, int16_t kind) {
  const BgrAxis* axis = axisOf(graph, kind);
  return axis ? axis->minimum : 0.0;
}

double bgrApiAxisMaximum(BgrGraph* graph, int16_t kind) {
  const BgrAxis* axis = axisOf(graph, kind);
  return axis ? axis->maximum : 0.0;
}

double bgrApiAxisRoundTo(BgrGraph* graph, int16_t kind) {
  const BgrAxis* axis = axisOf(graph, kind);
  return axis ? axis->roundTo : 0.0;
}

int16_t bgrApiSetAxisMinimum(BgrGraph* graph, int16_t kind, double minimum) {
  return onAxis(graph, kind, [&](BgrAxis* axis) { return bgrAxisSetMinimum(minimum, axis); });
}

int16_t bgrApiSetAxisMaximum(BgrGraph* graph, int16_t kind, double maximum) {
  return onAxis(graph, kind, [&](BgrAxis* axis) { return bgrAxisSetMaximum(maximum, axis); });
}

int16_t bgrApiSetAxisRange(BgrGraph* graph, int16_t kind, double low, double high) {
  // Both ends go to the axis in one call, so the setter sees the new pair together rather than one
  // new end against an old one.
  return onAxis(graph, kind, [&](BgrAxis* axis) { return bgrAxisSetRange(low, high, axis); });
}

int16_t bgrApiSetAxisRangeText(BgrGraph* graph, int16_t kind, const char* low, const char* high) {
  return onAxis(graph, kind, [&](BgrAxis* axis) { return bgrAxisSetRangeText(low, high, axis); });
}

int16_t bgrApiSetAxisRoundTo(BgrGraph* graph, int16_t kind, double roundTo) {
  return onAxis(graph, kind, [&](BgrAxis* axis) { return bgrAxisSetRoundTo(roundTo, axis); });
}

int16_t bgrApiAxisLabelEvery(BgrGraph* graph, int16_t kind, int16_t* out) {
  const BgrAxis* axis = axisOf(graph, kind);
  // The separate code lets a caller tell a stored 0 from a missing axis, which bgrApiAxisField
  // cannot do. On -1 nothing is written to out.
  if (!axis || !out) return -1;
  *out = axis->labelEvery;
  return 0;
}

int16_t bgrApiAxisRoundToUnit(BgrGraph* graph, int16_t kind, int16_t* out) {
  const BgrAxis* axis = axisOf(graph, kind);
  if (!axis || !out) return -1;
  *out = axis->roundToUnit;
  return 0;
}

int16_t bgrApiSetAxisRoundToUnit(BgrGraph* graph, int16_t kind, int16_t unit) {
  return onAxis(graph, kind, [&](BgrAxis* axis) { return bgrAxisSetRoundToUnit(unit, axis); });
}

int16_t bgrApiAxisLowDate(BgrGraph* graph, int16_t kind, DateTimeValue* out) {
  const BgrAxis* axis = axisOf(graph, kind);
  // The axis may exist without a low bound; dateBound answers -1 for that as well.
  return axis ? dateBound(axis->lowValue, out) : -1;
}

int16_t bgrApiAxisHighDate(BgrGraph* graph, int16_t kind, DateTimeValue* out) {
  const BgrAxis* axis = axisOf(graph, kind);
  return axis ? dateBound(axis->highValue, out) : -1;
}

int16_t bgrApiSetAxisLowDate(BgrGraph* graph, int16_t kind, const DateTimeValue* payload) {
  return onAxis(graph, kind, [&](BgrAxis* axis) { return bgrAxisSetMinimumDate(payload, axis); });
}

int16_t bgrApiSetAxisHighDate(BgrGraph* graph, int16_t kind, const DateTimeValue* payload) {
  return onAxis(graph, kind, [&](BgrAxis* axis) { return bgrAxisSetMaximumDate(payload, axis); });
}

int16_t bgrApiSetAxisDateRange(BgrGraph* graph, int16_t kind, const DateTimeValue* low, const DateTimeValue* high) {
  return onAxis(graph, kind, [&](BgrAxis* axis) { return bgrAxisSetDateRange(low, high, axis); });
}
