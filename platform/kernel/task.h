// The task: this process is the one Windows task there is. Its handle, its
// module name and instance are what GetCurrentTask and TaskFindHandle report
// and what PostAppMessage addresses; a host names its module once at start.
#pragma once

#include <string>

#include "platform/win_types.h"

struct TaskInfo {
  std::string moduleName;  // upper case, at most 8 characters
  HINSTANCE instance = 0;
  HMODULE module = 0;
};

// The handle of the current task (never 0).
HTASK GetCurrentTask();

// The task's module name and handles. Until a host sets them the name is the
// program's file name (upper-cased, without directory and extension) and
// both handles are 0.
const TaskInfo& currentTaskInfo();

// Names the task's module. The name is upper-cased and cut to 8 characters.
void setCurrentTaskModule(const std::string& moduleName, HINSTANCE instance, HMODULE module);
