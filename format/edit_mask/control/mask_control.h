// The edit-mask control: window class "ZTEDIT60", a copy of the platform's
// "edit" class whose procedure filters keystrokes, clicks, deletions and
// pastes through the active mask before the base edit sees them, and the
// "spin" class of its spin button. The grid creates one for the current cell
// of a column with an edit mask, passing EditMaskCreateParams.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct PoolHeap;

constexpr const char* EM_EDIT_CLASS = "ZTEDIT60";

// The parent hears WM_COMMAND with this code when auto-skip leaves the end
// of the mask.
constexpr WORD EM_NOTIFY_AUTO_SKIP = 0x0903;

// EditMaskCreateParams::createFlags.
constexpr uint16_t EM_CREATE_AUTO_SKIP = 0x01;
constexpr uint16_t EM_CREATE_SPIN = 0x02;
constexpr uint16_t EM_CREATE_CODE_TABLE_EDITABLE = 0x04;
constexpr uint16_t EM_CREATE_CODE_TABLE_MODE = 0x08;

// The creation data (lpCreateParams) of a ZTEDIT60 window.
struct EditMaskCreateParams {
  PoolHeap* pool;          // owns the record and every text of the control
  uint32_t ownerTag;       // the AllocMark they are allocated under
  uint32_t reserved;
  const char* maskText;    // mask text or keyword; may be null
  uint16_t valueType;      // 1-6
  const char* initialText; // value text shown first; may be null
  const char* spinRangeText;
  uint16_t spinIncrement;
  const char* codeTableText;
  uint16_t createFlags;    // EM_CREATE_ bits
};

// Registers "ZTEDIT60" and "spin" and reads the mask locale. 1 on success,
// 0 at the first class that fails.
int emRegisterClasses();

// Unregisters both classes unless `skip` is nonzero.
void emUnregisterClasses(int skip);

// The ZTEDIT60 class procedure.
LRESULT CALLBACK emWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
