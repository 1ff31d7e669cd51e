// The user, as the platform layer sees it. Every modal element (message box,
// fatal exit and, as the layer grows, dialogs, menus and common dialogs) asks
// the installed Responder. Tests and the host install one to answer as a
// person would; without one the default answer is taken and the text logged
// to stderr, so nothing ever waits for a person who is not there.
#pragma once

#include <string>

#include "platform/win_types.h"

class Responder {
 public:
  virtual ~Responder() = default;

  // Answers a message box with one of the ID* codes. The default takes the
  // box's default button (MB_DEFBUTTON1..3 of its button set).
  virtual int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style);

  // Told that the program is about to end with `text`. It may throw to stop
  // the exit (tests do); when it returns, the process ends.
  virtual void fatalAppExit(UINT action, const std::string& text);

  // Told of MessageBeep; the default does nothing.
  virtual void beep(UINT type);

  // Acts on a dialog that waits for the user - a modal dialog box or a
  // common dialog - by filling its controls and pressing its buttons (the
  // scripted input of platform/user/input/scripted_input.h, or messages). The
  // default does nothing, and the dialog is then cancelled.
  virtual void dialog(HWND dialog);

  // Chooses from a pop-up menu shown for `owner` at a screen point: the
  // command of the item picked, or 0 to dismiss the menu (the default).
  virtual UINT popupMenu(HWND owner, HMENU menu, POINT screenPoint);
};

// Installs `responder` (not owned; nullptr restores the default) and returns
// the one it replaces.
Responder* setResponder(Responder* responder);

// The installed responder, or the default one.
Responder& currentResponder();

// Installs a responder for the lifetime of a scope.
class ScopedResponder {
 public:
  explicit ScopedResponder(Responder& responder) : previous_(setResponder(&responder)) {}
  ~ScopedResponder() { setResponder(previous_); }
  ScopedResponder(const ScopedResponder&) = delete;
  ScopedResponder& operator=(const ScopedResponder&) = delete;

 private:
  Responder* previous_;
};
