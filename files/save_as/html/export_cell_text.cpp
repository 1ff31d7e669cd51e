// Cell texts of the table exports. Column values go through the painter's
// display-text routines, so that an export shows what the cell shows; the
// drop-down child value and the edit mask are applied here.
#include "files/save_as/html/export_cell_text.h"

#include <cstring>

#include "composite/ddgf_lookup.h"
#include "expr/eval/attribute_eval.h"
#include "files/control_calls.h"
#include "files/save_as/html/mask_text.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "render/painters/column_text.h"
#include "render/painters/drop_down_cell.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Floor for the buffer of one cell text. Names, expressions and code-table displays also land in
// that buffer and can be longer than any value in the table.
constexpr int kShortestItemText = 512;

constexpr uint32_t kCodeTableStyles = EDITSTYLE_DDLB | EDITSTYLE_RADIOBUTTONS | EDITSTYLE_DDGF;

bool showsNames(const ReportObject* report) { return (report->stateFlags & STATE_SHOW_DEFINITION) != 0; }

bool inQueryMode(const ReportObject* report) { return (report->stateFlags & STATE_QUERY_MODE) != 0; }

// The styles in kCodeTableStyles count by themselves. A plain edit counts only when its own
// code-table flag is set as well, so an ordinary edit column goes on to the mask or display-format
// branch.
bool showsCodeTable(uint32_t flags) {
  return (flags & kCodeTableStyles) != 0 ||
         ((flags & EDITSTYLE_EDIT) != 0 && (flags & EDITFLAG_EDIT_CODETABLE) != 0);
}

// Leaves a terminated string in every case: null gives "", and lstrcpyn copies at most size - 1
// characters before the NUL, so 512 bytes hold 511 characters.
void copyText(const char* text, char* buffer, int size) {
  buffer[0] = '\0';
  if (text != nullptr) lstrcpyn(buffer, text, size);
}

// The drop-down child report a column's edit slot shows, or 0.
HWND dropDownChildOf(ReportObject* report, const ObjectRecord* object) {
  // The window is used only when the style bits say the slot really is a drop-down child report;
  // for other styles the field is ignored and 0 returned.
  const FilesEditDropDown dropDown = filesControlCalls().editDropDown(report, object);
  return (dropDown.styleFlags & EDITSTYLE_CODE_MASK) == EDITSTYLE_DDGF ? dropDown.window : 0;
}

}  // namespace

// A longest value of 300 gives 512, one of 2000 gives 2000. Without a table the floor applies.
int gfExportItemTextSize(const ReportObject* report) {
  const int32_t longest = report->table != nullptr ? report->table->longestValueLength : 0;
  return longest > kShortestItemText ? static_cast<int>(longest) : kShortestItemText;
}

COLORREF gfHtmlColumnText(ReportObject* report, ObjectRecord* object, char* buffer, int size) {
  buffer[0] = '\0';
  auto* column = objectAs<ColumnObject>(object);
  const TableRecord* table = report->table;
  // Column ids start at 1 and slotCount includes the unused slot 0, so with slotCount 4 the ids 1
  // to 3 pass. The check must come before columns[] is indexed below.
  if (column == nullptr || table == nullptr || column->columnId < 1 || column->columnId >= table->slotCount) return 0;
  // Rows are 0-based here. With evaluation row 4 and a rowInDetail of 1 the text comes from row 5,
  // and a row past either end of the primary buffer leaves the text empty.
  const int32_t row = report->evalRow + column->rowInDetail;
  if (row < 0 || row >= table->primary.count) return 0;
  const uint32_t flags = filesControlCalls().editSlotFlags(report, row, column->columnId, object);
  const uint8_t type = table->columns[column->columnId].type;
  COLORREF colour = 0;
  // The order of the branches matters. While names are shown or in query mode, a drop-down child
  // column fails this test and falls to the code-table branch, and a masked column falls to the
  // last one. The child and mask branches leave the colour 0, which makes gfHtmlCellStyle take the
  // object's own colour.
  if (showsCodeTable(flags) && (flags & EDITSTYLE_DDGF) != 0 && !showsNames(report) && !inQueryMode(report)) {
    gfDdgfDisplayValue(report, dropDownChildOf(report, object), buffer, size, row, column, 1);
  } else if (showsCodeTable(flags)) {
    colour = gfPaintColumnDisplayText(report, object, row, VALUEKIND_CODE_TABLE, buffer, size);
  } else if ((flags & EDITSTYLE_EDITMASK) != 0 && column->editMask != nullptr && column->editMask->mask != nullptr &&
             !showsNames(report) && !inQueryMode(report)) {
    gfExportMaskText(report, column, row, buffer, size);
  } else {
    colour = gfPaintColumnDisplayText(report, object, row, type, buffer, size);
  }
  const bool sortRow = inQueryMode(report) && (report->modeFlags & MODE_QUERY_SORT) != 0 && row == 0;
  // Only row 0 of a query in sort mode is affected: a text starting with "(" is emptied there,
  // while other texts stay.
  if (sortRow && buffer[0] == '(') buffer[0] = '\0';
  return colour;
}

COLORREF gfHtmlComputeText(ReportObject* report, ObjectRecord* object, char* buffer, int size) {
  buffer[0] = '\0';
  auto* compute = objectAs<ComputeObject>(object);
  if (compute == nullptr) return 0;
  if (showsNames(report)) {
    copyText(compute->expression != nullptr ? compute->expression->text : nullptr, buffer, size);
    return 0;
  }
  COLORREF colour = 0;
  // The text comes from the report's pool, so it is copied into the caller's buffer before it is
  // freed.
  char* text = gfValueToDisplayText(report, object, &colour);
  copyText(text, buffer, size);
  shPoolFree(report->heap, text);
  return colour;
}

COLORREF gfHtmlObjectText(ReportObject* report, ObjectRecord* object, char* buffer, int size) {
  buffer[0] = '\0';
  // The kind is tested first, so each objectAs in a case matches its record. Texts and buttons
  // have no display format and return 0.
  switch (object->kind) {
    case KIND_COLUMN: return gfHtmlColumnText(report, object, buffer, size);
    case KIND_COMPUTE: return gfHtmlComputeText(report, object, buffer, size);
    case KIND_TEXT: copyText(gfEvalString(report, objectAs<TextObject>(object)->text), buffer, size); return 0;
    case KIND_BUTTON: copyText(gfEvalString(report, objectAs<ButtonObject>(object)->text), buffer, size); return 0;
    default: return 0;
  }
}
