// The value type an edit mask takes for a column of a given data type, so
// that masks on columns format and parse the values the column stores.
#pragma once

#include <cstdint>

// The mask value type (EM_TYPE_) of column data type `dataType`: numbers
// of every kind as doubles, dates, times, datetimes and decimals as
// themselves, everything else as strings.
uint16_t emValueTypeOfColumn(uint8_t dataType);
