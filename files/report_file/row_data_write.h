// Writing rows as a row-data stream ("DAT060", laid out in
// row_data_stream.h): the stream writer itself and the writer that puts a
// control's rows into a named stream of an existing report file.
#pragma once

#include <cstdint>

#include "data/row_records.h"
#include "platform/ole/ole_interfaces.h"
#include "platform/win_types.h"

struct NestedChildList;
struct ObjectRecord;
struct ReportObject;

// Writes `rowCount` rows of `rows` (rows of the report's table) as one row
// stream into `stream`: 0, or -8 when a write falls short. A crosstab report
// writes the rows of its crosstab source instead, read back first from its
// source file (stream "data", or `crosstabStreamName` for a nested child)
// when none are in memory; those rows are freed afterwards and the report's
// own table is put back. Blob and OLE values are written as null, which is
// how the reader keeps them. Row status is written as the file carries it
// (own rows name themselves as origin) without changing the rows. With a
// `storage`, it also receives the rows of every nested child of each row
// ("datanest_" streams) and of every drop-down child of the report
// ("dataddgf_" streams); any of them that cannot be written makes the
// result -8.
int gfWriteRowData(IStream* stream, IStorage* storage, ReportObject* report, RowRecord** rows, int32_t rowCount,
                   const char* crosstabStreamName);

// Writes the rows of every child state of `list` (the nested children of
// parent row `row`, 0-based) into a "datanest_" stream of `storage` each,
// their own children's rows into the same storage. The number of states
// looked at, or -8 when a child's stream could not be made or written.
int gfSaveNestedData(IStorage* storage, NestedChildList* list, int32_t row);

// The primary rows of the control of `window` into the stream `streamName`
// (made anew) of the root of the existing file `fileName`: 0, -5 (no control
// with a table, no file or stream name) or -8 (the file or the stream cannot
// be opened or made, or the rows cannot be written).
int gfSaveDataStream(const char* fileName, HWND window, const char* streamName);

// The same for a report.
int rfSaveReportStream(const char* fileName, ReportObject* report, const char* streamName);
