// The crosstab's template report. The generated objects of a dynamic build
// (numbered copies of the designed objects) are not made yet: the build
// keeps the report's objects as they are, so removing and generating do
// nothing so far.
#include "composite/crosstab/crosstab_objects.h"

#include "model/records/report_object.h"
#include "model/syntax/syntax_compiler.h"
#include "props/describe.h"
#include "runtime/memory/pool_heap.h"

ReportObject* gfCrossMakeTemplate(ReportObject* report, CrosstabWork*) {
  if (report->crosstabReport != nullptr) return report->crosstabReport;
  char* source = gfDescribeObject(report, "gridform.syntax", nullptr, nullptr, nullptr);
  if (source == nullptr) return nullptr;
  report->crosstabReport = gfCompile(source, nullptr, report->ownerContext);
  shPoolFree(report->heap, source);
  return report->crosstabReport;
}

void gfCrossTabCleanupDynamic(ReportObject*, CrosstabWork*) {}

void gfCrossGenerateObjects(ReportObject*, CrosstabWork*) {}
