// Checking that an expression text compiles for a control.
#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/api/operations/api_operations.h"
#include "expr/compile/compiler.h"
#include "expr/tree/tree_utilities.h"

namespace {

// Compiles the text against the control's report and frees the result straight away, so that only
// success or failure is answered; nothing is evaluated and the compiled expression is not kept.
constexpr uint16_t kAnyResultType = 175;

}  // namespace

int32_t gfApiVerifyExpression(HWND window, const char* expression) {
  ReportObject* report = gfApiControlFromHwnd(window);
  if (report == nullptr || expression == nullptr) return GF_API_BAD_ARGUMENT;
  CompiledExpr* compiled = gfExprCompile(report, expression, kAnyResultType);
  if (compiled == nullptr) return GF_API_NO_COMPILE;
  gfFreeExpr(report, compiled);
  return 0;
}
