// Reports for the page-layout and paint tests: a pixel-unit report at 96
// dots per inch with one long column `k`, its rows holding given keys, and
// the group breaks made when the report has groups.
#pragma once

#include <string>
#include <vector>

#include "data/row_records.h"
#include "render/tests/report_fixture.h"

class LayoutRowsTest : public ReportTest {
 protected:
  // Compiles "gridform(<settings>)", then `bands` (band and object
  // statements), a table of one long column k and `groups`; adds a row per
  // key.
  ReportObject* withRows(const std::string& bands, const std::vector<int>& keys, const std::string& groups = "",
                         const std::string& settings = "units=1");

  static RowViewState* view(ReportObject* report, int row);
  // The page table of the last layout, as values.
  static std::vector<PageRecord> pages(const ReportObject* report);
};
