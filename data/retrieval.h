// Retrieval entries: the engine fetches no rows from a database, so the
// retrieve message, the fetch-as-needed calls of the row view and the end of
// a pending fetch find nothing to do.
#pragma once

#include <cstdint>

struct ReportObject;

// Called by the control's retrieve message and for nested children with
// retrieval arguments. Retrieves nothing, changes nothing, returns -1.
int tblRetrieve(ReportObject* report, int16_t flag, int32_t argument);

// Asked for more rows when the view scrolls past the last row. Adds none and
// returns 0.
int tblFetchMoreRows(ReportObject* report, int16_t argument);

// Ends a pending fetch; there never is one.
void tblEndFetch(ReportObject* report);
