// Painting a nested child report inside its parent's object rectangle R:
// every band of the child gets a rectangle and a clip region inside R, and
// the child paints through the ordinary report painter.
//
// Vertical extents, the same on the screen and in preview and for every
// parent band: the child's header bands stack down from R's top, one pixel
// apart; its footer band ends at R's bottom and is as tall as the band; the
// detail band fills what lies between, below the headers and the group
// header heights and ending one pixel above the footer, so the child's rows
// run below its headers and its footer closes the object. The layers take
// R from the top of the first header band to the bottom of the footer.
// Every rectangle is then cut to the parent band's clip box and to the
// 16-bit coordinate range (+-32767); for an object outside the parent's
// detail band the detail band's clip reaches up over the child's group
// header bands. While the top prints or shows print preview the child shows
// the page of its own page table that the top's sheet holds.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

struct BandRecord;
struct ObjectRecord;
struct PaintContext;
struct ReportObject;

// Child band types of the band geometry.
constexpr int NESTRECT_HEADER = 1;
constexpr int NESTRECT_FOOTER = 2;
constexpr int NESTRECT_DETAIL = 3;
constexpr int NESTRECT_FOREGROUND = 4;
constexpr int NESTRECT_BACKGROUND = 5;

// Paints the child of nested report `object` for `parentRow` inside `rect`
// into the parent's paint context; 1 when the child was painted, 0 when the
// row has no child or the child lies outside the visible horizontal range.
// The child is as wide as `rect` or as its own report when that is
// narrower; a crosstab child always keeps its own width. With several
// newspaper columns the child's pages are painted side by side.
int gfNestPaintChild(ReportObject* report, ObjectRecord* object, int32_t parentRow, const RECT* rect,
                     PaintContext* paintContext);

// The rectangle and clip region of child band `band` of type `bandType`
// (NESTRECT_) inside `objectRect` for the parent's paint context, on the
// screen and in preview; the band's rectangle, top and clip region are
// written. `object`, `row` and `page` name the nested object, the parent
// row and the child page painted.
void gfNestBandRectScreen(ReportObject* child, int bandType, const RECT* objectRect, ObjectRecord* object,
                          int32_t row, int32_t page, PaintContext* paintContext, BandRecord* band);
void gfNestBandRectPreview(ReportObject* child, int bandType, const RECT* objectRect, ObjectRecord* object,
                           int32_t row, int32_t page, PaintContext* paintContext, BandRecord* band);

// The variants the two above hand an object in the parent's header band,
// footer band, or summary or group band (other) to; an object in the
// parent's detail band is placed by the two above themselves.
void gfNestBandRectScreenHeader(ReportObject* child, int bandType, const RECT* objectRect, ObjectRecord* object,
                                int32_t row, int32_t page, PaintContext* paintContext, BandRecord* band);
void gfNestBandRectScreenFooter(ReportObject* child, int bandType, const RECT* objectRect, ObjectRecord* object,
                                int32_t row, int32_t page, PaintContext* paintContext, BandRecord* band);
void gfNestBandRectScreenOther(ReportObject* child, int bandType, const RECT* objectRect, ObjectRecord* object,
                               int32_t row, int32_t page, PaintContext* paintContext, BandRecord* band);
void gfNestBandRectPreviewHeader(ReportObject* child, int bandType, const RECT* objectRect, ObjectRecord* object,
                                 int32_t row, int32_t page, PaintContext* paintContext, BandRecord* band);
void gfNestBandRectPreviewFooter(ReportObject* child, int bandType, const RECT* objectRect, ObjectRecord* object,
                                 int32_t row, int32_t page, PaintContext* paintContext, BandRecord* band);
void gfNestBandRectPreviewOther(ReportObject* child, int bandType, const RECT* objectRect, ObjectRecord* object,
                                int32_t row, int32_t page, PaintContext* paintContext, BandRecord* band);
