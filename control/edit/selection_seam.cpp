// The drop-down child's row selection through GFM_SELECTROW.
#include "control/edit/selection_seam.h"

#include "control/window/control_messages.h"
#include "platform/user/messages/messages.h"

// Changes a child report's selection purely by messages; selecting one row clears the others
// first, so exactly one is asked for.
void gfEditDeselectRows(HWND child) { SendMessage(child, GFM_SELECTROW, 0, 0); }

void gfEditSelectOnlyRow(HWND child, int32_t row) {
  gfEditDeselectRows(child);
  SendMessage(child, GFM_SELECTROW, 1, row);
}
