// The row a report's attribute expressions are evaluated for, set for one
// scope (a nested child made or placed for one parent row, a parent's
// attribute read for a child) and restored after.
#pragma once

#include <cstdint>

#include "model/records/report_object.h"

class EvalRowScope {
 public:
  EvalRowScope(ReportObject* report, int32_t row) : report_(report), saved_(report->evalRow) { report->evalRow = row; }
  ~EvalRowScope() { report_->evalRow = saved_; }
  EvalRowScope(const EvalRowScope&) = delete;
  EvalRowScope& operator=(const EvalRowScope&) = delete;

 private:
  ReportObject* report_;
  int32_t saved_;
};
