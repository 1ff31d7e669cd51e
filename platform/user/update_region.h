// The update region of a window: the part of its client area waiting to be
// painted, kept as disjoint rectangles so that validating a part leaves the
// rest waiting.
#pragma once

#include <vector>

#include "platform/win_types.h"

class UpdateRegion {
 public:
  void add(const RECT& rect);
  void subtract(const RECT& rect);
  void clear() { pieces_.clear(); }
  bool empty() const { return pieces_.empty(); }

  // The bounding box; all zero when empty.
  RECT bounds() const;

  // The pieces, disjoint, in no particular order.
  const std::vector<RECT>& pieces() const { return pieces_; }

  // Moves every piece and keeps what falls inside `limit`.
  void offset(int dx, int dy, const RECT& limit);

 private:
  std::vector<RECT> pieces_;
};
