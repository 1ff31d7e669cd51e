// The button painter: a 3-D frame, a picture (a file, or the default
// picture of the button's action) and a caption, all moved one shift right
// and down while the button is pressed, with a focus rectangle while it is
// tracked.
#include <algorithm>
#include <cstring>

#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "render/gdi_cache/paint_select.h"
#include "render/geometry/borders.h"
#include "render/paint_context.h"
#include "render/painters/button_pictures.h"
#include "render/painters/button_press.h"
#include "render/painters/painter_pictures.h"
#include "render/painters/painter_shared.h"
#include "render/painters/painters.h"
#include "render/text/text_flags.h"
#include "render/text/wrapped_text.h"
#include "runtime/images/image_object.h"
#include "runtime/ui/dib_colors.h"

namespace {

// Paints one button for the row in evalRow, working out the rectangles of both states first and
// then choosing between them. The background goes down first, then the picture, the caption, the
// focus rectangle and the border. The font is selected before any text is measured or drawn. The
// DC's background mode is changed only around the caption and put back, so that it still agrees
// with the paint context.
uint32_t horizontalFlags(int32_t align) {
  if (align == 1) return DT_LEFT;
  if (align == 2) return DT_RIGHT;
  return DT_CENTER;
}

// DrawText honours DT_BOTTOM and DT_VCENTER only together with DT_SINGLELINE, hence the pairs.
// Alignment 3 is the one case whose caption may wrap.
uint32_t verticalFlags(int32_t align) {
  switch (align) {
    case 1: return DT_SINGLELINE;
    case 2: return DT_SINGLELINE | DT_BOTTOM;
    case 3: return DT_WORDBREAK;
    default: return DT_SINGLELINE | DT_VCENTER;
  }
}

// The rectangles of a button, pressed and not.
struct ButtonRects {
  // The area left inside the raised border; the other four rectangles are derived from it.
  RECT inner;
  RECT picture;
  RECT pressedPicture;
  RECT text;
  RECT pressedText;
};

// Pressed and unpressed rectangles have the same size and differ only by the shift. For a button
// of 100 x 30 at 0, 0 with borders of 2 and a shift of 1, inner is 2, 2, 98, 28; the picture goes
// from 1, 1, 98, 28 to 2, 2, 99, 29 and the text from 3, 3, 97, 27 to 4, 4, 98, 28.
ButtonRects buttonRects(const ReportObject* report, const RECT& rect) {
  BorderMetrics m{};
  int16_t shift[2] = {1, 1};
  gfDrawBorderMetrics(report, BORDER_RAISED_LIGHT_OUTER, &m, shift);
  const int sx = shift[0];
  const int sy = shift[1];
  ButtonRects r{};
  r.inner = RECT{rect.left + m.left, rect.top + m.top, rect.right - m.right, rect.bottom - m.bottom};
  const RECT& i = r.inner;
  r.picture = RECT{i.left - sx, i.top - sy, i.right, i.bottom};
  r.pressedPicture = RECT{i.left, i.top, i.right + sx, i.bottom + sy};
  r.text = RECT{i.left + sx, i.top + sy, i.right - sx, i.bottom - sy};
  r.pressedText = RECT{i.left + 2 * sx, i.top + 2 * sy, i.right, i.bottom};
  return r;
}

void drawFilePicture(ReportObject* report, PaintContext* pc, ButtonObject* button, const RECT& at,
                     const RECT& unpressed) {
  const PictureAttributes attributes{button->fileName, button->transparentColor, button->page, button->rotation};
  ImageObject* picture = gfPaintKeptPicture(report, pc->hdc, &button->cachedPicture, attributes, at.right - at.left,
                                            at.bottom - at.top);
  if (picture == nullptr) return;
  // On paper the picture stays at its unpressed corner even if the button is held down on the
  // screen meanwhile.
  const RECT& corner = gfPaintPrinting(report) ? unpressed : at;
  gfPaintDrawPicture(report, pc, picture, corner.left, corner.top);
  // Comes after the drawing, because it is given the same slot the picture was obtained through.
  gfPaintReleaseRowPicture(&button->cachedPicture, attributes);
}

void drawDefaultPicture(ReportObject* report, PaintContext* pc, ButtonObject* button, const RECT& at) {
  const int id = gfPaintButtonPictureId(gfEvalInteger(report, button->action));
  if (id == 0) return;
  HBITMAP original = gfPaintLoadButtonPicture(id);
  if (original == 0) return;
  const int width = at.right - at.left;
  const int height = at.bottom - at.top;
  // An empty or inverted rectangle gives no scaled bitmap, and the function then ends after
  // deleting the original.
  HBITMAP scaled = width > 0 && height > 0 ? shScaleBitmap(pc->hdc, original, width, height) : 0;
  DeleteObject(original);
  if (scaled == 0) return;
  shBitmapToSysColors(report->heap, report->allocTag, scaled);
  HDC memory = CreateCompatibleDC(pc->hdc);
  HGDIOBJ previous = SelectObject(memory, scaled);
  BitBlt(pc->hdc, at.left, at.top, width, height, memory, 0, 0, SRCCOPY);
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(scaled);
}

// The focus rectangle of a tracked button, shrunk around a centred caption.
RECT focusRect(PaintContext* pc, const char* text, RECT used, const RECT& unpressed, bool centred) {
  if (!centred || text[0] == '\0') return used;
  SIZE extent{};
  GetTextExtentPoint(pc->hdc, text, static_cast<int>(std::strlen(text)), &extent);
  // The extent counts the '&' that DrawText turns into an underline, so about one character's
  // width is taken off again.
  if (std::strchr(text, '&') != nullptr) {
    TEXTMETRIC metrics{};
    GetTextMetrics(pc->hdc, &metrics);
    extent.cx -= metrics.tmAveCharWidth;
  }
  // The 2 leaves one pixel on each side of the text. With a text area 100 wide and a caption of
  // 40, dx is 58, each side moves in by 29 and the frame is 42 wide. Slack of 2 or less leaves
  // that direction unchanged.
  const int dx = (unpressed.right - unpressed.left) - extent.cx - 2;
  const int dy = (unpressed.bottom - unpressed.top) - extent.cy - 2;
  if (dx > 2) {
    used.left += dx / 2;
    used.right -= dx / 2;
  }
  if (dy > 2) {
    used.top += dy / 2;
    used.bottom -= dy / 2;
  }
  return used;
}

}  // namespace

void gfPaintButtonObject(ReportObject* report, PaintContext* pc, ObjectRecord* object) {
  auto* button = objectAs<ButtonObject>(object);
  if (button == nullptr) return;
  // Buttons appear on paper and in preview only when the report's matching flag asks for it;
  // nothing has been evaluated or selected yet at this point.
  if (gfPaintPrinting(report) && (report->buttonFlags & BUTTONS_PRINT) == 0) return;
  if ((report->stateFlags & STATE_PRINT_PREVIEW) != 0 && (report->buttonFlags & BUTTONS_PREVIEW) == 0) return;

  const ButtonPress press = gfPaintButtonPress();
  // The row is compared too, because one button object is painted once for each row of its band
  // and only the instance under the mouse press may look tracked.
  const bool tracked = press.report == report && press.object == object && press.row == report->evalRow;
  const bool pressed = tracked && press.active;

  RECT rect = gfPaintObjectRect(report, pc, object, {button->x, button->y, button->width, button->height},
                                report->evalRow, report->evalRow, false);
  // Leaves before the DC is touched when this instance needs no repainting.
  if (!gfPaintRectNeedsPaint(pc, &rect)) return;
  ButtonRects rects = buttonRects(report, rect);

  gfPaintSelectFont(report, button->font, pc, 0);
  gfPaintSetBackground(report, &button->background, pc);
  // Tests the mode that the background call just above has settled; a transparent button keeps
  // what lies beneath it.
  if (pc->bkMode == 0) gfPaintFillBackground(pc, &rect);

  const RECT& picture = pressed ? rects.pressedPicture : rects.picture;
  if ((button->flags & BUTTONFLAG_DEFAULT_PICTURE) != 0) {
    drawDefaultPicture(report, pc, button, picture);
  } else if (button->fileName != nullptr) {
    drawFilePicture(report, pc, button, picture, rects.picture);
  }

  gfPaintApplyTextColour(report, pc, gfPaintRowHighlighted(report, object, report->evalRow),
                         static_cast<uint32_t>(gfEvalInteger(report, button->color)));
  const char* value = gfEvalString(report, button->text);
  // A null value becomes an empty caption, since focusRect reads the first character without a
  // null test.
  const char* text = value != nullptr ? value : "";
  const int32_t hAlign = gfEvalInteger(report, button->horizontalTextAlign);
  const int32_t vAlign = gfEvalInteger(report, button->verticalTextAlign);
  const uint32_t flags = horizontalFlags(hAlign) | verticalFlags(vAlign);

  RECT* textRect = pressed ? &rects.pressedText : &rects.text;
  const bool metafile = gfPaintIsMetafile(pc->hdc);
  const LOGFONT font = gfPaintSelectedLogFont(pc);
  const bool opaque = pc->bkMode == 0;
  // The background is already filled, and an opaque caption would paint its own box over the
  // picture. pc->bkMode is left at 0, so the DC must return to OPAQUE afterwards or later objects
  // would rely on a wrong remembered mode.
  if (opaque) SetBkMode(pc->hdc, TRANSPARENT);
  if (metafile) {
    // A metafile records the caption at its unpressed place, whatever the press state is.
    textRect = &rects.text;
    gfPaintRotatedText(report, pc, text, textRect, &font, flags);
  } else if (opaque && (object->flags & OBJFLAG_HEIGHT_AUTOSIZE) != 0) {
    textRect = &rects.text;
    gfDrawTextWrapped(pc->hdc, text, -1, textRect, static_cast<uint16_t>(flags), pc->clipRgn);
  } else {
    DrawText(pc->hdc, text, -1, textRect, flags);
  }
  if (opaque) SetBkMode(pc->hdc, OPAQUE);

  if (tracked) {
    // Starts from the rectangle the caption was drawn in, but takes the free space from the
    // unpressed one. Only when both alignments are 0 is the frame drawn in around the text.
    const RECT focus = focusRect(pc, text, *textRect, rects.text, hAlign == 0 && vAlign == 0);
    DrawFocusRect(pc->hdc, &focus);
  }
  // Comes after the picture, whose unpressed rectangle begins one shift outside inner, on the
  // border's side.
  gfDrawBorder(report, pc, object, &rects.inner,
               pressed ? BORDER_LOWERED_DARK_OUTER : BORDER_RAISED_LIGHT_OUTER, nullptr);
}
