// Lookups layout offers over a report's band chains.
#pragma once

#include <cstdint>

struct BandRecord;

// The first band of the header chain, starting at `band` and following the
// next links, whose level equals n - 1 (header level n), or null.
BandRecord* gfLayoutFindGroupBand(BandRecord* band, int32_t n);
