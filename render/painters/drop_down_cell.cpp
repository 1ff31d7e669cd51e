// When a drop-down column shows as a drop-down cell.
#include "render/painters/drop_down_cell.h"

#include "model/records/object_record.h"

bool gfPaintDropDownCellActive(const DropDownCellState& state) {
  if (state.useAsBorder) return true;
  return !state.preview && state.currentSlot && state.currentRow && state.focused && !state.protectedColumn &&
         state.tabSequence != GF_NO_TAB_STOP;
}
