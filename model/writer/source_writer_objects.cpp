// The source writer's object statements: the common head, the attribute
// groups (font, background, pen, brush, graph texts and axes) and one
// writer per object kind, each writing its attributes in a fixed order.
// Column objects and their edit styles are in source_writer_columns.cpp.
#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/graph_object.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/writer/source_columns.h"
#include "model/writer/source_groups.h"
#include "model/writer/source_text.h"
#include "model/writer/source_writer.h"
#include "props/describe_context.h"
#include "props/prop_texts.h"

namespace {

// A flag word of the head and the bit of ObjectRecord::flags that sets it.
struct HeadFlag {
  // The whole fragment as it is appended, trailing blank included, so that the next attribute can
  // follow directly. Some flags are spelled with 1 and others with yes, which is why the value is
  // kept here and not built from the keyword.
  const char* text;
  // The bare attribute name. It is never written itself; gfSrcWriteCommon passes it to
  // srcKindAccepts to ask whether the object's kind takes the attribute.
  const char* keyword;
  uint16_t bit;
};

// The table order is the order of the flags in the text, because gfSrcWriteCommon walks it from
// front to back. A clear bit writes nothing, so there is no "=0" or "=no" form for these words.
constexpr HeadFlag kHeadFlags[] = {
    {"moveable=1 ", "moveable", OBJFLAG_MOVEABLE},
    {"sizetodisplay=1 ", "sizetodisplay", OBJFLAG_SIZETODISPLAY},
    {"resizeable=1 ", "resizeable", OBJFLAG_RESIZEABLE},
    {"righttoleft=1 ", "righttoleft", OBJFLAG_RIGHTTOLEFT},
    {"slideleft=yes ", "slideleft", OBJFLAG_SLIDELEFT},
    {"height.autosize=yes ", "height.autosize", OBJFLAG_HEIGHT_AUTOSIZE},
    {"width.autosize=yes ", "width.autosize", OBJFLAG_WIDTH_AUTOSIZE},
    {"hidesnaked=1 ", "hidesnaked", OBJFLAG_HIDESNAKED},
};

// Finds the band's name by comparing record addresses with each band the report holds; the first
// match writes the word and returns. An object with no band, or with a band that matches none of
// them, gets no band attribute.
void writeBandName(DescribeContext* context, const ObjectRecord* object) {
  const ReportObject* report = context->report;
  const BandRecord* band = object->band;
  if (band == nullptr) return;
  if (band == report->detail) return srcAppend(context, "band=detail ");
  for (const BandRecord* header = report->header; header != nullptr; header = header->next) {
    if (band != header) continue;
    // The index is written only when the report has more than one header, the same test writeBands
    // uses to name its header statements, so both sides agree. It comes from the record's level,
    // which counts from 0: level 0 becomes header[1] and level 1 becomes header[2].
    if (report->header->next != nullptr) return srcAppendf(context, "band=header[%d] ", header->level + 1);
    return srcAppend(context, "band=header ");
  }
  if (band == report->footer) return srcAppend(context, "band=footer ");
  if (band == report->summary) return srcAppend(context, "band=summary ");
  if (band == report->foreground) return srcAppend(context, "band=foreground ");
  if (band == report->background) return srcAppend(context, "band=background ");
  // Groups are numbered from 1 in list order, which is how gfSrcWriteReport numbers the group
  // statements. The trailer of the second group therefore gives "band=trailer.2 ", and its header
  // "band=header.2 ".
  int position = 1;
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next, ++position) {
    if (band == group->header) return srcAppendf(context, "band=header.%d ", position);
    if (band == group->trailer) return srcAppendf(context, "band=trailer.%d ", position);
  }
}

// Turns an optional font into an optional value set, so that the writers need no test of their
// own: srcWriteFont returns at once on null.
const FontValues* fontValues(const FontSpec* font) { return font != nullptr ? &font->values : nullptr; }

// Shared by the line and the closed shapes. Each value passes through gfSrcWriteAttr, so an unset
// or defaulted pen part is left out on its own without affecting the others.
void writePen(DescribeContext* context, const PenSpec& pen) {
  srcWriteValues(context, {{"pen.style", pen.style}, {"pen.width", pen.width}, {"pen.color", pen.color}});
}

void writeBrush(DescribeContext* context, const BrushSpec& brush) {
  srcWriteValues(context, {{"brush.hatch", brush.hatch}, {"brush.color", brush.color}});
}

// Height comes before width, both in the parameters and in the text. The four parameters have the
// same type, so a swapped pair at a call site would compile and silently exchange the two sizes.
void writeGeometry(DescribeContext* context, const CompiledExpr* x, const CompiledExpr* y, const CompiledExpr* height,
                   const CompiledExpr* width) {
  srcWriteValues(context, {{"x", x}, {"y", y}, {"height", height}, {"width", width}});
}

// The prefix must end with its own dot, since names are joined without a separator:
// "title.dispattr." and "alignment" become "title.dispattr.alignment". The values are split into
// two lists because the font attributes stand between the background colour and the format.
void writeGraphText(DescribeContext* context, const GraphTextPart& part, const std::string& prefix) {
  srcWriteValues(context, {{"alignment", part.alignment}, {"autosize", part.autoSize}, {"backcolor", part.backColor}},
                 prefix);
  // The font values are embedded in the part and not pointed to, so the null case of srcWriteFont
  // cannot arise here; each unset font value is still skipped singly.
  srcWriteFont(context, &part.font, prefix);
  srcWriteValues(
      context, {{"format", part.format}, {"textcolor", part.textColor}, {"displayexpression", part.displayExpression}},
      prefix);
}

// Writes the axis values first and then the two text parts that belong to the axis. The prefix is
// extended for each of them: with "series." the face of the first text becomes
// "series.dispattr.font.face" and that of the label "series.labeldispattr.font.face".
void writeGraphAxis(DescribeContext* context, const GraphAxis& axis, const GraphTextPart& text,
                    const GraphTextPart& label, const std::string& prefix) {
  srcWriteValues(context,
                 {{"autoscale", axis.autoScale},
                  {"displayeverynlabels", axis.displayEveryNLabels},
                  {"droplines", axis.dropLines},
                  {"frame", axis.frame},
                  {"label", axis.label},
                  {"majordivisions", axis.majorDivisions},
                  {"majorgridline", axis.majorGridLine},
                  {"majortic", axis.majorTick},
                  {"maximumvalue", axis.maximumValue},
                  {"minimumvalue", axis.minimumValue},
                  {"maxvaldatetime", axis.maximumDateTime},
                  {"minvaldatetime", axis.minimumDateTime},
                  {"minordivisions", axis.minorDivisions},
                  {"minorgridline", axis.minorGridLine},
                  {"minortic", axis.minorTick},
                  {"originline", axis.originLine},
                  {"primaryline", axis.primaryLine},
                  {"roundto", axis.roundTo},
                  {"roundtounit", axis.roundToUnit},
                  {"scaletype", axis.scaleType},
                  {"scalevalue", axis.scaleValue},
                  {"secondaryline", axis.secondaryLine},
                  {"shadebackedge", axis.shadeBackEdge}},
                 prefix);
  // The order of the two arguments matters, as both parts have the same type: text goes under
  // "dispattr." and label under "labeldispattr.", and exchanging them would compile.
  writeGraphText(context, text, prefix + "dispattr.");
  writeGraphText(context, label, prefix + "labeldispattr.");
}

void writeBitmap(DescribeContext* context, const BitmapObject* bitmap) {
  gfSrcWriteCommon(context, &bitmap->head);
  srcWriteValues(context, {{"filename", bitmap->fileName},
                           {"x", bitmap->x},
                           {"y", bitmap->y},
                           {"height", bitmap->height},
                           {"width", bitmap->width},
                           {"stretch", bitmap->stretch},
                           {"border", bitmap->border},
                           {"invert", bitmap->invert},
                           {"transparentcolor", bitmap->transparentColor},
                           {"rotation", bitmap->rotation},
                           {"page", bitmap->page}});
}

// Font and background go before the remaining values, and the plain flags come last. The flags are
// ordinary integers, not expressions, so they bypass gfSrcWriteAttr and its test for defaults.
void writeCompute(DescribeContext* context, const ComputeObject* compute) {
  gfSrcWriteCommon(context, &compute->head);
  srcWriteFont(context, fontValues(compute->font), "");
  srcWriteBackground(context, compute->background);
  srcWriteValues(context, {{"color", compute->color},
                           {"x", compute->x},
                           {"y", compute->y},
                           {"height", compute->height},
                           {"width", compute->width},
                           {"format", compute->format},
                           {"expression", compute->expression},
                           {"alignment", compute->alignment},
                           {"border", compute->border}});
  // This setting is passed on in both states, while the two below appear only when they are set.
  srcAppendYesNo(context, "crosstab.repeat", compute->crosstabRepeat != 0);
  if (compute->lineRemove != 0) srcAppend(context, "lineremove=yes ");
  if (compute->multiline != 0) srcAppend(context, "multiline=yes ");
}

// Serves ellipse, rectangle and rounded rectangle, which keep their common parts in a ShapeParts.
// The head is passed separately because the shape has no way back to the object that contains it.
void writeShape(DescribeContext* context, const ObjectRecord* head, const ShapeParts& shape) {
  gfSrcWriteCommon(context, head);
  writePen(context, shape.pen);
  writeBrush(context, shape.brush);
  srcWriteBackground(context, shape.background);
  writeGeometry(context, shape.x, shape.y, shape.height, shape.width);
}

// A line is placed by its two end points, so writeGeometry does not apply. The background comes
// before the pen here, the reverse of writeShape.
void writeLine(DescribeContext* context, const LineObject* line) {
  gfSrcWriteCommon(context, &line->head);
  srcWriteBackground(context, line->background);
  writePen(context, line->pen);
  srcWriteValues(context, {{"x1", line->x1}, {"y1", line->y1}, {"x2", line->x2}, {"y2", line->y2}});
}

void writeText(DescribeContext* context, const TextObject* text) {
  gfSrcWriteCommon(context, &text->head);
  srcWriteFont(context, fontValues(text->font), "");
  srcWriteBackground(context, text->background);
  srcWriteValues(context, {{"color", text->color},
                           {"alignment", text->alignment},
                           {"border", text->border},
                           {"x", text->x},
                           {"y", text->y},
                           {"height", text->height},
                           {"width", text->width},
                           {"text", text->text}});
}

// The number is the one writtenNumber found for the blob's column. gfSrcWriteObject has already
// dropped numbers below 1, so the id written here is always positive.
void writeTableBlob(DescribeContext* context, const TableBlobObject* blob, int16_t number) {
  gfSrcWriteCommon(context, &blob->head);
  srcAppendf(context, "id=%d ", number);
  writeGeometry(context, blob->x, blob->y, blob->height, blob->width);
  // Table name and key clause are plain texts that are quoted directly, so the blanks that
  // separate them from their neighbours have to be added by hand. The other texts of the blob go
  // through srcWriteValues, which takes care of the blank.
  srcAppend(context, "table=");
  srcAppendQuoted(context, blob->table);
  srcAppend(context, " keyclause=");
  srcAppendQuoted(context, blob->keyClause);
  srcAppend(context, " ");
  srcWriteValues(context, {{"template", blob->templateName},
                           {"oleclass", blob->oleClass},
                           {"clientname", blob->clientName},
                           {"border", blob->border}});
}

// The display attributes of title, pie and legend are placed between the graph's own values, which
// is why these are spread over several lists. The three axes come after all of them, each under
// its own prefix.
void writeGraph(DescribeContext* context, const GraphObject* graph) {
  gfSrcWriteCommon(context, &graph->head);
  writeGeometry(context, graph->x, graph->y, graph->height, graph->width);
  srcWriteValues(context, {{"graphtype", graph->graphType}, {"title", graph->title}});
  writeGraphText(context, graph->titleText, "title.dispattr.");
  writeGraphText(context, graph->pieText, "pie.dispattr.");
  srcWriteValues(context, {{"backcolor", graph->backColor},
                           {"border", graph->border},
                           {"color", graph->color},
                           {"depth", graph->depth},
                           {"elevation", graph->elevation},
                           {"legend", graph->legend}});
  writeGraphText(context, graph->legendText, "legend.dispattr.");
  srcWriteValues(context, {{"overlappercent", graph->overlapPercent},
                           {"perspective", graph->perspective},
                           {"rotation", graph->rotation},
                           {"shadecolor", graph->shadeColor},
                           {"spacing", graph->spacing},
                           {"series", graph->series},
                           {"series.sort", graph->seriesSort},
                           {"category", graph->category},
                           {"category.sort", graph->categorySort},
                           {"values", graph->values}});
  writeGraphAxis(context, graph->seriesAxis, graph->seriesText, graph->seriesLabel, "series.");
  writeGraphAxis(context, graph->categoryAxis, graph->categoryText, graph->categoryLabel, "category.");
  writeGraphAxis(context, graph->valuesAxis, graph->valuesText, graph->valuesLabel, "values.");
  // Carries its blank in front and none behind, because it is the last attribute before the
  // closing parenthesis.
  srcAppendf(context, " range=%d", graph->range);
}

// Unlike the other writers here, this one does not call gfSrcWriteCommon: name, visibility and
// flags of the head are not written, and the band is a fixed word at the end instead of a lookup
// by writeBandName.
void writeCrosstab(DescribeContext* context, const CrosstabDefinition* crosstab) {
  srcWriteValues(context, {{"columns", crosstab->columns}, {"rows", crosstab->rows}, {"values", crosstab->values}});
  if (crosstab->sourceNames != nullptr) {
    srcAppend(context, "sourcenames = ");
    srcAppendQuoted(context, crosstab->sourceNames);
    srcAppend(context, " ");
  }
  srcAppendYesNo(context, "crosstabonly", crosstab->crosstabOnly != 0);
  // The constant agrees with crosstabDefinition in the report writer, which searches the
  // foreground band alone for the definition.
  srcAppend(context, " band=foreground ");
}

// Trail footer and new page are bits of the object's own flags, not of the head's, and are written
// only when set. The border is written singly with gfSrcWriteAttr since it is the one expression
// left after the geometry.
void writeNestedReport(DescribeContext* context, const NestedReportObject* nested) {
  gfSrcWriteCommon(context, &nested->head);
  writeGeometry(context, nested->x, nested->y, nested->height, nested->width);
  gfSrcWriteAttr(context, nested->border, "border");
  if (nested->flags & NESTFLAG_TRAIL_FOOTER) srcAppend(context, "trail_footer=yes ");
  if (nested->flags & NESTFLAG_NEWPAGE) srcAppend(context, "newpage=yes ");
  srcAppendNamedText(context, "criteria", nested->criteria);
  srcAppendNamedText(context, "dataobject", nested->dataObject);
  // An absent list and an empty one are treated alike: the keyword is left out, as it would
  // otherwise stand without a value.
  if (nested->nestArguments != nullptr && nested->nestArguments->count > 0) {
    srcAppend(context, "nest_arguments=");
    // Supplies the value for the keyword just appended, so nothing may be written between the two
    // calls.
    gfPropNestArgumentsText(context, nested);
  }
}

void writeOle(DescribeContext* context, const OleObject* ole) {
  gfSrcWriteCommon(context, &ole->head);
  writeGeometry(context, ole->x, ole->y, ole->height, ole->width);
  srcWriteValues(context, {{"border", ole->border}, {"groupby", ole->groupBy}, {"target", ole->target}});
  srcAppendNamedText(context, "clientname", ole->clientName);
  // These settings are plain integers and are written even when they are 0, in contrast to the
  // type below, for which 0 means that nothing is written.
  srcAppendf(context, "range=%d displaytype=%d activation=%d contentsallowed=%d linkupdateoptions=%d ", ole->range,
             ole->displayType, ole->activation, ole->contentsAllowed, ole->linkUpdateOptions);
  srcAppendf(context, "binaryindex=%d ", ole->binaryIndex);
  if (ole->type != 0) srcAppendf(context, "type=%d ", ole->type);
}

void writeButton(DescribeContext* context, const ButtonObject* button) {
  gfSrcWriteCommon(context, &button->head);
  srcWriteFont(context, fontValues(button->font), "");
  srcWriteBackground(context, button->background);
  srcWriteValues(context, {{"filename", button->fileName},
                           {"action", button->action},
                           {"vtextalign", button->verticalTextAlign},
                           {"htextalign", button->horizontalTextAlign},
                           {"x", button->x},
                           {"y", button->y},
                           {"height", button->height},
                           {"width", button->width},
                           {"color", button->color},
                           {"text", button->text}});
  // Both states are written out. The fragment brings a blank on each side, so it can follow the
  // values above whether or not the last of them was skipped.
  srcAppend(context, (button->flags & BUTTONFLAG_DEFAULT_PICTURE) ? " defaultpicture=yes " : " defaultpicture=no ");
  srcAppendYesNo(context, "suppresseventprocessing", (button->flags & BUTTONFLAG_SUPPRESS_EVENTS) != 0);
  srcWriteValues(context, {{"border", button->border},
                           {"transparentcolor", button->transparentColor},
                           {"rotation", button->rotation},
                           {"page", button->page}});
}

void writeGroupBox(DescribeContext* context, const GroupBoxObject* box) {
  gfSrcWriteCommon(context, &box->head);
  srcWriteFont(context, fontValues(box->font), "");
  srcWriteBackground(context, box->background);
  srcWriteValues(context, {{"color", box->color},
                           {"border", box->border},
                           {"x", box->x},
                           {"y", box->y},
                           {"height", box->height},
                           {"width", box->width},
                           {"text", box->text}});
}

// Indexed directly by ObjectRecord::kind, so the words must stay in the numeric order of the KIND_
// constants. The array has a fixed size: raising OBJECT_KIND_COUNT without adding a word would
// leave a null pointer at the end, which gfSrcWriteObject would pass to srcAppend.
const char* const kStatementWords[OBJECT_KIND_COUNT] = {
    "bitmap",    "column", "compute",  "ellipse", "line", "rectangle", "roundrectangle", "text",
    "tableblob", "graph",  "crosstab", "report",  "ole",  "button",    "groupbox",
};

// The number under which a column or table-blob object's column is written;
// 0 leaves the object out. Every other kind counts as written.
int16_t writtenNumber(const DescribeContext* context, const ObjectRecord* object) {
  const TableRecord* table = context->report->table;
  // Column and table blob take their number from the table record, because columns can drop out of
  // the written text and the object has to refer to the number its column has there.
  if (const auto* column = objectAs<ColumnObject>(object)) return srcWrittenColumnNumber(table, column->columnId);
  if (const auto* blob = objectAs<TableBlobObject>(object)) return srcWrittenColumnNumber(table, blob->columnId);
  // Any value of at least 1 would do: it only has to pass the test in gfSrcWriteObject, and the
  // writers of these kinds are not given the number.
  return 1;
}

// Picks the writer by kind and casts the record to the matching type. A new kind needs a case here
// as well as a word in kStatementWords; without the case its statement would come out as the word
// with empty parentheses.
void writeKindAttributes(DescribeContext* context, const ObjectRecord* object, int16_t number) {
  switch (object->kind) {
    case KIND_BITMAP: return writeBitmap(context, objectAs<BitmapObject>(object));
    case KIND_COLUMN: return srcWriteColumnObject(context, objectAs<ColumnObject>(object), number);
    case KIND_COMPUTE: return writeCompute(context, objectAs<ComputeObject>(object));
    case KIND_ELLIPSE: return writeShape(context, object, objectAs<EllipseObject>(object)->shape);
    case KIND_LINE: return writeLine(context, objectAs<LineObject>(object));
    case KIND_RECTANGLE: return writeShape(context, object, objectAs<RectangleObject>(object)->shape);
    case KIND_ROUNDRECTANGLE: {
      const auto* round = objectAs<RoundRectangleObject>(object);
      // A rounded rectangle is an ordinary shape with two more values, so the shared writer runs
      // first and the corner sizes are added behind the geometry.
      writeShape(context, object, round->shape);
      return srcWriteValues(context, {{"ellipseheight", round->ellipseHeight}, {"ellipsewidth", round->ellipseWidth}});
    }
    case KIND_TEXT: return writeText(context, objectAs<TextObject>(object));
    case KIND_TABLEBLOB: return writeTableBlob(context, objectAs<TableBlobObject>(object), number);
    case KIND_GRAPH: return writeGraph(context, objectAs<GraphObject>(object));
    case KIND_CROSSTAB: return writeCrosstab(context, objectAs<CrosstabDefinition>(object));
    case KIND_REPORT: return writeNestedReport(context, objectAs<NestedReportObject>(object));
    case KIND_OLE: return writeOle(context, objectAs<OleObject>(object));
    case KIND_BUTTON: return writeButton(context, objectAs<ButtonObject>(object));
    case KIND_GROUPBOX: return writeGroupBox(context, objectAs<GroupBoxObject>(object));
    default: return;
  }
}

}  // namespace

// The prefix goes in front of the full name: an empty one gives "font.face", while
// "legend.dispattr." gives "legend.dispattr.font.face". A null font writes nothing, which is how
// objects without a font are handled.
void srcWriteFont(DescribeContext* context, const FontValues* font, const std::string& prefix) {
  if (font == nullptr) return;
  srcWriteValues(context,
                 {{"font.charset", font->charset},
                  {"font.face", font->face},
                  {"font.family", font->family},
                  {"font.height", font->height},
                  {"font.italic", font->italic},
                  {"font.pitch", font->pitch},
                  {"font.strikethrough", font->strikethrough},
                  {"font.weight", font->weight},
                  {"font.width", font->width},
                  {"font.underline", font->underline},
                  {"font.escapement", font->escapement},
                  {"font.orientation", font->orientation}},
                 prefix);
}

void srcWriteValues(DescribeContext* context, std::initializer_list<SrcNamedValue> values, const std::string& prefix) {
  // The joined name is a temporary that lives until the end of this statement. That is long enough
  // for gfSrcWriteAttr, which uses the pointer only during the call.
  for (const SrcNamedValue& value : values) gfSrcWriteAttr(context, value.value, (prefix + value.name).c_str());
}

void srcWriteBackground(DescribeContext* context, const BackgroundPair& background) {
  srcWriteValues(context, {{"background.mode", background.mode}, {"background.color", background.color}});
}

// The gate for expression values. Three cases are kept apart: no expression and a default constant
// write nothing, an expression with text writes that text, and one without text writes an empty
// value. Leaving out defaults is what keeps the long attribute lists of graphs and fonts short.
void gfSrcWriteAttr(DescribeContext* context, const CompiledExpr* value, const char* name) {
  if (value == nullptr || (value->flags & EXPR_FLAG_DEFAULT_CONSTANT) != 0) return;
  srcAppendNamedText(context, name, value->text != nullptr ? value->text : "");
}

// Writes what the object kinds have in common: name, three expressions, flags, slide-up and band.
// The writers in this file call it first, apart from the crosstab's, so these attributes open the
// statement. Each part ends with a blank and can be missing without disturbing the next.
void gfSrcWriteCommon(DescribeContext* context, const ObjectRecord* object) {
  // The name is written bare, without quotes, unlike the pointer and tag below.
  if (object->name != nullptr) srcAppendf(context, "name=%s ", object->name);
  gfSrcWriteAttr(context, object->visible, "visible");
  gfSrcWriteAttr(context, object->pointer, "pointer");
  gfSrcWriteAttr(context, object->tag, "tag");
  for (const HeadFlag& flag : kHeadFlags) {
    // A set bit is not enough: the kind must also accept the keyword, so a flag that has no
    // meaning for an object does not reach its statement.
    if ((object->flags & flag.bit) != 0 && srcKindAccepts(object, flag.keyword)) srcAppend(context, flag.text);
  }
  // The two slide-up bits share one attribute. If both are set, allabove wins and the attribute is
  // still written once.
  if (object->flags & OBJFLAG_SLIDEUP_ALL_ABOVE)
    srcAppend(context, "slideup=allabove ");
  else if (object->flags & OBJFLAG_SLIDEUP_DIRECTLY_ABOVE)
    srcAppend(context, "slideup=directlyabove ");
  writeBandName(context, object);
}

// Writes a chain of objects in list order, one statement of the form word(attributes) per line. An
// object that is left out leaves no trace, since all tests are made before the word is appended.
void gfSrcWriteObject(DescribeContext* context, const ObjectRecord* first) {
  for (const ObjectRecord* object = first; object != nullptr; object = object->next) {
    // Generated objects are not part of the source. The range test on the kind has to come before
    // the lookup in kStatementWords, which would otherwise be read outside its bounds.
    if ((object->flags & OBJFLAG_GENERATED) != 0 || object->kind < 0 || object->kind >= OBJECT_KIND_COUNT) continue;
    const int16_t number = writtenNumber(context, object);
    // A column or blob whose column has no written number is dropped here, since its id would
    // refer to nothing in the table statement.
    if (number < 1) continue;
    srcAppend(context, kStatementWords[object->kind]);
    srcAppend(context, "(");
    writeKindAttributes(context, object, number);
    srcAppend(context, ")");
    srcAppend(context, kSrcLineEnd);
  }
}
