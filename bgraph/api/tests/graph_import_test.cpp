// Importing and saving a graph's data: the row ranges and columns of a text
// import, imports that fail and leave the graph as it was, the clipboard
// both ways, the saved tab text with its header and quoting, and the CSV
// filter library, loaded from the filters directory and from nowhere else.
#include "bgraph/api/graph_import.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bgraph/api/axis_entries.h"
#include "bgraph/api/data_entries.h"
#include "bgraph/api/graph_interface.h"
#include "bgraph/api/graph_save.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/graph/tests/graph_fixture.h"
#include "files/save_as/save_as.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/user/clipboard.h"

namespace {

// One row holds series, category and value, parted by tabs and ended by CR LF.
constexpr char kTwoRows[] = "East\tQ1\t10\r\nWest\tQ1\t12\r\n";

// Packs the save type into the high word and the header flag into the low word. Both go through
// uint16_t first, since a header of -1 widened directly would set the high bits as well and wipe
// out the type. Type 11 with header -1 gives 0x000BFFFF.
uint32_t saveType(int16_t type, int16_t header) {
  return static_cast<uint32_t>(static_cast<uint16_t>(type)) << 16 | static_cast<uint16_t>(header);
}

// Returns an empty string both when the clipboard cannot be opened and when it holds no text, so a
// test that expects text fails in either case.
std::string clipboardText() {
  std::string text;
  if (!OpenClipboard(0)) return text;
  if (HGLOBAL block = GetClipboardData(CF_TEXT)) {
    // The text is copied while the block is locked. The block belongs to the clipboard, so it is
    // unlocked but not freed here.
    text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

// Puts `size` bytes of `bytes` on the clipboard as text, with no NUL added.
void putClipboardBytes(const char* bytes, std::size_t size) {
  // The clipboard takes a movable block, so the bytes are written through a lock that is released
  // before the block is handed over.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(size));
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  // From here the clipboard owns the block, so freeing it in this helper would leave the clipboard
  // with a dead handle.
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

// Runs imports from memory and turns the resulting graph into one string, so that a test can
// compare its whole contents at once.
class GraphImportTest : public GraphTest {
 protected:
  // A last row of 0 sets no limit, so the defaults import the whole text from its first column.
  // The answer is the number of rows imported, or a negative code.
  int32_t importText(const char* text, int32_t firstRow = 1, int32_t lastRow = 0, int16_t startColumn = 1) {
    BgrImportRequest request;
    request.source = text;
    request.sourceKind = BGR_IMPORT_TEXT;
    request.firstRow = firstRow;
    request.lastRow = lastRow;
    request.startColumn = startColumn;
    return bgrApiImportGraphData(graph, &request);
  }

  // Every point as "series/category=value", series by series.
  std::string points() {
    // Null points are skipped, and values are cut to whole numbers, so 6.5 would show as 6. The
    // point number also serves as the category number, which suits data where every series has its
    // points in category order.
    std::string all;
    for (int32_t n = 1; n <= bgrApiSeriesCount(graph); ++n) {
      for (int32_t p = 1; p <= bgrApiPointCount(graph, n); ++p) {
        if (bgrApiPointIsNull(graph, n, p)) continue;
        all += std::string(bgrApiSeriesName(graph, n)) + "/" + bgrApiCategoryText(graph, p) + "=" +
               std::to_string(static_cast<int>(bgrApiPointNumber(graph, n, p, 1))) + " ";
      }
    }
    return all;
  }
};

TEST_F(GraphImportTest, RowRangesAndColumnsChooseWhatIsImported) {
  struct Case {
    const char* text;
    int32_t firstRow, lastRow;
    int16_t startColumn;
    int32_t result;
    const char* points;
  };
  // With two rows, starting at row 3 finds nothing and gives -1, while a last row before the first
  // gives -3. Start column 2 skips the leading x and y fields. Bare LF ends a row too, the last
  // row needs no line end, and a 0x1A byte ends the data, so West after it is not read.
  const Case cases[] = {
      {kTwoRows, 1, 0, 1, 2, "East/Q1=10 West/Q1=12 "},
      {kTwoRows, 2, 0, 1, 1, "West/Q1=12 "},
      {kTwoRows, 1, 1, 1, 1, "East/Q1=10 "},
      {kTwoRows, 3, 0, 1, -1, ""},
      {kTwoRows, 2, 1, 1, -3, ""},
      {"x\tEast\tQ1\t10\r\ny\tWest\tQ2\t12\r\n", 1, 0, 2, 2, "East/Q1=10 West/Q2=12 "},
      {"East\tQ1\t10\nWest\tQ2\t12", 1, 0, 1, 2, "East/Q1=10 West/Q2=12 "},
      {"East\tQ1\t10\r\n\x1A\r\nWest\tQ2\t12\r\n", 1, 0, 1, 1, "East/Q1=10 "},
      {"", 1, 0, 1, -1, ""},
  };
  for (const Case& c : cases) {
    // Without the reset, the points of the case before would still be in the graph and show up in
    // the comparison.
    bgrApiResetGraphData(graph, 0);
    EXPECT_EQ(importText(c.text, c.firstRow, c.lastRow, c.startColumn), c.result) << c.text << " from " << c.firstRow;
    EXPECT_EQ(points(), c.points) << c.text << " from " << c.firstRow;
  }
}

// Each failing text begins with a good East row, so an import that stored rows as it read them
// would leave East behind. Only the old point may remain, with one category and no change mark.
TEST_F(GraphImportTest, ABrokenImportReportsItsFailureAndChangesNothing) {
  ASSERT_EQ(importText("Old\tQ0\t1\r\n"), 1);
  // The successful import above may have marked the graph, so the mark is cleared before the
  // failing ones are watched.
  graph->changed = 0;
  struct Case {
    const char* text;
    int32_t result;
  };
  const Case cases[] = {
      {"East\tQ1\t10\r\nWest\tQ2\tx1\r\nNorth\tQ3\t5\r\n", -1},  // a bad number mid-file
      {"East\tQ1\t10\r\nWest\tQ2\r\n", -2},                       // a short row
      {"East\tQ1\t10\r\n\r\n", -2},                               // an empty row
  };
  for (const Case& c : cases) {
    EXPECT_EQ(importText(c.text), c.result) << c.text;
    EXPECT_EQ(points(), "Old/Q0=1 ") << c.text;
    EXPECT_EQ(bgrApiCategoryCount(graph), 1) << c.text;
    EXPECT_EQ(graph->changed, 0) << c.text;
  }
  BgrImportRequest request;
  request.sourceKind = 7;
  EXPECT_EQ(bgrApiImportGraphData(graph, &request), -4);
  EXPECT_EQ(bgrApiImportGraphData(graph, nullptr), -4);
  // The request is still the one with the unknown kind 7, yet the answer is -1 and not -4: the
  // null graph decides the result before the kind does.
  EXPECT_EQ(bgrApiImportGraphData(nullptr, &request), -1);
}

TEST_F(GraphImportTest, SavedTabTextCarriesHeaderQuotingAndEveryNonNullPoint) {
  // The North series name starts with a quote character that is never closed. The import takes it
  // as plain text, which gives the save something to quote.
  const char text[] =
      "East\tQ1\t10\r\nEast\tQ2\t20\r\nEast\tQ3\t30\r\n"
      "\"North\tQ1\t5\r\n\"North\tQ2\t6.5\r\n\"North\tQ3\t7\r\n";
  ASSERT_EQ(importText(text), 6);
  ASSERT_EQ(bgrApiSeriesCount(graph), 2);
  ASSERT_EQ(bgrApiFindSeries(graph, "\"North"), 1) << "sorted by name";
  // A quote sorts before letters, so East is series 2 and its second point is Q2. Clearing it is
  // why the row with 20 is absent from the saved text.
  ASSERT_EQ(bgrApiClearPoint(graph, 2, 2), 0);
  bgrApiSetAxisTitle(graph, 0, "Region");
  bgrApiSetAxisTitle(graph, 1, "Quarter");
  bgrApiSetAxisTitle(graph, 2, "Sales");

  TemporaryDirectory directory;
  const std::string file = directory.file("sales.txt");
  // The header flag of -1 puts the three axis titles first. The name with a quote in it is
  // enclosed in quotes and its own quote doubled, so \"North becomes \"\"\"North\".
  EXPECT_EQ(bgrApiSaveGraphData(graph, file.c_str(), saveType(SAVEAS_TEXT, -1)), 0);
  EXPECT_EQ(directory.read("sales.txt"),
            "Region\tQuarter\tSales\r\n"
            "\"\"\"North\"\tQ1\t5\r\n\"\"\"North\"\tQ2\t6.5\r\n\"\"\"North\"\tQ3\t7\r\n"
            "East\tQ1\t10\r\nEast\tQ3\t30\r\n");

  EXPECT_EQ(bgrApiSaveGraphData(graph, file.c_str(), saveType(SAVEAS_CSV, 0)), 0) << "every file type is tab text";
  // Header flag 0 leaves out the titles, so the file, written anew, starts with the first data
  // row. Its quoted name takes 9 characters, the tab 1 and Q1 2, which makes the 12 compared.
  EXPECT_EQ(directory.read("sales.txt").substr(0, 12), "\"\"\"North\"\tQ1");
  EXPECT_EQ(bgrApiSaveGraphData(graph, "", saveType(SAVEAS_TEXT, 0)), -1) << "no name, no file";
  // The save does not create a missing directory, so the file cannot be opened.
  EXPECT_EQ(bgrApiSaveGraphData(graph, directory.file("missing/x.txt").c_str(), saveType(SAVEAS_TEXT, 0)), -1);
}

TEST_F(GraphImportTest, DataGoOntoTheClipboardAndComeBackTheSame) {
  ASSERT_EQ(importText("East\tQ1\t10\r\nEast\tQ2\t20\r\nWest\tQ1\t12\r\nWest\tQ2\t14\r\n"), 4);
  // Taken before the save and the reset, as the reset empties the graph that the later comparison
  // is about.
  const std::string before = points();
  // The clipboard save needs no file name, so a null one is accepted.
  ASSERT_EQ(bgrApiSaveGraphData(graph, nullptr, saveType(SAVEAS_CLIPBOARD, 0)), 0);
  EXPECT_EQ(clipboardText(), "East\tQ1\t10\r\nEast\tQ2\t20\r\nWest\tQ1\t12\r\nWest\tQ2\t14\r\n");

  bgrApiResetGraphData(graph, 0);
  BgrImportRequest request;
  request.sourceKind = BGR_IMPORT_CLIPBOARD;
  EXPECT_EQ(bgrApiImportGraphData(graph, &request), 4);
  EXPECT_EQ(points(), before);
}

TEST_F(GraphImportTest, ClipboardTextWithoutItsNulIsReadToItsEndOnly) {
  const char bytes[] = "East\tQ1\t10\r\nWest\tQ1\t12";
  // strlen leaves the array's closing NUL out of the block, so the import has to find the end of
  // the last value, 12, from the block's size.
  putClipboardBytes(bytes, std::strlen(bytes));
  BgrImportRequest request;
  request.sourceKind = BGR_IMPORT_CLIPBOARD;
  EXPECT_EQ(bgrApiImportGraphData(graph, &request), 2);
  EXPECT_EQ(points(), "East/Q1=10 West/Q1=12 ");

  // An emptied clipboard holds no text at all and gives -2, whereas an empty text in memory gives
  // -1.
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(bgrApiImportGraphData(graph, &request), -2) << "no text on the clipboard";
}

// Points the import at the built filter libraries and supplies a directory for the files they
// read. The filter directory and the library search path belong to the whole process, so the
// tear-down resets them for the tests that follow.
class FilterImportTest : public GraphImportTest {
 protected:
  void SetUp() override {
    GraphImportTest::SetUp();
    setFilterDirectory(GF_FILTER_DIR);
  }
  void TearDown() override {
    setFilterDirectory("");
    setLibrarySearchPath({});
    GraphImportTest::TearDown();
  }
  // The request keeps only a pointer to the name, which stays valid because the caller's string
  // outlives the import call.
  int32_t importFile(const std::string& file) {
    BgrImportRequest request;
    request.source = file.c_str();
    request.sourceKind = BGR_IMPORT_FILTER;
    return bgrApiImportGraphData(graph, &request);
  }

  TemporaryDirectory directory;
};

// The library name is zti, the extension in lower case, then 60w.dll. The refused names have a
// three-letter extension, none at all, a character that is no plain letter, or a dot that belongs
// to a directory.
TEST_F(FilterImportTest, FilterNamesComeFromOneOrTwoLettersOfTheExtension) {
  struct Case {
    const char* fileName;
    const char* library;  // null: no filter
  };
  const Case cases[] = {
      {"sales.xl", "ztixl60w.dll"},     {"C:\\data\\SALES.CS", "ztics60w.dll"},
      {"sales.txt", nullptr},           {"sales", nullptr},
      {"a.\\b", nullptr},               {"dir.cs\\sales", nullptr},
      {"sales.c/", nullptr},            {"sales..", nullptr},
      {"sales.\xe9", nullptr},          {"sales.", nullptr},
  };
  for (const Case& c : cases) {
    // Two letters make a name of 12 characters, ztixl60w.dll, which with its NUL fills the 13
    // bytes exactly. A third letter would run past the end.
    char name[13] = "";
    EXPECT_EQ(bgrImportFilterName(c.fileName, name), c.library != nullptr) << c.fileName;
    if (c.library) {
      EXPECT_STREQ(name, c.library) << c.fileName;
    }
  }
}

TEST_F(FilterImportTest, TheCsvFilterLoadsFromTheFiltersDirectoryAndIsUnloadedAfterwards) {
  // The three rows end in CR LF, in LF and in nothing, and the quoted fields hold a comma and
  // doubled quotes, so one file covers these forms together.
  directory.write("sales.cs", "East,Q1,10\r\nWest,\"Q2, late\",12\nWest,\"Q3 \"\"final\"\"\",14");
  EXPECT_EQ(importFile(directory.file("sales.cs")), 3);
  EXPECT_EQ(points(), "East/Q1=10 West/Q2, late=12 West/Q3 \"final\"=14 ")
      << "quoted fields keep their commas and quotes";
  // A handle of 0 shows that the import released the library once it was done, so no filter stays
  // loaded between imports.
  EXPECT_EQ(GetModuleHandle("ztics60w"), HMODULE{0});

  // The library loads but its begin routine refuses the missing file. This path has to unload it
  // as well, which the next check proves.
  EXPECT_EQ(importFile(directory.file("missing.cs")), -1) << "a refused begin";
  EXPECT_EQ(GetModuleHandle("ztics60w"), HMODULE{0}) << "unloaded at once";
  EXPECT_EQ(importFile(directory.file("sales.txt")), -8) << "the library name would be too long";
  // Here a proper library name can be formed, but no such library is in the directory. It gives
  // the same -8 as a name that cannot be formed.
  EXPECT_EQ(importFile(directory.file("sales.xl")), -8) << "no such filter";
}

TEST_F(FilterImportTest, AFilterIsRefusedFromAnyOtherDirectory) {
  directory.write("sales.cs", "East,Q1,10\r\n");
  TemporaryDirectory empty;
  // The filter directory is empty while the search path leads to the real filter, so a loader that
  // fell back on the search path would succeed and give itself away.
  setFilterDirectory(empty.path());
  setLibrarySearchPath({GF_FILTER_DIR});
  EXPECT_EQ(importFile(directory.file("sales.cs")), -8) << "the search path is not asked";
  EXPECT_EQ(bgrApiSeriesCount(graph), 0);
}

}  // namespace
