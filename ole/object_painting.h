// What painting asks of the OLE container: the site of an OLE object
// prepared for a row, which draws the object's presentation; the drawing of
// a blob column's item; and the release of an object's server instances.
// Embedded servers are not run yet, so no site holds an object and blob
// items draw nothing.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/win_types.h"

struct ObjectRecord;
struct PaintContext;
struct ReportObject;

// What a site draws into.
struct OleDrawRecord {
  HDC hdc;
  RECT rect;
  HWND window;
  HWND window2;
};

// The container's site of one OLE object.
class OleSite {
 public:
  virtual ~OleSite() = default;
  virtual bool hasObject() = 0;
  virtual void draw(const OleDrawRecord& record) = 0;
};

// The site of `oleObject` prepared for `row` in `rect`, its data sent; null
// when there is none.
OleSite* ztolePaintObject(ReportObject* report, ObjectRecord* oleObject, int32_t row, const RECT* rect);

// Draws the OLE or blob item of `row` of the tableblob object in its
// rectangle.
void ztolePaintColumnItem(ReportObject* report, PaintContext* paintContext, int32_t row,
                          ObjectRecord* tableblobObject);

// Releases every server instance of `oleObject`; the object carries the
// releasing mark while this runs.
void ztoleReleaseObjectInstances(ReportObject* report, ObjectRecord* oleObject, int flags, int reserved);

// True while ztoleReleaseObjectInstances works on `oleObject`.
bool ztoleObjectReleasing(const ObjectRecord* oleObject);
