// Band chain, group list and band name lookups.
#include "render/band_lookup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "render/units.h"
#include "runtime/text/number_text.h"

namespace {

// Clamps before the cut to 16 bits: a sum of 40000 gives 32767, where a bare cast would wrap it to
// -25536.
int16_t clampHeight(int64_t sum) { return static_cast<int16_t>(std::clamp<int64_t>(sum, -32767, 32767)); }

// Each band is converted to pixels on its own and gets its own extra pixel, so three bands of 20
// pixels make 63, not 61.
int64_t bandSpan(const ReportObject* report, const BandRecord* band) {
  return static_cast<int64_t>(gfUnitsToPixelsY(report, band->height)) + 1;
}

// Compares addresses, not levels. A null `band` is never found, as the loop ends before it could
// compare null.
bool inChain(const BandRecord* first, const BandRecord* band) {
  for (; first != nullptr; first = first->next) {
    if (first == band) return true;
  }
  return false;
}

}  // namespace

// Levels are stored from 0 and asked for from 1, so n = 2 finds the first band with level 1. The
// overload below differs only in the pointer type, so a bare nullptr argument would be ambiguous.
BandRecord* gfLayoutFindGroupBand(BandRecord* band, int32_t n) {
  for (; band != nullptr; band = band->next) {
    if (band->level == n - 1) return band;
  }
  return nullptr;
}

GroupRecord* gfLayoutFindGroupBand(GroupRecord* group, int32_t level) {
  for (; group != nullptr; group = group->next) {
    if (group->position == level - 1) return group;
  }
  return nullptr;
}

int16_t gfLayoutBandListHeight(const ReportObject* report, const BandRecord* firstBand) {
  int64_t sum = 0;
  for (const BandRecord* band = firstBand; band != nullptr; band = band->next) sum += bandSpan(report, band);
  return clampHeight(sum);
}

int16_t gfLayoutBandsHeightBefore(const ReportObject* report, const BandRecord* firstBand, const BandRecord* band) {
  int64_t sum = 0;
  // Stops at `band` without adding it: for bands of 10, 20 and 30 pixels and the third as `band`,
  // the sum is 11 + 21 = 32. A null `band` gives the whole chain.
  for (const BandRecord* b = firstBand; b != nullptr && b != band; b = b->next) sum += bandSpan(report, b);
  return clampHeight(sum);
}

int16_t gfLayoutBandsHeightFrom(const ReportObject* report, const BandRecord* firstBand, const BandRecord* band) {
  // The sum below starts at the band's own next link, so without this test a band of another chain
  // would return the height of that chain.
  if (band == nullptr || !inChain(firstBand, band)) return 0;
  int64_t sum = 0;
  for (const BandRecord* b = band->next; b != nullptr; b = b->next) sum += bandSpan(report, b);
  return clampHeight(sum);
}

int16_t gfLayoutParseBracketIndex(const char* name, int16_t* number) {
  *number = 0;
  if (name == nullptr || name[0] == '\0') return 0;
  const char* open = std::strchr(name, '[');
  if (open == nullptr || std::strchr(name, ']') == nullptr) return 0;
  // A number beyond 16 bits names no band: its low bits would name another.
  const int32_t value = shAtol(open + 1);
  *number = value >= INT16_MIN && value <= INT16_MAX ? static_cast<int16_t>(value) : 0;
  // The result only says that brackets were found: "header[70000]" returns 1 with 0 in `number`,
  // where cutting to 16 bits would have given 4464.
  return 1;
}

ObjectRecord* gfLayoutFindCrosstabObject(ReportObject* report) {
  // Both tests come before the walk: a crosstab object in a report of other processing is not
  // returned, and the foreground band is read for its first object.
  if (report->processing != PROCESSING_CROSSTAB || report->foreground == nullptr) return nullptr;
  for (ObjectRecord* object = report->foreground->firstObject; object != nullptr; object = object->next) {
    if (object->kind == KIND_CROSSTAB) return object;
  }
  return nullptr;
}
