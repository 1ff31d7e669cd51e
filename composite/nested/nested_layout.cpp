// Placement and height of nested children, the parent layout's callback,
// and the settings children take from their top control.
#include "composite/nested/nested_layout.h"

#include <cstring>

#include "composite/nested/nested_instances.h"
#include "composite/nested/nested_paths.h"
#include "composite/nested/nested_rows.h"
#include "data/row_records.h"
#include "expr/eval/attribute_eval.h"
#include "expr/eval/evaluation_row.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "platform/user/paint/system_metrics.h"
#include "render/gdi_cache/cache_reset.h"
#include "render/geometry/borders.h"
#include "render/layout/object_layout.h"
#include "render/page_layout/page_layout.h"
#include "render/paint_context.h"
#include "render/units.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Gives each parent row its nested child: gfNestLayoutRow walks the nested objects,
// gfNestLayoutObject decides by band which rows need the child, layOutForRow enters or creates it,
// and gfNestChildHeight places it, lays it out and stores the result in the row's state. One child
// instance serves the parent rows in turn, so each successful gfEnterNestedRow is paired with a
// gfLeaveNestedRow. The gfNestSet callbacks go the other way, carrying settings from the top
// control down through forEachChild, which marks row states for reload until gfNestChildHeight has
// measured them again.
bool isMember(const ReportObject* report) {
  return report->nestedLink != nullptr && report->nestedLink->parent != nullptr;
}

// A control that is not nested, or whose link names no top, is its own top. The result is
// therefore never null, and comparing it with the argument tells whether there is a control above.
ReportObject* topOf(ReportObject* report) {
  return isMember(report) && report->nestedLink->top != nullptr ? report->nestedLink->top : report;
}

// The link flag makes a child count as previewed before its own state says so; layOutForRow passes
// it down from the parent.
bool laysOutAsPreview(const ReportObject* report) {
  return (report->stateFlags & STATE_PRINT_PREVIEW) != 0 ||
         (report->nestedLink != nullptr && (report->nestedLink->flags & NESTLINK_PREVIEW_LAYOUT) != 0);
}

// Object numbers start at 1 and row state indexes at 0, so object number 1 uses index 0.
int16_t indexOf(const NestedReportObject* object) { return static_cast<int16_t>(object->number - 1); }

// Entries are matched by state, so the whole table is walked, and the walk goes on after a match
// so that every entry of this state gets the new y.
void registerY(ReportObject* parent, NestedRowState* state, int32_t y) {
  const NestedLink* topLink = topOf(parent)->nestedLink;
  if (topLink == nullptr || topLink->nameTable == nullptr) return;
  for (void* item = shHashFirst(topLink->nameTable); item != nullptr; item = shHashNext(topLink->nameTable)) {
    auto* entry = static_cast<NestNameEntry*>(item);
    if (entry->state == state) entry->y = y;
  }
}

// Whether `object`'s band is drawn for `row` of the layout pass.
bool bandDrawnFor(ReportObject* parent, const BandRecord* band, int32_t row, bool boundary) {
  const int32_t last = parent->table->primary.count - 1;
  switch (gfNestBandCode(parent, band)) {
    case NESTBAND_DETAIL: return true;
    // Headers are drawn at the first row and again wherever a page starts.
    case NESTBAND_HEADER: return row == 0 || boundary;
    case NESTBAND_FOOTER:
    // A footer at a page break before the last row does not come through here; gfNestLayoutObject
    // handles that case itself.
    case NESTBAND_SUMMARY: return row == last;
    case NESTBAND_GROUP_HEADER: {
      const RowViewState* view = parent->table->primary.rows[row]->status->views[parent->table->viewIndex];
      return row == 0 || boundary || (view != nullptr && view->groupBands != nullptr);
    }
    case NESTBAND_GROUP_TRAILER: {
      // Testing the last row first keeps row + 1 inside the table. A trailer is due when the next
      // row opens a group: with 5 rows and group bands on row 3, headers fall on rows 0 and 3,
      // trailers on rows 2 and 4.
      if (row == last) return true;
      const RowViewState* next = parent->table->primary.rows[row + 1]->status->views[parent->table->viewIndex];
      return next != nullptr && next->groupBands != nullptr;
    }
    default: return true;
  }
}

void layOutForRow(ReportObject* parent, NestedReportObject* object, int32_t row, HDC dc) {
  ObjectRecord* head = &object->head;
  ReportObject* child = gfEnterNestedRow(parent, indexOf(object), row, head->band, head);
  // A failed enter means the row has no usable child yet. It is created with its rows retrieved
  // and then entered again, because the code below needs it entered.
  if (child == nullptr) {
    if (gfCreateNestedInstance(parent, head, row, 1, dc) == 0) return;
    child = gfEnterNestedRow(parent, indexOf(object), row, head->band, head);
    if (child == nullptr) return;
    if (head->band != parent->detail) {
      NestedLink* link = child->nestedLink;
      if (laysOutAsPreview(parent)) {
        link->flags |= NESTLINK_PREVIEW_LAYOUT;
      } else {
        link->flags &= static_cast<uint8_t>(~NESTLINK_PREVIEW_LAYOUT);
      }
      // These writes to the parent's link are temporary: gfNestLayoutObject saves the changed flag
      // and both page values beforehand and puts them back afterwards. It also returns early when
      // the link is null, which makes the access valid here.
      parent->nestedLink->flags |= NESTLINK_PARENT_CHANGED;
      parent->nestedLink->pageValue = 0;
      parent->nestedLink->pageValue2 = 0;
    }
  }
  child->table->currentRow = -1;
  // The cached height belongs to the object, not to a row. Without clearing the flag,
  // gfNestChildHeight would return the previous row's height and neither place nor measure the
  // child for this one.
  if (head->layout != nullptr) head->layout->cacheFlags &= static_cast<uint16_t>(~LAYOUT_HEIGHT_VALID);
  gfNestChildHeight(parent, child, head, row, dc);
  gfLeaveNestedRow(child);
}

// Applies `apply` once to each child of nested `object` and, entering the
// child for every parent row in turn, walks the child's own nested objects
// with `walk`.
template <typename Apply>
void forEachChild(ReportObject* report, ObjectRecord* objectRecord, void* argument, ObjectVisitFn walk, Apply apply) {
  auto* object = objectAs<NestedReportObject>(objectRecord);
  if (object == nullptr || report->table == nullptr) return;
  ReportObject* done = nullptr;
  for (int32_t row = 0; row < report->table->primary.count; ++row) {
    NestedRowState* state = gfNestRowState(report, indexOf(object), row, objectRecord->band);
    if (state == nullptr) continue;
    state->flags |= NESTSTATE_RELOAD;
    ReportObject* child = state->child;
    if (child == nullptr) continue;
    // Parent rows share the child instance, so remembering the last one handled keeps `apply` from
    // running again for each further row.
    if (child != done) {
      done = child;
      apply(child);
    }
    if ((child->modeFlags & MODE_HAS_NESTED) == 0) continue;
    // The child's own children hang on its rows, which it holds only while
    // it is entered for this parent row.
    if (ReportObject* entered = gfEnterNestedRow(report, indexOf(object), row, objectRecord->band, objectRecord)) {
      // `walk` is the callback that called this function, so each level calls forEachChild for the
      // level below it.
      forEachObject(entered, argument, walk, KIND_REPORT);
      gfLeaveNestedRow(entered);
    }
  }
}

// Values come straight from the top control, not from the immediate parent, so the depth of
// nesting does not matter but the top must already hold its new settings. A control that is its
// own top is left unchanged.
void adoptPageGeometry(ReportObject* child) {
  const ReportObject* top = topOf(child);
  if (top == child) return;
  child->screenDpiX = top->screenDpiX;
  child->screenDpiY = top->screenDpiY;
  child->printerDpiX = top->printerDpiX;
  child->printerDpiY = top->printerDpiY;
  child->pageWidthPx = top->pageWidthPx;
  child->pageHeightPx = top->pageHeightPx;
  child->layout.printableHeight = top->layout.printableHeight;
  child->layout.detailHeightPerPage = top->layout.detailHeightPerPage;
  child->scrollX = top->scrollX;
  child->scrollY = top->scrollY;
  child->marginLeftPx = top->marginLeftPx;
  child->marginTopPx = top->marginTopPx;
  child->marginRightPx = top->marginRightPx;
  child->marginBottomPx = top->marginBottomPx;
  child->printOrientation = top->printOrientation;
  child->printPaperSize = top->printPaperSize;
  child->printPaperSource = top->printPaperSource;
  child->zoom = top->zoom;
  child->previewZoom = top->previewZoom;
}

}  // namespace

void gfNestPlaceChild(ReportObject* parent, ReportObject* child, ObjectRecord* objectRecord, NestedRowState* state,
                      int32_t row, HDC dc) {
  auto* object = objectAs<NestedReportObject>(objectRecord);
  if (object == nullptr || state == nullptr) return;
  EvaluationRow evalRow(parent, row);
  int32_t x = gfEvalInteger(parent, object->x);
  // The parent's link x already includes its own ancestors' offsets, because it was set here too:
  // parent x 100 and object x 40 give 140. No such offset is added to y.
  if (isMember(parent)) x += parent->nestedLink->x;
  int32_t y = 0;
  if ((objectRecord->flags & (OBJFLAG_SLIDEUP_ALL_ABOVE | OBJFLAG_SLIDEUP_DIRECTLY_ABOVE)) != 0) {
    PaintContext pc = gfPaintNewContext(dc);
    y = gfLayoutObjectY(parent, objectRecord, &pc, object->y, row);
  } else {
    y = gfEvalInteger(parent, object->y);
  }
  const int32_t screenY = laysOutAsPreview(parent) ? gfUnitsPrinterToPreviewY(parent, y) : y;
  // The state keeps the position for this parent row, while the link below holds it only for the
  // row the shared child currently serves.
  state->x = x;
  state->y = y;
  state->screenY = screenY;
  if (NestedLink* link = child != nullptr ? child->nestedLink : nullptr) {
    link->x = x;
    link->y = y;
    link->screenY = screenY;
  }
  registerY(parent, state, y);
}

int32_t gfNestBorderAllowance(int16_t kind) {
  switch (kind) {
    case 1: return 16;
    case 2: return 4;
    // This allowance follows the system's sizing frame and so can differ between machines. Kinds
    // without a case, 0 included, still add 2.
    case 3: return 4 * GetSystemMetrics(SM_CYFRAME);
    case 5:
    case 6: return 8;
    default: return 2;
  }
}

int32_t gfNestChildHeight(ReportObject* parent, ReportObject* child, ObjectRecord* objectRecord, int32_t row, HDC dc) {
  auto* object = objectAs<NestedReportObject>(objectRecord);
  if (object == nullptr) return -1;
  // A valid cached height ends the call before the child is entered, so position, page table and
  // row state stay as they were. A caller that needs them for a new row must clear the flag first.
  if (gfLayoutCacheValid(objectRecord, LAYOUT_HEIGHT_VALID)) return objectRecord->layout->cachedHeight;
  const BandRecord* band = objectRecord->band;
  if (child == nullptr && gfCreateNestedInstance(parent, objectRecord, row, 1, dc) == 0) return -1;
  ReportObject* entered = gfEnterNestedRow(parent, indexOf(object), row, band, objectRecord);
  if (entered == nullptr) return -1;
  NestedRowState* state = gfNestRowState(parent, indexOf(object), row, band);
  // When the caller passed no child, gfCreateNestedInstance has just made or reused it for this
  // row, and placing it is part of that.
  if (child != nullptr) gfNestPlaceChild(parent, entered, objectRecord, state, row, dc);
  // The top's preview geometry is set up after its children took the
  // preview: a previewed child pages on the sheets as they are now.
  if ((entered->stateFlags & STATE_PRINT_PREVIEW) != 0) adoptPageGeometry(entered);
  PageRecord* old = entered->pageTable;
  // The old page table is detached so that the layout starts without one. It is freed only
  // afterwards, and only if the layout did not end up with the same block.
  entered->pageTable = nullptr;
  entered->layout.pageTableLast = 0;
  // The child's layout counts its header and footer bands.
  int32_t height = gfLayoutRecalc(entered, dc);
  if (old != nullptr && old != entered->pageTable) shPoolFree(entered->heap, old);

  int16_t kind = 0;
  {
    EvaluationRow evalRow(parent, row);
    kind = static_cast<int16_t>(gfEvalInteger(parent, object->border));
  }
  int32_t sheets = 1;
  if (entered->printColumns <= 1 && entered->pageTable != nullptr) {
    sheets = 0;
    // The border is drawn on every sheet, so the allowance is counted per sheet. Pages with 2 and
    // 1 sheets and border kind 2 add 3 * 4 = 12 pixels. pageTableLast is an inclusive index; with
    // several print columns or no page table, one sheet is counted.
    for (int32_t page = 0; page <= entered->layout.pageTableLast; ++page) sheets += entered->pageTable[page].sheetCount;
    if (sheets < 1) sheets = 1;
  }
  height += gfNestBorderAllowance(kind) * sheets;
  NestedLink* link = entered->nestedLink;
  link->accumulatedHeight = height;
  // State and child point to the same page table here; it is not copied. pageCount is the last
  // index plus one, so a last page of 2 means 3 pages.
  state->pageTable = entered->pageTable;
  state->pageCount = entered->pageTable != nullptr ? entered->layout.pageTableLast + 1 : 0;
  state->lastPage = entered->layout.pageTableLast;
  state->parentRow = row;
  state->parentPageRef = parent->nestedLink != nullptr ? parent->nestedLink->pageValue : 0;
  state->accumulatedHeight = height;
  state->flags &= static_cast<uint16_t>(~NESTSTATE_RELOAD);
  gfLeaveNestedRow(entered);
  // Only autosized objects with caching switched on keep the height; for others the next call
  // measures again.
  if ((objectRecord->flags & OBJFLAG_HEIGHT_AUTOSIZE) != 0 && objectRecord->layout != nullptr &&
      (objectRecord->layout->cacheFlags & LAYOUT_CACHING) != 0) {
    objectRecord->layout->cachedHeight = height;
    objectRecord->layout->cacheFlags |= LAYOUT_HEIGHT_VALID;
  }
  return height;
}

int gfNestLayoutObject(ReportObject* parent, ObjectRecord* objectRecord, void* rowInfo) {
  auto* object = objectAs<NestedReportObject>(objectRecord);
  const auto* info = static_cast<const NestLayoutRow*>(rowInfo);
  TableRecord* table = parent->table;
  if (object == nullptr || info == nullptr || table == nullptr || info->row < 0 || info->row >= table->primary.count) {
    return 0;
  }
  if (objectRecord->band == parent->detail && parent->detail->heightAutosize != 0) return 0;
  NestedLink* link = parent->nestedLink;
  if (link == nullptr) return 0;
  // layOutForRow may overwrite these link values, so they are saved here and the next nested
  // object in the walk finds them unchanged.
  const uint8_t changed = link->flags & NESTLINK_PARENT_CHANGED;
  const int32_t pageValue = link->pageValue;
  const int32_t pageValue2 = link->pageValue2;
  const bool boundary = info->pageBoundary != 0;
  const int32_t last = table->primary.count - 1;
  int32_t row = info->row;
  const int16_t code = gfNestBandCode(parent, objectRecord->band);
  // At a page break the footer closes the page above, so it uses the row before the break: with 10
  // rows and a page starting at row 4, the child is laid out for row 3. Row 0 has no row before it
  // and stays 0.
  if (code == NESTBAND_FOOTER && boundary && row != last && row > 0) --row;
  if (code == NESTBAND_FOOTER && boundary && row != last) {
    layOutForRow(parent, object, row, info->dc);
  } else if (bandDrawnFor(parent, objectRecord->band, row, boundary)) {
    layOutForRow(parent, object, row, info->dc);
    // When the last row itself starts a page, two footers are due: with 10 rows, row 9 for the
    // final page and row 8 for the page that just ended.
    if (code == NESTBAND_FOOTER && boundary && row == last && row > 0) layOutForRow(parent, object, row - 1, info->dc);
  }
  // Only the parent-changed bit is restored; other link flags keep what the layout gave them.
  link->flags = static_cast<uint8_t>((link->flags & ~NESTLINK_PARENT_CHANGED) | changed);
  link->pageValue = pageValue;
  link->pageValue2 = pageValue2;
  return 0;
}

void gfNestLayoutRow(ReportObject* report, int32_t row, int pageBoundary, HDC dc) {
  NestLayoutRow info{row, pageBoundary, dc};
  forEachObject(report, &info, gfNestLayoutObject, KIND_REPORT);
}

int16_t gfNestBorderMetrics(ReportObject* report, ObjectRecord* objectRecord, BorderMetrics* border, int16_t* sides) {
  auto* object = objectAs<NestedReportObject>(objectRecord);
  if (object == nullptr) return 0;
  // No EvaluationRow is opened here, so the border is evaluated for whatever row the caller has
  // set up.
  const auto kind = static_cast<int16_t>(gfEvalInteger(report, object->border));
  gfDrawBorderMetrics(report, kind, border, sides);
  return kind;
}

void gfNestAdoptPreviewLayout(ReportObject* child) {
  adoptPageGeometry(child);
  child->stateFlags |= STATE_PRINT_PREVIEW;
  child->stateFlags &= ~STATE_PRINTING;
}

void gfNestAdoptPrintLayout(ReportObject* child) {
  adoptPageGeometry(child);
  // Unlike the preview variant, which clears printing, this leaves the preview flag as it is.
  child->stateFlags |= STATE_PRINTING;
}

int gfNestSetPreview(ReportObject* report, ObjectRecord* object, void* argument) {
  // A missing argument counts as off.
  const bool on = argument != nullptr && *static_cast<const int16_t*>(argument) != 0;
  forEachChild(report, object, argument, gfNestSetPreview, [on](ReportObject* child) {
    if (on) {
      gfNestAdoptPreviewLayout(child);
    } else {
      child->stateFlags &= ~(STATE_PRINT_PREVIEW | STATE_PRINTING);
      // The link flag must go as well, otherwise laysOutAsPreview would still report preview for
      // this child.
      child->nestedLink->flags &= static_cast<uint8_t>(~NESTLINK_PREVIEW_LAYOUT);
    }
    // Cached GDI objects were made for the previous settings, so they are dropped once the new
    // ones are in place.
    gfPaintFreeGdiCache(child, 0);
  });
  return 0;
}

int gfNestSetPreviewZoom(ReportObject* report, ObjectRecord* object, void* argument) {
  const int16_t zoom = argument != nullptr ? *static_cast<const int16_t*>(argument) : 0;
  forEachChild(report, object, argument, gfNestSetPreviewZoom, [zoom](ReportObject* child) { child->previewZoom = zoom; });
  return 0;
}

int gfNestSetZoom(ReportObject* report, ObjectRecord* object, void* argument) {
  const int16_t zoom = argument != nullptr ? *static_cast<const int16_t*>(argument) : 0;
  forEachChild(report, object, argument, gfNestSetZoom, [zoom](ReportObject* child) { child->zoom = zoom; });
  return 0;
}

int gfNestSetPrintLayout(ReportObject* report, ObjectRecord* object, void* argument) {
  forEachChild(report, object, argument, gfNestSetPrintLayout, [](ReportObject* child) {
    gfNestAdoptPrintLayout(child);
    child->nestedLink->flags &= static_cast<uint8_t>(~NESTLINK_PREVIEW_LAYOUT);
    // Outside preview the screen position equals y, so the scaled value left from preview is
    // replaced.
    child->nestedLink->screenY = child->nestedLink->y;
    gfPaintFreeGdiCache(child, 0);
  });
  return 0;
}
