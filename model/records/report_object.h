// The ReportObject: one record that is both the compiled report and the state
// of the control window that shows it. It begins with the tag "zgf" and a NUL,
// which is checked before a record reached through a window or handle is
// trusted.
#pragma once

#include <cstdint>

#include "format/format_codes.h"
#include "model/records/foreign_types.h"
#include "model/records/page_layout_fields.h"
#include "model/records/preview_fields.h"
#include "platform/kernel/catch_throw.h"
#include "platform/win_types.h"
#include "runtime/values/date_time_value.h"

struct BandRecord;
struct ChildObjectSource;
struct CrosstabSource;
struct DragTrack;
struct GroupRecord;
struct HtmlTableSettings;
struct ObjectRecord;
struct ShList;
struct TableRecord;

// Bits of ReportObject::stateFlags (flags bytes 0 to 3).
constexpr uint32_t STATE_QUERY_NO_ACCEPT = 0x00000001;  // query mode takes no edited text
constexpr uint32_t STATE_QUERY_MODE = 0x00000002;
constexpr uint32_t STATE_PREVIEW_RULERS = 0x00000004;
constexpr uint32_t STATE_QUERY_BUILDING = 0x00000008;  // criteria rows are being made
constexpr uint32_t STATE_READONLY = 0x00000010;
constexpr uint32_t STATE_SHOW_DEFINITION = 0x00000020;
constexpr uint32_t STATE_HAS_EXPRESSIONS = 0x00000080;  // some value has an expression part
constexpr uint32_t STATE_SELECTED_MOUSE = 0x00000100;
constexpr uint32_t STATE_AGGREGATES_STALE = 0x00000400;
constexpr uint32_t STATE_REDRAW_OFF = 0x00000800;  // recalculation is deferred
constexpr uint32_t STATE_PRINT_PREVIEW = 0x00001000;
constexpr uint32_t STATE_SYNTAX_MODIFIED = 0x00002000;
constexpr uint32_t STATE_HAS_GRAPHS = 0x00004000;
constexpr uint32_t STATE_MOUSE_TRACKING = 0x00020000;  // pointers, movable or resizable objects
constexpr uint32_t STATE_WALK_AGGREGATE_MET = 0x00100000;
constexpr uint32_t STATE_WALK_COMPUTE = 0x00200000;
constexpr uint32_t STATE_PRINTING = 0x04000000;  // measure with the printer's resolution
constexpr uint32_t STATE_VSCROLL_BY_ROWS = 0x80000000;  // tall-row mode: rowInnerOffset is the position

// Bits of ReportObject::modeFlags (flags bytes 8 to 11).
constexpr uint32_t MODE_STATIC_CROSSTAB = 0x00000040;
constexpr uint32_t MODE_NO_MESSAGE_BOXES = 0x00000080;  // errors go to the caller only
constexpr uint32_t MODE_HAS_OLE = 0x00000400;
constexpr uint32_t MODE_GRID_COLUMNMOVE = 0x00020000;
constexpr uint32_t MODE_PRINT_COLLATE = 0x00080000;
constexpr uint32_t MODE_NESTED_WITHOUT_WINDOW = 0x01000000;
constexpr uint32_t MODE_HAS_NESTED = 0x02000000;
constexpr uint32_t MODE_PRINT_PROMPT = 0x10000000;
constexpr uint32_t MODE_QUERY_SORT = 0x40000000;
// Query sort items name their column by its select-list expression, not its
// number.
constexpr uint32_t MODE_QUERY_NAME_SORT = 0x20000000;
constexpr uint32_t MODE_KEEPS_ROW_STATUS = 0x00004000;  // row streams carry each row's status
constexpr uint32_t MODE_LOAD_ONLY = 0x00008000;         // rows are loaded without a crosstab build

// Bits of ReportObject::viewFlags.
constexpr uint8_t VIEW_HBAR_SHOWN = 0x01;   // the horizontal bar has its range 0..10000
constexpr uint8_t VIEW_VBAR_SHOWN = 0x02;   // the vertical bar has its range 0..10000
constexpr uint8_t VIEW_SPLIT_DRAG = 0x04;   // the split bar is being dragged
constexpr uint8_t VIEW_PAGE_TIP = 0x08;     // the preview page indicator is shown
constexpr uint8_t VIEW_RIGHT_PANE = 0x10;   // the current cell is in the right pane

// Bits of ReportObject::buttonFlags (flags byte 19).
constexpr uint8_t BUTTONS_PRINT = 0x80;
constexpr uint8_t BUTTONS_PREVIEW = 0x40;

constexpr char REPORT_TAG[4] = {'z', 'g', 'f', '\0'};

struct ReportObject {
  char tag[4];
  PoolHeap* heap;
  uint32_t allocTag;  // tag of the report's permanent records
  HWND window;
  uint32_t windowStyle;
  TableRecord* table;  // null without a TABLE statement
  BandRecord* header;  // first header level; further levels chain from it
  BandRecord* footer;
  BandRecord* detail;
  BandRecord* summary;
  BandRecord* background;  // made on first use
  BandRecord* foreground;
  GroupRecord* groups;
  int32_t groupHeaderTotal;
  FontCacheEntry* fontCache;
  BrushCacheEntry* brushCache;
  PenCacheEntry* penCache;
  CursorCacheEntry* cursorCache;
  int32_t reply;  // the host's reply to the notification being sent
  int16_t charWidth;  // system font on the screen, pixels
  int16_t charHeight;
  // Resolutions, dots per inch: the output device's (the printer's while
  // printing or previewing) and the screen's.
  int16_t printerDpiX;
  int16_t screenDpiX;
  int16_t printerDpiY;
  int16_t screenDpiY;
  int32_t pageHeightPx;
  int32_t pageWidthPx;
  int16_t groupCount;
  uint32_t color;  // background colour value
  int16_t clientWidth;
  int16_t clientHeight;
  int32_t scrollX;   // left or only pane, pixels
  int32_t scrollX2;  // right pane of a split view
  int32_t scrollY;
  int32_t rowInnerOffset;  // also the row position while scrolling by rows
  int32_t scrollMaxX;
  int32_t scrollMaxX2;
  int32_t scrollMaxY;
  int32_t reportWidth;  // report units
  int16_t splitX;  // 0 when not split
  EditSlotTable* editSlots;
  HWND editWindow;
  int16_t currentEditSlot;  // -1 none
  int16_t units;  // 0 report units, 1 pixels, 2 1/1000 inch, 3 1/1000 cm
  uint32_t dataGeneration;
  int32_t evalRow;  // row for which attribute expressions are evaluated
  OwnerContext* ownerContext;
  CATCHBUF* catchBuffer;
  AggregateList* objectAggregates;  // graph, crosstab and OLE ranges
  AggregateValues* objectAggregateValues;
  AggregateList* pageAggregates;
  AggregateValues* pageAggregateValues;
  ExprDependency* bandRowsDependents;
  ExprDependency* clockDependents;
  int32_t timerInterval;  // ms
  uint32_t lastClockRepaint;  // tick count
  ExprSymbolTable* symbols;
  HashTable* objectNames;
  int16_t namedObjectCount;
  char* sparseNames;  // column names separated by TAB
  ObjectRecord** sparseObjects;
  int16_t sparseObjectCount;
  int16_t processing;  // presentation style
  GridColumnTable* gridColumns;
  // GRID.COLOR, default -1. The whole 32-bit colour value is kept: cutting it
  // to 16 bits would lose every colour above 0x7FFF.
  int32_t gridColor;
  char* printDocumentName;
  char* printFileName;
  char* printPageRange;
  int32_t printMarginLeft;  // report units
  int32_t printMarginRight;
  int32_t printMarginTop;
  int32_t printMarginBottom;
  int32_t printColumnsWidth;
  int16_t printOrientation;
  int16_t printPaperSize;
  int16_t printPaperSource;
  int16_t printCopies;
  int16_t printQuality;
  int16_t printColor;
  int16_t printDuplex;
  int16_t printScale;
  int16_t printColumns;
  int16_t printRangeInclude;
  char* printDriverName;
  char* printDeviceName;
  char* printPortName;
  int16_t marginLeftPx;  // print margins less the unprintable offsets
  int16_t marginTopPx;
  int16_t marginRightPx;
  int16_t marginBottomPx;
  int16_t printAbort;
  char* labelName;
  int16_t labelWidth;
  int16_t labelHeight;
  int16_t labelRows;
  int16_t labelRowsSpacing;
  int16_t labelColumns;
  int16_t labelColumnsSpacing;
  int16_t labelTopDown;
  int16_t labelSheet;
  int16_t labelShape;  // 3 oval, 5 rectangle, 6 round rectangle
  int16_t labelEllipseHeight;
  int16_t labelEllipseWidth;
  int32_t rowsPerDetail;
  union {  // the GRIDFORM POINTER text, a string value after linking
    char* pointerText;
    CompiledExpr* pointer;
  };
  int16_t zoom;  // percent; 0 counts as 100
  uint16_t dragScrollTimer;
  int16_t previewZoom;  // percent; 0 counts as 100
  int16_t lastComputeNumber;
  int16_t gridLines;
  char* messageTitle;
  char* helpFile;
  char* helpTopic;
  char* helpFilter;
  char* helpSaveAs;
  char* helpRetrieveArgument;
  char* helpImportFile;
  char* helpSort;
  char* helpRetrieveCriteria;
  char* helpSortExpression;
  char* helpCrosstab;
  int16_t helpCommand;  // 1 context number, 2 keyword, other values the contents
  NestedLink* nestedLink;
  int16_t fontBias;
  int16_t rowResize;
  StorageNode* savedNestedData;
  ReportObject* crosstabReport;
  OleInPlaceState* inPlaceOle;
  ExprDependency* currentRowDependents;
  intptr_t eventArgs[6];  // of the notification being sent; may carry pointers
  char* eventText;  // a pool text made for the notification being sent, freed after it
  WNDPROC notifyCallback;  // host routine that takes notifications instead of a parent
  HtmlTableSettings* htmlTable;
  uint32_t stateFlags;
  uint32_t modeFlags;
  uint8_t buttonFlags;
  RowSetList* rowSetList;

  // Layout state that no stored image carries.
  int32_t originOffsetX;
  int32_t columnOffsetY;
  int32_t previewScrollY;
  // Taken when a print job starts (day 0 until one did); TODAY and NOW report
  // it while printing.
  DateTimeValue printStartTime;
  // The print job's progress: the page (from 1), the horizontal strip (from
  // 0) and the layout height it prints, all 0 outside a job; set while a
  // cancel waits for the job to stop.
  int32_t printCurrentPage;
  int32_t printCurrentStrip;
  int32_t printExtentY;
  int16_t printCancelled;
  // The client area as the job found it, which the control shows while the
  // job runs; 0 outside a job.
  HBITMAP windowSnapshot;
  // The host asked to hear that a print job starts (GFN_PRINTSTART), of each
  // page (GFN_PRINTPAGE, a nonzero reply skips it) and that it ended
  // (GFN_PRINTEND).
  uint8_t notifyPrintStart;
  uint8_t notifyPrintPage;
  uint8_t notifyPrintEnd;

  // Row and control state that no stored image carries.
  int16_t rowsAcross;  // rows side by side on one line (label, n-up); 0 counts as 1
  PageRecord* pageTable;  // layout's 32-byte row-range records, or null
  PageLayout layout;      // page layout state beside the page table
  char* progressText;  // text of the progress notification being sent, or null
  // The text being accepted while its column's validation rule runs and
  // while the host hears of it (GFN_ITEMCHANGED, GFN_ITEMERROR), or null.
  const char* pendingValidationText;
  // While a column's validation rule tests a new value: the row (from 0),
  // the table column (0 while no rule runs) and the value in the column's
  // form (null for the null value). The rule reads it under the column's
  // name in place of what the row holds.
  int32_t validationRow;
  int16_t validationColumn;
  const void* validationValue;
  // The selected cell ranges: a list of SelRange records in the report's
  // pool, or null for no selection.
  ShList* selectedRanges;
  HCURSOR columnDragCursor;  // shown over a grid heading border; 0 until first needed
  uint8_t bandsExceedPage;  // set by layout when the bands are higher than the page
  uint8_t notifyDbError;    // the host asked to hear of database errors (GFN_DBERROR)
  // The host asked to hear that an update starts (GFN_UPDATESTART) and ends
  // (GFN_UPDATEEND), and to see each statement before it runs (GFN_SQLPREVIEW).
  uint8_t notifyUpdateStart;
  uint8_t notifyUpdateEnd;
  uint8_t notifySqlPreview;
  // The statement text and its capacity while the host is told of it; the
  // host may put a text of its own there during the SQL preview.
  char* statementText;
  uint32_t statementCapacity;
  // The row (from 1) and buffer (0 primary, 1 delete, 2 filter) whose
  // statement a running update sends; 0 otherwise.
  int32_t updateRow;
  int16_t updateBuffer;
  // An autosizing detail band's height less the lowest design bottom of its
  // visible objects, pixels, at least 0; -1 until computed and after every
  // change of the definition that moves objects.
  int32_t designSlack;
  int32_t lastRowHeight;  // the detail row height computed last, pixels

  // The control's row indicator (type 0 none, 1 focus rectangle, 2 the
  // built-in bitmap, else a bitmap of the host) and its input focus.
  int16_t indicatorType;
  HBITMAP indicatorBitmap;
  int16_t indicatorWidth;
  int16_t indicatorHeight;
  int16_t indicatorX;
  int16_t indicatorY;
  uint8_t hasInputFocus;

  // The default display formats, pool pieces compiled when the control window
  // is created: "[GENERAL]" for numbers, "[SHORTDATE] [TIME]" for datetimes,
  // "[SHORTDATE]" for dates and "[TIME]" for times.
  DisplayFormat* defaultNumberFormat;
  DisplayFormat* defaultDateTimeFormat;
  DisplayFormat* defaultDateFormat;
  DisplayFormat* defaultTimeFormat;

  // The report file the report came from, for building its saved child
  // definitions later; null for a report that came from elsewhere.
  ChildObjectSource* childSource;
  // Set for a report that came with content from outside, such as a web
  // page: what it would do on the person's machine (printing) asks first.
  uint8_t untrustedContent;
  // The name of the definition a drop-down child report shows (a piece of
  // its pool), or null; it keeps a report from dropping down itself without
  // end.
  char* dropDownDefinition;

  // The windows of query mode, 0 until it is first entered: the query edit,
  // the sort-row field and the list the field drops down (the control's
  // list window).
  HWND queryEdit;
  HWND queryField;
  HWND listWindow;

  // The library files searched for the report's child definitions, pictures
  // and cursors: `libraryCount` names ended by a null entry (null: none),
  // pieces of the report's pool; `programLibraries` is the same list when
  // one of them is a program file (".exe" or ".dll"), else null.
  char** libraries;
  int16_t libraryCount;
  char** programLibraries;

  // The pointer over the control: the resize mode it arms (0 none, 1 to 8
  // the edges and corners of an object, 9 a move, 10 the detail height, 11
  // to 14 the preview margins) and the object it is over.
  int16_t resizeMode;
  ObjectRecord* hotObject;
  // Dragging objects and row heights: the object drag's state (null between
  // drags), and the row-height drag's row (from 0), the y where it started
  // and where its line was drawn last, and whether no line is drawn yet.
  DragTrack* dragTrack;
  int32_t rowDragRow;
  int16_t rowDragStartY;
  int16_t rowDragLastY;
  uint8_t rowDragFirstLine;
  // What the window's paint, size, focus, timer and tear-down handlers keep:
  // the icon shown while minimised (0 none) and whether it shows; the pages
  // painted side by side in print preview (0 or 1: one); the split and
  // row-resize cursors (the column-resize one is columnDragCursor) and the
  // brush the record caches, all destroyed with the control; the path of a
  // temporary file the control deletes when destroyed (a pool piece, or
  // null); and whether placing the in-place edit is suspended.
  HICON icon;
  uint8_t showAsIcon;
  int16_t previewPagesPerScreen;
  HCURSOR splitCursor;
  HCURSOR rowResizeCursor;
  HBRUSH cachedBrush;
  char* temporaryFile;
  uint8_t editPlacementSuspended;
  // The row view and scroll state of the control window: the visible widths
  // of the two panes (right pane only while split), the line steps of the
  // bars, the x of the split bar being dragged (-1 none drawn), the page
  // indicator shown while a preview thumb is dragged, the VIEW_ bits, the
  // host's wish to hear of horizontal and vertical scrolling, and what the
  // last hit tests found: the clicked row (from 1, 0 none, -1 once
  // cleared), the column or
  // tableblob object under the pointer and the OLE object of a layer band
  // under it.
  int32_t hPaneWidth;
  int32_t hPaneWidth2;
  int32_t hLineStep;
  int32_t vLineStep;
  int16_t splitTrackX;
  HWND pageTipWnd;
  uint8_t viewFlags;
  uint8_t notifyHScroll;
  uint8_t notifyVScroll;
  int32_t clickedRow;
  ObjectRecord* clickedObject;
  ObjectRecord* layerHitObject;
  // The control window's own state: its marks, the notifications the host
  // wants (a 32-bit mask and the masks A and B, all bits set at creation),
  // the locale's decimal separator, the date and time defaults with their
  // control codes normalised, the window title, the pending system
  // character and the current button event.
  uint32_t controlFlags;  // CTLFLAG_ bits
  uint32_t eventMask;
  uint16_t eventMaskA;
  uint16_t eventMaskB;
  char decimalSeparator;
  DisplayFormat* normalDateTimeFormat;
  DisplayFormat* normalDateFormat;
  DisplayFormat* normalTimeFormat;
  char* title;
  uint16_t pendingSysChar;
  ObjectRecord* buttonEventObject;
  int32_t buttonEventRow;  // 0-based
  PreviewState preview;

  // The in-place edit's placement and input: where the edit was last placed
  // over the current cell (client coordinates, left -1: nowhere), the
  // EDITMARK_ bits, and the message time of the click that activated the
  // current cell (0 none), which a quick second click in the edit turns into
  // a double click.
  RECT lastEditRect;
  uint8_t editMarks;
  uint32_t lastButtonDownTime;
  // GFN_ITEMCHANGED is being sent: no second one goes out until the host
  // has handled it.
  uint8_t itemChangedSending;

  // Computed fields of the window-handle API: compute objects by id - 1001,
  // registered as host programs look their names up.
  ObjectRecord** computeFields;
  int16_t computeFieldCount;

  // Print-preview paging: screen pixels from the page position to the shown
  // strip, the page column (horizontal offset over the net page width), the
  // shown strip from 0, and the index and base index of the shown page.
  int32_t previewInPageOffset;
  int32_t previewPageColumn;
  int32_t previewStrip;
  int32_t previewShownPage;
  int32_t previewShownBase;

  // The saved source rows of a crosstab (null until the first calculation)
  // and the crosstab's CROSSFLAG_ state.
  CrosstabSource* crosstabSource;
  uint16_t crosstabFlags;
  // The source of a generated crosstab's design while the crosstab has no
  // template (a failed redefinition gave it up), so that the source writer
  // writes the design rather than the generated objects; null otherwise.
  char* crosstabDesign;
};

// Bits of ReportObject::editMarks.
constexpr uint8_t EDITMARK_HIDDEN = 0x01;        // the edit is shown at the next placement
constexpr uint8_t EDITMARK_TEXT_CHANGED = 0x02;  // the edit holds text not yet accepted
constexpr uint8_t EDITMARK_LOADING = 0x04;       // the edit's change notices come from loading

// Bits of ReportObject::crosstabFlags.
constexpr uint16_t CROSSFLAG_BUILDING = 0x0001;          // a dynamic build is under way
constexpr uint16_t CROSSFLAG_REBUILD = 0x0002;           // the definition changed: rebuild from the template
constexpr uint16_t CROSSFLAG_KEEP_EXPRESSIONS = 0x0004;  // shared attribute expressions outlive the cleanup

// Bits of ReportObject::controlFlags.
constexpr uint32_t CTLFLAG_HEADLESS = 0x0001;       // window style 0x0400
constexpr uint32_t CTLFLAG_NEW_SHELL = 0x0002;      // the system reports version 4 or later
constexpr uint32_t CTLFLAG_MOUSE_CAPTURE = 0x0004;  // a drag of the control holds the mouse
constexpr uint32_t CTLFLAG_RANGE_SELECTING = 0x0008;
constexpr uint32_t CTLFLAG_LBUTTON_DOWN = 0x0010;
constexpr uint32_t CTLFLAG_EAT_SYSCOMMAND = 0x0020;  // the host ate the last Alt+character
constexpr uint32_t CTLFLAG_SCROLL_STATE = 0x0040;    // the scroll-bar children's first state bit
constexpr uint32_t CTLFLAG_SCROLL_STATE_V = 0x0080;  // and their vertical bar's
constexpr uint32_t CTLFLAG_ROWFOCUS_GUARD = 0x0100;  // the host is hearing GFN_ROWFOCUSCHANGED

// True when `report` is not null and begins with the tag "zgf" and a NUL.
// Code that reaches a record through a window or handle calls this before it
// trusts the record.
bool gfModelIsReport(const ReportObject* report);
