// Painting the objects of a band instance: the page bands' pass over their
// object chains, the instance pass of the detail area, and the choice of
// the painter by the object's kind.
#include "expr/eval/attribute_eval.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "render/layout/object_layout.h"
#include "render/paint/paint_report.h"
#include "render/paint/paint_state.h"
#include "render/paint_context.h"
#include "render/painters/painters.h"
#include "render/suppress/suppress_repeats.h"

namespace {

using Painter = void (*)(ReportObject*, PaintContext*, ObjectRecord*);

// By ObjectKind; the crosstab definition draws nothing.
constexpr Painter kPainters[OBJECT_KIND_COUNT] = {
    gfPaintBitmapObject,    gfPaintColumnObject,    gfPaintComputeObject,        gfPaintEllipseObject,
    gfPaintLineObject,      gfPaintRectangleObject, gfPaintRoundRectangleObject, gfPaintTextObject,
    gfPaintTableBlobObject, gfPaintGraphObject,     nullptr,                     gfPaintNestedReportObject,
    gfPaintOleObject,       gfPaintButtonObject,    gfPaintGroupBoxObject,
};

void paintByKind(ReportObject* report, PaintContext* paintContext, ObjectRecord* object) {
  if (object->kind < 0 || object->kind >= OBJECT_KIND_COUNT) return;
  if (Painter painter = kPainters[object->kind]) painter(report, paintContext, object);
}

// The object's visibility for evalRow: only the low 16 bits of its value
// count.
bool shown(ReportObject* report, ObjectRecord* object) {
  if (gfLayoutIsLabelTemplate(object)) return false;
  return object->visible == nullptr || static_cast<int16_t>(gfEvalInteger(report, object->visible)) != 0;
}

}  // namespace

void gfPaintObjectChain(ReportObject* report, PaintContext* paintContext, ObjectRecord* firstObject,
                        bool skipSuppressed) {
  const bool printing = gfPaintForPrinter(report);
  const bool laterColumn = report->layout.newspaperColumn >= 2;
  // Query mode shows the criteria of every column, repeated or not.
  const bool skipping = skipSuppressed && (report->stateFlags & STATE_QUERY_MODE) == 0;
  for (ObjectRecord* object = firstObject; object != nullptr; object = object->next) {
    if (skipping && (object->flags & OBJFLAG_SUPPRESSED) != 0) continue;
    if (!shown(report, object)) continue;
    if (printing && gfPaintYield(report) == 1) break;
    if (laterColumn && (object->flags & OBJFLAG_HIDESNAKED) != 0) continue;
    paintByKind(report, paintContext, object);
  }
}

void gfPaintBandObjects(ReportObject* report, PaintContext* paintContext, BandRecord* band) {
  if (!gfPaintToMetafile(report) && report->processing != PROCESSING_CROSSTAB &&
      !gfPaintMeetsUpdate(report, paintContext, gfPaintBandWindowRect(report, band))) {
    return;
  }
  if (band->color != nullptr) gfPaintBandBackground(report, paintContext, band, 0);
  if (band->firstObject == nullptr) return;
  gfLayoutPrepareBandSlide(report, band, 0);
  gfLayoutPrepareBandSlide(report, band, 1);
  gfPaintObjectChain(report, paintContext, band->firstObject, false);
  gfLayoutPrepareBandSlide(report, band, 0);
}

void gfPaintObject(ReportObject* report, PaintContext* paintContext, int32_t row, ObjectRecord* firstObject) {
  if (firstObject == nullptr) return;
  report->evalRow = row;
  BandRecord* band = firstObject->band;
  const int16_t opened = gfLayoutPrepareBandSlide(report, band, 1);
  gfPaintObjectChain(report, paintContext, firstObject, true);
  if (opened != 0) gfLayoutPrepareBandSlide(report, band, 0);
}
