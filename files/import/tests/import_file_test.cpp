// Import from files: rows written by Save-As as CSV, tab text and dBASE II
// and III tables come back equal into an empty copy of their report, and
// dBASE headers that claim more than their file holds are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "files/import/dbase_reader.h"
#include "files/import/import.h"
#include "files/import/tests/import_fixture.h"
#include "files/save_as/save_as.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

class ImportFileTest : public ImportTest {
 protected:
  // One column for each kind of value the saved formats must carry: text, double, 32-bit integer,
  // two-place decimal and date.
  const std::vector<std::string> columns = {
      "column=(type=char(30) name=label dbname=\"t.label\")", "column=(type=number name=amount dbname=\"t.amount\")",
      "column=(type=long name=count dbname=\"t.count\")", "column=(type=decimal(2) name=price dbname=\"t.price\")",
      "column=(type=date name=day dbname=\"t.day\")"};

  ReportObject* filled() {
    ReportObject* report = tableReport(columns);
    addRow(report, {text(report, "plain"), number(report, 12.5), longValue(report, -4), decimal(report, "3.25"),
                    date(report, 1997, 3, 5)});
    // The comma, the quotes and the TAB each clash with the syntax of CSV or tab text, so this
    // label only survives if writer and reader agree on quoting.
    addRow(report, {text(report, "comma, \"quotes\"\tand tab"), number(report, -0.125), longValue(report, 70000),
                    decimal(report, "1000.00"), date(report, 2024, 12, 31)});
    // The label ends in a single byte above 0x7F, which checks that text outside ASCII survives;
    // the zero count must come back as 0 and not as null.
    addRow(report, {text(report, "caf\xE9"), number(report, 7), longValue(report, 0), decimal(report, "0.05"),
                    date(report, 2000, 1, 1)});
    return report;
  }

  // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
  // before an import opens the file.
  void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(outputPath(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(ImportFileTest, RowsSavedAsComeBackEqual) {
  struct Format {
    int16_t type;
    const char* name;
  };
  // Both dBASE versions are saved with the extension dbf. The reader is chosen by extension alone,
  // so the same table entry has to read both.
  const Format formats[] = {{SAVEAS_CSV, "rows.csv"}, {SAVEAS_TEXT, "rows.txt"}, {SAVEAS_DBASE3, "rows.dbf"},
                           {SAVEAS_DBASE2, "rows2.dbf"}};
  // The second locale has a "," decimal point and "." between thousands.
  for (const char* intl : {"sShortDate=yyyy-MM-dd\r\n", "sShortDate=yyyy-MM-dd\r\nsDecimal=,\r\nsThousand=.\r\n"}) {
    useIntl(intl);
    for (const Format& format : formats) {
      SCOPED_TRACE(std::string(intl) + format.name);
      ReportObject* original = filled();
      const std::string path = outputPath(format.name);
      ASSERT_EQ(gfSaveAs(original, path.c_str(), format.type), 3);
      // The copy has the same columns but no rows, so every cell compared below must have come
      // from the file.
      ReportObject* copy = tableReport(columns);
      const ImportRequest asked = request(IMPORT_FILE, path.c_str());
      EXPECT_EQ(importData(copy, &asked), 3);
      EXPECT_EQ(cells(copy), cells(original));
    }
  }
}

TEST_F(ImportFileTest, HeadersAreSkippedByTheFirstRow) {
  ReportObject* original = filled();
  const std::string path = outputPath("headed.csv");
  // The negated type makes Save-As put a line of column headings before the three rows.
  ASSERT_EQ(gfSaveAs(original, path.c_str(), -SAVEAS_CSV), 3);
  ReportObject* copy = tableReport(columns);
  ImportRequest asked = request(IMPORT_FILE, path.c_str());
  asked.firstRow = 3;
  EXPECT_EQ(importData(copy, &asked), 2);
  EXPECT_EQ(cells(copy)[0][0], "comma, \"quotes\"\tand tab");
}

// Empty lines of a CSV file (as an editor leaves them at its end or between
// blocks) are no rows; a line of commas alone is one.
TEST_F(ImportFileTest, EmptyCsvLinesAreNoRows) {
  // Six lines: "a,b", an empty one, ",", "c,d" and two empty ones. Three are rows, and the lone
  // comma gives two empty fields, which leave both cells null.
  const std::string text = "a,b\r\n\r\n,\r\nc,d\r\n\r\n\r\n";
  writeFile("gaps.csv", std::vector<uint8_t>(text.begin(), text.end()));
  ReportObject* report = tableReport({"column=(type=char(9) name=a dbname=\"t.a\")",
                                      "column=(type=char(9) name=b dbname=\"t.b\")"});
  const std::string path = outputPath("gaps.csv");
  const ImportRequest asked = request(IMPORT_FILE, path.c_str());
  EXPECT_EQ(importData(report, &asked), 3);
  EXPECT_EQ(cells(report), (std::vector<std::vector<std::string>>{{"a", "b"}, {"~", "~"}, {"c", "d"}}));
}

// A dBASE III table of one 4-character field and `records` records, with
// the header's record count and lengths as given.
std::vector<uint8_t> dbase3(uint32_t claimedRecords, int records, int headerLength = 65, int recordLength = 5,
                            int fieldLength = 4) {
  Bytes bytes;
  // The fixed header part is 32 bytes: 1 for the version, 3 for the date, 4 for the record count,
  // 2 and 2 for the lengths, and 20 zeros.
  bytes.u8(0x03).u8(124).u8(1).u8(1).u32(claimedRecords).u16(headerLength).u16(recordLength).zeros(20);
  // One 32-byte field descriptor and the 0x0D that ends the list bring the header to 32 + 32 + 1 =
  // 65 bytes, the default header length.
  bytes.name("NAME").u8('C').zeros(4).u8(fieldLength).u8(0).zeros(14).u8(0x0D);
  // Each record is 5 bytes: a blank deletion flag, then the 4-character field, such as "ab0"
  // padded with one blank.
  for (int record = 0; record < records; ++record) bytes.text(" ab").text(std::to_string(record % 10)).text(" ");
  bytes.u8(0x1A);
  return bytes.data;
}

TEST_F(ImportFileTest, DbaseHeadersAreHeldToTheFileSize) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int32_t result;
  };
  // With two records the file is 65 + 2 * 5 + 1 = 76 bytes. The overflow case claims 0xFFFFFFFF
  // records of 5 bytes; in 32 bits that product plus the header wraps to 60, which would seem to
  // fit. The field cases break the rule that a record is its flag plus its fields: 1 + 200 is more
  // than 5, and 1 + 4 is less than 40.
  const Case cases[] = {
      {"a sound table", dbase3(2, 2), 2},
      {"more records than the file holds", dbase3(1000000, 2), IMPORT_E_FILE},
      {"a record count that overflows 32 bits when multiplied", dbase3(0xFFFFFFFFu, 2), IMPORT_E_FILE},
      {"a header longer than the file", dbase3(2, 2, 60000), IMPORT_E_FILE},
      {"fields longer than the record", dbase3(2, 2, 65, 5, 200), IMPORT_E_FILE},
      {"a record longer than its fields", dbase3(2, 2, 65, 40, 4), IMPORT_E_FILE},
      {"no records", dbase3(0, 0), IMPORT_E_NO_DATA},
      {"a few bytes", std::vector<uint8_t>{0x03, 0, 0}, IMPORT_E_FILE},
      {"no table at all", std::vector<uint8_t>(600, 'x'), IMPORT_E_FILE},
  };
  // Every case overwrites the same file but imports into a new report, so rows of an earlier case
  // cannot affect a later one.
  for (const Case& each : cases) {
    writeFile("case.dbf", each.bytes);
    ReportObject* report = tableReport({"column=(type=char(9) name=name dbname=\"t.name\")"});
    const std::string path = outputPath("case.dbf");
    const ImportRequest asked = request(IMPORT_FILE, path.c_str());
    EXPECT_EQ(importData(report, &asked), each.result) << each.what;
  }
}

TEST_F(ImportFileTest, DeletedDbaseRecordsAreNoRows) {
  std::vector<uint8_t> bytes = dbase3(3, 3);
  // Records start at offset 65 and are 5 bytes long, so this is the deletion flag of the second
  // record; "*" marks it deleted. The header still counts three records, yet only "ab0" and "ab2"
  // may arrive.
  bytes[65 + 5] = '*';
  writeFile("deleted.dbf", bytes);
  ReportObject* report = tableReport({"column=(type=char(9) name=name dbname=\"t.name\")"});
  const std::string path = outputPath("deleted.dbf");
  const ImportRequest asked = request(IMPORT_FILE, path.c_str());
  EXPECT_EQ(importData(report, &asked), 2);
  EXPECT_EQ(cells(report), (std::vector<std::vector<std::string>>{{"ab0"}, {"ab2"}}));
}

}  // namespace
