// Tests of the grid lines through a recording DC: grid.lines on the
// screen, on paper and in print preview with the line colours, a grid
// scrolled right, the gap under a repeated value, and the focus rectangle
// drawn by the lines pass.
#include "control/view/row_geometry.h"
#include "control/view/row_rects.h"
#include "render/grid/grid_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/events/band_regions.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"
#include "platform/gdi/metafile_record.h"
#include "render/painters/tests/painter_fixture.h"

namespace {

struct Line {
  int x1, y1, x2, y2;
  COLORREF colour;
  bool operator==(const Line&) const = default;
};

std::string cell(const std::string& name, int id, int x) {
  return "column(name=" + name + " band=detail id=" + std::to_string(id) + " x=\"" + std::to_string(x) +
         "\" y=\"0\" width=\"100\" height=\"20\")\r\n" + "text(name=h" + name + " band=header x=\"" +
         std::to_string(x) + "\" y=\"0\" width=\"100\" height=\"20\" text=\"" + name + "\")\r\n";
}

class GridLines : public PainterTest {
 protected:
  // A grid of three 100-pixel columns a, b, c (at 2, 104, 206) over three
  // rows, laid out in a 400 x 300 client area.
  ReportObject* grid(int lines, const std::string& extra = "",
                     const std::string& data = "data(\"p\", \"1\", \"x\", \"p\", \"2\", \"x\", \"q\", \"3\", \"x\")") {
    ReportObject* r = report(
        "header(height=20)\r\ndetail(height=20)\r\n"
        "table(column=(type=char(5) name=a dbname=\"t.a\") column=(type=char(5) name=b dbname=\"t.b\") "
        "column=(type=char(5) name=c dbname=\"t.c\") retrieve=\"select a, b, c from t\")\r\n" +
            data + "\r\n" + cell("a", 1, 2) + cell("b", 2, 104) + cell("c", 3, 206) + extra,
        "gridform(units=1 processing=1 grid.lines=" + std::to_string(lines) + ")");
    if (r == nullptr) return nullptr;
    gfLayoutForClientSize(r, MAKELONG(400, 300));
    gfVisibleRows(r);
    return r;
  }

  // The lines one pass draws with `state` flags set, each with the colour
  // of the pen made last before it.
  static std::vector<Line> drawn(ReportObject* r, uint32_t state = 0) {
    RecordingDC recording;
    PaintContext pc = gfPaintNewContext(recording.dc());
    pc.band = r->detail;
    r->stateFlags |= state;
    gfGridPaintLines(r, &pc);
    r->stateFlags &= ~state;
    std::vector<Line> lines;
    COLORREF colour = 0;
    int x = 0;
    int y = 0;
    for (const RecordedCall& call : recording.calls()) {
      if (call.function == META_CREATEPENINDIRECT) {
        colour = static_cast<COLORREF>(static_cast<uint16_t>(call.words[3]) | (uint32_t{static_cast<uint16_t>(call.words[4])} << 16));
      } else if (call.function == META_MOVETO) {
        y = call.words[0];
        x = call.words[1];
      } else if (call.function == META_LINETO) {
        lines.push_back({x, y, call.words[1], call.words[0], colour});
      }
    }
    return lines;
  }

  static int rowBottom(ReportObject* r, int row) {
    RECT rect{};
    gfRowObjectRect(r, &rect, row, nullptr, 0);
    return rect.bottom - 1;
  }

  static std::vector<Line> at(const std::vector<Line>& lines, int y) {
    std::vector<Line> found;
    for (const Line& line : lines) {
      if (line.y1 == y && line.y2 == y) found.push_back(line);
    }
    return found;
  }
};

TEST_F(GridLines, GridLinesSayWhereLinesAreDrawnAndInWhichColour) {
  const COLORREF grey = RGB(128, 128, 128);
  struct Case {
    int lines;
    uint32_t state;
    bool drawn;
    COLORREF colour;
  } cases[] = {
      {0, 0, true, grey},
      {0, STATE_PRINTING, true, RGB(0, 0, 0)},
      {0, STATE_PRINT_PREVIEW, true, grey},
      {1, 0, false, 0},
      {1, STATE_PRINTING, false, 0},
      {2, 0, true, grey},
      {2, STATE_PRINTING, false, 0},
      {2, STATE_PRINT_PREVIEW, false, 0},
      {3, 0, false, 0},
      {3, STATE_PRINTING, true, RGB(0, 0, 0)},
      {3, STATE_PRINT_PREVIEW, true, grey},
  };
  for (const Case& c : cases) {
    ReportObject* r = grid(c.lines);
    ASSERT_NE(r, nullptr);
    const std::string label = "grid.lines " + std::to_string(c.lines) + " state " + std::to_string(c.state);
    r->stateFlags |= c.state;
    EXPECT_EQ(gfGridLinesShown(r), c.drawn ? 1 : 0) << label;
    r->stateFlags &= ~c.state;
    const std::vector<Line> lines = drawn(r, c.state);
    EXPECT_EQ(!lines.empty(), c.drawn) << label;
    for (const Line& line : lines) EXPECT_EQ(line.colour, c.colour) << label;
  }
}

TEST_F(GridLines, OnTheScreenRowsColumnsAndTheHeadingAreRuled) {
  ReportObject* r = grid(0);
  ASSERT_NE(r, nullptr);
  const std::vector<Line> lines = drawn(r);
  const COLORREF grey = RGB(128, 128, 128);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(at(lines, rowBottom(r, row)), (std::vector<Line>{{0, rowBottom(r, row), 306, rowBottom(r, row), grey}}))
        << row;
  }
  // A border right of each column, the last one through the heading too.
  int borders = 0;
  for (const Line& line : lines) {
    if (line.x1 == line.x2) {
      ++borders;
      EXPECT_TRUE(line.x1 == 102 || line.x1 == 204 || line.x1 == 306) << line.x1;
      if (line.x1 == 306) {
        EXPECT_EQ(line.y1, 0);
      }
    }
  }
  EXPECT_GE(borders, 3);
  EXPECT_TRUE(at(lines, 0).empty()) << "no line above a single heading level on the screen";
}

TEST_F(GridLines, AGridScrolledRightStartsItsLinesLeftOfTheWindow) {
  ReportObject* r = grid(0);
  ASSERT_NE(r, nullptr);
  r->scrollX = 50;
  const std::vector<Line> lines = drawn(r);
  const int y = rowBottom(r, 1);
  EXPECT_EQ(at(lines, y), (std::vector<Line>{{-50, y, 256, y, RGB(128, 128, 128)}}));
  for (const Line& line : lines) EXPECT_NE(line.x1 == line.x2 && line.x1 <= 0, true) << "no frame at the left";
}

TEST_F(GridLines, ARepeatedValueLeavesAGapInTheLineAboveIt) {
  ReportObject* r = grid(0, "sparse(names=\"a\")\r\n");
  ASSERT_NE(r, nullptr);
  const std::vector<Line> lines = drawn(r);
  const COLORREF grey = RGB(128, 128, 128);
  // Row 1 repeats a's "p": the line under row 0 leaves column a out.
  const int y0 = rowBottom(r, 0);
  EXPECT_EQ(at(lines, y0), (std::vector<Line>{{102, y0, 204, y0, grey}, {204, y0, 306, y0, grey}}));
  const int y1 = rowBottom(r, 1);
  EXPECT_EQ(at(lines, y1).size(), 3u) << "row 2 shows q";
  const int y2 = rowBottom(r, 2);
  EXPECT_EQ(at(lines, y2), (std::vector<Line>{{0, y2, 306, y2, grey}})) << "the last row gets a full line";
}

// A crosstab with a row column and three generated columns under two
// heading levels above the value names: the row column's border crosses
// the whole heading area, and below the first level a generated column's
// border runs through a level only where the heading text changes.
TEST_F(GridLines, CrosstabRowColumnsAndHeadingChangesCrossTheHeadings) {
  ReportObject* r = report(
      "header[1](height=20)\r\nheader[2](height=20)\r\nheader[3](height=20)\r\ndetail(height=20)\r\n"
      "table(column=(type=char(5) name=a dbname=\"t.a\") column=(type=char(5) name=b dbname=\"t.b\") "
      "column=(type=char(5) name=c dbname=\"t.c\") column=(type=char(5) name=d dbname=\"t.d\") "
      "retrieve=\"select a, b, c, d from t\")\r\n"
      "data(\"p\", \"1\", \"2\", \"3\")\r\n" +
          cell("a", 1, 2) + cell("b", 2, 104) + cell("c", 3, 206) + cell("d", 4, 308) +
          "crosstab(band=foreground columns=\"y, q\" rows=\"a\" values=\"sum(b for crosstab)\")\r\n",
      "gridform(units=1 processing=4 grid.lines=0)");
  ASSERT_NE(r, nullptr);
  gfLayoutForClientSize(r, MAKELONG(500, 300));
  gfVisibleRows(r);
  // The headings a build stores: year, then quarter.
  const char* const headings[][2] = {{"2001", "Q1"}, {"2001", "Q2"}, {"2002", "Q2"}};
  TableRecord* table = r->table;
  for (int16_t column = 2; column <= 4; ++column) {
    auto* stored = static_cast<CrosstabHeadings*>(
        shPoolAlloc(r->heap, sizeof(CrosstabHeadings) + 2 * sizeof(char*), r->allocTag));
    stored->count = 2;
    for (int level = 0; level < 2; ++level)
      stored->texts[level] = shStrDup(r->heap, headings[column - 2][level], r->allocTag);
    table->columns[column].crossHeadings = stored;
    table->columns[column].crossValueIndex = 1;
  }
  const std::vector<Line> lines = drawn(r);
  // The spans of the vertical lines at `x` from the top of the headings to
  // the top of the last level (y 42).
  const auto headingSpans = [&](int x) {
    std::vector<std::pair<int, int>> spans;
    for (const Line& line : lines)
      if (line.x1 == x && line.x2 == x && line.y1 < 42) spans.emplace_back(line.y1, std::min(line.y2, 42));
    return spans;
  };
  EXPECT_EQ(headingSpans(102), (std::vector<std::pair<int, int>>{{0, 42}})) << "the row column";
  EXPECT_EQ(headingSpans(204), (std::vector<std::pair<int, int>>{{0, 22}, {21, 42}})) << "Q1 then Q2";
  EXPECT_EQ(headingSpans(306), (std::vector<std::pair<int, int>>{{0, 22}})) << "Q2 spans into 2002";
}

}  // namespace
