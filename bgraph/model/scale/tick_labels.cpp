// The tick-label walk. Number and date walks end at the axis' upper bound,
// at a step that does not move the tick, at a calendar step that fails, or
// at BGR_TICK_CAP labels, whichever comes first; series and category walks
// end with their lists.
#include "bgraph/model/scale/tick_labels.h"

#include <algorithm>

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/axes/axis.h"
#include "bgraph/model/categories/category_list.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/scale/autoscale.h"
#include "bgraph/model/series/series.h"
#include "bgraph/text/graph_data_types.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/date_steps.h"
#include "bgraph/values/datetime_value.h"
#include "bgraph/values/number_value.h"
#include "bgraph/values/string_value.h"
#include "bgraph/values/value_text.h"

namespace {

// Walks the ticks of an axis one at a time, keeping the walk's state on the axis: the current
// value, its text, its place in the list and the number of steps taken. bgrAxisFirstLabel must
// come first; bgrAxisNextLabel and bgrAxisPrevLabel then move the value and ask the installed
// source for a new text. Each text belongs to the caller, who frees it after the next step. The
// extent functions at the end use the same source, and the label one runs a whole walk up and then
// down.
BgrLabelSource* installedSource = nullptr;

// On a scatter graph the category axis is a continuous X axis; on other graphs it walks the
// category list.
bool isDiscreteCategory(const BgrAxis* axis) {
  return axis->role == BGR_AXIS_CATEGORY && axis->graph->family != BGR_FAMILY_SCATTER;
}

bool isNumberAxis(const BgrAxis* axis) {
  return axis->dataType == BGR_TYPE_NUMBER &&
         (axis->role == BGR_AXIS_VALUES || (axis->role == BGR_AXIS_CATEGORY && !isDiscreteCategory(axis)));
}

// The range test relies on the date types lying together between BGR_TYPE_DATETIME and
// BGR_TYPE_TIME.
bool isDateAxis(const BgrAxis* axis) {
  return axis->role != BGR_AXIS_SERIES && !isDiscreteCategory(axis) && axis->dataType >= BGR_TYPE_DATETIME &&
         axis->dataType <= BGR_TYPE_TIME;
}

// Asked again at every step, because the source may stop being ready during a walk.
BgrLabelSource* readySource(BgrAxis* axis) {
  return installedSource && installedSource->ready(axis->graph) ? installedSource : nullptr;
}

// Reads the current tick's label text back; -1 when none can be made.
int16_t readText(BgrLabelSource* source, BgrAxis* axis) {
  // The old text is overwritten, not freed; a caller that still needs to delete it must have kept
  // the pointer.
  axis->labelText = source->evaluate(axis->graph, axis->labelItem, axis->labelValue, axis->labelPart);
  return axis->labelText ? 0 : -1;
}

double scaled(double value, const BgrAxis* axis) {
  bgrAxisScale(&value, axis);
  return value;
}

// Moves a date tick up by the rounded major step; false when the step is
// under one unit or the calendar refuses it.
bool stepDate(BgrAxis* axis) {
  // A step of 0.5 rounds to 1 unit, 0.4 to 0, which is refused since the date would not move. The
  // type check guards the cast below.
  const int32_t n = bgrTruncate(axis->majorStep + 0.5);
  if (n < 1 || axis->labelValue->type() < BGR_TYPE_DATETIME) return false;
  auto* value = static_cast<BgrDateTimeValue*>(axis->labelValue);
  const int result = bgrDateAddUnits(axis->stepUnit, n, value);
  // The date has already moved when the bound is tested, so after a refusal the tick may lie past
  // highValue and the walk must be started again.
  return result == 0 && axis->highValue && axis->labelValue->compare(axis->highValue) <= 0;
}

}  // namespace

void bgrSetLabelSource(BgrLabelSource* source) { installedSource = source; }
BgrLabelSource* bgrLabelSource() { return installedSource; }

int16_t bgrAxisFirstLabel(BgrAxis* axis) {
  bgrDeleteObject(axis->labelValue);
  axis->labelValue = nullptr;
  BgrGraph* graph = axis->graph;
  if (isNumberAxis(axis)) {
    // Written as negated comparisons so that a NaN step or bound is refused too.
    if (!(axis->majorStep > 0) || !(axis->minimum < axis->maximum)) return -1;
    // The walk starts at 0 when the range holds it, otherwise at the bound nearest to it: -50 to
    // 100 starts at 0, 10 to 90 at 10, -90 to -10 at -10.
    double first = 0.0;
    if (axis->minimum > 0) first = axis->minimum;
    else if (axis->maximum < 0) first = axis->maximum;
    axis->labelValue = bgrAllocLike<BgrNumberValue>(axis, axis->labelPart, first);
  } else {
    if (!axis->lowValue) return -1;
    // A copy, because the steps change the tick in place and must not move the axis bound.
    axis->labelValue = bgrAxisValueCopy(axis->lowValue, axis);
  }
  if (!axis->labelValue) return -1;
  axis->labelIndex = 1;
  // Counts the labels of a number or date walk in both directions against the cap, starting with
  // this one; labelIndex is the place in the list and is moved only by upward steps.
  axis->labelSteps = 1;
  const bool seriesAxis = axis->role == BGR_AXIS_SERIES;
  if (seriesAxis && bgrGraphSeriesCount(graph) == 0) return -1;
  if (isDiscreteCategory(axis) && (!graph->categories || bgrCategoryListSize(graph->categories) == 0)) return -1;
  BgrLabelSource* source = readySource(axis);
  if (!source) return -2;
  // The context goes first, since the source makes its text for the series or category set last.
  if (seriesAxis) source->setSeriesContext(1, graph);
  else if (isDiscreteCategory(axis)) source->setCategoryContext(1, graph);
  // Worked out once here and reused by the later steps.
  axis->labelItem = bgrAxisLabelItem(axis);
  return readText(source, axis);
}

int16_t bgrAxisNextLabel(BgrAxis* axis) {
  if (!axis->labelText || !axis->labelValue) return -1;
  BgrLabelSource* source = readySource(axis);
  if (!source) return -2;
  BgrGraph* graph = axis->graph;
  // Stored on the axis only when the step succeeds, so a refused step leaves the place unchanged.
  const int32_t next = axis->labelIndex + 1;
  if (axis->role == BGR_AXIS_SERIES) {
    const BgrSeries* series = bgrGraphSeries(next, graph);
    const char* name = nullptr;
    if (!series || !series->nameValue || series->nameValue->getText(&name) != 0 || !name) return -1;
    if (axis->labelValue->setFromText(name) != 0) return -1;
    source->setSeriesContext(next, graph);
  } else if (isDiscreteCategory(axis)) {
    BgrValue* category = nullptr;
    if (!graph->categories || bgrCategoryAt(next, &category, graph->categories) != 0) return -1;
    if (axis->labelValue->assign(category) != 0) return -1;
    source->setCategoryContext(next, graph);
  } else {
    // Lists end by themselves; only number and date walks need the cap.
    if (axis->labelSteps >= BGR_TICK_CAP) return -1;
    if (isDateAxis(axis)) {
      if (!stepDate(axis)) return -1;
    } else {
      double value = 0;
      if (axis->labelValue->getNumber(&value) != 0) return -1;
      // The step is added on the axis scale: on a logarithmic axis 100 becomes 2, then 3, then
      // 1000.
      double up = scaled(value, axis) + axis->majorStep;
      bgrAxisUnscale(&up, axis);
      // A step lost in the tick's precision would never reach the maximum.
      if (!(up > value) || up > axis->maximum) return -1;
      axis->labelValue->setNumber(up);
    }
    ++axis->labelSteps;
  }
  axis->labelIndex = next;
  return readText(source, axis);
}

int16_t bgrAxisPrevLabel(BgrAxis* axis) {
  // The codes tell the refusals apart: -2 no current label, -4 a category list, -3 another axis
  // that is not numeric, -5 no source, -1 the end of the walk.
  if (!axis->labelText || !axis->labelValue) return -2;
  if (isDiscreteCategory(axis)) return -4;
  if (!isNumberAxis(axis)) return -3;
  BgrLabelSource* source = readySource(axis);
  if (!source) return -5;
  if (axis->labelSteps >= BGR_TICK_CAP) return -1;
  double value = 0;
  if (axis->labelValue->getNumber(&value) != 0) return -1;
  const double down = value - axis->majorStep;
  if (!(down < value) || down < axis->minimum) return -1;
  axis->labelValue->setNumber(down);
  ++axis->labelSteps;
  return readText(source, axis);
}

int16_t bgrAxisTitleExtent(BgrDrawContext* context, int32_t* width, int32_t* height, BgrAxis* axis) {
  if (axis->role < BGR_AXIS_SERIES || axis->role > BGR_AXIS_VALUES) return -1;
  BgrLabelSource* source = readySource(axis);
  if (!source) return -1;
  BgrTextPart* holder = axis->title ? axis->title->format : nullptr;
  // A null tick asks for the title, and the item number follows from the axis role.
  BgrValue* title = source->evaluate(axis->graph, static_cast<int16_t>(2 + axis->role), nullptr, holder);
  if (!title) return -1;
  const int16_t result = bgrMeasureValueText(context->reference, width, height, title);
  // This text is never put on the axis, so it is freed here even when the measuring fails.
  bgrDeleteObject(title);
  return result;
}

int16_t bgrAxisLabelsExtent(BgrDrawContext* context, int32_t* width, int32_t* height, BgrAxis* axis) {
  *width = 0;
  *height = 0;
  if (axis->primaryLine == BGR_LINE_NONE) return 1;
  // The walk has two halves: up from the first label until a step is refused, then down from the
  // same start. For -50 to 100 by 50 it measures 0, 50, 100 and then -50.
  bool goingDown = false;
  int16_t result = bgrAxisFirstLabel(axis);
  while (result == 0) {
    BgrValue* measured = axis->labelText;
    // Reset for each label, and the measuring result is not checked, so the loop goes on to the
    // next label either way.
    int32_t w = 0, h = 0;
    bgrMeasureValueText(context->reference, &w, &h, measured);
    *width = std::max(*width, w);
    *height = std::max(*height, h);
    if (goingDown) {
      result = bgrAxisPrevLabel(axis);
    } else if ((result = bgrAxisNextLabel(axis)) != 0) {
      // Any refusal of the upward walk turns it round, not only the upper bound.
      goingDown = true;
      result = bgrAxisFirstLabel(axis);
      if (result == 0) {
        // The origin was measured first; only the ticks below it are new.
        BgrValue* restarted = axis->labelText;
        // The step down needs a current label text, so the restarted one is freed only after it.
        result = bgrAxisPrevLabel(axis);
        bgrDeleteObject(restarted);
        if (axis->labelText == restarted) axis->labelText = nullptr;
      }
    }
    // Freed after the step, because both step functions refuse to move without a label text.
    bgrDeleteObject(measured);
    // A refused step leaves the axis pointing at the freed text; clearing it prevents a later use
    // or second delete.
    if (axis->labelText == measured) axis->labelText = nullptr;
  }
  return 0;
}
