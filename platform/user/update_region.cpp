// Update regions as disjoint rectangle lists.
#include "platform/user/update_region.h"

#include "platform/user/rect.h"

namespace {

// Appends to `out` the parts of `piece` outside `cut`: up to four bands.
void appendOutside(const RECT& piece, const RECT& cut, std::vector<RECT>& out) {
  RECT common;
  if (!IntersectRect(&common, &piece, &cut)) {
    out.push_back(piece);
    return;
  }
  // Top and bottom bands take the full width; left and right ones only the height of the overlap,
  // so no two bands overlap. Cutting (2,3,5,6) from (0,0,10,10) leaves (0,0,10,3), (0,6,10,10),
  // (0,3,2,6) and (5,3,10,6).
  if (piece.top < common.top) out.push_back({piece.left, piece.top, piece.right, common.top});
  if (common.bottom < piece.bottom) out.push_back({piece.left, common.bottom, piece.right, piece.bottom});
  if (piece.left < common.left) out.push_back({piece.left, common.top, common.left, common.bottom});
  if (common.right < piece.right) out.push_back({common.right, common.top, piece.right, common.bottom});
}

}  // namespace

void UpdateRegion::add(const RECT& rect) {
  if (IsRectEmpty(&rect)) return;
  // Removing the overlap first keeps the pieces disjoint when rect is appended whole.
  subtract(rect);
  pieces_.push_back(rect);
}

void UpdateRegion::subtract(const RECT& rect) {
  if (IsRectEmpty(&rect)) return;
  std::vector<RECT> kept;
  for (const RECT& piece : pieces_) appendOutside(piece, rect, kept);
  pieces_ = std::move(kept);
}

RECT UpdateRegion::bounds() const {
  RECT box{0, 0, 0, 0};
  // UnionRect ignores an empty rectangle, so the starting box does not pull the bounds towards (0,
  // 0).
  for (const RECT& piece : pieces_) UnionRect(&box, &box, &piece);
  return box;
}

void UpdateRegion::offset(int dx, int dy, const RECT& limit) {
  std::vector<RECT> moved;
  for (RECT piece : pieces_) {
    OffsetRect(&piece, dx, dy);
    // Pieces moved entirely outside the limit are dropped.
    if (IntersectRect(&piece, &piece, &limit)) moved.push_back(piece);
  }
  pieces_ = std::move(moved);
}
