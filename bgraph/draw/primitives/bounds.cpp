// Filling and merging primitive bounds.
#include "bgraph/draw/primitives/bounds.h"

#include <cmath>

#include "bgraph/draw/primitives/vertex.h"

// Gathers the extent, point sums and plane of a primitive in one record. A reset must come before
// the first add, because the adds recognise an empty axis by its -1. Points are added one at a
// time or merged as a whole member record, and the plane is set separately.
void bgrBoundsReset(BgrBounds* bounds) {
  for (int i = 0; i < 3; ++i) {
    bounds->least[i] = -1;
    bounds->greatest[i] = -1;
    bounds->sums[i] = 0;
  }
  bounds->count = 0;
  for (int64_t& term : bounds->plane) term = -1;
  bounds->inverseNormal = 0.0;
}

void bgrBoundsAdd(int32_t x, int32_t y, int32_t z, BgrBounds* bounds) {
  const int32_t point[3] = {x, y, z};
  bounds->sums[0] += x;
  bounds->sums[1] += y;
  if (z != -1) bounds->sums[2] += z;
  ++bounds->count;
  for (int i = 0; i < 3; ++i) {
    // The first point replaces the -1 and later ones only lower it: 5, then 3, gives 3. A 2D
    // point's z of -1 leaves a reset z axis at -1.
    if (bounds->least[i] == -1 || bounds->least[i] > point[i]) bounds->least[i] = point[i];
    if (bounds->greatest[i] < point[i]) bounds->greatest[i] = point[i];
  }
}

void bgrBoundsAdd2D(POINT point, BgrBounds* bounds) { bgrBoundsAdd(point.x, point.y, -1, bounds); }

void bgrBoundsAddPoint(const BgrPoint3D& point, BgrBounds* bounds) {
  bgrBoundsAdd(point.x, point.y, point.z, bounds);
}

void bgrBoundsMerge(const BgrBounds& member, BgrBounds* bounds) {
  for (int i = 0; i < 3; ++i) {
    if (bounds->least[i] == -1 || bounds->least[i] > member.least[i]) bounds->least[i] = member.least[i];
    if (member.greatest[i] > bounds->greatest[i]) bounds->greatest[i] = member.greatest[i];
    // Integer division: a member with sum 30 over 4 points adds 7. An empty member is skipped,
    // which avoids dividing by zero.
    if (member.count != 0) bounds->sums[i] += member.sums[i] / member.count;
  }
  bounds->count += member.count;
}

void bgrBoundsSetPlane(int64_t a, int64_t b, int64_t c, int32_t x, int32_t y, int32_t z, BgrBounds* bounds) {
  bounds->plane[0] = a;
  bounds->plane[1] = b;
  bounds->plane[2] = c;
  // Makes the equation zero at the given point: normal (0, 0, 256) at z = -1 gives d = 256.
  bounds->plane[3] = -(a * x + b * y + c * z);
  double length = std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b + static_cast<double>(c) * c);
  // A zero normal has no inverse and leaves the field as it was.
  if (length != 0.0) bounds->inverseNormal = 1.0 / length;
}

bool bgrBoundsContains(const BgrBounds& bounds, int32_t x, int32_t y) {
  return x >= bounds.least[0] && x <= bounds.greatest[0] && y >= bounds.least[1] && y <= bounds.greatest[1];
}
