// Each wrapper remembers its look-up, found or not, so USER is asked once.
#include "runtime/ui/right_to_left.h"

#include "platform/kernel/module_table.h"

namespace {

// Calls optional USER functions by name where USER exports them, and otherwise falls back to
// DrawText, FALSE or 0. Each wrapper owns a static pointer and flag, which remembered fills on the
// first call and reads on later ones.
FARPROC userFunction(const char* name) { return GetProcAddress(GetModuleHandle("USER"), name); }

// The function `name` of USER, looked up on the first call for `slot` only.
template <typename Function>
Function remembered(Function& slot, bool& looked, const char* name) {
  // The flag, not the pointer, records that the look-up is done: a missing function leaves the
  // pointer null and would otherwise be searched for again on each call.
  if (!looked) {
    slot = reinterpret_cast<Function>(reinterpret_cast<void*>(userFunction(name)));
    looked = true;
  }
  return slot;
}

}  // namespace

BOOL shIsCharHebrew(int character) {
  using Test = BOOL (*)(BYTE);
  static Test function = nullptr;
  static bool looked = false;
  Test test = remembered(function, looked, "IsCharHebrew");
  // Only the low byte reaches USER, so 0x1E0 is tested as 0xE0.
  return test ? test(static_cast<BYTE>(character)) : FALSE;
}

BOOL shIsCharArabic(int character) {
  using Test = BOOL (*)(BYTE);
  static Test function = nullptr;
  static bool looked = false;
  Test test = remembered(function, looked, "IsCharArabic");
  return test ? test(static_cast<BYTE>(character)) : FALSE;
}

void shDrawTextRtoL(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
  using Draw = int (*)(HDC, LPCSTR, int, RECT*, UINT);
  static Draw function = nullptr;
  static bool looked = false;
  Draw draw = remembered(function, looked, "DrawTextRtoL");
  if (draw)
    draw(hdc, text, count, rect, format);
  else
    DrawText(hdc, text, count, rect, format);
}

LONG shSetKeyboardLanguage(uint32_t value) {
  using Call = LONG (*)(uint32_t);
  static Call function = nullptr;
  static bool looked = false;
  Call call = remembered(function, looked, "SetKeyboardLanguage");
  // A missing function and an answer of 0 from USER look the same to the caller.
  return call ? call(value) : 0;
}

LONG shMakeMenuRtoL(uint32_t value) {
  using Call = LONG (*)(uint32_t);
  static Call function = nullptr;
  static bool looked = false;
  Call call = remembered(function, looked, "MakeMenuRtoL");
  return call ? call(value) : 0;
}
