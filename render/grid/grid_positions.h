// The x and width attributes of grid members as the grid layout rewrites
// them: a private copy for an object whose value record other objects
// share, and the pixel value, units value and attribute text written
// together, so that the source writer and Describe report the new place.
#pragma once

#include <cstdint>

struct CompiledExpr;
struct ObjectRecord;
struct ReportObject;

// The units value of an integer attribute (0 when absent), unevaluated.
int32_t gfGridAttrUnits(const CompiledExpr* attr);

// Gives `object` private copies of its x and width records when they are
// shared (for a line, of x1 and x2).
void gfGridUnsharePositions(ReportObject* report, ObjectRecord* object);

// Writes `pixels` into the attribute: its pixel cache, its units value and
// its text "%ld" of the units. With keepExpression set, the text keeps a
// TAB and the expression after it, and a plain number text is left alone.
// The units are those of `like` when its pixels are `pixels` (a member
// takes its column's width exactly), else the attribute's own when its
// pixels are already `pixels`, else the pixels converted; a units value
// that does not change leaves the text as it was, so that a layout that
// moves nothing writes the texts it read.
void gfGridWritePosition(ReportObject* report, CompiledExpr* attr, int32_t pixels, bool keepExpression,
                         const CompiledExpr* like = nullptr);
