// Tests of the text painters through a recording DC and on pixels: the
// definition view, query mode and its sort row, the selection of n-up rows,
// timestamps, drop-down cells, the line rule and group-box captions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "data/row_records.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/color_values.h"
#include "platform/user/paint/system_metrics.h"
#include "render/painters/drop_down_cell.h"
#include "render/painters/group_box_layout.h"
#include "render/painters/painters.h"
#include "render/painters/tests/painter_fixture.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Builds small reports from source text, paints single objects and checks what reached the device.
// Apart from the timestamp test's own table, the reports start from kTable, whose three rows hold
// a city in column 1 and a pop in column 2, followed by the object lines a test adds. Some checks
// read the calls a RecordingDC kept, others look at pixels on a RasterDC, and two call the layout
// or drop-down rule directly. Flags, zoom and row values stay on a report between paints, so loops
// that vary them build a new report for each case or set the value again.
const std::string kTable =
    "detail(height=40)\r\n"
    "table(column=(type=char(20) name=city dbname=\"places.city\") column=(type=long name=pop dbname=\"places.pop\")\r\n"
    "  retrieve=\"select city, pop from places\")\r\n"
    "data(\"(Oslo\", 700000, \"Bergen\", 285000, null, 1)\r\n";

// The id picks the table column the cell shows, 1 for the city and 2 for the pop. An empty name
// leaves the name attribute out altogether. The colour 255 is pure red, which the colour checks
// and redInk() look for, so a change here moves their expected values too.
std::string cell(const std::string& name, int id, const std::string& extra = "") {
  return "column(" + (name.empty() ? std::string() : "name=" + name + " ") + "band=detail id=" + std::to_string(id) +
         " x=\"10\" y=\"5\" width=\"200\" height=\"20\" color=\"255\"" + kTestFont + " " + extra + ")\r\n";
}

const std::string kCompute = "compute(name=twice band=detail x=\"10\" y=\"25\" width=\"200\" height=\"20\" "
                             "expression=\"pop * 2\"" + kTestFont + ")\r\n";

using TextPainters = PainterTest;

// The texts the painter drew for rows 0 ... rows - 1 of the detail band.
std::vector<std::string> drawnTexts(ReportObject* r, ObjectRecord* object, int rows,
                                    void (*painter)(ReportObject*, PaintContext*, ObjectRecord*)) {
  std::vector<std::string> texts;
  for (int row = 0; row < rows; ++row) {
    // A new recording and paint context for each row keep one row's texts and selected colours out
    // of the next.
    RecordingDC recording;
    PaintContext pc = gfPaintNewContext(recording.dc());
    pc.band = r->detail;
    pc.measureDC = recording.measure();
    // The painters take no row argument; they read it from evalRow, which therefore has to be set
    // before the call and stays at the last row afterwards.
    r->evalRow = row;
    painter(r, &pc, object);
    std::string drawn;
    // The pieces are joined, so the result does not depend on how many output calls the painter
    // used for one cell.
    for (const RecordedText& text : recording.texts()) drawn += text.text;
    texts.push_back(drawn);
  }
  return texts;
}

TEST_F(TextPainters, TheDefinitionViewShowsNamesAndSources) {
  ReportObject* r = report(kTable + cell("city_c", 1) + cell("", 2) + kCompute);
  ASSERT_NE(r, nullptr);
  // The flag is set on the loaded report, so the same objects can be painted in both views.
  r->stateFlags |= STATE_SHOW_DEFINITION;
  ObjectRecord* unnamed = object(r, "city_c")->next;
  ASSERT_NE(unnamed, nullptr);
  // Clearing the pointer makes certain that there is no name to show, whatever the loader put
  // there for a cell without one.
  unnamed->name = nullptr;
  EXPECT_EQ(drawnTexts(r, object(r, "city_c"), 1, gfPaintColumnObject)[0], "city_c");
  EXPECT_EQ(drawnTexts(r, unnamed, 1, gfPaintColumnObject)[0], "places.pop") << "no name: the dbname";
  EXPECT_EQ(drawnTexts(r, object(r, "twice"), 1, gfPaintComputeObject)[0], "pop * 2");

  // With the flag cleared, the same objects show data again: row 0 has pop 700000, so the compute
  // gives 1400000. This also proves that the painters read the flag at each paint.
  r->stateFlags &= ~STATE_SHOW_DEFINITION;
  EXPECT_EQ(drawnTexts(r, object(r, "twice"), 1, gfPaintComputeObject)[0], "1400000");
  EXPECT_EQ(drawnTexts(r, unnamed, 1, gfPaintColumnObject)[0], "700000");
}

TEST_F(TextPainters, QueryModeShowsCriteriaAndBlanksAParenthesisOnlyInTheSortRow) {
  ReportObject* r = report(kTable + cell("city_c", 1));
  ASSERT_NE(r, nullptr);
  r->stateFlags |= STATE_QUERY_MODE;
  struct Case {
    bool querySort;
    // One text for each of the three rows. The third city is null and shows as an empty text in
    // both cases, so only the first row tells the cases apart.
    std::vector<std::string> expected;
  } cases[] = {
      {false, {"(Oslo", "Bergen", ""}},
      {true, {"", "Bergen", ""}},  // the sort row's "(" cell shows a blank
  };
  for (const Case& c : cases) {
    // Both cases share one report, so the flag is set or cleared explicitly instead of relying on
    // what the previous case left.
    if (c.querySort) r->modeFlags |= MODE_QUERY_SORT;
    else r->modeFlags &= ~MODE_QUERY_SORT;
    EXPECT_EQ(drawnTexts(r, object(r, "city_c"), 3, gfPaintColumnObject), c.expected) << c.querySort;
  }
}

// The colour of the last SetBkColor or SetTextColor record, -1 when none.
int32_t lastColour(RecordingDC& recording, uint16_t function) {
  const std::vector<RecordedCall> calls = recording.calls(function);
  if (calls.empty()) return -1;
  const auto& words = calls.back().words;
  // The record holds the colour as two 16-bit words, the low one first: words 255 and 0 give 255,
  // red. Going through uint16_t keeps a word with its top bit set from spreading ones over the
  // other half. An RGB colour has a zero top byte, so it cannot be mistaken for the -1 of an empty
  // recording.
  return static_cast<int32_t>((static_cast<uint16_t>(words[0]) | (static_cast<uint32_t>(static_cast<uint16_t>(words[1])) << 16)));
}

// The last background mode set, -1 when none.
int lastMode(RecordingDC& recording) {
  const std::vector<RecordedCall> calls = recording.calls(0x0102);
  return calls.empty() ? -1 : calls.back().words[0];
}

// Two rules are crossed here. More than one row per detail gives a selected cell the highlight
// background, printing or not, while the highlight text colour depends on printing alone: on paper
// the cell keeps its own 255. The cell is made transparent, so a background colour or fill can
// only come from the selection.
TEST_F(TextPainters, SelectedNUpCellsTakeTheHighlightBackgroundAlsoWhenPrinting) {
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  struct Case {
    int32_t rowsPerDetail;
    bool printing;
    int32_t background;  // -1: the cell's own (none set here)
    int32_t text;
  } cases[] = {
      {2, true, static_cast<int32_t>(highlight), 255},
      {2, false, static_cast<int32_t>(highlight), static_cast<int32_t>(highlightText)},
      {1, false, -1, static_cast<int32_t>(highlightText)},
      {1, true, -1, 255},
  };
  for (const Case& c : cases) {
    // Printing state and selection are never undone in the loop, so each case needs its own
    // report.
    ReportObject* r = report(kTable + cell("city_c", 1, "background.mode=\"1\""));
    ASSERT_NE(r, nullptr);
    r->rowsPerDetail = c.rowsPerDetail;
    if (c.printing) r->stateFlags |= STATE_PRINTING;
    select(r, 0);
    RecordingDC recording;
    PaintContext pc = context(r, recording.dc(), recording.measure());
    gfPaintColumnObject(r, &pc, object(r, "city_c"));
    const std::string label = std::to_string(c.rowsPerDetail) + (c.printing ? " printing" : " screen");
    if (c.background >= 0) {
      EXPECT_EQ(lastColour(recording, 0x0201), c.background) << label;
      ASSERT_FALSE(recording.calls(0x061D).empty()) << label << ": the cell is filled";
    } else {
      // Without the highlight background the cell must stay transparent, which takes both checks:
      // the mode left on the DC and the absence of a fill.
      EXPECT_EQ(lastMode(recording), TRANSPARENT) << label;
      EXPECT_TRUE(recording.calls(0x061D).empty()) << label << ": no fill under a transparent cell";
    }
    EXPECT_EQ(lastColour(recording, 0x0209), c.text) << label;
  }
}

TEST_F(TextPainters, ATimestampShowsItsBytesAndNeverReadsPastTheRecord) {
  ReportObject* r = report(
      "detail(height=40)\r\ntable(column=(type=timestamp name=stamp dbname=\"t.stamp\") retrieve=\"select stamp from t\")\r\n"
      "data(null, null)\r\n" + cell("stamp_c", 1));
  ASSERT_NE(r, nullptr);
  // A full record, with no NUL inside it, followed by bytes that are not its.
  auto* bytes = static_cast<char*>(shPoolAlloc(r->heap, 48, r->allocTag));
  // The 16 bytes after the 32-byte value are filled with 'Z' and no NUL, so a painter that looked
  // for the end of a string would show them and fail the comparison below.
  std::memset(bytes, 'Z', 48);
  for (int i = 0; i < 32; ++i) bytes[i] = static_cast<char>('A' + i % 26);
  auto* shortStamp = static_cast<char*>(shPoolAlloc(r->heap, 32, r->allocTag));
  // The 18 characters of the short value leave 14 zero bytes up to 32. They must end the text and
  // not be drawn as part of it.
  std::memset(shortStamp, 0, 32);
  std::strcpy(shortStamp, "0x00000000000007D1");
  // The slots are overwritten after loading, because the data line can only give nulls here. Both
  // blocks come from the report's own heap, and the test does not free them.
  rowSlot(r->table->primary.rows[0], 1) = bytes;
  rowSlot(r->table->primary.rows[1], 1) = shortStamp;
  const std::vector<std::string> texts = drawnTexts(r, object(r, "stamp_c"), 2, gfPaintColumnObject);
  EXPECT_EQ(texts[0], std::string(bytes, 32));
  EXPECT_EQ(texts[1], "0x00000000000007D1");
}

TEST_F(TextPainters, ADropDownColumnShowsItsArrowOnlyWhereItsConditionsHold) {
  // The second case is the one where everything holds. Each case after it changes exactly one
  // member of that state, so a failure points at the condition concerned. The first case turns all
  // the other conditions against the arrow, to show that use-as-border overrides them.
  struct Case {
    DropDownCellState state;
    bool shown;
  } cases[] = {
      {{true, true, false, false, false, true, GF_NO_TAB_STOP}, true},  // use-as-border: always
      {{false, false, true, true, true, false, 10}, true},                    // the focused current cell
      {{false, true, true, true, true, false, 10}, false},                    // print preview
      {{false, false, false, true, true, false, 10}, false},                  // another column's slot
      {{false, false, true, false, true, false, 10}, false},                  // another row
      {{false, false, true, true, false, false, 10}, false},                  // no focus
      {{false, false, true, true, true, true, 10}, false},                    // protected
      {{false, false, true, true, true, false, GF_NO_TAB_STOP}, false},  // outside the tab order
  };
  int index = 0;
  for (const Case& c : cases) EXPECT_EQ(gfPaintDropDownCellActive(c.state), c.shown) << "case " << index++;

  // The same rule seen through the column painter. The test gives the report no focus or current
  // cell, so the arrow can come only from use-as-border.
  for (const bool useAsBorder : {true, false}) {
    ReportObject* r = report(kTable + cell("city_c", 1, std::string("ddlb.limit=0 ddlb.useasborder=") +
                                                        (useAsBorder ? "yes" : "no")));
    ASSERT_NE(r, nullptr);
    RecordingDC recording;
    PaintContext pc = context(r, recording.dc(), recording.measure());
    gfPaintColumnObject(r, &pc, object(r, "city_c"));
    EXPECT_EQ(recording.calls(0x0324).size(), useAsBorder ? 1u : 0u) << "the arrow, use-as-border " << useAsBorder;
    std::string drawn;
    for (const RecordedText& text : recording.texts()) drawn += text.text;
    EXPECT_EQ(drawn, "(Oslo") << "the value shows either way";
  }
}

// The layout is checked as plain arithmetic on a box from x 10 to 210. Left to right, the caption
// starts at 10 + 8 = 18 and ends at 18 + 40 + 2 = 60. Right to left, it ends at 210 - 8 = 202 and
// starts at 202 - 42 = 160. The text lies one pixel inside the caption at 100% and two at 150%.
// With no caption text, the rectangle spans the box and has no height.
TEST_F(TextPainters, GroupBoxCaptionsSitAtTheStartOfTheTopLineInEitherDirection) {
  ReportObject* r = report(kTable);
  ASSERT_NE(r, nullptr);
  const RECT box{10, 10, 210, 110};
  struct Case {
    bool rightToLeft;
    GroupBoxCaption caption;
    int16_t zoom;
    RECT expectedCaption;
    RECT expectedText;
  } cases[] = {
      // W = 8, G = 2: the caption is 40 + 2 wide, 8 in from its end.
      {false, {40, 20, 10, false, true}, 100, {18, 10, 60, 30}, {19, 10, 59, 30}},
      {true, {40, 20, 10, false, true}, 100, {160, 10, 202, 30}, {161, 10, 201, 30}},
      // An ampersand is not shown: one average character less.
      {false, {40, 20, 10, true, true}, 100, {18, 10, 50, 30}, {19, 10, 49, 30}},
      // At 150% W = 12, G = 3, and half a character more.
      {false, {40, 20, 10, false, true}, 150, {22, 10, 70, 30}, {24, 10, 68, 30}},
      // A caption wider than the box ends at the box.
      {true, {400, 20, 10, false, true}, 100, {10, 10, 202, 30}, {11, 10, 201, 30}},
      {false, {0, 0, 0, false, false}, 100, {10, 10, 210, 10}, {11, 10, 209, 10}},
  };
  for (const Case& c : cases) {
    // The layout takes its scale from the report and not from an argument: at 150% the caption
    // starts at 10 + 12 = 22 and is 40 + 3 + 5 = 48 wide, so it ends at 70.
    r->zoom = c.zoom;
    const GroupBoxRects rects = gfPaintGroupBoxRects(r, 2, box, c.caption, c.rightToLeft);
    const std::string label = std::string(c.rightToLeft ? "rtl " : "ltr ") + std::to_string(c.caption.cx);
    EXPECT_EQ(rects.caption.left, c.expectedCaption.left) << label;
    EXPECT_EQ(rects.caption.right, c.expectedCaption.right) << label;
    EXPECT_EQ(rects.caption.top, c.expectedCaption.top) << label;
    EXPECT_EQ(rects.caption.bottom, c.expectedCaption.bottom) << label;
    EXPECT_EQ(rects.text.left, c.expectedText.left) << label;
    EXPECT_EQ(rects.text.right, c.expectedText.right) << label;
  }
  r->zoom = 100;
  const GroupBoxRects rects = gfPaintGroupBoxRects(r, 2, box, {40, 20, 10, false, true}, false);
  // The frame runs through the caption's middle (y 20), one box pixel outside.
  EXPECT_EQ(rects.frame.top, 19);
  // The box itself starts at x 10 and ends at y 110, so a frame one pixel outside lies at 9 and
  // 111.
  EXPECT_EQ(rects.frame.left, 9);
  EXPECT_EQ(rects.frame.bottom, 111);
  // The inner area starts just below the frame's top line at 19, not at the caption's top at 10.
  EXPECT_EQ(rects.clear.top, 20);
  EXPECT_EQ(rects.visible.top, 10) << "the caption's top counts for the update test";
}

TEST_F(TextPainters, ARightToLeftGroupBoxDrawsItsCaptionAtTheRightEnd) {
  for (const bool rightToLeft : {false, true}) {
    ReportObject* r = report(kTable + "groupbox(name=box band=detail x=\"10\" y=\"5\" width=\"200\" height=\"30\" border=\"2\" "
                             "text=\"ab\"" + kTestFont + (rightToLeft ? " righttoleft=1" : "") + ")\r\n");
    ASSERT_NE(r, nullptr);
    RasterDC raster(240, 60);
    SetBkMode(raster.dc(), TRANSPARENT);
    PaintContext pc = context(r, raster.dc());
    gfPaintGroupBoxObject(r, &pc, object(r, "box"));
    // Rows 6 to 14 hold the caption's ink only (the frame's top line runs at y 15).
    const int left = raster.inkLeft(6, 14);
    const int right = raster.inkRight(6, 14);
    if (rightToLeft) {
      // The two characters take 20 pixels and the gap 2, so a caption ending at 202 starts at 180.
      EXPECT_GE(left, 180) << "caption at the right end";
      EXPECT_LE(right, 202);
    } else {
      // The mirror of the other case: the box starts at 10 and the caption 8 further in.
      EXPECT_GE(left, 18) << "caption at the left end";
      EXPECT_LE(right, 50);
    }
  }
}

// The extent of the red ink on a raster: left, top, right, bottom (-1 none).
RECT redInk(const RasterDC& raster, int width, int height) {
  RECT ink{-1, -1, -1, -1};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Only exact red counts, so black frames, the background and any blended edge pixels are
      // ignored. The painted object must have the colour 255.
      if (raster.pixel(x, y) != RGB(255, 0, 0)) continue;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      if (ink.top < 0) ink.top = y;
      ink.right = std::max<LONG>(ink.right, x);
      // Rows are scanned downwards, so the last row with ink is the bottom. All four edges are
      // inclusive.
      ink.bottom = y;
    }
  }
  return ink;
}

// The text is 20 high in a rectangle of 26, so centring moves it down by (26 - 20) / 2 = 3.
// Character cells are 10 wide, which lets the right edge of the ink tell whether the ampersand was
// drawn: "ab c" ends before x 50, "a&b c" after it.
TEST_F(TextPainters, ALowTextIsOneLineCentredOnlyOnPaperAndShowsItsMnemonic) {
  const std::string low = "text(name=low band=detail x=\"10\" y=\"5\" width=\"200\" height=\"26\" text=\"a&b c\" "
                          "color=\"255\" background.mode=\"1\"" + kTestFont + ")\r\n";
  RECT screen{}, paper{};
  for (const bool printing : {false, true}) {
    ReportObject* r = report(kTable + low);
    ASSERT_NE(r, nullptr);
    if (printing) r->stateFlags |= STATE_PRINTING;
    RasterDC raster(240, 60);
    PaintContext pc = context(r, raster.dc());
    gfPaintTextObject(r, &pc, object(r, "low"));
    (printing ? paper : screen) = redInk(raster, 240, 60);
  }
  // This has to come first: with no ink at all the edges are -1, and the upper limits below would
  // pass on an empty raster.
  ASSERT_GE(screen.top, 0);
  EXPECT_LE(screen.bottom, 5 + 20) << "one line";
  EXPECT_EQ(paper.top - screen.top, 3) << "centred in 26 on paper only";
  EXPECT_LT(screen.right, 10 + 40) << "the ampersand takes no cell: four cells drawn";

  ReportObject* r = report(kTable + cell("city_c", 1, "background.mode=\"1\""));
  ASSERT_NE(r, nullptr);
  // The same string now arrives as row data instead of as a text attribute, so the difference in
  // width comes from the painter's handling of the ampersand.
  rowSlot(r->table->primary.rows[0], 1) = const_cast<char*>("a&b c");
  RasterDC raster(240, 60);
  PaintContext pc = context(r, raster.dc());
  gfPaintColumnObject(r, &pc, object(r, "city_c"));
  EXPECT_GE(redInk(raster, 240, 60).right, 10 + 40) << "a column shows the ampersand: five cells";
}

}  // namespace

// A number too wide for its cell shows '#' marks across the cell instead of
// a cut-off part of its digits; a text is drawn as it is and cut by the cell.
TEST_F(TextPainters, ANumberTooWideForItsCellShowsHashMarks) {
  // Like cell(), but with a width of its own, since the width is what this test varies.
  auto narrow = [](const std::string& name, int id, int width) {
    return "column(name=" + name + " band=detail id=" + std::to_string(id) + " x=\"10\" y=\"5\" width=\"" +
           std::to_string(width) + "\" height=\"20\"" + kTestFont + ")\r\n";
  };
  const std::string compute = "compute(name=twice band=detail x=\"10\" y=\"25\" width=\"65\" height=\"20\" "
                              "expression=\"pop * 2\"" + kTestFont + ")\r\n";
  // At 10 pixels a character, six digits need 60: they fit a 60 wide cell exactly and become four
  // marks in one of 40. The compute is 65 wide, so 1400000 with its 70 pixels turns into six marks
  // while 570000 still fits.
  ReportObject* r = report(kTable + narrow("pop40", 2, 40) + narrow("pop60", 2, 60) + narrow("city40", 1, 40) + compute);
  ASSERT_NE(r, nullptr);
  struct Case {
    const char* object;
    void (*painter)(ReportObject*, PaintContext*, ObjectRecord*);
    const char* first;   // 700000, "(Oslo"
    const char* second;  // 285000, "Bergen"
  } cases[] = {
      {"pop40", gfPaintColumnObject, "####", "####"},
      {"pop60", gfPaintColumnObject, "700000", "285000"},
      {"city40", gfPaintColumnObject, "(Oslo", "Bergen"},
      {"twice", gfPaintComputeObject, "######", "570000"},
  };
  for (const Case& each : cases) {
    // Row 1 is checked as well, so that the compute shows both outcomes with one width: the choice
    // is made for each value, not for each object.
    const std::vector<std::string> texts = drawnTexts(r, object(r, each.object), 2, each.painter);
    EXPECT_EQ(texts[0], each.first) << each.object;
    EXPECT_EQ(texts[1], each.second) << each.object;
  }
}
