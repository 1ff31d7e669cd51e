// The crosstab properties in Modify and the saved crosstab data texts. A
// crosstab cannot be redefined through Modify: a new columns, rows or
// values list is checked in the template and then refused by the apply
// step, which gives the template up (it is made again at the next build);
// the dynamic flag is refused the same way. The definition, the table and
// the objects stay as they were, and the template is destroyed only when
// the call is over, so that nothing later in the call reaches it.
#include <string>

#include "composite/crosstab/crosstab_calc.h"
#include "composite/crosstab/crosstab_remap.h"
#include "expr/tree/expr_tree.h"
#include "model/records/report_object.h"

#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "model/statements/table_statement.h"
#include "model/syntax/keyword_ids.h"
#include "props/modify/report_setter_families.h"
#include "props/modify/report_setter_support.h"
#include "props/modify/report_setters.h"
#include "props/modify_context.h"
#include "render/band_lookup.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

CrosstabDefinition* definitionOf(ReportObject* report) {
  return report != nullptr ? objectAs<CrosstabDefinition>(gfLayoutFindCrosstabObject(report)) : nullptr;
}

const char* listText(const CompiledExpr* list) { return list != nullptr ? list->text : nullptr; }

// CROSSTAB.STATICMODE: on the crosstab report; the statements after it are
// not run.
int setStaticMode(ModifyContext* context) {
  bool on = false;
  if (modReadBoolean(context, &on) == 0) return 1;
  context->crosstabCarryOver = 1;
  ReportObject* crosstab = context->crosstabReport;
  if (crosstab == nullptr) {
    crosstab = context->report;
    if (crosstab->crosstabReport == nullptr) return 1;
  }
  modSetBits(&crosstab->modeFlags, MODE_STATIC_CROSSTAB, on);
  context->stopStatements = 1;
  return 0;
}

int setSourceNames(ModifyContext* context) {
  CrosstabDefinition* definition = definitionOf(context->report);
  if (definition == nullptr) return 1;
  const char* text = modReadString(context);
  if (text == nullptr) return 1;
  modReplaceText(context->report, &definition->sourceNames, text);
  if (CrosstabDefinition* generated = definitionOf(context->crosstabReport)) {
    modReplaceText(context->crosstabReport, &generated->sourceNames, text);
  }
  context->crosstabCarryOver = 1;
  return 0;
}

int setDynamic(ModifyContext* context) {
  bool on = false;
  if (modReadBoolean(context, &on) == 0) return 1;
  ReportObject* report = context->crosstabReport != nullptr ? context->crosstabReport : context->report;
  const CrosstabDefinition* definition = definitionOf(report);
  if (definition == nullptr) return 1;
  if (on == (definition->dynamic != 0) || !on) return 1;
  return gfModCrosstabDynamic(context);
}

}  // namespace

int modSetCrosstab(ModifyContext* context, int16_t id) {
  switch (id) {
    case KW_REPORT_CROSSTAB_STATICMODE: return setStaticMode(context);
    case KW_REPORT_CROSSTAB_SOURCENAMES: return setSourceNames(context);
    case KW_REPORT_CROSSTAB_COLUMNS:
    case KW_REPORT_CROSSTAB_ROWS:
    case KW_REPORT_CROSSTAB_VALUES: {
      const char* text = modReadString(context);
      if (text == nullptr) return 1;
      return gfModCrosstabLists(context, text, id);
    }
    case KW_REPORT_CROSSTAB_DYNAMIC:
    case KW_REPORT_CROSSTAB_IGNORENEW: return setDynamic(context);
    default: return -1;
  }
}

int gfModCrosstabLists(ModifyContext* context, const char* text, int16_t id) {
  ReportObject* crosstab = context->crosstabReport != nullptr ? context->crosstabReport : context->report;
  CrosstabDefinition* definition = definitionOf(crosstab);
  if (definition == nullptr) return 1;
  const char* lists[3] = {listText(definition->columns), listText(definition->rows), listText(definition->values)};
  lists[id == KW_REPORT_CROSSTAB_COLUMNS ? 0 : id == KW_REPORT_CROSSTAB_ROWS ? 1 : 2] = text;
  ReportObject* design = crosstab->crosstabReport;
  TableRecord* source = crosstab->crosstabSource != nullptr && crosstab->crosstabSource->table != nullptr
                            ? crosstab->crosstabSource->table
                            : design != nullptr ? design->table : nullptr;
  CrosstabRemap* pairing = gfCrossRemapDefinition(design, lists[0], lists[1], lists[2], source, crosstab);
  const int applied = pairing != nullptr ? gfCrossApplyRemap(crosstab, pairing) : GFCROSSTABDEFDYNAMIC(crosstab, nullptr);
  gfCrossFreeRemap(design, pairing);
  if (applied != 0) return 0;
  if (design != nullptr) context->dropTemplateOf = crosstab;
  return 1;
}

int gfModCrosstabDynamic(ModifyContext* context) {
  ReportObject* crosstab = context->crosstabReport != nullptr ? context->crosstabReport : context->report;
  CrosstabDefinition* definition = definitionOf(crosstab);
  if (definition == nullptr) return 1;
  const uint8_t dynamic = definition->dynamic;
  definition->dynamic = 1;
  const int applied = GFCROSSTABDEFDYNAMIC(crosstab, nullptr);
  if (applied != 0) return 0;
  definition->dynamic = dynamic;
  return 1;
}

int gfModCrosstabDataText(ModifyContext* context, int32_t n) {
  if (n < 0 || n >= kCrosstabDataMax) return 1;
  ReportObject* report = context->report;
  TableRecord* table = report->table;
  if (table == nullptr) return 1;
  const char* text = modReadString(context);
  if (text == nullptr) return 1;
  const uint16_t before = table->crosstabData != nullptr ? table->crosstabData->count : 0;
  CrosstabData* data = gfSynCrosstabData(&context->compile, n, table->crosstabData, text);
  if (data == nullptr) return 1;
  // A text inside the list leaves the texts after it; added ones are empty.
  if (n + 1 < before) data->count = before;
  for (uint16_t index = 0; index < data->count; ++index) {
    if (data->chunks[index] == nullptr) data->chunks[index] = shStrDup(report->heap, "", report->allocTag);
  }
  table->crosstabData = data;
  return 0;
}
