// Which window class and styles a column's in-place edit and its drop-down
// are made with, by edit style and options, the column's alignment and its
// reading direction.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct EditChildStyle {
  const char* className;  // null: no window (check box and radio buttons)
  DWORD style;
  DWORD exStyle;
  DWORD dropDownStyle;  // of the list or child report window; 0 without one
  DWORD dropDownExStyle;
};

// The extended style of a right-to-left edit of a drop-down, and of its
// list.
constexpr DWORD kRightToLeftExStyle = 0x2000;
// The style bit a right-to-left edit adds besides ES_RIGHT.
constexpr DWORD kRightToLeftEditStyle = 0x8000;
// A child report's styles for showlist, right-to-left and hsplitscroll, and
// the bits every drop-down child control is made with on top.
constexpr DWORD kChildShowList = 0x0020;
constexpr DWORD kChildRightToLeft = 0x0800;
constexpr DWORD kChildSplitScroll = 0x00100001;
constexpr DWORD kChildControlBits = 0x0012;

// The choice for edit-style `flags` (already defaulted), `alignment` (1
// right, 2 centre) and `rightToLeft`.
EditChildStyle gfEditChildStyle(uint32_t flags, int alignment, bool rightToLeft);

// The value kind an edit-mask control takes for a table column type.
uint16_t gfEditMaskKind(uint8_t columnType);
