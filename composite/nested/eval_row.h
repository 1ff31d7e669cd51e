// The row a parent's attribute expressions are evaluated for, set while a
// nested child is made or placed for one parent row and restored after.
#pragma once

#include <cstdint>

#include "model/records/report_object.h"

class NestEvalRow {
 public:
  NestEvalRow(ReportObject* report, int32_t row) : report_(report), saved_(report->evalRow) { report->evalRow = row; }
  ~NestEvalRow() { report_->evalRow = saved_; }
  NestEvalRow(const NestEvalRow&) = delete;
  NestEvalRow& operator=(const NestEvalRow&) = delete;

 private:
  ReportObject* report_;
  int32_t saved_;
};
