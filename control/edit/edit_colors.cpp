// The in-place edit's background colour and brush.
#include "control/edit/edit_colors.h"

#include "expr/eval/attribute_eval.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/util/color_values.h"
#include "platform/gdi/gdi.h"

namespace {

// Chooses the colour behind a column's in-place edit and makes a brush of it. A column without a
// colour expression takes the control's colour at once; otherwise its mode and colour expressions
// are evaluated and decide between the two.
constexpr uint32_t kWindowColorFlag = 0x20000000;
constexpr int32_t kTransparentMode = 1;

}  // namespace

COLORREF gfEditBackColor(ReportObject* report, ColumnObject* column) {
  if (column->background.color == nullptr) return gfModelColorToRGB(report->color);
  const int32_t mode = gfEvalInteger(report, column->background.mode);
  const auto color = static_cast<uint32_t>(gfEvalInteger(report, column->background.color));
  // Both tests must pass: mode 1, or a colour with bit 0x20000000 set, falls through to the
  // control's colour.
  if (mode != kTransparentMode && (color & kWindowColorFlag) == 0) return gfModelColorToRGB(color);
  return gfModelColorToRGB(report->color);
}

HBRUSH gfEditBackBrush(ReportObject* report, ColumnObject* column) {
  return CreateSolidBrush(gfEditBackColor(report, column));
}
