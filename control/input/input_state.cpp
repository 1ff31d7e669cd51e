// The state the mouse and keyboard handlers read and reset in common.
#include "control/input/input_state.h"

#include "control/edit/edit_place.h"
#include "control/edit/edit_slot.h"
#include "control/edit_text/edit_options.h"
#include "control/helpers/event_object_name.h"
#include "control/helpers/message_readers.h"
#include "control/view/row_geometry.h"
#include "control/view/row_rects.h"
#include "format/edit_style/check_clicks.h"
#include "format/edit_style/drop_down_click.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

// The cast drops the const that gfCtlCurrentColumn returns, because callers pass the column's head
// on to functions that change the cell.
ColumnObject* gfInputCurrentColumn(ReportObject* report) {
  return const_cast<ColumnObject*>(gfCtlCurrentColumn(report->table));
}

uint32_t gfInputCurrentStyle(ReportObject* report) {
  const ColumnObject* column = gfInputCurrentColumn(report);
  if (column == nullptr) return 0;
  // Query mode skips the slot even when there is one, so the style then comes from
  // gfEditStyleWord; a column without a slot falls back the same way.
  const EditSlot* slot = (report->stateFlags & STATE_QUERY_MODE) == 0 ? gfEditCurrentSlot(report) : nullptr;
  return slot != nullptr ? slot->styleFlags : gfEditStyleWord(report, column);
}

uint32_t gfInputCurrentStyleCode(ReportObject* report) { return gfInputCurrentStyle(report) & EDITSTYLE_CODE_MASK; }

bool gfInputCurrentDropsDown(ReportObject* report) {
  const uint32_t code = gfInputCurrentStyleCode(report);
  return code == EDITSTYLE_DDLB || code == EDITSTYLE_DDGF;
}

// The rectangle is emptied first, so a caller that gets 0 back never reads stale coordinates.
int16_t gfInputCurrentCellRect(ReportObject* report, RECT* rect) {
  *rect = RECT{};
  const TableRecord* table = report->table;
  if (table == nullptr || table->currentColumn < 0) return 0;
  const int32_t across = gfRowsPerLine(report);
  // With several rows side by side, the row is rounded down to the first one on its line: 3 across
  // and current row 7 gives 7 - 1 = 6.
  const int32_t row = across > 1 ? table->currentRow - table->currentRow % across : table->currentRow;
  return gfRowCellRect(report, rect, row, table->currentColumn);
}

int32_t gfInputRowCount(const ReportObject* report) {
  return report->table != nullptr ? report->table->primary.count : 0;
}

void gfInputClearHits(ReportObject* report) {
  // A hit row counts from 1, so -1 fails the "> 0" tests the click handlers make before using it.
  report->clickedRow = -1;
  report->clickedObject = nullptr;
  report->layerHitObject = nullptr;
}

void gfInputSuspendEdit(ReportObject* report) {
  // A second call during the same suspension does nothing, so the edit is taken off only once.
  if (report->editPlacementSuspended != 0) return;
  report->editPlacementSuspended = 1;
  gfEditTakeOff(report);
}

bool gfInputInPreview(const ReportObject* report) { return (report->stateFlags & STATE_PRINT_PREVIEW) != 0; }

// Null is a normal argument here, since a click may hit no object; 0 can mean "no column" because
// real numbers start at 1.
int16_t gfInputObjectColumn(const ObjectRecord* object) {
  if (const auto* column = objectAs<ColumnObject>(object)) return column->columnId;
  if (const auto* blob = objectAs<TableBlobObject>(object)) return blob->columnId;
  return 0;
}

char* gfInputEventName(ReportObject* report, ObjectRecord* object, bool onRow) {
  char* name = gfEventObjectName(report, object, onRow ? gfInputObjectColumn(object) : int16_t{0});
  // The report keeps the same pointer it returns, so a caller may pass the name on as an event
  // argument but must not free it.
  report->eventText = name;
  return name;
}

// The style comes from the current cell and not from the point, so a caller that wants another
// cell moves there first, as clickColumn does.
void gfInputEditStyleClick(ReportObject* report, POINT point) {
  ColumnObject* column = gfInputCurrentColumn(report);
  if (column == nullptr) return;
  RECT cell{};
  switch (gfInputCurrentStyleCode(report)) {
    case EDITSTYLE_CHECKBOX:
      // A cell that is off the screen has no rectangle, and its value is then left alone.
      if (gfInputCurrentCellRect(report, &cell) != 0) gfEditStyleCheckboxClick(report, &column->head, &cell, point);
      break;
    case EDITSTYLE_RADIOBUTTONS:
      if (gfInputCurrentCellRect(report, &cell) != 0) {
        gfDrawCheckCellActivate(report, &column->head, &cell, point.x, point.y);
      }
      break;
    case EDITSTYLE_DDLB:
    case EDITSTYLE_DDGF: gfEditStyleDropDownClick(report, point); break;
    default: break;
  }
}

