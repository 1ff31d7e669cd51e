// The Save-As test fixture and the outside readers it runs.
#include "files/save_as/tests/save_as_fixture.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "control/events/band_regions.h"
#include "data/graph_layer.h"
#include "data/row_values.h"
#include "files/save_as/save_as.h"
#include "format/display_format.h"
#include "format/locale.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/windows/window.h"
#include "runtime/decimal/decimal_convert.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/values/date_time_value.h"

// Builds small reports in memory, saves them and reads the result back, either as raw bytes or
// through Python and LibreOffice. A test compiles a report from column definitions, makes values
// as pieces of that report's heap, and hands them to addRow, which stores them as one new row. The
// locale is shared state loaded from a temporary WIN.INI, so it is set to an empty [intl] section
// before and after each test. Reports that need painting are put into a control window, which
// TearDown destroys. The outside readers run as shell commands, and their failures come back as
// nullopt or empty texts.
void SaveAsTest::SetUp() { useIntl(""); }

void SaveAsTest::TearDown() {
  // The stand-in window class frees nothing of its report when destroyed, so
  // the graphs a test painted are freed here, as the control's destroy does.
  for (HWND window : controlWindows_) {
    // A test may have destroyed its window already; its extra bytes can then no longer be read for
    // the report.
    if (!IsWindow(window)) continue;
    // The report pointer lives in the window's extra bytes, where inControlWindow put it, so it
    // has to be fetched before DestroyWindow.
    gfResetReportGraphs(reinterpret_cast<ReportObject*>(GetWindowLong(window, 0)));
    DestroyWindow(window);
  }
  useIntl("");
}

ReportObject* SaveAsTest::inControlWindow(ReportObject* report, int width, int height) {
  static constexpr const char* kControlClass = "SaveAsTestControl";
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = DefWindowProc;
  // Room for one pointer at offset 0, which SetWindowLong fills below and TearDown reads.
  windowClass.cbWndExtra = sizeof(LONG_PTR);
  windowClass.lpszClassName = kControlClass;
  // The result is not checked: from the second call on, the class is already registered and the
  // existing one serves.
  RegisterClass(&windowClass);
  report->screenDpiX = report->screenDpiY = report->printerDpiX = report->printerDpiY = 96;
  HWND window = CreateWindow(kControlClass, "", WS_POPUP, 0, 0, width, height, 0, 0, 0, nullptr);
  SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(report));
  report->window = window;
  fmtCompileDefaultFormats(report);
  controlWindows_.push_back(window);
  // Layout comes last, when resolution, window and formats are in place. The size travels as two
  // 16-bit halves, width in the low one: 640 x 480 becomes 0x01E00280.
  gfLayoutForClientSize(report, static_cast<int32_t>(MAKELONG(width, height)));
  return report;
}

// Rewrites the whole file, so settings from an earlier call do not add up. The reload is what
// brings the new lines into the formatting code; writing the file alone would leave the old locale
// in use.
void SaveAsTest::useIntl(const std::string& lines) {
  settings.write("WIN.INI", "[windows]\r\nload=\r\n[intl]\r\n" + lines);
  fmtLoadLocale();
}

// The entries are joined as they stand, each followed by a line end, so one may also be another
// table clause, such as a retrieve statement.
ReportObject* SaveAsTest::tableReport(const std::vector<std::string>& columns) {
  std::string statement = "table(";
  for (const std::string& column : columns) statement += column + "\r\n";
  return compiled(release6(statement + ")"));
}

void SaveAsTest::addRow(ReportObject* report, const std::vector<void*>& values) {
  // Read once before the loop: the row just past the end is the one to append, and the count
  // changes while its cells are stored. With 2 rows present, every value goes to row 2, in columns
  // numbered from 1. An empty value list stores nothing and fails the check below.
  const int32_t row = report->table->primary.count;
  for (std::size_t at = 0; at < values.size(); ++at)
    tblStoreValue(report, row, static_cast<int16_t>(at + 1), values[at]);
  ASSERT_EQ(report->table->primary.count, row + 1) << "the row was not appended";
}

namespace {

// Copies the bytes into the report's own heap, so the makers can pass the address of a local
// variable.
void* pieceOf(ReportObject* report, const void* bytes, std::size_t size) {
  void* piece = shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag);
  std::memcpy(piece, bytes, size);
  return piece;
}

}  // namespace

void* SaveAsTest::text(ReportObject* report, const std::string& value) {
  // One byte more than the length, for the closing zero: "x" takes 2 bytes.
  return pieceOf(report, value.c_str(), value.size() + 1);
}

void* SaveAsTest::number(ReportObject* report, double value) { return pieceOf(report, &value, sizeof value); }

void* SaveAsTest::longValue(ReportObject* report, int32_t value) { return pieceOf(report, &value, sizeof value); }

void* SaveAsTest::decimal(ReportObject* report, const char* value) {
  DEC result{};
  // A text that does not convert is reported but does not stop the maker, which still returns a
  // piece.
  EXPECT_NE(CONVASCIITODECIMAL(&result, value), nullptr) << value;
  return pieceOf(report, &result, sizeof result);
}

void* SaveAsTest::dateTime(ReportObject* report, int year, int month, int day, int hour, int minute, int second,
                           uint32_t microseconds) {
  DateTimeValue value{};
  value.microseconds = microseconds;
  // Years are stored counted from 1900 and months from 0, so 1997-03-05 becomes 97, 2, 5.
  value.year = static_cast<int16_t>(year - 1900);
  value.month = static_cast<uint8_t>(month - 1);
  value.day = static_cast<uint8_t>(day);
  value.hour = static_cast<uint8_t>(hour);
  value.minute = static_cast<uint8_t>(minute);
  value.second = static_cast<uint8_t>(second);
  return pieceOf(report, &value, sizeof value);
}

void* SaveAsTest::date(ReportObject* report, int year, int month, int day) {
  void* value = dateTime(report, year, month, day, 0, 0, 0);
  // A date is a full value whose hour holds the marker for "no time"; minute and second stay 0.
  static_cast<DateTimeValue*>(value)->hour = kNoTimePart;
  return value;
}

void* SaveAsTest::time(ReportObject* report, int hour, int minute, int second, uint32_t microseconds) {
  void* value = dateTime(report, 1900, 1, 1, hour, minute, second, microseconds);
  // The date passed above is a filler. The marker in the year is what makes this a time alone, so
  // it must be set after dateTime has stored its own year.
  static_cast<DateTimeValue*>(value)->year = kNoDatePart;
  return value;
}

ReportObject* SaveAsTest::mixedTable(const std::string& thirdLabel) {
  ReportObject* report = tableReport(
      {"column=(type=char(40) name=label dbname=\"t.label\")", "column=(type=number name=amount dbname=\"t.amount\")",
       "column=(type=decimal(2) name=price dbname=\"t.price\")", "column=(type=date name=day dbname=\"t.day\")"});
  addRow(report, {text(report, "plain"), number(report, 12.5), decimal(report, "3.25"), date(report, 1997, 3, 5)});
  addRow(report, {text(report, "comma, and \"quotes\""), number(report, -0.125), decimal(report, "1000.00"),
                  date(report, 2024, 12, 31)});
  addRow(report, {text(report, thirdLabel), number(report, 7), decimal(report, "0.05"), date(report, 2000, 1, 1)});
  addRow(report, {nullptr, nullptr, nullptr, nullptr});
  return report;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> SaveAsTest::fileBytes(const std::string& name) const {
  std::ifstream in(output.file(name), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string SaveAsTest::saved(ReportObject* report, int16_t type, const std::string& name) {
  // A wrong result is reported without ending the test, so the bytes are still returned for the
  // caller's own comparison.
  EXPECT_EQ(gfSaveAs(report, outputPath(name).c_str(), type), report->table->primary.count) << name;
  const std::vector<uint8_t> bytes = fileBytes(name);
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> SaveAsTest::outputFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(output.path()))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting lets tests compare the list with a fixed one.
  std::sort(names.begin(), names.end());
  return names;
}

// The pipe is read to its end before pclose, which waits for the program and gives its status. A
// program ended by a signal counts as failed just like a non-zero exit code, while success without
// output gives an empty text, not nullopt.
std::optional<std::string> runProgram(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string text;
  char buffer[4096];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  const int status = pclose(pipe);
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

std::string hexBytes(const std::vector<uint8_t>& bytes) {
  std::string text;
  char piece[8];
  for (uint8_t byte : bytes) {
    std::snprintf(piece, sizeof piece, "\\x%02X", byte);
    text += piece;
  }
  return text;
}

std::string sofficePath() {
  for (const char* candidate : {"/usr/bin/soffice", "/usr/lib/libreoffice/program/soffice"})
    if (std::filesystem::exists(candidate)) return candidate;
  return "";
}

std::vector<std::string> libreOfficeCsv(const std::vector<std::string>& files, const std::string& inputFilter,
                                        bool asShown) {
  TemporaryDirectory work;
  // With a profile inside the temporary directory the run does not depend on the user's own
  // settings or on another LibreOffice that is already open.
  std::string command = sofficePath() + " -env:UserInstallation=file://" + work.path() + "/profile --headless";
  if (!inputFilter.empty()) command += " --infilter='" + inputFilter + "'";
  // 44 and 34 are the character codes of the comma and the double quote. With asShown false, the
  // two further fields ",,false" are added to the end of the list.
  command += " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true" +
             std::string(asShown ? "" : ",,false") + "' --outdir " + work.path() + "/out";
  for (const std::string& file : files) command += " '" + file + "'";
  // The result is ignored on purpose: a file that was not converted shows up below as a missing
  // CSV and so as an empty text.
  runProgram(command + " >/dev/null 2>&1");
  std::vector<std::string> texts;
  for (const std::string& file : files) {
    // Output files are named after the input's stem, so the files of one call need different
    // stems: a.xls and a.wks would both be read back from a.csv.
    const std::string stem = std::filesystem::path(file).stem().string();
    std::ifstream in(work.path() + "/out/" + stem + ".csv", std::ios::binary);
    texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return texts;
}

std::optional<std::string> pythonCsvRecords(const std::string& path, const std::string& encoding,
                                            const std::string& dialect) {
  // newline='' hands line ends to the csv module untouched, and writing encoded bytes to
  // stdout.buffer keeps the output UTF-8 whatever the shell's locale. The record a,"b,c" comes out
  // as a, \x1F, b,c and a newline; a line break inside a field is passed on as it is. A decoding
  // or csv error ends the script with a failure, which runProgram turns into nullopt.
  const std::string script =
      "import csv, sys\n"
      "with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:\n"
      "    for record in csv.reader(f, dialect=sys.argv[3]):\n"
      "        sys.stdout.buffer.write(('\\x1f'.join(record) + '\\n').encode('utf-8'))\n";
  TemporaryDirectory work;
  work.write("read.py", script);
  return runProgram("/usr/bin/python3 " + work.file("read.py") + " '" + path + "' " + encoding + " " + dialect);
}
