// Layout records, the band slide pass and the neighbour lists.
#include "render/layout/object_layout.h"

#include <cstring>

#include "expr/eval/attribute_eval.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/geometry/object_geometry.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"

namespace {

// A single object with one of these bits is enough for gfLayoutPrepareBandSlide to turn caching on
// for the band's layout records.
constexpr uint16_t SLIDE_FLAGS = OBJFLAG_SLIDELEFT | OBJFLAG_SLIDEUP_DIRECTLY_ABOVE | OBJFLAG_SLIDEUP_ALL_ABOVE;

// Overwrites the whole flag word, so the value bits go too: LAYOUT_CACHING means caching on with
// nothing held, 0 means off. Objects without a layout record are skipped.
void setBandCaches(BandRecord* band, uint16_t flags) {
  for (ObjectRecord* o = band->firstObject; o != nullptr; o = o->next) {
    if (o->layout != nullptr) o->layout->cacheFlags = flags;
  }
}

int16_t labelCopyOf(const ObjectRecord* object) { return object->layout != nullptr ? object->layout->labelCopy : 0; }

// Takes `s` into `list`: opens the band's pass and turns s's caching on.
// True when the opening was this call's.
bool take(ReportObject* report, ObjectRecord* object, ObjectRecord* s, ShList* list) {
  const bool opened = gfLayoutPrepareBandSlide(report, object->band, 1) != 0;
  shListAppend(list, s);
  // The neighbour may have no record yet, since opening a pass allocates them for sliding objects
  // only. OR-ing keeps the values it already holds in an open pass.
  gfLayoutAllocObjectLayout(report, s)->cacheFlags |= LAYOUT_CACHING;
  return opened;
}

// Moves a detail rectangle from its row's place to the band's.
void bandRelative(ReportObject* report, ObjectRecord* object, RECT* rect) {
  const TableRecord* table = report->table;
  if (object->band != report->detail || table == nullptr) return;
  if (report->evalRow < 0 || report->evalRow >= table->primary.count) return;
  const int32_t top = gfLayoutRowTop(report, report->evalRow);
  rect->top -= top;
  rect->bottom -= top;
}

}  // namespace

bool gfLayoutCacheValid(const ObjectRecord* object, uint16_t bit) {
  const ObjectLayout* layout = object->layout;
  return layout != nullptr && (layout->cacheFlags & LAYOUT_CACHING) != 0 && (layout->cacheFlags & bit) != 0;
}

bool gfLayoutIsLabelTemplate(const ObjectRecord* object) {
  return object->layout != nullptr && object->layout->labelTemplate != 0;
}

bool gfLayoutObjectVisible(ReportObject* report, ObjectRecord* object) {
  if (gfLayoutIsLabelTemplate(object)) return false;
  // An object without a visible expression counts as visible.
  return object->visible == nullptr || gfEvalInteger(report, object->visible) != 0;
}

ObjectLayout* gfLayoutAllocObjectLayout(ReportObject* report, ObjectRecord* object) {
  if (object->layout == nullptr) {
    auto* layout = static_cast<ObjectLayout*>(shPoolAlloc(report->heap, sizeof(ObjectLayout), report->allocTag));
    std::memset(layout, 0, sizeof(ObjectLayout));
    object->layout = layout;
  }
  return object->layout;
}

// Only the call that opens the pass gets 1, and its caller must close it. Nested calls get 0 and
// leave the pass and its cached values to the outer one.
int16_t gfLayoutPrepareBandSlide(ReportObject* report, BandRecord* band, int start) {
  if (band == nullptr) return 0;
  if (start == 0) {
    band->slidePrepared = 0;
    // Closing clears the flags but leaves the neighbour lists, which later passes reuse.
    setBandCaches(band, 0);
    return 0;
  }
  if (band->slidePrepared != 0) return 0;
  band->hasSliders = 0;
  for (ObjectRecord* o = band->firstObject; o != nullptr; o = o->next) {
    if ((o->flags & SLIDE_FLAGS) == 0) continue;
    band->hasSliders = 1;
    // The record must exist before setBandCaches runs, or this slider would be left without
    // caching.
    gfLayoutAllocObjectLayout(report, o);
  }
  // Set even when nothing slides, so that further calls in the pass skip the scan.
  band->slidePrepared = 1;
  if (band->hasSliders != 0) setBandCaches(band, LAYOUT_CACHING);
  return 1;
}

int16_t gfLayoutBuildLeftNeighbours(ReportObject* report, ObjectRecord* object, int32_t x) {
  // The old list goes before the flag test, so an object that no longer slides ends up with none.
  if (object->layout != nullptr && object->layout->leftNeighbours != nullptr) {
    shListDestroy(object->layout->leftNeighbours);
    object->layout->leftNeighbours = nullptr;
  }
  if ((object->flags & OBJFLAG_SLIDELEFT) == 0 || object->band == nullptr) return 0;
  ObjectLayout* layout = gfLayoutAllocObjectLayout(report, object);
  RECT r{};
  gfLayoutObjectRect(report, object, &r, 0);
  // Stretching the rectangle to the band's left edge makes the overlap test below find whatever
  // shares the object's vertical span on that side.
  r.left = 0;
  ShList* list = shListCreate(report->heap, report->allocTag);
  // Stored even if it stays empty: a non-null list tells gfLayoutObjectX not to build it again.
  layout->leftNeighbours = list;
  bool opened = false;
  for (ObjectRecord* s = object->band->firstObject; s != nullptr; s = s->next) {
    // Label clones slide only among objects with the same copy number; an object without a record
    // counts as copy 0.
    if (s == object || s->kind == KIND_CROSSTAB || labelCopyOf(s) != layout->labelCopy) continue;
    RECT sr{};
    gfLayoutObjectRect(report, s, &sr, 0);
    if (sr.right > x) continue;
    // Edges that merely touch count: a neighbour from 20 to 40 overlaps an object from 0 to 20.
    if (sr.left <= r.right && sr.right >= r.left && sr.top <= r.bottom && sr.bottom >= r.top) {
      // take must stand first: with opened on the left, short-circuiting would stop adding
      // neighbours after the one that opened the pass.
      opened = take(report, object, s, list) || opened;
    }
  }
  return opened ? 1 : 0;
}

int16_t gfLayoutBuildAboveNeighbours(ReportObject* report, ObjectRecord* object, int32_t y) {
  if (object->layout != nullptr && object->layout->aboveNeighbours != nullptr) {
    shListDestroy(object->layout->aboveNeighbours);
    object->layout->aboveNeighbours = nullptr;
  }
  const bool directly = (object->flags & OBJFLAG_SLIDEUP_DIRECTLY_ABOVE) != 0;
  if (!directly && (object->flags & OBJFLAG_SLIDEUP_ALL_ABOVE) == 0) return 0;
  if (object->band == nullptr) return 0;
  ObjectLayout* layout = gfLayoutAllocObjectLayout(report, object);
  RECT r{};
  gfLayoutObjectRect(report, object, &r, 0);
  // Both rectangles are made band-relative because they are compared with y and with the band's
  // top at 0.
  bandRelative(report, object, &r);
  r.top = 0;
  ShList* list = shListCreate(report->heap, report->allocTag);
  layout->aboveNeighbours = list;
  bool opened = false;
  bool autosizing = false;
  for (ObjectRecord* s = object->band->firstObject; s != nullptr; s = s->next) {
    if (s == object || s->kind == KIND_CROSSTAB || labelCopyOf(s) != layout->labelCopy) continue;
    RECT sr{};
    gfLayoutObjectRect(report, s, &sr, 0);
    bandRelative(report, s, &sr);
    if (sr.bottom > y) continue;
    // Directly-above also needs a shared horizontal span: for an object starting at 100, a text
    // from 0 to 50 is skipped here but kept under all-above. If both flags are set, this stricter
    // test applies.
    if (directly && !(sr.left <= r.right && sr.right >= r.left && sr.top <= r.bottom && sr.bottom >= 0)) continue;
    if ((s->flags & OBJFLAG_HEIGHT_AUTOSIZE) != 0) autosizing = true;
    opened = take(report, object, s, list) || opened;
  }
  // With no list, gfLayoutObjectY keeps the attribute's y. The pass may still have been opened by
  // take, so the result below must report it for the caller to close.
  if (!autosizing) {
    shListDestroy(list);
    layout->aboveNeighbours = nullptr;
  }
  return opened ? 1 : 0;
}
