// The COLUMN statement: an object that shows and edits one table column,
// with its display format, tab order, accelerator, row within an n-up detail
// band and edit style.
#include <cstring>

#include "expr/tree/expr_tree.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/statements/edit_styles.h"
#include "model/statements/object_statements.h"
#include "model/statements/object_syntax.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/keyword_tables.h"
#include "runtime/text/text_helpers.h"

namespace {

// Gives the attributes that objects have in common their COLUMN keywords. Geometry and the
// attributes special to columns go through the callback in gfSynParseColumn instead.
constexpr ObjectSyntax kColumnSyntax{
    &ColumnKeywords,
    {.name = KW_COLUMN_NAME, .tag = KW_COLUMN_TAG, .pointer = KW_COLUMN_POINTER, .visible = KW_COLUMN_VISIBLE,
     .band = KW_COLUMN_BAND, .moveable = KW_COLUMN_MOVEABLE, .resizeable = KW_COLUMN_RESIZEABLE,
     .slideLeft = KW_COLUMN_SLIDELEFT, .slideUp = KW_COLUMN_SLIDEUP, .hideSnaked = KW_COLUMN_HIDESNAKED,
     .heightAutosize = KW_COLUMN_HEIGHT_AUTOSIZE, .widthAutosize = KW_COLUMN_WIDTH_AUTOSIZE,
     .rightToLeft = KW_COLUMN_RIGHTTOLEFT, .attributes = KW_COLUMN_ATTRIBUTES, .type = KW_COLUMN_TYPE}};

constexpr GeometryIds kColumnGeometry{KW_COLUMN_X, KW_COLUMN_Y, KW_COLUMN_WIDTH, KW_COLUMN_HEIGHT};

// The yes/no attributes kept in flags byte C.
struct ColumnFlag {
  int16_t id;
  uint8_t bit;
};

// readOwn searches this table before its switch, so a further yes/no attribute needs just a row
// here.
constexpr ColumnFlag kColumnFlags[] = {
    {KW_COLUMN_BITMAPNAME, COLFLAG_BITMAP},
    {KW_COLUMN_CRITERIA_REQUIRED, COLFLAG_CRITERIA_REQUIRED},
    {KW_COLUMN_CRITERIA_OVERRIDE_EDIT, COLFLAG_CRITERIA_OVERRIDE_EDIT},
    {KW_COLUMN_CROSSTAB_REPEAT, COLFLAG_CROSSTAB_REPEAT},
    {KW_COLUMN_LINEREMOVE, COLFLAG_LINEREMOVE},
    {KW_COLUMN_MULTILINE, COLFLAG_MULTILINE},
};

// What a COLUMN statement reads besides the object record itself.
struct ColumnDraft {
  int32_t id = 0;  // 0 until ID is read: the row-status pseudo-column
  int32_t tabSequence = GF_NO_TAB_STOP;
  EditStyleDraft style;
};

bool readId(CompileContext* ctx, const TableRecord* table, ColumnDraft& column) {
  // Slot 0 is not a column that can be named: with a slotCount of 4 the ids 1 to 3 are accepted.
  return gfSynPlainInteger(ctx, &column.id) && column.id >= 1 && column.id < table->slotCount;
}

bool readRowInDetail(CompileContext* ctx, int32_t* rowInDetail) {
  int32_t row = 0;
  // Rows are written from 1 and stored from 0, so with three rows per detail 1 to 3 become 0 to 2.
  // The report's rowsPerDetail must be set before this statement is read.
  if (!gfSynPlainInteger(ctx, &row) || row < 1 || row > ctx->report->rowsPerDetail) return false;
  *rowInDetail = row - 1;
  return true;
}

// FORMAT takes the value kind of the column named so far.
bool readFormat(CompileContext* ctx, const TableRecord* table, const ColumnDraft& column, CompiledExpr** out) {
  int error = 0;
  CompiledExpr* format = gfSynAttrValue(ctx, &error, ROOT_FORMAT);
  if (error != 0 || format == nullptr) return false;
  // The format needs the column's type, which is entered in its root before the expression is
  // linked to the object.
  if (auto* root = exprRootAs<FormatRoot>(format)) root->columnType = table->columns[column.id].type;
  *out = gfSynLinkAttrValue(ctx, format);
  return true;
}

bool readAccelerator(CompileContext* ctx, uint8_t* accelerator) {
  char* text = gfSynText(ctx);
  // Exactly one byte is accepted; an empty text or a longer one fails the statement.
  if (text == nullptr || std::strlen(text) != 1) return false;
  *accelerator = static_cast<uint8_t>(text[0]);
  return true;
}

// Tries the flag table first, then the single attributes, and leaves the rest to the edit styles.
// False makes the whole statement fail.
bool readOwn(CompileContext* ctx, int16_t id, const TableRecord* table, ColumnObject& parts, ColumnDraft& column) {
  for (const ColumnFlag& flag : kColumnFlags) {
    if (flag.id == id) return gfSynBooleanFlag(ctx, &parts.flagsC, flag.bit);
  }
  switch (id) {
    case KW_COLUMN_ID: return readId(ctx, table, column);
    case KW_COLUMN_ROW_IN_DETAIL: return readRowInDetail(ctx, &parts.rowInDetail);
    case KW_COLUMN_COLOR: return gfSynIntValue(ctx, &parts.color);
    case KW_COLUMN_ALIGNMENT: return gfSynIntValue(ctx, &parts.alignment);
    case KW_COLUMN_BORDER: return gfSynIntValue(ctx, &parts.border);
    case KW_COLUMN_PROTECT: return gfSynIntValue(ctx, &parts.protect);
    case KW_COLUMN_FORMAT: return readFormat(ctx, table, column, &parts.format);
    case KW_COLUMN_TABSEQUENCE: return gfSynPlainInteger(ctx, &column.tabSequence);
    case KW_COLUMN_ACCELERATOR: return readAccelerator(ctx, &parts.accelerator);
    default: break;
  }
  // An edit style attribute may come before ID; null then tells the edit style code that no column
  // is named yet.
  const TableColumn* named = column.id != 0 ? &table->columns[column.id] : nullptr;
  return gfSynEditStyleAttr(ctx, id, named, column.style) == 1;
}

}  // namespace

int gfSynParseColumn(CompileContext* ctx, ObjectRecord** newObject) {
  // Band colours and pointers that were held back as raw tokens are compiled before the column is
  // read.
  gfSynCompileBandValues(ctx);
  ReportObject* report = ctx->report;
  TableRecord* table = report->table;
  if (table == nullptr) return 1;
  ObjectDraft draft;
  ColumnObject parts{};
  FontSpec font{};
  ColumnDraft column;
  // Points into `parts`, so the geometry attributes are written straight into the record that is
  // stored later.
  const ObjectGeometry geometry{&parts.x, &parts.y, &parts.width, &parts.height};
  // The band used when the statement names none.
  draft.band = report->detail;
  draft.background = &parts.background;
  draft.font = &font;
  const int result = gfSynReadObjectAttributes(ctx, kColumnSyntax, draft, [&](int16_t id) {
    // A width in report units is drawn in device pixels like every other
    // width, so that columns keep their size on paper and in any unit system.
    const int read = gfSynGeometryAttr(ctx, geometry, kColumnGeometry, id, AXIS_HORIZONTAL);
    // A negative result means the id is no geometry attribute and goes on to readOwn. Of the
    // others, 1 alone is success.
    return read >= 0 ? read == 1 : readOwn(ctx, id, table, parts, column);
  });
  // ID is required: an id still 0 means it was not given.
  if (result != 0 || column.id == 0) return 1;
  // Outside rich text reports, position and size must be complete.
  if (report->processing != PROCESSING_RICH_TEXT && !geometry.complete()) return 1;
  TableColumn& shown = table->columns[column.id];
  const bool computed = shown.compute != nullptr;
  // The object gets its own copy, because the column's name can be freed and replaced
  // independently, as happens when crosstab source names are applied.
  if (draft.name == nullptr && shown.name != nullptr) draft.name = shStrDup(report->heap, shown.name, report->allocTag);
  parts.columnId = static_cast<int16_t>(column.id);
  // A tab sequence of 0 means no tab stop, and a computed column gets none whatever its number,
  // while 20 on a plain table column is kept.
  parts.tabSequence =
      column.tabSequence == 0 || computed ? GF_NO_TAB_STOP : static_cast<int16_t>(column.tabSequence);
  // The default format and the edit style wait until the attributes are read, since both depend on
  // the column and ID may come late in the statement.
  if (parts.format == nullptr) parts.format = gfSynDefaultFormat(ctx, shown.type);
  // In a full compile a computed column whose expression yields a bitmap is shown as one even
  // without the BITMAPNAME attribute.
  if (computed && ctx->fullCompile != 0 && shown.compute->head.type == ROOT_BITMAP) parts.flagsC |= COLFLAG_BITMAP;
  if (gfSynBuildEditStyle(ctx, column.style, parts, shown) != 0) return 1;
  parts.font = gfSynMakeFont(ctx, &font);
  auto* object = gfSynStoreObject(ctx, KIND_COLUMN, draft, parts);
  // The column remembers the first object that shows it; later objects for the same column do not
  // replace it.
  if (object != nullptr && shown.object == nullptr) shown.object = &object->head;
  return gfSynFinishObject(ctx, object, draft, geometry.rightEdge(), newObject);
}
