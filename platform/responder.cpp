// The default responder and the slot holding the installed one.
#include "platform/responder.h"

#include <cstdio>

#include "platform/user/dialogs/message_box.h"

namespace {

// Routes prompts to whichever object is installed, falling back to a static default that logs some
// calls to stderr and ignores others. Callers reach either one through currentResponder, so they
// need no null check.
Responder defaultResponder;
Responder* installedResponder = nullptr;

}  // namespace

int Responder::messageBox(HWND, const std::string& text, const std::string& caption, UINT style) {
  int answer = messageBoxDefaultButton(style);
  std::fprintf(stderr, "[message box] %s: %s -> %d\n", caption.c_str(), text.c_str(), answer);
  return answer;
}

void Responder::fatalAppExit(UINT, const std::string& text) {
  std::fprintf(stderr, "[fatal exit] %s\n", text.c_str());
}

void Responder::beep(UINT) {}

void Responder::dialog(HWND) {}

UINT Responder::popupMenu(HWND, HMENU, POINT) {
  std::fprintf(stderr, "[menu] dismissed\n");
  return 0;
}

// Gives null when the default was in force; passing that back later restores it, which lets scopes
// nest.
Responder* setResponder(Responder* responder) {
  Responder* previous = installedResponder;
  installedResponder = responder;
  return previous;
}

Responder& currentResponder() { return installedResponder ? *installedResponder : defaultResponder; }
