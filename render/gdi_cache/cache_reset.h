// Invalidation of what depends on the output device: the cache's GDI
// objects, and the pixel values and cache references objects keep.
#pragma once

struct ObjectRecord;
struct ReportObject;

// Deletes the cache's GDI objects: every printer font, and unless
// keepDisplayFonts is 1 every screen and measuring font; every brush and
// pen; every cursor loaded from a file. Entries and keys stay, so the next
// selection makes on the current device what it needs.
void gfPaintFreeGdiCache(ReportObject* report, int keepDisplayFonts);

// gfPaintResetObjectChain for the objects of every band and layer of the
// report, group headers and trailers included.
void gfPaintResetObjectCaches(ReportObject* report);

// Marks the device-dependent values of each object from `firstObject` on to
// be computed again: attributes kept in device pixels are evaluated anew and
// font, brush and pen references are looked up again at their next use.
void gfPaintResetObjectChain(ReportObject* report, ObjectRecord* firstObject);
