// The shared reader steps of the item getters.
#include "control/api/item_read.h"

#include "control/api/api_codes.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "data/sharing/share_access.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

// Each readable type fits its own kind and AnyButBlob. Timestamps count as text. Any type not
// listed, blobs included, fits no kind, so a new column type must be added here before getters or
// setters accept it.
bool gfApiItemTypeFits(ItemKind kind, uint8_t type) {
  switch (type) {
    case DATATYPE_CHAR:
    case DATATYPE_TIMESTAMP: return kind == ItemKind::Text || kind == ItemKind::AnyButBlob;
    case DATATYPE_NUMBER:
    case DATATYPE_DECIMAL:
    case DATATYPE_REAL:
    case DATATYPE_LONG:
    case DATATYPE_ULONG: return kind == ItemKind::Number || kind == ItemKind::AnyButBlob;
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME: return kind == ItemKind::DateTime || kind == ItemKind::AnyButBlob;
    default: return false;
  }
}

ItemRead::ItemRead(HWND window, int32_t row, int16_t column, int16_t bufferNumber, int16_t original,
                   bool outputGiven, ItemKind kind, bool blobIsColumnError)
    : call_(window) {
  // Each early return below leaves hook_ at 0, so the destructor then makes no hook call.
  status_ = call_.status();
  if (status_ != 0) return;
  if (!outputGiven || call_.table() == nullptr) {
    status_ = GF_API_BAD_ARGUMENT;
    return;
  }
  // Query mode is left before the buffer is looked up, so that the row count and rows checked
  // below are the real ones. Since query_ is declared after call_, it is destroyed first, while
  // the control is still entered.
  query_.emplace(call_.report());
  TableRecord* table = call_.report()->table;
  const RowBuffer* buffer = tblBufferByNumber(table, bufferNumber);
  if (buffer == nullptr) {
    status_ = GF_API_BAD_ARGUMENT;
    return;
  }
  if (row < 1 || row > buffer->count) {
    status_ = GF_API_BAD_ROW;
    return;
  }
  row_ = row - 1;
  column_ = column;
  if (column >= GF_API_FIRST_COMPUTE_ID) {
    computed_ = true;
    return;
  }
  if (column < 1 || column >= table->slotCount) {
    status_ = GF_API_BAD_COLUMN;
    return;
  }
  type_ = table->columns[column].type;
  if (!gfApiItemTypeFits(kind, type_)) {
    status_ = blobIsColumnError && rowTypeHoldsItem(type_) ? GF_API_BAD_COLUMN : GF_API_WRONG_TYPE;
    return;
  }
  RowRecord* record = buffer->rows[row_];
  const RowStatus* rowStatus = record->status;
  void* value = rowSlot(record, column);
  // Without saved originals, or with this column marked ROW_ORIGINAL_NOT_SAVED, the current value
  // is also the original one and stays picked.
  if (original != 0 && rowStatus->originals != nullptr && rowStatus->originals[column] != ROW_ORIGINAL_NOT_SAVED) {
    value = rowStatus->originals[column];
  }
  // The hook is remembered so that the destructor pairs the same hook with the value it returned.
  hook_ = table->valueHook;
  value_ = hook_ != 0 ? gfShareValueIn(call_.report(), column, hook_, value) : value;
}

ItemRead::~ItemRead() {
  if (hook_ != 0) gfShareValueOut(call_.report(), column_, hook_, value_);
}
