// The retrieve message behind the window-handle call.
#include "control/api/rows/retrieve_api.h"

#include "control/window/control_messages.h"
#include "platform/user/messages/messages.h"

// Widens `flag` through an unsigned 16-bit value, so that -1 arrives in wParam as 65535 and not
// with all the upper bits set.
int32_t gfApiRetrieve(HWND window, int32_t arguments, int16_t flag) {
  const auto wParam = static_cast<WPARAM>(static_cast<uint16_t>(flag));
  return static_cast<int32_t>(SendMessage(window, GFM_RETRIEVE, wParam, static_cast<LPARAM>(arguments)));
}
