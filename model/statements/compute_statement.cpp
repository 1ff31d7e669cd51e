// The COMPUTE statement: a computed field whose expression is evaluated per
// row and shown with a display format that follows the expression's type;
// the computed-field numbers every compute object takes.
#include "expr/tree/expr_tree.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/statements/object_statements.h"
#include "model/statements/object_syntax.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/keyword_tables.h"
#include "runtime/containers/list.h"

namespace {

// Reads one COMPUTE statement into local parts and then stores them as a record of the report.
// Attributes reach the callback one at a time, so whatever depends on several of them, such as the
// default format, waits until reading has finished. The type of the expression drives the format;
// when that type or the format cannot be settled yet, the stored object also goes on
// ctx->lateFormats. Numbers stop at this maximum, which keeps the int16_t counter from
// overflowing.
constexpr int16_t COMPUTE_NUMBER_MAX = 32000;

constexpr ObjectSyntax kComputeSyntax{
    &ComputeKeywords,
    {.name = KW_COMPUTE_NAME, .tag = KW_COMPUTE_TAG, .pointer = KW_COMPUTE_POINTER, .visible = KW_COMPUTE_VISIBLE,
     .band = KW_COMPUTE_BAND, .moveable = KW_COMPUTE_MOVEABLE, .resizeable = KW_COMPUTE_RESIZEABLE,
     .slideLeft = KW_COMPUTE_SLIDELEFT, .slideUp = KW_COMPUTE_SLIDEUP, .hideSnaked = KW_COMPUTE_HIDESNAKED,
     .heightAutosize = KW_COMPUTE_HEIGHT_AUTOSIZE, .widthAutosize = KW_COMPUTE_WIDTH_AUTOSIZE,
     .attributes = KW_COMPUTE_ATTRIBUTES, .type = KW_COMPUTE_TYPE}};

constexpr GeometryIds kComputeGeometry{KW_COMPUTE_X, KW_COMPUTE_Y, KW_COMPUTE_WIDTH, KW_COMPUTE_HEIGHT};

bool readExpression(CompileContext* ctx, CompiledExpr** out) {
  int error = 0;
  *out = gfSynAttrValue(ctx, &error, ROOT_ANY);
  return error == 0 && *out != nullptr;
}

bool readFormat(CompileContext* ctx, CompiledExpr** out) {
  int error = 0;
  *out = gfSynAttrValue(ctx, &error, ROOT_FORMAT);
  return error == 0 && *out != nullptr;
}

}  // namespace

// Yields 0 both for a missing expression and for ROOT_CONSTANT, meaning that no kind is known;
// gfSynParseCompute then defers the format. Roots not named here count as text.
uint8_t gfSynValueKindOf(const CompiledExpr* expression) {
  if (expression == nullptr) return 0;
  switch (expression->head.type) {
    case ROOT_NUMBER: return DATATYPE_NUMBER;
    case ROOT_DATE: return DATATYPE_DATE;
    case ROOT_TIME: return DATATYPE_TIME;
    case ROOT_DATETIME: return DATATYPE_DATETIME;
    case ROOT_CONSTANT: return 0;
    default: return DATATYPE_CHAR;
  }
}

// The counter saturates: 31999 gives 32000, and later calls return 32000 again, so numbers can
// repeat from there on.
int16_t gfSynNextComputeNumber(ReportObject* report) {
  if (report->lastComputeNumber < COMPUTE_NUMBER_MAX) ++report->lastComputeNumber;
  return report->lastComputeNumber;
}

int gfSynParseCompute(CompileContext* ctx, ObjectRecord** newObject) {
  ObjectDraft draft;
  ComputeObject parts{};
  FontSpec font{};
  const ObjectGeometry geometry{&parts.x, &parts.y, &parts.width, &parts.height};
  const bool richText = ctx->report->processing == PROCESSING_RICH_TEXT;
  draft.background = &parts.background;
  draft.font = &font;
  const int result = gfSynReadObjectAttributes(ctx, kComputeSyntax, draft, [&](int16_t id) {
    // A negative result means the keyword is not a geometry one and falls through to the switch; 1
    // means it was read, and other results fail the attribute.
    const int read = gfSynGeometryAttr(ctx, geometry, kComputeGeometry, id, richText ? AXIS_NONE : AXIS_HORIZONTAL);
    if (read >= 0) return read == 1;
    switch (id) {
      case KW_COMPUTE_EXPRESSION: return readExpression(ctx, &parts.expression);
      case KW_COMPUTE_COLOR: return gfSynIntValue(ctx, &parts.color);
      case KW_COMPUTE_ALIGNMENT: return gfSynIntValue(ctx, &parts.alignment);
      case KW_COMPUTE_BORDER: return gfSynIntValue(ctx, &parts.border);
      case KW_COMPUTE_FORMAT: return readFormat(ctx, &parts.format);
      case KW_COMPUTE_CROSSTAB_REPEAT: return gfSynBooleanWord(ctx, &parts.crosstabRepeat);
      case KW_COMPUTE_LINEREMOVE: return gfSynBooleanWord(ctx, &parts.lineRemove);
      case KW_COMPUTE_MULTILINE: return gfSynBooleanWord(ctx, &parts.multiline);
      default: return false;
    }
  });
  if (result != 0 || parts.expression == nullptr || (!richText && !geometry.complete())) return 1;
  if (auto* number = exprRootAs<NumberRoot>(parts.expression)) number->defaultValue = EXPR_NULL_NUMBER;
  const uint8_t valueKind = gfSynValueKindOf(parts.expression);
  if (parts.format == nullptr) parts.format = gfSynDefaultFormat(ctx, valueKind != 0 ? valueKind : DATATYPE_CHAR);
  // An unknown kind still gets a character format above, but linking is put off, since there is no
  // kind to give columnType.
  const bool late = valueKind == 0 || gfSynIsUnresolved(parts.format);
  if (!late && (parts.format->flags & EXPR_FLAG_DEFAULT_CONSTANT) == 0) {
    exprRootAs<FormatRoot>(parts.format)->columnType = valueKind;
    parts.format = gfSynLinkAttrValue(ctx, parts.format);
  }
  parts.font = gfSynMakeFont(ctx, &font);
  // Taken after the checks above, so a statement they reject uses up no number.
  parts.computeNumber = gfSynNextComputeNumber(ctx->report);
  auto* compute = gfSynStoreObject(ctx, KIND_COMPUTE, draft, parts);
  if (compute == nullptr) return 1;
  // The list gets the stored record, because parts is a local that ends with this call.
  if (late) shListAppend(ctx->lateFormats, compute);
  return gfSynFinishObject(ctx, compute, draft, geometry.rightEdge(), newObject);
}
