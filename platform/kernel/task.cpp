// The one task of the process.
#include "platform/kernel/task.h"

#include <unistd.h>

#include <climits>

namespace {

constexpr HTASK theTask = 0x0F1D;
constexpr size_t moduleNameLength = 8;

std::string moduleNameFrom(const std::string& name) {
  std::string result;
  for (char c : name) {
    if (result.size() == moduleNameLength) break;
    result += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return result;
}

std::string programName() {
  char path[PATH_MAX] = {};
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "TASK";
  std::string file(path, static_cast<size_t>(length));
  size_t slash = file.rfind('/');
  if (slash != std::string::npos) file.erase(0, slash + 1);
  size_t dot = file.find('.');
  if (dot != std::string::npos) file.erase(dot);
  return file.empty() ? "TASK" : file;
}

TaskInfo& task() {
  static TaskInfo info{moduleNameFrom(programName()), 0, 0};
  return info;
}

}  // namespace

HTASK GetCurrentTask() { return theTask; }

const TaskInfo& currentTaskInfo() { return task(); }

void setCurrentTaskModule(const std::string& moduleName, HINSTANCE instance, HMODULE module) {
  task() = TaskInfo{moduleNameFrom(moduleName), instance, module};
}
