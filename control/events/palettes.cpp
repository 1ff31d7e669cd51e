// Realising the palettes of the report's pictures.
#include "control/events/palettes.h"

#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/util/object_walk.h"
#include "platform/gdi/gdi.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "runtime/images/image_object.h"

namespace {

// Walks the report's objects with one window DC and one shared state. Each picture palette is
// selected, realised and taken out again in turn, and a single changed entry anywhere is enough to
// have the whole window repainted.
struct Realising {
  HDC dc;
  BOOL background;
  bool changed;
};

ImageObject* pictureOf(ObjectRecord* object) {
  if (auto* bitmap = objectAs<BitmapObject>(object)) return bitmap->cachedPicture;
  if (auto* button = objectAs<ButtonObject>(object)) return button->cachedPicture;
  return nullptr;
}

int realise(ReportObject* /*report*/, ObjectRecord* object, void* argument) {
  auto* state = static_cast<Realising*>(argument);
  const ImageObject* picture = pictureOf(object);
  if (picture == nullptr || picture->palette == 0) return 0;
  HPALETTE old = SelectPalette(state->dc, picture->palette, state->background);
  if (RealizePalette(state->dc) != 0) state->changed = true;
  // The picture's palette has to leave the DC before the next object and before ReleaseDC; the
  // second realisation puts the old palette into effect again.
  SelectPalette(state->dc, old, state->background);
  RealizePalette(state->dc);
  return 0;
}

}  // namespace

int32_t gfWinRealizePalettes(ReportObject* report, UINT message) {
  if (report->window == 0) return 0;
  HDC dc = GetDC(report->window);
  if (dc == 0) return 0;
  // FALSE lets the palettes claim the foreground; WM_PALETTECHANGED gives TRUE.
  Realising state{dc, message == WM_QUERYNEWPALETTE ? FALSE : TRUE, false};
  forEachObject(report, &state, realise, 0);
  ReleaseDC(report->window, dc);
  if (!state.changed) return 0;
  InvalidateRect(report->window, nullptr, TRUE);
  return 1;
}
