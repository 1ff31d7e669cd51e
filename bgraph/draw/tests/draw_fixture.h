// A drawing context over a real pool heap for the drawing tests: a graph
// whose view inputs the test sets, a part owning an attribute set, elements
// whose build runs a test's builder, and a memory canvas to draw into.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/context/display_list.h"
#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/context/part.h"
#include "bgraph/draw/context/shape.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/view3d/view_3d.h"
#include "platform/gdi/tests/canvas.h"
#include "platform/user/paint/system_metrics.h"
#include "runtime/memory/pool_heap.h"

// Answers the view's questions from public fields that a test can change at will. The view reads
// them only while building, so a change shows after the next build(). The default values are the
// inputs of the worked example in the view tests, and changing them changes its expected numbers.
class FakeGraph : public BgrGraphItem {
 public:
  FakeGraph(PoolHeap* heap, uint32_t tag) : BgrGraphItem(heap, tag) {}
  int16_t partKind() override { return 0; }
  int32_t chartWidth() override { return width; }
  int32_t chartHeight() override { return height; }
  int32_t depthExtent() override { return depth; }
  int32_t plotCentreX() override { return centreX; }
  int32_t plotCentreY() override { return centreY; }
  int16_t elevation() override { return elevationDegrees; }
  int16_t rotation() override { return rotationDegrees; }
  int16_t perspective() override { return perspectiveValue; }
  // Both axis questions share one field, so a test cannot make them differ.
  int16_t hasAxes() override { return axes; }
  int16_t hasAxes2() override { return axes; }

  int32_t width = 400, height = 300, depth = 300, centreX = 250, centreY = 200;
  int16_t elevationDegrees = 20, rotationDegrees = -20, perspectiveValue = 2, axes = 1;
};

// A part whose kind is whatever the test passes in. The constructors pass on to the base class the
// different ways of getting attributes: none given, a shared set, a copy of another part, or a
// copy with an owner's set. Copies take over the source's kind.
class TestPart : public BgrPart {
 public:
  TestPart(PoolHeap* heap, uint32_t tag, int16_t kind) : BgrPart(heap, tag), kind(kind) {}
  TestPart(PoolHeap* heap, uint32_t tag, int16_t kind, BgrAttributes* shared)
      : BgrPart(heap, tag, shared), kind(kind) {}
  TestPart(PoolHeap* heap, uint32_t tag, const TestPart& source) : BgrPart(heap, tag, source), kind(source.kind) {}
  TestPart(PoolHeap* heap, uint32_t tag, const TestPart& source, BgrAttributes* ownerSet)
      : BgrPart(heap, tag, source, ownerSet), kind(source.kind) {}
  int16_t partKind() override { return kind; }
  int16_t kind;
};

class TestElement : public BgrShape {
 public:
  using Builder = std::function<void(TestElement*)>;
  TestElement(PoolHeap* heap, uint32_t tag, BgrPart* part, ShChainLink** list, uint32_t code, int32_t key,
              Builder builder)
      : BgrShape(heap, tag, part, list, code, 0, key), builder(std::move(builder)) {}
  int16_t build(int16_t drawNow) override {
    // Old primitives go first, so that building twice replaces them instead of adding a second
    // set.
    bgrFreeElementPrimitives(this);
    // Calling an empty std::function throws, so an element without a builder simply ends up with
    // no primitives.
    if (builder) builder(this);
    if (drawNow) bgrDrawElementPrimitives(this);
    return 0;
  }
  Builder builder;
};

// Walks the links from the given one onwards, so a null head counts 0 and starting in the middle
// counts only the rest. The chain must end in null, or the loop does not finish.
inline int chainLength(const ShChainLink* link) {
  int n = 0;
  for (; link; link = link->next) ++n;
  return n;
}

class DrawFixture : public ::testing::Test {
 protected:
  // The order follows the dependencies: the tag comes from the heap, the context is made from the
  // graph, and the part and its attributes need the context.
  void SetUp() override {
    heap = shPoolCreate(0);
    tag = shPoolNewTag(heap);
    graph = shObjectNew<FakeGraph>(heap, tag);
    context = shObjectNew<BgrDrawContext>(heap, tag, graph);
    part = shObjectNew<TestPart>(heap, tag, static_cast<int16_t>(9));
    part->context = context;
    part->attributes = bgrAllocLike<BgrAttributes>(context, context, RGB(255, 0, 0), RGB(0, 0, 255),
                                                   RGB(0, 128, 0), 0);
    // Marks the set as the part's own; TearDown has no separate step for it.
    part->ownsAttributes = 1;
    // Reference and target are the same memory canvas, so measuring and drawing share one mapping.
    context->reference = canvas.dc();
    context->target = canvas.dc();
  }
  // Undoes SetUp backwards: the part refers to the context and the context to the graph. The heap
  // goes last because the objects live in it.
  void TearDown() override {
    bgrDeleteObject(part);
    bgrDeleteObject(context);
    bgrDeleteObject(graph);
    shPoolDestroy(heap);
  }

  // A new element of `part` (the fixture's by default) in the element list.
  TestElement* element(TestElement::Builder builder, uint32_t code = 0x00010002, int32_t key = BGR_NO_DEPTH_KEY,
                       BgrPart* owner = nullptr) {
    return bgrAllocLike<TestElement>(context, owner ? owner : part, &context->elementList, code, key,
                                     std::move(builder));
  }

  PoolHeap* heap = nullptr;
  uint32_t tag = 0;
  FakeGraph* graph = nullptr;
  BgrDrawContext* context = nullptr;
  TestPart* part = nullptr;
  // As a member, the canvas outlives TearDown, so its device context is still valid while the
  // objects are deleted.
  Canvas canvas{80, 60};
};

// Sets system colours for one test and puts the old ones back.
class SystemColors {
 public:
  SystemColors(std::initializer_list<std::pair<int, COLORREF>> colors) {
    for (auto [index, color] : colors) {
      // The old colour has to be read before SetSysColors overwrites it.
      saved_.push_back({index, GetSysColor(index)});
      SetSysColors(1, &index, &color);
    }
  }
  ~SystemColors() {
    // Restoring backwards matters when an index was set twice. A colour going from A to B to C
    // saves A, then B; undoing puts back B, then A, while the forward order would end on B.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) SetSysColors(1, &it->first, &it->second);
  }
  void set(int index, COLORREF color) {
    saved_.push_back({index, GetSysColor(index)});
    SetSysColors(1, &index, &color);
  }

 private:
  std::vector<std::pair<int, COLORREF>> saved_;
};
