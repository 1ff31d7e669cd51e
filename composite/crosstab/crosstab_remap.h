// Redefining a crosstab through Modify: the new lists checked against the
// source table in the template, and the two apply steps, which refuse, so
// that a redefinition never takes effect and Modify puts everything back.
#pragma once

#include "composite/crosstab/crosstab_types.h"

struct ExprListRoot;

// The three lists of a redefinition, compiled in the template.
struct CrosstabRemap {
  ExprListRoot* columns;
  ExprListRoot* rows;
  ExprListRoot* values;
};

// With `sourceTable` installed as the template's table, compiles the three
// list texts (one newly assigned, the other two the current ones) as
// expression lists. Null when the template has no crosstab definition or a
// list does not compile or is empty; otherwise the pairing, in the
// template's pool (free it with gfCrossFreeRemap). The template's table and
// symbols are as they were afterwards.
CrosstabRemap* gfCrossRemapDefinition(ReportObject* design, const char* columnsText, const char* rowsText,
                                      const char* valuesText, TableRecord* sourceTable, ReportObject* report);

// Applies a redefinition to a static crosstab: answers 0 and does nothing.
int gfCrossApplyRemap(ReportObject* report, CrosstabRemap* pairing);

// Frees a pairing and its lists; nothing for null.
void gfCrossFreeRemap(ReportObject* design, CrosstabRemap* pairing);
