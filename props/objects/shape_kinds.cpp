// Ellipses (also written oval), rectangles, round rectangles and lines:
// position, size and the background, brush and pen groups. A shape has no
// border, so widening counts its x and width only; a line widens with the
// larger of its two x values.
#include <cstddef>
#include <iterator>

#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "model/records/object_record.h"
#include "model/syntax/keyword_tables.h"
#include "props/modify_context.h"
#include "props/objects/attribute_specs.h"
#include "props/objects/object_attributes.h"
#include "props/values/attribute_groups.h"

namespace {

using namespace kind_tables;

// Holds ellipses, rectangles, round rectangles and lines as data. An AttrSpec table per kind ties
// keyword ids to field codes, flag bits or field offsets, and a KindSpec joins that table to the
// keyword table, the kind's word and the offsets of its groups. The public functions only pass
// their arguments and the matching KindSpec to gfObjDescribe or gfObjModify. The first three kinds
// keep their fields in a shape member, which lets SHAPE and shapeKind serve them all; the line has
// its own fields, its own spec and the one hook, widenLine.
#define SHAPE(Kind, field) static_cast<uint16_t>(offsetof(Kind, shape.field))

// Rows made with value carry the offset of a field, flag rows name a bit, and attr rows carry just
// a field code. Of the position and size rows, x and width have MARK_WIDEN; y and height cannot
// move the right edge, so they go without it.
constexpr AttrSpec kEllipse[] = {
    attr(KW_ELLIPSE_ATTRIBUTES, F::Attributes),
    value(KW_ELLIPSE_X, SHAPE(EllipseObject, x), I, H, MARK_WIDEN),
    value(KW_ELLIPSE_Y, SHAPE(EllipseObject, y), I, V),
    value(KW_ELLIPSE_HEIGHT, SHAPE(EllipseObject, height), I, V),
    attr(KW_ELLIPSE_NAME, F::Name),
    attr(KW_ELLIPSE_POINTER, F::Pointer),
    attr(KW_ELLIPSE_BAND, F::Band),
    attr(KW_ELLIPSE_TAG, F::Tag),
    attr(KW_ELLIPSE_TYPE, F::Type),
    value(KW_ELLIPSE_WIDTH, SHAPE(EllipseObject, width), I, H, MARK_WIDEN),
    flag(KW_ELLIPSE_RESIZEABLE, OBJFLAG_RESIZEABLE),
    flag(KW_ELLIPSE_MOVEABLE, OBJFLAG_MOVEABLE),
    attr(KW_ELLIPSE_SLIDELEFT, F::SlideLeft),
    attr(KW_ELLIPSE_SLIDEUP, F::SlideUp),
    flag(KW_ELLIPSE_HIDESNAKED, OBJFLAG_HIDESNAKED),
    attr(KW_ELLIPSE_VISIBLE, F::Visible),
};

// The same attributes as the ellipse in another order. The ids and offsets are the rectangle's
// own, so rows cannot be copied between the tables unchanged.
constexpr AttrSpec kRectangle[] = {
    attr(KW_RECTANGLE_ATTRIBUTES, F::Attributes),
    attr(KW_RECTANGLE_NAME, F::Name),
    attr(KW_RECTANGLE_POINTER, F::Pointer),
    attr(KW_RECTANGLE_BAND, F::Band),
    attr(KW_RECTANGLE_TAG, F::Tag),
    attr(KW_RECTANGLE_TYPE, F::Type),
    value(KW_RECTANGLE_X, SHAPE(RectangleObject, x), I, H, MARK_WIDEN),
    value(KW_RECTANGLE_Y, SHAPE(RectangleObject, y), I, V),
    value(KW_RECTANGLE_HEIGHT, SHAPE(RectangleObject, height), I, V),
    value(KW_RECTANGLE_WIDTH, SHAPE(RectangleObject, width), I, H, MARK_WIDEN),
    flag(KW_RECTANGLE_RESIZEABLE, OBJFLAG_RESIZEABLE),
    flag(KW_RECTANGLE_MOVEABLE, OBJFLAG_MOVEABLE),
    attr(KW_RECTANGLE_SLIDELEFT, F::SlideLeft),
    attr(KW_RECTANGLE_SLIDEUP, F::SlideUp),
    flag(KW_RECTANGLE_HIDESNAKED, OBJFLAG_HIDESNAKED),
    attr(KW_RECTANGLE_VISIBLE, F::Visible),
};

// ellipseHeight and ellipseWidth lie outside the shape member, hence the plain offsetof. They have
// no MARK_WIDEN because the object's extent is taken from x and width alone.
constexpr AttrSpec kRoundRectangle[] = {
    attr(KW_ROUNDRECT_ATTRIBUTES, F::Attributes),
    attr(KW_ROUNDRECT_NAME, F::Name),
    attr(KW_ROUNDRECT_POINTER, F::Pointer),
    attr(KW_ROUNDRECT_BAND, F::Band),
    attr(KW_ROUNDRECT_TAG, F::Tag),
    attr(KW_ROUNDRECT_TYPE, F::Type),
    flag(KW_ROUNDRECT_RESIZEABLE, OBJFLAG_RESIZEABLE),
    flag(KW_ROUNDRECT_MOVEABLE, OBJFLAG_MOVEABLE),
    value(KW_ROUNDRECT_X, SHAPE(RoundRectangleObject, x), I, H, MARK_WIDEN),
    value(KW_ROUNDRECT_Y, SHAPE(RoundRectangleObject, y), I, V),
    value(KW_ROUNDRECT_HEIGHT, SHAPE(RoundRectangleObject, height), I, V),
    value(KW_ROUNDRECT_WIDTH, SHAPE(RoundRectangleObject, width), I, H, MARK_WIDEN),
    value(KW_ROUNDRECT_ELLIPSEHEIGHT, offsetof(RoundRectangleObject, ellipseHeight), I, V),
    value(KW_ROUNDRECT_ELLIPSEWIDTH, offsetof(RoundRectangleObject, ellipseWidth), I, H),
    attr(KW_ROUNDRECT_SLIDELEFT, F::SlideLeft),
    attr(KW_ROUNDRECT_SLIDEUP, F::SlideUp),
    flag(KW_ROUNDRECT_HIDESNAKED, OBJFLAG_HIDESNAKED),
    attr(KW_ROUNDRECT_VISIBLE, F::Visible),
};

// A line has two end points and no width, so its x rows carry no MARK_WIDEN; widenLine does that
// work instead.
constexpr AttrSpec kLine[] = {
    attr(KW_LINE_ATTRIBUTES, F::Attributes),
    attr(KW_LINE_NAME, F::Name),
    attr(KW_LINE_POINTER, F::Pointer),
    attr(KW_LINE_BAND, F::Band),
    attr(KW_LINE_TAG, F::Tag),
    attr(KW_LINE_TYPE, F::Type),
    value(KW_LINE_X1, offsetof(LineObject, x1), I, H),
    value(KW_LINE_Y1, offsetof(LineObject, y1), I, V),
    value(KW_LINE_X2, offsetof(LineObject, x2), I, H),
    value(KW_LINE_Y2, offsetof(LineObject, y2), I, V),
    flag(KW_LINE_RESIZEABLE, OBJFLAG_RESIZEABLE),
    flag(KW_LINE_MOVEABLE, OBJFLAG_MOVEABLE),
    attr(KW_LINE_SLIDELEFT, F::SlideLeft),
    attr(KW_LINE_SLIDEUP, F::SlideUp),
    flag(KW_LINE_HIDESNAKED, OBJFLAG_HIDESNAKED),
    attr(KW_LINE_VISIBLE, F::Visible),
};

// Both ends are passed whichever one changed, since either may be the right one: with x2 at 400,
// setting x1 to 900 makes x1 the end that counts. The ends are read from the object, so the new
// value must be stored before this runs.
void widenLine(ModifyContext* context, ObjectRecord* object, const AttrSpec& spec) {
  if (spec.id != KW_LINE_X1 && spec.id != KW_LINE_X2) return;
  const LineObject* line = objectAs<LineObject>(object);
  gfModWidenReportForLine(context, line->x1, line->x2);
}

template <typename Kind>
constexpr KindSpec shapeKind(const KeywordTable* table, const char* word, const AttrSpec* specs, uint16_t count) {
  // The values go by position, and swapped offsets would still compile. The NO_SLOT after the pen
  // stands for the font, and the two after the width stand for the border and the cached picture.
  return {table,
          word,
          specs,
          count,
          GROUP_BACKGROUND | GROUP_BRUSH | GROUP_PEN,
          SHAPE(Kind, background),
          SHAPE(Kind, brush),
          SHAPE(Kind, pen),
          NO_SLOT,
          SHAPE(Kind, x),
          SHAPE(Kind, width),
          NO_SLOT,
          NO_SLOT,
          true,
          nullptr,
          nullptr,
          nullptr};
}

// The count is taken from the table itself, so a new row needs no change here.
const KindSpec kEllipseKind =
    shapeKind<EllipseObject>(&EllipseKeywords, "ellipse", kEllipse, static_cast<uint16_t>(std::size(kEllipse)));
const KindSpec kRectangleKind = shapeKind<RectangleObject>(&RectangleKeywords, "rectangle", kRectangle,
                                                           static_cast<uint16_t>(std::size(kRectangle)));
const KindSpec kRoundRectangleKind = shapeKind<RoundRectangleObject>(
    &RoundRectangleKeywords, "roundrectangle", kRoundRectangle, static_cast<uint16_t>(std::size(kRoundRectangle)));
// A line has no brush, so GROUP_BRUSH is left out of the mask and the brush offset is NO_SLOT; the
// two must agree. The x and width offsets are NO_SLOT too, which is why this spec ends with a
// hook.
const KindSpec kLineKind = {&LineKeywords,
                            "line",
                            kLine,
                            static_cast<uint16_t>(std::size(kLine)),
                            GROUP_BACKGROUND | GROUP_PEN,
                            offsetof(LineObject, background),
                            NO_SLOT,
                            offsetof(LineObject, pen),
                            NO_SLOT,
                            NO_SLOT,
                            NO_SLOT,
                            NO_SLOT,
                            NO_SLOT,
                            true,
                            nullptr,
                            nullptr,
                            widenLine};

#undef SHAPE

}  // namespace

int gfDescEllipse(DescribeContext* c, ObjectRecord* o, char* a) { return gfObjDescribe(c, o, a, kEllipseKind); }
int gfDescRectangle(DescribeContext* c, ObjectRecord* o, char* a) { return gfObjDescribe(c, o, a, kRectangleKind); }
int gfDescRoundRectangle(DescribeContext* c, ObjectRecord* o, char* a) {
  return gfObjDescribe(c, o, a, kRoundRectangleKind);
}
int gfDescLine(DescribeContext* c, ObjectRecord* o, char* a) { return gfObjDescribe(c, o, a, kLineKind); }

// Reading and setting use the same KindSpec, so a changed row takes effect in both.
int gfModEllipse(ModifyContext* c, ObjectRecord* o, char* a) { return gfObjModify(c, o, a, kEllipseKind); }
int gfModRectangle(ModifyContext* c, ObjectRecord* o, char* a) { return gfObjModify(c, o, a, kRectangleKind); }
int gfModRoundRectangle(ModifyContext* c, ObjectRecord* o, char* a) {
  return gfObjModify(c, o, a, kRoundRectangleKind);
}
int gfModLine(ModifyContext* c, ObjectRecord* o, char* a) { return gfObjModify(c, o, a, kLineKind); }
