// The wait cursor.
#include "runtime/ui/wait_cursor.h"

#include "platform/user/input/input.h"

WaitCursor::WaitCursor() : previous_(SetCursor(LoadCursor(0, IDC_WAIT))) {}

WaitCursor::~WaitCursor() { SetCursor(previous_); }
