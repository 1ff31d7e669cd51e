// The label report's source text, built from fixed pieces, the graph's axis
// data types and the display items' formats and expressions.
#include "bgraph/model/labels/label_source.h"

#include <cstring>

#include "bgraph/model/axes/axis.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_strings.h"
#include "bgraph/model/labels/label_expressions.h"
#include "bgraph/text/graph_data_types.h"
#include "bgraph/text/text_part.h"
#include "platform/kernel/module_table.h"
#include "runtime/library_instance.h"

namespace {

// Generates the report syntax that the label report is compiled from: a fixed head, a table of 20
// context columns, then one computed field per display item. bgrBuildLabelSource drives this,
// taking column types from the graph's axes and formats and expressions from the items' text
// parts. Those texts pass through the installed escaper and are cut by bgrEscapedHeadLength before
// they go between quotes. An escaper has to be installed first, and a failure leaves the output
// string empty.
constexpr const char* kFieldNames[BGR_DISPLAY_ITEMS] = {
    "displaytitle",  "displayseriesLabel", "displaycategoryLabel", "displayvaluesLabel", "displayseries",
    "displaycategory", "displayvalues",    "displaylegend",        "displaypie"};


// appendEscaped calls this without a test, relying on bgrBuildLabelSource to have refused a null
// one.
BgrSourceEscaper installedEscaper = nullptr;

constexpr const char* kHead =
    "release 3;\n"
    "gridform(units=0 timer_interval=0 color=1073741824 processing=0 "
    "print.documentname=\"\" print.orientation = 0 "
    "print.margin.left = 107 print.margin.right = 107 "
    "print.margin.top = 97 print.margin.bottom = 97 "
    "print.paper.source = 0 print.paper.size = 0 print.prompt=no )\n "
    "header(height=1 color=\"536870912\") \n"
    "summary(height=4 color=\"536870912\") \n"
    "footer(height=1 color=\"536870912\") \n"
    "detail(height=10 color=\"536870912\")\n table( ";

// Left open on purpose: appendComputedField adds the format, expression and name, and kComputeTail
// supplies the closing parenthesis.
constexpr const char* kComputeHead =
    "\n compute(band=detail color=\"0\" alignment=\"0\" border=\"0\" x=\"1835\" y=\"35\" height=\"52\" width=\"175\"";
constexpr const char* kComputeTail =
    "  font.face=\"Arial\" font.height=\"-8\" font.weight=\"400\" font.family=\"2\" font.pitch=\"2\""
    " font.charset=\"0\" background.mode=\"2\" background.color=\"16777215\") ";

// The order must match the BGR_LABEL_COLUMN constants, because the writers address columns by
// number: "value" at index 6 is column 7.
constexpr const char* kColumnNames[] = {
    "title",           "seriesaxislabel",      "categoryaxislabel",      "valuesaxislabel", "series",
    "category",        "value",                "sumforgraph",            "sumforseries",    "sumforcategory",
    "percentofgraph",  "percentofseries",      "percentofcategory",      "seriespercentofgraph",
    "categorypercentofgraph", "seriescount",   "categorycount",          "graphtype",       "seriesnumber",
    "categorynumber"};


// The string of the column type for graph data type `dataType` (number for
// anything unknown).
unsigned typeNameString(int16_t dataType) {
  switch (dataType) {
    case BGR_TYPE_STRING: return BGR_STR_COLUMN_TYPES;
    case BGR_TYPE_DATETIME: return BGR_STR_COLUMN_TYPES + 4;
    case BGR_TYPE_DATE: return BGR_STR_COLUMN_TYPES + 2;
    case BGR_TYPE_TIME: return BGR_STR_COLUMN_TYPES + 3;
    default: return BGR_STR_COLUMN_TYPES + 1;
  }
}

// The data type of context column 1..20.
int16_t columnDataType(int column, const BgrGraph* graph) {
  if (column <= 4) return BGR_TYPE_STRING;
  // Columns 5 to 7 take the data type of axis roles 0 to 2, so column 6 follows the category axis.
  // A missing axis falls through to number.
  const BgrAxis* axis = column <= 7 ? bgrGraphAxis(static_cast<int16_t>(column - 5), graph) : nullptr;
  if (axis) return axis->dataType;
  return BGR_TYPE_NUMBER;
}

// Appends `text` escaped and cut to the room of one label text; false when
// memory failed.
bool appendEscaped(const BgrGraph* graph, const char* text, std::string* source) {
  // Empty text is a success that adds nothing, leaving an empty pair of quotes in the source.
  if (!text || !*text) return true;
  char* escaped = installedEscaper(graph->heap, graph->ownerTag, text);
  if (!escaped) return false;
  source->append(escaped, bgrEscapedHeadLength(escaped, BGR_LABEL_TEXT_ROOM));
  // The escaped copy is released to graph->heap, the pool handed to the escaper, once its head has
  // been appended.
  shPoolFree(graph->heap, escaped);
  return true;
}

// Appends the computed field of display item `item`; false when memory
// failed.
bool appendComputedField(const BgrGraph* graph, int16_t item, std::string* source) {
  // An item without a part still gets its field, with empty format and expression, so its name can
  // be looked up in the report.
  const BgrTextPart* part = bgrDisplayItemPart(item, graph);
  source->append(kComputeHead).append(" format=\"");
  if (part && !appendEscaped(graph, part->displayFormat.text, source)) return false;
  source->append("\" expression=\"");
  if (part && !appendEscaped(graph, part->labelExpression.text, source)) return false;
  source->append("\" name=").append(kFieldNames[item - 1]).append(" ").append(kComputeTail);
  return true;
}

}  // namespace

const char* bgrLabelFieldName(int16_t item) {
  return item >= 1 && item <= BGR_DISPLAY_ITEMS ? kFieldNames[item - 1] : nullptr;
}

void bgrInstallSourceEscaper(BgrSourceEscaper escaper) { installedEscaper = escaper; }

std::size_t bgrEscapedHeadLength(const char* escaped, std::size_t room) {
  const std::size_t length = std::strlen(escaped);
  if (room == 0) return 0;
  // Room includes the terminator, so a text fits whole only when it is shorter than room.
  if (length < room) return length;
  std::size_t head = 0;
  while (head < length) {
    // A tilde and the character after it form one escape and are kept or dropped together; a split
    // pair would leave a tilde that escapes the closing quote. With room 5, abc~"d keeps abc: the
    // pair would bring the head to 5, above the 4 allowed. A tilde at the very end counts as one
    // character.
    const std::size_t step = escaped[head] == '~' && head + 1 < length ? 2 : 1;
    if (head + step > room - 1) break;
    head += step;
  }
  return head;
}

int16_t bgrBuildLabelSource(const BgrGraph* graph, std::string* source) {
  source->clear();
  if (!installedEscaper) return -1;
  source->append(kHead);
  // Columns are emitted in number order, since their place in the table gives them the numbers the
  // writers use.
  for (int column = 1; column <= 20; ++column) {
    char typeName[32] = "";
    LoadString(shGetLibraryInstance(), typeNameString(columnDataType(column, graph)), typeName, sizeof typeName);
    const char* name = kColumnNames[column - 1];
    source->append("\n column=(type=").append(typeName).append(" name=").append(name);
    source->append(" dbname=\"").append(name).append("\" ) ");
  }
  // Closes the table that kHead opened; the computed fields follow outside it.
  source->append(" ) ");
  for (int16_t item = 1; item <= BGR_DISPLAY_ITEMS; ++item) {
    if (!appendComputedField(graph, item, source)) {
      // Drops the part already built, so a caller does not see half a source.
      source->clear();
      return -1;
    }
  }
  return 0;
}
