// Report mode: the start and stop routines of an instance whose page shows a
// report with the engine of this library. The start builds the report from
// the first file received, or from an entry of the received libraries, and
// shows it in a ztgfg60 child that fills the browser's window; the stop
// destroys that child, and the report with it. Only the library that
// carries the engine links this module; it installs the routines at start-up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugin/runtime_interface.h"

// The longest report file or object name the start takes; a longer one is
// refused, never cut.
constexpr std::size_t NP_REPORT_NAME_LIMIT = 255;

// The start routine, with the arguments of every start routine. It uses the
// library list, the number of files received, the width and height, the
// parent window, the object name and the child window only, and writes
// neither the session nor the two run-time values. With an object name the
// report is that entry of the received libraries and has no saved rows;
// otherwise it is the first received file, opened as a report file, whose
// saved rows are then loaded into the window. The window is a child of the
// parent at (0, 0) with the given size, shown without being activated, and
// its handle goes to `childWindow`. Rows that do not load leave the report
// without rows and are reported in a box owned by the parent window; the
// report is shown all the same. 0 when the report is shown; -2 and nothing
// shown when there is no report or no window: a file that does not open as a
// report file (missing, cut short, not a report file) or an entry the
// libraries lack is reported in a box owned by the parent window, a name
// longer than NP_REPORT_NAME_LIMIT and a window that cannot be made are not.
int32_t gfPluginOpenReport(HINSTANCE instance, const char* applicationName, char** libraryList,
                           uint16_t filesReceived, uint16_t windowFlag, uint16_t width, uint16_t height,
                           uint16_t zero16, uint32_t zero32, HWND parentWindow, const char* objectName,
                           const char* commandParameter, int32_t* firstValue, void** session, int32_t* secondValue,
                           HWND* childWindow, IHostContext* hostContext);

extern "C" {
// The stop routine: destroys the window `childWindow` holds (the control
// frees its report) and sets the handle to 0; a null pointer or a handle of
// 0 is left alone. Always 0.
int32_t GF_PLUGINSTOP(void** session, int32_t* firstValue, int32_t* secondValue, HWND* childWindow);
}
