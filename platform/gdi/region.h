// Region: a set of pixels as banded rectangles (pixman's region type), with
// value semantics. It backs HRGN objects, clip regions and update regions.
#pragma once

#include <pixman.h>

#include <vector>

#include "platform/win_types.h"

class Region {
 public:
  Region();
  explicit Region(const RECT& rect);
  Region(const Region& other);
  Region(Region&& other) noexcept;
  Region& operator=(const Region& other);
  Region& operator=(Region&& other) noexcept;
  ~Region();

  // The union of `rects` (empty and inverted rectangles are skipped).
  static Region fromRects(const std::vector<RECT>& rects);

  void setRect(const RECT& rect);
  void clear();
  void intersect(const Region& other);
  void unite(const Region& other);
  void subtract(const Region& other);
  void exclusiveOr(const Region& other);
  void translate(int dx, int dy);

  bool empty() const;
  RECT box() const;  // {0,0,0,0} when empty
  int type() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
  bool contains(int x, int y) const;
  bool overlaps(const RECT& rect) const;
  std::vector<RECT> rects() const;  // banded: by rows of equal top and bottom, left to right
  bool operator==(const Region& other) const;

 private:
  pixman_region32_t region_;
};
