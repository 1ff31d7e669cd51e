// Value blocks of stored rows by column type.
#include "files/object_image/image_kinds.h"

#include "model/records/table_record.h"

// Fixed block sizes per column type; text also yields 0, so callers ask imageValueIsText before
// taking 0 as no value.
uint32_t imageValueSize(uint8_t type) {
  switch (type) {
    case DATATYPE_NUMBER: return 8;
    case DATATYPE_DATETIME:
    case DATATYPE_DATE:
    case DATATYPE_TIME: return 12;
    // The writer fills only the first 14 bytes with the DEC; the last two stay zero.
    case DATATYPE_DECIMAL: return 16;
    case DATATYPE_REAL:
    case DATATYPE_LONG:
    case DATATYPE_ULONG: return 4;
    default: return 0;
  }
}

bool imageValueIsText(uint8_t type) { return type == DATATYPE_CHAR || type == DATATYPE_TIMESTAMP; }
