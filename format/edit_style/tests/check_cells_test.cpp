// Check-box and radio-button cells on compiled reports: value cycling and
// button picks through a watched edit acceptance, the guards of clicks,
// label rectangles, and drawing as lines and ellipses on metafiles and
// printers and as the check-box pictures on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composite/code_table.h"
#include "format/edit_style/check_cells.h"
#include "format/edit_style/check_clicks.h"
#include "format/edit_style/check_values.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/gdi/metafile_record.h"
#include "render/paint_context.h"
#include "render/painters/tests/painter_fixture.h"
#include "render/tests/raster_fixture.h"
#include "runtime/images/check_boxes.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Tests check-box and radio-button cells on small reports compiled from source text. The rows here
// hold Y/a, N/e, null/null and y/c, and the expected results below depend on that order. The click
// tests make one cell current, click it and compare the texts that reach the replaced acceptance
// hook, collected in `accepted`. The drawing tests paint a cell into a recording or raster DC,
// then count the recorded calls or compare pixels. The plain value and grid tests need no report.
const std::string kCells =
    "detail(height=100)\r\n"
    "table(column=(type=char(4) name=flag dbname=\"t.flag\") column=(type=char(4) name=pick dbname=\"t.pick\"\r\n"
    "  values=\"A~ta/B~tb/C~tc/D~td/E~te\")\r\n"
    "  retrieve=\"select flag, pick from t\")\r\n"
    "data(\"Y\", \"a\", \"N\", \"e\", null, null, \"y\", \"c\")\r\n";

// `style` is spliced in after the fixed check-box options and before the font, so a test can add
// options such as scale or 3d without repeating the column.
std::string checkColumn(const std::string& style) {
  return "column(name=flag_c band=detail id=1 x=\"10\" y=\"5\" width=\"200\" height=\"20\" color=\"0\" "
         "background.mode=\"0\" background.color=\"16777215\" checkbox.text=\"Paid\" checkbox.on=\"Y\" "
         "checkbox.off=\"N\" " + style + kTestFont + ")\r\n";
}

std::string radioColumn(const std::string& style = "") {
  return "column(name=pick_c band=detail id=2 x=\"10\" y=\"30\" width=\"200\" height=\"60\" color=\"0\" "
         "background.mode=\"0\" background.color=\"16777215\" radiobuttons.columns=2 " + style + kTestFont + ")\r\n";
}

// Both rectangles repeat the position and size written in the column sources as left, top, right,
// bottom: x 10 plus width 200 gives 210, y 30 plus height 60 gives 90. Change them together with
// the sources.
constexpr RECT kCheckCell{10, 5, 210, 25};
constexpr RECT kRadioCell{10, 30, 210, 90};

std::vector<std::string> accepted;

// Stands in for the real acceptance: it notes the text and stores nothing, so a cell keeps its
// value however often it is clicked. The text arrives allocated from the report's heap and is the
// hook's to free.
int16_t watchAccept(ReportObject* report, char* text) {
  accepted.emplace_back(text != nullptr ? text : "(none)");
  shPoolFree(report->heap, text);
  return 1;
}

// Swaps the global acceptance hook for the duration of one test and gives reports a current cell
// without a control window.
class EditStyleCells : public PainterTest {
 protected:
  void SetUp() override {
    accepted.clear();
    gEditStyleAccept = watchAccept;
  }
  // The reports point at the fixture's own `display_`, so that address is taken out of each of
  // them before the fixture goes away. A report listed twice is simply cleared twice.
  void TearDown() override {
    for (ReportObject* r : current_) {
      r->table->displayColumns = nullptr;
      r->table->displayColumnCount = 0;
    }
    gEditStyleAccept = defaultAccept_;
  }

  // Makes (row, `column`) the report's current cell.
  void makeCurrent(ReportObject* r, ObjectRecord* column, int32_t row) {
    // The display list has this single column, so index 0 is right wherever the column stands in
    // the report. `display_` is shared: a later call changes the current column of each report
    // made current before.
    display_ = column;
    r->table->displayColumns = &display_;
    r->table->displayColumnCount = 1;
    r->table->currentColumn = 0;
    r->table->currentRow = row;
    current_.push_back(r);
  }

 private:
  // Read while the fixture is constructed, before SetUp replaces the hook, so it holds the value
  // to put back.
  EditStyleAccept defaultAccept_ = gEditStyleAccept;
  ObjectRecord* display_ = nullptr;
  std::vector<ReportObject*> current_;
};

// The cycle is on, off, then the third value if there is one, then on again. A text that matches
// none of the values, such as \"null!\" or \"x\", leads to the on value. Case is ignored here, so
// \"y\" counts as on and yields \"N\".
TEST(CheckValues, ClicksCycleThroughTheStylesValuesIgnoringCase) {
  char on[] = "Y", off[] = "N", other[] = "?";
  const EditStyleCheckBox twoState{nullptr, on, off, nullptr};
  const EditStyleCheckBox threeState{nullptr, on, off, other};
  struct Case {
    const EditStyleCheckBox* style;
    const char* text;
    const char* next;
  };
  const Case cases[] = {
      {&twoState, "Y", "N"},   {&twoState, "N", "Y"},   {&twoState, "y", "N"},        {&twoState, "null!", "Y"},
      {&threeState, "Y", "N"}, {&threeState, "N", "?"}, {&threeState, "?", "Y"},      {&threeState, "x", "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(gfCheckNextValue(c.style, c.text), c.next);
  }
  const EditStyleCheckBox onOnly{nullptr, on, nullptr, nullptr};
  EXPECT_STREQ(gfCheckNextValue(&onOnly, "Y"), "") << "an undefined off value is no text";
}

// Unlike a click, drawing tells \"y\" from \"Y\": such a cell is drawn as off, although a click on
// it hands on \"N\" as if it were on. A text that matches nothing is drawn as off when the style
// has an off value.
TEST(CheckValues, DrawingComparesWithExactCase) {
  char on[] = "Y", off[] = "N", other[] = "?";
  const EditStyleCheckBox threeState{nullptr, on, off, other};
  EXPECT_EQ(gfCheckStateOf(&threeState, "Y"), CHECK_ON);
  EXPECT_EQ(gfCheckStateOf(&threeState, "y"), CHECK_OFF);
  EXPECT_EQ(gfCheckStateOf(&threeState, "?"), CHECK_OTHER);
  EXPECT_EQ(gfCheckStateOf(&threeState, "null!"), CHECK_OFF);
  const EditStyleCheckBox onOnly{nullptr, on, nullptr, nullptr};
  EXPECT_EQ(gfCheckStateOf(&onOnly, "x"), CHECK_ON) << "without an off value other texts count as on";
}

// Five entries in two columns need three rows, 5 / 2 rounded up, so the 200 by 60 cell splits into
// slots of 100 by 20. Indexes run down a column first: index 2 is the bottom of the left column,
// at 30 + 2 * 20 = 70, and index 3 starts the right column at 10 + 100 = 110.
TEST(RadioGrid, FiveEntriesInTwoColumnsFillThreeRowsColumnWise) {
  CodeTableEntry entries[5]{};
  CodeTableEntry* pointers[5] = {&entries[0], &entries[1], &entries[2], &entries[3], &entries[4]};
  const CodeTable table{5, 5, nullptr, nullptr, pointers};
  RadioGrid grid{};
  ASSERT_TRUE(gfRadioGridOf(&table, 2, kRadioCell, &grid));
  EXPECT_EQ(grid.rows, 3);
  EXPECT_EQ(grid.slotWidth, 100);
  EXPECT_EQ(grid.slotHeight, 20);
  const RECT third = gfRadioSlotRect(grid, kRadioCell, 2);
  const RECT fourth = gfRadioSlotRect(grid, kRadioCell, 3);
  EXPECT_EQ(third.left, 10);
  EXPECT_EQ(third.top, 70);
  EXPECT_EQ(fourth.left, 110);
  EXPECT_EQ(fourth.top, 30);

  struct Pick {
    int current, x, y, picked;
  };
  // A current index of 5, equal to the entry count, means that no button is selected; both keys
  // then pick the first one. At either end the keys stay where they are. A point is turned into a
  // slot: (120, 55) lies in column 1, row (55 - 30) / 20 = 1, which is index 1 * 3 + 1 = 4.
  const Pick picks[] = {
      {0, RADIO_PREVIOUS, RADIO_PREVIOUS, 0}, {3, RADIO_PREVIOUS, RADIO_PREVIOUS, 2},
      {5, RADIO_PREVIOUS, RADIO_PREVIOUS, 0}, {5, RADIO_NEXT, RADIO_NEXT, 0},
      {4, RADIO_NEXT, RADIO_NEXT, 4},         {1, RADIO_NEXT, RADIO_NEXT, 2},
      {0, RADIO_INDEX, 3, 3},                 {0, 120, 55, 4},
      {0, 15, 89, 2},
  };
  for (const Pick& p : picks) {
    SCOPED_TRACE(testing::Message() << p.current << " " << p.x << "," << p.y);
    EXPECT_EQ(gfRadioPickedIndex(grid, kRadioCell, p.current, p.x, p.y), p.picked);
  }
  EXPECT_FALSE(gfRadioGridOf(&table, 0, kRadioCell, &grid)) << "no columns";
  // Two pixels shared by three rows leave a slot height of 0 in whole pixels, so there is no grid
  // to hit or draw.
  EXPECT_FALSE(gfRadioGridOf(&table, 2, {0, 0, 200, 2}, &grid)) << "slots of no height";
  const CodeTable single{1, 1, nullptr, nullptr, pointers};
  EXPECT_FALSE(gfRadioGridOf(&single, 1, kRadioCell, &grid)) << "fewer than two entries";
}

// Rows 0 to 3 hold Y, N, null and y, so one click on each hands on N, Y, Y and N. The second half
// tries the guards one at a time.
TEST_F(EditStyleCells, CheckBoxClicksHandOnTheNextValue) {
  ReportObject* r = report(kCells + checkColumn(""));
  ASSERT_NE(r, nullptr);
  ObjectRecord* flag = object(r, "flag_c");
  for (int32_t row : {0, 1, 2, 3}) {
    makeCurrent(r, flag, row);
    EXPECT_EQ(gfEditStyleCheckboxClick(r, flag, &kCheckCell, {50, 10}), 1);
  }
  EXPECT_EQ(accepted, (std::vector<std::string>{"N", "Y", "Y", "N"})) << "Y, N, null and y";

  accepted.clear();
  // Of the five clicks that follow, only the key press gets through, which is why a single \"N\"
  // is expected at the end. Each state flag is cleared before the next guard is tried, so that
  // every refusal has one cause.
  makeCurrent(r, flag, 0);
  EXPECT_EQ(gfEditStyleCheckboxClick(r, flag, &kCheckCell, {5, 10}), 0) << "outside the cell";
  EXPECT_EQ(gfEditStyleCheckboxClick(r, flag, &kCheckCell, {-1, -1}), 1) << "a key";
  r->stateFlags |= STATE_READONLY;
  EXPECT_EQ(gfEditStyleCheckboxClick(r, flag, &kCheckCell, {-1, -1}), 0);
  r->stateFlags &= ~STATE_READONLY;
  r->stateFlags |= STATE_PRINT_PREVIEW;
  EXPECT_EQ(gfEditStyleCheckboxClick(r, flag, &kCheckCell, {50, 10}), 0);
  r->stateFlags &= ~STATE_PRINT_PREVIEW;
  r->table->currentColumn = -1;
  EXPECT_EQ(gfEditStyleCheckboxClick(r, flag, &kCheckCell, {50, 10}), 0) << "no current column";
  EXPECT_EQ(accepted, (std::vector<std::string>{"N"}));
}

// A pick that lands on the button already selected returns 0 and hands nothing on, which is how
// the keys behave at both ends.
TEST_F(EditStyleCells, RadioClicksAndKeysChooseAnotherButton) {
  ReportObject* r = report(kCells + radioColumn());
  ASSERT_NE(r, nullptr);
  ObjectRecord* pick = object(r, "pick_c");
  // The hook stores nothing, so \"a\" stays selected through all the picks on this row: the next
  // button gives b, index 3 gives d and the point (120, 55) gives e at index 4.
  makeCurrent(r, pick, 0);  // "a", the first button
  EXPECT_EQ(gfDrawCheckCellActivate(r, pick, &kRadioCell, RADIO_PREVIOUS, RADIO_PREVIOUS), 0);
  EXPECT_EQ(gfDrawCheckCellActivate(r, pick, &kRadioCell, RADIO_NEXT, RADIO_NEXT), 1);
  EXPECT_EQ(gfDrawCheckCellActivate(r, pick, &kRadioCell, RADIO_INDEX, 3), 1);
  EXPECT_EQ(gfDrawCheckCellActivate(r, pick, &kRadioCell, 120, 55), 1);
  EXPECT_EQ(gfDrawCheckCellActivate(r, pick, &kRadioCell, RADIO_INDEX, 5), 0) << "past the last button";
  makeCurrent(r, pick, 1);  // "e", the last button
  EXPECT_EQ(gfDrawCheckCellActivate(r, pick, &kRadioCell, RADIO_NEXT, RADIO_NEXT), 0);
  makeCurrent(r, pick, 2);  // null: none selected
  EXPECT_EQ(gfDrawCheckCellActivate(r, pick, &kRadioCell, RADIO_NEXT, RADIO_NEXT), 1);
  r->stateFlags |= STATE_PRINT_PREVIEW;
  EXPECT_EQ(gfDrawCheckCellActivate(r, pick, &kRadioCell, RADIO_INDEX, 1), 0);
  // Preview is taken off in the same step that sets read-only, so the refusal below comes from
  // read-only alone.
  r->stateFlags = (r->stateFlags & ~STATE_PRINT_PREVIEW) | STATE_READONLY;
  EXPECT_EQ(gfDrawCheckCellActivate(r, pick, &kRadioCell, RADIO_INDEX, 1), 0);
  EXPECT_EQ(accepted, (std::vector<std::string>{"b", "d", "e", "a"}));
}

TEST_F(EditStyleCells, LabelRectanglesFollowLeftTextAndRightToLeft) {
  ReportObject* r = report(kCells + checkColumn("") + radioColumn());
  ASSERT_NE(r, nullptr);
  ObjectRecord* flag = object(r, "flag_c");
  auto* column = objectAs<ColumnObject>(flag);
  struct Case {
    bool leftText, rightToLeft;
    RECT label;
  };
  // s is the 20-pixel line height (scale is on); "Paid" is 40 pixels wide.
  const Case cases[] = {{false, false, {40, 5, 80, 25}},
                        {true, false, {10, 5, 50, 25}},
                        {false, true, {170, 5, 210, 25}},
                        {true, true, {130, 5, 170, 25}}};
  // Each case starts from this saved style, so the left-text bit of one case does not carry over
  // into the next.
  const uint32_t plain = column->editStyle;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.leftText << c.rightToLeft);
    column->editStyle = plain | (c.leftText ? EDITFLAG_CHECKBOX_LEFTTEXT : 0u);
    flag->flags = static_cast<uint16_t>(c.rightToLeft ? flag->flags | OBJFLAG_RIGHTTOLEFT
                                                      : flag->flags & ~OBJFLAG_RIGHTTOLEFT);
    // The rectangle goes in as the cell and comes back as the label, so every call needs a fresh
    // copy.
    RECT rect = kCheckCell;
    // A box on the left puts the label 30 pixels in, at 10 + 30 = 40. Left text starts it at the
    // cell's edge. Right to left, the label ends at the cell's right edge, 210, or 40 pixels short
    // of it with left text.
    ASSERT_EQ(gfEditStyleCellRect(r, 0, flag, &rect), 1);
    EXPECT_EQ(rect.left, c.label.left);
    EXPECT_EQ(rect.top, c.label.top);
    EXPECT_EQ(rect.right, c.label.right);
    EXPECT_EQ(rect.bottom, c.label.bottom);
  }
  column->checkBox->text = nullptr;
  RECT rect = kCheckCell;
  EXPECT_EQ(gfEditStyleCellRect(r, 0, flag, &rect), 0) << "no label";

  ObjectRecord* pick = object(r, "pick_c");
  // The first button's slot starts at 10, so its one-letter label runs from 40 to 50. In row 2
  // nothing is selected and the last button, index 4, is used: its slot is column 1, row 1, at
  // (110, 50), which puts the label at 140.
  rect = kRadioCell;
  ASSERT_EQ(gfDrawRadioItemRect(r, 0, pick, &rect), 1);
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.top, 30);
  EXPECT_EQ(rect.right, 50);
  rect = kRadioCell;
  ASSERT_EQ(gfDrawRadioItemRect(r, 2, pick, &rect), 1) << "none selected: the last button";
  EXPECT_EQ(rect.left, 140);
  EXPECT_EQ(rect.top, 50);
}

// The calls of one cell drawn into a recording DC.
std::vector<RecordedCall> drawnCalls(ReportObject* r, ObjectRecord* object, int32_t row, RecordingDC& recording) {
  // The context is built by hand because the output is a metafile: it records calls and cannot
  // answer questions about text size, so measuring gets a DC of its own. `evalRow` is set to the
  // drawn row as well.
  PaintContext pc = gfPaintNewContext(recording.dc());
  pc.band = r->detail;
  pc.measureDC = recording.measure();
  r->evalRow = row;
  // The column's style code chooses the painter and the cell rectangle together, so callers pass
  // just the object and the row.
  const bool radio = (objectAs<ColumnObject>(object)->editStyle & EDITSTYLE_CODE_MASK) == EDITSTYLE_RADIOBUTTONS;
  if (radio) {
    gfDrawRadioButtons(r, &pc, row, object, &kRadioCell);
  } else {
    gfEditStyleDrawCheckbox(r, &pc, row, object, &kCheckCell);
  }
  return recording.calls();
}

int countOf(const std::vector<RecordedCall>& calls, uint16_t function) {
  int count = 0;
  for (const RecordedCall& call : calls) count += call.function == function ? 1 : 0;
  return count;
}

// Adds up five kinds of bitmap record, so that a zero rules out a picture whichever of these calls
// would have drawn it.
int pictureCalls(const std::vector<RecordedCall>& calls) {
  return countOf(calls, META_BITBLT) + countOf(calls, META_DIBBITBLT) + countOf(calls, META_STRETCHBLT) +
         countOf(calls, META_DIBSTRETCHBLT) + countOf(calls, META_STRETCHDIB);
}

TEST_F(EditStyleCells, MetafilesGetLinesAndEllipsesAtTheLineHeight) {
  ReportObject* r = report(kCells + checkColumn("checkbox.3d=yes") + radioColumn("radiobuttons.3d=yes"));
  ASSERT_NE(r, nullptr);
  r->stateFlags |= STATE_PRINT_PREVIEW;  // cells are drawn in preview too
  {
    RecordingDC recording;
    const std::vector<RecordedCall> calls = drawnCalls(r, object(r, "flag_c"), 0, recording);
    ASSERT_EQ(countOf(calls, META_RECTANGLE), 1);
    EXPECT_EQ(countOf(calls, META_LINETO), 2) << "the on state's diagonals";
    EXPECT_EQ(pictureCalls(calls), 0);
    // Metafile records keep their parameters in reverse order, so words 1 and 3 are right and
    // left, and words 0 and 2 are bottom and top. Both differences must be the 20-pixel line
    // height.
    for (const RecordedCall& call : calls) {
      if (call.function != META_RECTANGLE) continue;  // bottom, right, top, left
      EXPECT_EQ(call.words[1] - call.words[3], 20);
      EXPECT_EQ(call.words[0] - call.words[2], 20);
    }
  }
  {
    RecordingDC recording;
    const std::vector<RecordedCall> calls = drawnCalls(r, object(r, "flag_c"), 1, recording);
    EXPECT_EQ(countOf(calls, META_LINETO), 0) << "off has no diagonals";
  }
  {
    RecordingDC recording;
    const std::vector<RecordedCall> calls = drawnCalls(r, object(r, "pick_c"), 0, recording);
    EXPECT_EQ(countOf(calls, META_ELLIPSE), 6) << "five buttons and the selected one's dot";
    EXPECT_EQ(pictureCalls(calls), 0);
  }
}

// True when the screen shows picture (column, row) of the check-box sheet
// at (x, y) on white.
bool showsPicture(const RasterDC& raster, int x, int y, int column, int row, BOOL ownSheet) {
  // Compares the screen with a freshly made picture pixel by pixel and stops at the first
  // difference. The picture belongs to this function, which deletes it before returning.
  HBITMAP picture = shCheckBitmapCell(column, row, RGB(255, 255, 255), ownSheet);
  if (!picture) return false;
  BITMAP shape{};
  GetObject(picture, sizeof shape, &shape);
  HDC source = CreateCompatibleDC(raster.dc());
  HGDIOBJ old = SelectObject(source, picture);
  // Starting from the width keeps an empty picture, for which the loops compare nothing, from
  // counting as a match.
  bool same = shape.bmWidth > 0;
  for (int py = 0; py < shape.bmHeight && same; ++py) {
    for (int px = 0; px < shape.bmWidth && same; ++px) {
      same = raster.pixel(x + px, y + py) == (GetPixel(source, px, py) & 0x00FFFFFF);
    }
  }
  // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
  // into a DC.
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(picture);
  return same;
}

TEST_F(EditStyleCells, TheScreenShowsTheCheckBoxPictures) {
  ReportObject* r = report(kCells + checkColumn("checkbox.scale=no checkbox.3d=yes") +
                           radioColumn("radiobuttons.scale=no radiobuttons.3d=yes"));
  ASSERT_NE(r, nullptr);
  struct Case {
    int32_t row;
    int column;
  };
  // Row 0 holds Y and expects sheet column 1, the ticked picture; row 1 holds N and expects column
  // 0. Checking that the opposite column does not match shows that the two states really look
  // different.
  for (const Case c : {Case{0, 1}, Case{1, 0}}) {
    RasterDC raster(300, 120);
    PaintContext pc = context(r, raster.dc());
    gfEditStyleDrawCheckbox(r, &pc, c.row, object(r, "flag_c"), &kCheckCell);
    EXPECT_TRUE(showsPicture(raster, 10, 5, c.column, 0, FALSE)) << "row " << c.row;
    EXPECT_FALSE(showsPicture(raster, 10, 5, 1 - c.column, 0, FALSE)) << "row " << c.row;
  }
  RasterDC raster(300, 120);
  PaintContext pc = context(r, raster.dc());
  gfDrawRadioButtons(r, &pc, 0, object(r, "pick_c"), &kRadioCell);
  int width = 0;
  int height = 0;
  shCheckBitmapSize(&width, &height);
  // A button is centred in its 20-pixel slot. The first and fourth buttons both stand in the top
  // row, so they share this value; they are drawn 3 pixels inside their slots, at 10 + 3 and 110 +
  // 3.
  const int buttonTop = 30 + (20 - height) / 2;
  EXPECT_TRUE(showsPicture(raster, 13, buttonTop, 1, 1, FALSE)) << "the selected first button";
  EXPECT_TRUE(showsPicture(raster, 113, buttonTop, 0, 1, FALSE)) << "the fourth, in the second column";
}

// With these same options the screen gets a picture; the printing flag alone switches the painter
// to lines. The box covers pixels 10 to 29 across and 5 to 24 down, so (20, 15) lies on a diagonal
// of the ticked box.
TEST_F(EditStyleCells, PrintingDrawsTheBoxWithLinesNotPictures) {
  ReportObject* r = report(kCells + checkColumn("checkbox.scale=no checkbox.3d=yes"));
  ASSERT_NE(r, nullptr);
  r->stateFlags |= STATE_PRINTING;
  RasterDC raster(300, 120);
  PaintContext pc = context(r, raster.dc());
  gfEditStyleDrawCheckbox(r, &pc, 0, object(r, "flag_c"), &kCheckCell);
  EXPECT_FALSE(showsPicture(raster, 10, 5, 1, 0, FALSE));
  EXPECT_EQ(raster.pixel(10, 5), RGB(0, 0, 0)) << "the frame's corner";
  EXPECT_EQ(raster.pixel(29, 24), RGB(0, 0, 0)) << "the frame spans the 20-pixel line";
  EXPECT_EQ(raster.pixel(20, 15), RGB(0, 0, 0)) << "a diagonal through the middle";
}

}  // namespace

// A flat box of a cell with a transparent background is drawn empty inside,
// in the window colour, whatever colour the background names: never a
// solid box of the text colour.
TEST_F(EditStyleCells, FlatBoxesOfATransparentCellAreEmptyInside) {
  // Text and background are both colour 0 here, so a box filled with either would come out black
  // and fail the white checks.
  ReportObject* r = report(kCells +
                           "column(name=flag_c band=detail id=1 x=\"10\" y=\"5\" width=\"200\" height=\"20\" "
                           "color=\"0\" background.mode=\"1\" background.color=\"0\" checkbox.text=\"Paid\" "
                           "checkbox.on=\"Y\" checkbox.off=\"N\" checkbox.scale=yes checkbox.3d=no" +
                           kTestFont + ")\r\n");
  ASSERT_NE(r, nullptr);
  struct Case {
    int32_t row;
    POINT inside;
    COLORREF colour;
  };
  // The point (14, 12) is 4 pixels in and 7 down from the box's corner, inside the frame and clear
  // of both diagonals, so it must be white whether the box is ticked or not.
  const Case cases[] = {
      {1, {14, 12}, RGB(255, 255, 255)},  // off: empty
      {0, {14, 12}, RGB(255, 255, 255)},  // on: empty off the diagonals
      {0, {10, 5}, RGB(0, 0, 0)},         // the frame
  };
  for (const Case& c : cases) {
    RasterDC raster(300, 120);
    PaintContext pc = context(r, raster.dc());
    gfEditStyleDrawCheckbox(r, &pc, c.row, object(r, "flag_c"), &kCheckCell);
    EXPECT_EQ(raster.pixel(c.inside.x, c.inside.y), c.colour) << "row " << c.row;
  }
}
