// Double clicks on rows, OLE columns and the current cell.
#include "control/edit/edit_slot.h"
#include "control/input/double_click.h"

#include "control/input/input_state.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_parent.h"
#include "control/view/row_hit_tests.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "ole/in_place.h"
#include "render/geometry/hit_test.h"

namespace {

// The name the host hears: the object under the pointer in the rows, else
// the one the band layout holds there.
char* clickedName(ReportObject* report, POINT point) {
  if (report->clickedObject != nullptr) return gfInputEventName(report, report->clickedObject, true);
  ObjectRecord* object = nullptr;
  int32_t row = -1;
  BandRecord* band = nullptr;
  int16_t bandTop = 0;
  gfLayoutHitTest(report, point, &object, &row, &band, &bandTop);
  return gfInputEventName(report, object, true);
}

// A double click on the current column's cell acts on its edit style.
void editStyleDoubleClick(ReportObject* report, POINT point) {
  ColumnObject* column = gfInputCurrentColumn(report);
  if (column == nullptr || gfEditCurrentSlot(report) == nullptr || report->clickedRow <= 0 ||
      report->clickedObject != &column->head) {
    return;
  }
  gfInputEditStyleClick(report, point);
}

void actOnDoubleClick(ReportObject* report, POINT point) {
  if (gfInputInPreview(report)) return;
  ObjectRecord* object = report->clickedObject;
  if (object != nullptr && object->kind == KIND_TABLEBLOB && report->clickedRow > 0) {
    ztoleOpenColumnItem(report, object, report->clickedRow - 1, gfInputObjectColumn(object));
    return;
  }
  editStyleDoubleClick(report, point);
}

}  // namespace

int32_t gfWinLButtonDblClk(ReportObject* report, POINT point) {
  gfRowClickedAt(report, point.x, point.y);
  if (report->clickedObject == nullptr && !gfInputInPreview(report) && (report->modeFlags & MODE_HAS_OLE) != 0) {
    gfLayerHitTest(report, point);
  }
  bool taken = false;
  if ((report->eventMask & GFMASK_DOUBLECLICKED) != 0) {
    gfEventSetArg(report, 1, point.x);
    gfEventSetArg(report, 2, point.y);
    gfEventSetArg(report, 3, report->clickedRow);
    gfEventSetArgText(report, 4, clickedName(report, point));
    taken = gfNotifyParent(report, GFN_DOUBLECLICKED) != 0;
  }
  if (!taken) actOnDoubleClick(report, point);
  gfInputClearHits(report);
  return 0;
}
