// The report as a placeable metafile: the header's fields and checksum, its
// box agreeing with the picture's real size (capped at 32767), the records
// matching a paint of the same report straight into a metafile DC, the
// control's view left as it was, and libwmf's wmf2svg, a program no one
// here wrote, reading the file at the report's size with the report's texts.
#include "control/view/row_geometry.h"
#include "files/save_as/metafile_export.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "control/events/band_regions.h"
#include "files/save_as/placeable_header.h"
#include "files/save_as/save_as.h"
#include "files/save_as/tests/save_as_fixture.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "render/page_layout/page_layout.h"
#include "render/paint/paint_report.h"
#include "render/paint_context.h"

namespace {

// Reads a little-endian 16-bit word as an unsigned value: the bytes FF 7F give 32767, and a set
// top bit gives a number above that, not a negative one.
int word(const uint8_t* bytes, int at) { return bytes[at] | (bytes[at + 1] << 8); }

// Builds each expected header by hand, byte for byte, so both the field order and the checksum are
// compared with something gfPlaceableHeader did not compute.
TEST(PlaceableHeader, FieldsChecksumAndBox) {
  struct Case {
    // HIMETRIC counts hundredths of a millimetre, 2540 to the inch, so a side of the box is extent
    // * unitsPerInch / 2540.
    int xExt;  // HIMETRIC
    int yExt;
    int unitsPerInch;
    int right;
    int bottom;
  };
  // In the second case 2646 * 96 / 2540 is 100.006, which gives 100. In the last, 900000 * 96 /
  // 2540 is about 34016 and 400 inches at 96 are 38400, so both sides stop at 0x7FFF. A negative
  // extent also gives 0x7FFF, while the other side is still computed as usual.
  const Case cases[] = {
      {25400, 12700, 96, 960, 480},              // ten by five inches
      {2646, 5292, 96, 100, 200},                // 100 by 200 pixels, rounded to the nearest unit
      {25400, 12700, 1000, 10000, 5000},         // thousandths of an inch
      {-1, 2540, 96, 0x7FFF, 96},                // a negative extent
      {900000, 2540 * 400, 96, 0x7FFF, 0x7FFF},  // wider and taller than 32767 units
  };
  for (const Case& each : cases) {
    METAFILEPICT picture{MM_ANISOTROPIC, each.xExt, each.yExt, 0};
    uint8_t header[PLACEABLE_HEADER_SIZE];
    gfPlaceableHeader(picture, each.unitsPerInch, header);
    Bytes expected;
    // The three zero words are the handle and the box's left and top. That puts right at byte 10,
    // bottom at 12, units per inch at 14 and the checksum at 20, the offsets the tests below read
    // from saved files.
    expected.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(each.right).u16(each.bottom).u16(each.unitsPerInch).u32(0);
    int sum = 0;
    // The checksum is the XOR of the ten words before it, bytes 0 to 19.
    for (int at = 0; at < 20; at += 2) sum ^= word(expected.data.data(), at);
    expected.u16(sum);
    EXPECT_EQ(std::vector<uint8_t>(header, header + PLACEABLE_HEADER_SIZE), expected.data) << each.xExt;
    // Run on a finished header, the function must still give the stored word, so it has to leave
    // the checksum field itself out: XORing that in as well would always give 0.
    EXPECT_EQ(gfPlaceableChecksum(header), word(header, 20));
  }
}

// Header, detail, footer and summary bands with texts and two columns, in
// pixel units: 240 pixels wide, a 30-pixel header, 20-pixel rows, footer
// and summary.
constexpr const char* kStockList =
    "gridform(units=1)\r\n"
    "header(height=30)\r\ndetail(height=20)\r\nfooter(height=20)\r\nsummary(height=20)\r\n"
    "table(column=(type=char(20) name=name dbname=\"t.name\") column=(type=number name=qty dbname=\"t.qty\"))\r\n"
    "text(name=title band=header x=\"2\" y=\"4\" height=\"20\" width=\"200\" text=\"Stock list\" font.face=\"Arial\""
    " font.height=\"-12\" background.mode=\"1\")\r\n"
    "column(name=name_c band=detail id=1 x=\"2\" y=\"2\" height=\"16\" width=\"150\" font.face=\"Arial\""
    " font.height=\"-9\" background.mode=\"1\")\r\n"
    "column(name=qty_c band=detail id=2 x=\"160\" y=\"2\" height=\"16\" width=\"80\" font.face=\"Arial\""
    " font.height=\"-9\" background.mode=\"1\")\r\n"
    "text(name=foot band=footer x=\"2\" y=\"2\" height=\"16\" width=\"100\" text=\"End of list\" font.face=\"Arial\""
    " font.height=\"-9\" background.mode=\"1\")\r\n"
    "text(name=total band=summary x=\"2\" y=\"2\" height=\"16\" width=\"100\" text=\"All items\" font.face=\"Arial\""
    " font.height=\"-9\" background.mode=\"1\")\r\n";

class MetafileExportTest : public SaveAsTest {
 protected:
  // A report compiled from `source` at 96 dots per inch in a control window
  // of 300 x 100 pixels, with a row per name and quantity.
  ReportObject* control(const std::string& source, const std::vector<std::pair<std::string, double>>& rows) {
    // A source that does not compile comes back as null, which the tests check before they use the
    // report.
    ReportObject* report = compiled(release6(source));
    if (report == nullptr) return nullptr;
    for (const auto& [name, qty] : rows) addRow(report, {text(report, name), number(report, qty)});
    return inControlWindow(report, 300, 100);
  }

  // Rows beyond the third start the items again: four rows are Bolts, Nuts, Washers, Bolts. Zero
  // rows give a report with its bands but no data.
  ReportObject* stockList(int rows = 3) {
    const std::vector<std::pair<std::string, double>> items = {{"Bolts", 12}, {"Nuts", 7.5}, {"Washers", 300}};
    std::vector<std::pair<std::string, double>> chosen;
    for (int row = 0; row < rows; ++row) chosen.push_back(items[static_cast<std::size_t>(row) % items.size()]);
    return control(kStockList, chosen);
  }

  // The METAFILEPICT of a picture of `report`, its metafile's bits taken.
  static METAFILEPICT picture(ReportObject* report, DWORD size, std::vector<uint8_t>* bits) {
    // The block holds only the METAFILEPICT, so it is copied out before the block is freed; the
    // metafile has a handle of its own. That handle goes to GetMetaFileBits and the memory is then
    // freed, so callers may use the returned mode and extents but no longer hMF.
    HGLOBAL block = gfReportToMetafile(report->window, size);
    EXPECT_NE(block, 0);
    // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
    // above and the function leaves here, before it would lock a null handle.
    if (block == 0) return {};
    const METAFILEPICT result = *static_cast<const METAFILEPICT*>(GlobalLock(block));
    GlobalUnlock(block);
    GlobalFree(block);
    HGLOBAL memory = GetMetaFileBits(result.hMF);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(memory));
    bits->assign(bytes, bytes + GlobalSize(memory));
    GlobalUnlock(memory);
    GlobalFree(memory);
    return result;
  }

  // wmf2svg's SVG of the file `name`, unscaled.
  std::string svgOf(const std::string& name) {
    // Both limits lie above 32767, the largest side the header can give, so wmf2svg has no reason
    // to shrink the picture and its size can be compared with the box.
    const auto svg = runProgram("wmf2svg --maxwidth=40000 --maxheight=40000 -o /dev/stdout '" + outputPath(name) + "'");
    EXPECT_TRUE(svg.has_value()) << "wmf2svg could not read " << name;
    // An empty string lets the caller's searches fail as ordinary expectations instead of throwing
    // on an empty optional.
    return svg.value_or("");
  }
};

// The records of a metafile after its 18-byte header, each its function
// number and parameter words, as text.
std::vector<std::string> records(const std::vector<uint8_t>& bits, std::size_t start = 0) {
  // `start` skips what comes before the metafile: 0 for bits taken from memory,
  // PLACEABLE_HEADER_SIZE for a saved file.
  std::vector<std::string> list;
  for (std::size_t at = start + 18; at + 6 <= bits.size();) {
    // A record starts with its length as a 32-bit count of 16-bit words, the count itself
    // included. The bytes 04 00 00 00 03 01 08 00 are four words, so the text is made of the last
    // four bytes and the next record starts eight bytes on.
    const uint32_t words =
        bits[at] | (bits[at + 1] << 8) | (bits[at + 2] << 16) | (static_cast<uint32_t>(bits[at + 3]) << 24);
    // The length and the function number alone take three words. A smaller count is no record, and
    // a zero, as in unused bytes at the end of a memory block, would keep the loop in place for
    // ever. A record that runs past the end is dropped, so a cut-off file does not end with the
    // end record.
    if (words < 3 || at + 2 * words > bits.size()) break;
    list.push_back(hexBytes(std::vector<uint8_t>(bits.begin() + static_cast<long>(at) + 4,
                                                 bits.begin() + static_cast<long>(at + 2 * words))));
    at += 2 * words;
  }
  return list;
}

TEST_F(MetafileExportTest, FileIsTheHeaderAndTheBitsAtTheReportsRealSize) {
  ReportObject* report = stockList();
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(gfSaveAs(report, outputPath("stock.wmf").c_str(), SAVEAS_METAFILE), 3);
  const std::vector<uint8_t> file = fileBytes("stock.wmf");
  // The placeable header's 22 bytes and the metafile header's 18 make 40, so a larger file holds
  // at least the start of a record.
  ASSERT_GT(file.size(), 40u);
  // 240 + 8 pixels wide; rows, the header level and the pixel below it,
  // the footer and the summary high.
  const int width = 248;
  // 60 for the rows, 31 for the header and 20 each for the footer and the summary make 131.
  const int height = 3 * 20 + 31 + 20 + 20;
  Bytes header;
  header.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(width).u16(height).u16(96).u32(0);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 20), header.data);
  EXPECT_EQ(word(file.data(), 20), gfPlaceableChecksum(file.data()));
  EXPECT_EQ(word(file.data(), 22), 1) << "a memory metafile follows";
  const std::vector<std::string> list = records(file, PLACEABLE_HEADER_SIZE);
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[0], "\\x03\\x01\\x08\\x00") << "MM_ANISOTROPIC";
  Bytes extent;
  // A metafile record stores a call's parameters last one first, so the height comes before the
  // width.
  extent.u16(0x020C).u16(height).u16(width);
  EXPECT_EQ(list[1], hexBytes(extent.data)) << "the window extent is the box";
  EXPECT_EQ(list.back(), "\\x00\\x00") << "the file ends with the metafile's end record";

  const std::string svg = svgOf("stock.wmf");
  std::smatch size;
  ASSERT_TRUE(std::regex_search(svg, size, std::regex("<svg width=\"([0-9]+)\" height=\"([0-9]+)\"")));
  EXPECT_EQ(std::stoi(size[1]), width) << "96 SVG units to the inch, as the report has on the screen";
  EXPECT_EQ(std::stoi(size[2]), height);
  for (const char* shown :
       {">Stock list<", ">Bolts<", ">Nuts<", ">Washers<", ">12<", ">7.5<", ">300<", ">End of list<", ">All items<"})
    EXPECT_NE(svg.find(shown), std::string::npos) << shown << " in " << svg;
}

TEST_F(MetafileExportTest, PictureHoldsEveryRecordOfADirectPaintAndLeavesTheViewAsItWas) {
  ReportObject* report = stockList();
  ASSERT_NE(report, nullptr);
  // The view is scrolled by one row first, so that an export that merely reset it to the top would
  // be noticed.
  report->scrollY = 20;
  gfVisibleRows(report);
  const int32_t firstRow = report->table->firstRowOnPage;
  const int32_t lastRow = report->table->lastRowOnPage;
  const int16_t clientHeight = report->clientHeight;
  const int32_t detailSpace = report->layout.detailHeightPerPage;
  std::vector<uint8_t> exported;
  // The new variable already hides the function of the same name in its own initializer, hence the
  // class name.
  const METAFILEPICT picture = MetafileExportTest::picture(report, 0, &exported);
  EXPECT_EQ(picture.mm, MM_ANISOTROPIC);
  // 248 * 2540 / 96 is 6561.67, which integer division cuts to 6561; the tolerance of 1 accepts a
  // rounded 6562 too.
  EXPECT_NEAR(picture.xExt, 248 * 2540 / 96, 1) << "HIMETRIC";
  EXPECT_NEAR(picture.yExt, 131 * 2540 / 96, 1);
  EXPECT_EQ(report->scrollY, 20);
  EXPECT_EQ(report->table->firstRowOnPage, firstRow);
  EXPECT_EQ(report->table->lastRowOnPage, lastRow);
  EXPECT_EQ(report->clientHeight, clientHeight);
  EXPECT_EQ(report->layout.detailHeightPerPage, detailSpace);
  EXPECT_EQ(report->layout.flags & PAGEFLAG_METAFILE, 0);

  // The same report painted straight into a metafile of the picture's size.
  report->scrollY = 0;
  // The flag must be on for both layout and painting, as they are to run the way they do in an
  // export, and it is cleared again once the bits are taken.
  report->layout.flags |= PAGEFLAG_METAFILE;
  // Here the width is in the low word and the height in the high one, the reverse of
  // gfReportToMetafile's size argument.
  gfLayoutForClientSize(report, static_cast<int32_t>(MAKELONG(248, 131)));
  report->table->firstRowOnPage = 0;
  report->table->lastRowOnPage = 2;
  HDC dc = CreateMetaFile(nullptr);
  // Mapping mode, window extent, clip region and painting must come in the export's order, because
  // the two lists are compared record by record.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExt(dc, 248, 131);
  HRGN clip = CreateRectRgn(0, 0, 0x7FFF, 0x7FFF);
  SelectClipRgn(dc, clip);
  HDC screen = GetDC(0);
  PaintContext pc = gfPaintNewContext(dc);
  // A metafile DC only records and cannot answer questions about text sizes, so these are measured
  // on the screen DC, which has to stay open until the painting is done.
  pc.measureDC = screen;
  gfPaintReport(report, &pc);
  ReleaseDC(0, screen);
  DeleteObject(clip);
  HGLOBAL memory = GetMetaFileBits(CloseMetaFile(dc));
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(memory));
  const std::vector<uint8_t> direct(bytes, bytes + GlobalSize(memory));
  GlobalUnlock(memory);
  GlobalFree(memory);
  report->layout.flags &= static_cast<uint16_t>(~PAGEFLAG_METAFILE);
  const std::vector<std::string> exportedRecords = records(exported);
  // Without this, two lists cut short by the same unreadable record could compare equal and prove
  // nothing.
  EXPECT_GT(exportedRecords.size(), 20u);
  EXPECT_EQ(exportedRecords, records(direct));
}

TEST_F(MetafileExportTest, SizeArgumentAndAReportWithoutRows) {
  ReportObject* report = stockList(0);
  ASSERT_NE(report, nullptr);
  std::vector<uint8_t> bits;
  const METAFILEPICT sized = picture(report, MAKELONG(50, 400), &bits);
  EXPECT_NEAR(sized.xExt, 400 * 2540 / 96, 1) << "the width in the high word";
  // 50 * 2540 / 96 is 1322.9, so 1322 and 1323 both pass.
  EXPECT_NEAR(sized.yExt, 50 * 2540 / 96, 1);
  // The result is the number of rows, so 0 is a success here; the file is written and holds the
  // bands without data.
  ASSERT_EQ(gfSaveAs(report, outputPath("empty.wmf").c_str(), SAVEAS_METAFILE), 0);
  const std::vector<uint8_t> file = fileBytes("empty.wmf");
  ASSERT_GT(file.size(), 22u);
  EXPECT_EQ(word(file.data(), 12), 31 + 20 + 20) << "the header level, the footer and the summary";
  const std::string svg = svgOf("empty.wmf");
  EXPECT_NE(svg.find(">Stock list<"), std::string::npos);
  EXPECT_NE(svg.find(">End of list<"), std::string::npos);
}

TEST_F(MetafileExportTest, PicturesBeyond32767PixelsAreCut) {
  std::string source = kStockList;
  source += "text(name=far band=header x=\"40000\" y=\"0\" height=\"10\" width=\"10\" text=\"x\")\r\n";
  // 1700 rows of 20 pixels are 34000 high and the added text starts at x 40000, so both sides pass
  // 32767. All 1700 rows are still counted in the result.
  ReportObject* report = control(source, std::vector<std::pair<std::string, double>>(1700, {"Bolts", 1}));
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(gfSaveAs(report, outputPath("big.wmf").c_str(), SAVEAS_METAFILE), 1700);
  const std::vector<uint8_t> file = fileBytes("big.wmf");
  ASSERT_GT(file.size(), 22u);
  EXPECT_EQ(word(file.data(), 10), 0x7FFF);
  EXPECT_EQ(word(file.data(), 12), 0x7FFF);
  // The units per inch stay at 96: the box is cut off, not scaled to fit.
  EXPECT_EQ(word(file.data(), 14), 96);
  EXPECT_EQ(word(file.data(), 20), gfPlaceableChecksum(file.data()));
}

TEST_F(MetafileExportTest, AGraphSizedToTheDisplayGivesTheHeight) {
  // The %s takes either the sizetodisplay property or nothing, so the two reports differ in their
  // graph by that alone.
  const std::string graph =
      "graph(name=chart band=summary x=\"0\" y=\"0\" height=\"400\" width=\"100\" graphtype=\"7\"%s)\r\n";
  char sized[256];
  std::snprintf(sized, sizeof sized, graph.c_str(), " sizetodisplay=1");
  ReportObject* report = control(kStockList + std::string(sized), {{"Bolts", 12}});
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(gfMetafileGraphHeight(report), 400);
  ASSERT_EQ(gfSaveAs(report, outputPath("graph.wmf").c_str(), SAVEAS_METAFILE), 1);
  const std::vector<uint8_t> file = fileBytes("graph.wmf");
  ASSERT_GT(file.size(), 22u);
  // The bands and the one row would come to 91 pixels; the graph's 400 replaces that sum and is
  // not added to it.
  EXPECT_EQ(word(file.data(), 12), 400);
  std::snprintf(sized, sizeof sized, graph.c_str(), "");
  EXPECT_EQ(gfMetafileGraphHeight(control(kStockList + std::string(sized), {})), 0) << "a graph of its own size";
}

TEST_F(MetafileExportTest, NoPictureWithoutALiveControl) {
  EXPECT_EQ(gfReportToMetafile(0, 0), 0);
  ReportObject* report = tableReport({"column=(type=char(5) name=a dbname=\"a\")"});
  // This report is not put in a window through inControlWindow, as control() does, so there is no
  // picture to take; the save must report failure and leave no file behind.
  EXPECT_EQ(gfSaveAs(report, outputPath("none.wmf").c_str(), SAVEAS_METAFILE), SAVEAS_FAILED);
  EXPECT_FALSE(output.exists("none.wmf"));
}

}  // namespace
