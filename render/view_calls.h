// What layout, painting and printing ask of the report control above them:
// the view's geometry and notices (row rectangles, band regions, scroll bars,
// the visible rows, messages to the parent) and the control's cell state
// (current cell, selection, edit slots, tab order). The control fills both
// tables in (gfCtlInstallLayerCalls), so this library links nothing above
// itself; until then each entry answers as a report without a control would.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ColumnObject;
struct ObjectRecord;
struct PageRecord;
struct PaintContext;
struct ReportObject;

// What a print job or the print preview tells the control's parent.
enum class RenderNotice : uint8_t { PrintStart, PrintPage, PrintEnd, PrintMarginChanged };

// The control library's cursors the print preview shows over its markers.
enum class RenderCursor : uint8_t { ColumnResize, RowResize };

struct RenderViewCalls {
  // The rectangle of `object` (null: the whole row) in `row` in the pane
  // `rightPane`; 0 when the row is not on view.
  int16_t (*rowObjectRect)(ReportObject* report, RECT* rect, int32_t row, ObjectRecord* object,
                           int rightPane) = [](ReportObject*, RECT*, int32_t, ObjectRecord*, int) -> int16_t {
    return 0;
  };
  // Lays the report out for a client size packed as height << 16 | width.
  void (*layoutForClientSize)(ReportObject* report, int32_t clientSize) = [](ReportObject*, int32_t) {};
  // Makes and frees the band regions one paint pass clips to.
  void (*makeBandRegions)(ReportObject* report) = [](ReportObject*) {};
  void (*freeBandRegions)(ReportObject* report) = [](ReportObject*) {};
  void (*updateScrollBars)(ReportObject* report) = [](ReportObject*) {};
  // Works out the rows on view after a layout.
  void (*visibleRows)(ReportObject* report) = [](ReportObject*) {};
  // The page whose range holds the vertical scroll position, or null; the
  // table's visible rows become the page's.
  const PageRecord* (*scrolledPage)(ReportObject* report) = [](ReportObject*) -> const PageRecord* {
    return nullptr;
  };
  // Tells the parent window; answers its reply (0 without a control).
  int32_t (*notifyParent)(ReportObject* report, RenderNotice notice) = [](ReportObject*, RenderNotice) -> int32_t {
    return 0;
  };
  // One of the control library's own cursors, 0 while its resources are
  // not loaded.
  HCURSOR (*libraryCursor)(RenderCursor cursor) = [](RenderCursor) -> HCURSOR { return 0; };
};

struct RenderCellCalls {
  void (*setCurrentCell)(ReportObject* report, int32_t row, int16_t tab, int16_t notify) =
      [](ReportObject*, int32_t, int16_t, int16_t) {};
  // Sets the colours of a selected cell into the paint context.
  void (*selectionColors)(ReportObject* report, PaintContext* paintContext, ObjectRecord* object) =
      [](ReportObject*, PaintContext*, ObjectRecord*) {};
  // The selected cells as text (a new pool text of the report the caller
  // frees, or null) and the selection set back from such a text (1 when
  // taken).
  char* (*selectedText)(ReportObject* report) = [](ReportObject*) -> char* { return nullptr; };
  int (*setSelection)(ReportObject* report, const char* text) = [](ReportObject*, const char*) { return 0; };
  // Builds the tab order anew, and forgets it so that it is built when next needed.
  void (*buildTabOrder)(ReportObject* report) = [](ReportObject*) {};
  void (*resetTabOrder)(ReportObject* report) = [](ReportObject*) {};
  // Paints the cell of the open edit into the clipped `dc`.
  void (*paintEditCell)(ReportObject* report, HDC dc) = [](ReportObject*, HDC) {};
  // The edit window of the column's edit slot, a child of the control; 0
  // when the column has none or the report no window.
  HWND (*columnEditWindow)(const ReportObject* report, const ColumnObject* column) =
      [](const ReportObject*, const ColumnObject*) -> HWND { return 0; };
};

// The one pair of tables layout and painting call through.
RenderViewCalls& renderViewCalls();
RenderCellCalls& renderCellCalls();
