// The GRAPH statement: the graph object's frame, type and 3D view, its
// series, category and values lists, its three axes and its nine text parts.
// A word that starts with a text part's prefix names an attribute of that
// part; every other word is looked up in the graph's own table.
#include <iterator>
#include <string>

#include "expr/tree/expr_tree.h"
#include "model/records/graph_object.h"
#include "model/records/report_object.h"
#include "model/statements/object_statements.h"
#include "model/statements/object_syntax.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/keyword_tables.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

namespace {

// Joins the graph's keyword table with the ids of the attributes that gfSynHeadAttr reads for it.
// The designated names must keep the declaration order of the struct they fill.
constexpr ObjectSyntax kGraphSyntax{
    &GraphKeywords,
    {.name = KW_GRAPH_NAME, .tag = KW_GRAPH_TAG, .pointer = KW_GRAPH_POINTER, .visible = KW_GRAPH_VISIBLE,
     .band = KW_GRAPH_BAND, .moveable = KW_GRAPH_MOVEABLE, .resizeable = KW_GRAPH_RESIZEABLE,
     .slideLeft = KW_GRAPH_SLIDELEFT, .slideUp = KW_GRAPH_SLIDEUP, .hideSnaked = KW_GRAPH_HIDESNAKED,
     .sizeToDisplay = KW_GRAPH_SIZETODISPLAY, .attributes = KW_GRAPH_ATTRIBUTES, .type = KW_GRAPH_TYPE}};

// Filled by position, in the same x, y, width, height order as the ObjectGeometry in
// gfSynParseGraph.
constexpr GeometryIds kGraphGeometry{KW_GRAPH_X, KW_GRAPH_Y, KW_GRAPH_WIDTH, KW_GRAPH_HEIGHT};

// The text-part prefixes in the order they are tried.
struct TextPartPrefix {
  // Must be written in lower case, since hasPrefix lowers the word but not the prefix.
  const char* prefix;
  // A pointer to member, so that one constant table serves whichever GraphObject is being filled.
  GraphTextPart GraphObject::*part;
};

// The trailing dot keeps plain attributes such as "title" or "category" out of this table. No
// prefix here begins another one, so the first match is also the only one.
constexpr TextPartPrefix kTextPartPrefixes[] = {
    {"category.dispattr.", &GraphObject::categoryText},  {"category.labeldispattr.", &GraphObject::categoryLabel},
    {"values.dispattr.", &GraphObject::valuesText},      {"values.labeldispattr.", &GraphObject::valuesLabel},
    {"series.dispattr.", &GraphObject::seriesText},      {"series.labeldispattr.", &GraphObject::seriesLabel},
    {"title.dispattr.", &GraphObject::titleText},        {"legend.dispattr.", &GraphObject::legendText},
    {"pie.dispattr.", &GraphObject::pieText},
};

// The axis settings in their stored order, which is also the order of each
// axis's keyword ids.
constexpr CompiledExpr* GraphAxis::*kAxisFields[] = {
    &GraphAxis::autoScale,     &GraphAxis::displayEveryNLabels, &GraphAxis::dropLines,
    &GraphAxis::frame,         &GraphAxis::label,               &GraphAxis::majorDivisions,
    &GraphAxis::majorGridLine, &GraphAxis::majorTick,           &GraphAxis::maximumValue,
    &GraphAxis::minimumValue,  &GraphAxis::maximumDateTime,     &GraphAxis::minimumDateTime,
    &GraphAxis::minorDivisions, &GraphAxis::minorGridLine,      &GraphAxis::minorTick,
    &GraphAxis::originLine,    &GraphAxis::primaryLine,         &GraphAxis::roundTo,
    &GraphAxis::roundToUnit,   &GraphAxis::scaleType,           &GraphAxis::scaleValue,
    &GraphAxis::secondaryLine, &GraphAxis::shadeBackEdge,
};
constexpr int AXIS_VALUE_COUNT = 23;
// readAxisValue uses the distance of an id from its axis's first id as the index into this table,
// so the table and each run of ids must have the same length.
static_assert(std::size(kAxisFields) == AXIS_VALUE_COUNT);
// These checks catch an id added to or removed from one axis's run. They compare the ends of the
// runs, not the order inside, so two swapped ids would still compile and fill each other's fields.
static_assert(KW_GRAPH_SERIES_SHADEBACKEDGE - KW_GRAPH_SERIES_AUTOSCALE + 1 == AXIS_VALUE_COUNT &&
              KW_GRAPH_CATEGORY_SHADEBACKEDGE - KW_GRAPH_CATEGORY_AUTOSCALE + 1 == AXIS_VALUE_COUNT &&
              KW_GRAPH_VALUES_SHADEBACKEDGE - KW_GRAPH_VALUES_AUTOSCALE + 1 == AXIS_VALUE_COUNT);

// True when `word` begins with `prefix`, letters compared without case.
bool hasPrefix(const char* word, const char* prefix) {
  // A word shorter than the prefix stops the loop at its terminating null, which matches no prefix
  // character, so nothing is read beyond its end.
  for (; *prefix != '\0'; ++word, ++prefix) {
    if (shCharLower(*word) != *prefix) return false;
  }
  return true;
}

// The text part whose prefix `word` begins with, the rest of the word in
// *rest; null when it begins with none.
GraphTextPart* textPartOf(GraphObject& graph, const char* word, const char** rest) {
  for (const TextPartPrefix& entry : kTextPartPrefixes) {
    // For "Title.DispAttr.Font.Face" the part is titleText and *rest is "Font.Face". *rest points
    // into the word itself, so it is valid as long as the word is, and it is not written when no
    // prefix matches.
    if (hasPrefix(word, entry.prefix)) {
      *rest = word + std::char_traits<char>::length(entry.prefix);
      return &(graph.*entry.part);
    }
  }
  return nullptr;
}

// Gives the address of the field and leaves the choice of reader to gfSynGraphTextAttr. Null
// stands for an id without a field, which the caller reports as an error.
CompiledExpr** textPartField(GraphTextPart& part, int16_t id) {
  switch (id) {
    case KW_GRAPHTEXT_BACKCOLOR: return &part.backColor;
    case KW_GRAPHTEXT_ALIGNMENT: return &part.alignment;
    case KW_GRAPHTEXT_AUTOSIZE: return &part.autoSize;
    case KW_GRAPHTEXT_DISPLAYEXPRESSION: return &part.displayExpression;
    case KW_GRAPHTEXT_FONT_CHARSET: return &part.font.charset;
    case KW_GRAPHTEXT_FONT_ESCAPEMENT: return &part.font.escapement;
    case KW_GRAPHTEXT_FONT_FACE: return &part.font.face;
    case KW_GRAPHTEXT_FONT_FAMILY: return &part.font.family;
    case KW_GRAPHTEXT_FONT_HEIGHT: return &part.font.height;
    case KW_GRAPHTEXT_FONT_ITALIC: return &part.font.italic;
    case KW_GRAPHTEXT_FONT_ORIENTATION: return &part.font.orientation;
    case KW_GRAPHTEXT_FONT_PITCH: return &part.font.pitch;
    case KW_GRAPHTEXT_FONT_STRIKETHROUGH: return &part.font.strikethrough;
    case KW_GRAPHTEXT_FONT_UNDERLINE: return &part.font.underline;
    case KW_GRAPHTEXT_FONT_WEIGHT: return &part.font.weight;
    case KW_GRAPHTEXT_FONT_WIDTH: return &part.font.width;
    case KW_GRAPHTEXT_FORMAT: return &part.format;
    case KW_GRAPHTEXT_TEXTCOLOR: return &part.textColor;
    default: return nullptr;
  }
}

// Number and datetime values of an axis are not shared; the others are.
bool readAxisValue(CompileContext* ctx, GraphAxis& axis, int index) {
  // The index picks the field; for example, the ninth id of an axis has index 8 and selects
  // maximumValue. From here on the reader is chosen by the field's address and not by the index,
  // so the tests below do not depend on positions in the table.
  CompiledExpr** field = &(axis.*kAxisFields[index]);
  if (field == &axis.label) return gfSynStringValue(ctx, field);
  // Serves both as the root kind to compile with and as the mark that one is needed. Zero means an
  // ordinary setting, read as an integer value.
  uint16_t unshared = 0;
  if (field == &axis.maximumValue || field == &axis.minimumValue || field == &axis.roundTo) unshared = ROOT_NUMBER;
  if (field == &axis.maximumDateTime || field == &axis.minimumDateTime) unshared = ROOT_DATETIME;
  if (unshared == 0) return gfSynIntValue(ctx, field);
  int error = 0;
  *field = gfSynAttrValue(ctx, &error, unshared);
  // The field is already overwritten here, so after a false result its content must not be relied
  // on; the statement is given up in that case.
  return error == 0 && *field != nullptr;
}

// An axis attribute (SERIES.x, CATEGORY.x or VALUES.x): 1 read, 0 bad value,
// -1 no axis attribute.
int axisAttr(CompileContext* ctx, GraphObject& graph, int16_t id) {
  const struct {
    int16_t first;
    GraphAxis* axis;
  } axes[] = {{KW_GRAPH_SERIES_AUTOSCALE, &graph.seriesAxis},
              {KW_GRAPH_CATEGORY_AUTOSCALE, &graph.categoryAxis},
              {KW_GRAPH_VALUES_AUTOSCALE, &graph.valuesAxis}};
  for (const auto& entry : axes) {
    // Each axis covers the 23 ids from its first one up to, but not including, first + 23. The
    // difference passed on is therefore 0 to 22, a valid index into kAxisFields.
    if (id >= entry.first && id < entry.first + AXIS_VALUE_COUNT) {
      return readAxisValue(ctx, *entry.axis, id - entry.first) ? 1 : 0;
    }
  }
  return -1;
}

bool readOwn(CompileContext* ctx, GraphObject& graph, int16_t id) {
  const int axis = axisAttr(ctx, graph, id);
  // A bad axis value ends the matter here. Falling through to the switch would treat an attribute
  // whose value was already being read as an unknown one; -1 alone means that the id is still
  // unclaimed.
  if (axis >= 0) return axis == 1;
  switch (id) {
    case KW_GRAPH_GRAPHTYPE: return gfSynIntValue(ctx, &graph.graphType);
    case KW_GRAPH_BORDER: return gfSynIntValue(ctx, &graph.border);
    case KW_GRAPH_COLOR: return gfSynIntValue(ctx, &graph.color);
    case KW_GRAPH_BACKCOLOR: return gfSynIntValue(ctx, &graph.backColor);
    case KW_GRAPH_SHADECOLOR: return gfSynIntValue(ctx, &graph.shadeColor);
    case KW_GRAPH_LEGEND: return gfSynIntValue(ctx, &graph.legend);
    case KW_GRAPH_OVERLAPPERCENT: return gfSynIntValue(ctx, &graph.overlapPercent);
    case KW_GRAPH_DEPTH: return gfSynIntValue(ctx, &graph.depth);
    case KW_GRAPH_ROTATION: return gfSynIntValue(ctx, &graph.rotation);
    case KW_GRAPH_ELEVATION: return gfSynIntValue(ctx, &graph.elevation);
    case KW_GRAPH_PERSPECTIVE: return gfSynIntValue(ctx, &graph.perspective);
    case KW_GRAPH_SPACING: return gfSynIntValue(ctx, &graph.spacing);
    case KW_GRAPH_SERIES_SORT: return gfSynIntValue(ctx, &graph.seriesSort);
    case KW_GRAPH_CATEGORY_SORT: return gfSynIntValue(ctx, &graph.categorySort);
    case KW_GRAPH_TITLE: return gfSynStringValue(ctx, &graph.title);
    case KW_GRAPH_SERIES: return gfSynListValue(ctx, &graph.series);
    case KW_GRAPH_CATEGORY: return gfSynListValue(ctx, &graph.category);
    case KW_GRAPH_VALUES: return gfSynListValue(ctx, &graph.values);
    // Read as a plain short integer straight into the record, not through one of the value readers
    // used above.
    case KW_GRAPH_RANGE: return gfSynShortInteger(ctx, &graph.range);
    // An id that is in the graph's keyword table but was claimed by none of the readers makes the
    // statement fail.
    default: return false;
  }
}

// One attribute of the statement: 1 read, 0 no word left, -1 an error.
int readGraphAttribute(CompileContext* ctx, GraphObject& graph, const ObjectGeometry& geometry, ObjectDraft& draft) {
  // The word is taken first to look for a text-part prefix, because what follows such a prefix is
  // looked up in a different keyword table.
  Token* word = shLexNextToken(ctx->lexer, LEX_WORD);
  if (word == nullptr) return 0;
  const char* rest = nullptr;
  if (GraphTextPart* part = textPartOf(graph, word->text(), &rest)) {
    // The rest still points into the token's text, so the token is released after this call and
    // not before it.
    const int result = gfSynGraphTextAttr(ctx, rest, part);
    shLexRelease(ctx->lexer, word);
    return result == 0 ? 1 : -1;
  }
  // The word goes back so that gfSynAttributeKeyword can read it again itself, with the same lexer
  // mode it was taken in.
  shLexPushBack(ctx->lexer, word, LEX_WORD);
  int16_t id = 0;
  // Finding no keyword is an error here and not the end of the statement, since a word was just
  // seen.
  if (gfSynAttributeKeyword(ctx, *kGraphSyntax.table, &id) != 1) return -1;
  // The readers are asked in turn: head, geometry, then the graph's own attributes. A negative
  // result means the id is not theirs and the next one may try; 0 means a bad value and stops the
  // search.
  const int head = gfSynHeadAttr(ctx, kGraphSyntax.head, id, draft);
  if (head >= 0) return head == 1 ? 1 : -1;
  const int read = gfSynGeometryAttr(ctx, geometry, kGraphGeometry, id);
  if (read >= 0) return read == 1 ? 1 : -1;
  return readOwn(ctx, graph, id) ? 1 : -1;
}

}  // namespace

// Takes the attribute name without its part prefix, such as "font.face", and returns 0 when it is
// read or 1 on error, the reverse of the bool readers above.
int gfSynGraphTextAttr(CompileContext* ctx, const char* subAttribute, GraphTextPart* textPart) {
  const int16_t id = findKeyword(subAttribute, GraphTextKeywords.entries, GraphTextKeywords.count);
  CompiledExpr** field = textPartField(*textPart, id);
  // An unknown name fails before the equals sign is consumed.
  if (field == nullptr || gfSynExpectEquals(ctx) == 0) return 1;
  const bool string =
      id == KW_GRAPHTEXT_FONT_FACE || id == KW_GRAPHTEXT_FORMAT || id == KW_GRAPHTEXT_DISPLAYEXPRESSION;
  if (string) return gfSynStringValue(ctx, field) ? 0 : 1;
  // The font width is the one text attribute passed with the horizontal axis; the others, height
  // included, go with AXIS_NONE.
  return gfSynIntValue(ctx, field, id == KW_GRAPHTEXT_FONT_WIDTH ? AXIS_HORIZONTAL : AXIS_NONE) ? 0 : 1;
}

// Fills a local graph first and stores it once the statement has been read without an error, so a
// failed attribute leaves no half-read graph in the report. Fields that are not given stay null or
// zero from the braces.
int gfSynParseGraph(CompileContext* ctx, ObjectRecord** newObject) {
  ObjectDraft draft;
  GraphObject parts{};
  // Holds the addresses of fields in the local graph, so values read through it land in `parts`,
  // which must stay in place while it is used.
  const ObjectGeometry geometry{&parts.x, &parts.y, &parts.width, &parts.height};
  for (;;) {
    const int read = readGraphAttribute(ctx, parts, geometry, draft);
    if (read < 0) return 1;
    if (read == 0) break;
  }
  // Checked after the loop because the position and size may come at any point in the statement.
  if (!geometry.complete()) return 1;
  ctx->report->stateFlags |= STATE_HAS_GRAPHS;
  // The store call runs first and hands its result to gfSynFinishObject, whose result becomes that
  // of the statement.
  return gfSynFinishObject(ctx, gfSynStoreObject(ctx, KIND_GRAPH, draft, parts), draft, geometry.rightEdge(),
                           newObject);
}
