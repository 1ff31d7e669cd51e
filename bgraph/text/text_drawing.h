// The device-context state of drawing one graph text: the part's font,
// colours, background mode and text alignment put into the target and the
// previous ones kept to be put back; and the alignment codes as SetTextAlign
// and DrawText flags.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

class BgrTextPart;

// Alignment codes that stand for the text part's own alignment.
constexpr int16_t BGR_ALIGN_OWN = 88;

// What bgrBeginText changed in the target, to be put back by bgrEndText.
struct BgrTextDrawState {
  HDC target = 0;
  HFONT font = 0;
  HGDIOBJ previousFont = 0;
  bool transparent = false;
  int previousMode = 0;
  COLORREF previousTextColor = 0;
  COLORREF previousBkColor = 0;
  bool bkColorSet = false;
  UINT previousAlign = 0;
};

// Puts the part's text state into `target`, keeping the previous one in
// `*state`: transparent background when the part's background colour is
// transparent; the part's font with its orientation made equal to its
// escapement; text colour the part's own, or its attribute set's
// foreground when the own colour's RGB is 0 (black without a set);
// background colour the set's background (left as it is without a set);
// the text alignment of the codes, 88 standing for the part's own. 0.
int bgrBeginText(HDC target, int16_t horizontalAlign, int16_t verticalAlign, BgrTextPart* part,
                 BgrTextDrawState* state);

// The same leaving the font's orientation as it is.
int bgrBeginTextFlat(HDC target, int16_t horizontalAlign, int16_t verticalAlign, BgrTextPart* part,
                     BgrTextDrawState* state);

// Puts back what bgrBeginText changed and deletes the font it made. 0.
int bgrEndText(BgrTextDrawState* state);

// SetTextAlign flags: horizontal 1 centre, 2 right, else left; vertical 1
// bottom, 2 baseline, else top.
UINT bgrTextAlignFlags(int16_t horizontalAlign, int16_t verticalAlign);

// DrawText flags of the codes: vertical 99, 2 or 88 centred, 1 at the
// bottom, else at the top, always unclipped; horizontal 99, 1 or 88 centred,
// 2 right.
UINT bgrDrawTextFlags(int16_t horizontalAlign, int16_t verticalAlign);
