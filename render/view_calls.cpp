// The tables through which layout and painting reach the report control.
#include "render/view_calls.h"

RenderViewCalls& renderViewCalls() {
  static RenderViewCalls calls;
  return calls;
}

RenderCellCalls& renderCellCalls() {
  static RenderCellCalls calls;
  return calls;
}
