// Drawing the border kinds: frames and strips filled with solid brushes,
// the resize frame's outlines and corner marks, and bevels of one-pixel
// rings whose colours run from an outer to an inner colour.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "model/records/object_record.h"
#include "platform/user/paint/system_metrics.h"
#include "render/geometry/borders.h"
#include "render/paint_context.h"

namespace {

// Paints borders around a rectangle, outside its edges, by filling solid strips. gfDrawBorder
// rejects unknown kinds and empty rectangles, gets the side widths from gfDrawBorderMetrics and
// passes them to the routine for the kind: frame, resizeFrame, bevel or direct fills. These all
// end in fill, which does the actual drawing. Rectangles are half-open, so strips that share an
// edge do not overlap. Nothing is kept between calls.
constexpr COLORREF BLACK = RGB(0, 0, 0);

void fill(HDC hdc, int left, int top, int right, int bottom, COLORREF colour) {
  // Callers rely on empty or inverted areas being dropped, for instance when an exclusion reaches
  // past the end of a strip.
  if (left >= right || top >= bottom) return;
  HBRUSH brush = CreateSolidBrush(colour);
  const RECT area{left, top, right, bottom};
  FillRect(hdc, &area, brush);
  DeleteObject(brush);
}

// A strip without the part an exclusion rectangle covers: the part before it
// and the part after it, along the strip's length.
void fillStrip(HDC hdc, const RECT& strip, const RECT* exclusion, bool horizontal, COLORREF colour) {
  // With half-open bounds, rectangles that only touch do not meet, and the strip is then filled
  // whole.
  const bool meets = exclusion != nullptr && exclusion->left < strip.right && strip.left < exclusion->right &&
                     exclusion->top < strip.bottom && strip.top < exclusion->bottom;
  if (!meets) {
    fill(hdc, strip.left, strip.top, strip.right, strip.bottom, colour);
  } else if (horizontal) {
    // A strip from 0 to 100 with an exclusion from 20 to 60 is filled from 0 to 20 and from 60 to
    // 100. The gap takes the strip's full thickness even if the exclusion covers only part of it.
    fill(hdc, strip.left, strip.top, exclusion->left, strip.bottom, colour);
    fill(hdc, exclusion->right, strip.top, strip.right, strip.bottom, colour);
  } else {
    fill(hdc, strip.left, strip.top, strip.right, exclusion->top, colour);
    fill(hdc, strip.left, exclusion->bottom, strip.right, strip.bottom, colour);
  }
}

// The frame [L - dx, R + dx) × [T - dy, B + dy) minus the rectangle, as
// left, top, right and bottom strips.
void frame(HDC hdc, const RECT& r, int dx, int dy, COLORREF colour, const RECT* exclusion) {
  // The left and right strips include the corners, and the top and bottom ones span only the
  // rectangle's width, so no pixel is filled twice.
  fillStrip(hdc, RECT{r.left - dx, r.top - dy, r.left, r.bottom + dy}, exclusion, false, colour);
  fillStrip(hdc, RECT{r.left, r.top - dy, r.right, r.top}, exclusion, true, colour);
  fillStrip(hdc, RECT{r.right, r.top - dy, r.right + dx, r.bottom + dy}, exclusion, false, colour);
  fillStrip(hdc, RECT{r.left, r.bottom, r.right, r.bottom + dy}, exclusion, true, colour);
}

// Draws a one-pixel ring just inside the bounds it is given, so callers pass the outer edge of the
// line.
void outline(HDC hdc, int left, int top, int right, int bottom) {
  fill(hdc, left, top, right, top + 1, BLACK);
  fill(hdc, left, bottom - 1, right, bottom, BLACK);
  fill(hdc, left, top, left + 1, bottom, BLACK);
  fill(hdc, right - 1, top, right, bottom, BLACK);
}

void resizeFrame(HDC hdc, const RECT& r, int w, int sx, int sy) {
  const int left = r.left - w, top = r.top - w, right = r.right + w, bottom = r.bottom + w;
  // The coloured band goes first, because the black outlines and corner marks are drawn over it.
  if (w > 2) frame(hdc, r, w, w, GetSysColor(COLOR_INACTIVEBORDER), nullptr);
  // At width 1 the outer outline would coincide with the inner one, so only the inner is drawn.
  if (w > 1) outline(hdc, left, top, right, bottom);
  outline(hdc, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
  if (w <= 2) return;
  // The marks are drawn only if the pair does not cross. With w 4 and sy 18 they sit 22 pixels
  // from each end, so the outer height must be at least 44.
  if (bottom - top >= 2 * (sy + w)) {
    for (int y : {top + sy + w, bottom - sy - w}) {
      fill(hdc, left, y, r.left, y + 1, BLACK);
      fill(hdc, r.right, y, right, y + 1, BLACK);
    }
  }
  if (right - left >= 2 * (sx + w)) {
    for (int x : {left + sx + w, right - sx - w}) {
      fill(hdc, x, top, x + 1, r.top, BLACK);
      fill(hdc, x, r.bottom, x + 1, bottom, BLACK);
    }
  }
}

// The end colours of two gradients; outer belongs to ring 0, farthest from the rectangle, and
// inner to the ring next to it.
struct BevelColours {
  COLORREF topLeftOuter, topLeftInner, bottomRightOuter, bottomRightInner;
};

BevelColours bevelColours(int16_t kind, bool groupBox) {
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // For a group box the inner colours are the outer ones with the sides exchanged, which gives a
  // groove or ridge instead of a raised or sunken surface.
  if (groupBox && kind == BORDER_LOWERED) return BevelColours{shadow, light, light, shadow};
  if (groupBox && kind == BORDER_RAISED) return BevelColours{light, shadow, shadow, light};
  switch (kind) {
    case BORDER_LOWERED: return BevelColours{shadow, BLACK, light, face};
    case BORDER_RAISED: return BevelColours{face, light, BLACK, shadow};
    case BORDER_RAISED_LIGHT_OUTER: return BevelColours{light, face, BLACK, shadow};
    default: return BevelColours{BLACK, shadow, light, face};
  }
}

void bevel(HDC hdc, const RECT& r, int w, const BevelColours& colours) {
  for (int ring = 0; ring < w; ++ring) {
    // Ring 0 lies w pixels out and the last ring 1 pixel out, touching the rectangle.
    const int d = w - ring;
    const int left = r.left - d, top = r.top - d, right = r.right + d, bottom = r.bottom + d;
    const COLORREF bottomRight = gfBorderRingColour(colours.bottomRightOuter, colours.bottomRightInner, ring, w);
    const COLORREF topLeft = gfBorderRingColour(colours.topLeftOuter, colours.topLeftInner, ring, w);
    fill(hdc, left, bottom - 1, right, bottom, bottomRight);
    fill(hdc, right - 1, top, right, bottom, bottomRight);
    // Stopping one pixel short leaves the bottom-left corner, and likewise the top-right one
    // below, in the bottom-right colour.
    fill(hdc, left, top, left + 1, bottom - 1, topLeft);
    fill(hdc, left, top, right - 1, top + 1, topLeft);
  }
}

int channelAt(int outer, int inner, int ring, int rings) {
  // A single ring takes the midpoint of both colours; this also keeps rings - 1 from being a zero
  // divisor.
  if (rings == 1) return outer + (inner - outer) / 2;
  const int diff = inner - outer;
  const int step = diff / (rings - 1);
  const int rem = diff - step * (rings - 1);
  // The division's remainder is spread one unit per ring from ring 1 on, so the last ring hits the
  // inner colour exactly. From 0 to 128 over 4 rings, step is 42 and rem 2, giving 0, 43, 86, 128.
  const int extra = std::min(ring, std::abs(rem));
  return outer + step * ring + (rem < 0 ? -extra : extra);
}

}  // namespace

// For ring 0 to rings - 1 each channel stays between its two end values, so the casts to BYTE lose
// nothing.
COLORREF gfBorderRingColour(COLORREF outer, COLORREF inner, int ring, int rings) {
  const int r = channelAt(GetRValue(outer), GetRValue(inner), ring, rings);
  const int g = channelAt(GetGValue(outer), GetGValue(inner), ring, rings);
  const int b = channelAt(GetBValue(outer), GetBValue(inner), ring, rings);
  return RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
}

void gfDrawBorder(ReportObject* report, PaintContext* pc, ObjectRecord* object, const RECT* rect, int16_t kind,
                  const RECT* exclusion) {
  // The range test depends on the kinds being numbered consecutively between these two.
  if (kind < BORDER_SHADOW_BOX || kind > BORDER_LOWERED_DARK_OUTER) return;
  if (rect->top >= rect->bottom || rect->left >= rect->right) return;
  HDC hdc = pc->hdc;
  int16_t sizePair[2] = {static_cast<int16_t>(GetSystemMetrics(SM_CXSIZE)),
                         static_cast<int16_t>(GetSystemMetrics(SM_CYSIZE))};
  BorderMetrics m{};
  gfDrawBorderMetrics(report, kind, &m, kind == BORDER_RESIZE ? sizePair : nullptr);
  const RECT& r = *rect;
  switch (kind) {
    // The only kind that honours the exclusion rectangle; the others draw their full border.
    case BORDER_BOX: frame(hdc, r, m.left, m.top, BLACK, exclusion); break;
    case BORDER_SHADOW_BOX: {
      frame(hdc, r, m.left, m.top, BLACK, nullptr);
      // The right and bottom widths include the shadow, so its depth is what they exceed the left
      // and top by: left 1 and right 3 give a shadow 2 pixels wide.
      const int dx = m.right - m.left;
      const int dy = m.bottom - m.top;
      if (dx > 0 || dy > 0) {
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        // The shadow is shifted right and down by its depth. This strip includes the lower right
        // corner, and the vertical one stops where it begins.
        fill(hdc, r.left - m.left + dx, r.bottom + m.top, r.right + m.left + dx, r.bottom + m.top + dy, shadow);
        fill(hdc, r.right + m.left, r.top - m.top + dy, r.right + m.left + dx, r.bottom + m.top, shadow);
      }
      break;
    }
    case BORDER_UNDERLINE: fill(hdc, r.left, r.bottom, r.right, r.bottom + m.bottom, BLACK); break;
    case BORDER_RESIZE: resizeFrame(hdc, r, m.left, sizePair[0], sizePair[1]); break;
    // The left width serves all four sides, and a null object is drawn with the ordinary colours.
    default: bevel(hdc, r, m.left, bevelColours(kind, object != nullptr && object->kind == KIND_GROUPBOX)); break;
  }
}
