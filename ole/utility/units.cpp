// Pixel and HIMETRIC conversions by a device's resolution, and rectangles
// converted to device points.
#include "ole/utility/units.h"

#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"

namespace {

// `convert` run with `hdc`, or with the screen's context fetched and given
// back around it.
template <typename Convert>
int withDevice(HDC hdc, Convert&& convert) {
  if (hdc != 0) return convert(hdc);
  const HDC screen = GetDC(0);
  // The result is held in a local so that the screen context stays valid until `convert` is done
  // and is still given back.
  const int result = convert(screen);
  ReleaseDC(0, screen);
  return result;
}

}  // namespace

int ZTOLE_XFORMWIDTHINPIXELSTOHIMETRIC(HDC hdc, int16_t pixels) {
  // MulDiv rounds once, after the division: at 96 pixels to the inch, 10 pixels give 2540 * 10 /
  // 96 = 264.6, so 265.
  return withDevice(hdc, [&](HDC dc) { return MulDiv(kHimetricPerInch, pixels, GetDeviceCaps(dc, LOGPIXELSX)); });
}

int ZTOLE_XFORMWIDTHINHIMETRICTOPIXELS(HDC hdc, int16_t himetric) {
  // The inverse ratio: at 96 pixels to the inch, 1000 HIMETRIC give 96 * 1000 / 2540 = 37.8, so
  // 38.
  return withDevice(hdc, [&](HDC dc) { return MulDiv(GetDeviceCaps(dc, LOGPIXELSX), himetric, kHimetricPerInch); });
}

int ZTOLE_XFORMHEIGHTINPIXELSTOHIMETRIC(HDC hdc, int16_t pixels) {
  return withDevice(hdc, [&](HDC dc) { return MulDiv(kHimetricPerInch, pixels, GetDeviceCaps(dc, LOGPIXELSY)); });
}

int ZTOLE_XFORMHEIGHTINHIMETRICTOPIXELS(HDC hdc, int16_t himetric) {
  return withDevice(hdc, [&](HDC dc) { return MulDiv(GetDeviceCaps(dc, LOGPIXELSY), himetric, kHimetricPerInch); });
}

int32_t ztoleRectToDevice(RECT* rect, HDC hdc) {
  POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  if (hdc != 0) {
    LPtoDP(hdc, corners, 2);
  } else {
    // Only the borrowed screen context is switched to MM_LOMETRIC; a caller's context keeps its
    // own mapping. The y axis of that mode points up, so positive heights come out as negative
    // device y.
    withDevice(0, [&](HDC screen) {
      const int mode = SetMapMode(screen, MM_LOMETRIC);
      LPtoDP(screen, corners, 2);
      SetMapMode(screen, mode);
      return 0;
    });
  }
  *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  return 0;
}
