// The status texts of long operations (crosstab building, Modify) that a
// host may ask to hear through GFN_PROGRESS.
#pragma once

#include "platform/win_types.h"

struct ReportObject;

// When the host asked for progress (mask bit GFMASK_PROGRESS): replaces the
// status text the control keeps with string `messageId` and sends it as
// argument 1 of GFN_PROGRESS. Nothing otherwise.
void gfLayoutNotifyProgress(ReportObject* report, UINT messageId);
