// Region operations over pixman's 32-bit regions.
#include "platform/gdi/region.h"

#include "platform/gdi/gdi.h"

namespace {

// Keeps a pixman region initialised from constructor to destructor, so that the set operations can
// work on region_ in place. Rectangles enter through validRect, which turns away empty and
// inverted ones before pixman sees them, and leave through box and rects as copies that later
// changes to the region do not touch. The const_casts are there to fit pixman's signatures: the
// region behind them is read, not changed.
bool validRect(const RECT& rect) { return rect.left < rect.right && rect.top < rect.bottom; }

}  // namespace

Region::Region() { pixman_region32_init(&region_); }

Region::Region(const RECT& rect) {
  if (validRect(rect))
    pixman_region32_init_rect(&region_, rect.left, rect.top, static_cast<unsigned>(rect.right - rect.left),
                              static_cast<unsigned>(rect.bottom - rect.top));
  else
    pixman_region32_init(&region_);
}

Region::Region(const Region& other) {
  // The copy releases whatever its destination held, so region_ has to be a valid empty region
  // first.
  pixman_region32_init(&region_);
  pixman_region32_copy(&region_, const_cast<pixman_region32_t*>(&other.region_));
}

// Moving copies the rectangles too, so the source keeps its contents and finishes its own region_.
Region::Region(Region&& other) noexcept : Region() { pixman_region32_copy(&region_, &other.region_); }

Region& Region::operator=(const Region& other) {
  if (this != &other) pixman_region32_copy(&region_, const_cast<pixman_region32_t*>(&other.region_));
  return *this;
}

Region& Region::operator=(Region&& other) noexcept {
  if (this != &other) pixman_region32_copy(&region_, &other.region_);
  return *this;
}

Region::~Region() { pixman_region32_fini(&region_); }

Region Region::fromRects(const std::vector<RECT>& rects) {
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(rects.size());
  for (const RECT& rect : rects)
    if (validRect(rect)) boxes.push_back({rect.left, rect.top, rect.right, rect.bottom});
  Region result;
  if (!boxes.empty()) {
    // init_rects overwrites the struct without freeing it, so the region made by the constructor
    // is finished first. The boxes may overlap: pixman sorts them into bands.
    pixman_region32_fini(&result.region_);
    pixman_region32_init_rects(&result.region_, boxes.data(), static_cast<int>(boxes.size()));
  }
  return result;
}

void Region::setRect(const RECT& rect) { *this = Region(rect); }

void Region::clear() { pixman_region32_clear(&region_); }

void Region::intersect(const Region& other) {
  pixman_region32_intersect(&region_, &region_, const_cast<pixman_region32_t*>(&other.region_));
}

void Region::unite(const Region& other) {
  pixman_region32_union(&region_, &region_, const_cast<pixman_region32_t*>(&other.region_));
}

void Region::subtract(const Region& other) {
  pixman_region32_subtract(&region_, &region_, const_cast<pixman_region32_t*>(&other.region_));
}

void Region::exclusiveOr(const Region& other) {
  // The overlap has to be taken before unite changes this region. For columns 0 to 9 and 5 to 14
  // it is 5 to 9, and the union 0 to 14 less that leaves 0 to 4 and 10 to 14.
  Region both = *this;
  both.intersect(other);
  unite(other);
  subtract(both);
}

void Region::translate(int dx, int dy) { pixman_region32_translate(&region_, dx, dy); }

bool Region::empty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&region_)); }

RECT Region::box() const {
  // A region that became empty can keep a nonzero corner in pixman's extents, so the empty case is
  // answered here.
  if (empty()) return {0, 0, 0, 0};
  const pixman_box32_t* extents = pixman_region32_extents(const_cast<pixman_region32_t*>(&region_));
  return {extents->x1, extents->y1, extents->x2, extents->y2};
}

int Region::type() const {
  // This counts banded rectangles, not separate shapes: an L is one shape but two rectangles, and
  // so COMPLEXREGION.
  int count = pixman_region32_n_rects(const_cast<pixman_region32_t*>(&region_));
  if (count == 0) return NULLREGION;
  return count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::contains(int x, int y) const {
  return pixman_region32_contains_point(const_cast<pixman_region32_t*>(&region_), x, y, nullptr);
}

bool Region::overlaps(const RECT& rect) const {
  if (!validRect(rect)) return false;
  pixman_box32_t box{rect.left, rect.top, rect.right, rect.bottom};
  return pixman_region32_contains_rectangle(const_cast<pixman_region32_t*>(&region_), &box) != PIXMAN_REGION_OUT;
}

std::vector<RECT> Region::rects() const {
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(&region_), &count);
  std::vector<RECT> result;
  result.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) result.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  return result;
}

bool Region::operator==(const Region& other) const {
  return pixman_region32_equal(const_cast<pixman_region32_t*>(&region_),
                               const_cast<pixman_region32_t*>(&other.region_));
}
