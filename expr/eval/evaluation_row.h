// The control's evaluation row (the row attribute expressions are evaluated
// for), set for one evaluation and put back when the guard ends.
#pragma once

#include <cstdint>

#include "model/records/report_object.h"

class EvaluationRow {
 public:
  EvaluationRow(ReportObject* report, int32_t row) : report_(report), saved_(report->evalRow) {
    report->evalRow = row;
  }
  ~EvaluationRow() { report_->evalRow = saved_; }
  EvaluationRow(const EvaluationRow&) = delete;
  EvaluationRow& operator=(const EvaluationRow&) = delete;

 private:
  ReportObject* report_;
  int32_t saved_;
};
