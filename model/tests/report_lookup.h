// Finding the objects of a compiled report in tests: by name, by kind, and
// the objects of one band in order.
#pragma once

#include <string>
#include <vector>

#include "model/records/object_record.h"

struct BandRecord;
struct ReportObject;

// The first object named `name` in the report's walk order, or null.
ObjectRecord* objectNamed(ReportObject* report, const std::string& name);

// The objects of `kind`, in walk order.
std::vector<ObjectRecord*> objectsOfKind(ReportObject* report, int16_t kind);

// The objects of a band, first to last.
std::vector<ObjectRecord*> bandObjects(const BandRecord* band);

// The kind record of the named object, null when there is none of that kind.
template <typename KindRecord>
KindRecord* named(ReportObject* report, const std::string& name) {
  return objectAs<KindRecord>(objectNamed(report, name));
}
