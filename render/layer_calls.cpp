// The tables through which layout and painting reach the report control and
// the composite reports.
#include "render/view_calls.h"

#include "render/nested_calls.h"

RenderViewCalls& renderViewCalls() {
  static RenderViewCalls calls;
  return calls;
}

RenderCellCalls& renderCellCalls() {
  static RenderCellCalls calls;
  return calls;
}

RenderNestedCalls& renderNestedCalls() {
  static RenderNestedCalls calls;
  return calls;
}
