// Lookups layout offers over a report's band chains and group list: the
// heights of band chains, the header band or group record of a level, the
// number in a bracketed band name and the crosstab definition object.
#pragma once

#include <cstdint>

struct BandRecord;
struct GroupRecord;
struct ObjectRecord;
struct ReportObject;

// The first band of the header chain, starting at `band` and following the
// next links, whose level equals n - 1 (header level n), or null.
BandRecord* gfLayoutFindGroupBand(BandRecord* band, int32_t n);

// The first group record of the list from `group` whose 0-based level is
// level - 1 (group level `level`, 1-based), or null.
GroupRecord* gfLayoutFindGroupBand(GroupRecord* group, int32_t level);

// The sum over the chain from `firstBand` of each band's height in pixels
// plus 1, summed in 32 bits and given as at most 32767.
int16_t gfLayoutBandListHeight(const ReportObject* report, const BandRecord* firstBand);

// The same sum over the bands before `band` in the chain (all of them when
// `band` is not in it).
int16_t gfLayoutBandsHeightBefore(const ReportObject* report, const BandRecord* firstBand, const BandRecord* band);

// The same sum over the bands after `band` in the chain, `band` excluded; 0
// when `band` is not in it.
int16_t gfLayoutBandsHeightFrom(const ReportObject* report, const BandRecord* firstBand, const BandRecord* band);

// For a name such as "header[2]": 1 with the number after "[" (blanks and a
// sign allowed) in `number`, or 0 there when the number does not fit 16 bits
// (0 names no band); 0 with 0 in `number` when the name is null or empty or
// lacks a "[" or a "]".
int16_t gfLayoutParseBracketIndex(const char* name, int16_t* number);

// The crosstab definition object of a crosstab report (the first of its
// kind in the foreground layer), or null.
ObjectRecord* gfLayoutFindCrosstabObject(ReportObject* report);
