// Retrieval-argument references of a select text replaced by dummy literals
// of their types, so that the statement can be prepared and described
// before any argument has a value.
#include <cstring>
#include <string>
#include <vector>

#include "data/dbi/dbi_commands.h"
#include "data/sql/select_describe.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"
#include "runtime/values/date_time_value.h"

namespace {

// A colon followed by a digit, a blank or another colon is no reference, so "12:30" stays as it
// is. Bytes from 128 up count as letters, which lets accented names through.
bool startsName(char c) {
  auto byte = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || byte >= 128;
}

bool continuesName(char c) { return startsName(c) || (c >= '0' && c <= '9') || c == '_' || c == '$'; }

// The dummy of an argument of `type`; false when the driver has no literal.
bool dummyOf(uint8_t type, DbiBlock* block, std::string& dummy) {
  // The codes run in pairs by kind, so two comparisons settle numbers (1, 2) and strings (3, 4).
  // What remains needs the driver's own date and time notation.
  if (type <= SQLARG_NUMBER_LIST) {
    dummy = "0";
    return true;
  }
  if (type <= SQLARG_STRING_LIST) {
    dummy = "'0'";
    return true;
  }
  DateTimeValue value{};
  value.year = kSqlDummyYear;
  value.month = kSqlDummyMonth;
  value.day = kSqlDummyDay;
  if (type == SQLARG_DATE || type == SQLARG_DATE_LIST) value.hour = kNoTimePart;
  if (type == SQLARG_TIME || type == SQLARG_TIME_LIST) value = DateTimeValue{0, kNoDatePart, 0, 0, 0, 0, 0, 0};
  const char* literal = dbiFormatString(block, &value);
  if (literal == nullptr || block->error != 0) return false;
  dummy = literal;
  return true;
}

}  // namespace

// Copies `text` in one pass. `*unused` stays -2 when null is returned, otherwise it is -1 or the
// index of the first descriptor no reference used. The result belongs to `heap`.
char* gfSqlArgumentDummies(int16_t* unused, const SelectArgumentList* descriptors, DbiBlock* block,
                           const char* text, PoolHeap* heap) {
  *unused = -2;
  if (text == nullptr) return nullptr;
  uint16_t count = descriptors != nullptr ? descriptors->count : 0;
  std::vector<bool> used(count, false);
  std::string out;
  bool quoted = false;
  for (const char* c = text; *c != '\0'; ++c) {
    if (quoted) {
      out += *c;
      // A doubled quote is copied as a pair and leaves the literal open, so in 'it''s :x' the :x
      // is not replaced.
      if (*c == '\'' && c[1] == '\'') out += *++c;
      else if (*c == '\'') quoted = false;
      continue;
    }
    if (*c != ':' || !startsName(c[1])) {
      out += *c;
      if (*c == '\'') quoted = true;
      continue;
    }
    const char* end = c + 1;
    while (continuesName(*end)) ++end;
    std::string name(c + 1, end);
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
      // The first match wins: with descriptors a and A, the text :a uses index 0 and index 1 is
      // reported as unused.
      if (lstrcmpi(descriptors->items[i].name, name.c_str()) == 0) found = i;
    }
    std::string dummy;
    if (found < 0 || !dummyOf(descriptors->items[found].type, block, dummy)) return nullptr;
    used[found] = true;
    out += dummy;
    // The loop's own step then lands on the first character after the name.
    c = end - 1;
  }
  *unused = -1;
  for (int i = 0; i < count; ++i) {
    if (!used[i]) {
      *unused = static_cast<int16_t>(i);
      break;
    }
  }
  return shStrDup(heap, out.c_str(), 0);
}

void gfSqlFreeText(PoolHeap* heap, char* text) {
  if (text != nullptr) shPoolFree(heap, text);
}
