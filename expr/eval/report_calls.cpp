// The table of calls from expression functions into the layers above.
#include "expr/eval/report_calls.h"

ExprReportCalls& exprReportCalls() {
  static ExprReportCalls calls;
  return calls;
}
