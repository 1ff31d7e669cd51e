// Save-As in tests: reports compiled from a table statement and filled with
// rows of chosen values, a temporary settings directory (so WIN.INI and the
// locale are the test's own) and an output directory, the file bytes read
// back, and the programs of other authors that read what was written
// (Python's csv and olefile modules, LibreOffice, xlrd, dbfread, Gnumeric).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "model/tests/compile_fixture.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/win_types.h"

struct DateTimeValue;

// Expected file bytes, put together field by field.
struct Bytes {
  std::vector<uint8_t> data;
  Bytes& u8(int value) {
    data.push_back(static_cast<uint8_t>(value));
    return *this;
  }
  Bytes& u16(int value) { return u8(value & 0xFF).u8((value >> 8) & 0xFF); }
  Bytes& u32(uint32_t value) { return u16(static_cast<int>(value & 0xFFFF)).u16(static_cast<int>(value >> 16)); }
  Bytes& f64(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return u32(static_cast<uint32_t>(bits)).u32(static_cast<uint32_t>(bits >> 32));
  }
  Bytes& zeros(int count) {
    data.insert(data.end(), static_cast<std::size_t>(count), 0);
    return *this;
  }
  Bytes& text(const std::string& value) {
    data.insert(data.end(), value.begin(), value.end());
    return *this;
  }
  // `value` in `width` characters, blanks after it (left) or before it.
  Bytes& field(const std::string& value, std::size_t width, bool right = false) {
    const std::string blanks(width - value.size(), ' ');
    return text(right ? blanks + value : value + blanks);
  }
  Bytes& name(const std::string& value) { return text(value).zeros(11 - static_cast<int>(value.size())); }
};

class SaveAsTest : public CompileTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A report whose table has the given column definitions, e.g.
  // "column=(type=char(10) name=a dbname=\"t.a\")".
  ReportObject* tableReport(const std::vector<std::string>& columns);

  // Appends one primary row; each value is a pool piece of the report's
  // (made by the makers below) or null for NULL.
  void addRow(ReportObject* report, const std::vector<void*>& values);

  // Value makers, in the stored form of each column type.
  void* text(ReportObject* report, const std::string& value);
  void* number(ReportObject* report, double value);
  void* longValue(ReportObject* report, int32_t value);
  void* decimal(ReportObject* report, const char* value);
  void* date(ReportObject* report, int year, int month, int day);
  void* time(ReportObject* report, int hour, int minute, int second, uint32_t microseconds = 0);
  void* dateTime(ReportObject* report, int year, int month, int day, int hour, int minute, int second,
                 uint32_t microseconds = 0);

  // A four-column table (label char(40), amount number, price decimal(2),
  // day date) of texts with quotes, separators and Windows-1252 letters,
  // numbers with fractions, decimals, dates, and a row of nulls; the third
  // row's label is `thirdLabel`.
  ReportObject* mixedTable(const std::string& thirdLabel = "caf\xE9 \x80");

  // Gives `report` a resolution of 96 dots per inch and puts it into a
  // control window of `width` x `height` pixels (destroyed when the test
  // ends), laid out for that size; returns the report.
  ReportObject* inControlWindow(ReportObject* report, int width, int height);

  // Replaces WIN.INI's [intl] section with `lines` and reloads the locale.
  void useIntl(const std::string& lines);

  std::string outputPath(const std::string& name) const { return output.file(name); }
  std::vector<uint8_t> fileBytes(const std::string& name) const;
  // Saves `report` as `type` to `name` in the output directory, expecting
  // the row count as the result, and returns the file's bytes as text.
  std::string saved(ReportObject* report, int16_t type, const std::string& name);
  // The names in the output directory.
  std::vector<std::string> outputFiles() const;

  TemporarySettingsDirectory settings;
  TemporaryDirectory output;

 private:
  std::vector<HWND> controlWindows_;
};

// Runs `command` through the shell; its standard output, or nullopt when it
// exits with a failure.
std::optional<std::string> runProgram(const std::string& command);

// Bytes as a C++ string of \x escapes, for failure messages.
std::string hexBytes(const std::vector<uint8_t>& bytes);

// The path of LibreOffice's soffice, or "" when it is not installed.
std::string sofficePath();

// Converts each file to CSV (UTF-8, comma-separated, every text quoted)
// with LibreOffice in a profile of its own; `inputFilter` names the import
// filter and options ("" lets LibreOffice choose). Cells are written as
// shown, or with `asShown` false as their values, numbers quoted too. The
// CSV texts in order, an empty text for a file that did not convert.
std::vector<std::string> libreOfficeCsv(const std::vector<std::string>& files, const std::string& inputFilter = "",
                                        bool asShown = true);

// The records of a CSV text as Python's csv module reads it, one line of
// fields separated by \x1F per record; nullopt when Python cannot read it.
// `encoding` is the Python name of the file's encoding, `dialect` the csv
// module's ("excel" for CSV, "excel-tab" for tab-separated text).
std::optional<std::string> pythonCsvRecords(const std::string& path, const std::string& encoding,
                                            const std::string& dialect = "excel");
