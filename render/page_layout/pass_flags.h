// A scope that swaps state flags of a report for one pass (a preview layout
// measures as if printing) and puts them back when the scope ends, also when
// an exception unwinds through it.
#pragma once

#include <cstdint>

#include "model/records/report_object.h"

class ReportFlagsSwap {
 public:
  // Sets the `set` bits and clears the `clear` bits of report->stateFlags;
  // the destructor restores every bit of both masks as it was.
  ReportFlagsSwap(ReportObject* report, uint32_t set, uint32_t clear)
      : report_(report), mask_(set | clear), saved_(report->stateFlags & (set | clear)) {
    report_->stateFlags = (report_->stateFlags | set) & ~clear;
  }
  ~ReportFlagsSwap() { report_->stateFlags = (report_->stateFlags & ~mask_) | saved_; }
  ReportFlagsSwap(const ReportFlagsSwap&) = delete;
  ReportFlagsSwap& operator=(const ReportFlagsSwap&) = delete;

 private:
  ReportObject* report_;
  uint32_t mask_;
  uint32_t saved_;
};
