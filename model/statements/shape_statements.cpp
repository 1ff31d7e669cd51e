// The ELLIPSE (or OVAL), RECTANGLE, ROUNDRECTANGLE and LINE statements:
// figures drawn with a pen, the closed ones filled with a brush, each with a
// background pair.
#include "expr/tree/expr_tree.h"
#include "model/statements/object_statements.h"
#include "model/statements/object_syntax.h"
#include "model/syntax/keyword_tables.h"

#include <algorithm>

namespace {

// Head ids not named here, such as heightAutosize, keep NO_KEYWORD. The geometry ids are absent
// too: they are no head attributes, so the reading loop hands them to the statement's own reader.
constexpr ObjectSyntax kEllipseSyntax{
    &EllipseKeywords,
    {.name = KW_ELLIPSE_NAME, .tag = KW_ELLIPSE_TAG, .pointer = KW_ELLIPSE_POINTER, .visible = KW_ELLIPSE_VISIBLE,
     .band = KW_ELLIPSE_BAND, .moveable = KW_ELLIPSE_MOVEABLE, .resizeable = KW_ELLIPSE_RESIZEABLE,
     .slideLeft = KW_ELLIPSE_SLIDELEFT, .slideUp = KW_ELLIPSE_SLIDEUP, .hideSnaked = KW_ELLIPSE_HIDESNAKED,
     .attributes = KW_ELLIPSE_ATTRIBUTES, .type = KW_ELLIPSE_TYPE}};

constexpr ObjectSyntax kRectangleSyntax{
    &RectangleKeywords,
    {.name = KW_RECTANGLE_NAME, .tag = KW_RECTANGLE_TAG, .pointer = KW_RECTANGLE_POINTER,
     .visible = KW_RECTANGLE_VISIBLE, .band = KW_RECTANGLE_BAND, .moveable = KW_RECTANGLE_MOVEABLE,
     .resizeable = KW_RECTANGLE_RESIZEABLE, .slideLeft = KW_RECTANGLE_SLIDELEFT, .slideUp = KW_RECTANGLE_SLIDEUP,
     .hideSnaked = KW_RECTANGLE_HIDESNAKED, .attributes = KW_RECTANGLE_ATTRIBUTES, .type = KW_RECTANGLE_TYPE}};

// ELLIPSEHEIGHT and ELLIPSEWIDTH are left out on purpose: they fall through to readCorners in
// gfSynParseRoundRectangle.
constexpr ObjectSyntax kRoundRectangleSyntax{
    &RoundRectangleKeywords,
    {.name = KW_ROUNDRECT_NAME, .tag = KW_ROUNDRECT_TAG, .pointer = KW_ROUNDRECT_POINTER,
     .visible = KW_ROUNDRECT_VISIBLE, .band = KW_ROUNDRECT_BAND, .moveable = KW_ROUNDRECT_MOVEABLE,
     .resizeable = KW_ROUNDRECT_RESIZEABLE, .slideLeft = KW_ROUNDRECT_SLIDELEFT, .slideUp = KW_ROUNDRECT_SLIDEUP,
     .hideSnaked = KW_ROUNDRECT_HIDESNAKED, .attributes = KW_ROUNDRECT_ATTRIBUTES, .type = KW_ROUNDRECT_TYPE}};

constexpr ObjectSyntax kLineSyntax{
    &LineKeywords,
    {.name = KW_LINE_NAME, .tag = KW_LINE_TAG, .pointer = KW_LINE_POINTER, .visible = KW_LINE_VISIBLE,
     .band = KW_LINE_BAND, .moveable = KW_LINE_MOVEABLE, .resizeable = KW_LINE_RESIZEABLE,
     .slideLeft = KW_LINE_SLIDELEFT, .slideUp = KW_LINE_SLIDEUP, .hideSnaked = KW_LINE_HIDESNAKED,
     .attributes = KW_LINE_ATTRIBUTES, .type = KW_LINE_TYPE}};

// The part every closed figure reads: pen, brush and background families
// and the four required geometry values. `readMore` reads any further
// attribute of the kind. Returns 0 with the parts filled, or 1.
ObjectGeometry shapeGeometry(ShapeParts& shape) { return {&shape.x, &shape.y, &shape.width, &shape.height}; }

// The draft receives pointers into `shape`, so family values land directly in the caller's parts,
// and `shape` must live as long as the draft is used. Only the head values are stored in the draft
// itself.
template <typename ReadMore>
int readShape(CompileContext* ctx, const ObjectSyntax& syntax, const GeometryIds& ids, ObjectDraft& draft,
              ShapeParts& shape, ReadMore&& readMore) {
  // Holds the addresses of the four fields, not their values, so complete() below sees what the
  // loop has stored meanwhile.
  const ObjectGeometry geometry = shapeGeometry(shape);
  // Must be set before the loop, which tries the draft's families on every word. The font stays
  // null because these figures have none.
  draft.pen = &shape.pen;
  draft.brush = &shape.brush;
  draft.background = &shape.background;
  const int result = gfSynReadObjectAttributes(ctx, syntax, draft, [&](int16_t id) {
    const int read = gfSynGeometryAttr(ctx, geometry, ids, id);
    // Turns the three-way result into the loop's yes or no: -1 passes the id on to readMore, 1 is
    // success, and 0, a bad value, ends the statement.
    return read < 0 ? readMore(id) : read == 1;
  });
  // Attributes that all read well are not enough: a figure without, say, a height is still an
  // error.
  return result != 0 || !geometry.complete() ? 1 : 0;
}

// Works for a kind whose record has a `shape` member and no attributes beyond it; the lambda
// refuses every id that is neither head nor geometry.
template <typename KindRecord>
int parseClosedShape(CompileContext* ctx, const ObjectSyntax& syntax, const GeometryIds& ids, int16_t kind,
                     ObjectRecord** newObject) {
  ObjectDraft draft;
  // Zeroed, so a value that was not given stays null, which is what complete() tests.
  KindRecord parts{};
  if (readShape(ctx, syntax, ids, draft, parts.shape, [](int16_t) { return false; }) != 0) return 1;
  // A null object needs no test here: the gfSynFinishObject template passes it on as a null
  // record.
  auto* object = gfSynStoreObject(ctx, kind, draft, parts);
  return gfSynFinishObject(ctx, object, draft, shapeGeometry(parts.shape).rightEdge(), newObject);
}

}  // namespace

int gfSynParseEllipse(CompileContext* ctx, ObjectRecord** newObject) {
  // Filled by position, so the order must stay x, y, width, height as GeometryIds declares it.
  constexpr GeometryIds ids{KW_ELLIPSE_X, KW_ELLIPSE_Y, KW_ELLIPSE_WIDTH, KW_ELLIPSE_HEIGHT};
  return parseClosedShape<EllipseObject>(ctx, kEllipseSyntax, ids, KIND_ELLIPSE, newObject);
}

int gfSynParseRectangle(CompileContext* ctx, ObjectRecord** newObject) {
  constexpr GeometryIds ids{KW_RECTANGLE_X, KW_RECTANGLE_Y, KW_RECTANGLE_WIDTH, KW_RECTANGLE_HEIGHT};
  return parseClosedShape<RectangleObject>(ctx, kRectangleSyntax, ids, KIND_RECTANGLE, newObject);
}

int gfSynParseRoundRectangle(CompileContext* ctx, ObjectRecord** newObject) {
  constexpr GeometryIds ids{KW_ROUNDRECT_X, KW_ROUNDRECT_Y, KW_ROUNDRECT_WIDTH, KW_ROUNDRECT_HEIGHT};
  ObjectDraft draft;
  RoundRectangleObject parts{};
  // Reads the two corner sizes, which are optional: complete() does not look at them, and they
  // stay null when absent. It writes into this function's `parts`, which is why the shared
  // parseClosedShape is not used.
  auto readCorners = [&](int16_t id) {
    if (id == KW_ROUNDRECT_ELLIPSEHEIGHT) return gfSynIntValue(ctx, &parts.ellipseHeight, AXIS_VERTICAL);
    if (id == KW_ROUNDRECT_ELLIPSEWIDTH) return gfSynIntValue(ctx, &parts.ellipseWidth, AXIS_HORIZONTAL);
    return false;
  };
  if (readShape(ctx, kRoundRectangleSyntax, ids, draft, parts.shape, readCorners) != 0) return 1;
  auto* object = gfSynStoreObject(ctx, KIND_ROUNDRECTANGLE, draft, parts);
  return gfSynFinishObject(ctx, object, draft, shapeGeometry(parts.shape).rightEdge(), newObject);
}

// A line has two end points instead of a corner and a size, so it bypasses readShape and checks
// its own required values. The draft's brush stays null, since a line has nothing to fill.
int gfSynParseLine(CompileContext* ctx, ObjectRecord** newObject) {
  ObjectDraft draft;
  LineObject parts{};
  draft.background = &parts.background;
  draft.pen = &parts.pen;
  const int result = gfSynReadObjectAttributes(ctx, kLineSyntax, draft, [&](int16_t id) {
    switch (id) {
      case KW_LINE_X1: return gfSynIntValue(ctx, &parts.x1, AXIS_HORIZONTAL);
      case KW_LINE_Y1: return gfSynIntValue(ctx, &parts.y1, AXIS_VERTICAL);
      case KW_LINE_X2: return gfSynIntValue(ctx, &parts.x2, AXIS_HORIZONTAL);
      case KW_LINE_Y2: return gfSynIntValue(ctx, &parts.y2, AXIS_VERTICAL);
      default: return false;
    }
  });
  // All four coordinates are required, and a missing one shows as null because `parts` started
  // zeroed.
  if (result != 0 || parts.x1 == nullptr || parts.y1 == nullptr || parts.x2 == nullptr || parts.y2 == nullptr) {
    return 1;
  }
  auto* object = gfSynStoreObject(ctx, KIND_LINE, draft, parts);
  // The ends may come in either order: with x1 = 200 and x2 = 50 the right edge is 200. A
  // coordinate without a default value counts as 0.
  const int32_t rightEdge = std::max(gfSynDefaultInteger(parts.x1), gfSynDefaultInteger(parts.x2));
  return gfSynFinishObject(ctx, object, draft, rightEdge, newObject);
}
