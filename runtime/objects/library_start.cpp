// The start-up table and the two routines that run it, and the
// not-supported message.
#include "runtime/objects/library_start.h"

#include "platform/kernel/module_table.h"
#include "platform/user/user.h"
#include "runtime/library_instance.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/objects/objects_strings.h"
#include "runtime/text/res_message.h"

namespace {

// The button-face colour as a class background: COLOR_BTNFACE + 1.
constexpr uintptr_t kButtonFaceBackground = 16;
constexpr int kReleaseMajor = 6;
constexpr int kReleaseMinor = 0;
constexpr int kTextBufferSize = 256;

ShLibSteps gSteps;

// The class has no window procedure of its own; the platform asks for one,
// so it gets the default.
void registerImageBrowserClass(HINSTANCE instance) {
  WNDCLASS wndClass{};
  wndClass.style = CS_GLOBALCLASS;
  wndClass.lpfnWndProc = DefWindowProc;
  wndClass.hInstance = instance;
  wndClass.hCursor = LoadCursor(0, IDC_ARROW);
  wndClass.hbrBackground = static_cast<HBRUSH>(kButtonFaceBackground);
  wndClass.lpszClassName = SH_IMAGE_BROWSER_CLASS;
  RegisterClass(&wndClass);
}

}  // namespace

ShLibSteps& shLibSteps() { return gSteps; }

int shLibInit(HINSTANCE instance) {
  shSetLibraryInstance(instance);
  registerImageBrowserClass(instance);
  if (gSteps.loadLocale) gSteps.loadLocale();
  return gSteps.registerEditMaskClasses ? gSteps.registerEditMaskClasses() : 1;
}

void shLibTerm(int arg) {
  if (gSteps.freeImageLibraries) gSteps.freeImageLibraries();
  UnregisterClass(SH_IMAGE_BROWSER_CLASS, shGetLibraryInstance());
  if (gSteps.unregisterEditMaskClasses) gSteps.unregisterEditMaskClasses(arg);
}

int shNotSupportedBox(HWND window) {
  char text[kTextBufferSize] = "";
  LoadString(shGetLibraryInstance(), SH_STR_NOT_SUPPORTED, text, sizeof text);
  PoolHeap* heap = shPoolCreate(0);
  char* caption = shFormatResMessage(heap, 0, SH_STR_RELEASE_CAPTION, kReleaseMajor, kReleaseMinor);
  MessageBeep(0);
  int answer = MessageBox(window, text, caption, MB_OK | MB_ICONHAND);
  shPoolDestroy(heap);
  return answer;
}
