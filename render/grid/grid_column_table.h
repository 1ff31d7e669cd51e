// The grid column table of a grid or crosstab report: the columns and
// computed fields of the detail band in grid order (left to right), each
// with the objects of every band that belong to it (its heading, totals,
// group and footer objects), so that hiding, moving and sizing a column
// carries its members along. Also the layout that packs the shown columns
// left to right, breaking them onto page-wide strips when printing, and
// writes their positions back into the objects' attribute texts.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;
struct ShList;

struct GridColumnEntry {
  ObjectRecord* column;  // a column or computed field of the detail band
  ShList* members;       // objects of all bands in this column, the column included
};

struct GridColumnTable {
  int16_t dragColumn;  // heading under the pointer or being dragged, -1 none
  int16_t dropIndex;   // where a moved column goes, 0 .. shownCount
  int16_t feedbackX;   // window x of the drawn drag feedback, -1 none
  int16_t dragActive;
  int16_t moveArmed;
  int16_t dropPane;
  int16_t shownCount;  // leading columns up to the last one not statically hidden
  int16_t totalCount;
  int16_t capacity;           // entries the piece has room for, the spare not counted
  GridColumnEntry columns[];  // capacity + 1 entries; the last is scratch room for a move
};

// Builds the table of a grid (1) or crosstab (4) report that has none:
// collects, sorts (hidden columns last, then by x, ties in band order),
// assigns members and lays out. The definition's modified mark is kept.
void gfGridBuildColumnTable(ReportObject* report);

// Frees the table and its member lists; the report then has none.
void gfGridFreeColumnTable(ReportObject* report);

// Frees the table and its member lists and builds it again (styles 1, 4).
void gfGridRebuildColumnTable(ReportObject* report);

// Sorts the entries again after x values changed, lays out and recounts.
void gfGridSortColumnTable(ReportObject* report);

// Places the shown columns and their members left to right with `gap`
// pixels before each; while printing or previewing, columns that would end
// past a strip start on the next one. A strip width that is not positive
// lays out nothing. Renumbers the tab order afterwards.
void gfGridLayoutColumns(ReportObject* report, int16_t gap);

// The strips a layout packs columns onto: `width` pixels each (0: no
// strips), `margins` pixels passed between two strips while printing, and
// the room `firstRoom` left on the first strip from where the columns
// start (a child placed part-way into a strip has less than `width`).
struct GridStrips {
  int32_t width;
  int32_t margins;
  int32_t firstRoom;
};

// Places the shown columns and their members as gfGridLayoutColumns does,
// on `strips`, with x counted from where the columns start, and leaves the
// tab order alone. A first column that does not fit in the first strip's
// room starts on the next strip: the result is how far the columns' start
// moved for it, 0 when it did not. A strip width that is not positive lays
// out nothing.
int32_t gfGridPackColumns(ReportObject* report, int16_t gap, const GridStrips& strips);

// Recomputes shownCount.
void gfGridCountShown(ReportObject* report);

// Tab sequences 10, 20, 30 ... in grid order, unless a shown column is
// right to left; columns outside the tab order (0, 32766) keep theirs.
// When the control's tab-walk array exists it follows: the renumbered
// columns first, in grid order, then the columns of sequence 0 in grid
// order, then every other entry in its former order. The array keeps its
// length and the null entry behind the last, so every column object stays
// reachable by index; the renumbered columns become the tab stops. A
// current cell whose column moved is moved with it (notifying the host).
void gfGridRenumberTabOrder(ReportObject* report);

// The crosstab generator's filling of a fresh table (styles 1 and 4 only):
// a zeroed table for n columns, an appended column, an appended member.
void gfGridAllocColumnTable(ReportObject* report, int16_t n);
void gfGridAddColumn(ReportObject* report, ObjectRecord* column);
void gfGridAddColumnObject(ReportObject* report, int16_t index, ObjectRecord* object);

// A column's x and width for the current row in pixels, and the units
// values of the same attributes without evaluation.
int32_t gfGridColumnX(ReportObject* report, ObjectRecord* column);
int16_t gfGridColumnWidth(ReportObject* report, ObjectRecord* column);
int32_t gfGridColumnXUnits(ReportObject* report, ObjectRecord* column);
int32_t gfGridColumnWidthUnits(ReportObject* report, ObjectRecord* column);

// Adds `delta` pixels to the x of every member of columns from .. to-1.
void gfGridShiftColumns(ReportObject* report, int32_t delta, int16_t from, int16_t to);

// True when the column's visible attribute is a constant 0.
bool gfGridIsStaticallyHidden(ReportObject* report, ObjectRecord* column);
