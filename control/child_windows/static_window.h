// The static child of a drop-down column whose text may not be typed: it
// shows the current value (like a selected list entry while it has the
// focus and its drop-down is closed), opens and closes the drop-down on a
// click, and turns typed characters into an incremental search in the
// drop-down, a list box or a drop-down child report.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct PoolHeap;
struct ReportObject;

// Private messages.
constexpr UINT GFST_SETLIST = 0x401;   // wParam drop-down window, lParam 1: a child report
constexpr UINT GFST_REDRAW = 0x402;
constexpr UINT GFST_SETALIGN = 0x403;  // lParam non-zero: right-aligned

// Notification codes in the high word of the WM_COMMAND lParam.
constexpr WORD GFST_LIST_CHOICE = 1;
constexpr WORD GFST_CHILD_CHOICE = 0x801;

// The typed characters kept for one search, and the pause that starts a
// new one.
constexpr int kTypedLimit = 19;
constexpr DWORD kTypingPause = 1000;

struct StaticState {
  ReportObject* owner;
  PoolHeap* heap;
  uint32_t ownerTag;
  char* text;
  HWND window;
  HFONT font;
  int16_t width;
  int16_t height;
  HWND listWindow;
  int16_t isChildReport;
  int16_t rightAligned;
  DWORD lastKeyTime;
  int16_t typedLength;
  char typed[20];
};

// The window procedure of the static classes; the creation parameter is the
// owner control's ReportObject.
extern "C" LRESULT GFWINPROCSTATIC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
