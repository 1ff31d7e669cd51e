// Renaming @name references through a crosstab's name map.
#include "composite/crosstab/crosstab_names.h"

#include <cstring>
#include <string>

#include "model/records/report_object.h"
#include "runtime/text/text_helpers.h"

namespace {

// Rewrites the @name references of a text in one left-to-right scan, asking the map for each
// token's column; the first matching entry wins, so an entry with a null name hides those after
// it.
const char* columnFor(const CrosstabNameMap* map, const std::string& name) {
  for (int16_t i = 0; map != nullptr && i < map->count; ++i) {
    if (map->names[i].name == nullptr || name == map->names[i].name) return map->names[i].column;
  }
  return nullptr;
}

}  // namespace

char* gfCrossSubstituteAt(ReportObject* report, const CrosstabNameMap* map, const char* text) {
  std::string result;
  for (const char* at = text; *at != '\0';) {
    if (*at != '@') {
      result += *at++;
      continue;
    }
    // Only a blank or the end of the text closes a token: "@a+1 x" looks up "a+1".
    const char* end = std::strchr(at, ' ');
    if (end == nullptr) end = at + std::strlen(at);
    std::string name(at + 1, end);
    const char* column = columnFor(map, name);
    result += column != nullptr ? std::string(column) : std::string(at, end);
    at = end;
  }
  return shStrDup(report->heap, result.c_str(), report->allocTag);
}
