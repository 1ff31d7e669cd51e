// The drop-down list of a drop-down list column: an owner-drawn popup list
// of texts that never takes the activation, tracks the mouse with capture
// and an auto-scroll timer, and reports a choice to its owner control with
// WM_COMMAND. Its items live in the owner's pool.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct PoolHeap;
struct ReportObject;

// Private messages (wParam, lParam -> result).
constexpr UINT GFLB_ADDSTRING = 0x401;        // lParam text -> index
constexpr UINT GFLB_FINDSTRINGEXACT = 0x402;  // start, text -> index or -1
constexpr UINT GFLB_GETCOUNT = 0x403;
constexpr UINT GFLB_GETCURSEL = 0x404;
constexpr UINT GFLB_GETSELTEXT = 0x405;       // buffer -> length or -1
constexpr UINT GFLB_RESETCONTENT = 0x406;
constexpr UINT GFLB_SETCURSEL = 0x407;        // index (negative: none)
constexpr UINT GFLB_SORT = 0x408;
constexpr UINT GFLB_FINDCHAR = 0x409;         // character -> index or -1
constexpr UINT GFLB_SELECTSTRING = 0x40A;     // start, text -> prefix match or -1
constexpr UINT GFLB_MAKEVISIBLE = 0x40B;      // index
constexpr UINT GFLB_FINDPREFIX = 0x40C;       // text -> index or -1

// Style bits.
constexpr DWORD GFLBS_SORTED = 0x0001;
constexpr DWORD GFLBS_STAYSVISIBLE = 0x0002;
constexpr DWORD GFLBS_RIGHTALIGNED = 0x0004;

// The id of the auto-scroll timer and its period.
constexpr UINT kListScrollTimer = 2;
constexpr UINT kListScrollPeriod = 100;

// The list's state, window long 0 of the list window.
struct ListBoxState {
  ReportObject* owner;
  PoolHeap* heap;
  uint32_t ownerTag;
  HWND window;
  HFONT font;
  uint16_t timer;
  int16_t visibleCount;
  int16_t topIndex;
  int16_t width;
  int16_t height;
  int16_t itemHeight;
  int16_t selection;
  int16_t allFit;
  int16_t hasScrollBar;
  int16_t sorted;
  int16_t staysVisible;
  int16_t tracking;
  int16_t busy;
  int16_t rightAligned;
  int16_t count;
  int16_t capacity;
  char** items;
};

// The window procedure of the list classes; the creation parameter is the
// owner control's ReportObject.
extern "C" LRESULT GFWINPROCLISTBOX(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
