// The paint context's constructor and the device tests painters share.
#include "render/paint_context.h"

PaintContext gfPaintNewContext(HDC hdc) {
  PaintContext pc{};
  pc.bkColor = -1;
  pc.textColor = -1;
  pc.bkMode = -1;
  pc.hdc = hdc;
  return pc;
}

bool gfPaintIsMetafile(HDC hdc) { return GetDeviceCaps(hdc, TECHNOLOGY) == DT_METAFILE; }

bool gfPaintIsPrinter(HDC hdc) {
  const int technology = GetDeviceCaps(hdc, TECHNOLOGY);
  return technology == DT_PLOTTER || technology == DT_RASPRINTER;
}
