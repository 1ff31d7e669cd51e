// The bounds record of a drawing primitive: least and greatest points, point
// sums and count, and the plane through it. The display list orders
// primitives by it and hit tests start from its box. -1 marks an unset least
// coordinate, and 2D points carry z = -1.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct BgrPoint3D;

struct BgrBounds {
  int32_t least[3];
  int32_t greatest[3];
  int32_t sums[3];
  int32_t count;
  // a, b, c, d of the plane a·x + b·y + c·z + d = 0. Wider than the
  // coordinates: the normal of a large outline is a sum of coordinate
  // products.
  int64_t plane[4];
  double inverseNormal;  // 1 / |(a, b, c)|, 0 while unset
};

// Least and greatest coordinates -1, sums and count 0, plane -1.
void bgrBoundsReset(BgrBounds* bounds);

// Adds a point: the sums (z only when it is not -1) and the count grow, and
// the least and greatest coordinates take it in.
void bgrBoundsAdd(int32_t x, int32_t y, int32_t z, BgrBounds* bounds);
void bgrBoundsAdd2D(POINT point, BgrBounds* bounds);
void bgrBoundsAddPoint(const BgrPoint3D& point, BgrBounds* bounds);

// Takes in the extent of `member`; the sums grow by its mean point and the
// count by its count.
void bgrBoundsMerge(const BgrBounds& member, BgrBounds* bounds);

// The plane of normal (a, b, c) through (x, y, z).
void bgrBoundsSetPlane(int64_t a, int64_t b, int64_t c, int32_t x, int32_t y, int32_t z, BgrBounds* bounds);

// Whether (x, y) lies in the box from the least to the greatest x and y.
bool bgrBoundsContains(const BgrBounds& bounds, int32_t x, int32_t y);
