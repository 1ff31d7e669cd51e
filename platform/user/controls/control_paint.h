// Drawing that the standard controls and the window frame share, in the
// Windows 3.1 look: raised button faces, arrows, system-colour fills, the
// default font of controls, and text measured in a control's font.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/win_types.h"

// Fills `rect` with the brush of system colour `index`.
void fillWithSystemColor(HDC hdc, const RECT& rect, int index);

// A button's face inside `rect` (the black outline is the caller's):
// COLOR_BTNFACE lit with COLOR_BTNHIGHLIGHT on the top and left edges and
// shadowed with `shadow` lines of COLOR_BTNSHADOW on the bottom and right;
// pushed, one shadow line on the top and left and the rest flat.
void drawButtonFace(HDC hdc, const RECT& rect, bool pushed, int shadow);

// A face of one shadow line in a COLOR_WINDOWFRAME outline filling `rect`:
// a scroll arrow, a scroll thumb, a combo box's button.
void drawRaisedBox(HDC hdc, const RECT& rect, bool pushed);

enum class ArrowDirection { Up, Down, Left, Right };

// A filled triangle pointing `direction`, centred in `rect`, in system
// colour `colorIndex`; moved one pixel down and right when `pushed`.
void drawArrow(HDC hdc, const RECT& rect, ArrowDirection direction, int colorIndex, bool pushed);

// The font a control draws with: the one WM_SETFONT gave, else the system
// font.
HFONT controlFont(HFONT font);

// A memory DC with a control's font selected, for measuring text where no
// paint DC is at hand; ended when it goes out of scope.
class FontMeasure {
 public:
  explicit FontMeasure(HFONT font);
  ~FontMeasure();
  FontMeasure(const FontMeasure&) = delete;
  FontMeasure& operator=(const FontMeasure&) = delete;

  HDC dc() const { return dc_; }
  const TEXTMETRIC& metrics() const { return metrics_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
  TEXTMETRIC metrics_{};
};

// The width of `count` characters of `text` in the font selected into
// `hdc`, tabs stopping every eight average character widths from the
// start of the text.
int textWidth(HDC hdc, const char* text, int count);
