// The print job's strings of the engine module's string table.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned GF_MSG_PRINT_PROGRESS = 14132;        // "Preparing page %ld of %ld."
constexpr unsigned GF_MSG_PRINT_TITLE = 14133;           // "Print: %s on %s"
constexpr unsigned GF_MSG_PRINT_PROGRESS_COPY = 14148;   // "... Copy %ld."
constexpr unsigned GF_MSG_PRINT_LOST = 14190;            // the document could not be written to port %s

// The print dialogs' strings.
constexpr unsigned GF_STR_PAGES_ALL = 5430;          // "All Pages in Range"
constexpr unsigned GF_STR_PAGES_ODD = 5431;          // "Odd Pages"
constexpr unsigned GF_STR_PAGES_EVEN = 5432;         // "Even Pages"
constexpr unsigned GF_STR_PRINT_TO_FILE = 5433;      // "Print to File"
constexpr unsigned GF_STR_PRINT_FILE_FILTER = 5438;  // "Print (*.prn)\t*.prn\t"
constexpr unsigned GF_STR_DEVICE_ON_PORT = 900;      // " on "
constexpr unsigned GF_STR_DEVICES_SECTION = 901;     // "devices"
constexpr unsigned GF_STR_DRIVER_SUFFIX = 902;       // ".DRV"
constexpr unsigned GF_STR_WINDOWS_SECTION = 903;     // "windows"
constexpr unsigned GF_STR_DEVICE_KEY = 904;          // "device"
constexpr unsigned GF_STR_DEVICEMODE_ENTRY = 905;    // "DEVICEMODE"

// The id of the abort dialog's progress text.
constexpr int GF_ID_PRINT_PROGRESS = 14132;

extern const StringResource printStringTable[];
extern const std::size_t printStringTableCount;
