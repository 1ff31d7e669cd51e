// The device context of the default printer that the system settings name.
#pragma once

#include "platform/win_types.h"

// A device context for the "device" entry of the [windows] settings,
// "device name,driver,port"; 0 when the entry is missing or incomplete or
// the printer cannot be opened. The caller deletes it.
HDC bgrDefaultPrinterDC();
