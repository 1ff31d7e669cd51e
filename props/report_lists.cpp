// The report's object and band lists in Describe: gridform.objects names
// every column and object (giving the unnamed ones generated names that stay
// in the model), gridform.bands names every band the report has.
#include <cstdio>
#include <string>

#include "expr/compile/symbol_table.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_names.h"
#include "platform/kernel/ansi_text.h"
#include "platform/kernel/clock.h"
#include "props/describe_context.h"
#include "props/describe_readers.h"
#include "props/describe_writers.h"
#include "runtime/containers/hash_table.h"

namespace {

// Which objects of a band the list leaves out.
enum class Skip { None, Generated, GeneratedAndCrosstab };

// Skip::None keeps even generated objects. The other two both drop generated objects, and
// GeneratedAndCrosstab drops crosstab objects as well.
bool skipped(const ObjectRecord* object, Skip skip) {
  if (skip == Skip::None) return false;
  if (object->flags & OBJFLAG_GENERATED) return true;
  return skip == Skip::GeneratedAndCrosstab && object->kind == KIND_CROSSTAB;
}

void addName(std::string* list, const char* name) {
  if (name == nullptr) return;
  *list += name;
  *list += '\t';
}

// A band the report lacks adds nothing, so callers pass their band pointers unchecked. Listing
// changes the model: an unnamed object that isn't skipped is given a name on the way.
void addBand(DescribeContext* context, std::string* list, const BandRecord* band, Skip skip) {
  if (band == nullptr) return;
  for (ObjectRecord* object = band->firstObject; object != nullptr; object = object->next) {
    if (skipped(object, skip)) continue;
    addName(list, gfDescEnsureName(context, object));
  }
}

// A column without a name gets a generated one, as its own name and in the
// expression symbol table, where it is entered under that name.
void nameColumn(DescribeContext* context, int16_t number) {
  ReportObject* report = context->report;
  TableColumn& column = report->table->columns[number];
  // The null object asks for a fresh name without tying it to an object; the column keeps it here.
  column.name = gfDescEnsureName(context, nullptr);
  ExprSymbolTable* symbols = report->symbols;
  // A column past the symbol table's column slots keeps its new name in the table record only,
  // since there is no entry to update.
  if (symbols == nullptr || number >= symbols->columnSlots || column.name == nullptr) return;
  // The entry must carry its name before the insert, because the hash table files it under that
  // name.
  symbols->entries[number].name = column.name;
  if (symbols->columnNames != nullptr) shHashInsert(symbols->columnNames, &symbols->entries[number]);
}

void addColumns(DescribeContext* context, std::string* list) {
  TableRecord* table = context->report->table;
  if (table == nullptr) return;
  for (int16_t number = 1; number < table->slotCount; ++number) {
    if (table->columns[number].name == nullptr) nameColumn(context, number);
    const TableColumn& column = table->columns[number];
    const ObjectRecord* object = column.object;
    // A column whose own object has the same name, ignoring case, is left to the band walk, so
    // column "price" with object "Price" isn't listed twice. A column without an object, or with
    // one named differently, is listed here.
    if (object == nullptr || object->name == nullptr || column.name == nullptr ||
        lstrcmpi(object->name, column.name) != 0) {
      addName(list, column.name);
    }
  }
}

}  // namespace

char* gfDescEnsureName(DescribeContext* context, ObjectRecord* object) {
  if (object != nullptr && object->name != nullptr) return object->name;
  // A seed of 0 means none was drawn yet. It stays in the context and is passed by address, so
  // later names of the same request carry on from it.
  if (context->nameSeed == 0) context->nameSeed = GetTickCount();
  return gfLayoutMakeObjectName(context->report, object, &context->nameSeed);
}

void gfDescObjectList(DescribeContext* context) {
  ReportObject* report = context->report;
  // The symbols have to exist before addColumns runs, or nameColumn would have no entry to put a
  // generated name in.
  if (report->symbols == nullptr) gfExprBuildSymbols(report);
  std::string list;
  addColumns(context, &list);
  addBand(context, &list, report->background, Skip::Generated);
  for (const BandRecord* header = report->header; header != nullptr; header = header->next) {
    addBand(context, &list, header, Skip::None);
  }
  addBand(context, &list, report->detail, Skip::Generated);
  addBand(context, &list, report->footer, Skip::None);
  addBand(context, &list, report->summary, Skip::None);
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    addBand(context, &list, group->header, Skip::None);
    addBand(context, &list, group->trailer, Skip::None);
  }
  addBand(context, &list, report->foreground, Skip::GeneratedAndCrosstab);
  // Each name was added with a TAB after it, so the last one is surplus. An empty list has none,
  // and pop_back on an empty string is undefined.
  if (!list.empty()) list.pop_back();
  gfDescWriteText(context, list.c_str());
}

void gfDescBandList(DescribeContext* context) {
  const ReportObject* report = context->report;
  std::string list = report->background != nullptr ? "background\t" : "";
  // These four names are written without looking at the band records; just the background, the
  // groups and the foreground depend on what the report holds.
  list += "header\tdetail\tsummary\tfooter";
  int number = 1;
  // Groups are numbered from 1 by their place in the list, so two groups add header.1, trailer.1,
  // header.2 and trailer.2.
  for (const GroupRecord* group = report->groups; group != nullptr; group = group->next, ++number) {
    char pair[48];
    std::snprintf(pair, sizeof pair, "\theader.%d\ttrailer.%d", number, number);
    list += pair;
  }
  if (report->foreground != nullptr) list += "\tforeground";
  gfDescWriteText(context, list.c_str());
}
