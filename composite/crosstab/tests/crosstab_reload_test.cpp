// Crosstabs computed where a report gets its rows: a crosstab saved to a
// report file and loaded into a fresh control shows the crosstab of its
// source rows, a damaged row stream leaves the control as it was, and a
// Modify of the source report that asks for a rebuild generates the
// crosstab again from the saved source rows, or keeps the table shown when
// they cannot be read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "composite/crosstab/crosstab_calc.h"
#include "composite/crosstab/crosstab_objects.h"
#include "composite/crosstab/tests/crosstab_fixture.h"
#include "composite/tests/stream_bytes.h"
#include "control/window/control_classes.h"
#include "data/row_records.h"
#include "data/row_release.h"
#include "engine/engine_module.h"
#include "files/report_file/report_data_load.h"
#include "files/report_file/report_file_layout.h"
#include "files/report_file/report_file_open.h"
#include "files/report_file/row_data_write.h"
#include "files/report_file/row_stream_load.h"
#include "files/save_as/report_file_save.h"
#include "files/storage/storage_roots.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/windows_path.h"
#include "props/modify/modify.h"
#include "props/modify_result.h"
#include "runtime/memory/pool_heap.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Names = std::vector<std::string>;

// The template is made from the crosstab's own source, whose second column
// names the generated ones.
const Names kCrosstabNames{"region", "quarter", "quarter_1"};
const Rows kCrosstabCells{{"East", "13", "7"}, {"West", "5", "-"}, {"North", "-", "1"}};
// A change of the source report's design that its setter does not carry
// over to the crosstab.
const char kRebuildStatement[] = "gridform.detail.height=24";

class CrosstabReloadTest : public CrosstabTest {
 protected:
  CrosstabReloadTest() {
    gfEngineRegister();
    gfCtlLibInit(0);
  }
  ~CrosstabReloadTest() override {
    // A template made by a calculation goes with its crosstab, as with a control.
    for (ReportObject* report : made_) gfCrossFreeTemplate(report);
    for (ReportObject* report : opened_) {
      gfCrossFreeTemplate(report);
      if (report->crosstabSource != nullptr && report->crosstabSource->fileName != nullptr)
        std::remove(nativePath(report->crosstabSource->fileName).c_str());
      shPoolDestroy(report->heap);
    }
    for (const std::string& file : files_) std::remove(file.c_str());
    gfCtlLibExit();
  }

  // The sales crosstab in a control window, computed once from its DATA
  // rows with a template made from its own source.
  ReportObject* computed() {
    ReportObject* report = this->report(crosstabSource(kSales, "quarter", "region", "sum(amount for crosstab)", kSalesRows));
    if (report == nullptr) return nullptr;
    report->window = controlWindow(report);
    made_.push_back(report);
    EXPECT_EQ(gfCrosstabCalcData(report, displayTable(report, report->table)), 0);
    files_.push_back(nativePath(report->crosstabSource->fileName));
    return report;
  }

  // The computed crosstab saved as a report file; its path.
  std::string saved() {
    ReportObject* report = computed();
    const std::string file = settings.file("sales.gfr");
    EXPECT_NE(report, nullptr);
    if (report != nullptr) {
      EXPECT_GE(gfSaveReportFile(report, file.c_str()), 0);
    }
    return file;
  }

  // The report of `file` in a control window of its own, rows not loaded.
  ReportObject* fresh(const std::string& file) {
    ReportObject* report = gfOpenReportFile(file.c_str(), nullptr);
    if (report == nullptr) return nullptr;
    opened_.push_back(report);
    report->window = controlWindow(report);
    return report;
  }

 private:
  std::vector<ReportObject*> made_;
  std::vector<ReportObject*> opened_;
  std::vector<std::string> files_;
};

void replaceStream(const std::string& file, const char* name, const std::vector<uint8_t>& bytes) {
  IStorage* root = nullptr;
  ASSERT_EQ(stgOpenAny(file.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &root), S_OK);
  IStream* stream = nullptr;
  ASSERT_EQ(root->CreateStream(name, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0, &stream), S_OK);
  ULONG written = 0;
  stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  stream->Release();
  root->Release();
}

TEST_F(CrosstabReloadTest, ASavedCrosstabLoadsIntoAFreshControlAsTheCrosstabOfItsSourceRows) {
  const std::string file = saved();
  ReportObject* copy = fresh(file);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(rfLoadReportData(file.c_str(), copy), 0);
  EXPECT_EQ(columnNames(copy->table), kCrosstabNames);
  EXPECT_EQ(cells(copy->table), kCrosstabCells);
  EXPECT_EQ(crosstabData(copy->table, 0), "Q1\tQ2");
  ASSERT_NE(copy->crosstabSource, nullptr) << "the source rows are kept for the next calculation";
  EXPECT_EQ(copy->crosstabSource->table->primary.count, 0);
  EXPECT_EQ(copy->crosstabFlags & CROSSFLAG_BUILDING, 0);
  // Loading again into the control that shows the crosstab computes it anew.
  ASSERT_EQ(rfLoadReportData(file.c_str(), copy), 0);
  EXPECT_EQ(cells(copy->table), kCrosstabCells);

  // Saving the loaded control again writes the same source rows.
  const std::string again = settings.file("again.gfr");
  EXPECT_GE(gfSaveReportFile(copy, again.c_str()), 0);
  EXPECT_EQ(fileStreamBytes(again, kDataStream), fileStreamBytes(file, kDataStream));
  ReportObject* second = fresh(again);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(rfLoadReportData(again.c_str(), second), 0);
  EXPECT_EQ(cells(second->table), kCrosstabCells);
}

// A file loaded into a control that computed a crosstab brings the source
// rows the next save writes, even when it brings none.
TEST_F(CrosstabReloadTest, ALoadReplacesTheSourceAnEarlierCalculationKept) {
  const std::string file = saved();
  const std::vector<uint8_t> whole = fileStreamBytes(file, kDataStream);
  ASSERT_GT(whole.size(), 12u);
  uint32_t columns = 0;
  std::memcpy(&columns, whole.data() + 8, 4);
  ASSERT_EQ(whole[7], 0) << "the fixture's rows carry no arguments";
  std::vector<uint8_t> noRows(whole.begin(), whole.begin() + 12 + 47 * columns);
  noRows.insert(noRows.end(), {0, 0, 0, 0});
  const std::string empty = settings.file("empty.gfr");
  std::filesystem::copy_file(file, empty, std::filesystem::copy_options::overwrite_existing);
  replaceStream(empty, kDataStream, noRows);

  ReportObject* copy = fresh(file);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(rfLoadReportData(file.c_str(), copy), 0);
  ASSERT_NE(copy->crosstabSource, nullptr);
  const TableRecord* first = copy->crosstabSource->table;
  ASSERT_EQ(rfLoadReportData(empty.c_str(), copy), 0);
  ASSERT_NE(copy->crosstabSource->table, nullptr);
  EXPECT_NE(copy->crosstabSource->table, first) << "the earlier source table is gone";
  EXPECT_EQ(columnNames(copy->crosstabSource->table), (Names{"region", "quarter", "amount"}));

  const std::string again = settings.file("again.gfr");
  EXPECT_GE(gfSaveReportFile(copy, again.c_str()), 0);
  EXPECT_EQ(fileStreamBytes(again, kDataStream), noRows) << "the rows of the last file, not of the first";
  ASSERT_EQ(rfLoadReportData(file.c_str(), copy), 0);
  EXPECT_EQ(cells(copy->table), kCrosstabCells) << "rows again compute the crosstab";
  EXPECT_GE(gfSaveReportFile(copy, again.c_str()), 0);
  EXPECT_EQ(fileStreamBytes(again, kDataStream), whole);
}

TEST_F(CrosstabReloadTest, ADamagedRowStreamLeavesTheControlShowingWhatItShowed) {
  const std::string file = saved();
  const std::vector<uint8_t> whole = fileStreamBytes(file, kDataStream);
  ASSERT_GT(whole.size(), 200u);
  // Cut in the header, in the descriptors, in the rows and just before the end.
  for (const std::size_t kept : {std::size_t{8}, std::size_t{40}, whole.size() - 30, whole.size() - 1}) {
    const std::string damaged = settings.file("damaged.gfr");
    std::filesystem::copy_file(file, damaged, std::filesystem::copy_options::overwrite_existing);
    replaceStream(damaged, kDataStream, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(kept)));
    ReportObject* copy = fresh(damaged);
    ASSERT_NE(copy, nullptr) << kept;
    const TableRecord* shown = copy->table;
    const Names names = columnNames(shown);
    EXPECT_EQ(rfLoadReportData(damaged.c_str(), copy), -8) << kept;
    EXPECT_EQ(copy->table, shown) << kept;
    EXPECT_EQ(columnNames(copy->table), names) << kept;
    EXPECT_EQ(copy->table->primary.count, 0) << kept;
    EXPECT_EQ(copy->crosstabSource, nullptr) << kept << ": nothing was computed";
  }
}

TEST_F(CrosstabReloadTest, AModifyThatAsksForARebuildComputesTheCrosstabFromTheSavedSourceRows) {
  ReportObject* report = computed();
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(cells(report->table), kCrosstabCells);
  // The saved rows change: East's Q2 amount becomes 70.
  TableRecord* shown = report->table;
  report->table = report->crosstabSource->table;
  report->modeFlags |= MODE_LOAD_ONLY;
  ASSERT_EQ(rfLoadReportStream(report->crosstabSource->fileName, report, kDataStream), 0);
  report->modeFlags &= ~MODE_LOAD_ONLY;
  ASSERT_EQ(report->table->primary.count, 5);
  const double seventy = 70;
  std::memcpy(rowSlot(report->table->primary.rows[2], 3), &seventy, sizeof seventy);
  ASSERT_EQ(rfSaveReportStream(report->crosstabSource->fileName, report, kDataStream), 0);
  gfCrossFreeRows(report);
  report->table = shown;

  listenToProgress(report);
  char* error = gfModify(report->window, kRebuildStatement);
  EXPECT_EQ(error, nullptr) << (error != nullptr ? error : "");
  gfModFreeResult(report->window, error);
  EXPECT_EQ(columnNames(report->table), kCrosstabNames);
  EXPECT_EQ(cells(report->table), (Rows{{"East", "13", "70"}, {"West", "5", "-"}, {"North", "-", "1"}}));
  ASSERT_FALSE(progressHeard.empty());
  EXPECT_EQ(progressHeard.front(), "Reading data.");
  EXPECT_EQ(report->crosstabSource->table->primary.count, 0) << "the source rows are saved again and freed";
  EXPECT_EQ(report->crosstabFlags & CROSSFLAG_BUILDING, 0);
}

TEST_F(CrosstabReloadTest, AModifyWhoseSourceRowsCannotBeReadKeepsTheTableShown) {
  ReportObject* report = computed();
  ASSERT_NE(report, nullptr);
  const TableRecord* shown = report->table;
  std::remove(nativePath(report->crosstabSource->fileName).c_str());
  listenToProgress(report);
  char* error = gfModify(report->window, kRebuildStatement);
  EXPECT_EQ(error, nullptr) << (error != nullptr ? error : "");
  gfModFreeResult(report->window, error);
  EXPECT_EQ(report->table, shown);
  EXPECT_EQ(cells(report->table), kCrosstabCells);
  EXPECT_EQ(progressHeard, (std::vector<std::string>{"Reading data.", "Ready"}));
  EXPECT_EQ(report->crosstabSource->table->primary.count, 0);
}

}  // namespace
