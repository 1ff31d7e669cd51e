// Default column names of described results and the crosstab source names.
#include "model/util/model_names.h"

#include <cstdio>
#include <string>

#include "data/dbi/dbi_block.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/containers/hash_table.h"
#include "runtime/containers/list.h"
#include "runtime/text/text_helpers.h"

namespace {

// Makes valid column names and checks given ones against the same rule, isWellFormed(), with this
// as the greatest length. For a described column, a raw name is built first and then repaired step
// by step. For a crosstab, the comma-separated source names are not repaired: one bad name rejects
// the whole list. Both ways return lower-case texts allocated in a heap.
constexpr std::size_t kLongestName = 40;

bool isNameCharacter(char character) {
  return IsCharAlphaNumeric(character) || character == '_' || character == '$';
}

bool equalsIgnoringCase(const std::string& name, const char* word) { return lstrcmpi(name.c_str(), word) == 0; }

// A letter followed by at most 39 letters, digits, "_" and "$".
bool isWellFormed(const std::string& name) {
  if (name.empty() || name.size() > kLongestName || !IsCharAlpha(name[0])) return false;
  for (char character : name) {
    if (!isNameCharacter(character)) return false;
  }
  return true;
}

std::string lowerCased(std::string name) {
  for (char& character : name) character = AnsiLowerChar(character);
  return name;
}

std::string numbered(const char* format, int number) {
  char text[32];
  std::snprintf(text, sizeof(text), format, number);
  return text;
}

// The name a described column takes before it is made valid.
std::string rawColumnName(const DescribedColumn* column, int tableCount, int singleTable, int columnNumber) {
  // A computed column is numbered even when it has a name; number 7 gives "compute_0007".
  if (column->computed) return numbered("compute_%4.4d", columnNumber);
  if (column->name == nullptr) return numbered("column_%4.4d", columnNumber);
  std::string databaseName = column->name;
  // The first dot divides table and column, so "a.b.c" gives table "a" and part "b.c"; the later
  // dot becomes "_" in the caller.
  std::size_t dot = databaseName.find('.');
  std::string part = dot == std::string::npos ? databaseName : databaseName.substr(dot + 1);
  if (tableCount == 1 || singleTable) return part;
  std::string table = dot == std::string::npos ? std::string() : databaseName.substr(0, dot);
  // With several tables a name without a dot gets an empty table: "id" becomes "_id", and the
  // caller's first-letter repair makes it "cid".
  return table + "_" + part;
}

const CrosstabDefinition* crosstabDefinition(const ReportObject* report) {
  if (report->foreground == nullptr) return nullptr;
  for (const ObjectRecord* object = report->foreground->firstObject; object != nullptr; object = object->next) {
    if (const auto* definition = objectAs<CrosstabDefinition>(object)) return definition;
  }
  return nullptr;
}

}  // namespace

char* gfModelDefaultColumnName(PoolHeap* heap, uint32_t tag, int suffix, int index, int count,
                               const DescribedColumn* column, int tableCount, int singleTable,
                               int columnNumber) {
  std::string name = rawColumnName(column, tableCount, singleTable, columnNumber);
  if (suffix) name += "_t";
  // Index 0 of 3 adds "_1"; a count of 1 or a negative index adds nothing.
  if (count != 1 && index >= 0) name += numbered("_%d", index + 1);
  // The cut comes after the suffixes, so a raw name of 40 characters loses them entirely.
  if (name.size() > kLongestName) name.resize(kLongestName);
  if (!name.empty() && !IsCharAlpha(name[0])) name[0] = 'c';
  // "column" itself is not allowed as a name, in any case, and becomes "column_c".
  if (equalsIgnoringCase(name, "column")) name += "_c";
  for (char& character : name) {
    if (!isNameCharacter(character)) character = '_';
  }
  // An empty name passes the repairs untouched, as from "orders." with a single table, and gives
  // null here.
  if (equalsIgnoringCase(name, "column") || !isWellFormed(name)) return nullptr;
  return shStrDup(heap, lowerCased(name).c_str(), tag);
}

// The caller owns the list and its texts and releases both with gfModelFreeNameList.
ShList* gfModelCrosstabSourceNames(ReportObject* report) {
  const CrosstabDefinition* definition = crosstabDefinition(report);
  if (definition == nullptr || definition->sourceNames == nullptr) return nullptr;
  ShList* names = shListCreate(report->heap, report->allocTag);
  HashTable* seen = shHashCreate(gfCtlHashPrime(17), nullptr, 1, 0, report->heap, report->allocTag);
  bool valid = true;
  std::string text = definition->sourceNames;
  std::size_t start = 0;
  while (valid) {
    std::size_t comma = text.find(',', start);
    std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    valid = isWellFormed(name) && !equalsIgnoringCase(name, "column") && !equalsIgnoringCase(name, "gridform") &&
            !equalsIgnoringCase(name, "data");
    if (valid) {
      char* copy = shStrDup(report->heap, lowerCased(name).c_str(), report->allocTag);
      // The copy joins the list before the hash insertion can fail, so that it is freed with the
      // list. Names are hashed in lower case, which makes "Qty" and "qty" the same key.
      shListAppend(names, copy);
      valid = shHashInsert(seen, copy) == SH_HASH_STORED;
    }
    if (comma == std::string::npos) break;
    // Blanks after a comma are skipped, but one before it stays in the name: "a, b" is accepted,
    // "a ,b" is not.
    start = text.find_first_not_of(' ', comma + 1);
    // After a trailing comma the start moves to the end of the text, so the next round reads an
    // empty name and rejects the list; substr would throw on npos.
    if (start == std::string::npos) start = text.size();
  }
  shHashDestroy(seen);
  if (!valid || shListCount(names) == 0) {
    gfModelFreeNameList(report, names);
    return nullptr;
  }
  return names;
}

void gfModelFreeNameList(ReportObject* report, ShList* list) {
  if (list == nullptr) return;
  // The texts are freed while the list still exists, since the walk to the next one goes through
  // it.
  for (void* text = shListFirst(list); text != nullptr; text = shListNext(list)) shPoolFree(report->heap, text);
  shListDestroy(list);
}
