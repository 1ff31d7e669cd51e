// The setup dialog of the printer driver GFPRINT, which ExtDeviceMode with
// DM_IN_PROMPT and DeviceMode show: orientation, paper, copies and colour.
// Like every modal dialog it waits for the responder; unanswered, it is
// cancelled.
#pragma once

#include "platform/gdi/printer.h"

// The dialog's controls.
constexpr int PRINTER_SETUP_PORTRAIT = 101;
constexpr int PRINTER_SETUP_LANDSCAPE = 102;
constexpr int PRINTER_SETUP_LETTER = 103;
constexpr int PRINTER_SETUP_LEGAL = 104;
constexpr int PRINTER_SETUP_A4 = 105;
constexpr int PRINTER_SETUP_COPIES = 106;
constexpr int PRINTER_SETUP_COLOR = 107;

// Shows the dialog, modal to `owner` (may be 0), starting from `setup`.
// Returns IDOK with `choices` holding what was chosen as DEVMODE fields
// (orientation, paper size, copies, colour), or IDCANCEL with `choices`
// untouched.
int printerSetupDialog(HWND owner, const PrinterSetup& setup, DEVMODE& choices);
