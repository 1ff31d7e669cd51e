// The split of a report property text shared by Describe and Modify.
#include "props/report_property_target.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/records/group_record.h"
#include "model/records/report_object.h"
#include "model/syntax/keyword_ids.h"
#include "model/syntax/keyword_tables.h"
#include "render/band_lookup.h"

namespace {

// Splits a property text into keyword, group part and header level, and then finds the band a
// group part names. gfPropParseTarget has to succeed first, because gfPropGroupBand reads the id
// and group text it left in the target. After a failure the target may be partly filled and must
// not be used.
constexpr std::size_t kGroupPartMax = 40;

bool isDigit(char character) { return character >= '0' && character <= '9'; }

}  // namespace

bool gfPropParseTarget(const ReportObject* report, const char* attribute, ReportPropertyTarget* target) {
  std::string keyword = attribute;
  int16_t bracket = 0;
  bool hasBracket = false;
  const char* groupDot = nullptr;
  for (const char* at = attribute; *at != '\0'; ++at) {
    // Only a dot before a digit starts a group part: "header.2.height" splits into "header" and
    // "2.height", while "header.height" stays whole.
    if (*at == '.' && isDigit(at[1])) {
      groupDot = at;
      break;
    }
  }
  if (groupDot != nullptr) {
    keyword.assign(attribute, groupDot);
    target->group.assign(groupDot + 1, std::min(std::strlen(groupDot + 1), kGroupPartMax));
  } else if (gfLayoutParseBracketIndex(attribute, &bracket) != 0) {
    hasBracket = true;
    const char* open = std::strchr(attribute, '[');
    const char* close = open != nullptr ? std::strchr(open, ']') : nullptr;
    if (close == nullptr) return false;
    keyword.assign(attribute, open);
    // The bracket is cut out before the lookup, so "header[2].color" is looked up as
    // "header.color".
    keyword += close + 1;
  }
  target->id = findKeyword(keyword.c_str(), ReportLevelKeywords.entries, ReportLevelKeywords.count);
  const int16_t id = target->id;
  if (id < 0) return false;
  const bool groupKeyword = id == KW_REPORT_HEADER || id == KW_REPORT_TRAILER;
  // Both directions fail: "detail.2.height" and a bare "header".
  if (groupKeyword != (groupDot != nullptr)) return false;
  if (hasBracket) {
    if (id != KW_REPORT_HEADER_COLOR && id != KW_REPORT_HEADER_HEIGHT && id != KW_REPORT_HEADER_POINTER) return false;
    target->headerLevel = gfLayoutFindGroupBand(report->header, bracket);
    if (target->headerLevel == nullptr) return false;
  }
  return true;
}

BandRecord* gfPropGroupBand(const ReportObject* report, const ReportPropertyTarget& target, std::string* attribute) {
  const std::size_t dot = target.group.find('.');
  if (dot == std::string::npos) return nullptr;
  *attribute = target.group.substr(dot + 1);
  if (*attribute != "height" && *attribute != "color" && *attribute != "pointer") return nullptr;
  const long number = std::strtol(target.group.substr(0, dot).c_str(), nullptr, 10);
  const GroupRecord* group = report->groups;
  // Group 3 takes two steps. A list that ends sooner leaves null.
  for (long step = 1; step < number && group != nullptr; ++step) group = group->next;
  if (group == nullptr) return nullptr;
  return target.id == KW_REPORT_HEADER ? group->header : group->trailer;
}
