// The stored size of a value by column type: what a copy of a row value
// allocates and copies.
#include "data/row_records.h"

#include <cstring>

uint32_t rowValueCopySize(uint8_t type, const void* value) {
  switch (type) {
    case DATATYPE_CHAR:
      return static_cast<uint32_t>(std::strlen(static_cast<const char*>(value))) + 1;
    case DATATYPE_NUMBER:
      return 8;
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME:
      return 12;  // a DateTimeValue
    case DATATYPE_TIMESTAMP:
      return 32;  // copied as an opaque block
    case DATATYPE_DECIMAL:
      return 16;  // a DEC in its 16-byte piece
    case DATATYPE_REAL:
    case DATATYPE_LONG:
    case DATATYPE_ULONG:
      return 4;
    default:
      return 0;
  }
}
