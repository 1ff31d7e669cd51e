// The objects of a dynamic crosstab: the template report its design is
// kept in, the removal of the objects of a previous build and the
// generation of the new ones.
#pragma once

#include "composite/crosstab/crosstab_types.h"

// The crosstab's template report, compiled from the report's own source
// when it has none yet; null when that source does not compile.
ReportObject* gfCrossMakeTemplate(ReportObject* report, CrosstabWork* work);

// Removes the objects of the previous build.
void gfCrossTabCleanupDynamic(ReportObject* report, CrosstabWork* work);

// Generates the objects of the new table's columns from the template.
void gfCrossGenerateObjects(ReportObject* report, CrosstabWork* work);
