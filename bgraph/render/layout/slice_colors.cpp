// Slice colours: whether a point has a colour of its own is read from its
// resolved foreground against its series', so a point whose own set was
// given the series' colour again counts as not coloured.
#include "bgraph/render/layout/slice_colors.h"

#include "bgraph/draw/attributes/attributes.h"
#include "bgraph/draw/attributes/brush.h"
#include "bgraph/draw/attributes/graph_color.h"
#include "bgraph/model/graph/graph.h"
#include "bgraph/model/series/data_point.h"
#include "bgraph/model/series/series.h"

namespace {

uint32_t resolvedColour(BgrBrush* brush) {
  if (!brush) return 0;
  bgrSetBrushColor(brush->given, brush);
  return bgrBrushColor(brush);
}

// The set point n is drawn with, and whether it takes the default colour
// of its number; null without point n.
BgrAttributes* sliceSet(int32_t n, const BgrSeries* series, bool* useDefault) {
  if (!bgrSeriesPointAt(n, series)) return nullptr;
  BgrAttributes* set = bgrPointAttributes(n, series);
  if (!set) return nullptr;
  BgrAttributes* seriesSet = bgrSeriesAttributes(series);
  *useDefault = series->graph->family == BGR_FAMILY_PIE &&
                (set == seriesSet || (seriesSet && resolvedColour(set->fore) == resolvedColour(seriesSet->fore)));
  return set;
}

}  // namespace

int16_t bgrPointForeColor(int32_t n, uint32_t* colour, const BgrSeries* series) {
  bool useDefault = false;
  BgrAttributes* set = sliceSet(n, series, &useDefault);
  if (!set) return -1;
  *colour = useDefault ? bgrResolveColor(bgrDefaultColor(n)) : resolvedColour(set->fore);
  return 0;
}

int16_t bgrPointShadeColor(int32_t n, uint32_t* colour, const BgrSeries* series) {
  bool useDefault = false;
  BgrAttributes* set = sliceSet(n, series, &useDefault);
  if (!set) return -1;
  *colour = useDefault ? bgrHalvedColor(bgrResolveColor(bgrDefaultColor(n))) : resolvedColour(set->shade);
  return 0;
}
