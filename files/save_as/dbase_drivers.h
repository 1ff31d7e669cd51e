// The dBASE II and dBASE III table Save-As drivers. Column headers are not
// used. Numeric fields carry their numbers with "." as the decimal point,
// and their declared decimal places are those the values written needed.
#pragma once

#include "files/save_as/export_writer.h"
#include "platform/kernel/clock.h"

extern const SaveAsDriver gfExportDbase2;  // type 8
extern const SaveAsDriver gfExportDbase3;  // type 9

// Writes `date` as the three bytes of a dBASE III header: year - 1900,
// month, day. 1, or 0 when the write failed.
int gfDbaseWriteDate(ExportWriter* writer, const LocalTime& date);
