// BgrElement, the base of the graph elements: a shape of the display list
// that also knows its series, its point number, its kind and the attribute
// set it overrides its part's with. The hit queries of a graph read these
// fields from the element of the primitive that was hit.
#pragma once

#include <cstdint>

#include "bgraph/draw/context/shape.h"
#include "platform/win_types.h"

class BgrAttributes;
class BgrDrawContext;
class BgrGraph;
class BgrSeries;

// Kind ids of the element classes; 8 and 13 are not used.
constexpr int16_t BGR_ELEMENT_RECT_OUTLINE = 0;
constexpr int16_t BGR_ELEMENT_MARKER = 1;
constexpr int16_t BGR_ELEMENT_BAR = 2;
constexpr int16_t BGR_ELEMENT_WEDGE = 3;
constexpr int16_t BGR_ELEMENT_LINE = 4;
constexpr int16_t BGR_ELEMENT_POLYGON = 5;
constexpr int16_t BGR_ELEMENT_RECT = 6;
constexpr int16_t BGR_ELEMENT_TEXT = 7;
constexpr int16_t BGR_ELEMENT_BLOCK = 9;
constexpr int16_t BGR_ELEMENT_QUAD_OUTLINE_3D = 10;
constexpr int16_t BGR_ELEMENT_WEDGE_3D = 11;
constexpr int16_t BGR_ELEMENT_LINE_3D = 12;
constexpr int16_t BGR_ELEMENT_QUAD_3D = 14;
constexpr int16_t BGR_ELEMENT_LEADER_3D = 15;
constexpr int16_t BGR_ELEMENT_TEXT_3D = 16;
constexpr int16_t BGR_ELEMENT_RIBBON = 17;
constexpr int16_t BGR_ELEMENT_PRISM = 18;
constexpr int16_t BGR_ELEMENT_POLYLINE = 19;

// Builds return this for a pie wedge whose arc has no segment.
constexpr int16_t BGR_BUILD_NOTHING = -1;

// The 32-bit code of a selection code and an object code.
constexpr uint32_t bgrElementCode(uint16_t selectionCode, uint16_t objectCode) {
  return (static_cast<uint32_t>(selectionCode) << 16) | objectCode;
}

class BgrElement : public BgrShape {
 public:
  // An element of `part` appended to `elementList` (the drawing context's
  // element list). `code` carries the selection code in its high word and
  // the object code in its low word. `attributes` (null: the part's set) is
  // the element's own from now on and is deleted with it.
  BgrElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** elementList, uint32_t code,
             BgrSeries* series, int32_t pointNumber, BgrAttributes* attributes, int16_t hidden, int32_t depthKey);
  // Deletes the primitives (through the shape), then the attribute
  // override.
  ~BgrElement() override;

  // The element's kind id.
  virtual int16_t kind() = 0;

  // The copies of the codes the hit tests read.
  int16_t elementSelectionCode;
  int16_t elementObjectCode;
  BgrSeries* series;     // null for elements of no series
  int32_t pointNumber;   // from 1; -1 or 0 for the whole series
  BgrAttributes* attributes;  // override of the part's set, owned; null for none
};

// The drawing context an element builds into: its part's; null when the
// part has none.
BgrDrawContext* bgrElementContext(const BgrShape* element);

// The common start of a build: deletes the primitives built before. The
// drawing context to build into, or null when there is none (nothing can be
// built then).
BgrDrawContext* bgrBeginElementBuild(BgrShape* element);

// The common end of a build. When `complete` is false (a primitive could
// not be made) every primitive built so far is deleted, so the element is
// neither drawn nor hit; otherwise the primitives are drawn at once when
// `drawNow` is set. 0.
int16_t bgrEndElementBuild(BgrShape* element, bool complete, int16_t drawNow);

// The selection hit test: the element of the topmost primitive at `point`
// gives its selection code (51: its part's kind) into *partCode, the
// position from 1 of its series in the graph's series array, searched from
// the last series down (0 for none), into *seriesNumber and its point
// number into *pointNumber; 0. With nothing hit the axis-area test answers
// (its result; *partCode left alone unless an axis labels area holds the
// point). The numbers start at 0.
int16_t bgrSelectObjectAt(POINT point, int16_t* partCode, int32_t* seriesNumber, int32_t* pointNumber,
                          BgrGraph* graph);

// The plain hit test: the object code (51: the part's kind) of the element
// hit into *partCode; 0, or the axis-area test's result when nothing is hit.
int16_t bgrObjectAt(POINT point, int16_t* partCode, BgrGraph* graph);
