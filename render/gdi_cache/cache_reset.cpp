// Freeing the GDI cache and marking the objects' device values stale.
#include "render/gdi_cache/cache_reset.h"

#include <initializer_list>

#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/graph_object.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "platform/user/input/input.h"
#include "render/gdi_cache/gdi_cache.h"
#include "runtime/images/image_object.h"

namespace {

// Takes the handle by reference to zero it after the deletion. The cache entry stays in its list,
// and a stale handle there would be deleted again on the next pass.
void deleteHandle(auto& handle) {
  if (handle != 0) DeleteObject(handle);
  handle = 0;
}

// Only sets the mark; nothing is evaluated here. Null roots are skipped, so callers can pass
// attributes without checking them.
void markStale(std::initializer_list<CompiledExpr*> roots) {
  for (CompiledExpr* root : roots) {
    if (root != nullptr) root->reevaluate = 1;
  }
}

// Of the font's values only height and width are marked. The record is flagged dynamic even when
// neither is set, and a font met through several objects just gets the same flags again.
void markFont(FontSpec* font) {
  if (font == nullptr) return;
  markStale({font->values.height, font->values.width});
  font->dynamic = 1;
}

// The pen width is a measure like the box, so it is marked with it. Pen and brush are flagged
// dynamic whatever their values are.
void markShape(ShapeParts& shape) {
  markStale({shape.x, shape.y, shape.width, shape.height, shape.pen.width});
  shape.pen.dynamic = 1;
  shape.brush.dynamic = 1;
}

// Each kind's record is read through its own type, so `Kind` must be the type that belongs to
// object->kind; with another one the cast would take other fields for the box.
template <typename Kind>
void markBox(ObjectRecord* object) {
  auto* record = reinterpret_cast<Kind*>(object);
  markStale({record->x, record->y, record->width, record->height});
}

// A picture loaded for the old device is loaded again for the new one.
void freePicture(ImageObject*& picture) {
  if (picture != nullptr) shImageFree(picture);
  // Without the null, the next reset would free the same picture a second time.
  picture = nullptr;
}

template <typename Kind>
void markTextBox(ObjectRecord* object) {
  markBox<Kind>(object);
  markFont(reinterpret_cast<Kind*>(object)->font);
}

// The kind picks the record type for every cast below. A kind that has no case here is left as it
// is, so a new kind with measures of its own needs a case.
void resetObject(ObjectRecord* object) {
  switch (object->kind) {
    case KIND_BITMAP:
      markBox<BitmapObject>(object);
      freePicture(reinterpret_cast<BitmapObject*>(object)->cachedPicture);
      break;
    case KIND_COLUMN: markTextBox<ColumnObject>(object); break;
    case KIND_COMPUTE: markTextBox<ComputeObject>(object); break;
    case KIND_TEXT: markTextBox<TextObject>(object); break;
    case KIND_GROUPBOX: markTextBox<GroupBoxObject>(object); break;
    case KIND_BUTTON:
      markTextBox<ButtonObject>(object);
      freePicture(reinterpret_cast<ButtonObject*>(object)->cachedPicture);
      break;
    case KIND_ELLIPSE: markShape(reinterpret_cast<EllipseObject*>(object)->shape); break;
    case KIND_RECTANGLE: markShape(reinterpret_cast<RectangleObject*>(object)->shape); break;
    case KIND_ROUNDRECTANGLE: {
      auto* round = reinterpret_cast<RoundRectangleObject*>(object);
      markShape(round->shape);
      // The two ellipse sizes lie outside the shared shape, so markShape does not reach them.
      markStale({round->ellipseWidth, round->ellipseHeight});
      break;
    }
    case KIND_LINE: {
      auto* line = reinterpret_cast<LineObject*>(object);
      // A line has two end points instead of a box and no brush is touched, so markShape cannot
      // serve it.
      markStale({line->x1, line->y1, line->x2, line->y2, line->pen.width});
      line->pen.dynamic = 1;
      break;
    }
    case KIND_TABLEBLOB: markBox<TableBlobObject>(object); break;
    case KIND_GRAPH: markBox<GraphObject>(object); break;
    case KIND_OLE: markBox<OleObject>(object); break;
    case KIND_REPORT: {
      auto* nested = reinterpret_cast<NestedReportObject*>(object);
      markStale({nested->x, nested->y, nested->width, nested->height});
      // The argument list may be null. Only the nested report's box and arguments are marked; the
      // objects of its own bands are not walked here.
      if (nested->nestArguments != nullptr) {
        for (int i = 0; i < nested->nestArguments->count; ++i) markStale({nested->nestArguments->items[i]});
      }
      break;
    }
    default: break;
  }
}

void resetBand(ReportObject* report, BandRecord* band) {
  if (band != nullptr) gfPaintResetObjectChain(report, band->firstObject);
}

}  // namespace

// Deletes the handles but keeps the entries in their lists. The handles must not be selected into
// a device context at this time, since DeleteObject fails on a selected object and the handle is
// zeroed all the same. Objects are not marked here; gfPaintResetObjectCaches does that.
void gfPaintFreeGdiCache(ReportObject* report, int keepDisplayFonts) {
  for (FontCacheEntry* font = report->fontCache; font != nullptr; font = font->next) {
    deleteHandle(font->printerFont);
    // Only the value 1 keeps the screen and measuring fonts; the printer font goes in either case.
    if (keepDisplayFonts != 1) {
      deleteHandle(font->screenFont);
      deleteHandle(font->measureFont);
    }
  }
  for (BrushCacheEntry* brush = report->brushCache; brush != nullptr; brush = brush->next) deleteHandle(brush->brush);
  for (PenCacheEntry* pen = report->penCache; pen != nullptr; pen = pen->next) deleteHandle(pen->pen);
  for (CursorCacheEntry* cursor = report->cursorCache; cursor != nullptr; cursor = cursor->next) {
    // A stock cursor belongs to the system and must not be destroyed, so its handle stays in the
    // entry.
    if (cursor->stock == 0 && cursor->cursor != 0) {
      DestroyCursor(cursor->cursor);
      cursor->cursor = 0;
    }
  }
}

// Deletes no GDI handle, but frees the pictures held by bitmaps and buttons. The report header is
// walked as a chain of bands; the other bands, those of the groups included, are taken one by one,
// and each may be null.
void gfPaintResetObjectCaches(ReportObject* report) {
  resetBand(report, report->background);
  for (BandRecord* header = report->header; header != nullptr; header = header->next) resetBand(report, header);
  resetBand(report, report->detail);
  resetBand(report, report->footer);
  resetBand(report, report->summary);
  resetBand(report, report->foreground);
  for (GroupRecord* group = report->groups; group != nullptr; group = group->next) {
    resetBand(report, group->header);
    resetBand(report, group->trailer);
  }
}

// Needs nothing from the report, as all that is reset hangs on the objects. An empty chain does
// nothing.
void gfPaintResetObjectChain(ReportObject*, ObjectRecord* firstObject) {
  for (ObjectRecord* object = firstObject; object != nullptr; object = object->next) resetObject(object);
}
