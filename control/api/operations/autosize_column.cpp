// Sizing a column to the widest of its texts.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/api/column_number.h"
#include "control/api/item_getters.h"
#include "control/api/operations/api_operations.h"
#include "expr/eval/attribute_eval.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/text_extent.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint/paint.h"
#include "props/modify/modify.h"
#include "props/modify_result.h"
#include "render/gdi_cache/paint_select.h"
#include "render/grid/grid_column_table.h"
#include "render/paint_context.h"
#include "render/print/printer_dc.h"
#include "render/units.h"
#include "runtime/containers/list.h"

namespace {

// Measures the texts of a column in pixels and sets the largest extent as its width. One device
// context, the printer's or the window's, is prepared once and serves for the rows, then the
// headings, then the extra text. It is given back before the result is converted to report units
// and passed to gfModify as a property text. Helpers answer 0 when they have nothing to measure,
// which leaves the running maximum as it was.
constexpr int32_t kMinimumWidth = 4;
constexpr int kItemBytes = 512;

// The width of item (row, column) in the font selected into `dc`, 0 for an
// item whose text cannot be read.
int32_t itemWidth(HWND window, HDC dc, int32_t row, int16_t column) {
  char text[kItemBytes];
  const int32_t length = gfApiGetItemString(window, row, column, text, kItemBytes);
  // A negative length is a result code and must not go on to GetTextExtentPoint as a character
  // count.
  if (length < 0) return 0;
  SIZE size{};
  GetTextExtentPoint(dc, text, length, &size);
  return size.cx;
}

int32_t extentOf(HDC dc, const char* text) {
  SIZE size{};
  gfModelTextExtent(dc, text, &size, 0);
  return size.cx;
}

// The widest of the heading objects of the grid column that shows `object`.
int32_t headingWidth(ReportObject* report, ObjectRecord* object, PaintContext* pc) {
  const GridColumnTable* grid = report->gridColumns;
  if (grid == nullptr) return 0;
  int32_t widest = 0;
  // Runs through all grid columns without stopping at a match, so each entry that shows the object
  // adds its headings.
  for (int16_t i = 0; i < grid->totalCount; ++i) {
    if (grid->columns[i].column != object) continue;
    ShList* members = grid->columns[i].members;
    // shListNext is given only the list, which therefore holds the position of the walk; starting
    // another walk of `members` inside the loop would disturb it.
    for (void* item = shListFirst(members); item != nullptr; item = shListNext(members)) {
      auto* member = static_cast<ObjectRecord*>(item);
      // Only the first header band counts; objects in further header levels are passed over.
      if (member->band != report->header) continue;
      if (auto* text = objectAs<TextObject>(member)) {
        // Replaces the font selected in the shared context, so the rows must be measured before
        // the headings are.
        gfPaintSelectFont(report, text->font, pc, 0);
        const char* shown = gfEvalString(report, text->text);
        if (shown != nullptr) widest = std::max(widest, extentOf(pc->hdc, shown));
      } else if (auto* compute = objectAs<ComputeObject>(member)) {
        // The value is read through a column number looked up by name, so a compute without a name
        // cannot be measured.
        if (compute->head.name == nullptr) continue;
        gfPaintSelectFont(report, compute->font, pc, 0);
        const int16_t number = gfApiGetColumnNumber(report->window, compute->head.name);
        widest = std::max(widest, itemWidth(report->window, pc->hdc, 1, number));
      }
    }
  }
  return widest;
}

}  // namespace

int32_t gfApiAutosizeColumn(HWND window, int16_t column, int32_t lastRow, int16_t printer, const char* extra) {
  ReportObject* report = gfApiControlFromHwnd(window);
  if (report == nullptr) return GF_API_BAD_ARGUMENT;
  TableRecord* table = report->table;
  if (column < 1 || column >= table->slotCount) return GF_API_BAD_COLUMN;
  auto* object = objectAs<ColumnObject>(table->columns[column].object);
  if (object == nullptr) return GF_API_BAD_COLUMN;

  HDC dc = printer != 0 ? gfPrinterDC(report, 0) : GetDC(window);
  if (dc == 0) return GF_API_BAD_ARGUMENT;
  PaintContext pc = gfPaintNewContext(dc);
  gfPaintSetMapMode(report, dc);
  // itemWidth measures in whatever font is selected, so the column's font has to be in place
  // before the row loop.
  gfPaintSelectFont(report, object->font, &pc, 0);
  int32_t width = kMinimumWidth;
  // A `lastRow` of 0 or less skips the rows, leaving the minimum, the headings and the extra text.
  const int32_t last = std::min(lastRow, table->primary.count);
  for (int32_t row = 1; row <= last; ++row) width = std::max(width, itemWidth(window, dc, row, column));
  if (report->processing == PROCESSING_GRID || report->processing == PROCESSING_CROSSTAB) {
    width = std::max(width, headingWidth(report, &object->head, &pc));
  }
  if (extra != nullptr) {
    SIZE size{};
    GetTextExtentPoint(dc, extra, static_cast<int>(std::strlen(extra)), &size);
    width += size.cx;
  }
  // The context goes back the way it was obtained: the printer's is deleted, the window's
  // released.
  if (printer != 0) {
    DeleteDC(dc);
  } else {
    ReleaseDC(window, dc);
  }

  char text[64];
  // Addressing the column by number works without a name: column 3 with a converted width of 150
  // gives "#3.width=150".
  std::snprintf(text, sizeof text, "#%d.width=%ld", column, static_cast<long>(gfUnitsFromPixelsX(report, width)));
  char* answer = gfModify(window, text);
  // A non-empty answer means the change was refused. It has to be looked at before the text is
  // freed.
  const bool refused = answer != nullptr && answer[0] != '\0';
  gfModFreeResult(window, answer);
  return refused ? GF_API_BAD_ARGUMENT : 0;
}
