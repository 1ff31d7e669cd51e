// Fills the painting layer's nested table in with the nested children's
// row bracket, layout and painting, and the code-table display texts.
#include "composite/nested/render_calls.h"

#include "composite/item_display.h"
#include "composite/nested/nested_layout.h"
#include "composite/nested/nested_paint.h"
#include "composite/nested/nested_paths.h"
#include "composite/nested/nested_rows.h"
#include "render/nested_calls.h"

void gfNestInstallRenderCalls() {
  RenderNestedCalls& calls = renderNestedCalls();
  calls.enterRow = gfEnterNestedRow;
  calls.leaveRow = gfLeaveNestedRow;
  calls.rowState = gfNestRowState;
  calls.childHeight = gfNestChildHeight;
  calls.layoutRow = gfNestLayoutRow;
  calls.paintChild = gfNestPaintChild;
  calls.setPreview = gfNestSetPreview;
  calls.setPrintLayout = gfNestSetPrintLayout;
  calls.hasEarlierAtDepth = gfNestHasEarlierAtDepth;
  calls.itemDisplayText = gfItemDisplayText;
}
