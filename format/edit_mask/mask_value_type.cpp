// Column data types to mask value types.
#include "format/edit_mask/mask_value_type.h"

#include "format/edit_mask/mask_record.h"
#include "model/records/table_record.h"

// Translates a stored column type into the mask type whose checks and formatting will apply; four
// number types share one result, and the default keeps unlisted types usable as strings.
uint16_t emValueTypeOfColumn(uint8_t dataType) {
  switch (dataType) {
    case DATATYPE_NUMBER:
    case DATATYPE_REAL:
    case DATATYPE_LONG:
    case DATATYPE_ULONG: return EM_TYPE_NUMBER;
    case DATATYPE_DATETIME: return EM_TYPE_DATETIME;
    case DATATYPE_DATE: return EM_TYPE_DATE;
    case DATATYPE_TIME: return EM_TYPE_TIME;
    case DATATYPE_DECIMAL: return EM_TYPE_DECIMAL;
    default: return EM_TYPE_STRING;
  }
}
