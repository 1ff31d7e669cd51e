// Drop-down cell drawing. On printers and metafiles the button is sized
// from the row height and its arrow drawn as a polygon, since the system's
// arrow picture has screen pixels and would print as a speck.
#include "format/edit_style/drop_down_draw.h"

#include "control/helpers/edit_style_flags.h"

#include <algorithm>

#include "expr/eval/attribute_eval.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/stock_bitmaps.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/rect.h"
#include "render/gdi_cache/paint_select.h"
#include "render/paint_context.h"
#include "render/painters/column_text.h"
#include "render/painters/painter_shared.h"

namespace {

constexpr int kTextSize = 1024;
constexpr int kBevel = 3;
constexpr int kLeastHeadHalfWidth = 4;

// A metafile counts as paper even when the report is not printing, so both the button width and
// the arrow must ask here to stay in step.
bool onPaper(ReportObject* report, const PaintContext* pc) {
  return gfPaintPrinting(report) || gfPaintIsMetafile(pc->hdc);
}

// The brush lives only for this call. FillRect leaves out the right and bottom edges, which is why
// the one-pixel strips in frame start at right - 1 and bottom - 1.
void fill(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// A one-pixel frame of `colour` around `rect` (its outermost pixels).
void frame(HDC dc, const RECT& rect, COLORREF colour) {
  fill(dc, {rect.left, rect.top, rect.right, rect.top + 1}, colour);
  fill(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
  fill(dc, {rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
  fill(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
}

// The bevel's thickness in x and y: 3 pixels, scaled to the printer's
// resolution when printing.
POINT bevelSize(ReportObject* report) {
  // The resolution checks keep the divisions below from dividing by zero. A metafile made without
  // printing also keeps the plain 3 pixels.
  if (!gfPaintPrinting(report) || report->screenDpiX <= 0 || report->screenDpiY <= 0) return {kBevel, kBevel};
  // From 96 to 600 dots per inch, 3 pixels become 3 * 600 / 96 = 18. The lower limit of 1 keeps
  // the bevel from vanishing on a coarse printer.
  return {std::max(1, kBevel * report->printerDpiX / report->screenDpiX),
          std::max(1, kBevel * report->printerDpiY / report->screenDpiY)};
}

// The downward arrow as a filled black polygon: a two-pixel stem from just
// below the upper bevel, then a head ending at the lower bevel.
void paperArrow(HDC dc, const RECT& button, POINT bevel) {
  const int width = button.right - button.left;
  // Half the head's width is about a quarter of the button, made even: width 30 gives (7 + 1) & ~1
  // = 8, and width 10 gives 2, which the next line raises to 4.
  int half = (width / 4 + 1) & ~1;
  half = std::max(half, kLeastHeadHalfWidth);
  const int centre = button.left + width / 2;
  const int top = button.top + bevel.y + 1;
  const int bottom = button.bottom - bevel.y;
  // The head is as high as its half width, so its sides slope at 45 degrees. On a low button it is
  // cut to start at the stem's top instead of above it. For a button 40 high and 30 wide with
  // bevel 3, measured from its top edge, the stem starts at 4, the head at 29 and the tip is at
  // 37.
  const int head = std::max(top, bottom - half);
  const POINT points[] = {{centre - 1, top},   {centre + 1, top},      {centre + 1, head}, {centre + half, head},
                          {centre, bottom},    {centre - half, head},  {centre - 1, head}};
  // Stock objects belong to the system and are not deleted; the DC's own brush and pen are put
  // back afterwards.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Polygon(dc, points, static_cast<int>(sizeof points / sizeof points[0]));
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

// The system's combo-box arrow, centred on the button and combined with its
// face.
void screenArrow(HDC dc, const RECT& button) {
  // A null instance asks for one of the system's predefined bitmaps. If it can't be loaded, the
  // button is still drawn, without an arrow.
  HBITMAP arrow = LoadBitmap(0, OBM_COMBO);
  if (!arrow) return;
  BITMAP shape{};
  GetObject(arrow, sizeof shape, &shape);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, arrow);
  const int x = button.left + (button.right - button.left - shape.bmWidth) / 2;
  const int y = button.top + (button.bottom - button.top - shape.bmHeight) / 2;
  // SRCAND leaves the button face as it is where the bitmap is white and turns it black where the
  // bitmap is black.
  BitBlt(dc, x, y, shape.bmWidth, shape.bmHeight, source, 0, 0, SRCAND);
  // The bitmap has to leave the memory DC before it is deleted, since GDI does not delete a bitmap
  // that is still selected.
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(arrow);
}

// The order of the fills matters. The face goes first, then the white top and left edges, then the
// shadow, which takes the corners where they meet. The black frame comes last and covers the
// outermost pixel, so 2 of the 3 bevel pixels stay visible on the screen.
void drawButton(ReportObject* report, PaintContext* pc, const RECT& button) {
  HDC dc = pc->hdc;
  const POINT bevel = bevelSize(report);
  fill(dc, button, GetSysColor(COLOR_BTNFACE));
  fill(dc, {button.left, button.top, button.right, button.top + bevel.y}, RGB(255, 255, 255));
  fill(dc, {button.left, button.top, button.left + bevel.x, button.bottom}, RGB(255, 255, 255));
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  fill(dc, {button.left, button.bottom - bevel.y, button.right, button.bottom}, shadow);
  fill(dc, {button.right - bevel.x, button.top, button.right, button.bottom}, shadow);
  if (onPaper(report, pc)) {
    paperArrow(dc, button, bevel);
  } else {
    screenArrow(dc, button);
  }
  frame(dc, button, RGB(0, 0, 0));
}

// On paper the width follows the row height, so an enlarged cell 20 high gets a button 15 wide; on
// the screen it is the width of a vertical scroll bar.
int buttonWidth(ReportObject* report, const PaintContext* pc, const RECT& enlarged) {
  if (onPaper(report, pc)) return (enlarged.bottom - enlarged.top) * 3 / 4;
  return GetSystemMetrics(SM_CXVSCROLL);
}

}  // namespace

// The two styles keep these options under separate flag constants, so the style code has to be
// looked at first. Any code other than EDITSTYLE_DDGF is read as a DDLB, so callers check the
// style beforehand.
DropDownLook gfEditStyleDropDownLook(uint32_t editStyle) {
  if ((editStyle & EDITSTYLE_CODE_MASK) == EDITSTYLE_DDGF) {
    return {(editStyle & EDITFLAG_DDGF_ALLOWEDIT) != 0, (editStyle & EDITFLAG_DDGF_SHOWLIST) != 0};
  }
  return {(editStyle & EDITFLAG_DDLB_ALLOWEDIT) != 0, (editStyle & EDITFLAG_DDLB_SHOWLIST) != 0};
}

// An object that is not a column, or a cell of another style, gets the look {false, true}. Since
// showList reserves no width, such a cell is drawn without a button and keeps its full width for
// text.
DropDownLook gfEditStyleCellLook(const ReportObject* report, int32_t row, const ObjectRecord* object) {
  const auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr) return {false, true};
  const uint32_t flags = gfEditSlotFlags(report, row, column->columnId, object);
  const uint32_t style = flags & EDITSTYLE_CODE_MASK;
  if (style != EDITSTYLE_DDLB && style != EDITSTYLE_DDGF) return {false, true};
  return gfEditStyleDropDownLook(flags);
}

// The 1 taken off lets the text frame and the button share one pixel column. For a button 17 wide,
// 16 are reserved; with allowEdit it is 17 + 8 - 1 = 24, which leaves a gap of 7 pixels between
// frame and button.
int gfEditStyleReservedWidth(const DropDownLook& look, int button) {
  if (look.showList) return 0;
  if (look.allowEdit) return button + button / 2 - 1;
  return button - 1;
}

void gfEditStyleDrawText(ReportObject* report, PaintContext* pc, int32_t row, ObjectRecord* object,
                         const RECT* cellRect) {
  auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr) return;
  RECT enlarged = *cellRect;
  // The frame lies one pixel outside the cell, so the paint test has to use the enlarged rectangle
  // too.
  InflateRect(&enlarged, 1, 1);
  if (!gfPaintRectNeedsPaint(pc, &enlarged)) return;
  gfPaintSelectFont(report, column->font, pc, 0);
  const DropDownLook look = gfEditStyleCellLook(report, row, object);
  gfPaintSetBackground(report, &column->background, pc);

  char text[kTextSize];
  const COLORREF formatColour = gfPaintColumnDisplayText(report, object, row, VALUEKIND_CODE_TABLE, text, kTextSize);
  // Zero means the display format gave no colour; the column's own colour expression is then used,
  // together with the row's highlight state.
  if (formatColour != 0) {
    gfPaintSetTextColor(report, formatColour, pc);
  } else {
    gfPaintApplyTextColour(report, pc, gfPaintRowHighlighted(report, object, row),
                           static_cast<uint32_t>(gfEvalInteger(report, column->color)));
  }

  const bool rightToLeft = (object->flags & OBJFLAG_RIGHTTOLEFT) != 0;
  const int button = buttonWidth(report, pc, enlarged);
  const int reserved = gfEditStyleReservedWidth(look, button);
  RECT textPart = enlarged;
  // The button stands at the end of the line of text, so in a right-to-left column both it and the
  // reserved width move to the left.
  if (rightToLeft) {
    textPart.left += reserved;
  } else {
    textPart.right -= reserved;
  }
  frame(pc->hdc, textPart, RGB(0, 0, 0));
  if (!look.showList) {
    const RECT buttonRect = rightToLeft ? RECT{enlarged.left, enlarged.top, enlarged.left + button, enlarged.bottom}
                                        : RECT{enlarged.right - button, enlarged.top, enlarged.right, enlarged.bottom};
    drawButton(report, pc, buttonRect);
  }

  // Stepping back in by one pixel keeps the background and the text off the frame just drawn.
  RECT textRect = textPart;
  InflateRect(&textRect, -1, -1);
  // Mode 1 is TRANSPARENT, where nothing is filled. Otherwise the whole inside is filled here, and
  // the text is then drawn transparently over it so that it paints no background box of its own.
  // The DC's earlier mode is restored at the end.
  if (pc->bkMode != 1) gfPaintFillBackground(pc, &textRect);
  const int savedMode = SetBkMode(pc->hdc, TRANSPARENT);
  // DT_NOPREFIX shows an ampersand in the data as it is instead of underlining the next character.
  DrawText(pc->hdc, text, -1, &textRect, DT_NOPREFIX | DT_SINGLELINE | (rightToLeft ? DT_RIGHT : 0u));
  SetBkMode(pc->hdc, savedMode);
}

// Narrows the rectangle by the same reserved width as the drawing, but always with the screen's
// button width. A cell without a drop-down style reserves nothing and allows no edit, so its
// rectangle stays unchanged.
void gfEditStyleArrowRect(ReportObject* report, int32_t row, ObjectRecord* object, RECT* rect, int minimumHeight) {
  if (objectAs<ColumnObject>(object) == nullptr || rect == nullptr) return;
  const DropDownLook look = gfEditStyleCellLook(report, row, object);
  const int reserved = gfEditStyleReservedWidth(look, GetSystemMetrics(SM_CXVSCROLL));
  if ((object->flags & OBJFLAG_RIGHTTOLEFT) != 0) {
    rect->left += reserved;
  } else {
    rect->right -= reserved;
  }
  // Only the bottom moves, so the top stays in line with the row: a cell 16 high with a minimum of
  // 20 grows 4 pixels downwards. A minimum of zero or less turns this off.
  if (look.allowEdit && minimumHeight > 0 && rect->bottom - rect->top < minimumHeight) {
    rect->bottom = rect->top + minimumHeight;
  }
}
