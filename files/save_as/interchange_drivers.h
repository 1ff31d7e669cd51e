// The Save-As drivers of the older spreadsheet interchange formats: DIF
// (Data Interchange Format text, always with the column names as labels),
// the Lotus 1-2-3 worksheet (one driver for WKS and WK1, both written as a
// release 2 worksheet) and SYLK (Symbolic Link text). The text formats end
// their lines with CR LF and show a null number as zero; the worksheet
// leaves a null cell empty.
#pragma once

#include "files/save_as/export_writer.h"

extern const SaveAsDriver gfExportDif;   // type 7
extern const SaveAsDriver gfExportWks;   // types 5 and 6
extern const SaveAsDriver gfExportSylk;  // type 4
