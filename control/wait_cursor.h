// The wait cursor shown while a control works through all its rows.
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
