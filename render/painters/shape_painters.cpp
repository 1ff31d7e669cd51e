// The painters of picture objects and of the shapes: ellipses, rectangles,
// rounded rectangles and lines.
#include <algorithm>

#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "render/gdi_cache/paint_select.h"
#include "render/geometry/borders.h"
#include "render/layout/object_layout.h"
#include "render/paint_context.h"
#include "render/painters/painter_pictures.h"
#include "render/painters/painter_shared.h"
#include "render/painters/painters.h"
#include "render/units.h"

namespace {

// Draws pictures, closed shapes and lines for one band instance of the row in `evalRow`. Each
// painter narrows the record with `objectAs` and returns when that yields null, works out window
// coordinates, leaves early if that area needs no painting, and then draws on the context's `hdc`.
// The three closed shapes share one routine because they differ only in the final GDI call. A line
// has two free ends instead of a rectangle, so it computes its own coordinates and slides both
// ends together.
enum class ShapeKind { ellipse, rectangle, roundRectangle };

// `round` is read only in the rounded rectangle case, to get the corner size. The other two
// callers pass null, so a new case that reads it needs a caller that supplies it.
void paintShape(ReportObject* report, PaintContext* pc, ObjectRecord* object, ShapeParts& shape, ShapeKind kind,
                RoundRectangleObject* round) {
  const RECT rect = gfPaintObjectRect(report, pc, object, {shape.x, shape.y, shape.width, shape.height},
                                      report->evalRow, report->evalRow, false);
  if (!gfPaintRectNeedsPaint(pc, &rect)) return;
  // The GDI shape calls take no pen or brush argument and draw with what is selected in the DC, so
  // these three steps must come before the switch.
  gfPaintSelectPen(report, &shape.pen, pc);
  gfPaintSetBackground(report, &shape.background, pc);
  gfPaintSelectBrush(report, &shape.brush, pc);
  switch (kind) {
    case ShapeKind::ellipse: Ellipse(pc->hdc, rect.left, rect.top, rect.right, rect.bottom); break;
    case ShapeKind::rectangle: Rectangle(pc->hdc, rect.left, rect.top, rect.right, rect.bottom); break;
    case ShapeKind::roundRectangle:
      RoundRect(pc->hdc, rect.left, rect.top, rect.right, rect.bottom, gfEvalInteger(report, round->ellipseWidth),
                gfEvalInteger(report, round->ellipseHeight));
      break;
  }
}

// The two ends of one axis of a line: the slide (when `slides`) is applied
// to the lesser end and the other end keeps its distance.
struct Ends {
  // `first` belongs to `a` and `second` to `b`, whichever is the lesser, so a line drawn from
  // right to left keeps its direction.
  int32_t first;
  int32_t second;
};

// `slide` is called at most once, for the lesser end only, and its argument says whether that end
// is `a`. Equal ends take the first branch and stay equal.
template <typename Slide>
Ends slidAsAWhole(int32_t a, int32_t b, bool slides, Slide slide) {
  if (b >= a) {
    const int32_t first = slides ? slide(true) : a;
    return {first, b + (first - a)};
  }
  const int32_t second = slides ? slide(false) : b;
  // With a = 100, b = 40 and a slide that moves 40 to 20, the result is {80, 20}: the ends stay 60
  // apart.
  return {a + (second - b), second};
}

}  // namespace

void gfPaintBitmapObject(ReportObject* report, PaintContext* pc, ObjectRecord* object) {
  auto* bitmap = objectAs<BitmapObject>(object);
  if (bitmap == nullptr) return;
  RECT rect = gfPaintObjectRect(report, pc, object, {bitmap->x, bitmap->y, bitmap->width, bitmap->height},
                                report->evalRow, report->evalRow, false);
  // Only the low 16 bits of the evaluated border survive the cast, so 65538 would be taken as 2.
  const int16_t kind = static_cast<int16_t>(gfEvalInteger(report, bitmap->border));
  if (!gfPaintBorderedNeedsPaint(report, pc, kind, &rect)) return;
  gfDrawBorder(report, pc, object, &rect, kind, nullptr);
  // The border has its own test above; this one covers the picture's rectangle alone, so a border
  // can be drawn even when the picture is skipped.
  if (!gfPaintRectNeedsPaint(pc, &rect)) return;

  // The same attributes go to the call that fetches the picture and to the one that releases it,
  // so both decide from the same values.
  const PictureAttributes attributes{bitmap->fileName, bitmap->transparentColor, bitmap->page, bitmap->rotation};
  ImageObject* picture = gfPaintKeptPicture(report, pc->hdc, &bitmap->cachedPicture, attributes,
                                            rect.right - rect.left, rect.bottom - rect.top);
  // Without a picture the border already drawn stays, and nothing is inverted or released.
  if (picture == nullptr) return;
  gfPaintDrawPicture(report, pc, picture, rect.left, rect.top);
  // Only the low word counts, so 65536 does not invert. `InvertRect` flips the pixels already
  // there, so it must follow the drawing.
  if ((gfEvalInteger(report, bitmap->invert) & 0xFFFF) != 0) InvertRect(pc->hdc, &rect);
  // The release may clear the cached pointer that `picture` came from, so it stays after the last
  // use of the picture.
  gfPaintReleaseRowPicture(&bitmap->cachedPicture, attributes);
}

void gfPaintEllipseObject(ReportObject* report, PaintContext* pc, ObjectRecord* object) {
  if (auto* ellipse = objectAs<EllipseObject>(object)) {
    paintShape(report, pc, object, ellipse->shape, ShapeKind::ellipse, nullptr);
  }
}

void gfPaintRectangleObject(ReportObject* report, PaintContext* pc, ObjectRecord* object) {
  if (auto* rectangle = objectAs<RectangleObject>(object)) {
    paintShape(report, pc, object, rectangle->shape, ShapeKind::rectangle, nullptr);
  }
}

void gfPaintRoundRectangleObject(ReportObject* report, PaintContext* pc, ObjectRecord* object) {
  if (auto* round = objectAs<RoundRectangleObject>(object)) {
    paintShape(report, pc, object, round->shape, ShapeKind::roundRectangle, round);
  }
}

void gfPaintLineObject(ReportObject* report, PaintContext* pc, ObjectRecord* object) {
  auto* line = objectAs<LineObject>(object);
  if (line == nullptr) return;
  const int32_t row = report->evalRow;
  // The flag passed to the lambda selects the attribute of the lesser end, so the layout works out
  // the slide from that end's own x.
  const Ends x = slidAsAWhole(gfEvalInteger(report, line->x1), gfEvalInteger(report, line->x2),
                              (object->flags & OBJFLAG_SLIDELEFT) != 0, [&](bool first) {
                                return gfLayoutObjectX(report, object, pc, first ? line->x1 : line->x2, row);
                              });
  const bool slidesUp = (object->flags & (OBJFLAG_SLIDEUP_ALL_ABOVE | OBJFLAG_SLIDEUP_DIRECTLY_ABOVE)) != 0;
  const Ends y = slidAsAWhole(gfEvalInteger(report, line->y1), gfEvalInteger(report, line->y2), slidesUp,
                              [&](bool first) {
                                return gfLayoutObjectY(report, object, pc, first ? line->y1 : line->y2, row);
                              });
  const int32_t x1 = gfUnitsDocToWindowX(report, pc->rightPane, x.first, 1);
  const int32_t x2 = gfUnitsDocToWindowX(report, pc->rightPane, x.second, 1);
  const int32_t y1 = gfUnitsDocToWindowY(report, pc->band, pc->bandY + y.first, 1);
  const int32_t y2 = gfUnitsDocToWindowY(report, pc->band, pc->bandY + y.second, 1);
  // One pixel is added on each side because a horizontal or vertical line has no height or width:
  // y1 = y2 = 64 gives 63 to 65 instead of an empty rectangle.
  const RECT bounds{std::min(x1, x2) - 1, std::min(y1, y2) - 1, std::max(x1, x2) + 1, std::max(y1, y2) + 1};
  if (!gfPaintRectNeedsPaint(pc, &bounds)) return;
  gfPaintSelectPen(report, &line->pen, pc);
  // Background mode and colour decide how GDI fills the gaps of a dashed or dotted pen, so they
  // matter for lines too.
  gfPaintSetBackground(report, &line->background, pc);
  MoveToEx(pc->hdc, x1, y1, nullptr);
  LineTo(pc->hdc, x2, y2);
}
