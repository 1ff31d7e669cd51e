// Names of generated objects: unique among the report's objects and the
// template's, so that a Modify naming a designed object never reaches a
// copy and no two copies answer to one name; and the references by name of
// a copy's values pointed at the copies of its own column group.
#include <cstdio>
#include <cstring>

#include "composite/crosstab/crosstab_objects.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/tree_walks.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/util/object_walk.h"
#include "model/util/report_values.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/containers/hash_table.h"
#include "runtime/containers/list.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// One copy whose values have their references by name pointed at the
// copies of its column group.
struct NameReferences {
  ReportObject* report;
  ReportObject* design;
  int16_t group;
};

// The first copy in column group `group` of the designed object `name`
// names, or null when it has none there.
ObjectRecord* copyInGroup(ReportObject* design, const char* name, int16_t group) {
  if (design->objectNames == nullptr) return nullptr;
  auto* designed = static_cast<ObjectRecord*>(shHashFind(design->objectNames, name));
  ShList* copies = designed != nullptr ? gfCrossCopiesOf(design, designed, false) : nullptr;
  for (void* item = shListFirst(copies); item != nullptr; item = shListNext(copies)) {
    const auto* copy = static_cast<CrosstabCopy*>(item);
    if (copy->group == group) return copy->object;
  }
  return nullptr;
}

void pointValueReferences(CompiledExpr** slot, void* data) {
  const auto* references = static_cast<NameReferences*>(data);
  ReportObject* report = references->report;
  if (*slot == nullptr || (*slot)->tree == nullptr) return;
  ShList* found = shListCreate(report->heap, report->allocTag);
  gfExprCollectCrosstabRefs(found, (*slot)->tree);
  for (void* item = shListFirst(found); item != nullptr; item = shListNext(found)) {
    auto* reference = exprAs<NameRefNode>(static_cast<ExprNode*>(item));
    if (reference->name == nullptr) continue;
    const ObjectRecord* copy = copyInGroup(references->design, reference->name, references->group);
    if (copy == nullptr || copy->name == nullptr || lstrcmpi(copy->name, reference->name) == 0) continue;
    shPoolFree(report->heap, reference->name);
    reference->name = AnsiLower(shStrDup(report->heap, copy->name, report->allocTag));
  }
  shListDestroy(found);
}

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

void gfCrossPointNameReferences(ReportObject* report, const CrosstabCopy& copy) {
  NameReferences references{report, report->crosstabReport, copy.group};
  if (references.design == nullptr) return;
  gfModelForEachObjectValue(copy.object, pointValueReferences, &references);
}
