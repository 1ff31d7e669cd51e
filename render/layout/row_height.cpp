// The height of a detail row: fixed, the row's own dragged height, or for an
// autosizing detail band the lowest bottom of its objects after slide and
// autosize, keeping the band's design slack below them.
#include <algorithm>

#include "data/row_records.h"
#include "expr/eval/attribute_eval.h"
#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "render/gdi_cache/paint_select.h"
#include "render/geometry/object_geometry.h"
#include "render/layout/object_layout.h"
#include "render/paint_context.h"
#include "render/units.h"

namespace {

// The lowest design bottom of the band's visible objects, subtracted from
// the band height: the room the design leaves under its objects.
int32_t designSlack(ReportObject* report, PaintContext* pc, int32_t row, int32_t bandHeight) {
  BandRecord* band = report->detail;
  const int16_t opened = gfLayoutPrepareBandSlide(report, band, 1);
  int32_t lowest = 0;
  for (ObjectRecord* o = band->firstObject; o != nullptr; o = o->next) {
    if (o->kind == KIND_CROSSTAB || !gfLayoutObjectVisible(report, o)) continue;
    lowest = std::max(lowest, gfLayoutObjectAttrY(report, o) + gfLayoutObjectRowHeight(report, o, pc, row, 0));
  }
  if (opened != 0) gfLayoutPrepareBandSlide(report, band, 0);
  return std::max(bandHeight - lowest, 0);
}

// The recompute mark of the report's link, held back while the row is
// measured and put on only around its nested objects, whose children it
// lays out again; the mark is as it was once the row is measured.
class RecomputeMark {
 public:
  explicit RecomputeMark(ReportObject* report) : link_(report->nestedLink) {
    if (link_ == nullptr) return;
    kept_ = (link_->layoutMarks & NESTMARK_RECOMPUTE) != 0;
    lift();
  }
  ~RecomputeMark() {
    if (kept_) link_->layoutMarks |= NESTMARK_RECOMPUTE;
  }
  RecomputeMark(const RecomputeMark&) = delete;
  RecomputeMark& operator=(const RecomputeMark&) = delete;

  // Puts the mark on for nested `object`, dropping the height it holds.
  void applyTo(ObjectRecord* object) {
    if (!kept_) return;
    link_->layoutMarks |= NESTMARK_RECOMPUTE;
    if (object->layout != nullptr) object->layout->cacheFlags &= static_cast<uint16_t>(~LAYOUT_HEIGHT_VALID);
  }
  void lift() {
    if (link_ != nullptr) link_->layoutMarks &= static_cast<uint8_t>(~NESTMARK_RECOMPUTE);
  }

 private:
  NestedLink* link_;
  bool kept_ = false;
};

}  // namespace

int32_t gfLayoutRowHeight(ReportObject* report, int32_t row, HDC dc) {
  BandRecord* band = report->detail;
  if (band == nullptr) return 0;
  int32_t height = gfUnitsToPixelsY(report, band->height);
  if (band->heightAutosize == 0) {
    const RowViewState* state = gfLayoutRowView(report, row);
    if (state != nullptr && (state->viewFlags & VIEWFLAG_OWN_HEIGHT) != 0) {
      height = gfUnitsToPixelsY(report, state->ownHeight);
    }
    return height;
  }
  PaintContext pc = gfPaintNewContext(dc);
  if (dc != 0) gfPaintSetMapMode(report, dc);
  RecomputeMark recompute(report);
  const int32_t saved = report->evalRow;
  report->evalRow = row;
  if (report->designSlack < 0) report->designSlack = designSlack(report, &pc, row, height);
  const int16_t opened = gfLayoutPrepareBandSlide(report, band, 1);
  for (ObjectRecord* o = band->firstObject; o != nullptr; o = o->next) {
    if (o->kind == KIND_CROSSTAB || !gfLayoutObjectVisible(report, o)) continue;
    const ObjectGeometryAttrs attrs = gfLayoutGeometryAttrs(o);
    if (!attrs.known) continue;
    int32_t y = 0;
    int32_t h = 0;
    if (o->kind == KIND_REPORT) {
      recompute.applyTo(o);
      h = gfLayoutObjectRowHeight(report, o, &pc, row, 1);
      y = gfLayoutObjectRowY(report, o, &pc, row);
      recompute.lift();
      pc.font = nullptr;
    } else {
      y = gfLayoutObjectRowY(report, o, &pc, row);
      h = gfLayoutObjectRowHeight(report, o, &pc, row, 1);
    }
    height = std::max(height, y + h + report->designSlack);
  }
  report->lastRowHeight = height;
  if (opened != 0) gfLayoutPrepareBandSlide(report, band, 0);
  report->evalRow = saved;
  return height;
}
