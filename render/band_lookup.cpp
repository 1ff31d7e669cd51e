// Band chain lookups.
#include "render/band_lookup.h"

#include "model/records/band_record.h"

BandRecord* gfLayoutFindGroupBand(BandRecord* band, int32_t n) {
  for (; band != nullptr; band = band->next) {
    if (band->level == n - 1) return band;
  }
  return nullptr;
}
