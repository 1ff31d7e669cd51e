// The default printer, as WIN.INI [windows] device= names it.
#pragma once

#include "platform/win_types.h"

// The length of the device= value kept in a caller's buffer, without its NUL.
constexpr int SH_PRINTER_NAME_LENGTH = 80;

// A DC of the default printer (device, driver and port of device=), or 0
// when WIN.INI names none or its driver makes no DC. With `deviceValue`
// (SH_PRINTER_NAME_LENGTH + 1 bytes) the whole device= value is copied there.
HDC shPrinterDC(char* deviceValue);
