// Column-number lookup: table columns first, then the report's named objects.
#include "control/api/column_number.h"

#include <cstring>

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/api/compute_fields.h"
#include "control/helpers/object_lookup.h"
#include "expr/compile/symbol_table.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"

// Turns a name into a number by trying table columns first and the report's named objects second,
// so a table column wins when both carry the name. A compute object is registered on the way and
// keeps the id it receives.
int16_t gfApiGetColumnNumber(HWND window, const char* name) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  if (name == nullptr) return GF_API_BAD_ARGUMENT;
  ReportObject* report = call.report();
  if (report->symbols == nullptr) gfExprBuildSymbols(report);
  char key[GF_LOOKUP_NAME_MAX + 1] = "";
  lstrcpyn(key, name, sizeof key);
  // Only the search key is lowered. The comparison below is exact, so it finds just those column
  // names stored in lower case.
  AnsiLower(key);
  if (char* tab = std::strchr(key, '\t')) *tab = '\0';
  const TableRecord* table = call.table();
  for (int16_t column = 1; table != nullptr && column < table->slotCount; ++column) {
    const char* columnName = table->columns[column].name;
    if (columnName != nullptr && std::strcmp(columnName, key) == 0) return column;
  }
  ObjectRecord* object = gfCtlFindObject(report, key);
  if (objectAs<ComputeObject>(object) != nullptr) return gfApiRegisterCompute(report, object);
  if (const auto* column = objectAs<ColumnObject>(object)) return column->columnId;
  return 0;
}
