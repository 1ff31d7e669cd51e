// Computed fields, texts, group boxes and buttons: the kinds with the
// background and font groups. A compute's expression decides its column
// type and the compiler its display format is compiled with, so a format
// needs an expression first; in a grid report a compute's position and
// visibility also reorder or rebuild the grid columns.
#include <cstddef>
#include <iterator>

#include "expr/aggregates/aggregate_linking.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/statements/object_statements.h"
#include "model/syntax/keyword_tables.h"
#include "props/describe_context.h"
#include "props/describe_writers.h"
#include "props/modify_context.h"
#include "props/objects/attribute_specs.h"
#include "props/objects/object_attributes.h"
#include "props/objects/picture_names.h"
#include "props/values/attribute_groups.h"
#include "props/values/value_parsers.h"

namespace {

using namespace kind_tables;

// Holds computes, texts, group boxes and buttons as attribute tables and KindSpecs that
// gfObjDescribe and gfObjModify work from. Rows coded F::Special need more than a field offset or
// flag bit, and the read and set hooks of computes and buttons handle them; texts and group boxes
// have no such rows and no hooks. The setters parse first and store after, so a failed value
// leaves the object as it was. Follow-up work on computed values and grid columns is not done here
// but requested through fields of the ModifyContext.
#define AT(Kind, field) static_cast<uint16_t>(offsetof(Kind, field))

// Each F::Special row has a case in readCompute, and those without MARK_READ_ONLY have one in
// setCompute as well; a new row needs the same, or it fails with 1. HEIGHT_AUTOSIZE is written out
// in full because it joins a flag bit to MARK_RELAYOUT.
constexpr AttrSpec kCompute[] = {
    attr(KW_COMPUTE_ATTRIBUTES, F::Attributes),
    attr(KW_COMPUTE_EXPRESSION, F::Special),
    value(KW_COMPUTE_COLOR, AT(ComputeObject, color), I, 0, C),
    attr(KW_COMPUTE_COLTYPE, F::Special, MARK_READ_ONLY),
    attr(KW_COMPUTE_NAME, F::Name),
    attr(KW_COMPUTE_POINTER, F::Pointer),
    value(KW_COMPUTE_X, AT(ComputeObject, x), I, H, W),
    value(KW_COMPUTE_Y, AT(ComputeObject, y), I, V),
    value(KW_COMPUTE_HEIGHT, AT(ComputeObject, height), I, V),
    {KW_COMPUTE_HEIGHT_AUTOSIZE, F::YesNoFlag, MARK_RELAYOUT, 0, 0, NO_SLOT, OBJFLAG_HEIGHT_AUTOSIZE},
    value(KW_COMPUTE_WIDTH, AT(ComputeObject, width), I, H, W),
    attr(KW_COMPUTE_WIDTH_AUTOSIZE, F::Special, MARK_READ_ONLY),
    attr(KW_COMPUTE_FORMAT, F::Special, C),
    value(KW_COMPUTE_ALIGNMENT, AT(ComputeObject, alignment), I, 0, C),
    attr(KW_COMPUTE_BAND, F::Band),
    value(KW_COMPUTE_BORDER, AT(ComputeObject, border), I, 0, W | C),
    attr(KW_COMPUTE_TAG, F::Tag),
    attr(KW_COMPUTE_TYPE, F::Type),
    flag(KW_COMPUTE_MOVEABLE, OBJFLAG_MOVEABLE),
    flag(KW_COMPUTE_RESIZEABLE, OBJFLAG_RESIZEABLE),
    attr(KW_COMPUTE_SLIDELEFT, F::SlideLeft),
    attr(KW_COMPUTE_SLIDEUP, F::SlideUp),
    attr(KW_COMPUTE_VISIBLE, F::Visible),
    flag(KW_COMPUTE_HIDESNAKED, OBJFLAG_HIDESNAKED),
    attr(KW_COMPUTE_CROSSTAB_REPEAT, F::None),
    attr(KW_COMPUTE_LINEREMOVE, F::Special, MARK_READ_ONLY),
    attr(KW_COMPUTE_MULTILINE, F::Special, MARK_READ_ONLY),
};

// No row is F::Special, so the null hooks from fontKind are enough; adding one would call for a
// read and a set hook.
constexpr AttrSpec kText[] = {
    attr(KW_TEXT_ATTRIBUTES, F::Attributes),
    value(KW_TEXT_COLOR, AT(TextObject, color), I, 0, C),
    value(KW_TEXT_ALIGNMENT, AT(TextObject, alignment), I, 0, C),
    value(KW_TEXT_BORDER, AT(TextObject, border), I, 0, W | C),
    attr(KW_TEXT_NAME, F::Name),
    attr(KW_TEXT_POINTER, F::Pointer),
    value(KW_TEXT_X, AT(TextObject, x), I, H, W),
    value(KW_TEXT_Y, AT(TextObject, y), I, V),
    value(KW_TEXT_HEIGHT, AT(TextObject, height), I, V),
    {KW_TEXT_HEIGHT_AUTOSIZE, F::YesNoFlag, MARK_RELAYOUT, 0, 0, NO_SLOT, OBJFLAG_HEIGHT_AUTOSIZE},
    value(KW_TEXT_WIDTH, AT(TextObject, width), I, H, W),
    attr(KW_TEXT_BAND, F::Band),
    flag(KW_TEXT_RESIZEABLE, OBJFLAG_RESIZEABLE),
    flag(KW_TEXT_MOVEABLE, OBJFLAG_MOVEABLE),
    attr(KW_TEXT_TAG, F::Tag),
    attr(KW_TEXT_TYPE, F::Type),
    value(KW_TEXT_TEXT, AT(TextObject, text), S),
    attr(KW_TEXT_SLIDELEFT, F::SlideLeft),
    attr(KW_TEXT_SLIDEUP, F::SlideUp),
    flag(KW_TEXT_HIDESNAKED, OBJFLAG_HIDESNAKED),
    attr(KW_TEXT_VISIBLE, F::Visible),
};

constexpr AttrSpec kGroupBox[] = {
    value(KW_GROUPBOX_BORDER, AT(GroupBoxObject, border), I, 0, W | C),
    attr(KW_GROUPBOX_ATTRIBUTES, F::Attributes),
    attr(KW_GROUPBOX_NAME, F::Name),
    value(KW_GROUPBOX_COLOR, AT(GroupBoxObject, color), I, 0, C),
    attr(KW_GROUPBOX_POINTER, F::Pointer),
    value(KW_GROUPBOX_X, AT(GroupBoxObject, x), I, H, W),
    value(KW_GROUPBOX_Y, AT(GroupBoxObject, y), I, V),
    value(KW_GROUPBOX_HEIGHT, AT(GroupBoxObject, height), I, V),
    flag(KW_GROUPBOX_HIDESNAKED, OBJFLAG_HIDESNAKED),
    value(KW_GROUPBOX_WIDTH, AT(GroupBoxObject, width), I, H, W),
    attr(KW_GROUPBOX_BAND, F::Band),
    flag(KW_GROUPBOX_RESIZEABLE, OBJFLAG_RESIZEABLE),
    attr(KW_GROUPBOX_RIGHTTOLEFT, F::None),
    flag(KW_GROUPBOX_MOVEABLE, OBJFLAG_MOVEABLE),
    attr(KW_GROUPBOX_TAG, F::Tag),
    value(KW_GROUPBOX_TEXT, AT(GroupBoxObject, text), S),
    attr(KW_GROUPBOX_TYPE, F::Type),
    attr(KW_GROUPBOX_SLIDELEFT, F::SlideLeft),
    attr(KW_GROUPBOX_SLIDEUP, F::SlideUp),
    attr(KW_GROUPBOX_VISIBLE, F::Visible),
};

// FILENAME has a field offset yet is F::Special, because a new name must pass the check in
// gfObjSetPictureName before it is stored. BORDER is F::None, in step with the NO_SLOT border that
// buttonKind passes.
constexpr AttrSpec kButton[] = {
    attr(KW_BUTTON_BORDER, F::None),
    value(KW_BUTTON_ACTION, AT(ButtonObject, action), I),
    attr(KW_BUTTON_ATTRIBUTES, F::Attributes),
    attr(KW_BUTTON_NAME, F::Name),
    value(KW_BUTTON_COLOR, AT(ButtonObject, color), I, 0, P),
    attr(KW_BUTTON_POINTER, F::Pointer),
    attr(KW_BUTTON_DEFAULTPICTURE, F::Special),
    {KW_BUTTON_FILENAME, F::Special, P, S, 0, AT(ButtonObject, fileName), 0},
    value(KW_BUTTON_X, AT(ButtonObject, x), I, H, W),
    value(KW_BUTTON_Y, AT(ButtonObject, y), I, V),
    value(KW_BUTTON_HEIGHT, AT(ButtonObject, height), I, V, P),
    flag(KW_BUTTON_HIDESNAKED, OBJFLAG_HIDESNAKED),
    value(KW_BUTTON_HTEXTALIGN, AT(ButtonObject, horizontalTextAlign), I),
    flag(KW_BUTTON_MOVEABLE, OBJFLAG_MOVEABLE),
    value(KW_BUTTON_PAGE, AT(ButtonObject, page), I, 0, P),
    attr(KW_BUTTON_BAND, F::Band),
    flag(KW_BUTTON_RESIZEABLE, OBJFLAG_RESIZEABLE),
    value(KW_BUTTON_ROTATION, AT(ButtonObject, rotation), I, 0, P),
    attr(KW_BUTTON_TAG, F::Tag),
    value(KW_BUTTON_TEXT, AT(ButtonObject, text), S),
    value(KW_BUTTON_TRANSPARENTCOLOR, AT(ButtonObject, transparentColor), I, 0, P),
    attr(KW_BUTTON_TYPE, F::Type),
    attr(KW_BUTTON_SLIDELEFT, F::SlideLeft),
    attr(KW_BUTTON_SLIDEUP, F::SlideUp),
    attr(KW_BUTTON_SUPPRESSEVENTPROCESSING, F::Special),
    attr(KW_BUTTON_VISIBLE, F::Visible),
    value(KW_BUTTON_VTEXTALIGN, AT(ButtonObject, verticalTextAlign), I),
    value(KW_BUTTON_WIDTH, AT(ButtonObject, width), I, H, P),
};

// Some compute attributes exist only in the rich-text presentation style.
bool richTextStyle(const DescribeContext* context) { return context->report->processing == PROCESSING_RICH_TEXT; }

// The word comes from the root type of the compiled expression, not from any stored type:
// ROOT_INTEGER and ROOT_NUMBER both give "number", and a compute without an expression gives "?".
const char* columnTypeWord(const CompiledExpr* expression) {
  if (expression == nullptr) return "?";
  switch (expression->head.type) {
    case ROOT_NUMBER:
    case ROOT_INTEGER: return "number";
    case ROOT_DATE: return "date";
    case ROOT_TIME: return "time";
    case ROOT_DATETIME: return "datetime";
    // The range test leans on the order of the root type enumerators: a type placed between
    // ROOT_BOOLEAN and ROOT_BITMAP is answered as "char" unless it has its own case above.
    default: return expression->head.type >= ROOT_BOOLEAN && expression->head.type <= ROOT_BITMAP ? "char" : "?";
  }
}

// Returns 0 when answered and 1 when failed. The rich-text attributes fail before anything is
// written, so no partial answer is left behind.
int readCompute(DescribeContext* context, ObjectRecord* object, const AttrSpec& spec) {
  const ComputeObject* compute = objectAs<ComputeObject>(object);
  const bool richText = richTextStyle(context);
  switch (spec.id) {
    case KW_COMPUTE_EXPRESSION: gfDescWriteValue(context, compute->expression); return 0;
    case KW_COMPUTE_COLTYPE: gfDescWriteText(context, columnTypeWord(compute->expression)); return 0;
    case KW_COMPUTE_FORMAT: gfDescWriteValue(context, compute->format); return 0;
    case KW_COMPUTE_WIDTH_AUTOSIZE:
      if (!richText) return 1;
      // This bit is in the flags common to all objects, while lineRemove and multiline are fields
      // of the compute itself.
      gfDescWriteText(context, (object->flags & OBJFLAG_WIDTH_AUTOSIZE) != 0 ? "1" : "0");
      return 0;
    case KW_COMPUTE_LINEREMOVE:
      if (!richText) return 1;
      gfDescWriteYesNo(context, compute->lineRemove);
      return 0;
    case KW_COMPUTE_MULTILINE:
      if (!richText) return 1;
      gfDescWriteYesNo(context, compute->multiline);
      return 0;
    default: return 1;
  }
}

// A new expression links its aggregate functions to the report's slots
// before the computed values are refreshed with it.
int setComputeExpression(ModifyContext* context, ComputeObject* compute) {
  // A failure can show as a set error or as a null result, so both are tested before the old
  // expression is touched.
  int error = 0;
  CompiledExpr* expression = gfModParseValue(context, &error, ROOT_ANY);
  if (error != 0 || expression == nullptr) return 1;
  if (expression->tree != nullptr) gfExprLinkAggregates(context->report, expression->tree);
  gfModReplaceValue(context, &compute->head, &compute->expression, expression);
  context->refreshComputed = 1;
  return 0;
}

// Without an expression this fails before the parser is called, so the value is left unread.
int setComputeFormat(ModifyContext* context, ComputeObject* compute) {
  if (compute->expression == nullptr) return 1;
  int error = 0;
  CompiledExpr* format = gfModParseValue(context, &error, ROOT_FORMAT);
  if (error != 0 || format == nullptr) return 1;
  // The column type comes from the expression held at this moment, and a kind of 0 falls back to
  // DATATYPE_CHAR. It is written into the format's root before gfModReplaceValue, so the object
  // never holds a new format without its type.
  const uint8_t kind = gfSynValueKindOf(compute->expression);
  if (auto* root = exprRootAs<FormatRoot>(format)) root->columnType = kind != 0 ? kind : DATATYPE_CHAR;
  gfModReplaceValue(context, &compute->head, &compute->format, format);
  return 0;
}

// Expression and format are the two special attributes that can be set; any other id fails with 1.
int setCompute(ModifyContext* context, ObjectRecord* object, const AttrSpec& spec) {
  ComputeObject* compute = objectAs<ComputeObject>(object);
  if (spec.id == KW_COMPUTE_EXPRESSION) return setComputeExpression(context, compute);
  if (spec.id == KW_COMPUTE_FORMAT) return setComputeFormat(context, compute);
  return 1;
}

// A grid report's columns follow the computes they show.
void afterComputeChange(ModifyContext* context, ObjectRecord* object, const AttrSpec& spec) {
  const ReportObject* report = context->report;
  // Without grid columns there is nothing to bring in line with the compute.
  if (report->gridColumns == nullptr) return;
  if (spec.id == KW_COMPUTE_X) {
    // Moving a compute within the detail band can only change the order of the columns, so a sort
    // is enough. In any other band the columns are rebuilt.
    if (object->band == report->detail) {
      context->sortGridColumns = 1;
    } else {
      context->rebuildGridColumns = 1;
    }
  } else if (spec.id == KW_COMPUTE_WIDTH) {
    context->layoutGridColumns = 1;
  } else if (spec.id == KW_COMPUTE_VISIBLE) {
    // Visibility asks for a rebuild whatever the band, unlike x.
    context->rebuildGridColumns = 1;
  }
}

int readButton(DescribeContext* context, ObjectRecord* object, const AttrSpec& spec) {
  const ButtonObject* button = objectAs<ButtonObject>(object);
  if (spec.id == KW_BUTTON_FILENAME) {
    gfDescWriteValue(context, button->fileName);
    return 0;
  }
  // Any id that is not DEFAULTPICTURE is taken for SUPPRESSEVENTPROCESSING, here and in setButton.
  // That holds while kButton has just these two special rows besides FILENAME; a further one would
  // read and set the wrong bit.
  const uint8_t bit = spec.id == KW_BUTTON_DEFAULTPICTURE ? BUTTONFLAG_DEFAULT_PICTURE : BUTTONFLAG_SUPPRESS_EVENTS;
  gfDescWriteText(context, (button->flags & bit) != 0 ? "1" : "0");
  return 0;
}

int setButton(ModifyContext* context, ObjectRecord* object, const AttrSpec& spec) {
  ButtonObject* button = objectAs<ButtonObject>(object);
  if (spec.id == KW_BUTTON_FILENAME) return gfObjSetPictureName(context, object, &button->fileName);
  int error = 0;
  const int on = gfModParseBoolean(context, &error);
  if (error != 0) return 1;
  const uint8_t bit = spec.id == KW_BUTTON_DEFAULTPICTURE ? BUTTONFLAG_DEFAULT_PICTURE : BUTTONFLAG_SUPPRESS_EVENTS;
  // Changes one bit and keeps the rest. With flags 5 and a bit of 4, off gives 5 & ~4 = 1 and on
  // gives 5 again. The operators work in int, hence the cast back to uint8_t.
  button->flags = static_cast<uint8_t>(on != 0 ? button->flags | bit : button->flags & ~bit);
  // The flag is written directly and not through gfModReplaceValue, so the object is invalidated
  // here.
  gfModInvalidateObject(context, object);
  return 0;
}

// The border offset is a parameter because a button has none; the other offsets are found by
// member name, so Kind must have background, font, x and width.
template <typename Kind>
constexpr KindSpec fontKind(const KeywordTable* table, const char* word, const AttrSpec* specs, uint16_t count,
                            uint16_t border) {
  return {table,   word,    specs,         count,      GROUP_BACKGROUND | GROUP_FONT, AT(Kind, background),
          NO_SLOT, NO_SLOT, AT(Kind, font), AT(Kind, x), AT(Kind, width),          border,
          NO_SLOT, true,    nullptr,       nullptr,    nullptr};
}

// fontKind leaves the hooks null, so they are filled in on a copy before it becomes the constant
// spec.
KindSpec computeKind() {
  KindSpec kind = fontKind<ComputeObject>(&ComputeKeywords, "compute", kCompute,
                                          static_cast<uint16_t>(std::size(kCompute)), AT(ComputeObject, border));
  kind.read = readCompute;
  kind.set = setCompute;
  kind.afterChange = afterComputeChange;
  return kind;
}

KindSpec buttonKind() {
  KindSpec kind =
      fontKind<ButtonObject>(&ButtonKeywords, "button", kButton, static_cast<uint16_t>(std::size(kButton)), NO_SLOT);
  // A button keeps a cached picture, so its offset is given here; the other kinds leave it at
  // NO_SLOT. It is also the one kind here with pointerCarries off.
  kind.picture = AT(ButtonObject, cachedPicture);
  kind.pointerCarries = false;
  kind.read = readButton;
  kind.set = setButton;
  return kind;
}

// computeKind and buttonKind are not constexpr, so these two specs may be filled only at program
// start. Static initialisers in other sources must not call the compute or button functions below.
const KindSpec kComputeKind = computeKind();
const KindSpec kTextKind =
    fontKind<TextObject>(&TextKeywords, "text", kText, static_cast<uint16_t>(std::size(kText)), AT(TextObject, border));
const KindSpec kGroupBoxKind = fontKind<GroupBoxObject>(&GroupBoxKeywords, "groupbox", kGroupBox,
                                                        static_cast<uint16_t>(std::size(kGroupBox)),
                                                        AT(GroupBoxObject, border));
const KindSpec kButtonKind = buttonKind();

#undef AT

}  // namespace

int gfDescCompute(DescribeContext* c, ObjectRecord* o, char* a) { return gfObjDescribe(c, o, a, kComputeKind); }
int gfDescText(DescribeContext* c, ObjectRecord* o, char* a) { return gfObjDescribe(c, o, a, kTextKind); }
int gfDescGroupBox(DescribeContext* c, ObjectRecord* o, char* a) { return gfObjDescribe(c, o, a, kGroupBoxKind); }
int gfDescButton(DescribeContext* c, ObjectRecord* o, char* a) { return gfObjDescribe(c, o, a, kButtonKind); }

// The result of gfObjModify is passed on as it is, so it must keep to the setter codes given in
// object_attributes.h.
int gfModCompute(ModifyContext* c, ObjectRecord* o, char* a) { return gfObjModify(c, o, a, kComputeKind); }
int gfModText(ModifyContext* c, ObjectRecord* o, char* a) { return gfObjModify(c, o, a, kTextKind); }
int gfModGroupBox(ModifyContext* c, ObjectRecord* o, char* a) { return gfObjModify(c, o, a, kGroupBoxKind); }
int gfModButton(ModifyContext* c, ObjectRecord* o, char* a) { return gfObjModify(c, o, a, kButtonKind); }
