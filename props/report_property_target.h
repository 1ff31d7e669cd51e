// Splitting a report property text (the part after "gridform.") into its
// keyword and the group part or header level it may carry, as Describe and
// Modify both read it: "header.2.height" is the group form, "header[2].color"
// names header level 2, anything else is a plain keyword.
#pragma once

#include <cstdint>
#include <string>

struct BandRecord;
struct GroupRecord;
struct ReportObject;

struct ReportPropertyTarget {
  int16_t id = -1;                    // in the report-level keyword table
  std::string group;                  // after "header." or "trailer." in the group form, cut to 40
  BandRecord* headerLevel = nullptr;  // named by a bracket index, else null
};

// Fills `target` from `attribute` for `report`. False when the keyword is not
// in the table, when the group form is used with a keyword other than
// HEADER and TRAILER (or those two lack it), when a bracket index follows a
// keyword other than HEADER.COLOR, HEADER.HEIGHT and HEADER.POINTER, or when
// the index names no header level.
bool gfPropParseTarget(const ReportObject* report, const char* attribute, ReportPropertyTarget* target);

// The band of a group form: the group text "<g>.<attribute>" of `target`,
// group g counted from 1 in the report's group list, its header band for
// HEADER and its trailer band for TRAILER. `attribute` receives the text
// after the dot, which must be "height", "color" or "pointer". Null when the
// text has no dot, the attribute is another, or no such group or band
// exists.
BandRecord* gfPropGroupBand(const ReportObject* report, const ReportPropertyTarget& target, std::string* attribute);
