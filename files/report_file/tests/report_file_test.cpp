// Portable report files made by examples/make_report_file, loaded into
// reports: the report from its image in "object", the rows in every column type, row
// status, the argument list, byte-swapped streams, the other spelling of a
// row stream's name, child definitions, and damaged or lying files refused
// without reading past what they hold.
//
// The files under testdata/files/ were made from testdata/reports/ with:
//   make_report_file sample.grf sample.gfr
//   make_report_file --swap --status --argument West --argument 100 sample.grf sample_swapped.gfr
//   make_report_file --status --argument West --argument 100 --child orders_grid=grid.grf
//                    --child orders_free=freeform.grf sample.grf sample_children.gfr
//   make_report_file --compound sample.grf sample_compound.gfr
#include <cstring>
#include <string>
#include <vector>

#include "data/row_records.h"
#include "files/report_file/child_lookup.h"
#include "files/report_file/report_file_layout.h"
#include "files/report_file/report_file_open.h"
#include "files/report_file/row_data_stream.h"
#include "files/report_file/row_stream_load.h"
#include "files/report_file/tests/report_file_fixture.h"
#include "model/records/processing_kinds.h"
#include "model/records/table_record.h"
#include "model/util/file_blocks.h"
#include "model/writer/source_writer.h"
#include "ole/column_items.h"
#include "platform/policy/untrusted_content.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/values/date_time_value.h"

namespace {

// Offsets in the "data" stream of the sample (eight columns, no status).
constexpr std::size_t kRowCountAt = 12 + 9 * 47;
// The 12 head bytes and nine descriptors of 47 bytes (row status and eight columns) put the row
// count at 435 and the first row at 439.
constexpr std::size_t kFirstRowAt = kRowCountAt + 4;

// Overwrites four bytes in place; the vector must already reach to at + 4.
void put32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }
void add32(std::vector<uint8_t>& bytes, uint32_t value) {
  // Taken before the vector grows, so the number lands right behind the old end.
  const std::size_t at = bytes.size();
  bytes.resize(at + 4);
  put32(bytes, at, value);
}

// Row stream head and descriptors for the given columns (type, length).
std::vector<uint8_t> rowHead(const std::vector<std::pair<uint8_t, uint32_t>>& columns) {
  // The last of these eight bytes announces an argument list; it stays 0 here.
  std::vector<uint8_t> bytes = {'D', 'A', 'T', '0', '6', '0', 0, 0};
  // One more than the caller gives, for the row status column put in front. Four columns make five
  // descriptors, so the row count stands at 12 + 5 * 47 = 247 and the rows begin at 251.
  add32(bytes, static_cast<uint32_t>(columns.size() + 1));
  std::vector<std::pair<uint8_t, uint32_t>> all = {{DATATYPE_ROW_STATUS, 26}};
  all.insert(all.end(), columns.begin(), columns.end());
  for (const auto& [type, length] : all) {
    const std::size_t at = bytes.size();
    // The new 47 bytes are zero, so only the length at 41 and the type at 45 need to be set.
    bytes.resize(at + 47);
    put32(bytes, at + 41, length);
    bytes[at + 45] = type;
  }
  return bytes;
}

// Copies instead of casting, so the value may stand at any address; it must not be null.
int32_t longAt(const void* value) {
  int32_t result;
  std::memcpy(&result, value, 4);
  return result;
}

double numberAt(const void* value) {
  double result;
  std::memcpy(&result, value, 8);
  return result;
}

class RowFiles : public ReportFileTest {
 protected:
  ReportObject* sampleReport() { return compiled(sourceText("sample.grf")); }
  // Rows count from 0 and columns from 1, as slot 0 belongs to the row status: value(report, 1, 2)
  // is the second row's second column.
  const void* value(ReportObject* report, int row, int column) {
    return rowSlot(report->table->primary.rows[row], column);
  }
};

TEST_F(RowFiles, SampleFileGivesTheReportAndEveryTypedValueOfItsRows) {
  const std::string path = filePath("sample.gfr");
  ReportObject* report = opened(path);
  ASSERT_NE(report, nullptr);
  // Eight columns and the row status slot.
  ASSERT_EQ(report->table->slotCount, 9);
  EXPECT_EQ(report->ownerContext, &quiet);
  EXPECT_NE(report->modeFlags & MODE_NO_MESSAGE_BOXES, 0u);
  ASSERT_EQ(rfLoadReportStream(path.c_str(), report, kDataStream), 0);
  // All ten rows are primary: loading a stream this way does not run the filter that hides one of
  // them after rfLoadReportData.
  ASSERT_EQ(report->table->primary.count, kSampleRows);
  EXPECT_EQ(longAt(value(report, 0, 1)), 1);
  EXPECT_STREQ(static_cast<const char*>(value(report, 1, 2)), "Bolt & Nut");
  EXPECT_EQ(static_cast<const DateTimeValue*>(value(report, 0, 4))->day, 31);
  EXPECT_EQ(static_cast<const DateTimeValue*>(value(report, 2, 6))->second, 30);
  EXPECT_DOUBLE_EQ(numberAt(value(report, 2, 7)), 12.75);
  // The largest unsigned value comes back from longAt as -1, hence the cast.
  EXPECT_EQ(static_cast<uint32_t>(longAt(value(report, 1, 8))), 4294967295u);
  // A null value is an empty slot in the row, not a zeroed date or time.
  for (int column : {4, 5, 6}) EXPECT_EQ(value(report, 1, column), nullptr) << column;
  // The same rows as the DATA statement holds, value for value.
  const TableRecord* table = report->table;
  for (int row = 0; row < kSampleRows; ++row)
    for (int column = 1; column < 9; ++column) {
      const void* loaded = value(report, row, column);
      const void* data = rowSlot(table->dataRows[row], column);
      // Null must meet null before any bytes are compared, and the ASSERT ends the test before a
      // null reaches memcmp.
      ASSERT_EQ(loaded == nullptr, data == nullptr) << row << "," << column;
      if (loaded != nullptr) {
        EXPECT_EQ(std::memcmp(loaded, data, rowValueCopySize(table->columns[column].type, data)), 0)
            << row << "," << column;
      }
    }
  EXPECT_EQ(table->argumentValues, nullptr);
}

TEST_F(RowFiles, SwappedStreamWithStatusAndArgumentsReadsAsThePlainOne) {
  ReportObject* plain = sampleReport();
  ReportObject* swapped = sampleReport();
  // Must be set before the load: the file carries row status, which a report without this flag
  // would take for values.
  swapped->modeFlags |= MODE_KEEPS_ROW_STATUS;
  ASSERT_EQ(rfLoadReportStream(filePath("sample.gfr").c_str(), plain, kDataStream), 0);
  ASSERT_EQ(rfLoadReportStream(filePath("sample_swapped.gfr").c_str(), swapped, kDataStream), 0);
  ASSERT_EQ(swapped->table->primary.count, kSampleRows);
  for (int row = 0; row < kSampleRows; ++row)
    for (int column = 1; column < 9; ++column) {
      const void* a = value(plain, row, column);
      const void* b = value(swapped, row, column);
      ASSERT_EQ(a == nullptr, b == nullptr);
      if (a != nullptr) {
        // The bytes are compared as they lie in memory, so a number that was left unswapped would
        // show here.
        EXPECT_EQ(std::memcmp(a, b, rowValueCopySize(plain->table->columns[column].type, a)), 0) << row << column;
      }
    }
  const RowStatus* status = swapped->table->primary.rows[2]->status;
  // Row ids count from 1, so the row at index 2 has id 3, and as an own row it names itself as
  // origin.
  EXPECT_EQ(status->rowId, 3);
  EXPECT_EQ(status->originRowId, 3);
  EXPECT_EQ(status->changeCount, 1);
  EXPECT_EQ(status->rowSetIndex, 0);
  const ArgumentValueList* arguments = swapped->table->argumentValues;
  ASSERT_NE(arguments, nullptr);
  ASSERT_EQ(arguments->count, 2);
  EXPECT_EQ(arguments->items[0].type, ARGKIND_STRING);
  EXPECT_EQ(arguments->items[0].reference, -1);
  EXPECT_STREQ(static_cast<const char*>(arguments->items[0].value), "West");
  // The argument given as 100 is held as a double, unlike the text before it.
  EXPECT_DOUBLE_EQ(numberAt(arguments->items[1].value), 100.0);
}

TEST_F(RowFiles, RowStatusIsKeptAsTheFileGivesIt) {
  std::vector<uint8_t> bytes = streamBytes(filePath("sample_children.gfr"), kDataStream);
  // First row: flags modified, row id 7, origin 9, change count 4, row set 0
  // (own rows: origin becomes the row id, as written); second row: a row set
  // the control does not hold.
  const uint16_t flags = ROWFLAG_MODIFIED;
  // The status bytes open the row: two bytes of flags at 439, then the row id at 441, the origin
  // at 445 and the change count at 449.
  std::memcpy(&bytes[kFirstRowAt], &flags, 2);
  put32(bytes, kFirstRowAt + 2, 7);
  put32(bytes, kFirstRowAt + 6, 9);
  put32(bytes, kFirstRowAt + 10, 4);
  ReportObject* report = sampleReport();
  report->modeFlags |= MODE_KEEPS_ROW_STATUS;
  ASSERT_EQ(readRows(report, bytes), 0);
  const RowStatus* first = report->table->primary.rows[0]->status;
  EXPECT_EQ(first->flags, ROWFLAG_MODIFIED);
  EXPECT_EQ(first->rowId, 7);
  EXPECT_EQ(first->originRowId, 7);
  EXPECT_EQ(first->changeCount, 4);
  EXPECT_EQ(first->rowSetIndex, 0);
  // A report that keeps no status reads the status bytes as values: refused.
  EXPECT_EQ(readRows(sampleReport(), bytes), -8);
}

TEST_F(RowFiles, ColumnsThatDifferFromTheReportAreRefusedBeforeAnyRow) {
  const std::string sample = sourceText("sample.grf");
  // Each pair changes one property of one column: the decimals, the type or the text length. The
  // rest of the definition stays equal, so the refusal rests on that property.
  const std::vector<std::pair<std::string, std::string>> changes = {
      {"type=decimal(2)", "type=decimal(3)"},
      {"type=long key=yes", "type=ulong key=yes"},
      {"type=char(30)", "type=char(31)"},
  };
  for (const auto& [from, to] : changes) {
    std::string source = sample;
    const std::size_t at = source.find(from);
    // Without this check, text that is no longer in the sample would go unnoticed until replace()
    // fails on the position.
    ASSERT_NE(at, std::string::npos) << from;
    source.replace(at, from.size(), to);
    ReportObject* report = compiled(source);
    ASSERT_NE(report, nullptr) << to;
    EXPECT_EQ(rfLoadReportStream(filePath("sample.gfr").c_str(), report, kDataStream), -8) << to;
    // No row may have been added, which shows that the columns are compared before rows are taken
    // in.
    EXPECT_EQ(report->table->primary.count, 0) << to;
  }
  // Here the whole set of columns is another one, not a single property.
  ReportObject* otherColumns = compiled(sourceText("grid.grf"));
  EXPECT_EQ(rfLoadReportStream(filePath("sample.gfr").c_str(), otherColumns, kDataStream), -8);
  EXPECT_EQ(otherColumns->table->primary.count, 0);
}

TEST_F(RowFiles, RowStreamIsFoundUnderItsNameWithoutTheLaterUnderscores) {
  const std::vector<uint8_t> rows = streamBytes(filePath("sample.gfr"), kDataStream);
  // Without the underscores after its eighth character "datanest_1_2_3" becomes "datanest123",
  // which holds the rows. "datanest12_3" is what a partial removal would find; it is empty, so
  // opening it would not give the rows.
  const std::string path = flatFile("nested.gfr", {{"datanest12_3", {}}, {"datanest123", rows}});
  // A writable array, so that a loader changing its argument would be caught by the comparison
  // after the load.
  char name[] = "datanest_1_2_3";
  ReportObject* report = sampleReport();
  EXPECT_EQ(rfLoadReportStream(path.c_str(), report, name), 0);
  EXPECT_STREQ(name, "datanest_1_2_3");
  EXPECT_EQ(report->table->primary.count, kSampleRows);
  // Neither this name nor "datanest99" is in the file.
  EXPECT_EQ(rfLoadReportStream(path.c_str(), report, "datanest_9_9"), -8);
  // Too long for an element name, so no second spelling can be formed.
  EXPECT_EQ(rfLoadReportStream(path.c_str(), report, std::string(150, 'x').c_str()), -8);
  EXPECT_EQ(rfLoadReportStream(nullptr, report, name), -5);
  EXPECT_EQ(rfLoadReportStream((directory + "/none.gfr").c_str(), report, name), -8);
}

TEST_F(RowFiles, EveryShortenedStreamIsRefused) {
  // This stream carries status, arguments and swapped numbers, so the cuts fall into the head, the
  // descriptors, the rows and the argument list.
  const std::vector<uint8_t> full = streamBytes(filePath("sample_swapped.gfr"), kDataStream);
  ReportObject* report = sampleReport();
  report->modeFlags |= MODE_KEEPS_ROW_STATUS;
  // Runs from 0 bytes to one less than the whole. The same report takes all the attempts, so a
  // refusal must leave it fit for the next.
  for (std::size_t size = 0; size < full.size(); ++size)
    ASSERT_EQ(readRows(report, std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(size))), -8)
        << size;
  // The uncut stream loads into that same report, so the refusals came from the missing bytes
  // alone.
  EXPECT_EQ(readRows(report, full), 0);
}

TEST_F(RowFiles, CountsAndLengthsBeyondTheStreamAreRefused) {
  const std::vector<uint8_t> full = streamBytes(filePath("sample.gfr"), kDataStream);
  const std::size_t firstText = kFirstRowAt + 4 + 8;  // column 0's -1, then the long
  struct Lie {
    const char* what;
    std::size_t at;
    uint32_t value;
  };
  // Each entry replaces one four-byte number of a good stream. The text length 0xFFFFFF00 is so
  // large that adding a position to it could wrap past 32 bits, while comparing it with the bytes
  // that remain cannot.
  const Lie lies[] = {
      {"column count", 8, 0xFFFFFFFFu},
      {"row count", kRowCountAt, 0x7FFFFFFFu},
      {"column 0 with bytes", kFirstRowAt, 4},
      {"text longer than the stream", firstText, 0xFFFFFF00u},
      {"long of five bytes", kFirstRowAt + 4, 5},
  };
  for (const Lie& lie : lies) {
    // A fresh copy each time, so that one wrong number does not hide behind another.
    std::vector<uint8_t> bytes = full;
    put32(bytes, lie.at, lie.value);
    EXPECT_EQ(readRows(sampleReport(), bytes), -8) << lie.what;
  }
  // An argument list announced by the flag but lying about its count.
  std::vector<uint8_t> bytes = full;
  // Turns on the argument flag in the head; the two bytes 0xFF put after the last row then stand
  // where the list begins, with nothing behind them.
  bytes[7] = 1;
  bytes.push_back(0xFF);
  bytes.push_back(0xFF);
  EXPECT_EQ(readRows(sampleReport(), bytes), -8);
}

// Blob bytes may name an OLE object, so they become an item only where
// content may bring OLE objects; elsewhere the row keeps null.
TEST_F(RowFiles, BlobBytesBecomeItemsOnlyWhereContentMayBringObjects) {
  // Must match the columns of blob_first.grf in type and length, since a stream with other columns
  // is refused before its rows.
  std::vector<uint8_t> bytes = rowHead({{DATATYPE_BLOB, 0}, {DATATYPE_LONG, 4}, {DATATYPE_CHAR, 21}, {DATATYPE_NUMBER, 8}});
  add32(bytes, 1);
  // The status column, with no bytes because the report keeps no row status.
  add32(bytes, RowDataStream::kNullLength);
  // A blob has two lengths: the outer 10 covers the inner number's four bytes and the six data
  // bytes, and the inner one says 6.
  add32(bytes, 4 + 6);
  add32(bytes, 6);
  const std::string data("OLE2\x01\x02", 6);
  for (char c : data) bytes.push_back(static_cast<uint8_t>(c));
  add32(bytes, 4);
  add32(bytes, 42);
  // The text and the number column are null, which takes four bytes each.
  add32(bytes, RowDataStream::kNullLength);
  add32(bytes, RowDataStream::kNullLength);

  ReportObject* refused = compiled(sourceText("blob_first.grf"));
  // A blob that may not be kept is no error: the load succeeds and only that value is null.
  ASSERT_EQ(readRows(refused, bytes), 0);
  EXPECT_EQ(value(refused, 0, 1), nullptr);
  // The column after the blob is right, so the dropped bytes were still passed over in full.
  EXPECT_EQ(longAt(value(refused, 0, 2)), 42);

  untrustedAllowOleObjects(true);
  ReportObject* allowed = compiled(sourceText("blob_first.grf"));
  EXPECT_EQ(readRows(allowed, bytes), 0);
  // Withdrawn before the first ASSERT, which would leave the test early and carry the permission
  // into later ones.
  untrustedAllowOleObjects(false);
  auto* item = static_cast<OleColumnItem*>(rowSlot(allowed->table->primary.rows[0], 1));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->row, 0);
  // The item does not hold the bytes itself; storageFile leads to the report's file block that
  // does.
  FileBlock* block = gfModelReadFileBlock(allowed, item->storageFile);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->bytes), block->length), data);
  shPoolFree(allowed->heap, block);
  ztoleReleaseColumnItem(allowed, item);

  // Counted from the end: 16 bytes for the long and the two nulls, 6 of data and the 4 of the
  // inner length, so 285 - 26 = 259. It now says 7 where the outer 10 allows 6. The permission is
  // off again, so the lengths are checked even for a blob that would not be kept.
  put32(bytes, bytes.size() - 4 * 4 - 6 - 4, 7);  // inner length that is not L - 4
  EXPECT_EQ(readRows(refused, bytes), -8);
}

class ReportObjects : public ReportFileTest {};

TEST_F(ReportObjects, ObjectStreamDecidesWhetherTheFileLoadsAndSourceGivesTheReport) {
  const std::string source = sourceText("grid.grf");
  const std::vector<uint8_t> text(source.begin(), source.end());
  // The tool's images begin with "ZGF0600"; this head says 0500, so the report has to be compiled
  // from the source.
  const std::vector<uint8_t> otherVersion = {'Z', 'G', 'F', '0', '5', '0', '0', 0, 1, 2, 3};
  EXPECT_NE(opened(flatFile("other.gfr", {{kSourceStream, text}, {kObjectStream, otherVersion}})), nullptr);
  // A good source is not enough without an "object" stream, although the case above shows that the
  // stream's content need not be usable.
  EXPECT_EQ(opened(flatFile("noobject.gfr", {{kSourceStream, text}})), nullptr);
  EXPECT_EQ(opened(flatFile("nosource.gfr", {{kObjectStream, otherVersion}})), nullptr);
  // With neither a usable image nor a source that compiles, nothing is left to build from.
  EXPECT_EQ(opened(flatFile("badsource.gfr", {{kSourceStream, {'x', 'y'}}, {kObjectStream, otherVersion}})), nullptr);
  EXPECT_EQ(opened(directory + "/missing.gfr"), nullptr);
  ReportObject* compound = opened(filePath("sample_compound.gfr"));
  ASSERT_NE(compound, nullptr);
  EXPECT_EQ(rfLoadReportStream(filePath("sample_compound.gfr").c_str(), compound, kDataStream), 0);
  EXPECT_EQ(compound->table->primary.count, kSampleRows);
  EXPECT_EQ(compound->childSource, nullptr);  // no "gfstg": no saved children

  // The tool's files load from their image: with the source spoiled, the
  // report is still the sample's.
  const std::vector<uint8_t> image = streamBytes(filePath("sample.gfr"), kObjectStream);
  // Ends the test before the first eight bytes are taken from an image too short to have them.
  ASSERT_GE(image.size(), 12u);
  EXPECT_EQ(std::string(image.begin(), image.begin() + 8), std::string("ZGF0600\0", 8));
  // The same two-letter source was refused above, so this report can only come from the image.
  ReportObject* fromImage = opened(flatFile("imageonly.gfr", {{kSourceStream, {'x', 'y'}}, {kObjectStream, image}}));
  ASSERT_NE(fromImage, nullptr);
  // Both reports are written back as source text, so equal text stands for equal definitions.
  EXPECT_EQ(gfSrcReportText(fromImage), gfSrcReportText(compiled(sourceText("sample.grf"))));
}

TEST_F(ReportObjects, ChildDefinitionsComeFromTheFileTheReportCameFrom) {
  const std::string path = filePath("sample_children.gfr");
  ReportObject* report = opened(path);
  ASSERT_NE(report, nullptr);
  ASSERT_NE(report->childSource, nullptr);
  EXPECT_STREQ(report->childSource->fileName, path.c_str());
  HashTable* lookup = report->childSource->lookup;
  ASSERT_NE(lookup, nullptr);
  // One entry for each --child the sample was made with.
  EXPECT_EQ(lookup->itemCount, 2u);
  ReportObject* grid = adopt(gfLoadChildObject(report, "orders_grid"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->processing, PROCESSING_GRID);
  // The child takes over the owner context its parent was opened with.
  EXPECT_EQ(grid->ownerContext, &quiet);
  ReportObject* freeform = adopt(gfLoadChildObject(report, "orders_free"));
  ASSERT_NE(freeform, nullptr);
  EXPECT_EQ(freeform->processing, PROCESSING_FREE_FORM);
  EXPECT_EQ(gfLoadChildObject(report, "nobody"), nullptr);
  // Still the same table after two children found and one missed: it is kept, not read again for
  // each lookup.
  EXPECT_EQ(report->childSource->lookup, lookup);
  // No storage stays open between lookups, not even after the failed one.
  EXPECT_EQ(report->childSource->root, nullptr);
  EXPECT_EQ(report->childSource->childStorage, nullptr);
}

TEST_F(ReportObjects, LookupTablesThatLieOrFillTheirNamesAreHandledInBounds) {
  const std::string source = sourceText("grid.grf");
  const std::vector<uint8_t> text(source.begin(), source.end());
  std::vector<uint8_t> table;
  // The table begins with its entry count; the entries follow as plain copies of the struct.
  add32(table, 2);
  ChildLookupEntry full{};
  // Fills the name to its last byte, leaving no terminating zero, so reading it as a string would
  // run on into the next field.
  std::memset(full.name, 'a', sizeof(full.name));
  full.number = 1;
  ChildLookupEntry named{};
  std::strcpy(named.name, "grid");
  // The number picks the streams: 1 leads to "source_1" and "object_1".
  named.number = 1;
  // The entry without a terminator comes first, so "grid" is found only if reading goes on behind
  // it.
  for (const ChildLookupEntry* entry : {&full, &named}) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(entry);
    table.insert(table.end(), bytes, bytes + sizeof(ChildLookupEntry));
  }
  const std::vector<uint8_t> header;  // no image: the source gives the report
  // Takes the table by reference, so the second call writes the count changed further down.
  auto withLookup = [&](const std::string& name) {
    return flatFile(name, {{kSourceStream, text},
                           {kObjectStream, header},
                           {"gfstg/gflookup", table},
                           {"gfstg/source_1", text},
                           {"gfstg/object_1", header}});
  };
  ReportObject* report = opened(withLookup("children.gfr"));
  ASSERT_NE(report, nullptr);
  ASSERT_NE(report->childSource->lookup, nullptr);
  // Two entries were written and one is kept: the name without a terminator is left out.
  EXPECT_EQ(report->childSource->lookup->itemCount, 1u);
  EXPECT_EQ(gfLoadChildObject(report, std::string(42, 'a').c_str()), nullptr);
  EXPECT_NE(adopt(gfLoadChildObject(report, "grid")), nullptr);

  // Claims 0x10000000 entries where two follow. Multiplied by an entry size of 16 or more, this
  // count no longer fits 32 bits.
  put32(table, 0, 0x10000000u);
  ReportObject* refused = opened(withLookup("lying.gfr"));
  ASSERT_NE(refused, nullptr);
  ASSERT_NE(refused->childSource, nullptr);
  // The report itself still opens; only the lookup table is refused, and so a child that is in the
  // file is not found.
  EXPECT_EQ(refused->childSource->lookup, nullptr);
  EXPECT_EQ(gfLoadChildObject(refused, "grid"), nullptr);
}

}  // namespace
