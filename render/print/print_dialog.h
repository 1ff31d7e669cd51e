// The print dialog ("Print") and the printer-setup dialog ("Printer
// Setup"). The print dialog turns every choice (copies, collation, the page
// range, even or odd pages, print to file) into Modify requests on the
// report's print properties, leaving the report's modified state as it
// was, so that the print job finds everything in the report's settings.
// Printer setup lists the printers of WIN.INI [devices], runs the chosen
// driver's own setup dialog and writes the choice to WIN.INI [windows]
// device, the platform's own settings file.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// What the print dialog works on, handed to it as its creation parameter.
struct PrintDialogState {
  ReportObject* report;
  HWND window;  // the control window of the report
  int16_t preview;
  int16_t printToFile;
};

// Runs the print dialog for the report of control window `window`; with
// "Print to File" checked asks for the file and sets print.filename to it.
// 1 when the person chose OK (and a file when asked for one), else 0.
int gfPrintDialog(ReportObject* report, HWND window);

// The print dialog's procedure and the step of its OK button, which
// applies the dialog's choices and returns 1.
BOOL gfPrintDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
int gfPrintDialogApply(HWND dialog, PrintDialogState* state);

// Applies `text` to the report of `window` with gfModify and puts
// gridform.syntax.modified back to what it was before.
void gfPrintModifyKeepingState(HWND window, const char* text);

// Runs the printer-setup dialog; `parameter` is handed on unused. 0.
int gfPrintSetupDialog(HWND owner, LPARAM parameter);
BOOL gfPrintSetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Splits a printer list item "device on port" at its last " on " (device
// names may hold the words themselves): the device and the port (empty
// without " on ").
void gfPrintSplitDeviceItem(const char* item, char* device, int deviceSize, char* port, int portSize);
