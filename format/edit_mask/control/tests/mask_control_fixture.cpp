// The parent window and the control factory of the edit-mask control tests.
#include "format/edit_mask/control/tests/mask_control_fixture.h"

#include "platform/user/messages/messages.h"
#include "platform/user/paint/system_metrics.h"

namespace {

// Gives each test a fresh parent window, locale and pool, and creates controls in that parent. The
// parent's procedure appends each WM_COMMAND to this list, a global because the procedure has no
// link to the fixture. Input helpers send scripted keys and then pump messages, so a test can
// check the result as soon as they return.
std::vector<ParentCommand> gCommands;

LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) gCommands.push_back(ParentCommand{wParam, HIWORD(static_cast<DWORD>(lParam))});
  return DefWindowProc(window, message, wParam, lParam);
}

const char* parentClass() {
  static bool registered = false;
  if (!registered) {
    WNDCLASS parent{};
    parent.lpfnWndProc = parentProc;
    parent.lpszClassName = "MaskTestParent";
    parent.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    // Registered once per process; a failed attempt leaves the flag false, so the next call tries
    // again.
    registered = RegisterClass(&parent) != 0;
  }
  return "MaskTestParent";
}

}  // namespace

void MaskControlTest::SetUp() {
  gfEngineRegister();
  settings.write("WIN.INI", "[windows]\r\nload=\r\n[intl]\r\n");
  fmtLoadLocale();
  ASSERT_EQ(emRegisterClasses(), 1);
  pool = shPoolCreate(0);
  gCommands.clear();
  parent_ = CreateWindow(parentClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, 0, 0, 0, nullptr);
  ASSERT_NE(parent_, 0);
}

void MaskControlTest::TearDown() {
  // Controls go down with their parent first, because a class cannot be unregistered while windows
  // of it exist and the controls were given the pool.
  if (parent_) DestroyWindow(parent_);
  pumpPendingMessages();
  emUnregisterClasses(0);
  shPoolDestroy(pool);
}

HWND MaskControlTest::make(const char* mask, uint16_t type, uint16_t flags, const char* initial, const char* range,
                           uint16_t increment, const char* codes, int height) {
  EditMaskCreateParams params{pool, shPoolNewTag(pool), 0, mask, type, initial, range, increment, codes, flags};
  edit_ = CreateWindow(EM_EDIT_CLASS, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, height, parent_,
                       static_cast<HMENU>(kControlId), 0, &params);
  SetFocus(edit_);
  pumpPendingMessages();
  // Creation and focus may themselves notify or beep, so both logs are emptied here and tests
  // count only what follows.
  gCommands.clear();
  beeps.beeps = 0;
  return edit_;
}

void MaskControlTest::type(const std::string& keys) {
  userType(keys);
  pumpPendingMessages();
}

void MaskControlTest::press(int virtualKey, bool shift) {
  userPressKey(virtualKey, shift);
  pumpPendingMessages();
}

void MaskControlTest::putCaret(int position) { emSelect(record(), position, position); }

// The log is not consumed, so a repeated call still returns the earlier commands.
std::vector<ParentCommand> MaskControlTest::commands(WORD code) const {
  std::vector<ParentCommand> found;
  for (const ParentCommand& command : gCommands)
    if (command.code == code) found.push_back(command);
  return found;
}
