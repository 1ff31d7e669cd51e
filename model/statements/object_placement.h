// The last step of every object statement: the object joins its band, the
// report widens to hold it (with the allowance its border draws outside the
// object), and a named object becomes known by its name.
#pragma once

#include <cstdint>

struct BandRecord;
struct CompileContext;
struct ObjectRecord;

// Places `object` in `band`. `rightEdge` is the object's right edge in
// report units as its statement gave it (default x plus default width; for a
// line the larger x). Returns 0, or 1 after recording a syntax error when
// there is no band.
int gfSynPlaceObject(CompileContext* ctx, BandRecord* band, ObjectRecord* object, int32_t rightEdge);

// The pixels a border of style `border` draws outside an object: 4 for 1, 1
// for 2, the width of a window frame for 3, 2 for 5 and 6, else 0.
int32_t gfSynBorderAllowance(int32_t border);
