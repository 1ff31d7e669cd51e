// Masked cell texts: a windowless edit-mask record set to the column's mask
// formats the stored value, everything it allocates under a tag of its own
// that is freed at the end.
#include "files/save_as/html/mask_text.h"

#include "data/row_records.h"
#include "expr/eval/attribute_eval.h"
#include "files/save_as/save_as.h"
#include "format/edit_mask/mask_format.h"
#include "format/edit_mask/mask_record.h"
#include "format/edit_mask/mask_set.h"
#include "format/edit_mask/mask_value_type.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/memory/pool_heap.h"

void gfExportMaskText(ReportObject* report, ColumnObject* column, int32_t row, char* buffer, int size) {
  buffer[0] = '\0';
  const TableRecord* table = report->table;
  const uint8_t type = table->columns[column->columnId].type;
  PlainMaskText window;
  EditMaskRecord record;
  record.pool = report->heap;
  record.ownerTag = shPoolNewTag(report->heap);
  record.windowText = &window;
  emSetMask(&record, gfEvalString(report, column->editMask->mask), emValueTypeOfColumn(type));
  double number = 0;
  MaskDisplay* display =
      emFormatValue(&record, gfExportedValue(type, rowSlot(table->primary.rows[row], column->columnId), &number));
  if (display != nullptr && display->text != nullptr) lstrcpyn(buffer, display->text, size);
  emFreeDisplay(&record, display);
  shPoolFreeTag(report->heap, record.ownerTag);
}
