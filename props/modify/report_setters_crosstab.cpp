// The crosstab properties in Modify and the saved crosstab data texts. A
// crosstab cannot be redefined through Modify: the columns, rows and values
// lists and the dynamic flag are refused, and the crosstab, its source
// report and the call's context stay as they were, so that nothing later in
// the call reaches a report the redefinition would have replaced.
#include <string>

#include "model/records/object_record.h"
#include "model/records/report_object.h"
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

int gfModCrosstabLists(ModifyContext* context, const char* text, int16_t) {
  ReportObject* report = context->crosstabReport != nullptr ? context->crosstabReport : context->report;
  if (definitionOf(report) == nullptr || text[0] == '\0') return 1;
  // The crosstab is generated from its source rows, which it does not keep,
  // so a new definition has nothing to be generated from.
  return 1;
}

int gfModCrosstabDynamic(ModifyContext*) { return 1; }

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
