// The link step that links the aggregates of every object's expressions into
// the report's aggregate lists and registers each object's dependencies.
#pragma once

struct CompileContext;
struct ObjectRecord;

// For each object of a band's list from `firstObject` on: a compute's
// expression is linked; a graph's values, a crosstab definition's values
// (unless it is crosstab-only) and an OLE object's target list are linked
// between two markers of the object aggregate count (an OLE object records
// them only when the report has object aggregates); then the object's
// dependencies are registered.
void gfSynLinkBandObjects(CompileContext* ctx, ObjectRecord* firstObject);

// gfSynLinkBandObjects over the bands in the order background, each header
// level, detail, footer, summary, each group's header and trailer, and last
// the foreground, with each group's grouping expressions linked after its
// bands. The bands are left out while the report holds a dynamic crosstab
// definition (the crosstab build links the objects it makes); the grouping
// expressions are linked in any case.
void gfSynLinkBands(CompileContext* ctx);
