// Border thickness per kind and the outer rectangle of a bordered object.
#include "render/border_outer_rect.h"

#include <algorithm>

#include "model/records/report_object.h"
#include "platform/user/system_metrics.h"

namespace {

// A zoom of 0 counts as unset and, like 100, gives 1. The preview zoom multiplies the report's
// zoom: 50 with a preview zoom of 200 gives 0.5 * 2 = 1 in preview and 0.5 outside it.
float zoomFactor(const ReportObject* report) {
  float zoom = report->zoom != 0 && report->zoom != 100 ? static_cast<float>(report->zoom) / 100.0F : 1.0F;
  const bool preview = (report->stateFlags & STATE_PRINT_PREVIEW) != 0;
  if (preview && report->previewZoom != 0 && report->previewZoom != 100) {
    zoom *= static_cast<float>(report->previewZoom) / 100.0F;
  }
  return zoom;
}

// A screen resolution of 0 gives 1 instead of a division by zero. A printer at 600 and a screen at
// 96 give 6.25.
float dpiRatio(int16_t printer, int16_t screen) {
  return screen != 0 ? static_cast<float>(printer) / static_cast<float>(screen) : 1.0F;
}

// Truncates and then raises to 1: 2.9 becomes 2 and 0.4 becomes 1, so a small zoom cannot make a
// border vanish.
int16_t atLeastOne(float value) { return static_cast<int16_t>(std::max(1, static_cast<int>(value))); }

int32_t clamp16(int32_t value) { return std::clamp(value, -32767, 32767); }

}  // namespace

void gfDrawBorderMetrics(const ReportObject* report, int kind, BorderMetrics* metrics, int16_t* sizePair) {
  *metrics = BorderMetrics{0, 0, 0, 0};
  const bool known = kind >= 1 && kind <= 8;
  // An unknown kind goes on when a size pair is given, because the pair is scaled whatever the
  // kind is.
  if (!known && sizePair == nullptr) return;
  const float factor = zoomFactor(report);
  float fx = factor;
  float fy = factor;
  if ((report->stateFlags & STATE_PRINTING) != 0) {
    fx *= dpiRatio(report->printerDpiX, report->screenDpiX);
    fy *= dpiRatio(report->printerDpiY, report->screenDpiY);
  }
  switch (kind) {
    // At a factor of 0.5 the left and top are raised to 1, while the right and bottom come to 2.
    case 1: *metrics = {atLeastOne(fx), atLeastOne(fy), atLeastOne(4 * fx), atLeastOne(4 * fy)}; break;
    case 2: *metrics = {atLeastOne(fx), atLeastOne(fy), atLeastOne(fx), atLeastOne(fy)}; break;
    case 3: {
      // The smaller scaled side serves all four, which keeps the border even when the x and y
      // factors differ: 4 * 2 = 8 and 4 * 3 = 12 give 8 all round.
      const int16_t side = std::min(atLeastOne(static_cast<float>(GetSystemMetrics(SM_CXFRAME)) * fx),
                                    atLeastOne(static_cast<float>(GetSystemMetrics(SM_CYFRAME)) * fy));
      *metrics = {side, side, side, side};
      break;
    }
    // The other three sides keep the zeros set at the start.
    case 4: metrics->bottom = atLeastOne(2 * fy); break;
    case 5:
    case 6:
    case 7:
    case 8: {
      const int16_t side = std::min(atLeastOne(2 * fx), atLeastOne(2 * fy));
      *metrics = {side, side, side, side};
      break;
    }
    default: break;
  }
  // The pair is both input and output, so a second call with it scales it again. An entry of 0
  // comes out as 1.
  if (sizePair != nullptr) {
    sizePair[0] = atLeastOne(static_cast<float>(sizePair[0]) * fx);
    sizePair[1] = atLeastOne(static_cast<float>(sizePair[1]) * fy);
  }
}

// A kind without a border has zero metrics, so the rectangle is only clamped. For kind 1 at factor
// 1, (10, 10, 50, 30) becomes (9, 9, 54, 34). Each side is read before it is written, so `rect`
// and `out` may be the same rectangle.
void gfDrawBorderOuterRect(const ReportObject* report, int kind, const RECT* rect, RECT* out) {
  BorderMetrics metrics{};
  gfDrawBorderMetrics(report, kind, &metrics, nullptr);
  out->left = clamp16(rect->left - metrics.left);
  out->top = clamp16(rect->top - metrics.top);
  out->right = clamp16(rect->right + metrics.right);
  out->bottom = clamp16(rect->bottom + metrics.bottom);
}
