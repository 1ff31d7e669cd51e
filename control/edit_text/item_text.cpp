// The least form of the current item's edit text.
#include "control/edit_text/item_text.h"

#include <cstring>

#include "control/api_rows_least.h"
#include "control/helpers/message_readers.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr int kLongestItemText = 512;

}  // namespace

char* gfEditItemText(ReportObject* control) {
  const TableRecord* table = control->table;
  const ColumnObject* column = gfCtlCurrentColumn(table);
  if (column == nullptr || table->currentRow < 0 || table->currentRow >= table->primary.count) return nullptr;
  char text[kLongestItemText] = "";
  const int32_t row = table->currentRow + column->rowInDetail + 1;
  if (gfReportItemString(control, row, column->columnId, text, sizeof text) < 0) text[0] = '\0';
  return shStrDup(control->heap, text, control->allocTag);
}
