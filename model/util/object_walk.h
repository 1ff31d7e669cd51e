// Walks over every object of a report, band by band in the one fixed order
// that painting, Describe, the source writer and hit testing rely on, and the
// test for header bands.
#pragma once

#include <cstdint>

struct BandRecord;
struct ObjectRecord;
struct ReportObject;

// Called for each object offered; nonzero stops the walk at that object.
using ObjectVisitFn = int (*)(ReportObject* report, ObjectRecord* object, void* argument);

// Offers the objects band by band: foreground, each header level from the
// first, detail, footer, summary, each group's header then trailer, and
// background; within a band from the first object to the last. With a
// nonzero `kindFilter` only objects whose kind equals the filter's low byte
// are offered (so kind 0 cannot be chosen alone). Returns the object at which
// `visit` returned nonzero, or null when the walk ran to its end.
ObjectRecord* forEachObject(ReportObject* report, void* argument, ObjectVisitFn visit, int16_t kindFilter);

// The same band order, but each band from its last object to its first: the
// object drawn on top is met first, as hit testing needs.
ObjectRecord* gfObjFindTopmost(ReportObject* report, void* argument, ObjectVisitFn visit, int16_t kindFilter);

// 1 when `band` is one of the report's header levels, else 0.
int gfModelIsHeaderBand(const ReportObject* report, const BandRecord* band);
