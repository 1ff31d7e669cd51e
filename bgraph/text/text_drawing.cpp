// Putting a text part's drawing state into a device context and back.
#include "bgraph/text/text_drawing.h"

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/text/text_part.h"
#include "platform/gdi/gdi.h"
#include "runtime/fonts/font_substitutes.h"

namespace {

// Prepares a device context for drawing one text part and restores it afterwards. Both begin
// functions go through beginText, which records each previous value in the caller's state as it
// changes the target. bgrEndText works from that record alone, so a begin needs one matching end
// with the same state object while the target still exists. The flag functions only translate
// alignment codes.
COLORREF textColorOf(BgrTextPart* part) {
  if (bgrColorRgb(part->textColour) != 0) return bgrColorRgb(part->textColour);
  BgrAttributes* set = part->attributes;
  return set && set->fore ? bgrColorRgb(bgrBrushColor(set->fore)) : 0;
}

int beginText(HDC target, int16_t horizontalAlign, int16_t verticalAlign, BgrTextPart* part,
              BgrTextDrawState* state) {
  *state = BgrTextDrawState{};
  state->target = target;
  BgrAttributes* set = part->attributes;
  BgrBrush* back = set ? set->back : nullptr;
  // Only a flagged background touches the mode; with any other, the target keeps the mode it
  // already has.
  if (back && (back->color & BGR_COLOR_TRANSPARENT)) {
    state->transparent = true;
    state->previousMode = SetBkMode(target, TRANSPARENT);
  }
  state->font = shCreateFont(&part->logFont);
  // If no font is made, the target keeps its current one and the call still returns 0.
  if (state->font) state->previousFont = SelectObject(target, state->font);
  state->previousTextColor = SetTextColor(target, textColorOf(part));
  if (back) {
    state->bkColorSet = true;
    state->previousBkColor = SetBkColor(target, bgrColorRgb(bgrBrushColor(back)));
  }
  // Code 88 is replaced before translation, because bgrTextAlignFlags has no case for it and would
  // give left and top.
  const int16_t horizontal = horizontalAlign == BGR_ALIGN_OWN ? part->alignment : horizontalAlign;
  const int16_t vertical = verticalAlign == BGR_ALIGN_OWN ? part->verticalAlignment : verticalAlign;
  state->previousAlign = SetTextAlign(target, bgrTextAlignFlags(horizontal, vertical));
  return 0;
}

}  // namespace

int bgrBeginText(HDC target, int16_t horizontalAlign, int16_t verticalAlign, BgrTextPart* part,
                 BgrTextDrawState* state) {
  // This changes the part itself and bgrEndText does not undo it, so a later bgrBeginTextFlat uses
  // the orientation set here.
  part->logFont.lfOrientation = part->logFont.lfEscapement;
  return beginText(target, horizontalAlign, verticalAlign, part, state);
}

int bgrBeginTextFlat(HDC target, int16_t horizontalAlign, int16_t verticalAlign, BgrTextPart* part,
                     BgrTextDrawState* state) {
  return beginText(target, horizontalAlign, verticalAlign, part, state);
}

int bgrEndText(BgrTextDrawState* state) {
  HDC target = state->target;
  if (state->transparent) SetBkMode(target, state->previousMode);
  SetTextColor(target, state->previousTextColor);
  if (state->bkColorSet) SetBkColor(target, state->previousBkColor);
  SetTextAlign(target, state->previousAlign);
  // The font must leave the context before it is deleted, since a GDI object must not be deleted
  // while selected.
  if (state->previousFont) SelectObject(target, state->previousFont);
  if (state->font) DeleteObject(state->font);
  *state = BgrTextDrawState{};
  return 0;
}

UINT bgrTextAlignFlags(int16_t horizontalAlign, int16_t verticalAlign) {
  // Left and top are both 0 in GDI, so codes 0 and 0 give no flags at all.
  UINT flags = horizontalAlign == 1 ? TA_CENTER : horizontalAlign == 2 ? TA_RIGHT : TA_LEFT;
  if (verticalAlign == 1) flags |= TA_BOTTOM;
  if (verticalAlign == 2) flags |= TA_BASELINE;
  return flags;
}

UINT bgrDrawTextFlags(int16_t horizontalAlign, int16_t verticalAlign) {
  UINT flags = DT_NOCLIP;
  // Code 2 is the baseline for SetTextAlign but counts as centred here, as DrawText has no
  // baseline flag.
  if (verticalAlign == 99 || verticalAlign == 2 || verticalAlign == BGR_ALIGN_OWN) flags |= DT_VCENTER;
  if (verticalAlign == 1) flags |= DT_BOTTOM;
  if (horizontalAlign == 99 || horizontalAlign == 1 || horizontalAlign == BGR_ALIGN_OWN) flags |= DT_CENTER;
  if (horizontalAlign == 2) flags |= DT_RIGHT;
  return flags;
}
