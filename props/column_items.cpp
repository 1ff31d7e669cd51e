// The column-number item of Describe, #n.attribute, handed to the reader of
// column attributes with the object that shows column n, if any.
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "props/describe_context.h"
#include "props/describe_readers.h"
#include "props/item_names.h"

int gfDescColumnByNumber(DescribeContext* context, int* result) {
  int16_t number = 0;
  char attribute[kItemNameMax + 1];
  if (gfPropColumnNumberItem(context->lexer, context->report->table, &number, attribute) == 0) return 0;
  *result = 1;
  if (number < 1) return 1;
  context->object = context->report->table->columns[number].object;
  context->columnNumber = number;
  *result = gfDescColumn(context, context->object, attribute, number);
  return 1;
}
