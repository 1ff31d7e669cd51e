// Layout and drawing of check-box and radio-button cells. On the screen the
// boxes are the check-box pictures in the system colours; on printers and
// metafiles, and when scaled flat, they are drawn with lines and ellipses at
// the font's line height so that they print sharply at any resolution.
#include "format/edit_style/check_cells.h"

#include <algorithm>

#include "composite/code_table.h"
#include "data/row_records.h"
#include "expr/eval/attribute_eval.h"
#include "format/edit_style/check_values.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/color_values.h"
#include "model/util/text_extent.h"
#include "platform/kernel/ansi_text.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "render/gdi_cache/paint_select.h"
#include "render/paint_context.h"
#include "render/paint_helpers/line_helpers.h"
#include "render/painters/column_text.h"
#include "render/painters/painter_shared.h"
#include "runtime/images/check_boxes.h"

namespace {

constexpr int kTextSize = 1024;
constexpr int kButtonInset = 3;
constexpr COLORREF kOtherFill = RGB(192, 192, 192);

// The style's option bits, told apart by its code.
struct StyleLook {
  bool leftText;
  bool threeD;
  bool scale;
};

StyleLook lookOf(const ColumnObject* column) {
  const uint32_t flags = column->editStyle;
  if ((flags & EDITSTYLE_CODE_MASK) == EDITSTYLE_RADIOBUTTONS) {
    return {(flags & EDITFLAG_RADIO_LEFTTEXT) != 0, (flags & EDITFLAG_RADIO_3D) != 0,
            (flags & EDITFLAG_RADIO_SCALE) != 0};
  }
  return {(flags & EDITFLAG_CHECKBOX_LEFTTEXT) != 0, (flags & EDITFLAG_CHECKBOX_3D) != 0,
          (flags & EDITFLAG_CHECKBOX_SCALE) != 0};
}

// Sizes a cell is laid out with: the box size s and the font's line height.
struct CellSizes {
  int box;
  int line;
};

int lineHeightOn(HDC dc) {
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  return metrics.tmHeight + metrics.tmExternalLeading;
}

// `vector` is true when the box takes the line height (printing, metafile
// output or scale).
CellSizes sizesFor(HDC measureOn, bool vector) {
  CellSizes sizes{0, lineHeightOn(measureOn)};
  if (vector) {
    sizes.box = sizes.line;
  } else {
    shCheckBitmapSize(&sizes.box, nullptr);
  }
  return sizes;
}

bool metafileOutput(const PaintContext* pc) { return gfPaintIsMetafile(pc->hdc); }

// True when boxes take the line height: printing, metafile output or scale.
bool scaledBoxes(ReportObject* report, const PaintContext* pc, const StyleLook& look) {
  return gfPaintPrinting(report) || metafileOutput(pc) || look.scale;
}

// True when boxes are drawn as lines and ellipses rather than pictures.
bool drawnBoxes(ReportObject* report, const PaintContext* pc, const StyleLook& look) {
  return gfPaintPrinting(report) || metafileOutput(pc) || (look.scale && !look.threeD);
}

CellSizes paintSizes(ReportObject* report, PaintContext* pc, const StyleLook& look) {
  HDC measureOn = metafileOutput(pc) && pc->measureDC != 0 ? pc->measureDC : pc->hdc;
  return sizesFor(measureOn, scaledBoxes(report, pc, look));
}

// Where a label is drawn and where its box stands, within one line area
// (the cell for a check box, a button's slot for radio buttons).
struct LabelArea {
  RECT text;  // the area the label is drawn in
  int boxLeft;
};

// The label area and box of a line area. With lefttext the box stands
// `boxFromRight` before the area's right end (s for a check box, 2 s for a
// radio button) and the label starts at the left edge.
LabelArea labelArea(const RECT& within, const CellSizes& sizes, const StyleLook& look, bool rightToLeft,
                    int boxFromRight) {
  const int s = sizes.box;
  LabelArea area{{within.left + s * 3 / 2, within.top, within.right, within.bottom}, within.left};
  if (look.leftText) {
    area.text.left = within.left;
    if (rightToLeft) area.text.right = within.right - 2 * s;
    area.boxLeft = std::max(static_cast<int>(within.right) - boxFromRight, static_cast<int>(within.left));
  }
  return area;
}

LabelArea checkArea(const RECT& cell, const CellSizes& sizes, const StyleLook& look, bool rightToLeft) {
  return labelArea(cell, sizes, look, rightToLeft, sizes.box);
}

// The line of a radio slot: one line high, centred, kept within the cell.
RECT slotLine(const RECT& slot, const RECT& cell, int line) {
  RECT at{slot.left, slot.top + (slot.bottom - slot.top - line) / 2, slot.right, 0};
  at.bottom = at.top + line;
  at.top = std::max(at.top, cell.top);
  at.bottom = std::min(at.bottom, cell.bottom);
  return at;
}

LabelArea radioArea(const RECT& line, const CellSizes& sizes, const StyleLook& look, bool rightToLeft) {
  return labelArea(line, sizes, look, rightToLeft, 2 * sizes.box);
}

RECT radioButtonRect(const LabelArea& area, const RECT& line, int s) {
  const int left = area.boxLeft + kButtonInset;
  const int top = line.top + (line.bottom - line.top - s) / 2;
  return {left, top, left + s, top + s};
}

// The label's rectangle as the focus mark surrounds it: one line high, as
// wide as the text but within `area`; at the right end for right-to-left
// objects, where the label is drawn.
RECT labelRect(HDC dc, const char* label, const RECT& within, const LabelArea& area, const CellSizes& sizes,
               const StyleLook& look, bool rightToLeft) {
  SIZE extent{};
  gfModelTextExtent(dc, label, &extent, 0);
  const int limit = look.leftText ? within.right - sizes.box * 3 / 2 : within.right;
  RECT rect{area.text.left, area.text.top, std::min(static_cast<int>(area.text.left) + extent.cx, limit),
            area.text.top + sizes.line};
  if (rightToLeft) {
    const int width = rect.right - rect.left;
    rect.right = look.leftText ? within.right - 2 * sizes.box : within.right;
    rect.left = rect.right - width;
  }
  return rect;
}

bool rightToLeftOf(const ObjectRecord* object) { return (object->flags & OBJFLAG_RIGHTTOLEFT) != 0; }

// Selects the object's font and background and sets the text colour by the
// highlight rule; returns whether the row is highlighted.
bool setCellColours(ReportObject* report, PaintContext* pc, ObjectRecord* object, int32_t row) {
  auto* column = objectAs<ColumnObject>(object);
  gfPaintSelectFont(report, column->font, pc, 0);
  gfPaintSetBackground(report, &column->background, pc);
  const bool highlighted = gfPaintRowHighlighted(report, object, row);
  gfPaintApplyTextColour(report, pc, highlighted, static_cast<uint32_t>(gfEvalInteger(report, column->color)));
  return highlighted;
}

COLORREF textColour(const PaintContext* pc) { return gfModelColorToRGB(static_cast<uint32_t>(pc->textColor)); }
// The background colour as the context set it on the DC.
COLORREF backColour(const PaintContext* pc) { return static_cast<COLORREF>(pc->bkColor) & 0x00FFFFFF; }

// The inside of a box or button drawn with lines: the cell's background,
// or for a transparent cell, whose background colour is not what shows,
// the window colour the pictures have inside.
COLORREF boxFill(const PaintContext* pc) { return pc->bkMode == 1 ? GetSysColor(COLOR_WINDOW) : backColour(pc); }

// Fills the cell unless the background is transparent; labels are then
// drawn over it transparently.
void prepareBackground(PaintContext* pc, const RECT& cell) {
  if (pc->bkMode == 1) return;
  gfPaintFillBackground(pc, &cell);
  SetBkMode(pc->hdc, TRANSPARENT);
}

void endBackground(PaintContext* pc) {
  if (pc->bkMode != 1) SetBkMode(pc->hdc, OPAQUE);
}

void drawLabel(HDC dc, const char* label, RECT area, bool rightToLeft) {
  if (label == nullptr || label[0] == '\0') return;
  DrawText(dc, label, -1, &area, DT_NOPREFIX | DT_SINGLELINE | (rightToLeft ? DT_RIGHT : 0u));
}

// Draws `shape` (Rectangle or Ellipse) with a one-pixel pen of `pen` filled
// with `fill`.
void drawOutlined(HDC dc, const RECT& box, COLORREF pen, COLORREF fill, BOOL (*shape)(HDC, int, int, int, int)) {
  HPEN linePen = CreatePen(PS_SOLID, 1, pen);
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ oldPen = SelectObject(dc, linePen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  shape(dc, box.left, box.top, box.right, box.bottom);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(linePen);
  DeleteObject(brush);
}

// Copies picture (column, row) of the check-box sheet to (x, y) over the
// cell's background: the system's 3-D pictures or the library's flat ones.
void drawPicture(HDC dc, int x, int y, int column, int row, bool threeD, COLORREF background) {
  HBITMAP picture = shCheckBitmapCell(column, row, background, threeD ? FALSE : TRUE);
  if (!picture) return;
  BITMAP shape{};
  GetObject(picture, sizeof shape, &shape);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, picture);
  BitBlt(dc, x, y, shape.bmWidth, shape.bmHeight, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(picture);
}

// Sheet cells: columns clear and checked, rows check box, radio button and
// three-state box.
constexpr int kSheetClear = 0;
constexpr int kSheetChecked = 1;
constexpr int kSheetCheckRow = 0;
constexpr int kSheetRadioRow = 1;
constexpr int kSheetThreeStateRow = 2;

void drawCheckBox(ReportObject* report, PaintContext* pc, const RECT& box, CheckState state, const StyleLook& look) {
  HDC dc = pc->hdc;
  if (drawnBoxes(report, pc, look)) {
    const COLORREF pen = textColour(pc);
    drawOutlined(dc, box, pen, state == CHECK_OTHER ? kOtherFill : boxFill(pc), Rectangle);
    if (state == CHECK_ON) {
      gfDrawGridLine(report, dc, box.left, box.top, box.right, box.bottom, pen, 0);
      gfDrawGridLine(report, dc, box.right - 1, box.top, box.left - 1, box.bottom, pen, 0);
    }
    return;
  }
  const int column = state == CHECK_OFF ? kSheetClear : kSheetChecked;
  const int row = state == CHECK_OTHER ? kSheetThreeStateRow : kSheetCheckRow;
  drawPicture(dc, box.left, box.top, column, row, look.threeD, backColour(pc));
}

void drawRadioButton(ReportObject* report, PaintContext* pc, const RECT& button, bool selected,
                     const StyleLook& look, COLORREF pen) {
  HDC dc = pc->hdc;
  if (drawnBoxes(report, pc, look)) {
    drawOutlined(dc, button, pen, boxFill(pc), Ellipse);
    if (selected) {
      const RECT dot{button.left + kButtonInset, button.top + kButtonInset, button.right - kButtonInset,
                     button.bottom - kButtonInset};
      drawOutlined(dc, dot, pen, pen, Ellipse);
    }
    return;
  }
  drawPicture(dc, button.left, button.top, selected ? kSheetChecked : kSheetClear, kSheetRadioRow, look.threeD,
              backColour(pc));
}

bool boxNeedsPaint(const PaintContext* pc, const RECT& box) {
  return metafileOutput(pc) || gfPaintRectNeedsPaint(pc, &box);
}

// A DC of the control's screen with the column's font selected, for the
// label rectangles; released when it goes.
class ScreenMeasure {
 public:
  ScreenMeasure(ReportObject* report, ColumnObject* column)
      : window_(report->window), dc_(GetDC(report->window)), pc_(gfPaintNewContext(dc_)) {
    gfPaintSelectFont(report, column->font, &pc_, 0);
  }
  ~ScreenMeasure() { ReleaseDC(window_, dc_); }
  ScreenMeasure(const ScreenMeasure&) = delete;
  ScreenMeasure& operator=(const ScreenMeasure&) = delete;

  HDC dc() const { return dc_; }
  CellSizes sizes(const StyleLook& look) const { return sizesFor(dc_, look.scale); }

 private:
  HWND window_;
  HDC dc_;
  PaintContext pc_;
};

void invalidateFrame(ReportObject* report, const RECT& label) {
  const RECT edges[] = {{label.left - 1, label.top - 1, label.right + 1, label.top},
                        {label.left - 1, label.bottom, label.right + 1, label.bottom + 1},
                        {label.left - 1, label.top, label.left, label.bottom},
                        {label.right, label.top, label.right + 1, label.bottom}};
  for (const RECT& edge : edges) gfEditStyleInvalidateRect(report, &edge);
}

CodeTable* radioTable(ReportObject* report, const ColumnObject* column) {
  return report->table != nullptr ? gfCodeTableOf(report, column->columnId) : nullptr;
}

}  // namespace

void gfEditStyleCellText(ReportObject* report, ObjectRecord* object, int32_t row, char* buffer, int size) {
  buffer[0] = '\0';
  auto* column = objectAs<ColumnObject>(object);
  const TableRecord* table = report->table;
  if (column == nullptr || table == nullptr || row < 0 || row >= table->primary.count || column->columnId < 1 ||
      column->columnId >= table->slotCount) {
    return;
  }
  const void* value = rowSlot(table->primary.rows[row], column->columnId);
  if (value == nullptr) {
    lstrcpyn(buffer, kCodeNullData, size);
    return;
  }
  gfPaintFormatColumnValue(report, object, table->columns[column->columnId].type, value, buffer, size);
}

void gfEditStyleDrawCheckbox(ReportObject* report, PaintContext* pc, int32_t row, ObjectRecord* object,
                             const RECT* cellRect) {
  auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr || column->checkBox == nullptr || !gfPaintRectNeedsPaint(pc, cellRect)) return;
  char text[kTextSize];
  gfEditStyleCellText(report, object, row, text, kTextSize);
  const CheckState state = gfCheckStateOf(column->checkBox, text);
  setCellColours(report, pc, object, row);

  const StyleLook look = lookOf(column);
  const bool rightToLeft = rightToLeftOf(object);
  const CellSizes sizes = paintSizes(report, pc, look);
  const RECT& cell = *cellRect;
  LabelArea area = checkArea(cell, sizes, look, rightToLeft);
  const char* label = column->checkBox->text;
  if ((label == nullptr || label[0] == '\0') && gfEvalInteger(report, column->alignment) == 2) {
    area.boxLeft = std::max(static_cast<int>(cell.left) + (cell.right - cell.left - sizes.box) / 2,
                            static_cast<int>(cell.left));
  }
  prepareBackground(pc, cell);
  drawLabel(pc->hdc, label, area.text, rightToLeft);
  endBackground(pc);

  const RECT box{area.boxLeft, cell.top, area.boxLeft + sizes.box, cell.top + sizes.box};
  if (boxNeedsPaint(pc, box)) drawCheckBox(report, pc, box, state, look);
}

void gfDrawRadioButtons(ReportObject* report, PaintContext* pc, int32_t row, ObjectRecord* object,
                        const RECT* cellRect) {
  auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr || !gfPaintRectNeedsPaint(pc, cellRect)) return;
  const CodeTable* table = radioTable(report, column);
  RadioGrid grid{};
  if (!gfRadioGridOf(table, column->editLimit, *cellRect, &grid)) return;
  char text[kTextSize];
  gfEditStyleCellText(report, object, row, text, kTextSize);
  const int selected = gfRadioSelectedIndex(table, text);
  const bool highlighted = setCellColours(report, pc, object, row);

  const StyleLook look = lookOf(column);
  const bool rightToLeft = rightToLeftOf(object);
  const CellSizes sizes = paintSizes(report, pc, look);
  COLORREF pen = textColour(pc);
  if (highlighted && pen == backColour(pc)) pen = GetSysColor(COLOR_HIGHLIGHT);
  prepareBackground(pc, *cellRect);
  for (int index = 0; index < grid.count; ++index) {
    const RECT line = slotLine(gfRadioSlotRect(grid, *cellRect, index), *cellRect, sizes.line);
    const LabelArea area = radioArea(line, sizes, look, rightToLeft);
    drawLabel(pc->hdc, table->entries[index]->display, area.text, rightToLeft);
    const RECT button = radioButtonRect(area, line, sizes.box);
    if (boxNeedsPaint(pc, button)) drawRadioButton(report, pc, button, index == selected, look, pen);
  }
  endBackground(pc);
}

int gfEditStyleCellRect(ReportObject* report, int32_t /*row*/, ObjectRecord* object, RECT* rect) {
  auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr || column->checkBox == nullptr || rect == nullptr) return 0;
  const char* label = column->checkBox->text;
  if (label == nullptr || label[0] == '\0' || rect->right <= rect->left || rect->bottom <= rect->top) return 0;
  const StyleLook look = lookOf(column);
  const bool rightToLeft = rightToLeftOf(object);
  ScreenMeasure measure(report, column);
  const CellSizes sizes = measure.sizes(look);
  const LabelArea area = checkArea(*rect, sizes, look, rightToLeft);
  *rect = labelRect(measure.dc(), label, *rect, area, sizes, look, rightToLeft);
  return 1;
}

int gfDrawRadioItemRect(ReportObject* report, int32_t row, ObjectRecord* object, RECT* rect) {
  auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr || rect == nullptr) return 0;
  const CodeTable* table = radioTable(report, column);
  RadioGrid grid{};
  if (!gfRadioGridOf(table, column->editLimit, *rect, &grid)) return 0;
  char text[kTextSize];
  gfEditStyleCellText(report, object, row, text, kTextSize);
  const int index = std::min(gfRadioSelectedIndex(table, text), grid.count - 1);
  const StyleLook look = lookOf(column);
  const bool rightToLeft = rightToLeftOf(object);
  ScreenMeasure measure(report, column);
  const CellSizes sizes = measure.sizes(look);
  const RECT slot = gfRadioSlotRect(grid, *rect, index);
  const RECT line = slotLine(slot, *rect, sizes.line);
  const LabelArea area = radioArea(line, sizes, look, rightToLeft);
  *rect = labelRect(measure.dc(), table->entries[index]->display, slot, area, sizes, look, rightToLeft);
  return 1;
}

void gfEditStyleInvalidateCell(ReportObject* report, const RECT* cellRect, ObjectRecord* object, int withLabel) {
  auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr || column->checkBox == nullptr) return;
  const StyleLook look = lookOf(column);
  const bool rightToLeft = rightToLeftOf(object);
  ScreenMeasure measure(report, column);
  const CellSizes sizes = measure.sizes(look);
  const LabelArea area = checkArea(*cellRect, sizes, look, rightToLeft);
  const RECT box{area.boxLeft, cellRect->top, area.boxLeft + sizes.box, cellRect->top + sizes.line};
  gfEditStyleInvalidateRect(report, &box);
  const char* label = column->checkBox->text;
  if (withLabel != 0 && label != nullptr && label[0] != '\0') {
    invalidateFrame(report, labelRect(measure.dc(), label, *cellRect, area, sizes, look, rightToLeft));
  }
}

void gfDrawInvalidateCheckCell(ReportObject* report, const RECT* cellRect, ObjectRecord* object, int withLabel) {
  auto* column = objectAs<ColumnObject>(object);
  if (column == nullptr) return;
  const CodeTable* table = radioTable(report, column);
  RadioGrid grid{};
  if (!gfRadioGridOf(table, column->editLimit, *cellRect, &grid)) return;
  const StyleLook look = lookOf(column);
  const bool rightToLeft = rightToLeftOf(object);
  ScreenMeasure measure(report, column);
  const CellSizes sizes = measure.sizes(look);
  for (int index = 0; index < grid.count; ++index) {
    const RECT slot = gfRadioSlotRect(grid, *cellRect, index);
    const RECT line = slotLine(slot, *cellRect, sizes.line);
    const LabelArea area = radioArea(line, sizes, look, rightToLeft);
    const RECT button{area.boxLeft + kButtonInset, line.top, area.boxLeft + kButtonInset + sizes.box, line.bottom};
    gfEditStyleInvalidateRect(report, &button);
    if (withLabel != 0) {
      invalidateFrame(report, labelRect(measure.dc(), table->entries[index]->display, slot, area, sizes, look,
                                        rightToLeft));
    }
  }
}

void gfEditStyleInvalidateRect(ReportObject* report, const RECT* rect) {
  if (report->window != 0) InvalidateRect(report->window, rect, FALSE);
}
