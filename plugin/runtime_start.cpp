// The start decision, the start and stop calls and the refusal boxes.
#include "plugin/runtime_start.h"

#include <cstring>

#include "platform/kernel/module_table.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/windows/window.h"
#include "plugin/host_context.h"
#include "plugin/library_entry.h"
#include "plugin/library_variant.h"
#include "plugin/plugin_instance.h"
#include "plugin/plugin_strings.h"

namespace {

constexpr int kMessageBufferSize = 256;
constexpr const char* kRefusalCaption = "Zanthor";

NpReportModeRoutines gReportModeRoutines;

// The message a refusal code shows.
UINT refusalMessage(int32_t code) {
  return code == NP_ERR_RUNTIME_NOT_LOADED ? NP_STR_RUNTIME_NOT_LOADED : NP_STR_ROUTINES_MISSING;
}

// String 1 followed by string `messageId` (both moved to the library's ids)
// in one 256-byte buffer, in a task-modal box owned by the browser's window.
void showRefusal(const ZTNETSCAPEPLUGIN* record, UINT messageId) {
  char text[kMessageBufferSize] = "";
  UINT base = npLibraryVariant().messageBase;
  int used = LoadString(npModuleInstance(), base + NP_STR_ERROR_LOADING, text, kMessageBufferSize);
  LoadString(npModuleInstance(), base + messageId, text + used, kMessageBufferSize - used);
  MessageBox(record->parentWindow, text, kRefusalCaption, MB_TASKMODAL | MB_OK);
}

// Loads the run-time library and takes the HostContext once. 0, or
// NP_ERR_RUNTIME_NOT_LOADED.
int32_t loadRuntime(ZTNETSCAPEPLUGIN* record) {
  if (!record->hostContext) {
    record->hostContext = new HostContext(record);
    record->hostContext->AddRef();
  }
  if (record->runtimeModule != 0) return 0;
  std::string path = npRuntimeLibraryPath();
  HINSTANCE module = path == NP_RUNTIME_LIBRARY ? 0 : LoadLibrary(path.c_str());
  if (module < NP_FIRST_GOOD_MODULE) {
    record->runtimeModule = 0;
    record->hostContext->Release();
    record->hostContext = nullptr;
    return NP_ERR_RUNTIME_NOT_LOADED;
  }
  record->runtimeModule = module;
  return 0;
}

// Chooses the mode's routines. 0, or NP_ERR_ROUTINES_MISSING with the
// library freed.
int32_t chooseRoutines(ZTNETSCAPEPLUGIN* record) {
  if (record->reportMode) {
    record->startRoutine = gReportModeRoutines.start;
    record->stopRoutine = gReportModeRoutines.stop;
  } else {
    record->startRoutine = npRuntimeRoutine<PluginStartRoutine>(record->runtimeModule, NP_RUNTIME_START);
    record->stopRoutine = npRuntimeRoutine<PluginStopRoutine>(record->runtimeModule, NP_RUNTIME_STOP);
  }
  if (record->startRoutine && record->stopRoutine) return 0;
  if (record->runtimeModule != 0) FreeLibrary(record->runtimeModule);
  record->runtimeModule = 0;
  record->startRoutine = nullptr;
  record->stopRoutine = nullptr;
  return NP_ERR_ROUTINES_MISSING;
}

// A start that comes after content was shown (a report-mode stream after the
// start) replaces that content: it is stopped and its window destroyed first,
// so that no window is left without an owner.
void stopShownContent(ZTNETSCAPEPLUGIN* record) {
  if (record->childWindow == 0) return;
  record->stopRoutine(&record->session, &record->firstValue, &record->secondValue, &record->childWindow);
  if (record->childWindow != 0 && IsWindow(record->childWindow)) DestroyWindow(record->childWindow);
  record->childWindow = 0;
}

}  // namespace

NpReportModeRoutines& npReportModeRoutines() { return gReportModeRoutines; }

std::string npRuntimeLibraryPath() {
  char file[kMessageBufferSize] = "";
  GetModuleFileName(npModuleInstance(), file, sizeof file);
  std::string directory = file;
  std::size_t end = directory.find_last_of("\\/");
  directory = end == std::string::npos ? std::string() : directory.substr(0, end + 1);
  return directory + NP_RUNTIME_LIBRARY;
}

int32_t npStartRuntime(ZTNETSCAPEPLUGIN* record) {
  if (record->session || record->filesAwaited > 0) return 0;
  if (record->versionMismatch) {
    showRefusal(record, NP_STR_VERSION_MISMATCH);
    return 0;
  }
  int32_t refused = record->reportMode ? 0 : loadRuntime(record);
  if (refused == 0) refused = chooseRoutines(record);
  if (refused != 0) {
    showRefusal(record, refusalMessage(refused));
    return 0;
  }
  stopShownContent(record);
  record->CallStart();
  return 0;
}

void ZTNETSCAPEPLUGIN::CallStart() {
  if (!startRoutine) return;
  startRoutine(npModuleInstance(), applicationName, libraryList, filesReceived, windowFlag, width, height, 0, 0,
               parentWindow, objectName, commandParameter ? commandParameter : "", &firstValue, &session,
               &secondValue, &childWindow, hostContext);
  if (session && npLibraryVariant().marksSession) {
    int32_t mark = NP_SESSION_MARK_VALUE;
    std::memcpy(static_cast<unsigned char*>(session) + NP_SESSION_MARK, &mark, sizeof mark);
  }
}

int32_t npStopRuntime(ZTNETSCAPEPLUGIN* record) {
  int32_t result = -1;
  if (record->stopRoutine) {
    result = record->stopRoutine(&record->session, &record->firstValue, &record->secondValue, &record->childWindow);
  }
  record->startRoutine = nullptr;
  record->stopRoutine = nullptr;
  if (record->runtimeModule != 0) {
    FreeLibrary(record->runtimeModule);
    record->runtimeModule = 0;
  }
  if (record->hostContext) {
    record->hostContext->Release();
    record->hostContext = nullptr;
  }
  return result;
}
