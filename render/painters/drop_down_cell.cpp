// The drop-down cell's conditions and its least drawing.
#include "render/painters/drop_down_cell.h"

#include "platform/user/system_metrics.h"
#include "render/paint_context.h"

bool gfPaintDropDownCellActive(const DropDownCellState& state) {
  if (state.useAsBorder) return true;
  return !state.preview && state.currentSlot && state.currentRow && state.focused && !state.protectedColumn &&
         state.tabSequence != kTabSequenceOutside;
}

void gfPaintDropDownCell(PaintContext* pc, const char* text, const RECT* rect, uint32_t flags) {
  const int side = rect->bottom - rect->top;
  RECT textRect = *rect;
  textRect.right -= side;
  const int saved = SetBkMode(pc->hdc, TRANSPARENT);
  DrawText(pc->hdc, text, -1, &textRect, flags);
  SetBkMode(pc->hdc, saved);

  const RECT button{rect->right - side, rect->top, rect->right, rect->bottom};
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(pc->hdc, &button, face);
  DeleteObject(face);
  const int cx = button.left + side / 2;
  const int cy = button.top + side / 2;
  const int half = side / 4 > 0 ? side / 4 : 1;
  const POINT arrow[3] = {{cx - half, cy - half / 2}, {cx + half, cy - half / 2}, {cx, cy + half / 2}};
  HGDIOBJ oldBrush = SelectObject(pc->hdc, GetStockObject(BLACK_BRUSH));
  HGDIOBJ oldPen = SelectObject(pc->hdc, GetStockObject(BLACK_PEN));
  Polygon(pc->hdc, arrow, 3);
  SelectObject(pc->hdc, oldPen);
  SelectObject(pc->hdc, oldBrush);
}
