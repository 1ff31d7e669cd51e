// Keeping a control's query criteria rows out of the way of work on its data
// rows: query mode is left for the life of the guard and entered again at
// its end, also when the work unwinds.
#pragma once

#include "data/query/query_mode.h"
#include "model/records/report_object.h"

class QueryModeAside {
 public:
  // With `redrawOnReturn` set the control is repainted when query mode is
  // entered again.
  explicit QueryModeAside(ReportObject* control, int redrawOnReturn = 0)
      : control_((control->stateFlags & STATE_QUERY_MODE) != 0 ? control : nullptr), redraw_(redrawOnReturn) {
    if (control_ != nullptr) gfQueryModeSwap(control_, 0);
  }
  ~QueryModeAside() {
    if (control_ != nullptr) gfQueryModeSwap(control_, redraw_);
  }
  QueryModeAside(const QueryModeAside&) = delete;
  QueryModeAside& operator=(const QueryModeAside&) = delete;

  // True when the control was in query mode and is out of it for the work.
  bool active() const { return control_ != nullptr; }

 private:
  ReportObject* control_;
  int redraw_;
};
