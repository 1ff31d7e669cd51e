// TaskFindHandle over the one task of the process.
#include "platform/toolhelp/toolhelp.h"

#include <cstring>

#include "platform/kernel/task.h"

// Fills the caller's entry from the current task's record, or returns FALSE and leaves it
// untouched.
BOOL TaskFindHandle(TASKENTRY* entry, HTASK task) {
  if (!entry || entry->dwSize != sizeof(TASKENTRY) || task != GetCurrentTask()) return FALSE;
  const TaskInfo& info = currentTaskInfo();
  DWORD size = entry->dwSize;
  std::memset(entry, 0, sizeof(TASKENTRY));
  entry->dwSize = size;
  entry->hTask = task;
  entry->hInst = info.instance;
  entry->hModule = info.module;
  // At most 8 characters are copied; the memset left the ninth byte zero as terminator.
  std::strncpy(entry->szModule, info.moduleName.c_str(), MAX_MODULE_NAME);
  return TRUE;
}

