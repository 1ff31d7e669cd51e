// Report files in tests: the engine registered, reports built from the files
// under testdata/files/ (made by examples/make_report_file) or from sources
// under testdata/reports/, their heaps destroyed when the test ends, and
// flat files put together element by element for the damaged cases.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "files/owner_context.h"
#include "model/records/report_object.h"
#include "platform/ole/ole_interfaces.h"

// The DATA rows of testdata/reports/sample.grf, which the shipped files hold.
constexpr int32_t kSampleRows = 10;
// Rows of the sample its filter (amount > 0) hides once they are loaded.
constexpr int32_t kSampleFilteredRows = 1;

class ReportFileTest : public ::testing::Test {
 protected:
  ReportFileTest();
  ~ReportFileTest() override;

  static std::string filePath(const std::string& name);  // under testdata/files/
  static std::string sourceText(const std::string& name);  // of testdata/reports/
  // The bytes of stream `name` (a path "storage/stream" reaches one level
  // down) of the report file `path`; fails the test when missing.
  static std::vector<uint8_t> streamBytes(const std::string& path, const std::string& name);

  // A report compiled from `source`, freed with the test.
  ReportObject* compiled(const std::string& source);
  // A report from gfOpenReportFile, freed with the test (null stays null).
  ReportObject* opened(const std::string& path);
  ReportObject* adopt(ReportObject* report);

  // Writes a flat file in the test's directory holding each named stream
  // ("storage/stream" for one in a child storage); its path.
  std::string flatFile(const std::string& name, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& streams);

  // gfReadRowData on `bytes` as one stream.
  int readRows(ReportObject* report, const std::vector<uint8_t>& bytes);

  OwnerContext quiet{1};
  std::string directory;

 private:
  std::vector<ReportObject*> reports_;
  std::size_t blocksBefore_;
};
