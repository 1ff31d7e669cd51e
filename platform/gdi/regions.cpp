// Region objects (HRGN) and the clip region of a DC.
#include <algorithm>

#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile_record.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/scan_convert.h"
#include "platform/gdi/surface_dc.h"

namespace {

// Puts the HRGN functions and the DC clip functions on top of Region. A handle is looked up
// through findRegion, and new figures are cut to kRegionLimit before addRegionObject stores them.
// Painting maps a region from logical to device coordinates with deviceRegion and hands it to
// paintRegion. The clip in attrs.clip is kept in device coordinates; after a change clipChanged is
// called before clipType works out the return code. On a metafile DC the painting and
// clip-changing calls are recorded instead of drawn, with FrameRgn left to raster DCs.
RegionObject* findRegion(HRGN region) { return gdiFind<RegionObject>(region, GdiKind::Region); }

// Regions hold the 16-bit coordinate space of the GDI: a figure created
// larger keeps only its part inside, so its size cannot decide the work.
constexpr RECT kRegionLimit{-32768, -32768, 32768, 32768};

RECT normalized(int left, int top, int right, int bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// A rectangle normalised and cut to the region coordinate space.
RECT regionRect(int left, int top, int right, int bottom) {
  // Sorting the corners first keeps left at or below right through the clamping. A rectangle
  // wholly outside the limits collapses: columns 40000 to 50000 both become 32768, which Region's
  // constructor turns into an empty region.
  RECT rect = normalized(left, top, right, bottom);
  return {std::clamp(rect.left, kRegionLimit.left, kRegionLimit.right),
          std::clamp(rect.top, kRegionLimit.top, kRegionLimit.bottom),
          std::clamp(rect.right, kRegionLimit.left, kRegionLimit.right),
          std::clamp(rect.bottom, kRegionLimit.top, kRegionLimit.bottom)};
}

Region roundedRegion(int left, int top, int right, int bottom, double rx, double ry) {
  // The box goes in uncut and the limit separately, so a figure reaching past the limits keeps its
  // true curve in the part that remains.
  return regionOfSpans(roundedSpans(normalized(left, top, right, bottom), rx, ry, kRegionLimit));
}

// A region given in the DC's logical coordinates, in device coordinates:
// each rectangle's corners are mapped.
Region deviceRegion(const DeviceContext& dc, const Region& logical) {
  std::vector<RECT> rects;
  for (const RECT& rect : logical.rects()) rects.push_back(toDeviceRect(dc, rect.left, rect.top, rect.right, rect.bottom));
  // Mapped rectangles may overlap or shrink to nothing; fromRects unites the former and skips the
  // latter.
  return Region::fromRects(rects);
}

int clipType(DeviceContext& dc) {
  // The type is taken from the rectangles that clipRects reports, not from attrs.clip, which may
  // be unset.
  Region visible = Region::fromRects(dc.clipRects());
  return visible.type();
}

// Replaces the DC's clip with `combine(current clip or the whole device)`.
template <typename Combine>
int changeClip(DeviceContext& dc, Combine&& combine) {
  // A DC without a clip starts from a huge rectangle, so that excluding has something to cut from.
  // Its bounds stay well short of the int limits because Region's constructor subtracts left from
  // right: 2 * 0x7FFFFFF still fits an int.
  Region clip = dc.attrs.clip ? *dc.attrs.clip : Region(RECT{-0x7FFFFFF, -0x7FFFFFF, 0x7FFFFFF, 0x7FFFFFF});
  combine(clip);
  dc.attrs.clip = std::move(clip);
  dc.clipChanged();
  return clipType(dc);
}

// Narrows the clip to a logical rectangle, or cuts the rectangle out of it.
int clipWithRect(HDC hdc, WORD function, const RECT& rect, bool exclude) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return ERROR;
  if (dc->meta) {
    // The parameters are recorded last to first, as in the other metafile records here. No clip is
    // worked out, so the result is a fixed SIMPLEREGION.
    dc->meta->record(function, {rect.bottom, rect.right, rect.top, rect.left});
    return SIMPLEREGION;
  }
  // The rectangle is mapped now, with the mapping in force at the call; a later change of mapping
  // does not move the clip.
  Region device(toDeviceRect(*dc, rect.left, rect.top, rect.right, rect.bottom));
  return changeClip(*dc, [&](Region& clip) {
    if (exclude) clip.subtract(device);
    else clip.intersect(device);
  });
}

BOOL paintWithBrush(HDC hdc, HRGN region, HBRUSH brush, int rop2) {
  DeviceContext* dc = findDc(hdc);
  RegionObject* object = findRegion(region);
  if (!dc || !object) return FALSE;
  // The record holds neither brush nor rop2, so on a metafile the brush must already be selected,
  // which FillRgn sees to.
  if (dc->meta) return dc->meta->recordRegion(META_PAINTREGION, region);
  paintRegion(*dc, deviceRegion(*dc, object->region), realizeBrush(*dc, brush, true), rop2);
  return TRUE;
}

}  // namespace

// The pointer leads into the region object itself, so changes made through it show under the
// handle, and it must not outlive that object. Null when the handle is not a region.
Region* regionOfHandle(HRGN region) {
  RegionObject* object = findRegion(region);
  return object ? &object->region : nullptr;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return addRegionObject(Region(regionRect(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  // The huge radii are clamped to half the box by roundedRowSpan, which makes an ellipse: a box of
  // 10 by 6 gets radii 5 and 3.
  return addRegionObject(roundedRegion(left, top, right, bottom, 1e9, 1e9));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  // The caller gives the corner ellipse's full width and height, so a width of 7 becomes a radius
  // of 3.5; the sign is ignored.
  return addRegionObject(roundedRegion(left, top, right, bottom, std::abs(ellipseWidth) / 2.0, std::abs(ellipseHeight) / 2.0));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  // Too few points still give a valid handle, to an empty region, whereas CreatePolyPolygonRgn
  // answers missing input with 0.
  if (!points || count < 3) return addRegionObject(Region());
  return addRegionObject(regionOfSpans(polygonSpans({std::vector<POINT>(points, points + count)}, fillMode, kRegionLimit)));
}

HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode) {
  if (!points || !counts || polygons < 1) return 0;
  std::vector<std::vector<POINT>> shapes;
  for (int i = 0; i < polygons; ++i) {
    // The polygons lie one after another in points: counts of 3 and 4 take points 0 to 2 and then
    // 3 to 6. They are scanned together, so under ALTERNATE one inside another leaves a hole.
    shapes.emplace_back(points, points + counts[i]);
    points += counts[i];
  }
  return addRegionObject(regionOfSpans(polygonSpans(shapes, fillMode, kRegionLimit)));
}

void SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  // The region changes in place, so the handle stays the same.
  if (RegionObject* object = findRegion(region)) object->region.setRect(regionRect(left, top, right, bottom));
}

int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
  RegionObject* target = findRegion(dest);
  RegionObject* first = findRegion(source1);
  if (!target || !first) return ERROR;
  // Copying needs no second source, so it is settled before source2 is looked up, and source2 may
  // be anything.
  if (mode == RGN_COPY) {
    target->region = first->region;
    return target->region.type();
  }
  RegionObject* second = findRegion(source2);
  if (!second) return ERROR;
  // The result is built in a copy, so dest may also be either source, and an unknown mode leaves
  // dest as it was.
  Region result = first->region;
  switch (mode) {
    case RGN_AND: result.intersect(second->region); break;
    case RGN_OR: result.unite(second->region); break;
    case RGN_XOR: result.exclusiveOr(second->region); break;
    case RGN_DIFF: result.subtract(second->region); break;
    default: return ERROR;
  }
  target->region = std::move(result);
  return target->region.type();
}

BOOL EqualRgn(HRGN region1, HRGN region2) {
  RegionObject* first = findRegion(region1);
  RegionObject* second = findRegion(region2);
  return first && second && first->region == second->region;
}

int OffsetRgn(HRGN region, int dx, int dy) {
  RegionObject* object = findRegion(region);
  if (!object) return ERROR;
  object->region.translate(dx, dy);
  return object->region.type();
}

int GetRgnBox(HRGN region, RECT* box) {
  RegionObject* object = findRegion(region);
  if (!object || !box) return ERROR;
  *box = object->region.box();
  return object->region.type();
}

BOOL PtInRegion(HRGN region, int x, int y) {
  RegionObject* object = findRegion(region);
  return object && object->region.contains(x, y);
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  RegionObject* object = findRegion(region);
  if (!object || !rect) return FALSE;
  // Swapped corners are put in order first, since overlaps would take an inverted rectangle for an
  // empty one.
  return object->region.overlaps(normalized(rect->left, rect->top, rect->right, rect->bottom));
}

BOOL PaintRgn(HDC hdc, HRGN region) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  return paintWithBrush(hdc, region, dc->attrs.brush, dc->attrs.rop2);
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !gdiFind<BrushObject>(brush, GdiKind::Brush)) return FALSE;
  // The fill uses R2_COPYPEN whatever the DC's rop2 is, unlike PaintRgn, which passes the DC's
  // own.
  if (!dc->meta) return paintWithBrush(hdc, region, brush, R2_COPYPEN);
  // A metafile paints the region with the brush selected for the moment.
  HGDIOBJ previous = SelectObject(hdc, brush);
  BOOL painted = PaintRgn(hdc, region);
  SelectObject(hdc, previous);
  return painted;
}

BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height) {
  DeviceContext* dc = rasterDc(hdc);
  RegionObject* object = findRegion(region);
  if (!dc || !object || width < 1 || height < 1) return FALSE;
  // The frame is the region less the region shrunk by the frame's size.
  Region device = deviceRegion(*dc, object->region);
  // A pixel stays in inner when the pixels dw to its left and right and dh above and below it are
  // in the region too. With columns 0 to 9 and dw 2, the shifted copies cover -2 to 7 and 2 to 11,
  // inner keeps 2 to 7, and the frame is columns 0, 1, 8 and 9.
  Region inner = device;
  // At least one device pixel each way, or a mapping that scales the frame down to 0 would leave
  // nothing to paint.
  int dw = std::max(1, toDeviceWidth(*dc, width)), dh = std::max(1, toDeviceHeight(*dc, height));
  for (int dx : {-dw, dw}) {
    Region moved = device;
    moved.translate(dx, 0);
    inner.intersect(moved);
  }
  for (int dy : {-dh, dh}) {
    Region moved = device;
    moved.translate(0, dy);
    inner.intersect(moved);
  }
  device.subtract(inner);
  paintRegion(*dc, device, realizeBrush(*dc, brush, true), R2_COPYPEN);
  return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN region) {
  DeviceContext* dc = findDc(hdc);
  RegionObject* object = findRegion(region);
  if (!dc || !object) return FALSE;
  if (dc->meta) return dc->meta->recordRegion(META_INVERTREGION, region);
  BrushPaint white;
  white.kind = BrushPaint::Solid;
  white.color = 0xFFFFFF;
  // XOR with white flips every colour bit, so inverting the same region a second time restores the
  // pixels.
  paintRegion(*dc, deviceRegion(*dc, object->region), white, R2_XORPEN);
  return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN region) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return ERROR;
  RegionObject* object = findRegion(region);
  // Handle 0 is a valid request to drop the clip; any other handle must name a region.
  if (region != 0 && !object) return ERROR;
  if (dc->meta) {
    if (region == 0) dc->meta->record(META_SELECTCLIPREGION, {0});
    else dc->meta->recordRegion(META_SELECTCLIPREGION, region);
  }
  // The region is taken as device coordinates, without the mapping that clipWithRect applies. The
  // clip is a copy, so later changes to the region object do not reach it.
  if (region == 0) dc->attrs.clip.reset();
  else dc->attrs.clip = object->region;
  dc->clipChanged();
  return dc->meta ? SIMPLEREGION : clipType(*dc);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return clipWithRect(hdc, META_INTERSECTCLIPRECT, {left, top, right, bottom}, false);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return clipWithRect(hdc, META_EXCLUDECLIPRECT, {left, top, right, bottom}, true);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return ERROR;
  if (dc->meta) {
    dc->meta->record(META_OFFSETCLIPRGN, {dy, dx});
    return SIMPLEREGION;
  }
  if (!dc->attrs.clip) return clipType(*dc);
  int deviceDx = toDeviceWidth(*dc, dx), deviceDy = toDeviceHeight(*dc, dy);
  return changeClip(*dc, [&](Region& clip) { clip.translate(deviceDx, deviceDy); });
}

int GetClipBox(HDC hdc, RECT* box) {
  DeviceContext* dc = rasterDc(hdc);
  if (!dc || !box) return ERROR;
  Region visible = Region::fromRects(dc->clipRects());
  RECT device = visible.box();
  // The corners go back to logical units one by one and are then sorted, as an axis may run the
  // other way there. An empty clip maps the same point twice and so gives an empty box, though not
  // always one at 0, 0.
  POINT a = toLogical(*dc, device.left, device.top);
  POINT b = toLogical(*dc, device.right, device.bottom);
  *box = normalized(a.x, a.y, b.x, b.y);
  return visible.type();
}

BOOL PtVisible(HDC hdc, int x, int y) {
  DeviceContext* dc = rasterDc(hdc);
  if (!dc) return FALSE;
  POINT device = toDevice(*dc, x, y);
  return pixelVisible(*dc, device.x, device.y);
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
  DeviceContext* dc = rasterDc(hdc);
  if (!dc || !rect) return FALSE;
  // Sharing part of the visible area is enough; the rectangle need not be wholly visible.
  return Region::fromRects(dc->clipRects()).overlaps(toDeviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom));
}
