// Crosstab columns by value expression. No crosstab generates columns yet,
// so no column belongs to a value expression.
#include "composite/crosstab_columns.h"

int gfCrossColumnIsValue(ReportObject*, int16_t, int16_t) { return 0; }

int gfCrossColumnMatchesHeader(ReportObject*, int16_t, int16_t, int16_t, const char*) { return 0; }
