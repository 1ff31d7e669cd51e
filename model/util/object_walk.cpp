// The walk order of the report's bands, shared by both walk directions.
#include "model/util/object_walk.h"

#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"

namespace {

// Visits a report's objects band by band in one fixed order for both public walks, which differ
// only in the direction taken inside a band. walkReport chains the bands, walkBand follows one
// band's linked objects, and this struct carries the callback, its argument and the kind filter
// down to them. The first nonzero visit result ends the walk: its object is handed up, and the
// later bands are skipped.
struct WalkFilter {
  ObjectVisitFn visit;
  void* argument;
  int16_t kindFilter;
};

bool offered(const ObjectRecord* object, const WalkFilter& filter) {
  // 0x0107 has low byte 7 and offers kind 7; 0x0100 is nonzero with low byte 0, so it offers kind
  // 0 alone.
  return filter.kindFilter == 0 || object->kind == (filter.kindFilter & 0xFF);
}

// The objects of one band in the asked direction; the object that stopped
// the walk, or null.
ObjectRecord* walkBand(ReportObject* report, BandRecord* band, const WalkFilter& filter, bool topmostFirst) {
  if (band == nullptr) return nullptr;
  ObjectRecord* object = topmostFirst ? band->lastObject : band->firstObject;
  while (object != nullptr) {
    // Read before the visit, so the walk need not touch the object again if the callback unlinks
    // it.
    ObjectRecord* following = topmostFirst ? object->previous : object->next;
    if (offered(object, filter) && filter.visit(report, object, filter.argument) != 0) return object;
    object = following;
  }
  return nullptr;
}

ObjectRecord* walkReport(ReportObject* report, const WalkFilter& filter, bool topmostFirst) {
  if (report == nullptr) return nullptr;
  ObjectRecord* found = walkBand(report, report->foreground, filter, topmostFirst);
  for (BandRecord* header = report->header; found == nullptr && header != nullptr; header = header->next) {
    found = walkBand(report, header, filter, topmostFirst);
  }
  if (found == nullptr) found = walkBand(report, report->detail, filter, topmostFirst);
  if (found == nullptr) found = walkBand(report, report->footer, filter, topmostFirst);
  if (found == nullptr) found = walkBand(report, report->summary, filter, topmostFirst);
  for (GroupRecord* group = report->groups; found == nullptr && group != nullptr; group = group->next) {
    found = walkBand(report, group->header, filter, topmostFirst);
    if (found == nullptr) found = walkBand(report, group->trailer, filter, topmostFirst);
  }
  if (found == nullptr) found = walkBand(report, report->background, filter, topmostFirst);
  return found;
}

}  // namespace

ObjectRecord* forEachObject(ReportObject* report, void* argument, ObjectVisitFn visit, int16_t kindFilter) {
  return walkReport(report, WalkFilter{visit, argument, kindFilter}, false);
}

ObjectRecord* gfObjFindTopmost(ReportObject* report, void* argument, ObjectVisitFn visit, int16_t kindFilter) {
  return walkReport(report, WalkFilter{visit, argument, kindFilter}, true);
}

// Compares addresses along the header chain, so a group's header band, which hangs off its group,
// gives 0.
int gfModelIsHeaderBand(const ReportObject* report, const BandRecord* band) {
  if (report == nullptr || band == nullptr) return 0;
  for (const BandRecord* header = report->header; header != nullptr; header = header->next) {
    if (header == band) return 1;
  }
  return 0;
}
