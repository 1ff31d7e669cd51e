// Border thicknesses and the rectangles borders grow.
#include <algorithm>

#include "expr/eval/attribute_eval.h"
#include "model/records/report_object.h"
#include "platform/user/paint/system_metrics.h"
#include "render/geometry/borders.h"
#include "render/geometry/object_geometry.h"

namespace {

// Turns a border kind into side thicknesses along two separate paths. gfLayoutBorderRect reads the
// kind from the object's border attribute and grows a rectangle by unscaled pixels, while
// gfDrawBorderMetrics takes the kind from its caller and scales by zoom, preview zoom and printer
// resolution. gfDrawBorderOuterRect builds on the second path. The base thicknesses stand in both
// switches, so a change to one kind has to be made in both.
constexpr int32_t WINDOW_LIMIT = 32767;

// Truncates before applying the minimum: 1.9 gives 1 and 0.3 also gives 1, so a small zoom cannot
// make a border side vanish.
int16_t atLeastOne(float value) { return static_cast<int16_t>(std::max(1, static_cast<int>(value))); }

int clampWindow(int32_t value) { return std::clamp(value, -WINDOW_LIMIT, WINDOW_LIMIT); }

}  // namespace

void gfLayoutBorderRect(ReportObject* report, ObjectRecord* object, RECT* windowRect) {
  const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(object);
  if (attrs.border == nullptr) return;
  int left = 0, top = 0, right = 0, bottom = 0;
  switch (gfEvalInteger(report, attrs.border)) {
    case BORDER_SHADOW_BOX: left = top = 1; right = bottom = 4; break;
    case BORDER_BOX: left = top = right = bottom = 1; break;
    case BORDER_RESIZE:
      left = right = GetSystemMetrics(SM_CXFRAME);
      top = bottom = GetSystemMetrics(SM_CYFRAME);
      break;
    case BORDER_UNDERLINE: bottom = 2; break;
    // Kinds 7 and 8 are drawn outside the object like 5 and 6, so they grow
    // the rectangle alike, or their bevel would stay behind when it moves.
    case BORDER_LOWERED: case BORDER_RAISED: case BORDER_RAISED_LIGHT_OUTER: case BORDER_LOWERED_DARK_OUTER:
      left = top = right = bottom = 2;
      break;
    default: break;
  }
  windowRect->left -= left;
  windowRect->top -= top;
  windowRect->right += right;
  windowRect->bottom += bottom;
}

void gfDrawBorderMetrics(const ReportObject* report, int16_t kind, BorderMetrics* metrics, int16_t* sizePair) {
  *metrics = BorderMetrics{0, 0, 0, 0};
  const bool knownKind = kind >= BORDER_SHADOW_BOX && kind <= BORDER_LOWERED_DARK_OUTER;
  // An unknown kind still goes on when there is a pair to scale; the metrics then stay at the
  // zeros set above.
  if (!knownKind && sizePair == nullptr) return;
  const float z = report->zoom != 0 && report->zoom != 100 ? report->zoom / 100.0f : 1.0f;
  const bool preview = (report->stateFlags & STATE_PRINT_PREVIEW) != 0;
  const float p = preview && report->previewZoom != 0 && report->previewZoom != 100 ? report->previewZoom / 100.0f
                                                                                      : 1.0f;
  // The zooms multiply: zoom 150 with preview zoom 50 gives 0.75.
  const float f = z * p;
  float fx = f;
  float fy = f;
  // Zero screen resolutions are excluded because they are divisors below. A 600 dpi printer
  // against a 96 dpi screen gives 6.25, so a 2 pixel underline becomes 12.
  if ((report->stateFlags & STATE_PRINTING) && report->screenDpiX != 0 && report->screenDpiY != 0) {
    fx = f * (static_cast<float>(report->printerDpiX) / static_cast<float>(report->screenDpiX));
    fy = f * (static_cast<float>(report->printerDpiY) / static_cast<float>(report->screenDpiY));
  }
  switch (kind) {
    case BORDER_SHADOW_BOX:
      *metrics = BorderMetrics{atLeastOne(fx), atLeastOne(fy), atLeastOne(4 * fx), atLeastOne(4 * fy)};
      break;
    case BORDER_BOX: *metrics = BorderMetrics{atLeastOne(fx), atLeastOne(fy), atLeastOne(fx), atLeastOne(fy)}; break;
    case BORDER_RESIZE: {
      // Taking the smaller side keeps the frame equally thick all round when the two axes scale
      // differently.
      const int16_t side = std::min(atLeastOne(GetSystemMetrics(SM_CXFRAME) * fx),
                                    atLeastOne(GetSystemMetrics(SM_CYFRAME) * fy));
      *metrics = BorderMetrics{side, side, side, side};
      break;
    }
    case BORDER_UNDERLINE: metrics->bottom = atLeastOne(2 * fy); break;
    case BORDER_LOWERED: case BORDER_RAISED: case BORDER_RAISED_LIGHT_OUTER: case BORDER_LOWERED_DARK_OUTER: {
      const int16_t side = std::min(atLeastOne(2 * fx), atLeastOne(2 * fy));
      *metrics = BorderMetrics{side, side, side, side};
      break;
    }
    default: break;
  }
  // Runs after the switch, so the pair is scaled for every kind, BORDER_NONE included; a pair
  // value of 0 becomes 1.
  if (sizePair != nullptr) {
    sizePair[0] = atLeastOne(sizePair[0] * fx);
    sizePair[1] = atLeastOne(sizePair[1] * fy);
  }
}

void gfDrawBorderOuterRect(const ReportObject* report, int16_t kind, const RECT* rect, RECT* outRect) {
  BorderMetrics m{};
  // An unknown kind yields zero metrics, so its rectangle is merely clamped.
  gfDrawBorderMetrics(report, kind, &m, nullptr);
  *outRect = RECT{clampWindow(static_cast<int32_t>(rect->left) - m.left),
                  clampWindow(static_cast<int32_t>(rect->top) - m.top),
                  clampWindow(static_cast<int32_t>(rect->right) + m.right),
                  clampWindow(static_cast<int32_t>(rect->bottom) + m.bottom)};
}
