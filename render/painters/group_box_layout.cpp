// Group box geometry from the border metrics and the caption's extent,
// measured in the font the paint context has selected.
#include "render/painters/group_box_layout.h"

#include <algorithm>
#include <cstring>

#include "expr/eval/attribute_eval.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "render/geometry/borders.h"
#include "render/paint_context.h"

namespace {

// Works out where a group box's caption, text, frame and cleared inside lie. gfPaintGroupBoxLayout
// evaluates the border and text attributes and measures the caption, then hands plain numbers to
// gfPaintGroupBoxRects, which needs no device context. There the caption rectangle is placed
// first, and the text, frame and clear rectangles are derived from it. Frame and clear are held
// within -32767 to 32767 by the helpers here.
int32_t clamped(int32_t value) { return std::clamp(value, -32767, 32767); }

RECT clampedRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return RECT{clamped(left), clamped(top), clamped(right), clamped(bottom)};
}

// The product of the zoom and the preview zoom, as factors of 1.
double magnification(const ReportObject* report) {
  // Zero and 100 both count as no zoom. The factors multiply: zoom 200 with preview zoom 50 gives
  // 1.0.
  double factor = report->zoom != 0 && report->zoom != 100 ? report->zoom / 100.0 : 1.0;
  const bool preview = (report->stateFlags & STATE_PRINT_PREVIEW) != 0;
  if (preview && report->previewZoom != 0 && report->previewZoom != 100) factor *= report->previewZoom / 100.0;
  return factor;
}

}  // namespace

GroupBoxRects gfPaintGroupBoxRects(const ReportObject* report, int16_t kind, const RECT& rect,
                                   const GroupBoxCaption& caption, bool rightToLeft) {
  BorderMetrics m{};
  int16_t inset[2] = {8, 8};
  gfDrawBorderMetrics(report, kind, &m, inset);
  // Only the first inset is used. With 8, the caption starts 8 in from the side and g is 2.
  const int32_t w = inset[0];
  const int32_t g = w / 4;

  GroupBoxRects out{};
  RECT& c = out.caption;
  if (caption.present) {
    int32_t cx = caption.cx;
    // The measured extent counts the ampersand as a character, so one average width is taken off
    // for it.
    if (caption.hasAmpersand) cx -= caption.averageCharWidth;
    if (magnification(report) > 1.0) cx += caption.averageCharWidth / 2;
    c.top = rect.top;
    c.bottom = rect.top + caption.cy;
    // For a box from 0 to 200 with cx 50, w 8 and g 2, the caption spans 140 to 192 here and 8 to
    // 60 in the other branch. The far side stops at the box's edge.
    if (rightToLeft) {
      c.right = rect.right - w;
      c.left = std::max<int32_t>(rect.left, c.right - cx - g);
    } else {
      c.left = rect.left + w;
      c.right = std::min<int32_t>(rect.right, c.left + cx + g);
    }
  } else {
    // A caption of no height puts the middle at rect.top, so the frame follows the box's top edge.
    c = RECT{rect.left, rect.top, rect.right, rect.top};
  }
  const int32_t moved = g - g / 2;
  out.text = RECT{c.left + moved, c.top, c.right - moved, c.bottom};
  // With c.top 10, cy 16 and m.top 2, the middle is 18, the frame starts at 17 and the cleared
  // inside at 19.
  const int32_t middle = c.top + (c.bottom - c.top) / 2;
  out.frame = clampedRect(rect.left - m.left, middle + m.top / 2 - m.top, rect.right + m.right, rect.bottom + m.bottom);
  out.clear = clampedRect(rect.left, middle + m.top / 2, rect.right, rect.bottom);
  out.visible = RECT{out.frame.left, c.top, out.frame.right, out.frame.bottom};
  return out;
}

RECT gfPaintGroupBoxLayout(ReportObject* report, PaintContext* pc, ObjectRecord* object, const RECT* rect,
                           RECT* captionRect, RECT* textRect, RECT* frameRect, RECT* clearRect) {
  auto* box = objectAs<GroupBoxObject>(object);
  const int16_t kind = box != nullptr ? static_cast<int16_t>(gfEvalInteger(report, box->border)) : 0;
  const char* text = box != nullptr ? gfEvalString(report, box->text) : nullptr;
  GroupBoxCaption caption{};
  if (text != nullptr && text[0] != '\0') {
    // A metafile DC records calls rather than measuring text, so the measuring DC stands in when
    // there is one.
    HDC measure = gfPaintIsMetafile(pc->hdc) && pc->measureDC != 0 ? pc->measureDC : pc->hdc;
    SIZE extent{};
    GetTextExtentPoint(measure, text, static_cast<int>(std::strlen(text)), &extent);
    TEXTMETRIC metrics{};
    GetTextMetrics(measure, &metrics);
    caption = {extent.cx, extent.cy, metrics.tmAveCharWidth, std::strchr(text, '&') != nullptr, true};
  }
  const bool rightToLeft = (object->flags & OBJFLAG_RIGHTTOLEFT) != 0;
  GroupBoxRects rects = gfPaintGroupBoxRects(report, kind, *rect, caption, rightToLeft);
  *captionRect = rects.caption;
  *textRect = rects.text;
  *frameRect = rects.frame;
  *clearRect = rects.clear;
  return rects.visible;
}
