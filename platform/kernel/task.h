// The one task of the process, as our KERNEL shows it: its handle, its module,
// its error mode and the Windows and DOS versions it runs on. There are no
// other tasks; the process is the system's single Windows task, and a host
// names its module once at start.
#pragma once

#include <string>

#include "platform/win_types.h"

constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
constexpr UINT SEM_NOGPFAULTERRORBOX = 0x0002;
constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;

struct TaskInfo {
  std::string moduleName;  // upper case, at most 8 characters
  HINSTANCE instance = 0;
  HMODULE module = 0;
};

// The task's handle: the same nonzero value for the life of the process.
HTASK GetCurrentTask();

// The task's module name and handles. Until a host sets them they are those of
// the running program's module.
const TaskInfo& currentTaskInfo();

// Names the task's module. The name is upper-cased and cut to 8 characters.
void setCurrentTaskModule(const std::string& moduleName, HINSTANCE instance, HMODULE module);

// Sets the error mode (SEM_* flags) and returns the previous one. It is kept
// for the callers that restore it; no call here ever shows a critical-error
// box, whatever the mode.
UINT SetErrorMode(UINT mode);

// Windows 3.1 on DOS 5.0: the low word holds the Windows version (major in the
// low byte, 3; minor in the high byte, 10), the high word the DOS version
// (major in the high byte).
DWORD GetVersion();

// A procedure instance of `procedure` for `instance`: in Windows 3.1 a thunk
// that loads the instance's data segment before calling it. One address
// space needs no thunk here, so the procedure itself comes back (null for
// null), and FreeProcInstance has nothing to release.
FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);
