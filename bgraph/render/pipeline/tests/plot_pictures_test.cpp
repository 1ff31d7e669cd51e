// Line, scatter, pie, area and overlay graphs rendered whole at 400 x 300 in
// the fixed-metric test face through the paint entry, held to checked-in
// pictures. Tick labels show their values through the axes' own formats,
// the legend the series (a pie's: the categories), pie labels their values
// or, for rings, the series names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/model/series/data_point.h"
#include "bgraph/render/pipeline/tests/picture_fixture.h"

namespace {

// A value's own text through its holder, as a tick label shows it.
std::string textOf(BgrValue* value) {
  // The returned string is built before the buffer goes out of scope, so the caller never holds a
  // pointer into it. A null value gives an empty text.
  char buffer[64] = "";
  return value ? value->formatText(buffer, sizeof buffer, 0, nullptr) : "";
}

class TickValues : public BgrLabelSource {
 public:
  // Ready at once and content with whatever series or category is set, so evaluate depends on
  // nothing but the tick it is given.
  bool ready(BgrGraph*) override { return true; }
  int16_t setSeriesContext(int32_t, BgrGraph*) override { return 0; }
  int16_t setCategoryContext(int32_t, BgrGraph*) override { return 0; }
  BgrValue* evaluate(BgrGraph* graph, int16_t, const BgrValue* tick, BgrTextPart* holder) override {
    // The cast is needed because textOf takes a non-const value; a call without a tick yields an
    // empty text.
    const std::string text = tick ? textOf(const_cast<BgrValue*>(tick)) : "";
    return shObjectNew<BgrStringValue>(graph->heap, graph->ownerTag, holder, text.c_str());
  }
};

// Title, legend entries and pie labels.
BgrValue* plotTexts(BgrGraph* graph, int16_t item, int32_t series, int32_t category) {
  std::string text;
  // Series 0 or below falls back to the first series, so the name is at hand for requests that
  // carry only a category.
  BgrSeries* named = bgrGraphSeries(series > 0 ? series : 1, graph);
  if (item == 1) {
    text = "Sales";
  } else if (item == 8) {
    // Legend entries name the series when one is given, otherwise the category: series 0 with
    // category 2 gives "Q2".
    text = series > 0 ? named->name : "Q" + std::to_string(category);
  } else if (item == 9) {
    BgrDataPoint* point = bgrSeriesPointAt(category, named);
    // Category 0 asks for the series name, as on rings. Otherwise the label is the point's y
    // value, or empty when the series has no such point.
    text = category > 0 ? (point ? textOf(point->yValue) : "") : named->name;
  }
  return shObjectNew<BgrStringValue>(graph->heap, graph->ownerTag, bgrDisplayItemPart(item, graph), text.c_str());
}

constexpr BgrLabelTexts kPlotTexts = {plotTexts};

class PlotPictures : public PictureTest {
 protected:
  void SetUp() override {
    // Done after the base setup so that these two are the ones in force during the test.
    PictureTest::SetUp();
    bgrSetLabelSource(&ticks);
    bgrSetLabelTexts(&kPlotTexts);
  }

  // A graph of `type` with a series per row over categories Q1, Q2, ...; a
  // NaN leaves the point null. Names starting "@" are overlays.
  void makeGraphOf(int16_t type, const std::vector<std::pair<std::string, std::vector<double>>>& rows) {
    makeGraph(type, 0, 0, BGR_LEGEND_BOTTOM);
    graph->valuesAxis->autoscale = 1;
    graph->seriesSortMode = 0;
    for (const auto& [name, values] : rows) {
      // Turns "@Target" into "@OVERLAY", a tab and "Target", the form in which bgrAddSeries is
      // told of an overlay.
      const std::string full = name[0] == '@' ? "@OVERLAY\t" + name.substr(1) : name;
      BgrSeries* series = bgrGraphSeries(bgrAddSeries(full.c_str(), 0, graph), graph);
      for (size_t c = 0; c < values.size(); ++c) {
        // A NaN is the one value unequal to itself. Its point is first added with 0, so that the
        // category still comes into being, and then cleared. In {20, 35, kNull}, c is 2 for the
        // last value, so Q3 is added and point 3 cleared: points count from 1, the vector from 0.
        bgrSeriesAddPointText(series, 0, ("Q" + std::to_string(c + 1)).c_str(), values[c] == values[c] ? values[c] : 0);
        if (values[c] != values[c]) bgrSeriesClearPoint(int32_t(c + 1), series);
      }
    }
    useTestFaces();
  }

  // Gives every display item and all three axes' labels the same fixed face, so that the pictures
  // do not depend on the fonts of the machine.
  void useTestFaces() {
    for (int16_t item = 1; item <= BGR_DISPLAY_ITEMS; ++item) useTestFace(bgrDisplayItemPart(item, graph));
    for (BgrAxis* axis : {graph->seriesAxis, graph->categoryAxis, graph->valuesAxis}) useTestFace(axis->labelPart);
  }

  BgrSeries* series(int32_t n) { return bgrGraphSeries(n, graph); }

  // Registered by address in SetUp, hence a member that lasts as long as the test rather than a
  // local there.
  TickValues ticks;
  static constexpr double kNull = __builtin_nan("");
};

TEST_F(PlotPictures, LineGraphWithANullAndAColourChange) {
  makeGraphOf(11, {{"North", {20, 35, kNull, 45, 40, 50}}, {"South", {15, 25, 40, 30, 20, 35}}});
  // Recolours only South's fifth point, the one with value 20; the rest of the series keeps its
  // own colour.
  bgrSetBrushColor(RGB(255, 0, 0), bgrPointOwnAttributes(bgrSeriesPointAt(5, series(2)))->fore);
  expectPicture("plots_line.png");
}

// Built by hand because makeGraphOf adds points by category text, while these need numeric x
// values. For the same reason the category axis is autoscaled too, and the test faces must be set
// here explicitly.
TEST_F(PlotPictures, ScatterGraph) {
  makeGraph(13, 0, 0, BGR_LEGEND_BOTTOM);
  graph->valuesAxis->autoscale = 1;
  graph->categoryAxis->autoscale = 1;
  BgrSeries* a = bgrGraphSeries(bgrAddSeries("Trials", 0, graph), graph);
  // The x values are deliberately out of order, with 2 after 3, so the picture also holds the plot
  // to unsorted points.
  for (auto [x, y] : std::vector<std::pair<double, double>>{{1, 4}, {3, 9}, {2, 6}, {6, 5}, {8, 12}})
    bgrSeriesAddPointXY(a, 0, x, y);
  a->lineStyle = 0;
  useTestFaces();
  expectPicture("plots_scatter.png");
}

TEST_F(PlotPictures, ThreeDLineGraph) {
  // The gap is South's second point, between 15 and 40, so the 3D line has to cope with a null
  // inside a series.
  makeGraphOf(16, {{"North", {20, 35, 30, 45}}, {"South", {15, kNull, 40, 30}}});
  expectPicture("plots_line_3d.png");
}

TEST_F(PlotPictures, PieWithAnExplodedWedgeAndLabels) {
  makeGraphOf(12, {{"Share", {30, 20, 25, 15}}});
  // The values add up to 90, so the second wedge, with 20, spans 80 degrees and is the one moved
  // outward.
  bgrPointSetExplode(40, bgrSeriesPointAt(2, series(1)));
  expectPicture("plots_pie.png");
}

TEST_F(PlotPictures, TwoSeriesPie) {
  // The two series split differently: 1, 1, 2 is a quarter, a quarter and a half, while 3, 2, 1 is
  // a half, a third and a sixth. Swapped rings would therefore show.
  makeGraphOf(12, {{"Inner", {1, 1, 2}}, {"Outer", {3, 2, 1}}});
  expectPicture("plots_pie_rings.png");
}

TEST_F(PlotPictures, ThreeDPie) {
  makeGraphOf(14, {{"Share", {30, 20, 25, 15}}});
  // Explodes the first wedge, whose 30 of 90 takes up a third of the pie.
  bgrPointSetExplode(30, bgrSeriesPointAt(1, series(1)));
  expectPicture("plots_pie_3d.png");
}

TEST_F(PlotPictures, AreaGraphCrossingZero) {
  // The sign changes three times, after Q1, Q2 and Q4, so the area must cross the zero line
  // between categories. From 20 to -10 it does so two thirds of the way along.
  makeGraphOf(0, {{"Profit", {20, -10, 15, 30, -20}}});
  expectPicture("plots_area.png");
}

TEST_F(PlotPictures, ThreeDAreaGraph) {
  // Only South goes below zero, at Q2, while North stays positive there.
  makeGraphOf(15, {{"North", {20, 35, 30, 45}}, {"South", {30, -20, 45, 55}}});
  expectPicture("plots_area_3d.png");
}

TEST_F(PlotPictures, ColumnGraphWithALineOverlay) {
  // The overlay is the first row, so the picture also shows that it is drawn as a line and takes
  // no place among the columns of North and South.
  makeGraphOf(6, {{"@Target", {30, 35, 40, 45}}, {"North", {20, 35, 30, 45}}, {"South", {15, 25, 40, 30}}});
  expectPicture("plots_column_overlay.png");
}

}  // namespace
