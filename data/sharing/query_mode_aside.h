// Keeping a control's query criteria rows out of the way of work on its data
// rows: query mode is left for the life of the guard and entered again at
// its end, also when the work unwinds.
#pragma once

#include "data/query/query_mode.h"
#include "model/records/report_object.h"

class QueryModeAside {
 public:
  explicit QueryModeAside(ReportObject* control)
      : control_((control->stateFlags & STATE_QUERY_MODE) != 0 ? control : nullptr) {
    if (control_ != nullptr) gfQueryModeSwap(control_, 0);
  }
  ~QueryModeAside() {
    if (control_ != nullptr) gfQueryModeSwap(control_, 0);
  }
  QueryModeAside(const QueryModeAside&) = delete;
  QueryModeAside& operator=(const QueryModeAside&) = delete;

 private:
  ReportObject* control_;
};
