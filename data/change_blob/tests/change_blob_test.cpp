// Change blobs: their bytes, carrying rows from one control to another with
// nothing lost, and refusing images that are refused, cut short or lying
// without changing the receiving control.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/change_blob/change_blob.h"
#include "data/change_blob/row_set_lists.h"
#include "data/change_blob/tests/change_blob_fixture.h"
#include "runtime/blob/data_blob.h"

namespace {

// A fixed id replaces the generated one so that the expected bytes can name it; its four different
// bytes would also show up a wrong byte order.
constexpr uint32_t kOwnId = 0x11223344;

// Copies the image, so a test can compare it whole or alter its own copy without touching the
// sender's bytes.
std::vector<uint8_t> imageBytes(const uint8_t* image, int32_t length) {
  return std::vector<uint8_t>(image, image + length);
}

}  // namespace

// Senders are filled here with known values, and entryHead and date spell out the expected bytes
// by hand, so the writer is checked against fixed bytes and not just against what the reader
// accepts.
class ChangeBlobWriteTest : public ChangeBlobTest {
 public:
  // Row 1 loaded and unchanged, row 2 modified, row 3 new, then a deleted
  // and a filtered row, on a control whose row-set id is kOwnId.
  ReportObject* fourChangedRows() {
    ReportObject* report = newTable();
    gfRowSetListFresh(report)->entries[0].id = kOwnId;
    double one = 1.5;
    double two = 2.25;
    addRow(report, "kept", &one, dateValue(2020, 1, 2), 0);
    addRow(report, "edited", &two, dateValue(2024, 3, 5), ROWFLAG_MODIFIED);
    addRow(report, "new", nullptr, nullptr, ROWFLAG_NEW);
    addRow(report, "gone", &one, dateValue(1999, 12, 31), ROWFLAG_BEING_REMOVED);
    // moveLastTo takes whatever row stands last in the primary buffer, so each move must directly
    // follow its addRow. Row ids still follow the order of adding: "gone" is 4 and "hidden" is 5,
    // though only three rows stay in the primary buffer.
    moveLastTo(report, ROWBUFFER_DELETE);
    addRow(report, "hidden", nullptr, dateValue(2001, 6, 7), ROWFLAG_MODIFIED);
    moveLastTo(report, ROWBUFFER_FILTER);
    return report;
  }

  // A new control that took the change blob of `a`; the image in `image`.
  ReportObject* carried(ReportObject* a, uint8_t** image, int32_t* length) {
    ReportObject* b = newTable();
    int32_t rows = 0;
    *length = gfChangeBlobOf(a, image, &rows);
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and so cannot
    // stand in a function that answers one.
    EXPECT_EQ(gfChangeBlobApply(b, *image, static_cast<uint32_t>(*length), 0), 0);
    return b;
  }

  // Spells the 18 bytes before an entry's values: two of flags, the row id twice because a row
  // that began on this control is its own origin, the row's change count, and row-set index 0, the
  // sender's own entry.
  static Bytes& entryHead(Bytes& b, uint16_t flags, int32_t rowId, uint32_t version) {
    return b.u16(flags).u32(static_cast<uint32_t>(rowId)).u32(static_cast<uint32_t>(rowId)).u32(version).u32(0);
  }
  // A date is marker 2, a zero 32-bit value and seven bytes with the year counted from 1900 and
  // the month from 0. 5 March 2024 gives year 124, month 2 and day 5, with kNoTimePart in the
  // hour's place.
  static Bytes& date(Bytes& b, int year, int month, int day) {
    return b.u8(2).u32(0).u16(static_cast<uint16_t>(year - 1900)).u8(static_cast<uint8_t>(month - 1))
        .u8(static_cast<uint8_t>(day)).u8(kNoTimePart).u8(0).u8(0);
  }
};

TEST_F(ChangeBlobWriteTest, WritesTheGoldenBytesOfNewModifiedDeletedAndFilteredRows) {
  ReportObject* report = fourChangedRows();
  // Every row took three stores: the list's version stands at 15 and every
  // row's change count at 3.
  Bytes expected;
  // The 4 after the two strings is the column count plus one, not the number of rows written; the
  // closing 1, 2 and 4 are the types of the char, number and date columns.
  expected.str("Zanthor ChangeBlob").str("Osprel 6.0").u32(4).u32(16).u32(2).u32(1).u32(2).u32(4);
  // One row-set entry: five rows of three stores make 15, which stands twice because entry 0 is
  // written as already saved.
  expected.u32(1).u32(kOwnId).u32(15).u32(15);
  expected.str("DATA").u32(2);
  // Row 1 has no flag and is left out, so DATA counts two rows and starts with row id 2. Before a
  // char or number, byte 0 says that the value follows, while 1 stands for NULL with nothing after
  // it.
  entryHead(expected, 0x4000, 2, 3).u8(0).str("edited").u8(0).f64(2.25);
  date(expected, 2024, 3, 5);
  entryHead(expected, 0x8000, 3, 3).u8(0).str("new").u8(1).u8(1);
  expected.str("DELETE").u32(1);
  entryHead(expected, 0x2000, 4, 3).u8(0).str("gone").u8(0).f64(1.5);
  date(expected, 1999, 12, 31);
  expected.str("FILTER").u32(1);
  entryHead(expected, 0x4000, 5, 3).u8(0).str("hidden").u8(1);
  date(expected, 2001, 6, 7);

  uint8_t* image = nullptr;
  int32_t rows = 0;
  int32_t length = gfChangeBlobOf(report, &image, &rows);
  ASSERT_GT(length, 0);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(imageBytes(image, length), expected.data);
  // Writing the image also saves the sender's list: the saved version has caught up with the 15
  // stores.
  EXPECT_EQ(report->rowSetList->entries[0].savedVersion, 15);
}

TEST_F(ChangeBlobWriteTest, NoFlaggedRowGivesNoImage) {
  ReportObject* report = newTable();
  double one = 1;
  addRow(report, "a", &one, nullptr, 0);
  // Both outputs start with values that cannot be right, so the checks below prove that they are
  // reset even when there is nothing to write.
  uint8_t* image = reinterpret_cast<uint8_t*>(1);
  int32_t rows = 7;
  EXPECT_EQ(gfChangeBlobOf(report, &image, &rows), -1);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(rows, 0);
}

TEST_F(ChangeBlobWriteTest, ASentRowCarriesOnlyItsMarkerAndLosesTheFlag) {
  ReportObject* report = newTable();
  gfRowSetListFresh(report)->entries[0].id = kOwnId;
  double one = 1;
  RowRecord* row = addRow(report, "a", &one, nullptr, ROWFLAG_MODIFIED | ROWFLAG_SENT);
  uint8_t* image = nullptr;
  int32_t rows = 0;
  int32_t length = gfChangeBlobOf(report, &image, &rows);
  Bytes tail;
  // 0x4800 is modified plus sent: the image still carries the sent flag that the row itself loses.
  // The single byte 1 takes the place of all three column values.
  entryHead(tail, 0x4800, 1, 3).u8(1);
  tail.str("DELETE").u32(0).str("FILTER").u32(0);
  std::vector<uint8_t> bytes = imageBytes(image, length);
  // Guards the iterator arithmetic below, which would step before the start of a shorter image.
  ASSERT_GE(bytes.size(), tail.data.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - static_cast<std::ptrdiff_t>(tail.data.size()), bytes.end()), tail.data);
  EXPECT_EQ(row->status->flags, ROWFLAG_MODIFIED);
}

// Follows rows through two images: the first appends them to an empty control, the second must
// find the same row again by its origin and not append a copy.
TEST_F(ChangeBlobWriteTest, CarriesEveryRowToAnotherControlAndFindsThemAgain) {
  ReportObject* a = fourChangedRows();
  uint8_t* image = nullptr;
  int32_t length = 0;
  ReportObject* b = carried(a, &image, &length);
  int32_t rows = 0;

  const TableRecord* table = b->table;
  // Two and not three, because "kept" was unchanged and never sent; "edited" is therefore row 0
  // here but row 1 at the sender.
  ASSERT_EQ(table->primary.count, 2);
  ASSERT_EQ(table->deleted.count, 1);
  ASSERT_EQ(table->filtered.count, 1);
  EXPECT_EQ(textOf(table->primary.rows[0]), "edited");
  EXPECT_EQ(numberOf(table->primary.rows[0]), 2.25);
  EXPECT_EQ(dateOf(table->primary.rows[0]), 20240305);
  EXPECT_EQ(table->primary.rows[0]->status->flags, ROWFLAG_MODIFIED);
  // The sender wrote index 0, its own entry. The load map turns that into 1, since entry 0 of the
  // receiver's list is the receiver's own, while the origin row id stays 2.
  EXPECT_EQ(table->primary.rows[0]->status->rowSetIndex, 1);
  EXPECT_EQ(table->primary.rows[0]->status->originRowId, 2);
  EXPECT_EQ(textOf(table->primary.rows[1]), "new");
  EXPECT_EQ(dateOf(table->primary.rows[1]), -1);
  EXPECT_EQ(textOf(table->deleted.rows[0]), "gone");
  EXPECT_EQ(dateOf(table->deleted.rows[0]), 19991231);
  EXPECT_EQ(table->deleted.rows[0]->status->flags, ROWFLAG_BEING_REMOVED);
  EXPECT_EQ(textOf(table->filtered.rows[0]), "hidden");
  EXPECT_EQ(dateOf(table->filtered.rows[0]), 20010607);
  ASSERT_EQ(b->rowSetList->count, 2);
  EXPECT_EQ(b->rowSetList->entries[1].id, kOwnId);

  // A second image of the same row is refused while the appended rows are
  // unsaved on the receiving side, and found again once they are saved.
  RowRecord* edited = a->table->primary.rows[1];
  tblSetValue(a, 1, 3, dateValue(2025, 8, 9));
  edited->status->flags = ROWFLAG_MODIFIED;
  // Clearing the other flags leaves "edited" as the one row of the second image.
  a->table->primary.rows[2]->status->flags = 0;
  a->table->deleted.rows[0]->status->flags = 0;
  a->table->filtered.rows[0]->status->flags = 0;
  length = gfChangeBlobOf(a, &image, &rows);
  ASSERT_EQ(rows, 1);
  EXPECT_EQ(gfChangeBlobApply(b, image, static_cast<uint32_t>(length), 0), -2);
  EXPECT_EQ(dateOf(table->primary.rows[0]), 20240305);

  // Only the save's effect on the list of `b` matters here: its saved version catches up with the
  // current one, which lifts the refusal. The bytes in the scratch blob are not used.
  SH_MI_DATA_BLOB* scratch = new SH_MI_DATA_BLOB();
  scratch->ADDREF();
  ASSERT_EQ(SAVEROWSETLISTS(b, scratch, ROWSET_SAVE_BLOB), 1);
  scratch->RELEASE();
  ASSERT_EQ(gfChangeBlobApply(b, image, static_cast<uint32_t>(length), 0), 0);
  // Still two rows: the entry was matched through row-set entry 1 and origin row 2, and its values
  // went into the row already there.
  EXPECT_EQ(table->primary.count, 2);
  EXPECT_EQ(dateOf(table->primary.rows[0]), 20250809);
  EXPECT_EQ(textOf(table->primary.rows[0]), "edited");
}

// A row the sender had already written to its database settles the
// receiver's update state: its modified rows lose their flags and its
// delete buffer is released.
TEST_F(ChangeBlobWriteTest, ASentRowSettlesTheReceiversUpdateState) {
  ReportObject* a = fourChangedRows();
  double three = 3;
  addRow(a, "written", &three, nullptr, ROWFLAG_MODIFIED | ROWFLAG_SENT);
  uint8_t* image = nullptr;
  int32_t length = 0;
  const TableRecord* table = carried(a, &image, &length)->table;
  ASSERT_EQ(table->primary.count, 3);
  EXPECT_EQ(table->primary.rows[0]->status->flags, 0);
  EXPECT_EQ(table->primary.rows[1]->status->flags, ROWFLAG_NEW);  // inserted and never edited: nothing was written
  EXPECT_EQ(table->primary.rows[2]->status->flags, 0);
  EXPECT_EQ(table->deleted.count, 0);
  EXPECT_EQ(table->deleted.rows, nullptr);
}

// For a date, byte 0 has no bytes after it and leaves the column as it is. The row here is new, so
// its date stays NULL and reading goes on correctly at the DELETE section.
TEST_F(ChangeBlobWriteTest, ReadsDatesWrittenWithoutTheirBytesAsUnchanged) {
  ReportObject* b = newTable();
  Bytes old;
  old.str("Zanthor ChangeBlob").str("Osprel 6.0").u32(4).u32(16).u32(2).u32(1).u32(2).u32(4);
  old.u32(1).u32(kOwnId).u32(3).u32(3);
  old.str("DATA").u32(1);
  entryHead(old, 0x8000, 1, 3).u8(0).str("x").u8(1).u8(0);
  old.str("DELETE").u32(0).str("FILTER").u32(0);
  ASSERT_EQ(gfChangeBlobApply(b, old.data.data(), static_cast<uint32_t>(old.data.size()), 0), 0);
  ASSERT_EQ(b->table->primary.count, 1);
  EXPECT_EQ(textOf(b->table->primary.rows[0]), "x");
  EXPECT_EQ(dateOf(b->table->primary.rows[0]), -1);
}

TEST_F(ChangeBlobWriteTest, RefusesWrongHeadersAndColumnsWithTheirCodes) {
  ReportObject* a = fourChangedRows();
  uint8_t* image = nullptr;
  int32_t rows = 0;
  int32_t length = gfChangeBlobOf(a, &image, &rows);
  std::vector<uint8_t> good = imageBytes(image, length);

  // A different type or a different number of columns answers -3, but DATE and DATETIME are
  // interchangeable, so the third table takes the image.
  ReportObject* otherTypes = newReport({DATATYPE_CHAR, DATATYPE_LONG, DATATYPE_DATE});
  ReportObject* fewer = newReport({DATATYPE_CHAR, DATATYPE_NUMBER});
  ReportObject* datetime = newReport({DATATYPE_CHAR, DATATYPE_NUMBER, DATATYPE_DATETIME});
  EXPECT_EQ(gfChangeBlobApply(otherTypes, good.data(), static_cast<uint32_t>(good.size()), 0), -3);
  EXPECT_EQ(gfChangeBlobApply(fewer, good.data(), static_cast<uint32_t>(good.size()), 0), -3);
  EXPECT_EQ(gfChangeBlobApply(datetime, good.data(), static_cast<uint32_t>(good.size()), 0), 0);
  EXPECT_EQ(dateOf(datetime->table->primary.rows[0]), 20240305);

  std::vector<uint8_t> badMagic = good;
  // Bytes 0 to 3 are the first string's length, so index 4 is the first letter of its text.
  badMagic[4] = 'X';
  ReportObject* b = newTable();
  EXPECT_EQ(gfChangeBlobApply(b, badMagic.data(), static_cast<uint32_t>(badMagic.size()), 0), -1);
  EXPECT_EQ(gfChangeBlobApply(b, good.data(), 0, 0), -1);
}

TEST_F(ChangeBlobWriteTest, RefusesAnImageWhileOwnRowsAreUnsaved) {
  ReportObject* a = fourChangedRows();
  uint8_t* image = nullptr;
  int32_t rows = 0;
  int32_t length = gfChangeBlobOf(a, &image, &rows);
  ReportObject* b = newTable();
  // The list must exist before the row is added, so that the row's stores push its current version
  // past the saved one; that difference is what refuses the image.
  gfRowSetListFresh(b);
  double one = 1;
  addRow(b, "mine", &one, nullptr, ROWFLAG_NEW);
  EXPECT_EQ(gfChangeBlobApply(b, image, static_cast<uint32_t>(length), 0), -2);
  EXPECT_EQ(b->table->primary.count, 1);
  EXPECT_EQ(b->rowSetList->count, 1);
}

TEST_F(ChangeBlobWriteTest, CutOrLyingImagesChangeNothing) {
  ReportObject* a = fourChangedRows();
  uint8_t* image = nullptr;
  int32_t rows = 0;
  int32_t length = gfChangeBlobOf(a, &image, &rows);
  std::vector<uint8_t> good = imageBytes(image, length);
  ReportObject* b = newTable();
  uint32_t piecesBefore = livePieces();
  // Tries each proper prefix on the same control. This works only as long as each refusal leaves
  // no row, list or pool piece behind, so the loop stops at the first one that does.
  for (std::size_t cut = 1; cut < good.size(); ++cut) {
    ASSERT_NE(gfChangeBlobApply(b, good.data(), static_cast<uint32_t>(cut), 0), 0) << cut;
    ASSERT_EQ(b->table->primary.count, 0) << cut;
    ASSERT_EQ(b->rowSetList, nullptr) << cut;
    ASSERT_EQ(livePieces(), piecesBefore) << cut;
  }
  // Lengths and counts that claim more than the image holds: the first
  // string's length, the DATA count, a value string's length, and a
  // row-set index beyond the list.
  const std::size_t dataCount = 4 + 19 + 4 + 11 + 6 * 4 + 4 * 4 + 4 + 5;
  // dataCount comes to 87, the first byte of the DATA count. Past its 4 bytes, the 18-byte entry
  // head and the value's marker byte, the length of "edited" starts at 110.
  const std::size_t firstText = dataCount + 4 + 18 + 1;
  // Flags, two row ids and the change count take 2 + 4 + 4 + 4 = 14 bytes, which puts the row-set
  // index at 105.
  const std::size_t rowSetIndex = dataCount + 4 + 14;
  for (std::size_t at : {std::size_t{0}, dataCount, firstText, rowSetIndex}) {
    std::vector<uint8_t> lying = good;
    // Replaces the most significant byte, so the DATA count 2 becomes 0x7F000002: huge, yet still
    // positive when read as a signed number.
    lying[at] = 0x7F;
    EXPECT_NE(gfChangeBlobApply(b, lying.data(), static_cast<uint32_t>(lying.size()), 0), 0) << at;
    EXPECT_EQ(b->table->primary.count, 0) << at;
    EXPECT_EQ(livePieces(), piecesBefore) << at;
  }
}
