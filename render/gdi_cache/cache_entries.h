// Making and releasing entries of the GDI cache's lists.
#pragma once

#include "model/records/attribute_records.h"
#include "model/records/report_object.h"
#include "render/gdi_cache/gdi_cache.h"
#include "runtime/memory/pool_heap.h"

// A zero-filled entry from the report's pool under its owner tag; entries
// stay until the pool goes.
template <typename Entry>
Entry* gfPaintNewCacheEntry(ReportObject* report) {
  auto* entry = static_cast<Entry*>(shPoolAlloc(report->heap, sizeof(Entry), report->allocTag));
  *entry = Entry{};
  return entry;
}

// The record lets go of its entry: the count falls and the record points
// nowhere. The entry itself stays in its list.
void gfPaintReleaseFont(FontSpec* record);
void gfPaintReleaseBrush(BrushSpec* record);
void gfPaintReleasePen(PenSpec* record);

// The report whose brush and pen lists `report` selects from: the top
// control of a nested child, else the report itself.
ReportObject* gfPaintBrushPenOwner(ReportObject* report);
