// Loading the rows of a named row stream of a report file into a control.
#pragma once

#include "platform/ole/ole_interfaces.h"
#include "platform/win_types.h"

struct ReportObject;

// Opens the row stream `name` of `storage`, or, when it is missing, the
// same name with every "_" after its eighth character removed (a copy: the
// caller's text is never changed). Null when neither exists or the name is
// too long for an element name.
IStream* rfOpenRowStream(IStorage* storage, const char* name);

// Reads the row stream `streamName` of the file's root into `report`:
// 0, -5 (no report with a table, no file or stream name), -8 (the file or
// the stream cannot be opened, or bad row data).
int rfLoadReportStream(const char* fileName, ReportObject* report, const char* streamName);

// The same for the control of `window`.
int gfLoadDataStream(const char* fileName, HWND window, const char* streamName);
