// The element base: its fields, the steps every build shares, and the
// graph's hit queries over the elements of its display list.
#include "bgraph/render/elements/element.h"

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/context/display_list.h"
#include "bgraph/draw/context/part.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/graph_areas.h"

BgrElement::BgrElement(PoolHeap* heap, uint32_t ownerTag, BgrPart* part, ShChainLink** elementList, uint32_t code,
                       BgrSeries* series, int32_t pointNumber, BgrAttributes* attributes, int16_t hidden,
                       int32_t depthKey)
    : BgrShape(heap, ownerTag, part, elementList, code, hidden, depthKey),
      elementSelectionCode(static_cast<int16_t>(code >> 16)),
      elementObjectCode(static_cast<int16_t>(code & 0xFFFF)),
      series(series),
      pointNumber(pointNumber),
      attributes(attributes) {}

BgrElement::~BgrElement() {
  // The primitives point at the override; they go first.
  bgrFreeElementPrimitives(this);
  bgrDeleteObject(attributes);
}

BgrDrawContext* bgrElementContext(const BgrShape* element) {
  return element->part ? element->part->context : nullptr;
}

BgrDrawContext* bgrBeginElementBuild(BgrShape* element) {
  bgrFreeElementPrimitives(element);
  return bgrElementContext(element);
}

int16_t bgrEndElementBuild(BgrShape* element, bool complete, int16_t drawNow) {
  if (!complete) {
    bgrFreeElementPrimitives(element);
    return 0;
  }
  if (drawNow) bgrDrawElementPrimitives(element);
  return 0;
}

namespace {

// The code of the element's own copy, 51 read as its part's kind.
int16_t resolvedCode(int16_t code, const BgrShape* element) {
  if (code == BGR_CODE_PART_KIND && element->part) return element->part->partKind();
  return code;
}

// The topmost element at `point`; null when no element of this library's
// kinds is hit.
BgrElement* elementAt(POINT point, BgrGraph* graph) {
  if (!graph || !graph->drawContext) return nullptr;
  BgrShape* shape = nullptr;
  if (bgrPrimitiveAt(point, &shape, graph->drawContext) != 0) return nullptr;
  return dynamic_cast<BgrElement*>(shape);
}

int32_t seriesPosition(const BgrSeries* series, const BgrGraph* graph) {
  if (!series || !graph->series) return 0;
  for (int32_t i = graph->series->count; i >= 1; --i) {
    if (bgrArrayAt(i, graph->series) == series) return i;
  }
  return 0;
}

}  // namespace

int16_t bgrSelectObjectAt(POINT point, int16_t* partCode, int32_t* seriesNumber, int32_t* pointNumber,
                          BgrGraph* graph) {
  *seriesNumber = 0;
  *pointNumber = 0;
  BgrElement* element = elementAt(point, graph);
  if (!element) return graph ? bgrAxisAt(graph->window, point.x, point.y, partCode, graph) : 0;
  *partCode = resolvedCode(element->elementSelectionCode, element);
  *seriesNumber = seriesPosition(element->series, graph);
  *pointNumber = element->pointNumber;
  return 0;
}

int16_t bgrObjectAt(POINT point, int16_t* partCode, BgrGraph* graph) {
  BgrElement* element = elementAt(point, graph);
  if (!element) return graph ? bgrAxisAt(graph->window, point.x, point.y, partCode, graph) : 0;
  *partCode = resolvedCode(element->elementObjectCode, element);
  return 0;
}
