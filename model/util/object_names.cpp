// Object names tried against the object name table and the column names of
// the expression context (built first when the report has none).
#include "model/util/object_names.h"

#include <cstdio>

#include "expr/compile/symbol_table.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "platform/kernel/clock.h"
#include "runtime/containers/hash_table.h"
#include "runtime/text/text_helpers.h"

namespace {

// Makes names of the form obj_<n> by counting upward until neither the object name table nor the
// column names hold the candidate. The symbol table is built first when absent, because a missing
// table counts here as holding no names. The free name is then copied into the report's heap and,
// when an object is given, set on it.
bool nameTaken(const ReportObject* report, const char* name) {
  if (report->objectNames != nullptr && shHashFind(report->objectNames, name) != nullptr) return true;
  const ExprSymbolTable* symbols = report->symbols;
  return symbols != nullptr && symbols->columnNames != nullptr && shHashFind(symbols->columnNames, name) != nullptr;
}

}  // namespace

char* gfLayoutMakeObjectName(ReportObject* report, ObjectRecord* object, uint32_t* counter) {
  if (report->symbols == nullptr) gfExprBuildSymbols(report);
  uint32_t number = counter != nullptr ? *counter : GetTickCount();
  char name[32];
  for (;; ++number) {
    std::snprintf(name, sizeof name, "obj_%lu", static_cast<unsigned long>(number));
    if (!nameTaken(report, name)) break;
  }
  // With obj_5 taken, a counter of 5 yields obj_6 and is left at 7.
  if (counter != nullptr) *counter = number + 1;
  char* copy = shStrDup(report->heap, name, report->allocTag);
  if (copy != nullptr && object != nullptr) {
    object->name = copy;
    // The name must be set before this, since the table finds an object by its name.
    if (report->objectNames != nullptr) shHashInsert(report->objectNames, object);
  }
  return copy;
}
