// Edit-mask controls in a parent window that logs its WM_COMMAND, driven
// by the scripted user, with a WIN.INI of the test's own and the beeps
// counted.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/engine_module.h"
#include "format/edit_mask/control/mask_control.h"
#include "format/edit_mask/control/mask_window.h"
#include "format/edit_mask/mask_locale.h"
#include "format/locale.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/responder.h"
#include "platform/user/controls/controls.h"
#include "platform/user/input/input.h"
#include "platform/user/input/scripted_input.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

// A WM_COMMAND the parent received: the child id and the notification code.
struct ParentCommand {
  WPARAM id;
  WORD code;
  bool operator==(const ParentCommand&) const = default;
};

class MaskControlTest : public ::testing::Test {
 protected:
  static constexpr int kControlId = 7;

  void SetUp() override;
  void TearDown() override;

  // A ZTEDIT60 child of the parent, focused, 200 x height pixels.
  HWND make(const char* mask, uint16_t type, uint16_t flags = 0, const char* initial = nullptr,
            const char* range = nullptr, uint16_t increment = 1, const char* codes = nullptr, int height = 21);

  std::string text() const { return emText(emGetRecord(edit_)); }
  MaskSelection selection() const { return emSelection(emGetRecord(edit_)); }
  int caret() const { return selection().start; }
  EditMaskRecord* record() const { return emGetRecord(edit_); }

  // Types text key by key and lets the control handle it.
  void type(const std::string& keys);
  void press(int virtualKey, bool shift = false);
  void putCaret(int position);

  // The commands the parent received with `code`.
  std::vector<ParentCommand> commands(WORD code) const;

  struct BeepCounter : Responder {
    int beeps = 0;
    void beep(UINT) override { ++beeps; }
  };

  TemporarySettingsDirectory settings;
  BeepCounter beeps;
  ScopedResponder responder{beeps};
  PoolHeap* pool = nullptr;
  HWND parent_ = 0;
  HWND edit_ = 0;
};
