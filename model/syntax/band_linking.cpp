// Linking aggregates and registering dependencies band by band. The object
// aggregate markers of graphs, crosstab definitions and OLE objects record
// which slots of the object list their own expressions registered.
#include "model/syntax/band_linking.h"

#include "expr/aggregates/aggregate_linking.h"
#include "expr/aggregates/aggregate_values.h"
#include "expr/dependencies/dependencies.h"
#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/graph_object.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/syntax/compile_context.h"

namespace {

// An absent list counts as 0, so the count can be taken before anything has been registered.
// Markers of 3 before and 5 after mean the values in between added slots 3 and 4; equal markers
// mean they added none.
int32_t objectAggregateCount(const ReportObject* report) {
  return report->objectAggregates != nullptr ? report->objectAggregates->count : 0;
}

void linkValue(ReportObject* report, CompiledExpr* value) {
  if (value != nullptr) gfExprLinkAggregates(report, &value->head);
}

// Links `values`, recording the object aggregate count before and after.
void linkMarked(ReportObject* report, CompiledExpr* values, int32_t* before, int32_t* after) {
  *before = objectAggregateCount(report);
  linkValue(report, values);
  *after = objectAggregateCount(report);
}

// The casts are tried in turn and the first matching kind decides what is linked. An object of
// another kind links nothing here but still reaches the dependency registration at the end.
void linkObject(ReportObject* report, ObjectRecord* object) {
  if (auto* compute = objectAs<ComputeObject>(object)) {
    linkValue(report, compute->expression);
  } else if (auto* graph = objectAs<GraphObject>(object)) {
    linkMarked(report, graph->values, &graph->aggregatesBefore, &graph->aggregatesAfter);
  } else if (auto* crosstab = objectAs<CrosstabDefinition>(object)) {
    // A crosstab-only definition keeps the markers it already had.
    if (crosstab->crosstabOnly == 0) {
      linkMarked(report, crosstab->values, &crosstab->aggregatesBefore, &crosstab->aggregatesAfter);
    }
  } else if (auto* ole = objectAs<OleObject>(object)) {
    // The counts go into locals first because whether to store them is decided only after linking,
    // when the list is looked at again. Without a list the object's own markers stay unchanged.
    int32_t before = 0;
    int32_t after = 0;
    linkMarked(report, ole->target, &before, &after);
    if (report->objectAggregates != nullptr) {
      ole->aggregatesBefore = before;
      ole->aggregatesAfter = after;
    }
  }
  gfRegisterObjectDependencies(report, object);
}

// Only the foreground's object list is searched; a null foreground or an empty list gives false.
bool hasDynamicCrosstab(const ReportObject* report) {
  if (report->foreground == nullptr) return false;
  for (ObjectRecord* object = report->foreground->firstObject; object != nullptr; object = object->next) {
    const auto* crosstab = objectAs<CrosstabDefinition>(object);
    if (crosstab != nullptr && crosstab->dynamic != 0) return true;
  }
  return false;
}

void linkBand(CompileContext* ctx, const BandRecord* band, bool bands) {
  if (bands && band != nullptr) gfSynLinkBandObjects(ctx, band->firstObject);
}

}  // namespace

void gfSynLinkBandObjects(CompileContext* ctx, ObjectRecord* firstObject) {
  for (ObjectRecord* object = firstObject; object != nullptr; object = object->next) linkObject(ctx->report, object);
}

void gfSynLinkBands(CompileContext* ctx) {
  ReportObject* report = ctx->report;
  // Decided once, before any linking, so one dynamic definition in the foreground holds back the
  // objects of every band, not just its own.
  const bool bands = !hasDynamicCrosstab(report);
  // The markers are running counts, so the order of these calls decides which slot numbers each
  // object records.
  linkBand(ctx, report->background, bands);
  for (const BandRecord* header = report->header; header != nullptr; header = header->next) {
    linkBand(ctx, header, bands);
  }
  linkBand(ctx, report->detail, bands);
  linkBand(ctx, report->footer, bands);
  linkBand(ctx, report->summary, bands);
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    linkBand(ctx, group->header, bands);
    linkBand(ctx, group->trailer, bands);
    // This bypasses linkBand and therefore its flag; linkValue skips null entries.
    for (int16_t i = 0; i < group->expressionCount; ++i) linkValue(report, group->expressions[i]);
  }
  linkBand(ctx, report->foreground, bands);
}
