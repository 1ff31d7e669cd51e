// The recorded help requests.
#include "platform/user/dialogs/help.h"

namespace {

// A static inside the function is built on first use, so a request made during the start-up of
// other statics finds it ready.
std::vector<HelpRequest>& requests() {
  static std::vector<HelpRequest> recorded;
  return recorded;
}

bool carriesKey(UINT command) { return command == HELP_KEY || command == HELP_PARTIALKEY || command == HELP_COMMAND; }

}  // namespace

BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, uintptr_t data) {
  HelpRequest request{window, helpFile ? helpFile : "", command, "", 0};
  // For these commands `data` is a pointer to text; a null one takes the other branch and is
  // recorded as an empty key.
  if (carriesKey(command) && data) {
    request.key = reinterpret_cast<const char*>(data);
  } else {
    request.data = static_cast<DWORD>(data);
  }
  requests().push_back(request);
  return TRUE;
}

const std::vector<HelpRequest>& helpRequests() { return requests(); }

void clearHelpRequests() { requests().clear(); }
