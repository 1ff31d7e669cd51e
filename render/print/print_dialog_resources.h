// The print dialogs' templates in the engine library: 3502 "Print" and 1001
// "Printer Setup", with the ids of their controls. They are compiled in and
// made known to the dialog manager under the library's instance the first
// time a dialog asks for them.
#pragma once

#include "platform/win_types.h"

constexpr int GF_DLG_PRINT = 3502;
constexpr int GF_DLG_PRINT_SETUP = 1001;

// Controls of "Print".
constexpr int GF_IDC_PRINTER_TEXT = 3110;
constexpr int GF_IDC_COPIES = 3111;
constexpr int GF_IDC_RANGE_ALL = 3112;
constexpr int GF_IDC_RANGE_CURRENT = 3113;
constexpr int GF_IDC_RANGE_PAGES = 3114;
constexpr int GF_IDC_PAGES = 3115;
constexpr int GF_IDC_PAGES_INCLUDE = 3116;
constexpr int GF_IDC_PRINTER_SETUP = 3117;
constexpr int GF_IDC_PRINT_TO_FILE = 3119;
constexpr int GF_IDC_COLLATE = 3120;

// Controls of "Printer Setup".
constexpr int GF_IDC_PRINTER_LIST = 100;
constexpr int GF_IDC_DRIVER_SETUP = 101;

// The library's instance, with both templates registered for it.
HINSTANCE gfPrintDialogInstance();
