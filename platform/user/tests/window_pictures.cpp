// Window classes and pictures for pixel tests of windows.
#include "platform/user/tests/window_pictures.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/window_picture.h"
#include "platform/user/windows/window.h"

namespace {

// Provides windows with a known background or a recorded WM_PAINT, and reads their pixels back.
// Class names are built from the properties that vary, so a repeated request finds the class
// already registered. All recording classes share this one pointer: recordingClass sets it,
// recordingProc writes through it, and the latest record given receives the paints of every such
// window. The record must therefore outlive the painting. Shown takes its picture once, at
// construction, so later painting needs a new Shown.
PaintRecord* activeRecord = nullptr;

LRESULT recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT || !activeRecord) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint validate the window; without them WM_PAINT would keep coming.
  HDC hdc = BeginPaint(hwnd, &paint);
  activeRecord->fErase = paint.fErase;
  activeRecord->paintRect = paint.rcPaint;
  if (activeRecord->fill) {
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, static_cast<HBRUSH>(activeRecord->fill));
  }
  EndPaint(hwnd, &paint);
  return 0;
}

const char* registered(const std::string& name, WNDPROC proc, UINT style, HBRUSH background) {
  static std::map<std::string, std::string> names;
  // A known name returns at once without looking at proc, style or background, so the name must
  // encode whatever differs between classes.
  auto found = names.find(name);
  if (found != names.end()) return found->second.c_str();
  // The map's nodes do not move, so the returned pointer stays valid as more names are added.
  const char* stored = names.emplace(name, name).first->second.c_str();
  WNDCLASS wndClass{style, proc, 0, 0, 0, 0, 0, background, nullptr, stored};
  RegisterClass(&wndClass);
  return stored;
}

}  // namespace

const char* paintClass(int background, HGDIOBJ brush, UINT style) {
  // A nonzero brush wins over background. paintClass(6) registers "Paint6_0".
  HBRUSH classBrush = brush ? static_cast<HBRUSH>(brush) : static_cast<HBRUSH>(background);
  std::string name = "Paint" + std::to_string(classBrush) + "_" + std::to_string(style);
  return registered(name, DefWindowProc, style, classBrush);
}

const char* recordingClass(PaintRecord* record, int background) {
  activeRecord = record;
  return registered("Recording" + std::to_string(background), recordingProc, 0, static_cast<HBRUSH>(background));
}

HWND makeTopWindow(const char* className, DWORD style, int width, int height) {
  return CreateWindow(className, "", WS_POPUP | WS_VISIBLE | style, 100, 100, width, height, 0, 0, 0, nullptr);
}

Shown::Shown(HWND hwnd) : picture_(captureWindow(hwnd)) { EXPECT_TRUE(picture_) << "the window shows nothing"; }

COLORREF Shown::at(int x, int y) const {
  // CLR_INVALID equals no RGB colour, so count() skips the parts of an area outside the picture,
  // or everything if the capture failed.
  if (!picture_ || x < 0 || y < 0 || x >= picture_->width || y >= picture_->height) return CLR_INVALID;
  return picture_->row(y)[x];
}

int Shown::count(COLORREF color, const RECT& area) const {
  int found = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) found += at(x, y) == color ? 1 : 0;
  return found;
}

HFONT testFont(int height, int width) {
  return CreateFont(height, width, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, TEST_FONT_FACE);
}
