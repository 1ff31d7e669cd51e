// Graph objects over the shared attribute walk: one table entry per graph
// keyword, the axis settings laid out by their place in the axis record,
// and hooks for the attribute list, the size-to-display flag, the range and
// the values list. Words the graph table does not know are tried as text
// prefixes followed by a text keyword.
#include "props/objects/graph_attributes.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "expr/aggregates/aggregate_linking.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/dependencies/dependencies.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/graph_object.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/syntax/keyword_tables.h"
#include "platform/user/paint/paint.h"
#include "props/describe_writers.h"
#include "props/modify/statement_handlers.h"
#include "props/modify_context.h"
#include "props/objects/attribute_specs.h"
#include "props/prop_texts.h"
#include "props/values/attribute_groups.h"
#include "props/values/value_parsers.h"
#include "runtime/text/text_helpers.h"

namespace {

using namespace kind_tables;

// The same offset scheme as for the embedded kinds, but fixed to GraphObject, as this table
// describes a single struct.
#define AT(field) static_cast<uint16_t>(offsetof(GraphObject, field))

// The number of settings per axis. It drives the size of the table and the loop that fills it, so
// a new axis setting must change it together with GraphAxis.
constexpr int kAxisValues = 23;
// The ids of one axis must be consecutive and in the member order of GraphAxis, because the rest
// of an axis is reached by counting up from its first id.
constexpr int16_t kSeriesAxisFirst = KW_GRAPH_SERIES_AUTOSCALE;
constexpr int16_t kCategoryAxisFirst = KW_GRAPH_CATEGORY_AUTOSCALE;
constexpr int16_t kValuesAxisFirst = KW_GRAPH_VALUES_AUTOSCALE;
// Guards the pointer arithmetic in graphSpecs: the axis record must be exactly 23 expression
// pointers without padding. It checks the size only, so members swapped within GraphAxis would
// pass unnoticed.
static_assert(sizeof(GraphAxis) == kAxisValues * sizeof(CompiledExpr*));

// The root type of axis setting `k`.
constexpr uint16_t axisRoot(int k) {
  // The cases are positions in GraphAxis, not keyword ids, and move if a setting is inserted
  // before them. Six of the 23 places are named here; the other 17 are integers.
  switch (k) {
    case 4: return ROOT_STRING;  // LABEL
    case 8:                      // MAXIMUMVALUE
    case 9:                      // MINIMUMVALUE
    case 17: return ROOT_NUMBER;  // ROUNDTO
    case 10:                      // MAXVALDATETIME
    case 11: return ROOT_DATETIME;  // MINVALDATETIME
    default: return ROOT_INTEGER;
  }
}

// SERIES and CATEGORY are plain list values, while VALUES is F::Special because its aggregates
// must be linked, and RANGE because it is a number in the record rather than an expression.
// ATTRIBUTES is answered by gfDescGraph before the walk begins.
constexpr AttrSpec kFrame[] = {
    attr(KW_GRAPH_ATTRIBUTES, F::Special, MARK_READ_ONLY),
    attr(KW_GRAPH_NAME, F::Name),
    value(KW_GRAPH_BORDER, AT(border), I, 0, W),
    attr(KW_GRAPH_POINTER, F::Pointer),
    value(KW_GRAPH_GRAPHTYPE, AT(graphType), I),
    attr(KW_GRAPH_BAND, F::Band),
    attr(KW_GRAPH_TAG, F::Tag),
    attr(KW_GRAPH_VISIBLE, F::Visible),
    flag(KW_GRAPH_SIZETODISPLAY, OBJFLAG_SIZETODISPLAY),
    attr(KW_GRAPH_TYPE, F::Type),
    value(KW_GRAPH_X, AT(x), I, H, W),
    value(KW_GRAPH_Y, AT(y), I, V),
    flag(KW_GRAPH_MOVEABLE, OBJFLAG_MOVEABLE),
    flag(KW_GRAPH_RESIZEABLE, OBJFLAG_RESIZEABLE),
    value(KW_GRAPH_HEIGHT, AT(height), I, V),
    value(KW_GRAPH_WIDTH, AT(width), I, H, W),
    value(KW_GRAPH_TITLE, AT(title), S),
    value(KW_GRAPH_LEGEND, AT(legend), I),
    value(KW_GRAPH_OVERLAPPERCENT, AT(overlapPercent), I),
    value(KW_GRAPH_DEPTH, AT(depth), I),
    value(KW_GRAPH_ROTATION, AT(rotation), I),
    value(KW_GRAPH_ELEVATION, AT(elevation), I),
    value(KW_GRAPH_PERSPECTIVE, AT(perspective), I),
    value(KW_GRAPH_COLOR, AT(color), I),
    value(KW_GRAPH_BACKCOLOR, AT(backColor), I),
    value(KW_GRAPH_SERIES, AT(series), ROOT_LIST),
    value(KW_GRAPH_SERIES_SORT, AT(seriesSort), I),
    value(KW_GRAPH_CATEGORY, AT(category), ROOT_LIST),
    value(KW_GRAPH_CATEGORY_SORT, AT(categorySort), I),
    attr(KW_GRAPH_RANGE, F::Special),
    value(KW_GRAPH_SPACING, AT(spacing), I),
    attr(KW_GRAPH_VALUES, F::Special),
    attr(KW_GRAPH_SLIDELEFT, F::SlideLeft),
    attr(KW_GRAPH_SLIDEUP, F::SlideUp),
    value(KW_GRAPH_SHADECOLOR, AT(shadeColor), I),
    flag(KW_GRAPH_HIDESNAKED, OBJFLAG_HIDESNAKED),
};

constexpr std::size_t kFrameCount = std::size(kFrame);
// 36 frame entries and 3 * 23 = 69 axis entries make 105 rows.
constexpr std::size_t kSpecCount = kFrameCount + 3 * kAxisValues;

// The frame entries followed by the 69 axis entries, each axis word at its
// first id plus its place in the axis record.
constexpr std::array<AttrSpec, kSpecCount> graphSpecs() {
  std::array<AttrSpec, kSpecCount> specs{};
  for (std::size_t at = 0; at < kFrameCount; ++at) specs[at] = kFrame[at];
  constexpr struct {
    int16_t firstId;
    uint16_t axis;
  } kAxes[] = {{kSeriesAxisFirst, AT(seriesAxis)}, {kCategoryAxisFirst, AT(categoryAxis)},
               {kValuesAxisFirst, AT(valuesAxis)}};
  std::size_t at = kFrameCount;
  for (const auto& axis : kAxes) {
    for (int k = 0; k < kAxisValues; ++k) {
      // For k = 4 on the values axis the id is kValuesAxisFirst + 4, the slot lies four pointers
      // into valuesAxis (32 bytes where a pointer takes 8), and axisRoot makes it a string.
      specs[at++] = value(static_cast<int16_t>(axis.firstId + k),
                          static_cast<uint16_t>(axis.axis + k * sizeof(CompiledExpr*)), axisRoot(k));
    }
  }
  return specs;
}

// Held at namespace scope because kGraphKind keeps a pointer to its rows, which must live as long
// as the kind does.
constexpr std::array<AttrSpec, kSpecCount> kGraph = graphSpecs();

// The text blocks, in the order their prefixes are tried.
struct TextPrefix {
  const char* prefix;
  // Byte offset of the GraphTextPart within GraphObject, turned into a pointer by textPartOf.
  uint16_t part;
};

// No prefix is the beginning of another, so at most one can match and the order does not affect a
// lookup. It does set the order of the names in the attribute list.
constexpr TextPrefix kTextPrefixes[] = {
    {"category.dispattr.", AT(categoryText)}, {"category.labeldispattr.", AT(categoryLabel)},
    {"values.dispattr.", AT(valuesText)},     {"values.labeldispattr.", AT(valuesLabel)},
    {"series.dispattr.", AT(seriesText)},     {"series.labeldispattr.", AT(seriesLabel)},
    {"title.dispattr.", AT(titleText)},       {"legend.dispattr.", AT(legendText)},
    {"pie.dispattr.", AT(pieText)},
};

// The text block `attribute` begins with, and the word after its prefix.
GraphTextPart* textPartOf(ObjectRecord* object, const char* attribute, const char** word) {
  for (const TextPrefix& entry : kTextPrefixes) {
    const std::size_t length = std::strlen(entry.prefix);
    // The comparison is case-sensitive, so the attribute must arrive in lower case. For
    // "values.labeldispattr.format" the matching prefix is 21 characters long and the word that
    // remains is "format".
    if (std::strncmp(attribute, entry.prefix, length) != 0) continue;
    *word = attribute + length;
    // The result points into the object itself, so a value stored through it changes the graph
    // directly.
    return objSlot<GraphTextPart>(object, entry.part);
  }
  // The word is left untouched when no prefix matches, so callers must test the returned pointer
  // before using it.
  return nullptr;
}

// The slot of a text keyword id in a text block.
CompiledExpr** textSlot(GraphTextPart* text, int16_t id) {
  // Every id in GraphTextKeywords must have a case here, since gfDescGraphText dereferences the
  // result as it comes. The font words are translated to the shared font ids and resolved inside
  // the block's own font.
  switch (id) {
    case KW_GRAPHTEXT_BACKCOLOR: return &text->backColor;
    case KW_GRAPHTEXT_ALIGNMENT: return &text->alignment;
    case KW_GRAPHTEXT_AUTOSIZE: return &text->autoSize;
    case KW_GRAPHTEXT_DISPLAYEXPRESSION: return &text->displayExpression;
    case KW_GRAPHTEXT_FORMAT: return &text->format;
    case KW_GRAPHTEXT_TEXTCOLOR: return &text->textColor;
    case KW_GRAPHTEXT_FONT_CHARSET: return gfModFontValueSlot(text->font, KW_FONT_CHARSET);
    case KW_GRAPHTEXT_FONT_ESCAPEMENT: return gfModFontValueSlot(text->font, KW_FONT_ESCAPEMENT);
    case KW_GRAPHTEXT_FONT_FACE: return gfModFontValueSlot(text->font, KW_FONT_FACE);
    case KW_GRAPHTEXT_FONT_FAMILY: return gfModFontValueSlot(text->font, KW_FONT_FAMILY);
    case KW_GRAPHTEXT_FONT_HEIGHT: return gfModFontValueSlot(text->font, KW_FONT_HEIGHT);
    case KW_GRAPHTEXT_FONT_ITALIC: return gfModFontValueSlot(text->font, KW_FONT_ITALIC);
    case KW_GRAPHTEXT_FONT_ORIENTATION: return gfModFontValueSlot(text->font, KW_FONT_ORIENTATION);
    case KW_GRAPHTEXT_FONT_PITCH: return gfModFontValueSlot(text->font, KW_FONT_PITCH);
    case KW_GRAPHTEXT_FONT_STRIKETHROUGH: return gfModFontValueSlot(text->font, KW_FONT_STRIKETHROUGH);
    case KW_GRAPHTEXT_FONT_UNDERLINE: return gfModFontValueSlot(text->font, KW_FONT_UNDERLINE);
    case KW_GRAPHTEXT_FONT_WEIGHT: return gfModFontValueSlot(text->font, KW_FONT_WEIGHT);
    case KW_GRAPHTEXT_FONT_WIDTH: return gfModFontValueSlot(text->font, KW_FONT_WIDTH);
    default: return nullptr;
  }
}

// Names the text settings parsed as strings; gfModGraphText reads the others as integers. A new
// string setting must be added here or its value will be parsed as a number.
bool isTextValue(int16_t id) {
  return id == KW_GRAPHTEXT_DISPLAYEXPRESSION || id == KW_GRAPHTEXT_FONT_FACE || id == KW_GRAPHTEXT_FORMAT;
}

int16_t textId(const char* word) { return findKeyword(word, GraphTextKeywords.entries, GraphTextKeywords.count); }

// Call this after the new value is stored, because registering works from what the object holds at
// that moment.
void renewDependencies(ModifyContext* context, ObjectRecord* object) {
  gfExprRemoveDependencies(context->report, object);
  gfRegisterObjectDependencies(context->report, object);
}

int readGraph(DescribeContext* context, ObjectRecord* object, const AttrSpec& spec) {
  const GraphObject* graph = objectAs<GraphObject>(object);
  switch (spec.id) {
    case KW_GRAPH_RANGE: gfDescWriteLong(context, graph->range); return 0;
    case KW_GRAPH_VALUES: gfDescWriteValue(context, graph->values); return 0;
    default: return 1;
  }
}

// A changed range renews the dependencies the graph registered for it; the
// same range again changes nothing.
int setRange(ModifyContext* context, GraphObject* graph) {
  int32_t number = 0;
  if (gfModParseInteger(context, &number) == 0) return 1;
  const auto range = static_cast<int16_t>(number);
  // Returning before the store avoids renewing the dependencies and repainting for nothing, and
  // the statement still counts as applied.
  if (range == graph->range) return 0;
  graph->range = range;
  renewDependencies(context, &graph->head);
  gfModInvalidateObject(context, &graph->head);
  return 0;
}

bool holdsAggregate(const CompiledExpr* list) {
  const auto* items = exprRootAs<ExprListRoot>(list);
  // A value whose root is not a list is tested as a single expression, so one aggregate on its own
  // is found as well.
  if (items == nullptr) return gfExprHasAggregate(list != nullptr ? &list->head : nullptr) != 0;
  for (int16_t at = 0; at < items->count; ++at) {
    // Empty places in the list are skipped, and the first aggregate found settles the answer.
    if (items->items[at] != nullptr && gfExprHasAggregate(&items->items[at]->head) != 0) return true;
  }
  return false;
}

int32_t objectAggregateCount(const ReportObject* report) {
  // A report without an aggregate table counts as having none, so the first graph to link some
  // starts at 0.
  return report->objectAggregates != nullptr ? report->objectAggregates->count : 0;
}

// A values list with aggregates links them into the report's object range
// and keeps the slots it took; computed values are then refreshed.
int setValues(ModifyContext* context, GraphObject* graph) {
  int error = 0;
  CompiledExpr* values = gfModParseValue(context, &error, ROOT_LIST);
  // Nothing has been changed up to here, so a failed parse leaves the old values and the old
  // aggregate range in force.
  if (error != 0 || values == nullptr) return 1;
  if (holdsAggregate(values)) {
    context->refreshComputed = 1;
    // The counts taken on either side of the linking bracket the graph's own slots. With 3 object
    // aggregates before and 5 after, they are 3 and 4, counted from 0. Another link between the
    // two counts would be taken for this graph's.
    graph->aggregatesBefore = objectAggregateCount(context->report);
    gfExprLinkAggregates(context->report, &values->head);
    graph->aggregatesAfter = objectAggregateCount(context->report);
  } else {
    // Equal bounds stand for an empty range, which clears what an earlier values list with
    // aggregates had recorded.
    graph->aggregatesBefore = 0;
    graph->aggregatesAfter = 0;
  }
  // The new list is stored last, already linked, so the graph does not hold aggregates without
  // slots.
  gfModReplaceValue(context, &graph->head, &graph->values, values);
  return 0;
}

int setGraph(ModifyContext* context, ObjectRecord* object, const AttrSpec& spec) {
  GraphObject* graph = objectAs<GraphObject>(object);
  switch (spec.id) {
    case KW_GRAPH_RANGE: return setRange(context, graph);
    case KW_GRAPH_VALUES: return setValues(context, graph);
    default: return 1;
  }
}

// The graph sizes itself to the window, so the whole window is repainted.
void afterGraphChange(ModifyContext* context, ObjectRecord*, const AttrSpec& spec) {
  // A report without a window has nothing to repaint, and the test also keeps a null handle from
  // InvalidateRect, which would take it as a request to redraw every window.
  if (spec.id == KW_GRAPH_SIZETODISPLAY && context->report->window != 0) {
    // The null rectangle covers the whole client area and TRUE has the background erased. The call
    // only marks the area; the painting follows with a later paint message.
    InvalidateRect(context->report->window, nullptr, TRUE);
  }
}

KindSpec graphKind() {
  // A positional list that must keep to the member order of KindSpec. The slots given for x, width
  // and border belong to the frame rows that carry W.
  return {&GraphKeywords, "graph", kGraph.data(), static_cast<uint16_t>(kGraph.size()),
          0,              NO_SLOT, NO_SLOT,        NO_SLOT,
          NO_SLOT,        AT(x),   AT(width),      AT(border),
          NO_SLOT,        false,   readGraph,      setGraph,
          afterGraphChange};
}

const KindSpec kGraphKind = graphKind();

#undef AT

void writeAllNames(DescribeContext* context) {
  // This call has to come first: without a prefix it opens a new answer, and the nine calls after
  // it append to that answer, each name led by a TAB.
  gfDescGraphAttrNames(context, GraphKeywords.entries, GraphKeywords.count, nullptr);
  for (const TextPrefix& entry : kTextPrefixes) {
    gfDescGraphAttrNames(context, GraphTextKeywords.entries, GraphTextKeywords.count, entry.prefix);
  }
}

}  // namespace

int gfDescGraph(DescribeContext* context, ObjectRecord* object, char* attribute) {
  const int16_t id = findKeyword(attribute, GraphKeywords.entries, GraphKeywords.count);
  // A negative id means no graph keyword. The word is then split into a text prefix and a text
  // keyword, and it fails if either is unknown.
  if (id < 0) {
    const char* word = nullptr;
    const GraphTextPart* text = textPartOf(object, attribute, &word);
    return text != nullptr ? gfDescGraphText(context, word, text) : 1;
  }
  // Handled before the shared walk, because the list must also hold the prefixed text words and
  // readGraph has no case for this id.
  if (id == KW_GRAPH_ATTRIBUTES) {
    writeAllNames(context);
    return 0;
  }
  return gfObjDescribe(context, object, attribute, kGraphKind);
}

int gfDescGraphText(DescribeContext* context, const char* attribute, const GraphTextPart* text) {
  const int16_t id = textId(attribute);
  if (id < 0) return 1;
  // textSlot is shared with the modify path and wants a writable block; the cast is sound here
  // because the slot is only read.
  gfDescWriteValue(context, *textSlot(const_cast<GraphTextPart*>(text), id));
  return 0;
}

void gfDescGraphAttrNames(DescribeContext* context, const KeywordEntry* entries, uint16_t count, const char* prefix) {
  // The empty text starts a new answer. With a prefix this is skipped, so the names join the
  // answer already begun.
  if (prefix == nullptr) gfDescWriteText(context, "");
  for (uint16_t at = 0; at < count; ++at) {
    // Without a prefix the first name gets no TAB. Two entries a and b give "a TAB b", while with
    // prefix p. they give "TAB p.a TAB p.b", ready to follow an earlier list.
    if (prefix != nullptr || at != 0) gfPropAppendAnswer(context, "\t");
    if (prefix != nullptr) gfPropAppendAnswer(context, prefix);
    char name[128];
    std::size_t length = 0;
    // The loop stops at 127 characters to leave room for the terminator, so a longer keyword would
    // be cut instead of overrunning the buffer.
    for (const char* text = entries[at].keyword; text[length] != '\0' && length + 1 < sizeof(name); ++length) {
      // The names are listed in lower case, the form in which gfDescGraph expects an attribute, so
      // a listed name can be passed back to it.
      name[length] = shCharLower(text[length]);
    }
    name[length] = '\0';
    gfPropAppendAnswer(context, name);
  }
}

int gfModGraph(ModifyContext* context, ObjectRecord* object, char* attribute) {
  // The same split as in gfDescGraph. ATTRIBUTES needs no branch here, as its row in the table is
  // read-only.
  if (findKeyword(attribute, GraphKeywords.entries, GraphKeywords.count) < 0) {
    const char* word = nullptr;
    GraphTextPart* text = textPartOf(object, attribute, &word);
    return text != nullptr ? gfModGraphText(context, object, word, text) : 1;
  }
  return gfObjModify(context, object, attribute, kGraphKind);
}

int gfModGraphText(ModifyContext* context, ObjectRecord* object, const char* attribute, GraphTextPart* text) {
  const int16_t id = textId(attribute);
  if (id < 0) return 1;
  CompiledExpr* parsed = nullptr;
  if (isTextValue(id)) {
    int error = 0;
    parsed = gfModParseValue(context, &error, ROOT_STRING);
    // An error overrides whatever the parser returned, so both ways of parsing meet in the single
    // null test below.
    if (error != 0) parsed = nullptr;
  } else {
    parsed = gfModParseAxisInteger(context, AXIS_NONE);
  }
  if (parsed == nullptr) return 1;
  // The old value is replaced only once the new one has been parsed, so a bad statement changes
  // nothing. The owning object is passed along with the slot because the text block does not
  // itself say which graph it belongs to.
  gfModReplaceValue(context, object, textSlot(text, id), parsed);
  return 0;
}
