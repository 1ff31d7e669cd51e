// The tables through which layout, painting and printing reach the report
// control, the composite reports and the property interface.
#include "render/view_calls.h"

#include "render/nested_calls.h"
#include "render/property_calls.h"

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

RenderPropertyCalls& renderPropertyCalls() {
  static RenderPropertyCalls calls;
  return calls;
}
