// WinHelp: the help system is not there; each request is recorded, so
// callers and tests can see what help would have shown, and nothing opens.
#pragma once

#include <string>
#include <vector>

#include "platform/win_types.h"

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_SETCONTENTS = 0x0005;
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr UINT HELP_FORCEFILE = 0x0009;
constexpr UINT HELP_KEY = 0x0101;
constexpr UINT HELP_COMMAND = 0x0102;
constexpr UINT HELP_PARTIALKEY = 0x0105;
constexpr UINT HELP_MULTIKEY = 0x0201;
constexpr UINT HELP_SETWINPOS = 0x0203;

// One request: the help file, the command and its data (the key text for
// the key commands, else the number).
struct HelpRequest {
  HWND window;
  std::string file;
  UINT command;
  std::string key;
  DWORD data;
};

// Records the request and returns TRUE, as the help system accepts it.
BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, uintptr_t data);

// The requests recorded so far, oldest first; and forgetting them.
const std::vector<HelpRequest>& helpRequests();
void clearHelpRequests();
