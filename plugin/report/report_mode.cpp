// The report-mode start and stop: the report from a file or a library entry,
// its control window in the browser's window, the saved rows, and the end.
#include "plugin/report/report_mode.h"

#include <cstring>
#include <string>

#include "control/window/control_create.h"
#include "files/report_file/report_data_load.h"
#include "files/report_file/report_file_open.h"
#include "model/records/report_object.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/windows/window.h"

namespace {

constexpr DWORD kReportWindowStyle = 0x56B00003;
constexpr const char* kReportWindowClass = "ztgfg60";
constexpr const char* kLoadFailureCaption = "Gridform";

// A copy of `name` in `buffer` (NP_REPORT_NAME_LIMIT characters and the
// terminator); false, `buffer` untouched, for a null or longer name.
bool copyName(char (&buffer)[NP_REPORT_NAME_LIMIT + 1], const char* name) {
  if (name == nullptr) return false;
  const std::size_t length = strnlen(name, sizeof buffer);
  if (length > NP_REPORT_NAME_LIMIT) return false;
  std::memcpy(buffer, name, length + 1);
  return true;
}

// The file's last path component, as the user knows the file.
const char* baseName(const char* fileName) {
  const char* name = fileName;
  for (const char* at = fileName; *at != '\0'; ++at) {
    if (*at == '/' || *at == '\\') name = at + 1;
  }
  return name;
}

// Tells the user, in a box the host's log records, why no report is shown:
// the file that did not open as a report file (missing, cut short or
// otherwise damaged) or the entry the libraries lack.
void reportNotOpened(HWND owner, const char* name, bool fromFile) {
  const std::string text = fromFile ? std::string("The report file ") + baseName(name) +
                                          " could not be read: it is missing, damaged or not a report file."
                                    : std::string("The report ") + name + " is not in the libraries received.";
  MessageBox(owner, text.c_str(), kLoadFailureCaption, MB_TASKMODAL | MB_OK | MB_ICONEXCLAMATION);
}

// Tells the user that the report is shown without the rows its file saved.
void reportRowsNotLoaded(HWND owner, const char* fileName) {
  const std::string text = std::string("The rows saved in ") + baseName(fileName) + " could not be loaded.";
  MessageBox(owner, text.c_str(), kLoadFailureCaption, MB_TASKMODAL | MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

int32_t gfPluginOpenReport(HINSTANCE instance, const char*, char** libraryList, uint16_t filesReceived, uint16_t,
                           uint16_t width, uint16_t height, uint16_t, uint32_t, HWND parentWindow,
                           const char* objectName, const char*, int32_t*, void**, int32_t*, HWND* childWindow,
                           IHostContext*) {
  if (childWindow == nullptr || libraryList == nullptr || filesReceived == 0) return -2;
  char name[NP_REPORT_NAME_LIMIT + 1];
  const bool fromFile = objectName == nullptr;
  if (!copyName(name, fromFile ? libraryList[0] : objectName)) return -2;
  ReportObject* report =
      fromFile ? gfOpenReportFile(name, nullptr)
               : gfCreateObjectFromLibrary(libraryList, static_cast<int16_t>(filesReceived), name, nullptr);
  if (report == nullptr) {
    reportNotOpened(parentWindow, name, fromFile);
    return -2;
  }
  // Everything the browser hands over came from the page.
  report->untrustedContent = 1;

  HWND window = gfCreateControlWindow(kReportWindowClass, "", kReportWindowStyle, 0, 0, width, height, parentWindow,
                                      0, instance, report);
  if (window == 0) {
    // A window the system refused never took the report.
    gfCtlDestroyObject(report);
    return -2;
  }
  *childWindow = window;
  const bool rowsLoaded = !fromFile || gfLoadReportData(name, window) == 0;
  SetWindowPos(window, 0, 0, 0, width, height, SWP_NOACTIVATE);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  if (!rowsLoaded) reportRowsNotLoaded(parentWindow, name);
  return 0;
}

int32_t GF_PLUGINSTOP(void**, int32_t*, int32_t*, HWND* childWindow) {
  if (childWindow == nullptr || *childWindow == 0) return 0;
  DestroyWindow(*childWindow);
  *childWindow = 0;
  return 0;
}
