// dBASE II and III tables: golden bytes of a small table, field names,
// widths and cut texts, numeric fields declared with the decimals their
// values need and written with "." whatever the locale, calendar dates, and
// the column and row limits.
#include "files/save_as/dbase_drivers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/save_as/save_as.h"
#include "files/save_as/tests/save_as_fixture.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/clock.h"

namespace {

// A field descriptor of dBASE III.
void descriptor3(Bytes& bytes, const std::string& name, char type, int width, int decimals) {
  // Eleven name bytes, the type, four zeros, the width, the decimals and fourteen zeros make 32
  // bytes. The width is therefore byte 16 and the decimals byte 17 of a descriptor, the offsets
  // the tests below look at.
  bytes.name(name).u8(type).zeros(4).u8(width).u8(decimals).zeros(14);
}

// A dBASE II descriptor is half as long, 11 + 1 + 1 + 2 + 1 = 16 bytes, and its width directly
// follows the type.
void descriptor2(Bytes& bytes, const std::string& name, char type, int width, int decimals) {
  bytes.name(name).u8(type).u8(width).zeros(2).u8(decimals);
}

class DbaseDriversTest : public SaveAsTest {
 protected:
  // Both headers carry the day of the save, so the clock is fixed before a test writes; golden
  // bytes would otherwise change from day to day.
  void SetUp() override {
    SaveAsTest::SetUp();
    LocalTime today;
    // The header holds the year less 1900 in one byte, so 2026 must come out as 126.
    today.year = 2026;
    today.month = 12;
    today.day = 27;
    clockFix(today);
  }
  void TearDown() override {
    clockRelease();
    SaveAsTest::TearDown();
  }

  // Five columns of every kind but datetime, one full row and one of nulls.
  ReportObject* smallTable() {
    ReportObject* report = tableReport(
        {"column=(type=char(5) name=name dbname=\"people.name\")",
         "column=(type=decimal(2) name=amount dbname=\"amount\")", "column=(type=number name=qty dbname=\"qty\")",
         "column=(type=date name=born dbname=\"born\")", "column=(type=time name=at dbname=\"at\")"});
    addRow(report, {text(report, "Ann"), decimal(report, "12.50"), number(report, 3), date(report, 1997, 3, 5),
                    time(report, 10, 15, 30)});
    addRow(report, {nullptr, nullptr, nullptr, nullptr, nullptr});
    return report;
  }

  // Each numeric field's declared decimals: the byte at `offset` in its descriptor.
  std::vector<uint8_t> bytesOf(int16_t type, ReportObject* report, const std::string& name) {
    // A successful save returns the number of data rows. This is an EXPECT because an ASSERT
    // cannot stand in a function that returns a value.
    EXPECT_EQ(gfSaveAs(report, outputPath(name).c_str(), type), report->table->primary.count) << name;
    return fileBytes(name);
  }
};

TEST_F(DbaseDriversTest, DbaseThreeGoldenBytes) {
  ReportObject* report = smallTable();
  Bytes expected;
  // The fixed part is 32 bytes. The header length is 32 * 5 + 33 = 193: the fixed part, five
  // descriptors and the 0x0D that ends them. The record length is 1 + 5 + 16 + 16 + 8 + 8 = 54,
  // the first byte being the deletion mark.
  expected.u8(0x03)
      .u8(126)
      .u8(12)
      .u8(27)
      .u32(2)
      .u16(32 * 5 + 33)
      .u16(1 + 5 + 16 + 16 + 8 + 8)
      .zeros(17)
      .u8(0x03)
      .zeros(2);
  descriptor3(expected, "NAME", 'C', 5, 0);
  descriptor3(expected, "AMOUNT", 'N', 16, 2);
  descriptor3(expected, "QTY", 'N', 16, 0);
  descriptor3(expected, "BORN", 'D', 8, 0);
  descriptor3(expected, "AT", 'C', 8, 0);
  expected.u8(0x0D);
  // The blank in front marks the record as not deleted. Fields follow without separators, so their
  // padding alone keeps them apart; the date drops its separators to fit eight characters.
  expected.text(" ").field("Ann", 5).field("12.50", 16, true).field("3", 16, true).text("19970305").text("10:15:30");
  // Nulls leave blanks even in numeric fields, not a zero, and the record keeps its full 54 bytes.
  expected.text(" ").field("", 5).field("", 16).field("", 16).field("", 8).field("", 8);
  expected.u8(0x1A);
  const std::vector<uint8_t> written = bytesOf(SAVEAS_DBASE3, report, "small.dbf");
  EXPECT_EQ(written, expected.data) << hexBytes(written);
  // A negative type asks for headers. The field names are part of the table anyway, so the bytes
  // must match.
  EXPECT_EQ(bytesOf(-SAVEAS_DBASE3, report, "headers.dbf"), written) << "the header flag changes nothing";
}

TEST_F(DbaseDriversTest, DbaseTwoGoldenBytes) {
  ReportObject* report = smallTable();
  Bytes expected;
  // dBASE II counts rows in 16 bits and puts the year after month and day. The record is 56 bytes,
  // two more than in dBASE III, because the date takes ten characters as text.
  expected.u8(0x02).u16(2).u8(12).u8(27).u8(126).u16(1 + 5 + 16 + 16 + 10 + 8);
  descriptor2(expected, "NAME", 'C', 5, 0);
  descriptor2(expected, "AMOUNT", 'N', 16, 2);
  descriptor2(expected, "QTY", 'N', 16, 0);
  descriptor2(expected, "BORN", 'C', 10, 0);
  descriptor2(expected, "AT", 'C', 8, 0);
  // The header has a fixed size with room for 32 descriptors. Five are used, the 0x0D and 15 zeros
  // fill the sixth place, 26 places stay empty and one byte closes it: 8 + 32 * 16 + 1 = 521.
  expected.u8(0x0D).zeros(15).zeros(16 * 26).u8(0);
  ASSERT_EQ(expected.data.size(), 521u);
  expected.text(" ").field("Ann", 5).field("12.50", 16, true).field("3", 16, true).text("1997/03/05").text("10:15:30");
  expected.text(" ").field("", 5).field("", 16).field("", 16).field("", 10).field("", 8);
  expected.u8(0x1A);
  const std::vector<uint8_t> written = bytesOf(SAVEAS_DBASE2, report, "small.dbf");
  EXPECT_EQ(written, expected.data) << hexBytes(written);
  EXPECT_EQ(bytesOf(-SAVEAS_DBASE2, report, "headers.dbf"), written) << "the header flag changes nothing";
}

// Numbers keep their fractions: the field declares the most decimals any
// value needed, and the point is "." under a ',' locale.
TEST_F(DbaseDriversTest, NumericFieldsDeclareTheirDecimalsAndUseAPoint) {
  useIntl("sDecimal=,\r\nsThousand=.\r\n");
  ReportObject* report =
      tableReport({"column=(type=number name=n dbname=\"n\")", "column=(type=decimal(4) name=d dbname=\"d\")"});
  // In the first column 12.5 needs one decimal, -0.125 three and 123456789012 none, so the field
  // must declare three.
  addRow(report, {number(report, 12.5), decimal(report, "1.2500")});
  addRow(report, {number(report, -0.125), decimal(report, "-7.0000")});
  addRow(report, {number(report, 123456789012.0), decimal(report, "0.0001")});
  const std::vector<uint8_t> bytes = bytesOf(SAVEAS_DBASE3, report, "n.dbf");
  // Two descriptors give a header of 97 bytes; a record is 1 + 16 + 16 = 33.
  const std::size_t headerLength = 32 * 2 + 33;
  ASSERT_GE(bytes.size(), headerLength + 3 * 33);
  EXPECT_EQ(bytes[32 + 17], 3) << "decimals of n";
  EXPECT_EQ(bytes[64 + 17], 4) << "decimals of d";
  const std::string records(bytes.begin() + headerLength, bytes.begin() + headerLength + 3 * 33);
  // The declared decimals do not pad the values: 12.5 stays "12.5" in a field of three decimals,
  // while the decimal column keeps its own four places.
  EXPECT_EQ(records,
            "             12.5          1.2500"
            "           -0.125         -7.0000"
            "     123456789012          0.0001");
}

TEST_F(DbaseDriversTest, NamesWidthsAndCutTexts) {
  // A width is one byte, so char(300) is declared as 255 and its text cut to match.
  ReportObject* report = tableReport({"column=(type=char(300) name=order_date dbname=\"o.order_date\")",
                                      "column=(type=char(8) name=abcdefghijkl dbname=\"abcdefghijkl\")",
                                      "column=(type=datetime name=Mixed_Case dbname=\"Mixed_Case\")"});
  addRow(report,
         {text(report, std::string(300, 'x')), text(report, "123456789"), dateTime(report, 1999, 12, 31, 8, 0, 0)});
  const std::vector<uint8_t> bytes = bytesOf(SAVEAS_DBASE3, report, "w.dbf");
  const std::size_t headerLength = 32 * 3 + 33;
  ASSERT_EQ(bytes.size(), headerLength + 1 + 255 + 8 + 26 + 1);
  // The length is passed to the string because the name's closing NUL is among the compared bytes.
  // ORDER_DATE has ten characters and just fits; the next name has twelve and loses two.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[32]), 11), std::string("ORDER_DATE\0", 11));
  EXPECT_EQ(bytes[32 + 16], 255);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[64]), 11), std::string("ABCDEFGHIJ\0", 11));
  EXPECT_EQ(bytes[64 + 16], 8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[96]), 11), std::string("MIXED_CASE\0", 11));
  EXPECT_EQ(bytes[96 + 11], 'C') << "a datetime is text, which keeps its time";
  EXPECT_EQ(bytes[96 + 16], 26);
  // The last byte, the 0x1A that ends the file, is left out.
  const std::string record(bytes.begin() + headerLength, bytes.end() - 1);
  // The nine digits are cut to the column's eight, and the 19 characters of the date and time are
  // filled up to 26 with seven blanks.
  EXPECT_EQ(record, " " + std::string(255, 'x') + "12345678" + "1999-12-31 08:00:00       ");
}

TEST_F(DbaseDriversTest, ColumnAndRecordLimits) {
  std::vector<std::string> columns;
  for (int column = 1; column <= 33; ++column)
    columns.push_back("column=(type=long name=c" + std::to_string(column) + " dbname=\"c" + std::to_string(column) +
                      "\")");
  ReportObject* wide = tableReport(columns);
  // One column more than the 32 places of a dBASE II header fails the save and leaves no file;
  // dBASE III takes the same report and returns 0, its row count.
  EXPECT_EQ(gfSaveAs(wide, outputPath("wide2.dbf").c_str(), SAVEAS_DBASE2), SAVEAS_FAILED);
  EXPECT_FALSE(output.exists("wide2.dbf"));
  EXPECT_EQ(gfSaveAs(wide, outputPath("wide3.dbf").c_str(), SAVEAS_DBASE3), 0);
  EXPECT_EQ(fileBytes("wide3.dbf").size(), 32u * 33u + 33u + 1u);

  columns.resize(32);
  ReportObject* full = tableReport(columns);
  const std::vector<uint8_t> header = bytesOf(SAVEAS_DBASE2, full, "full2.dbf");
  ASSERT_EQ(header.size(), 521u + 1u) << "32 descriptors fill the header";
  // With 32 descriptors the 0x0D lands on the header's last byte, 520, which is zero in the
  // smaller table.
  EXPECT_EQ(header[520], 0x0D);

  // Four 255-character texts make a record of more than 1000 bytes.
  ReportObject* longRecord =
      tableReport({"column=(type=char(255) name=a dbname=\"a\")", "column=(type=char(255) name=b dbname=\"b\")",
                   "column=(type=char(255) name=c dbname=\"c\")", "column=(type=char(255) name=d dbname=\"d\")"});
  // The record would be 1 + 4 * 255 = 1021 bytes. A file of that name exists beforehand to show
  // that a refused save leaves its content alone.
  output.write("long2.dbf", "old");
  EXPECT_EQ(gfSaveAs(longRecord, outputPath("long2.dbf").c_str(), SAVEAS_DBASE2), SAVEAS_FAILED);
  EXPECT_EQ(output.read("long2.dbf"), "old");
  EXPECT_EQ(gfSaveAs(longRecord, outputPath("long3.dbf").c_str(), SAVEAS_DBASE3), 0);
}

}  // namespace
