// The task's constant handle, its module, its remembered error mode and its
// version.
#include "platform/kernel/task.h"

#include <cstddef>

#include "platform/kernel/ansi_text.h"
#include "platform/kernel/module_table.h"

namespace {

constexpr HTASK kTheTask = 0x0100;
constexpr std::size_t kModuleNameLength = 8;
UINT errorMode = 0;

// The name is taken by value, so cutting it and upper-casing it in place leave the caller's string
// alone.
std::string moduleNameFrom(std::string name) {
  if (name.size() > kModuleNameLength) name.resize(kModuleNameLength);
  AnsiUpper(name.data());
  return name;
}

// The running program's module name: its file name without directory and
// extension.
TaskInfo programTask() {
  HMODULE program = programModule();
  char path[260] = {};
  GetModuleFileName(program, path, sizeof path);
  std::string file(path);
  std::size_t separator = file.rfind('\\');
  if (separator != std::string::npos) file.erase(0, separator + 1);
  // Cuts at the first dot, not the last, so "app.v2.exe" gives "app".
  std::size_t dot = file.find('.');
  if (dot != std::string::npos) file.erase(dot);
  // The path buffer starts zeroed, so a lookup that writes nothing gives an empty file name and
  // the task is called "TASK".
  return TaskInfo{moduleNameFrom(file.empty() ? "TASK" : file), program, program};
}

TaskInfo& task() {
  // Built on first use. A later setCurrentTaskModule assigns to this same object, so references
  // already handed out by currentTaskInfo show the new values.
  static TaskInfo info = programTask();
  return info;
}

}  // namespace

HTASK GetCurrentTask() { return kTheTask; }

const TaskInfo& currentTaskInfo() { return task(); }

void setCurrentTaskModule(const std::string& moduleName, HINSTANCE instance, HMODULE module) {
  task() = TaskInfo{moduleNameFrom(moduleName), instance, module};
}

UINT SetErrorMode(UINT mode) {
  UINT previous = errorMode;
  errorMode = mode;
  return previous;
}

// MAKELONG takes the low word first, so the result is 0x05000A03.
DWORD GetVersion() { return MAKELONG(0x0A03, 0x0500); }

FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE) { return procedure; }

void FreeProcInstance(FARPROC) {}
