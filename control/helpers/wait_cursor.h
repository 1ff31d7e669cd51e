// The wait cursor shown while a control works through all its rows or waits
// for the user to read an error.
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
