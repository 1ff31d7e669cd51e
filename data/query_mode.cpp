// Toggling query mode.
#include "data/query_mode.h"

int gfQueryModeSwap(ReportObject* /*report*/, int /*redraw*/) {
  // No request of this build makes a criteria block, so query mode is never
  // allowed yet.
  return 0;
}
