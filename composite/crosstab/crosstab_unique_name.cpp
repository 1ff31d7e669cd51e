// Names of generated objects: unique among the report's objects and the
// template's, so that a Modify naming a designed object never reaches a
// copy and no two copies answer to one name.
#include <cstdio>
#include <cstring>

#include "composite/crosstab/crosstab_objects.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/util/object_walk.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr std::size_t kNameMax = 40;

const void* nameOf(void* item) { return static_cast<ObjectRecord*>(item)->name; }

int hasName(ReportObject*, ObjectRecord* object, void* name) {
  return object->name != nullptr && std::strcmp(object->name, static_cast<const char*>(name)) == 0 ? 1 : 0;
}

bool nameTaken(ReportObject* report, const char* name) {
  if (shHashFind(report->objectNames, name) != nullptr) return true;
  ReportObject* design = report->crosstabReport;
  if (design == nullptr) return false;
  if (design->objectNames != nullptr) return shHashFind(design->objectNames, name) != nullptr;
  return forEachObject(design, const_cast<char*>(name), hasName, 0) != nullptr;
}

}  // namespace

void gfCrossEnterName(ReportObject* report, ObjectRecord* object) {
  if (report->objectNames == nullptr) {
    const auto expected = static_cast<uint32_t>(report->namedObjectCount + report->namedObjectCount / 5);
    report->objectNames = shHashCreate(gfCtlHashPrime(expected), nameOf, 1, 0, report->heap, report->allocTag);
  }
  if (object != nullptr && object->name != nullptr) shHashInsert(report->objectNames, object);
}

void gfCrossUniqueName(ReportObject* report, ObjectRecord* object, uint32_t number, const char* wantedName) {
  gfCrossEnterName(report, nullptr);
  char name[48];
  if (wantedName != nullptr && std::strlen(wantedName) <= kNameMax && !nameTaken(report, wantedName)) {
    std::snprintf(name, sizeof name, "%s", wantedName);
  } else {
    for (;; ++number) {
      std::snprintf(name, sizeof name, "obj_%lu", static_cast<unsigned long>(number));
      if (!nameTaken(report, name)) break;
    }
  }
  const bool hadName = object->name != nullptr;
  if (hadName) shPoolFree(report->heap, object->name);
  object->name = shStrDup(report->heap, name, report->allocTag);
  if (!hadName) ++report->namedObjectCount;
  gfCrossEnterName(report, object);
}
