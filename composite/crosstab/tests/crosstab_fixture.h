// Crosstab reports in tests: a crosstab report compiled with its source
// rows as DATA rows and a control window, the design report that serves as
// its template, a copy of a design's table in the crosstab's pool as the
// table it showed before, and the generated table read back as texts.
#pragma once

#include <string>
#include <vector>

#include "composite/tests/lookup_fixture.h"
#include "model/records/table_record.h"
#include "platform/win_types.h"

class CrosstabTest : public LookupTest {
 protected:
  // A sales source: region, quarter and amount, and five rows of them.
  static constexpr const char* kSales = "column=(type=char(10) name=region dbname=\"s.region\") "
                                        "column=(type=char(4) name=quarter dbname=\"s.quarter\") "
                                        "column=(type=number name=amount dbname=\"s.amount\")";
  static constexpr const char* kSalesRows =
      R"("East", "Q1", 10, "West", "Q1", 5, "East", "Q2", 7, "East", "Q1", 3, "North", "Q2", 1)";

  // "release 6;" with a crosstab report over `sourceColumns` (the inside of
  // a table statement), its crosstab definition and `rows` (the inside of a
  // data statement); dynamic unless `dynamic` is false.
  static std::string crosstabSource(const std::string& sourceColumns, const std::string& columns,
                                    const std::string& rows, const std::string& values, const std::string& data,
                                    bool dynamic = true);

  // The crosstab report of `source`, with a window and `design` (the inside
  // of a table statement) compiled as its template.
  ReportObject* crosstab(const std::string& source, const std::string& design);

  // A copy of the template's table (or of `table`) in the crosstab's pool.
  TableRecord* displayTable(ReportObject* report, const TableRecord* table = nullptr);

  // The table's column names, and its rows as texts ("-" for null).
  static std::vector<std::string> columnNames(const TableRecord* table);
  static std::vector<std::vector<std::string>> cells(const TableRecord* table);
  // Crosstab data text `n`, "" when missing.
  static std::string crosstabData(const TableRecord* table, int n);

  // Asks for the progress texts of `report` (when `listening`) and starts
  // collecting them afresh in progressHeard.
  static void listenToProgress(ReportObject* report, bool listening = true);
  static std::vector<std::string> progressHeard;

 private:
  static LRESULT progressHost(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static ReportObject* progressReport_;
};
