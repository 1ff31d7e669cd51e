// TOOLHELP's task lookup: TaskFindHandle describes a task (there is one,
// the current task) by its module name and instance.
#pragma once

#include "platform/win_types.h"

constexpr int MAX_MODULE_NAME = 8;

struct TASKENTRY {
  DWORD dwSize;
  HTASK hTask;
  HTASK hTaskParent;
  HINSTANCE hInst;
  HMODULE hModule;
  WORD wSS;
  WORD wSP;
  WORD wStackTop;
  WORD wStackMinimum;
  WORD wStackBottom;
  WORD wcEvents;
  HGLOBAL hQueue;
  char szModule[MAX_MODULE_NAME + 1];
  WORD wPSPOffset;
  HANDLE hNext;
};

// Fills `entry` (whose dwSize must be sizeof(TASKENTRY)) for `task`. FALSE
// for a wrong size or a handle that names no task.
BOOL TaskFindHandle(TASKENTRY* entry, HTASK task);

