// The axis: construction with the role's defaults, copying, destruction,
// the text defaults by direction, the data type and round-to unit, the
// settings record and the label fonts.
#include "bgraph/model/axes/axis.h"

#include <cmath>
#include <string>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/draw/attributes/part_attributes.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_data.h"
#include "bgraph/text/display_format_holder.h"
#include "bgraph/text/graph_data_types.h"
#include "bgraph/text/graph_text_defaults.h"
#include "bgraph/text/text_part.h"
#include "bgraph/values/string_value.h"

namespace {

// The pointer still belongs to the part, so callers copy the text before setting a new format on
// that same part. A missing part or text reads as an empty string.
const char* formatTextOf(const BgrTextPart* part) {
  return part && part->displayFormat.text ? part->displayFormat.text : "";
}

// The graph's colours for the axis itself, its label part (a copy of the
// template) and its title (an empty string value owning a copy of the
// template as holder); then the text defaults.
void initParts(int16_t role, BgrAttributes* graphAttributes, BgrTextPart* textTemplate, BgrAxis* axis) {
  axis->role = role;
  if (graphAttributes) {
    bgrPartSetAttributes(axis, graphAttributes->context, bgrBrushColor(graphAttributes->fore),
                         bgrBrushColor(graphAttributes->back), bgrBrushColor(graphAttributes->shade),
                         graphAttributes->pattern);
  }
  // Without a template the label part is built from the axis itself, taken as a plain part. That
  // is why the axis' own attributes are set above.
  axis->labelPart = textTemplate ? bgrAllocLike<BgrTextPart>(axis, *textTemplate)
                                 : bgrAllocLike<BgrTextPart>(axis, static_cast<BgrPart*>(axis));
  // The flag makes the destructor delete the label part, so it is set only when the allocation
  // gave one.
  axis->ownsLabelPart = axis->labelPart ? 1 : 0;
  if (axis->labelPart) bgrPartTakeColorsTransparent(graphAttributes, axis->labelPart);
  axis->title = bgrAllocLike<BgrStringValue>(axis, textTemplate, "");
  if (axis->title) {
    BgrTextPart* holder = bgrValueFormat(axis->title);
    if (holder) bgrPartTakeColorsTransparent(graphAttributes, holder);
  }
  // Runs last because it writes into the title and label parts made above. On a scatter graph's
  // category axis it also changes the data type and scale.
  bgrAxisTextDefaults(axis);
}

// Sets the part's current format text again for `dataType` with the
// [General]/[TIME] swap of time axes.
void refitLabelFormat(int16_t dataType, BgrTextPart* part) {
  if (!part) return;
  // A copy is needed: the format being set replaces the text of the very part it was read from.
  std::string current = formatTextOf(part);
  // Null means that the text needs no swap for this type, and the current text is then set again
  // under the new type.
  if (const char* swapped = bgrSwappedTimeFormat(current.c_str(), dataType)) {
    bgrSetDisplayFormat(swapped, dataType, 1, part);
  } else {
    bgrSetDisplayFormat(current.c_str(), dataType, 0, part);
  }
}

// Leaves the minimum alone, so after the defaults the scale runs from 0 to 100. Style 0 draws the
// origin line, where BGR_LINE_NONE would hide it.
void becomeNumberAxis(BgrAxis* axis) {
  axis->dataType = BGR_TYPE_NUMBER;
  axis->maximum = 100.0;
  axis->majorDivisions = 0;
  axis->originLine = 0;
}

bool isScatter(const BgrAxis* axis) { return axis->graph && axis->graph->family == BGR_FAMILY_SCATTER; }

// Copies the styles, divisions and flags the settings record carries.
template <typename From, typename To>
void copyStyles(const From& from, To& to) {
  to.majorDivisions = from.majorDivisions;
  to.minorDivisions = from.minorDivisions;
  to.scaleValue = from.scaleValue;
  to.scaleType = from.scaleType;
  to.frame = from.frame;
  to.primaryLine = from.primaryLine;
  to.secondaryLine = from.secondaryLine;
  to.majorGridLine = from.majorGridLine;
  to.minorGridLine = from.minorGridLine;
  to.dropLines = from.dropLines;
  to.originLine = from.originLine;
  to.majorTick = from.majorTick;
  to.minorTick = from.minorTick;
  to.shadeBackEdge = from.shadeBackEdge;
  to.labelEvery = from.labelEvery;
}

// Tests a range, so it relies on the date types' constants standing together from date-time to
// time.
bool isDateType(int16_t type) { return type >= BGR_TYPE_DATETIME && type <= BGR_TYPE_TIME; }

}  // namespace

BgrAxis::BgrAxis(PoolHeap* heap, uint32_t ownerTag, BgrAttributes* graphAttributes, BgrTextPart* textTemplate,
                 int16_t role, BgrGraph* graph)
    : BgrPart(heap, ownerTag), graph(graph), role(role) {
  // Must come before initParts, whose text defaults may turn a scatter category axis into a number
  // axis; run afterwards, the defaults would set it back to strings.
  bgrAxisSetDefaults(this);
  initParts(role, graphAttributes, textTemplate, this);
}

BgrAxis::BgrAxis(PoolHeap* heap, uint32_t ownerTag, BgrGraph* graph, int16_t role, BgrAttributes* graphAttributes,
                 BgrTextPart* textTemplate, const BgrAxisSettings& settings)
    : BgrPart(heap, ownerTag), graph(graph), role(role) {
  initParts(role, graphAttributes, textTemplate, this);
  // The defaults function is not run here. The member initialisers supply the starting state,
  // above all the null bound values that applying the settings deletes.
  bgrAxisApplySettings(&settings, this);
}

BgrAxis::BgrAxis(PoolHeap* heap, uint32_t ownerTag, const BgrAxis& source, BgrPart* newOwner, BgrGraph* graph)
    : BgrPart(heap, ownerTag, source, newOwner ? newOwner->attributes : nullptr), graph(graph), role(source.role) {
  autoscale = source.autoscale;
  minimum = source.minimum;
  maximum = source.maximum;
  majorStep = source.majorStep;
  minorStep = source.minorStep;
  roundTo = source.roundTo;
  copyStyles(source, *this);
  dataType = source.dataType;
  roundToUnit = source.roundToUnit;
  // The bounds are cloned, not shared, because each axis deletes its own in the destructor.
  lowValue = source.lowValue ? source.lowValue->cloneFor(this) : nullptr;
  highValue = source.highValue ? source.highValue->cloneFor(this) : nullptr;
  // The copy gets its own label part even when the source did not own the one it used, so the
  // ownership flag follows from the allocation and not from the source.
  if (source.labelPart) labelPart = bgrAllocLike<BgrTextPart>(this, *source.labelPart, newOwner);
  ownsLabelPart = labelPart ? 1 : 0;
  if (source.title) title = bgrAllocLike<BgrStringValue>(this, *source.title);
  if (title && newOwner) {
    BgrTextPart* holder = bgrValueFormat(title);
    if (holder) bgrPartTakeColorsTransparent(newOwner->attributes, holder);
  }
}

// The label text is not deleted: bgrAxisClearLabel likewise only drops that pointer, while the
// label value is owned and freed.
BgrAxis::~BgrAxis() {
  bgrDeleteObject(title);
  if (ownsLabelPart) bgrDeleteObject(labelPart);
  bgrDeleteObject(lowValue);
  bgrDeleteObject(highValue);
  bgrDeleteObject(labelValue);
}

int16_t BgrAxis::partKind() {
  switch (role) {
    case BGR_AXIS_SERIES: return BGR_PART_KIND_SERIES_AXIS;
    case BGR_AXIS_CATEGORY: return BGR_PART_KIND_CATEGORY_AXIS;
    case BGR_AXIS_VALUES: return BGR_PART_KIND_VALUES_AXIS;
    default: return 0;
  }
}

// Reads the role, which must therefore be set beforehand, and nulls the value pointers without
// deleting them, so it suits an axis that does not yet hold any.
void bgrAxisSetDefaults(BgrAxis* axis) {
  axis->autoscale = 1;
  axis->minimum = axis->maximum = axis->majorStep = axis->minorStep = axis->roundTo = 0.0;
  axis->majorDivisions = axis->minorDivisions = axis->divisions = axis->scaleValue = axis->scaleType = 0;
  axis->frame = axis->primaryLine = 0;
  axis->secondaryLine = axis->majorGridLine = axis->minorGridLine = axis->dropLines = axis->originLine =
      BGR_LINE_NONE;
  axis->majorTick = 2;
  axis->minorTick = 0;
  axis->shadeBackEdge = 0;
  axis->dataType = BGR_TYPE_STRING;
  axis->labelText = axis->labelValue = axis->lowValue = axis->highValue = nullptr;
  axis->labelEvery = 0;
  axis->roundToUnit = 0;
  // The role's exceptions come after the common defaults, which would otherwise overwrite them.
  if (axis->role == BGR_AXIS_CATEGORY) axis->shadeBackEdge = 1;
  if (axis->role == BGR_AXIS_VALUES) becomeNumberAxis(axis);
}

// An axis without a graph is treated as not belonging to the bar family, so its values axis is
// vertical. The series axis is never vertical.
bool bgrAxisIsVertical(const BgrAxis* axis) {
  const bool bar = axis->graph && axis->graph->family == BGR_FAMILY_BAR;
  return (axis->role == BGR_AXIS_VALUES && !bar) || (axis->role == BGR_AXIS_CATEGORY && bar);
}

void bgrAxisTextDefaults(BgrAxis* axis) {
  bgrInitGraphFonts(0);
  BgrTextPart* titlePart = axis->title ? axis->title->format : nullptr;
  BgrTextPart* labels = axis->labelPart;
  int16_t labelType = BGR_TYPE_STRING;
  if (axis->role == BGR_AXIS_SERIES) {
    if (titlePart) {
      titlePart->alignment = 1;
      titlePart->verticalAlignment = 0;
      titlePart->logFont.lfEscapement = 0;
    }
    if (labels) {
      labels->alignment = 0;
      labels->verticalAlignment = 2;
    }
  } else {
    const bool vertical = bgrAxisIsVertical(axis);
    if (titlePart) {
      titlePart->alignment = 1;
      titlePart->verticalAlignment = vertical ? 2 : 0;
      // Escapement is counted in tenths of a degree, so 900 turns a vertical axis' title by 90
      // degrees to read upwards.
      titlePart->logFont.lfEscapement = vertical ? 900 : 0;
    }
    if (labels) {
      labels->alignment = vertical ? 2 : 1;
      labels->verticalAlignment = vertical ? 2 : 0;
    }
    if (axis->role == BGR_AXIS_VALUES || isScatter(axis)) labelType = BGR_TYPE_NUMBER;
  }
  // Each run on a scatter category axis puts its maximum back to 100, its major divisions to 0 and
  // its origin line to drawn.
  if (axis->role == BGR_AXIS_CATEGORY && isScatter(axis)) becomeNumberAxis(axis);
  if (labels) {
    std::string current = formatTextOf(labels);
    bgrSetDisplayFormat(current.c_str(), labelType, 1, labels);
  }
}

// Each role first replaces 0 by its default, then answers 1 for an unchanged type, and only then
// refuses. Asking for the current type thus costs no data, and a refusal returns before the
// graph's data is reset.
int16_t bgrAxisSetDataType(int16_t type, BgrAxis* axis) {
  const bool scatter = isScatter(axis);
  switch (axis->role) {
    case BGR_AXIS_SERIES:
      if (type == 0) type = BGR_TYPE_STRING;
      if (type == axis->dataType) return 1;
      if (type != BGR_TYPE_STRING) return -1;
      if (axis->graph) bgrResetGraphData(1, axis->graph);
      break;
    case BGR_AXIS_CATEGORY:
      if (type == 0) type = scatter ? BGR_TYPE_NUMBER : BGR_TYPE_STRING;
      if (type == axis->dataType) return 1;
      // Only strings are refused on a scatter category axis; date types pass, though its default
      // is numbers.
      if (type == BGR_TYPE_STRING && scatter) return -1;
      if (axis->graph) bgrResetGraphData(2, axis->graph);
      break;
    case BGR_AXIS_VALUES: {
      if (type == 0) type = BGR_TYPE_NUMBER;
      if (type == axis->dataType) return 1;
      // Pie and stacked graphs take numbers only on the values axis; in other graphs dates are
      // accepted as well.
      const bool numbersOnly = axis->graph && (axis->graph->family == BGR_FAMILY_PIE || bgrGraphIsStacked(axis->graph));
      if (type == BGR_TYPE_STRING || (numbersOnly && type != BGR_TYPE_NUMBER)) return -1;
      if (axis->graph) bgrResetGraphData(3, axis->graph);
      break;
    }
    default: return -1;
  }
  // The type must be stored before the unit is set, because bgrAxisSetRoundToUnit checks the unit
  // against the stored type. Date types get 0, which is accepted for every type.
  axis->dataType = type;
  bgrAxisSetRoundToUnit(type == BGR_TYPE_STRING ? BGR_ROUND_STRING : type == BGR_TYPE_NUMBER ? BGR_ROUND_NUMBER : 0,
                        axis);
  refitLabelFormat(type, axis->labelPart);
  if (axis->graph) bgrSetSampleMode(axis->graph);
  return 0;
}

// Unit 0 passes whatever the type is. Unit 3, for example, is taken by a date or date-time axis
// but refused by a time axis, whose units start at 4. A refusal leaves the old unit in place.
int16_t bgrAxisSetRoundToUnit(int16_t unit, BgrAxis* axis) {
  bool accepted = unit == 0;
  switch (axis->dataType) {
    case BGR_TYPE_STRING: accepted = accepted || unit == BGR_ROUND_STRING; break;
    case BGR_TYPE_NUMBER: accepted = accepted || unit == BGR_ROUND_NUMBER; break;
    case BGR_TYPE_DATETIME: accepted = accepted || (unit >= 1 && unit <= 7); break;
    case BGR_TYPE_DATE: accepted = accepted || (unit >= 1 && unit <= 3); break;
    case BGR_TYPE_TIME: accepted = accepted || (unit >= 4 && unit <= 7); break;
    default: break;
  }
  if (!accepted) return -1;
  axis->roundToUnit = unit;
  return 0;
}

int16_t bgrAxisSetRoundTo(double roundTo, BgrAxis* axis) {
  axis->roundTo = roundTo;
  return 0;
}

int16_t bgrAxisGetSettings(BgrAxisSettings* settings, const BgrAxis* axis) {
  const char* titleText = nullptr;
  if (axis->title) axis->title->getText(&titleText);
  // Only the pointer is stored in the record, and it stays null when the axis has no title.
  settings->titleText = titleText;
  settings->autoscale = axis->autoscale;
  const bool fixed = axis->autoscale == 0;
  // An autoscaled or non-number axis reports 0.0, so its stored minimum and maximum do not show up
  // in the record.
  settings->minimum = fixed && axis->dataType == BGR_TYPE_NUMBER ? axis->minimum : 0.0;
  settings->maximum = fixed && axis->dataType == BGR_TYPE_NUMBER ? axis->maximum : 0.0;
  settings->roundTo = axis->roundTo;
  copyStyles(*axis, *settings);
  if (axis->labelPart) bgrGetTextAttributes(&settings->labelAttributes, axis->labelPart);
  if (axis->title && axis->title->format) bgrGetTextAttributes(&settings->titleAttributes, axis->title->format);
  settings->dataType = axis->dataType;
  settings->roundToUnit = axis->roundToUnit;
  // Cleared first, so a missing bound or an autoscaled axis does not leave the caller's earlier
  // dates in the record.
  settings->lowDate = DateTimeValue{};
  settings->highDate = DateTimeValue{};
  if (fixed && isDateType(axis->dataType)) {
    if (axis->lowValue) axis->lowValue->getDateTime(&settings->lowDate);
    if (axis->highValue) axis->highValue->getDateTime(&settings->highDate);
  }
  return 0;
}

int16_t bgrAxisApplySettings(const BgrAxisSettings* settings, BgrAxis* axis) {
  axis->autoscale = settings->autoscale;
  axis->minimum = axis->maximum = 0.0;
  // The bounds the record replaces are the axis' own: freed, not left
  // behind in the graph's tag.
  bgrDeleteObject(axis->lowValue);
  bgrDeleteObject(axis->highValue);
  axis->lowValue = axis->highValue = nullptr;
  if (settings->autoscale == 0) {
    // Type 0 stands for the role's default, which is numbers on the values axis and on a scatter
    // category axis. A record with type 0 and bounds 0 to 50 on a values axis therefore takes the
    // number branch.
    const bool numberDefault =
        settings->dataType == 0 && (axis->role == BGR_AXIS_VALUES || (axis->role == BGR_AXIS_CATEGORY && isScatter(axis)));
    if (settings->dataType == BGR_TYPE_NUMBER || numberDefault) {
      bgrAxisSetRange(settings->minimum, settings->maximum, axis);
    } else if (isDateType(settings->dataType)) {
      bgrAxisSetDateRange(&settings->lowDate, &settings->highDate, axis);
    }
  }
  bgrAxisSetRoundTo(settings->roundTo, axis);
  copyStyles(*settings, *axis);
  bgrAxisSetDataType(settings->dataType, axis);
  // Has to follow the data type: a change of type resets the unit to that type's default and would
  // overwrite the record's unit. If the record's unit does not fit the type, the current one
  // stays.
  bgrAxisSetRoundToUnit(settings->roundToUnit, axis);
  if (axis->title) axis->title->setFromText(settings->titleText ? settings->titleText : "");
  // A label part the axis does not own is replaced by its own copy before the attributes are
  // written, so the part it was borrowed from does not change.
  if (!axis->ownsLabelPart && axis->labelPart) {
    axis->labelPart = bgrAllocLike<BgrTextPart>(axis, *axis->labelPart, static_cast<BgrPart*>(axis));
    axis->ownsLabelPart = axis->labelPart ? 1 : 0;
  }
  // Uses the axis' type rather than the record's, which may be 0 or have been refused. The title
  // below is formatted as a string whatever the axis' type.
  if (axis->labelPart) bgrSetTextAttributes(&settings->labelAttributes, axis->dataType, axis->labelPart);
  if (axis->title) {
    BgrTextPart* holder = bgrValueFormat(axis->title);
    if (holder) bgrSetTextAttributes(&settings->titleAttributes, BGR_TYPE_STRING, holder);
  }
  return 0;
}

// Covers the title and the label part, each by its own auto-size flag, so a part with a fixed size
// keeps its height.
int16_t bgrSetAxisLabelFontHeight(int32_t height, BgrAxis* axis) {
  BgrTextPart* titlePart = axis->title ? axis->title->format : nullptr;
  if (titlePart && titlePart->autoSize) titlePart->logFont.lfHeight = height;
  if (axis->labelPart && axis->labelPart->autoSize) axis->labelPart->logFont.lfHeight = height;
  return 0;
}

int16_t bgrScaleAxisLabelFont(double factor, BgrAxis* axis) {
  if (axis->labelPart && axis->labelPart->autoSize) {
    // Adding 0.5 before truncating rounds a positive height to the nearest whole: 13 scaled by
    // 0.75 is 9.75, then 10.25, then 10. The result is stored, so a second call scales the rounded
    // height and not the original one.
    axis->labelPart->logFont.lfHeight = static_cast<int>(std::trunc(axis->labelPart->logFont.lfHeight * factor + 0.5));
  }
  return 0;
}

int16_t bgrAxisLabelItem(const BgrAxis* axis) {
  switch (axis->role) {
    case BGR_AXIS_SERIES: return 5;
    case BGR_AXIS_CATEGORY: return 6;
    case BGR_AXIS_VALUES: return 7;
    default: return 0;
  }
}

void bgrAxisClearLabel(BgrAxis* axis) {
  axis->labelText = nullptr;
  // The label value is owned here; nulling the pointer after the delete keeps the destructor from
  // deleting it again.
  bgrDeleteObject(axis->labelValue);
  axis->labelValue = nullptr;
}
