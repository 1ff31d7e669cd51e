// The dynamic crosstab build: a new table whose columns copy the template's
// row and value columns (numbered per column group), the result rows stored
// into it, the crosstab data statements applied through Modify and read
// back as each column's headings, and the objects of the previous build
// replaced by those generated from the template.
#include <cstdio>
#include <cstring>
#include <string>

#include "composite/crosstab/crosstab_calc.h"
#include "composite/crosstab/crosstab_engine.h"
#include "composite/crosstab/crosstab_headings.h"
#include "composite/crosstab/crosstab_objects.h"
#include "composite/crosstab/crosstab_strings.h"
#include "composite/ddgf_children.h"
#include "control/notify/progress_notify.h"
#include "data/recalculation.h"
#include "data/row_release.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/compile/symbol_table.h"
#include "expr/tree/tree_walks.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "props/modify/modify.h"
#include "props/modify_result.h"
#include "render/gdi_cache/cache_reset.h"
#include "render/grid/grid_column_table.h"
#include "runtime/containers/hash_table.h"
#include "runtime/text/text_helpers.h"

namespace {

// The limit counts the suffix too: a template name of 38 characters in group 7 gives exactly 40
// and is kept, in group 10 it gives 41 and falls back to the "col_" form.
constexpr std::size_t kNameMax = 40;

// The copy is made under the report's current tag. During a build that is the permanent one again,
// so the texts outlive the release of the calculation's mark. Null stays null rather than becoming
// an empty text.
char* copyText(ReportObject* report, const char* text) {
  return text != nullptr ? shStrDup(report->heap, text, report->allocTag) : nullptr;
}

// The tree is copied through its head and cast back, which relies on head being the first member
// of CompiledExpr.
CompiledExpr* copyRoot(ReportObject* report, const CompiledExpr* root) {
  if (root == nullptr) return nullptr;
  return reinterpret_cast<CompiledExpr*>(gfExprCopyMapped(report, &root->head, nullptr));
}

// Looks only at slots 1 .. before - 1. installTable names the columns in ascending order, so these
// are the ones that already have their final name. The comparison is case-sensitive.
bool nameTaken(const TableRecord* table, int16_t before, const std::string& name) {
  for (int16_t column = 1; column < before; ++column)
    if (table->columns[column].name != nullptr && name == table->columns[column].name) return true;
  return false;
}

// "%s_%d" of the template name and the group number; past 40 characters
// "col_" and the table column number (the next free number when taken).
std::string generatedName(const TableRecord* table, int16_t column, const char* designName, int32_t group) {
  std::string name = std::string(designName != nullptr ? designName : "") + "_" + std::to_string(group);
  if (name.size() <= kNameMax && !nameTaken(table, column, name)) return name;
  // Starts at the column's own number: column 12 tries "col_12", then "col_13" and so on. The loop
  // ends because only finitely many earlier columns can hold such a name.
  for (int32_t number = column;; ++number) {
    name = "col_" + std::to_string(number);
    if (!nameTaken(table, column, name)) return name;
  }
}

// Bytes a value of column kind `kind` is stored with; 0 keeps the design's.
int32_t kindLength(uint8_t kind) {
  if (kind == DATATYPE_NUMBER) return 8;
  // The range test needs the datatype constants from DATATYPE_DATETIME to DATATYPE_TIME to stay
  // contiguous.
  if (kind >= DATATYPE_DATETIME && kind <= DATATYPE_TIME) return 12;
  return 0;
}

// Texts and expressions are duplicated, not shared, so the new column does not depend on the
// design table's copies. Fields not set here keep their defaults; the caller sets the id.
void copyColumn(ReportObject* report, TableColumn* column, const TableColumn& design, const char* name,
                uint8_t kind) {
  *column = TableColumn{};
  column->name = copyText(report, name);
  column->dbName = copyText(report, name);
  column->initial = copyText(report, design.initial);
  column->values = copyText(report, design.values);
  column->validation = copyRoot(report, design.validation);
  column->validationMessage = copyRoot(report, design.validationMessage);
  column->scale = design.scale;
  column->flags = design.flags;
  // The cells hold the values as the expressions give them.
  column->type = kind;
  column->length = kindLength(kind) != 0 ? kindLength(kind) : design.length;
}

// Replaces the shown table by one for the work's columns: false when the
// template lacks the designed columns.
bool installTable(ReportObject* report, CrosstabWork* work, const TableRecord* design) {
  // The columns of the first group: one per row expression plus one per value expression. With 2
  // row and 3 value expressions this is 5, and the design then needs at least 6 slots because slot
  // 0 is not one of them.
  const int16_t designed = static_cast<int16_t>(work->rowExpressionCount + work->values->count);
  if (design == nullptr || design->slotCount <= designed) return false;
  TableRecord* shown = report->table;
  const int16_t slots = static_cast<int16_t>(work->columnCount + 1);
  const std::size_t size = tableRecordSize(slots);
  auto* table = static_cast<TableRecord*>(shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag));
  std::memset(static_cast<void*>(table), 0, size);
  // Copies only the part before the column array. For a moment both tables refer to the same
  // buffers and texts, so the lines below reset or duplicate them before the old table is
  // released.
  std::memcpy(static_cast<void*>(table), shown, offsetof(TableRecord, columns));
  table->columns[0] = design->columns[0];
  table->crosstabData = nullptr;
  table->findExpression = nullptr;  // compiled over the old columns; freed with the old table
  table->selectText = copyText(report, shown->selectText);
  table->primary = RowBuffer{};
  table->deleted = RowBuffer{};
  table->filtered = RowBuffer{};
  table->dataRows = nullptr;
  table->dataRowCount = 0;
  table->slotCount = table->slotCountCopy = slots;
  gfCrossFreeHeadings(report, shown);
  // Receives only the report, so it has to run while report->table is still the old table.
  // Whatever is needed from `shown`, such as its select text, must be copied before this point.
  gfCrossFreeTable(report);
  report->table = table;
  report->reportWidth = 0;
  const int16_t values = work->values->count;
  for (int16_t column = 1; column < slots; ++column) {
    // Records count from 0 and table columns from 1, so table column n belongs to record n - 1.
    const CrosstabColumn* record = work->records[column - 1];
    if (column <= designed) {
      copyColumn(report, &table->columns[column], design->columns[column], design->columns[column].name, record->kind);
      table->columns[column].id = column;
      continue;
    }
    const TableColumn& template_ = design->columns[record->templateColumn];
    // Group 0 was handled above, so this gives 1 or more. With 2 row and 3 value expressions,
    // columns 6 to 8 give group 1 and column 9 gives (9 - 2 - 1) / 3 = 2. The divisor is not 0
    // because compileList rejects empty lists.
    const int32_t group = (column - work->rowExpressionCount - 1) / values;
    const std::string name = generatedName(table, column, template_.name, group);
    copyColumn(report, &table->columns[column], template_, name.c_str(), record->kind);
    table->columns[column].id = column;
  }
  return true;
}

void applyCrosstabData(ReportObject* report, CrosstabWork* work) {
  // Empties the text but keeps its buffer, so that the statements are written from the start.
  work->textLength = 0;
  if (work->text != nullptr) work->text[0] = '\0';
  gfLayoutNotifyProgress(report, CROSSTAB_STR_BUILDING);
  gfCrossWriteCrosstabData(report, work);
  char* error = gfModify(report->window, work->text);
  gfModFreeResult(report->window, error);
  shPoolFree(work->heap, work->text);
  work->text = nullptr;
  // The capacity goes to 0 together with the pointer, so that later writing cannot take the freed
  // buffer for usable space. The parse that follows works without this text.
  work->textLength = work->textCapacity = 0;
  gfCrossParseCrosstabData(report, work);
}

void takeOverDesign(ReportObject* report, const ReportObject* design) {
  // The old names are released first, and the report gets a copy of its own instead of the
  // template's pointer.
  if (report->sparseNames != nullptr) shPoolFree(report->heap, report->sparseNames);
  report->sparseNames = copyText(report, design->sparseNames);
  gfCrossCopyGroups(report);
  gfCrossCopyHeaderBands(report);
  gfCrossCopySort(report);
}

}  // namespace

int gfCrosstabBuild(ReportObject* report, CrosstabWork* work) {
  // Both early returns clear this flag again. After a full build it stays set until
  // gfCrosstabCalcData clears it at its end.
  report->crosstabFlags |= CROSSFLAG_BUILDING;
  ReportObject* design = gfCrossMakeTemplate(report, work);
  // Without a template the answer is 0, so the caller does not count this as a failure and shows
  // no refresh message, unlike the return of 1 below.
  if (design == nullptr) {
    report->crosstabFlags &= static_cast<uint16_t>(~CROSSFLAG_BUILDING);
    return 0;
  }
  const bool rebuild = (report->crosstabFlags & CROSSFLAG_REBUILD) != 0;
  if (rebuild) tblFreeAllRows(report, 0);
  gfGridFreeColumnTable(report);
  gfCrossTabCleanupDynamic(report, work);
  gfPaintFreeGdiCache(report, 1);
  if (report->objectNames != nullptr) {
    shHashDestroy(report->objectNames);
    report->objectNames = nullptr;
  }
  if (!installTable(report, work, design->table)) {
    report->crosstabFlags &= static_cast<uint16_t>(~CROSSFLAG_BUILDING);
    return 1;
  }
  // The calculation freed the symbols it had built over the source table, so they are built anew
  // over the table just installed.
  gfExprBuildSymbols(report);
  if (rebuild) takeOverDesign(report, design);
  gfLayoutNotifyProgress(report, CROSSTAB_STR_POPULATING);
  gfCrossPopulate(report, work);
  applyCrosstabData(report, work);

  const int32_t columns = report->table->slotCount - 1;
  // Per-heading computes follow some groups too, so every entry counts.
  const int32_t capacity = (work->perColumnComputeCount + 1) * columns + work->totalComputeCount +
                           work->entryCount * (columns + 1) + 10;
  // The sum is formed in 32 bits and capped before the cast, since a larger value could pass the
  // int16_t limit of 32767 and turn negative.
  gfGridAllocColumnTable(report, static_cast<int16_t>(capacity < 32000 ? capacity : 32000));
  gfCrossGenerateObjects(report, work);
  // The column table serves only the generation of the objects and is released right after it.
  gfGridFreeColumnTable(report);
  gfCrossSetValueIndexes(report, work);
  // The name table may exist again by now, so it is dropped a second time; one filled before the
  // generation would not match the new objects.
  if (report->objectNames != nullptr) {
    shHashDestroy(report->objectNames);
    report->objectNames = nullptr;
  }
  // Cleared only after a successful build; the early returns leave the rebuild request standing.
  report->crosstabFlags &= static_cast<uint16_t>(~CROSSFLAG_REBUILD);
  tblComputePageAggregates(report);
  work->definition->aggregatesBefore = 0;
  // The range now covers the aggregates of the generated objects, replacing the one
  // gfCrosstabCalcData set for the value expressions.
  work->definition->aggregatesAfter = report->objectAggregates != nullptr ? report->objectAggregates->count : 0;
  gfDdgfRetrieveChildren(report, nullptr);
  return 0;
}
