// Loading a report file's saved data into a report: the OLE objects' saved
// data, the rows of "data" with the storages its children read, and the rows
// of a nested child.
#pragma once

#include <cstdint>

#include "platform/ole/ole_interfaces.h"
#include "platform/win_types.h"

struct ReportObject;

// Reads the saved data of every ole object of `report` with an OLE number
// from its stream in `oleStorage` ("ole_%d", or "ole_%d_%d" for child
// definition `childNumber`; -1 for the report itself): a 32-bit length L
// and L bytes. Those bytes name an OLE object to create, so they replace the
// object's saved data (the old piece freed) only when the untrusted-content
// policy allows OLE objects from content and all L bytes arrived; otherwise
// the object keeps what it had.
void gfLoadOleObjectStream(ReportObject* report, IStorage* oleStorage, int32_t childNumber);

// gfLoadOleObjectStream on the "olestg" of `root`, for a report that has
// ole objects; nothing when the file has no "olestg".
void rfLoadOleObjects(ReportObject* report, IStorage* root, int32_t childNumber);

// Loads the rows of the file's "data" into `report` (reset first unless it
// is load-only), with its OLE data and, while the load lasts, the file and
// its "gfstg" shared through the report's ChildObjectSource; then, unless
// load-only, sorts and filters the rows and refreshes aggregates, groups,
// layout, the visible rows and scroll bars of a shown report, graphs,
// sharing views and the window. 0, -5 (no report or file name), -8 (no file, no "data", or bad
// row data; rows read before the failure stay).
int rfLoadReportData(const char* fileName, ReportObject* report);

// The same for the control of `window`.
int gfLoadReportData(const char* fileName, HWND window);

// Loads a nested child's rows from its "datanest_" stream of `storage`
// (parentRow is 0-based; objectPath and rowPath, pieces of the child's pool
// or null, are freed here), found under its name or with the "_" after the
// eighth character removed: 0, or -8 when missing or bad. The child is
// refreshed afterwards whatever the result.
int gfLoadNestedData(IStorage* storage, ReportObject* child, char* objectPath, char* rowPath, int16_t bandCode,
                     int32_t parentRow);

// What rfLoadReportData does after the rows of a report that is not
// load-only arrived, for rows a control received on their own: sorted and
// filtered, values, groups and layout refreshed, and shown.
void rfRefreshLoadedRows(ReportObject* report);
