// Print speed: a grouped grid report of 10,000 rows with grid lines printed
// through the platform printer at 300 dots per inch to one PDF of vector
// pages, once alone and once with every page also written as the raster
// printer's PNG file; beside them LibreOffice headless converting the same
// rows from CSV to PDF, start-up included, when it is installed. Counters:
// pages_per_second and bytes_per_page (the PDF's, and the PNGs' in the
// raster run).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/groups/group_breaks.h"
#include "data/row_buffers.h"
#include "data/row_records.h"
#include "engine/engine_module.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/gdi/printer.h"
#include "platform/kernel/settings_directory.h"
#include "render/print/print_report.h"
#include "runtime/memory/pool_heap.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kRows = 10000;

const char* const kSource =
    "release 6;\r\ngridform(units=1 processing=1 grid.lines=1)\r\n"
    "header(height=24)\r\nfooter(height=0)\r\ndetail(height=20)\r\n"
    "table(column=(type=long name=k dbname=\"t.k\") column=(type=char(20) name=n dbname=\"t.n\")"
    " retrieve=\"select k, n from t\")\r\n"
    "text(name=k_t band=header x=\"2\" y=\"2\" width=\"80\" height=\"18\" text=\"Number\")\r\n"
    "text(name=n_t band=header x=\"84\" y=\"2\" width=\"200\" height=\"18\" text=\"Name\")\r\n"
    "column(name=k band=detail id=1 x=\"2\" y=\"2\" width=\"80\" height=\"16\")\r\n"
    "column(name=n band=detail id=2 x=\"84\" y=\"2\" width=\"200\" height=\"16\")\r\n"
    "group(level=1 by=(\"int((k - 1) / 25)\") header.height=16 trailer.height=8 header.color=\"15790320\")\r\n";

std::string customer(int32_t row) { return "Customer " + std::to_string(row + 1); }

ReportObject* gridReport(int32_t rows) {
  gfEngineRegister();
  char error[256] = "";
  ReportObject* report = gfCompile(kSource, error, nullptr);
  if (report == nullptr) return nullptr;
  report->screenDpiX = report->screenDpiY = 96;
  TableRecord* table = report->table;
  for (int32_t row = 0; row < rows; ++row) {
    tblGrowRowArray(report, &table->primary, row);
    tblNewRowRecord(report, table->primary.rows, row);
    auto* number = static_cast<int32_t*>(shPoolAlloc(report->heap, sizeof(int32_t), report->allocTag));
    *number = row + 1;
    rowSlot(table->primary.rows[row], 1) = number;
    const std::string name = customer(row);
    auto* text = static_cast<char*>(shPoolAlloc(report->heap, static_cast<uint32_t>(name.size() + 1), report->allocTag));
    std::strcpy(text, name.c_str());
    rowSlot(table->primary.rows[row], 2) = text;
  }
  table->primary.count = rows;
  tblComputeGroupBreaks(report, 0);
  report->modeFlags |= MODE_NO_MESSAGE_BOXES;
  return report;
}

// The pages of a PDF as pdfinfo counts them, 0 when it cannot.
int pdfPages(const fs::path& pdf) {
  std::string command = "pdfinfo '" + pdf.string() + "' 2>/dev/null | sed -n 's/^Pages: *//p'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return 0;
  char line[32] = "";
  bool read = fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  return read ? std::atoi(line) : 0;
}

// The bytes of the files in `folder` with `extension`.
uintmax_t filesBytes(const fs::path& folder, const std::string& extension) {
  uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == extension) bytes += entry.file_size();
  return bytes;
}

// Prints the report once per iteration; `pagePictures` adds the raster
// printer's PNG page for every sheet.
void printReport(benchmark::State& state, bool pagePictures) {
  const fs::path folder = fs::temp_directory_path() / ("bench_print_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  setSettingsDirectory(folder.string());
  printerSetup().dpi = 300;
  printerSetup().pagePictures = pagePictures;
  installDefaultPrinter((folder.string() + "/").c_str());
  ReportObject* report = gridReport(kRows);
  if (report == nullptr) {
    state.SkipWithError("the report does not compile");
    return;
  }
  int32_t failures = 0;
  for (auto _ : state) {
    if (gfPrintReport(report, 1, 0) != 0) ++failures;
  }
  if (failures != 0) state.SkipWithError("a print job failed");
  const int pages = pdfPages(folder / "Gridform.pdf");
  state.counters["pages"] = pages;
  state.counters["pages_per_second"] = benchmark::Counter(static_cast<double>(pages) * state.iterations(), benchmark::Counter::kIsRate);
  if (pages > 0) {
    state.counters["bytes_per_page"] = static_cast<double>(filesBytes(folder, ".pdf")) / pages;
    if (pagePictures) state.counters["png_bytes_per_page"] = static_cast<double>(filesBytes(folder, ".png")) / pages;
  }
  shPoolDestroy(report->heap);
  setSettingsDirectory("");
  fs::remove_all(folder);
}

void BM_PrintGroupedGridToVectorPdf(benchmark::State& state) { printReport(state, false); }
void BM_PrintGroupedGridToVectorPdfAndPngPages(benchmark::State& state) { printReport(state, true); }

// LibreOffice headless converting the same rows, written as CSV, to PDF,
// with a profile of its own; the time is the whole run of the program.
void BM_LibreOfficeCsvToPdf(benchmark::State& state) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
    state.SkipWithError("LibreOffice (soffice) is not installed");
    return;
  }
  const fs::path folder = fs::temp_directory_path() / ("bench_print_office_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  {
    std::ofstream csv(folder / "rows.csv");
    csv << "Number,Name\n";
    for (int32_t row = 0; row < kRows; ++row) csv << row + 1 << ',' << customer(row) << '\n';
  }
  const std::string command = "cd '" + folder.string() + "' && soffice -env:UserInstallation=file://" + folder.string() +
                              "/profile --headless --convert-to pdf rows.csv >/dev/null 2>&1";
  int32_t failures = 0;
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) ++failures;
  }
  if (failures != 0) state.SkipWithError("the conversion failed");
  const int pages = pdfPages(folder / "rows.pdf");
  state.counters["pages"] = pages;
  state.counters["pages_per_second"] = benchmark::Counter(static_cast<double>(pages) * state.iterations(), benchmark::Counter::kIsRate);
  if (pages > 0) state.counters["bytes_per_page"] = static_cast<double>(fs::file_size(folder / "rows.pdf")) / pages;
  fs::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_PrintGroupedGridToVectorPdf)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PrintGroupedGridToVectorPdfAndPngPages)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_LibreOfficeCsvToPdf)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
