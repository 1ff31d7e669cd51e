// Set-up of a new control: the record's window state, screen measures,
// event masks, locale, default formats, scroll bars and children, the build
// set-up, the rows, the clock timer and the first current cell.
#include "control/window/control_setup.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "control/edit/edit_children.h"
#include "control/window/control_messages.h"
#include "control/window/control_style.h"
#include "control/window/layout_after_build.h"
#include "control/window/part_dispatch.h"
#include "control/window/scroll_children.h"
#include "control/window/title_path.h"
#include "data/filter/row_filter.h"
#include "data/groups/group_breaks.h"
#include "data/recalculation.h"
#include "data/row_records.h"
#include "data/row_release.h"
#include "data/row_values.h"
#include "data/sharing/share_access.h"
#include "data/sort/row_sort.h"
#include "format/display_format.h"
#include "model/records/attribute_records.h"
#include "model/records/nested_link.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/report_window.h"
#include "model/util/screen_metrics.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/task.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "render/page_layout/page_layout.h"
#include "runtime/memory/pool_heap.h"

namespace {

// In milliseconds, so a clock is refreshed at least about once a minute.
constexpr int32_t kLongestTimerInterval = 60000;
constexpr UINT kClockTimer = 1;

// Runs before the other set-up steps because they read the window and the style from the record,
// not from the creation data.
void keepWindowState(ReportObject* report, HWND window, const CREATESTRUCT* create) {
  report->window = window;
  report->windowStyle = static_cast<uint32_t>(create->style);
  if ((report->windowStyle & GFCS_HEADLESS) != 0) report->controlFlags |= CTLFLAG_HEADLESS;
  // The low byte of GetVersion's low word is the major version: 3.10 gives 3 and clears the flag,
  // 4.0 gives 4 and sets it. The flag is written both ways, so an adopted record keeps no earlier
  // value.
  if (LOBYTE(LOWORD(GetVersion())) >= 4) {
    report->controlFlags |= CTLFLAG_NEW_SHELL;
  } else {
    report->controlFlags &= ~CTLFLAG_NEW_SHELL;
  }
}

void readDecimalSeparator(ReportObject* report) {
  char text[8] = {};
  GetProfileString("intl", "sDecimal", ".", text, sizeof text);
  // Only the first character of the setting counts. An entry that is present but empty also falls
  // back to the point, which the default argument alone would not cover.
  report->decimalSeparator = text[0] != '\0' ? text[0] : '.';
}

// A report holding nested reports gets its nesting block here. Only a
// composite report, which is nothing but its nested reports laid out as
// pages, opens in print preview; a grid or form that holds a nested report
// opens on the screen like any other, so its own cells can be edited.
void prepareCompositeAndPreview(ReportObject* report) {
  // An existing block is kept, so its contents survive. The preview flag is therefore set only
  // together with a newly made block.
  if ((report->modeFlags & MODE_HAS_NESTED) != 0 && report->nestedLink == nullptr) {
    void* block = shPoolAlloc(report->heap, sizeof(NestedLink), report->allocTag);
    std::memset(block, 0, sizeof(NestedLink));
    report->nestedLink = static_cast<NestedLink*>(block);
    if (report->processing == PROCESSING_COMPOSITE) report->stateFlags |= STATE_PRINT_PREVIEW;
  }
  // Tested apart from the block above, because a report of another kind can arrive with the
  // preview flag already set.
  if ((report->stateFlags & STATE_PRINT_PREVIEW) != 0) gfWinSetupPreview(report);
}

void applyStyleOptions(ReportObject* report) {
  // This copy holds the style as created, while the last test reads the record again. A drop-down
  // child with style 0x0010 becomes 0x0014 in the record and so also takes the row highlight
  // branch. The window's own style is not changed.
  const uint32_t style = report->windowStyle;
  if ((style & GFCS_DROPDOWN_CHILD) != 0) {
    report->stateFlags &= ~STATE_SELECTED_MOUSE;
    report->windowStyle |= GFCS_ROW_HIGHLIGHT;
  }
  if ((style & GFCS_NESTED_INSTANCE) != 0) report->stateFlags &= ~STATE_SELECTED_MOUSE;
  if ((report->windowStyle & GFCS_ROW_HIGHLIGHT) != 0) {
    report->stateFlags &= ~STATE_SELECTED_MOUSE;
    gfWinRowApiDispatch(report, report->window, GFM_SETROWINDICATOR, 1, 0);
  }
}

void prepareRows(ReportObject* report) {
  TableRecord* table = report->table;
  if (table == nullptr) return;
  // The order matters: rows are sorted, then filtered, then computed values are refreshed, and the
  // groups come last so that they are worked out on the rows that remain, in their final order.
  tblSortNoRedraw(report, 0);
  if (table->filter != nullptr) applyFilter(report, 0, 0);
  gfRefreshComputed(report);
  gfRecomputeGroups(report);
}

void layOutOnScreen(ReportObject* report) {
  // A nested child leaves here, so neither its layout nor the page fields of its rows are touched
  // by this step.
  if (gfNestIsChild(report)) return;
  gfLayoutRecalc(report, 0);
  TableRecord* table = report->table;
  for (int32_t row = 0; table != nullptr && row < table->primary.count; ++row) {
    // A row's status holds one view state per view of the table. Only the entry at this table's
    // viewIndex is reset, so other views of the same rows keep theirs.
    RowViewState* view = table->primary.rows[row]->status->views[table->viewIndex];
    view->page = 0;
    view->rowViewField = 0;
  }
}

void startClockTimer(ReportObject* report) {
  // Without anything that depends on the clock no timer is started, and timerInterval stays as it
  // was.
  if (report->clockDependents == nullptr) return;
  if (report->timerInterval == 0) report->timerInterval = kLongestTimerInterval;
  // The limits apply only to the timer: 100000 runs at 60000 and -5 at 1, but the record keeps the
  // value it had. Only an interval of 0 is replaced in the record itself.
  const int32_t interval = std::clamp(report->timerInterval, 1, kLongestTimerInterval);
  SetTimer(report->window, kClockTimer, static_cast<UINT>(interval), nullptr);
}

void placeFirstRows(ReportObject* report, bool fromTitle) {
  const TableRecord* table = report->table;
  const int32_t rows = table != nullptr ? table->primary.count : 0;
  // In the dialog editor an empty control built from its title gets two rows. The messages are
  // posted, not sent, so they are handled only after the creation in progress has finished. No
  // current cell is set on this path.
  if (fromTitle && rows == 0 && gfWinUnderDialogEditor(report->window)) {
    PostMessage(report->window, GFM_INSERTROW, 0, 0);
    PostMessage(report->window, GFM_INSERTROW, 0, 0);
    return;
  }
  // With no rows there is no cell to make current, and a headless control starts without one.
  if (rows > 0 && (report->controlFlags & CTLFLAG_HEADLESS) == 0) gfWinSetCurrentCell(report, 0, 0);
}

void ensureHtmlTableSettings(ReportObject* report) {
  // Settings already in the record are kept. New ones start with every byte zero.
  if (report->htmlTable != nullptr) return;
  void* settings = shPoolAlloc(report->heap, sizeof(HtmlTableSettings), report->allocTag);
  std::memset(settings, 0, sizeof(HtmlTableSettings));
  report->htmlTable = static_cast<HtmlTableSettings*>(settings);
}

}  // namespace


void gfWinStorePendingRows(ReportObject* report) {
  TableRecord* table = report->table;
  if (table == nullptr || table->dataRows == nullptr) return;
  for (int32_t row = 0; row < table->dataRowCount; ++row) {
    RowRecord* pending = table->dataRows[row];
    // Slot 0 is never stored, and slotCount is one past the last column: with a slotCount of 4 the
    // columns 1, 2 and 3 are moved.
    for (int16_t column = 1; column < table->slotCount; ++column) {
      const TableColumn& definition = table->columns[column];
      if (definition.compute != nullptr || definition.type == DATATYPE_BLOB) continue;
      // The list is put back after each single store, so it is missing from the table only while
      // tblStoreValue runs.
      ShList* sharing = table->shareList;
      table->shareList = nullptr;
      tblStoreValue(report, row, column, rowSlot(pending, column));
      table->shareList = sharing;
      // Clearing the slot keeps tblFreeRow below from finding the stored value in the pending row.
      // Slots of computed and blob columns are skipped above and still hold their contents when
      // the row is freed.
      rowSlot(pending, column) = nullptr;
    }
    tblFreeRow(report, table->dataRows, row);
  }
  shPoolFree(report->heap, table->dataRows);
  // With the pointer cleared, a second call returns at the top instead of reading freed rows.
  table->dataRows = nullptr;
  table->dataRowCount = 0;
}

bool gfWinUnderDialogEditor(HWND window) {
  HWND top = gfModelTopWindow(window, 0);
  if (top == 0) return false;
  char path[257] = {};
  // The class word gives the module that registered the top window's class. The length passed is
  // one less than the zeroed buffer, so the path always ends in a null character.
  if (GetModuleFileName(GetClassWord(top, GCW_HMODULE), path, sizeof path - 1) == 0) return false;
  const char* name = path;
  for (const char* at = path; *at != '\0'; ++at) {
    // Each separator moves the start of the name on, so the last one decides: C:\TOOLS\DLGEDIT.EXE
    // leaves DLGEDIT.EXE, which matches when case is ignored.
    if (*at == '\\' || *at == ':' || *at == '/') name = at + 1;
  }
  return strcasecmp(name, "dlgedit.exe") == 0;
}

ReportObject* gfWinAdoptedReport(const CREATESTRUCT* create) {
  if ((static_cast<DWORD>(create->style) & GFCS_REPORT_FROM_TITLE) != 0) return nullptr;
  auto* report = static_cast<ReportObject*>(create->lpCreateParams);
  // The null test must come first, since the tag is read through the pointer.
  if (report == nullptr || std::memcmp(report->tag, REPORT_TAG, sizeof REPORT_TAG) != 0) return nullptr;
  return report;
}

LRESULT gfOnCreate(HWND window, const CREATESTRUCT* createStruct) {
  ReportObject* report = gfWinAdoptedReport(createStruct);
  const bool fromTitle = report == nullptr;
  if (fromTitle) report = gfWinReportFromTitle(createStruct->lpszName);
  // Nothing has been stored in the window yet, so its first window long still holds no record when
  // creation fails here.
  if (report == nullptr) return -1;

  keepWindowState(report, window, createStruct);
  gfModelMeasureScreen(report);
  // All bits of the three masks start set, so no event is masked out at first.
  report->eventMask = 0xFFFFFFFFu;
  report->eventMaskA = report->eventMaskB = 0xFFFF;
  readDecimalSeparator(report);
  if (report->processing == PROCESSING_LABEL) gfWinSetupLabels(report);
  prepareCompositeAndPreview(report);
  fmtCompileDefaultFormats(report);

  report->controlFlags &= ~CTLFLAG_SCROLL_STATE;
  // A standard scroll bar whose minimum equals its maximum is hidden, so both bars start out
  // hidden until a later step sets a real range.
  SetScrollRange(window, SB_VERT, 0, 0, FALSE);
  SetScrollRange(window, SB_HORZ, 0, 0, FALSE);
  // From here on gfApiControlFromHwnd and the message handlers can find the record through the
  // window. This has to come before the steps below that may reach the control by its handle.
  SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(report));

  applyStyleOptions(report);
  if ((report->windowStyle & GFCS_SCROLL_CHILDREN) != 0) gfWinMakeScrollChildren(report);
  gfLayoutAfterBuild(report);
  gfEditCreateAllChildren(report);
  gfShareTakeValueFlag(report);
  // The pending rows must be in the primary buffer before prepareRows, which sorts and filters
  // that buffer, and before placeFirstRows, which counts it.
  gfWinStorePendingRows(report);
  prepareRows(report);
  layOutOnScreen(report);
  gfWinRowViewVisibleRows(report);
  if ((report->controlFlags & CTLFLAG_HEADLESS) == 0) gfWinScrollDispatch(report, window, 0, 0, 0);
  startClockTimer(report);
  placeFirstRows(report, fromTitle);
  report->controlFlags &= ~(CTLFLAG_MOUSE_CAPTURE | CTLFLAG_RANGE_SELECTING);
  // Cleared after the steps above, so that whatever they did to the report does not leave a new
  // control marked as modified.
  report->stateFlags &= ~STATE_SYNTAX_MODIFIED;
  ensureHtmlTableSettings(report);
  return 1;
}
