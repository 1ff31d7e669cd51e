// The legend's elements for its cases: kinds, rectangles, codes, keys and
// colours in the order they are added, the entry grid per position, the
// overlays listed first, pie boxes in the colours of the slices (the rule
// the wedges follow too), and the results that add nothing.
#include "bgraph/render/layout/legend_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/draw/attributes/part_attributes.h"
#include "bgraph/draw/context/display_list.h"
#include "bgraph/draw/draw_objects.h"
#include "bgraph/draw/layout/layout.h"
#include "bgraph/model/series/data_point.h"
#include "bgraph/render/elements/flat_elements.h"
#include "bgraph/render/elements/text_elements.h"
#include "bgraph/render/layout/layout_graph.h"
#include "bgraph/render/layout/tests/layout_fixture.h"

namespace {

// One element as the tests compare it: kind, codes, point, key and its
// rectangle (a line's two ends, a marker's centre and size, a text's anchor
// and clip box width and height).
struct Entry {
  // First of the fields compared. The series and the colours are not part of an Entry; tests that
  // need them look at the elements themselves.
  int16_t kind;
  int16_t selection, object;
  int32_t point;
  int32_t key;
  int32_t a, b, c, d;
  bool operator==(const Entry&) const = default;
};

// gtest prints values through this operator, so a failing comparison of whole lists shows readable
// elements instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << "{kind " << e.kind << ", (" << e.selection << ", " << e.object << "), point " << e.point << ", key "
             << e.key << ", " << e.a << " " << e.b << " " << e.c << " " << e.d << "}";
}

// Draws only the legend and reads back the elements it put in the drawing context's list. Tests
// compare them as Entry values for kind, codes and geometry, or as elements for series and
// colours.
class Legend : public LayoutTest {
 protected:
  // Lays the graph out and adds the legend's elements only.
  int16_t drawLegend() {
    // The order matters: the legend is placed in the area the layout computed, and the layout
    // needs the fitted fonts. The reset then empties the list, so a second call in the same test
    // does not see the elements of the first.
    bgrFitFontsToSize(graph);
    EXPECT_EQ(bgrLayoutGraph(graph), 0);
    bgrResetDrawContext(graph->drawContext);
    return bgrDrawLegend(graph);
  }

  // Walks the chain from its head, so the vector has the order of the list. The elements still
  // belong to the drawing context and are gone after its next reset.
  std::vector<BgrElement*> elements() const {
    std::vector<BgrElement*> list;
    for (ShChainLink* link = graph->drawContext->elementList; link; link = link->next)
      list.push_back(static_cast<BgrElement*>(link));
    return list;
  }

  std::vector<Entry> entries() const {
    std::vector<Entry> list;
    for (BgrElement* e : elements()) {
      // The geometry starts at zero and is filled by the first matching cast below, so an element
      // of another kind would still be listed, with four zeros.
      Entry entry{e->kind(), e->elementSelectionCode, e->elementObjectCode, e->pointNumber, e->depthKey, 0, 0, 0, 0};
      if (auto* rect = dynamic_cast<BgrRectElement*>(e)) {
        entry.a = rect->x, entry.b = rect->y, entry.c = rect->width, entry.d = rect->height;
      } else if (auto* line = dynamic_cast<BgrLineElement*>(e)) {
        entry.a = line->x1, entry.b = line->y1, entry.c = line->x2, entry.d = line->y2;
      } else if (auto* marker = dynamic_cast<BgrMarkerElement*>(e)) {
        entry.a = marker->x, entry.b = marker->y, entry.c = marker->width, entry.d = marker->height;
      } else if (auto* text = dynamic_cast<BgrTextElement*>(e)) {
        entry.a = text->x, entry.b = text->y, entry.c = text->boxWidth, entry.d = text->boxHeight;
      }
      list.push_back(entry);
    }
    return list;
  }

  // Rectangles are filled with the fore brush and outlined with the back brush, which is why the
  // legend's box shows the text's background in its fore brush.
  static uint32_t fillOf(BgrElement* e) { return bgrBrushColor(e->attributes->fore); }
  static uint32_t outlineOf(BgrElement* e) { return bgrBrushColor(e->attributes->back); }
};

constexpr int16_t kRect = BGR_ELEMENT_RECT, kText = BGR_ELEMENT_TEXT, kLine = BGR_ELEMENT_LINE;

// 400 x 300, legend at the bottom of three entries: area (20, 244, 360,
// 32); s = 10, t = 3; boxes 16 x 12; entries 110 wide from x 30, baseline
// 244 + 23 = 267, text 26 to the right of the box.
TEST_F(Legend, ColumnGraphListsTheOverlayFirstWithALineSample) {
  // Entries are (360 - 30) / 3 = 110 wide, so the samples start at 30, 140 and 250 and the texts
  // 26 further on, with 110 - 26 = 84 left for each. A box has its bottom on the baseline, 267 -
  // 12 = 255; a line sample runs at half its height, 267 - 6 = 261.
  makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM);
  bgrSeriesSetOverlay(1, 1, bgrGraphSeries(1, graph));
  ASSERT_EQ(drawLegend(), 0);
  // The marker is centred on the sample box, at 30 + 16 / 2 = 38. It carries object code 1, where
  // the legend's other elements carry 8.
  EXPECT_EQ(entries()[2], (Entry{BGR_ELEMENT_MARKER, 1, 1, 0, -1, 38, 261, 12, 12})) << "an overlay's marker";
  // Without a symbol the overlay's sample becomes a plain line. The second drawLegend starts from
  // an empty list, so the expected vector is complete.
  bgrSeriesSetSymbol(0, bgrGraphSeries(1, graph));
  ASSERT_EQ(drawLegend(), 0);
  const std::vector<Entry> expected = {
      {kRect, 8, 8, 0, 99999, 20, 244, 360, 32},
      {kText, 1, 8, 0, -1, 56, 267, 84, 12},
      {kLine, 1, 8, 0, -1, 30, 261, 46, 261},
      {kText, 1, 8, 0, -1, 166, 267, 84, 12},
      {kRect, 1, 8, 0, -99999, 140, 255, 16, 12},
      {kText, 1, 8, 0, -1, 276, 267, 84, 12},
      {kRect, 1, 8, 0, -99999, 250, 255, 16, 12},
  };
  EXPECT_EQ(entries(), expected);
  // Rectangles alone cannot tell which series an entry stands for, so the order is confirmed
  // through the series pointers.
  const std::vector<BgrElement*> list = elements();
  EXPECT_EQ(list[1]->series, bgrGraphSeries(1, graph));
  EXPECT_EQ(list[3]->series, bgrGraphSeries(2, graph));
  EXPECT_EQ(fillOf(list[4]), bgrBrushColor(bgrGraphSeries(2, graph)->attributes->fore));
  EXPECT_NE(list[4]->attributes, bgrGraphSeries(2, graph)->attributes) << "a copy of the series' set";
}

// Scatter and 2D line boxes are 7/8: 14 x 10; legend at the left: area
// (10, 114, 107, 72) for two series, (10, 106, 107, 88) for three; t = 7 / 2
// = 3, rows (88 - 9) / 3 = 26 apart.
TEST_F(Legend, LineGraphShowsLineSamplesOrMarkersForEverySeriesInOrder) {
  // The symbol is taken from the middle series only, so one legend shows both samples: marker,
  // line, marker. The entries must stay in series order whichever sample each one has.
  makeGraph(11, 3, 3, 2);
  bgrSeriesSetSymbol(0, bgrGraphSeries(2, graph));
  ASSERT_NE(bgrGraphSeries(1, graph)->markerBitmap, nullptr) << "line series start with markers";
  ASSERT_EQ(drawLegend(), 0);
  // The corner is read from the layout, so the expectations hold whichever side the legend stands
  // on. The first baseline is one row of 26 below the top; texts start 14 + 10 = 24 after the
  // sample, and samples are centred 10 / 2 = 5 above the baseline.
  const BgrLayout* l = graph->layout;
  const int32_t x0 = l->x[1] + 10, y0 = l->y[1] + 26;
  const std::vector<Entry> expected = {
      {kRect, 8, 8, 0, 99999, l->x[1], l->y[1], 107, 88},
      {kText, 1, 8, 0, -1, x0 + 24, y0, 107 - 24, 10},
      {BGR_ELEMENT_MARKER, 1, 1, 0, -1, x0 + 7, y0 - 5, 10, 10},
      {kText, 1, 8, 0, -1, x0 + 24, y0 + 26, 107 - 24, 10},
      {kLine, 1, 8, 0, -1, x0, y0 + 26 - 5, x0 + 14, y0 + 26 - 5},
      {kText, 1, 8, 0, -1, x0 + 24, y0 + 52, 107 - 24, 10},
      {BGR_ELEMENT_MARKER, 1, 1, 0, -1, x0 + 7, y0 + 52 - 5, 10, 10},
  };
  EXPECT_EQ(entries(), expected);
}

// One series gives an entry for each slice: the legend's box, then a text and a sample box for
// each of four slices, 1 + 2 x 4 = 9 elements. Each box is compared with bgrPointForeColor, so
// legend and slices cannot drift apart unnoticed.
TEST_F(Legend, PieBoxesShowTheSlicesColours) {
  makeGraph(12, 1, 4, BGR_LEGEND_LEFT);
  BgrSeries* series = bgrGraphSeries(1, graph);
  BgrAttributes* own = bgrPointOwnAttributes(bgrSeriesPointAt(2, series));
  // Slice 2 gets a colour of its own; the other three must show the default colour for their
  // number.
  bgrSetBrushColor(RGB(10, 20, 30), own->fore);
  ASSERT_EQ(drawLegend(), 0);
  const std::vector<BgrElement*> list = elements();
  ASSERT_EQ(list.size(), 9u);
  const uint32_t textFore = bgrBrushColor(graph->legend->textPart->attributes->fore);
  for (int32_t i = 1; i <= 4; ++i) {
    // Element 0 is the legend's own box, so slice i has its text at 2i - 1 and its box at 2i.
    BgrElement* text = list[2 * i - 1];
    BgrElement* box = list[2 * i];
    EXPECT_EQ(text->kind(), kText);
    EXPECT_EQ(box->kind(), kRect);
    EXPECT_EQ(text->elementSelectionCode, 3);
    EXPECT_EQ(box->elementSelectionCode, 3);
    EXPECT_EQ(box->elementObjectCode, 8);
    EXPECT_EQ(box->pointNumber, i);
    EXPECT_EQ(box->depthKey, BGR_NO_DEPTH_KEY);
    uint32_t wedge = 0;
    ASSERT_EQ(bgrPointForeColor(i, &wedge, series), 0);
    EXPECT_EQ(fillOf(box), wedge) << "legend box and wedge " << i << " agree";
    EXPECT_EQ(fillOf(box), i == 2 ? RGB(10, 20, 30) : bgrDefaultColor(i));
    EXPECT_EQ(outlineOf(box), textFore);
  }
}

// With several series a pie's legend still lists categories and not series: three entries give 1 +
// 2 x 3 = 7 elements. The colour given to point 3 of series 1 has to appear in the third box,
// element 6.
TEST_F(Legend, MultiSeriesPieTakesTheColoursOfTheFirstRing) {
  makeGraph(12, 2, 3, BGR_LEGEND_LEFT);
  bgrSetBrushColor(RGB(10, 20, 30), bgrPointOwnAttributes(bgrSeriesPointAt(3, bgrGraphSeries(1, graph)))->fore);
  ASSERT_EQ(drawLegend(), 0);
  const std::vector<BgrElement*> list = elements();
  ASSERT_EQ(list.size(), 7u);
  EXPECT_EQ(fillOf(list[2]), bgrDefaultColor(1));
  EXPECT_EQ(fillOf(list[6]), RGB(10, 20, 30));
}

// Twelve entries give 1 + 2 x 12 = 25 elements. The text starts 10 after the narrow box, so 12 of
// the entry's 27 pixels are used and 15 remain for it.
TEST_F(Legend, ManyEntriesAboveGetBoxesATwelfthOfTheirWidth) {
  makeGraph(6, 12, 2, 3);
  ASSERT_EQ(drawLegend(), 0);
  // Entries (360 - 30) / 12 = 27 wide: 27 / 4 < 16, so boxes 27 / 12 = 2 wide.
  const std::vector<Entry> list = entries();
  ASSERT_EQ(list.size(), 25u);
  EXPECT_EQ(list[2].c, 2);
  EXPECT_EQ(list[4].a - list[2].a, 27);
  EXPECT_EQ(list[1].a, list[2].a + 10 + 2);
  EXPECT_EQ(list[1].c, 27 - 12);
}

// The box's outline is the text's colour in both halves; only the fill changes its source.
TEST_F(Legend, BoxTakesTheTextBackgroundOrTheGraphsWhenTransparent) {
  makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM);
  bgrPartSetForeColor(RGB(200, 0, 0), graph->legend->textPart);
  bgrPartSetBackColor(RGB(0, 200, 0), graph->legend->textPart);
  ASSERT_EQ(drawLegend(), 0);
  EXPECT_EQ(fillOf(elements()[0]), RGB(0, 200, 0));
  EXPECT_EQ(outlineOf(elements()[0]), RGB(200, 0, 0));

  // A transparent background has no colour to fill with, so the graph's own background is used in
  // its place.
  bgrPartSetBackColor(BGR_COLOR_TRANSPARENT, graph->legend->textPart);
  bgrPartSetBackColor(RGB(0, 0, 90), graph);
  ASSERT_EQ(drawLegend(), 0);
  EXPECT_EQ(fillOf(elements()[0]), RGB(0, 0, 90));
  EXPECT_EQ(outlineOf(elements()[0]), RGB(200, 0, 0));
}

// Each reason for drawing nothing has its own result. The graph still has one series when the
// position becomes NONE, so the second result also shows that the position is checked before the
// number of series.
TEST_F(Legend, NothingIsAddedWithoutEntriesToShow) {
  makeGraph(6, 1, 4, BGR_LEGEND_BOTTOM);
  EXPECT_EQ(drawLegend(), BGR_LEGEND_TOO_FEW_SERIES);
  graph->legend->position = BGR_LEGEND_NONE;
  EXPECT_EQ(drawLegend(), BGR_LEGEND_NOT_SHOWN);
  EXPECT_EQ(elements().size(), 0u);
  TearDown();
  SetUp();
  makeGraph(12, 0, 0, BGR_LEGEND_LEFT);
  // The steps are written out because drawLegend expects the layout to return 0, which is not
  // expected of a pie without series or categories.
  bgrFitFontsToSize(graph);
  bgrLayoutGraph(graph);
  EXPECT_EQ(bgrDrawLegend(graph), BGR_LEGEND_NO_CATEGORIES);
}

// The text is removed after the layout, because the layout measures the entries and would already
// fail without it. The drawing then adds the box, finds no text for the first entry and returns -1
// without taking the box back.
TEST_F(Legend, EntryWithoutTextStopsTheDrawingKeepingWhatWasAdded) {
  makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM);
  bgrFitFontsToSize(graph);
  ASSERT_EQ(bgrLayoutGraph(graph), 0);
  bgrResetDrawContext(graph->drawContext);
  texts.erase(8);
  EXPECT_EQ(bgrDrawLegend(graph), -1);
  EXPECT_EQ(entries().size(), 1u) << "the box stays";
}

// The size is that of the text alone, 8 characters of 7 pixels and one line of 15; sample box and
// spacing are not included. A hidden legend returns 1 with width 0, and a missing text returns -1.
TEST_F(Legend, MeasuringGivesTheWidestAndTallestEntry) {
  makeGraph(6, 3, 4, BGR_LEGEND_BOTTOM);
  bgrFitFontsToSize(graph);
  // Starting from -1 shows that the outputs are really written.
  int32_t w = -1, h = -1;
  EXPECT_EQ(bgrMeasureLegend(graph, &w, &h), 0);
  EXPECT_EQ(w, 8 * 7);
  EXPECT_EQ(h, 15);
  graph->legend->position = BGR_LEGEND_NONE;
  EXPECT_EQ(bgrMeasureLegend(graph, &w, &h), 1);
  EXPECT_EQ(w, 0);
  graph->legend->position = BGR_LEGEND_BOTTOM;
  texts.erase(8);
  EXPECT_EQ(bgrMeasureLegend(graph, &w, &h), -1);
}

// Tests the colour rule that pie slices and legend boxes share, by asking for the colour of single
// points, numbered from 1, in a given series.
class SliceColors : public LayoutTest {
 protected:
  uint32_t fore(int32_t n, int32_t s = 1) {
    // A start value that no test expects, so a function returning 0 without writing the colour is
    // noticed.
    uint32_t colour = 0xDEAD;
    EXPECT_EQ(bgrPointForeColor(n, &colour, bgrGraphSeries(s, graph)), 0);
    return colour;
  }
  uint32_t shade(int32_t n, int32_t s = 1) {
    uint32_t colour = 0xDEAD;
    EXPECT_EQ(bgrPointShadeColor(n, &colour, bgrGraphSeries(s, graph)), 0);
    return colour;
  }
  // Sets both colours on the point's own attributes. The shade RGB(1, 2, 3) is not half of any
  // colour used, so a shade that was given can be told from one that was derived.
  void colourPoint(int32_t n, int32_t s, uint32_t colour) {
    BgrAttributes* own = bgrPointOwnAttributes(bgrSeriesPointAt(n, bgrGraphSeries(s, graph)));
    bgrSetBrushColor(colour, own->fore);
    bgrSetBrushColor(RGB(1, 2, 3), own->shade);
  }
};

// A point's own colour counts only for its own series: point 2 is coloured in series 1 but keeps
// the default in series 2. A default colour gets its halved value as shade, while a coloured point
// keeps the shade it was given.
TEST_F(SliceColors, PointsWithoutAColourOfTheirOwnTakeTheDefaultByNumber) {
  makeGraph(12, 2, 3, BGR_LEGEND_LEFT);
  colourPoint(2, 1, RGB(10, 20, 30));
  colourPoint(3, 2, RGB(40, 50, 60));
  EXPECT_EQ(fore(1), bgrDefaultColor(1));
  EXPECT_EQ(fore(2), RGB(10, 20, 30));
  EXPECT_EQ(shade(2), RGB(1, 2, 3));
  EXPECT_EQ(fore(3), bgrDefaultColor(3));
  EXPECT_EQ(shade(3), bgrHalvedColor(bgrDefaultColor(3)));
  EXPECT_EQ(fore(2, 2), bgrDefaultColor(2)) << "the second ring keeps the default";
  EXPECT_EQ(fore(3, 2), RGB(40, 50, 60)) << "a colour given in a second series counts too";

  uint32_t colour = 0;
  // With three categories, point 4 does not exist and is refused with -1.
  EXPECT_EQ(bgrPointForeColor(4, &colour, bgrGraphSeries(1, graph)), -1);
}

// Whether a point is coloured is decided by comparing its colour with that of its series, not by
// whether it has attributes of its own. Here it has them, with the series' colour, and still gets
// the default for its number.
TEST_F(SliceColors, PointGivenItsSeriesColourAgainCountsAsNotColoured) {
  makeGraph(12, 1, 2, BGR_LEGEND_LEFT);
  BgrSeries* series = bgrGraphSeries(1, graph);
  colourPoint(1, 1, bgrBrushColor(bgrSeriesAttributes(series)->fore));
  EXPECT_EQ(fore(1), bgrDefaultColor(1));
}

// The default colours by point number belong to pies. In a column graph the function has to agree
// with bgrPointColor for each series.
TEST_F(SliceColors, OtherFamiliesShowThePointsOwnColour) {
  makeGraph(6, 2, 2, BGR_LEGEND_BOTTOM);
  EXPECT_EQ(fore(1), bgrPointColor(1, bgrGraphSeries(1, graph)));
  EXPECT_EQ(fore(1, 2), bgrPointColor(1, bgrGraphSeries(2, graph)));
}

}  // namespace
