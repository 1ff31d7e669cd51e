// Slide and autosize: what an object keeps between the rows of a band pass
// (its neighbour lists and the values computed for the row), the pass that
// turns those caches on and off, and the readers that place an object after
// its left neighbours, below its upper neighbours, and size it to its text.
// Everything is in device pixels.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct BandRecord;
struct CompiledExpr;
struct ObjectRecord;
struct PaintContext;
struct ReportObject;
struct ShList;

// Bits of ObjectLayout::cacheFlags.
constexpr uint16_t LAYOUT_CACHING = 0x8000;
constexpr uint16_t LAYOUT_X_VALID = 0x4000;
constexpr uint16_t LAYOUT_Y_VALID = 0x2000;
constexpr uint16_t LAYOUT_STACK_TOP_VALID = 0x1000;
constexpr uint16_t LAYOUT_WIDTH_VALID = 0x0800;
constexpr uint16_t LAYOUT_HEIGHT_VALID = 0x0400;

struct ObjectLayout {
  ShList* leftNeighbours;   // objects a slide-left object is placed after, or null
  ShList* aboveNeighbours;  // objects a slide-up object is placed below, or null
  int16_t labelCopy;        // 0 in the definition; the copy number of a label clone
  uint16_t cacheFlags;
  int32_t cachedX;
  int32_t cachedY;
  int32_t cachedStackTop;
  int32_t cachedWidth;
  int32_t cachedHeight;
  int16_t htmlColumn;  // 1-based cell of the object in the HTML export's table
  int16_t htmlRow;
  // A detail object of a label report whose clones show it: it keeps its own
  // attributes (so that they are saved and described as they were) and is
  // never shown itself.
  uint8_t labelTemplate;
  // An object of a crosstab's template: the objects the last build copied
  // from it, in the template's pool.
  ShList* crosstabCopies;
};

// Gives `object` a zero-filled layout record from the report's pool when it
// has none; returns it.
ObjectLayout* gfLayoutAllocObjectLayout(ReportObject* report, ObjectRecord* object);

// start 1 opens a slide pass over `band` (caches on and empty for every
// object of the band when some object slides) and returns 1 when this call
// opened it, 0 when one was open already or the band is null; start 0 closes
// the pass (caches off) and returns 0.
int16_t gfLayoutPrepareBandSlide(ReportObject* report, BandRecord* band, int start);

// Rebuild the neighbour lists of a slide-left (design x `x`) or slide-up
// (y for the row `y`) object. The lists hold every candidate whatever its
// visibility: visibility is judged for each row when the list is scanned.
// An above list is kept only when some neighbour autosizes. Returns 1 when
// the call opened the band's slide pass.
int16_t gfLayoutBuildLeftNeighbours(ReportObject* report, ObjectRecord* object, int32_t x);
int16_t gfLayoutBuildAboveNeighbours(ReportObject* report, ObjectRecord* object, int32_t y);

// x of `object` for `row` after its left neighbours: it keeps its design
// distance from the right edge of the neighbour that reaches farthest for the
// row, or starts right at the edge of a nested neighbour's child laid out
// for the row. A nested report object is then placed by its grid child's
// layout. `xAttribute` is its x attribute.
int32_t gfLayoutObjectX(ReportObject* report, ObjectRecord* object, PaintContext* pc, CompiledExpr* xAttribute,
                        int32_t row);

// y of `object` for `row`: moved by what the lowest autosizing neighbour
// above gained or lost in height for the row; placed at the bottom of a
// nested neighbour's child when that neighbour takes no height of its own.
int32_t gfLayoutObjectY(ReportObject* report, ObjectRecord* object, PaintContext* pc, CompiledExpr* yAttribute,
                        int32_t row);

// The top of a nested report object placed below the objects above it:
// the lowest bottom of its upper neighbours for the row (a nested
// neighbour's reaching down to its child's laid-out bottom), its y when
// none is above it, 0 when none can move it.
int32_t gfLayoutNestedStackTop(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row);

// Height of `object` for `row`: with height.autosize the height of its
// wrapped text (0 for a blank text) or of its nested child, else its height
// attribute. A report whose link turns autosize off gives its nested
// objects 0; a recompute mark on its link or one above lays them out again.
int32_t gfLayoutObjectHeight(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row);

// 1 when `text` is null, empty or only spaces.
int16_t gfLayoutIsBlankText(const char* text);

// Height of detail row `row`: the band height, the row's own height when
// the report keeps per-row heights, or for an autosizing detail band the
// lowest bottom of its visible objects after slide and autosize plus the
// band's design slack. Also kept in the report's lastRowHeight. A recompute
// mark on the report's link applies to its nested objects only.
int32_t gfLayoutRowHeight(ReportObject* report, int32_t row, HDC dc);

// True when caching is on for `object` and the value of `bit` is held.
bool gfLayoutCacheValid(const ObjectRecord* object, uint16_t bit);

// True for a label template, which never shows while its clones exist.
bool gfLayoutIsLabelTemplate(const ObjectRecord* object);

// 1 when `object` is visible for the report's evalRow.
bool gfLayoutObjectVisible(ReportObject* report, ObjectRecord* object);
