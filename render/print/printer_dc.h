// The printer a report prints on: the default printer WIN.INI names, the
// DEVMODE its driver fills from the report's print settings, the printer
// DC made from both, and the print-job block through which a caller hands
// in a DC of its own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/win_types.h"

struct ReportObject;

// Reads the whole of [windows] device= into `buffer`, so that a long port
// path is never cut, and splits it at commas, runs of commas counting as one
// and leading ones skipped, into the device, driver and port, which point
// into the buffer while it is left alone. Returns 1 when all three are
// there, else 0.
int gfPrintGetDefaultPrinter(char** driver, char** device, char** port, std::string* buffer);

// 1 when a DC can be made for the default printer (made without a DEVMODE
// and deleted again), else 0.
int gfPrintHasDefaultPrinter();

// The printer DC for a job of `report`: the default printer, its port
// replaced by the report's print file when that may be written (see
// gfPrintFileNameAllowed), with a DEVMODE of the report's settings when any
// asks for one (or when the driver is to prompt and `allowPrompt` is set);
// without one when none is needed or the driver gives none. Keeps pool
// copies of the driver, device and port in the report's job names (freed by
// gfPrintFreeJobNames). 0 without a default printer or when no DC is made.
HDC gfPrinterDC(ReportObject* report, int allowPrompt);

// The DEVMODE the printer driver makes from the report's print settings,
// in the report's pool (the caller frees it), or null when the driver does
// not load, has no ExtDeviceMode, no setting asks for a field and no prompt
// is wanted, the driver fails, or the user cancels its prompt.
DEVMODE* gfPrintDeviceMode(ReportObject* report, int allowPrompt);

// Frees and clears the report's copies of the printer's driver, device and
// port.
void gfPrintFreeJobNames(ReportObject* report);

// Lets print output go to `path` in this session: called by the host and by
// the print dialog when the user chose the file. A report's own
// print.filename is used only when allowed here or when it lies in a
// directory the untrusted-content policy allows.
void gfPrintAllowFileName(const char* path);
void gfPrintForgetFileNames();
bool gfPrintFileNameAllowed(const char* path);

// A print-job block: the global block a caller hands in with a DC of its
// own; its first word is the block's own handle, the second the DC.
struct PrintJobBlock {
  HGLOBAL self;
  HDC dc;
};

// A new print-job block holding `dc`; 0 when memory fails. Freed with
// GlobalFree.
HGLOBAL gfPrintNewJobBlock(HDC dc);

// The DC stored in the print-job block, 0 when `block` is -1 (0xFFFF) or
// cannot be locked.
HDC gfPrintJobDC(HGLOBAL block);
