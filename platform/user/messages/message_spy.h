// A watcher of every message handed to a window procedure, as a message
// spy shows them: how it came (sent or posted and dispatched) and its
// parameters. Tests record behaviour with it; the host can trace with it.
#pragma once

#include <functional>

#include "platform/win_types.h"

enum class MessageKind { Sent, Posted };

struct MessageEvent {
  MessageKind kind;
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

using MessageSpy = std::function<void(const MessageEvent&)>;

// Installs `spy` (empty: none), called before each delivery, and returns the
// one it replaces.
MessageSpy setMessageSpy(MessageSpy spy);

// Hands a message to the window's procedure, telling the spy first. The one
// path of SendMessage and DispatchMessage; 0 for a window that is gone.
LRESULT deliverMessage(MessageKind kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
