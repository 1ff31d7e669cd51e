// A graph object's attributes pushed into its graph: the syntax maps of
// graph types, line and tick styles, the text blocks with their fonts, the
// three axis blocks, and the font heights that follow the device.
#include <cstring>

#include "bgraph/api/axis_entries.h"
#include "bgraph/api/graph_entries.h"
#include "bgraph/graph_binding_steps.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_settings.h"
#include "bgraph/object_graphs.h"
#include "bgraph/text/graph_data_types.h"
#include "bgraph/text/text_attributes.h"
#include "expr/eval/attribute_eval.h"
#include "expr/tree/node_types.h"
#include "model/records/attribute_records.h"
#include "model/records/graph_object.h"
#include "model/records/report_object.h"
#include "model/util/color_values.h"
#include "platform/gdi/gdi.h"
#include "render/text/font_description.h"
#include "render/units.h"

namespace {

// The transparent flag of a background colour, passed on unconverted.
constexpr uint32_t TRANSPARENT_COLOR = 0x20000000;

// The graph's display items of the text blocks.
constexpr int16_t ITEM_SERIES_LABEL = 2;
constexpr int16_t ITEM_CATEGORY_LABEL = 3;
constexpr int16_t ITEM_VALUES_LABEL = 4;
// Items 5 to 7 are the numbers bgrAxisLabelItem answers for the tick labels of the series,
// category and values axes, so the two must stay in step.
constexpr int16_t ITEM_SERIES_VALUES = 5;
constexpr int16_t ITEM_CATEGORY_VALUES = 6;
constexpr int16_t ITEM_VALUES_VALUES = 7;

// Keeps the low 16 bits of the evaluated integer without a range check, so 65537 would arrive as
// 1.
int16_t integerOf(ReportObject* report, CompiledExpr* root) {
  return static_cast<int16_t>(gfEvalInteger(report, root));
}

// A number attribute; no value counts as 0.0.
double numberOf(ReportObject* report, CompiledExpr* root) {
  const double value = gfEvalNumber(report, root);
  return value == EXPR_NULL_NUMBER ? 0.0 : value;
}

// A value with the transparent bit set skips the conversion whole, its other bits included:
// 0x20FFFFFF is returned as 0x20FFFFFF.
uint32_t backgroundOf(ReportObject* report, CompiledExpr* root) {
  const auto value = static_cast<uint32_t>(gfEvalInteger(report, root));
  return (value & TRANSPARENT_COLOR) != 0 ? value : gfModelColorToRGB(value);
}

// Booleans share the string type, and a date becomes date-time. An unlisted kind gives 0, which
// bgrAxisSetDataType reads as the role's default type.
int16_t axisDataType(int16_t kind) {
  switch (kind) {
    case EXPR_KIND_STRING:
    case EXPR_KIND_BOOLEAN: return BGR_TYPE_STRING;
    case EXPR_KIND_NUMBER: return BGR_TYPE_NUMBER;
    case EXPR_KIND_TIME: return BGR_TYPE_TIME;
    case EXPR_KIND_DATE: return BGR_TYPE_DATETIME;
    default: return 0;
  }
}

using AxisSetter = int16_t (*)(BgrGraph*, int16_t, int16_t);

// The axis attributes that map to one setter each, in the order they apply.
struct AxisStep {
  // A pointer to member, so one table of steps serves whichever of the three axis blocks is being
  // applied.
  CompiledExpr* GraphAxis::*field;
  AxisSetter set;
  // Turns the evaluated syntax value into the code the setter takes.
  int16_t (*map)(int32_t);
};

int16_t asGiven(int32_t value) { return static_cast<int16_t>(value); }
// Keeps the date units 1 to 7. Anything else becomes 0, the one unit bgrAxisSetRoundToUnit takes
// under every data type.
int16_t roundToUnit(int32_t value) { return static_cast<int16_t>(value >= 1 && value <= 7 ? value : 0); }
// Syntax 2 becomes 1 and 3 becomes 2; the rest, 1 included, fall to 0.
int16_t scaleType(int32_t value) { return static_cast<int16_t>(value == 2 ? 1 : (value == 3 ? 2 : 0)); }
// Shifts 2, 3 and 4 down to 1, 2 and 3; a value outside that range becomes 0.
int16_t scaleValue(int32_t value) { return static_cast<int16_t>(value >= 2 && value <= 4 ? value - 1 : 0); }

// With neither attribute given, the graph's date bounds are left alone. Otherwise a bound counts
// by its evaluated year, so an absent attribute and a date without a year part are both skipped.
void applyDateRange(ReportObject* report, BgrGraph* graph, GraphAxis* axis, int16_t role) {
  if (!bgrAttributePresent(axis->maximumDateTime) && !bgrAttributePresent(axis->minimumDateTime)) return;
  const DateTimeValue none{0, kNoDatePart, 0, 0, kNoTimePart, 0, 0, 0};
  const DateTimeValue high =
      bgrAttributePresent(axis->maximumDateTime) ? gfEvalDateTime(report, axis->maximumDateTime) : none;
  const DateTimeValue low =
      bgrAttributePresent(axis->minimumDateTime) ? gfEvalDateTime(report, axis->minimumDateTime) : none;
  const bool highDate = high.year != kNoDatePart;
  const bool lowDate = low.year != kNoDatePart;
  if (highDate && lowDate) {
    // Both bounds travel in one call, so neither is set while the other is still the old one.
    bgrApiSetAxisDateRange(graph, role, &low, &high);
    return;
  }
  if (highDate) bgrApiSetAxisHighDate(graph, role, &high);
  if (lowDate) bgrApiSetAxisLowDate(graph, role, &low);
}

// Presence of the attributes picks the call: both go together as a range, low first; one alone
// goes through its own setter; neither leaves the bounds as they are.
void applyValueRange(ReportObject* report, BgrGraph* graph, GraphAxis* axis, int16_t role) {
  const bool high = bgrAttributePresent(axis->maximumValue);
  const bool low = bgrAttributePresent(axis->minimumValue);
  if (high && low) {
    bgrApiSetAxisRange(graph, role, numberOf(report, axis->minimumValue), numberOf(report, axis->maximumValue));
  } else if (high) {
    bgrApiSetAxisMaximum(graph, role, gfEvalNumber(report, axis->maximumValue));
  } else if (low) {
    bgrApiSetAxisMinimum(graph, role, gfEvalNumber(report, axis->minimumValue));
  }
}

// An absent attribute skips the setter, so the axis keeps what it had. The setter's result is
// dropped, so a refusal does not stop the later steps.
void applyStep(ReportObject* report, BgrGraph* graph, GraphAxis* axis, int16_t role, const AxisStep& step) {
  CompiledExpr* root = axis->*step.field;
  if (bgrAttributePresent(root)) step.set(graph, role, step.map(gfEvalInteger(report, root)));
}

}  // namespace

bool bgrAttributePresent(const CompiledExpr* root) {
  return root != nullptr && (root->flags & EXPR_FLAG_DEFAULT_CONSTANT) == 0;
}

// The root must not be null. Typed roots answer from their type alone; others ask their tree, or
// the root node itself when there is no tree. Date and date-time roots share one kind, which
// axisDataType turns into date-time.
int16_t bgrExpressionKind(const CompiledExpr* root) {
  switch (root->head.type) {
    case ROOT_BOOLEAN: return EXPR_KIND_BOOLEAN;
    case ROOT_NUMBER:
    case ROOT_INTEGER: return EXPR_KIND_NUMBER;
    case ROOT_STRING: return EXPR_KIND_STRING;
    case ROOT_DATE:
    case ROOT_DATETIME: return EXPR_KIND_DATE;
    case ROOT_TIME: return EXPR_KIND_TIME;
    default: return gfExprResultKind(root->tree != nullptr ? root->tree : &root->head);
  }
}

// An attribute that is a lone expression counts as a list of one: index 0 gives the expression
// itself and index 1 gives null. bgrListCount must keep the same view.
CompiledExpr* bgrListEntry(CompiledExpr* list, int i) {
  if (!bgrAttributePresent(list) || i < 0) return nullptr;
  if (auto* entries = exprRootAs<ExprListRoot>(list)) return i < entries->count ? entries->items[i] : nullptr;
  return i == 0 ? list : nullptr;
}

int bgrListCount(CompiledExpr* list) {
  if (!bgrAttributePresent(list)) return 0;
  if (auto* entries = exprRootAs<ExprListRoot>(list)) return entries->count;
  return 1;
}

// Syntax values 1 to 14 shift down by one while 15 and 16 pass unchanged, so 14 gives 13 but 15
// gives 15. An unknown value gives 1, the same as syntax 2.
int16_t bgrTypeFromSyntax(int32_t value) {
  if (value >= 1 && value <= 14) return static_cast<int16_t>(value - 1);
  if (value == 15 || value == 16) return static_cast<int16_t>(value);
  if (value == 17) return BGR_TYPE_PIE_3D;
  return 1;
}

// Syntax 0 becomes 5, the axis' BGR_LINE_NONE, and 1 to 5 become 0 to 4. A value out of range is
// treated like 1 and gives 0.
int16_t bgrLineStyleFromSyntax(int32_t value) {
  if (value == 0) return 5;
  if (value >= 1 && value <= 5) return static_cast<int16_t>(value - 1);
  return 0;
}

// Syntax 3 has no case of its own: it and unknown values give 2, the style bgrAxisSetDefaults
// gives major ticks.
int16_t bgrTickStyleFromSyntax(int32_t value) {
  switch (value) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 3;
    default: return 2;
  }
}

void bgrApplyTextBlock(ReportObject* report, BgrGraph* graph, GraphTextPart* block, int16_t item, HDC hdc) {
  // What the block leaves out keeps the part's own setting.
  BgrTextAttributes record{};
  // The part's current attributes are read first because the whole record is written back at the
  // end; starting from a blank record would wipe whatever the block leaves out.
  bgrApiGetPartAttributes(graph, item, &record);
  if (bgrAttributePresent(block->textColor)) {
    record.foreColor = gfModelColorToRGB(static_cast<uint32_t>(gfEvalInteger(report, block->textColor)));
  }
  if (bgrAttributePresent(block->backColor)) record.backColor = backgroundOf(report, block->backColor);
  if (bgrAttributePresent(block->autoSize)) record.autoSize = integerOf(report, block->autoSize);
  if (bgrAttributePresent(block->alignment)) {
    const int16_t alignment = integerOf(report, block->alignment);
    // The graph numbers alignments differently: 1 and 2 trade places and everything else becomes
    // 0.
    record.alignment = static_cast<int16_t>(alignment == 1 ? 2 : (alignment == 2 ? 1 : 0));
  }
  FontSpec font{};
  font.values = block->font;
  gfCtlCreateFont(report, &font, &record.font, hdc);
  if (bgrAttributePresent(block->format)) record.formatText = gfEvalString(report, block->format);
  if (bgrAttributePresent(block->displayExpression)) {
    record.labelExpression = gfEvalString(report, block->displayExpression);
  }
  bgrApiSetPartAttributes(graph, item, &record);
}

// The role indexes both arrays below without a check, so it must be 0, 1 or 2.
void bgrApplyAxisAttributes(ReportObject* report, GraphObject* object, BgrGraph* graph, int16_t role, HDC hdc) {
  CompiledExpr* const lists[] = {object->series, object->category, object->values};
  CompiledExpr* first = bgrListEntry(lists[role], 0);
  // Without a first expression the whole axis is skipped: its type, attributes, text blocks and
  // sort mode all stay as the graph has them.
  if (first == nullptr) return;
  // The data type goes in before the other attributes because the axis judges some of them by it,
  // such as which round-to units it accepts.
  bgrSetGraphAxisType(role, axisDataType(bgrExpressionKind(first)), graph);

  GraphAxis* const axes[] = {&object->seriesAxis, &object->categoryAxis, &object->valuesAxis};
  GraphAxis* axis = axes[role];
  // The steps are split into four tables so that the title, the bounds and the round-to settings,
  // which do not fit the integer-to-setter form, can be applied between them.
  const AxisStep before[] = {
      {&GraphAxis::autoScale, bgrApiSetAxisAutoscale, asGiven},
      {&GraphAxis::dropLines, bgrApiSetAxisDropLines, bgrLineStyleFromSyntax},
      {&GraphAxis::frame, bgrApiSetAxisFrame, bgrLineStyleFromSyntax},
  };
  const AxisStep middle[] = {
      {&GraphAxis::majorDivisions, bgrApiSetAxisMajorDivisions, asGiven},
      {&GraphAxis::majorGridLine, bgrApiSetAxisMajorGridLine, bgrLineStyleFromSyntax},
      {&GraphAxis::majorTick, bgrApiSetAxisMajorTick, bgrTickStyleFromSyntax},
  };
  const AxisStep after[] = {
      {&GraphAxis::minorDivisions, bgrApiSetAxisMinorDivisions, asGiven},
      {&GraphAxis::minorGridLine, bgrApiSetAxisMinorGridLine, bgrLineStyleFromSyntax},
      {&GraphAxis::minorTick, bgrApiSetAxisMinorTick, bgrTickStyleFromSyntax},
      {&GraphAxis::originLine, bgrApiSetAxisOriginLine, bgrLineStyleFromSyntax},
      {&GraphAxis::primaryLine, bgrApiSetAxisPrimaryLine, bgrLineStyleFromSyntax},
  };
  const AxisStep last[] = {
      {&GraphAxis::scaleType, bgrApiSetAxisScaleType, scaleType},
      {&GraphAxis::scaleValue, bgrApiSetAxisScaleValue, scaleValue},
      {&GraphAxis::secondaryLine, bgrApiSetAxisSecondaryLine, bgrLineStyleFromSyntax},
      {&GraphAxis::shadeBackEdge, bgrApiSetAxisShadeBackEdge, asGiven},
      {&GraphAxis::displayEveryNLabels, bgrApiSetAxisLabelEvery, asGiven},
  };
  for (const AxisStep& step : before) applyStep(report, graph, axis, role, step);
  if (bgrAttributePresent(axis->label)) bgrApiSetAxisTitle(graph, role, gfEvalString(report, axis->label));
  for (const AxisStep& step : middle) applyStep(report, graph, axis, role, step);
  applyValueRange(report, graph, axis, role);
  applyDateRange(report, graph, axis, role);
  for (const AxisStep& step : after) applyStep(report, graph, axis, role, step);
  if (bgrAttributePresent(axis->roundTo)) bgrApiSetAxisRoundTo(graph, role, numberOf(report, axis->roundTo));
  if (bgrAttributePresent(axis->roundToUnit)) {
    bgrApiSetAxisRoundToUnit(graph, role, roundToUnit(gfEvalInteger(report, axis->roundToUnit)));
  }
  for (const AxisStep& step : last) applyStep(report, graph, axis, role, step);

  // Modes 1 and 2 pass through; any other value becomes 0.
  auto sortMode = [&](CompiledExpr* root) {
    const int32_t mode = gfEvalInteger(report, root);
    return static_cast<int16_t>(mode == 1 || mode == 2 ? mode : 0);
  };
  switch (role) {
    case BGR_AXIS_SERIES:
      bgrApplyTextBlock(report, graph, &object->seriesText, ITEM_SERIES_VALUES, hdc);
      bgrApplyTextBlock(report, graph, &object->seriesLabel, ITEM_SERIES_LABEL, hdc);
      if (bgrAttributePresent(object->seriesSort)) bgrApiSetSeriesSort(graph, sortMode(object->seriesSort));
      break;
    case BGR_AXIS_CATEGORY:
      bgrApplyTextBlock(report, graph, &object->categoryText, ITEM_CATEGORY_VALUES, hdc);
      bgrApplyTextBlock(report, graph, &object->categoryLabel, ITEM_CATEGORY_LABEL, hdc);
      if (bgrAttributePresent(object->categorySort)) bgrApiSetCategorySort(graph, sortMode(object->categorySort));
      break;
    // This is the values axis, which has no sort mode.
    default:
      bgrApplyTextBlock(report, graph, &object->valuesText, ITEM_VALUES_VALUES, hdc);
      bgrApplyTextBlock(report, graph, &object->valuesLabel, ITEM_VALUES_LABEL, hdc);
      break;
  }
}

// The sign picks the unit: -10 means 10 points, sized by the device's vertical dots per inch,
// while 0 and above are report units and do not consult the device.
int32_t bgrFontHeightPixels(ReportObject* report, HDC hdc, CompiledExpr* height) {
  const int32_t value = gfEvalInteger(report, height);
  if (value >= 0) return gfUnitsToPixelsY(report, value);
  return gfFontPointHeight(report, -value, GetDeviceCaps(hdc, LOGPIXELSY));
}

void bgrApplyFontHeights(ReportObject* report, GraphObject* object, BgrGraph* graph, HDC hdc) {
  // The order is the display item numbering, item 1 at index 0: item 2 reads the series label and
  // item 8 the legend. Reordering the array would give heights to the wrong parts.
  GraphTextPart* const blocks[] = {&object->titleText,  &object->seriesLabel, &object->categoryLabel,
                                   &object->valuesLabel, &object->seriesText,  &object->categoryText,
                                   &object->valuesText,  &object->legendText};
  for (int16_t item = 1; item <= 8; ++item) {
    bgrApiSetPartFontHeight(graph, item, bgrFontHeightPixels(report, hdc, blocks[item - 1]->font.height));
  }
}
