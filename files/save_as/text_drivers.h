// The delimited-text Save-As drivers: tab-separated text in a file, CSV in a
// file (quoted as RFC 4180 has it, so that every CSV reader finds the same
// fields), and tab-separated text placed on the clipboard as CF_TEXT.
#pragma once

#include "files/save_as/export_writer.h"

extern const SaveAsDriver gfExportText;       // type 2
extern const SaveAsDriver gfExportCsv;        // type 3
extern const SaveAsDriver gfExportClipboard;  // type 11
