// The report model utilities: walks in the fixed band order, colour values,
// text extents, windows and invalidation, unique object names, crosstab
// source names applied to the columns, file blocks, help that opens only
// files the content policy allows, n-up cells and control codes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "expr/compile/symbol_table.h"
#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "model/tests/compile_fixture.h"
#include "model/util/color_values.h"
#include "model/util/column_word_renaming.h"
#include "model/util/control_codes.h"
#include "model/util/file_blocks.h"
#include "model/util/nup_cells.h"
#include "model/util/object_names.h"
#include "model/util/object_walk.h"
#include "model/util/report_window.h"
#include "model/util/source_names.h"
#include "model/util/text_extent.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/dialogs/help.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/windows/window.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

// A compiled report with header levels and a group, into whose bands the
// tests put objects of their own.
class ModelUtilitiesTest : public CompileTest {
 protected:
  // Exercises the report model utilities on a small report compiled anew for each fixture test.
  // The tests add objects to its bands with addObject, or attach windows, names and files, then
  // call a utility and compare what it returns or writes. The walks are observed through the
  // callbacks record and stopAtB. State that outlives a test, such as the fixed clock, the allowed
  // directories and the help requests, is reset by the test that sets it, and pointers to local
  // variables are taken out of the report before the locals end.
  void SetUp() override {
    report = compiled(release6(
        "header[2]()\r\ntable(column=(type=long name=a dbname=\"a\") column=(type=char(3) name=b dbname=\"b\"))\r\n"
        "group(level=1 by=(1))"));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use `report`
    // without checking it.
    ASSERT_NE(report, nullptr);
  }

  // A zeroed object record of `size` bytes with a kind and a name, appended
  // to `band`.
  template <typename Record = ObjectRecord>
  Record* addObject(BandRecord* band, int16_t kind, const char* name) {
    // Record has to begin with the object's head, because the cast below treats its first bytes as
    // an ObjectRecord.
    auto* record = static_cast<Record*>(shPoolAlloc(report->heap, sizeof(Record), 0));
    // Zeroing leaves `next` null, which ends the band's list at the new object.
    std::memset(static_cast<void*>(record), 0, sizeof(Record));
    auto* object = reinterpret_cast<ObjectRecord*>(record);
    object->kind = kind;
    object->name = shStrDup(report->heap, name, 0);
    object->band = band;
    // The old last object is linked both ways before `lastObject` moves; both directions are
    // needed, since the topmost walk follows `previous`.
    object->previous = band->lastObject;
    if (band->lastObject != nullptr) band->lastObject->next = object;
    else band->firstObject = object;
    band->lastObject = object;
    return record;
  }

  // Notes the name of each object offered and returns 0, so the walk runs to its end.
  static int record(ReportObject*, ObjectRecord* object, void* argument) {
    static_cast<std::vector<std::string>*>(argument)->push_back(object->name);
    return 0;
  }

  // Returns 1 at the first object named "b", which makes the walk stop there.
  static int stopAtB(ReportObject*, ObjectRecord* object, void*) { return std::strcmp(object->name, "b") == 0; }

  // Puts at least one object in each band, in an order unlike the walk order, so that the expected
  // order can come only from the walk. The detail band gets two objects, to make the direction
  // within a band visible.
  void fillEveryBand() {
    addObject(report->detail, KIND_COLUMN, "detail1");
    addObject(report->detail, KIND_TEXT, "detail2");
    addObject(report->header, KIND_TEXT, "header1");
    addObject(report->header->next, KIND_BITMAP, "header2");
    addObject(report->footer, KIND_COLUMN, "footer");
    addObject(report->summary, KIND_COMPUTE, "summary");
    addObject(report->groups->header, KIND_TEXT, "grouphead");
    addObject(report->groups->trailer, KIND_COLUMN, "grouptrail");
    // The background and foreground bands are made here by hand and cleared on the next line, so
    // that their object lists start empty.
    report->background = static_cast<BandRecord*>(shPoolAlloc(report->heap, sizeof(BandRecord), 0));
    *report->background = BandRecord{};
    addObject(report->background, KIND_RECTANGLE, "background");
    report->foreground = static_cast<BandRecord*>(shPoolAlloc(report->heap, sizeof(BandRecord), 0));
    *report->foreground = BandRecord{};
    addObject(report->foreground, KIND_CROSSTAB, "foreground");
  }

  // Both public walks share one signature, so the same helper collects the names from either.
  std::vector<std::string> walk(ObjectRecord* (*walker)(ReportObject*, void*, ObjectVisitFn, int16_t), int16_t filter) {
    std::vector<std::string> names;
    walker(report, &names, record, filter);
    return names;
  }

  ReportObject* report = nullptr;
};

TEST_F(ModelUtilitiesTest, WalksFollowTheBandOrder) {
  fillEveryBand();
  EXPECT_EQ(walk(forEachObject, 0),
            (std::vector<std::string>{"foreground", "header1", "header2", "detail1", "detail2", "footer", "summary",
                                      "grouphead", "grouptrail", "background"}));
  // Only the detail pair changes places against the forward walk: the bands keep their order, and
  // the other bands hold one object each.
  EXPECT_EQ(walk(gfObjFindTopmost, 0),
            (std::vector<std::string>{"foreground", "header1", "header2", "detail2", "detail1", "footer", "summary",
                                      "grouphead", "grouptrail", "background"}));
  EXPECT_EQ(walk(forEachObject, KIND_COLUMN), (std::vector<std::string>{"detail1", "footer", "grouptrail"}));
  EXPECT_EQ(walk(forEachObject, 0x0100), (std::vector<std::string>{"header2"})) << "only the low byte selects the kind";
  // The low byte 7 picks the text objects; the 1 in the high byte has no effect.
  EXPECT_EQ(walk(forEachObject, 0x0107), (std::vector<std::string>{"header1", "detail2", "grouphead"}));
}

TEST_F(ModelUtilitiesTest, AWalkStopsAtTheObjectTheCallbackChooses) {
  addObject(report->detail, KIND_TEXT, "a");
  ObjectRecord* b = addObject(report->detail, KIND_TEXT, "b");
  // This second "b" lies in a later band, so a walk that stops properly never reaches it.
  addObject(report->footer, KIND_TEXT, "b");
  EXPECT_EQ(forEachObject(report, nullptr, stopAtB, 0), b);
  // The filter withholds both detail objects and the footer's, so the callback is not called for a
  // "b" and the walk ends with null.
  EXPECT_EQ(forEachObject(report, nullptr, stopAtB, KIND_COLUMN), nullptr);
}

TEST_F(ModelUtilitiesTest, HeaderBands) {
  EXPECT_EQ(gfModelIsHeaderBand(report, report->header), 1);
  EXPECT_EQ(gfModelIsHeaderBand(report, report->header->next), 1);
  EXPECT_EQ(gfModelIsHeaderBand(report, report->detail), 0);
  // A group's header band is not linked into the report's header chain.
  EXPECT_EQ(gfModelIsHeaderBand(report, report->groups->header), 0);
  EXPECT_EQ(gfModelIsHeaderBand(report, nullptr), 0);
}

TEST_F(ModelUtilitiesTest, ColourValues) {
  struct Case {
    uint32_t value;
    COLORREF rgb;
  };
  // Where two high bits are set, one wins: 0x50000000 gives the colour of 0x40000000, and
  // 0x14000000 that of 0x10000000. With 0x08000000 the low part is a system colour index. The last
  // two cases show that a plain value passes through and that 0x81123456 loses its high byte.
  const Case cases[] = {
      {0x40000000, GetSysColor(COLOR_WINDOW)},       {0x10000000, GetSysColor(COLOR_APPWORKSPACE)},
      {0x20000000, GetSysColor(COLOR_WINDOW)},       {0x04000000, GetSysColor(COLOR_BTNFACE)},
      {0x02000000, GetSysColor(COLOR_WINDOWTEXT)},   {0x08000000 | COLOR_BTNFACE, GetSysColor(COLOR_BTNFACE)},
      {0x50000000, GetSysColor(COLOR_WINDOW)},       {0x14000000, GetSysColor(COLOR_APPWORKSPACE)},
      {0x00123456, 0x00123456},                      {0x81123456, 0x00123456},
  };
  for (const Case& c : cases) EXPECT_EQ(gfModelColorToRGB(c.value), c.rgb) << std::hex << c.value;
}

TEST_F(ModelUtilitiesTest, TextExtents) {
  HDC dc = CreateCompatibleDC(0);
  HFONT font = CreateFont(16, 8, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, TEST_FONT_FACE);
  HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  EXPECT_EQ(gfModelLineHeight(dc), metrics.tmHeight + metrics.tmExternalLeading);
  auto extentOf = [&](const char* text, int strip) {
    // Starting from -1 shows whether the call writes both members, notably for the null text
    // below.
    SIZE size{-1, -1};
    gfModelTextExtent(dc, text, &size, strip);
    return size;
  };
  // The reference measure: GetTextExtent packs the width into the low word and the height into the
  // high word.
  auto plain = [&](const char* text) {
    const DWORD extent = GetTextExtent(dc, text, static_cast<int>(std::strlen(text)));
    return SIZE{LOWORD(extent), HIWORD(extent)};
  };
  // The carriage return splits the text into "a" and "bc", so the height is that of two lines.
  const SIZE lines = extentOf("a\rbc", 0);
  EXPECT_EQ(lines.cx, plain("bc").cx) << "the widest line";
  EXPECT_EQ(lines.cy, 2 * plain("bc").cy);
  // With stripping on, "&&" counts as one "&" and a single "&" takes no width; with it off, as in
  // the third check, the "&" is measured.
  EXPECT_EQ(extentOf("a&&b", 1).cx, plain("a&b").cx);
  EXPECT_EQ(extentOf("&File", 1).cx, plain("File").cx);
  EXPECT_EQ(extentOf("&File", 0).cx, plain("&File").cx);
  // The text has 301 characters, above the limit for stripping, so its closing "&" keeps its
  // width.
  const std::string longText = std::string(300, 'x') + "&";
  EXPECT_EQ(extentOf(longText.c_str(), 1).cx, plain(longText.c_str()).cx) << "256 characters or more are measured whole";
  const SIZE none = extentOf(nullptr, 1);
  EXPECT_EQ(none.cx, 0);
  EXPECT_EQ(none.cy, 0);
  // The font must leave the device context before it is deleted, because GDI does not delete an
  // object that is still selected.
  SelectObject(dc, previous);
  DeleteObject(font);
  DeleteDC(dc);
}

TEST_F(ModelUtilitiesTest, RectanglesOverlapUnlessApart) {
  const RECT base{10, 10, 20, 20};
  struct Case {
    RECT other;
    int overlap;
  };
  // The second and third cases mark the boundary: a left edge of 20 touches the base's right edge
  // and overlaps, while 21 lies apart. The next three lie wholly left, below and above; the last
  // two are one rectangle inside the other.
  const Case cases[] = {{{15, 15, 25, 25}, 1}, {{20, 10, 30, 20}, 1}, {{21, 10, 30, 20}, 0}, {{0, 0, 9, 30}, 0},
                        {{0, 21, 30, 40}, 0},  {{0, 0, 30, 9}, 0},    {{12, 12, 13, 13}, 1}, {{0, 0, 100, 100}, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(gfModelRectsOverlap(&base, &c.other), c.overlap) << c.other.left << "," << c.other.top;
    // Swapping the arguments must not change the result.
    EXPECT_EQ(gfModelRectsOverlap(&c.other, &base), c.overlap);
  }
}

TEST_F(ModelUtilitiesTest, TopWindowsAndInvalidation) {
  HWND top = CreateWindow("static", "top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, 0, 0, 0, nullptr);
  // The popup is owned by `top` and is itself the parent of `child`, which gives a chain of three
  // for the walk.
  HWND popup = CreateWindow("static", "popup", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, top, 0, 0, nullptr);
  HWND child = CreateWindow("static", "child", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, popup, 0, 0, nullptr);
  ASSERT_NE(child, 0);
  EXPECT_EQ(gfModelTopWindow(child, 0), top);
  EXPECT_EQ(gfModelTopWindow(child, 1), popup);
  // `top` has neither the popup style nor a parent, so the walk ends where it began.
  EXPECT_EQ(gfModelTopWindow(top, 1), top);

  // Clears the update region left from creating the window, so that what is found below comes from
  // the invalidation.
  ValidateRect(child, nullptr);
  report->window = child;
  const RECT part{5, 5, 15, 15};
  EXPECT_EQ(gfModelInvalidate(report, &part), 0);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(child, &update, FALSE));
  // The right edge of 15 is that of `part`; invalidating the whole window would have given 100.
  EXPECT_EQ(update.right, 15);

  // A nested child without a window of its own invalidates in its top control's window.
  ReportObject* parent = compiled(release6(""));
  parent->window = top;
  NestedLink link{};
  link.top = parent;
  link.parent = parent;
  // Without a window of its own the report must go through the nested link, which needs both
  // `parent` and `top` set.
  report->window = 0;
  report->nestedLink = &link;
  ValidateRect(top, nullptr);
  gfModelInvalidate(report, nullptr);
  EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
  // `link` is a local variable, so the report must not keep its address.
  report->nestedLink = nullptr;
  // Destroying `top` also destroys the popup it owns and the popup's child.
  DestroyWindow(top);
}

TEST_F(ModelUtilitiesTest, ObjectNamesAreUniqueAmongObjectsAndColumns) {
  // The table gets its key from each item through this function, so an object must have its name
  // before it is inserted.
  report->objectNames = shHashCreate(503, [](void* item) -> const void* { return static_cast<ObjectRecord*>(item)->name; },
                                     1, 0, report->heap, 0);
  ObjectRecord* taken = addObject(report->detail, KIND_TEXT, "obj_5");
  shHashInsert(report->objectNames, taken);
  uint32_t counter = 5;
  // Without an object the name is returned but not entered in the table, so obj_6 stays free for
  // the next call.
  char* name = gfLayoutMakeObjectName(report, nullptr, &counter);
  EXPECT_STREQ(name, "obj_6");
  EXPECT_EQ(counter, 7u);

  ObjectRecord* fresh = addObject(report->detail, KIND_TEXT, "x");
  // Going back to 5 makes the search pass the taken obj_5 again and settle on obj_6, this time for
  // `fresh`.
  counter = 5;
  gfLayoutMakeObjectName(report, fresh, &counter);
  EXPECT_STREQ(fresh->name, "obj_6");
  EXPECT_EQ(shHashFind(report->objectNames, "obj_6"), fresh);
  EXPECT_STREQ(gfLayoutMakeObjectName(report, nullptr, &counter), "obj_7") << "obj_6 is an object now";

  // Fixes the tick count at 42, so that the name made without a counter can be predicted.
  clockFix(LocalTime{2024, 2, 29, 12, 0, 0, 0, 4}, 42);
  EXPECT_STREQ(gfLayoutMakeObjectName(report, nullptr, nullptr), "obj_42") << "without a counter the tick count starts";
  clockRelease();
  report->objectNames = nullptr;
}

TEST_F(ModelUtilitiesTest, ObjectNamesAvoidColumnNames) {
  ReportObject* columns = compiled(release6("table(column=(type=long name=obj_1 dbname=\"a\") column=(type=long name=obj_2 dbname=\"b\"))"));
  ASSERT_NE(columns, nullptr);
  uint32_t counter = 1;
  // The columns hold obj_1 and obj_2, so counting from 1 first finds a free name at 3.
  EXPECT_STREQ(gfLayoutMakeObjectName(columns, nullptr, &counter), "obj_3");
}

TEST_F(ModelUtilitiesTest, CrosstabSourceNamesRenameTheColumns) {
  report->foreground = static_cast<BandRecord*>(shPoolAlloc(report->heap, sizeof(BandRecord), 0));
  *report->foreground = BandRecord{};
  auto* definition = addObject<CrosstabDefinition>(report->foreground, KIND_CROSSTAB, "crosstab");
  // Two names for the two columns of the table; the capital and the space after the comma do not
  // survive into the column names.
  definition->sourceNames = shStrDup(report->heap, "Region, amount", 0);
  gfModelApplySourceNames(report);
  EXPECT_STREQ(report->table->columns[1].name, "region");
  EXPECT_STREQ(report->table->columns[2].name, "amount");
  // One name against two columns: the counts differ, so the list is freed and the earlier names
  // stay.
  definition->sourceNames = shStrDup(report->heap, "only_one", 0);
  gfModelApplySourceNames(report);
  EXPECT_STREQ(report->table->columns[1].name, "region") << "a different count changes nothing";
}

TEST(ColumnWordRenamingTest, OnlyWordsThatNameAColumnAreRenamed) {
  const std::vector<ColumnRename> renames = {{"reg", "region"}, {"amt", "total"}, {"qtr", "quarter"}};
  struct Case {
    const char* text;
    const char* renamed;
  };
  // Matching ignores case but takes whole words only, so "amtx" and "2amt" stay. Quoted text is
  // left alone, and the escaped quote in 'it~'s amt' does not end it. A word before ".original" or
  // "[" is renamed, while one before ".other" or an opening parenthesis, even after a space, is
  // not.
  const Case cases[] = {
      {"sum(amt for crosstab)", "sum(total for crosstab)"},
      {"REG + ' ' + string(Qtr)", "region + ' ' + string(quarter)"},
      {"if(reg = 'reg', \"amt\", 'it~'s amt')", "if(region = 'reg', \"amt\", 'it~'s amt')"},
      {"amt.original - amt[-1]", "total.original - total[-1]"},
      {"amt.other + amtx + xamt + 2amt", "amt.other + amtx + xamt + 2amt"},
      {"reg (1) + qtr(2)", "reg (1) + qtr(2)"},  // function calls
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(gfModelRenameColumnWords(c.text, renames), c.renamed) << c.text;
}

TEST_F(ModelUtilitiesTest, SourceNamesRenameTheColumnsInCompiledTexts) {
  ReportObject* crosstab = compiled(reportSource("crosstab_declared_names.grf"));
  ASSERT_NE(crosstab, nullptr);
  const auto* definition = objectAs<CrosstabDefinition>(crosstab->foreground->firstObject);
  ASSERT_NE(definition, nullptr);
  // The text of the whole list is renamed in each place where the column occurs.
  EXPECT_STREQ(definition->values->text, "sum(total for crosstab), count(total for crosstab)");
  // Each list item keeps a text of its own, which must be renamed too; the space after the comma
  // stays part of it.
  EXPECT_STREQ(exprRootAs<ExprListRoot>(definition->values)->items[1]->text, " count(total for crosstab)");
  EXPECT_STREQ(definition->rows->text, "region");
  const auto* column = objectAs<ColumnObject>(crosstab->detail->firstObject);
  // The column word inside the expression is renamed, while the part before the tab and the quoted
  // 'North' are unchanged.
  EXPECT_STREQ(column->color->text, "0\tif(region = 'North', 255, 0)");
}

TEST_F(ModelUtilitiesTest, FileBlocks) {
  TemporaryDirectory directory;
  const std::string path = directory.file("block.bin");
  // The zero byte in the middle shows that the length, not a terminator, decides how much is
  // written and read.
  const char bytes[] = {'a', '\0', 'b', 'c'};
  EXPECT_EQ(gfModelWriteFileBlock(report, path.c_str(), bytes, sizeof bytes), 1);
  FileBlock* block = gfModelReadFileBlock(report, path.c_str());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->length, sizeof bytes);
  EXPECT_EQ(std::memcmp(block->bytes, bytes, sizeof bytes), 0);
  shPoolFree(report->heap, block);
  // Writing 0 bytes counts as success, yet reading the file back then gives null, the same answer
  // as for a missing file.
  EXPECT_EQ(gfModelWriteFileBlock(report, path.c_str(), bytes, 0), 1);
  EXPECT_EQ(gfModelReadFileBlock(report, path.c_str()), nullptr) << "an empty file";
  EXPECT_EQ(gfModelReadFileBlock(report, directory.file("missing").c_str()), nullptr);
  EXPECT_EQ(gfModelWriteFileBlock(report, directory.file("no/such/dir").c_str(), bytes, 1), 0);
  EXPECT_EQ(gfModelRemoveFile(report, path.c_str()), 0);
  // The first removal took the file away, so the second reports -1.
  EXPECT_EQ(gfModelRemoveFile(report, path.c_str()), -1);
}

TEST_F(ModelUtilitiesTest, TemporaryFileNames) {
  TemporarySettingsDirectory settings;
  char* name = gfModelTempFileName(report);
  ASSERT_NE(name, nullptr);
  const std::string text = name;
  EXPECT_NE(text.find("ZTGF"), std::string::npos);
  // Removal succeeds only for an existing file, which proves that asking for the name also created
  // it.
  EXPECT_EQ(gfModelRemoveFile(report, name), 0) << "the system made the file";
}

TEST_F(ModelUtilitiesTest, HelpOpensOnlyFilesThePolicyAllows) {
  TemporaryDirectory allowed;
  allowed.write("report.hlp", "");
  TemporaryDirectory elsewhere;
  elsewhere.write("other.hlp", "");
  // The policy now admits files below this directory; `elsewhere` is left out on purpose.
  untrustedAllowDirectory(allowed.path());
  clearHelpRequests();
  report->helpTopic = shStrDup(report->heap, "orders", 0);

  EXPECT_EQ(gfModelShowHelp(report, nullptr), 0) << "no help file";
  report->helpFile = shStrDup(report->heap, elsewhere.file("other.hlp").c_str(), 0);
  EXPECT_EQ(gfModelShowHelp(report, nullptr), 0) << "a file outside the allowed directories";
  // The path begins with the allowed directory but climbs out through "..", so comparing its
  // beginning alone would let it pass.
  report->helpFile = shStrDup(report->heap, (allowed.path() + "/../" + std::filesystem::path(elsewhere.path()).filename().string() + "/other.hlp").c_str(), 0);
  EXPECT_EQ(gfModelShowHelp(report, nullptr), 0) << "a way out of the allowed directory";
  // None of the three refused calls got as far as WinHelp.
  EXPECT_TRUE(helpRequests().empty());

  report->helpFile = shStrDup(report->heap, allowed.file("report.hlp").c_str(), 0);
  // Type 2 looks the topic up as a keyword; with no topic passed, "orders" is used.
  report->helpCommand = 2;
  EXPECT_NE(gfModelShowHelp(report, nullptr), 0);
  report->helpCommand = 1;
  gfModelShowHelp(report, "17");
  // Type 0 matches neither known help type, so the contents are shown and the topic is not used.
  report->helpCommand = 0;
  gfModelShowHelp(report, "ignored");
  const std::vector<HelpRequest>& requests = helpRequests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].command, HELP_KEY);
  EXPECT_EQ(requests[0].key, "orders") << "the report's default topic";
  EXPECT_EQ(requests[1].command, HELP_CONTEXT);
  EXPECT_EQ(requests[1].data, 17u);
  EXPECT_EQ(requests[2].command, HELP_CONTENTS);
  clearHelpRequests();
  untrustedClearDirectories();
}

TEST_F(ModelUtilitiesTest, NupCells) {
  auto* first = addObject<ColumnObject>(report->detail, KIND_COLUMN, "a1");
  first->columnId = 1;
  first->rowInDetail = 0;
  auto* second = addObject<ColumnObject>(report->detail, KIND_COLUMN, "a2");
  second->columnId = 1;
  second->rowInDetail = 1;
  auto* other = addObject<ColumnObject>(report->detail, KIND_COLUMN, "b1");
  other->columnId = 2;
  other->rowInDetail = 0;
  // Display index 0 is column 1 in the first row, 1 is column 2 in the first row, and 2 is column
  // 1 in the second row.
  ObjectRecord* display[] = {&first->head, &other->head, &second->head};
  report->table->displayColumns = display;
  report->table->displayColumnCount = 3;
  report->rowsPerDetail = 2;

  int32_t row = 0;
  int16_t column = 0;
  // Display index 2 has row in detail 1, so displayed row 4 becomes real row 4 + 1 = 5 and the
  // column becomes its id, 1.
  gfModelNupToRealCell(report, 4, 2, &row, &column);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(column, 1);
  gfModelNupToRealCell(report, 4, -1, &row, &column);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(column, -1);
  // The way back: 5 mod 2 is 1, the displayed row is 5 - 1 = 4, and the first entry with column 1
  // and row in detail 1 is index 2.
  EXPECT_EQ(gfModelRealToNupCell(report, 5, 1, &row, &column), 1);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(gfModelRealToNupCell(report, 5, 2, &row, &column), 0) << "column 2 shows only the first row";

  // With one row per detail both mappings hand row and column through, although the display array
  // is still set.
  report->rowsPerDetail = 1;
  gfModelNupToRealCell(report, 4, 2, &row, &column);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(gfModelRealToNupCell(report, 7, 1, &row, &column), 1);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(column, 1);
  // The array is a local variable, so the table must not keep its address.
  report->table->displayColumns = nullptr;
  report->table->displayColumnCount = 0;
}

TEST(ControlCodesTest, EachFamilyTakesItsCanonicalCode) {
  struct Case {
    std::string in;
    std::string out;
    int changed;
  };
  // Each case gives the input, the expected text and the return value. The string literals are
  // split after "\x1a" because the letters "A" and "b" are hex digits and would otherwise be read
  // as part of the escape. The last case has a 23 without a 24 after it and stays as it is.
  const Case cases[] = {
      {"\x01\x03\x04", "\x02\x02\x02", 1},
      {"\x05\x07\x08", "\x06\x06\x06", 1},
      {"a\tb", "a\nb", 1},
      {"\x0b\x0d\x0e\x0f\x11", "\x0c\x0c\x0c\x10\x12", 1},
      {"\x13\x14\x15\x16", "    ", 1},
      {"\x17\x01\x05\x18\x01", "\x17\x01\x05\x18\x02", 1},  // unchanged from 23 up to 24
      {"\x1a" "A" "b", "\x1a\x06" "b", 0},               // the character after 26 becomes 6, uncounted
      {"plain\x02\x06\x0a", "plain\x02\x06\x0a", 0},
      {"\x17 open", "\x17 open", 0},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    // The text is rewritten in place, and each code is replaced by one character, so the string
    // keeps its length.
    EXPECT_EQ(gfModelNormalizeControlCodes(text.data()), c.changed);
    EXPECT_EQ(text, c.out);
  }
}

}  // namespace
