// The wait cursor shown while a long piece of work runs (a control working
// through all its rows, an import, a Save As) or while an error is read.
#pragma once

#include "platform/win_types.h"

// Shows the wait cursor for as long as it lives, then the cursor before.
class WaitCursor {
 public:
  WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  ~WaitCursor();

 private:
  HCURSOR previous_;
};
