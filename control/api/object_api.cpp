// Objects and bands under the pointer, object moves between bands, points
// relative to objects and blob items.
#include "control/api/object_api.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/events/band_regions.h"
#include "control/helpers/object_lookup.h"
#include "control/view/row_geometry.h"
#include "control/view/scroll_bars.h"
#include "expr/dependencies/dependencies.h"
#include "expr/eval/evaluation_row.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "ole/column_items.h"
#include "platform/kernel/ansi_text.h"
#include "platform/user/input/input.h"
#include "platform/user/windows/window.h"
#include "props/item_names.h"
#include "render/band_lookup.h"
#include "render/geometry/hit_test.h"
#include "render/geometry/object_geometry.h"
#include "render/page_layout/page_layout.h"
#include "render/units.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Reports what lies under the mouse pointer, moves objects between bands, makes window points
// relative to an object and opens blob items. The two pointer queries share one hit test, whose
// 0-based row becomes a 1-based number in tab-separated text. A move turns a lower-cased name into
// a band record, then takes the object out of one doubly linked chain and puts it into another;
// the chain's order is the painting order. Functions that take a window build an ApiCall first and
// return its status when that is not 0.
constexpr size_t kBandNameMax = 127;

// The defaults describe a miss. Row -1 comes out as 0 in the texts, because they add 1.
struct PointerHit {
  ObjectRecord* object = nullptr;
  BandRecord* band = nullptr;
  int32_t row = -1;
};

// Uses the pointer's position at the time of the call, converted from screen to client coordinates
// because the hit test works within the report's window.
PointerHit hitUnderPointer(ReportObject* report) {
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(report->window, &point);
  PointerHit hit;
  int16_t bandTop = 0;
  gfLayoutHitTest(report, point, &hit.object, &hit.row, &hit.band, &bandTop);
  return hit;
}

// Further header levels hang off the first through `next`, so comparing with report->header alone
// would miss them.
bool inHeaderChain(const ReportObject* report, const BandRecord* band) {
  for (const BandRecord* each = report->header; each != nullptr; each = each->next) {
    if (each == band) return true;
  }
  return false;
}

// The band of a group level named by `name` ("header.n" or "trailer.n").
BandRecord* groupBand(ReportObject* report, const char* name) {
  const bool header = std::strncmp(name, "header.", 7) == 0;
  // The offsets are the lengths of the two prefixes, one of which the caller has already matched.
  // "trailer.2" leaves "2"; text that is no number gives level 0, which finds no group.
  const char* number = name + (header ? 7 : 8);
  const int level = std::atoi(number);
  GroupRecord* group = level > 0 ? gfLayoutFindGroupBand(report->groups, level) : nullptr;
  if (group == nullptr) return nullptr;
  return header ? group->header : group->trailer;
}

// Takes the address of the report's band pointer so that a band made on first use is stored there.
// The zeroed block gives it an empty object chain, which link relies on.
BandRecord* layerBand(ReportObject* report, BandRecord** slot) {
  if (*slot == nullptr) {
    *slot = static_cast<BandRecord*>(shPoolAlloc(report->heap, sizeof(BandRecord), report->allocTag));
    std::memset(static_cast<void*>(*slot), 0, sizeof(BandRecord));
  }
  return *slot;
}

// The band a band name stands for, or null when it names none.
BandRecord* namedBand(ReportObject* report, const char* name) {
  if (name == nullptr) return nullptr;
  // These comparisons are case-sensitive, so the name has to be lower-cased before it gets here.
  if (std::strcmp(name, "detail") == 0) return report->detail;
  if (std::strcmp(name, "footer") == 0) return report->footer;
  if (std::strcmp(name, "summary") == 0) return report->summary;
  if (std::strcmp(name, "background") == 0) return layerBand(report, &report->background);
  if (std::strcmp(name, "foreground") == 0) return layerBand(report, &report->foreground);
  if (std::strcmp(name, "header") == 0) return report->header;
  if (std::strncmp(name, "header[", 7) == 0) {
    // atoi stops at the closing bracket, so "header[2]" gives 2. Level 0 or below names no band.
    const int level = std::atoi(name + 7);
    return level > 0 ? gfLayoutFindGroupBand(report->header, level) : nullptr;
  }
  if (std::strncmp(name, "header.", 7) == 0 || std::strncmp(name, "trailer.", 8) == 0) return groupBand(report, name);
  return nullptr;
}

// Joins the neighbours and moves the band's ends where the object was first or last. Both of its
// links are cleared because link sets only one and counts on the other being null; `band` keeps
// the old band until link replaces it.
void unlink(ObjectRecord* object) {
  BandRecord* band = object->band;
  if (object->previous != nullptr) object->previous->next = object->next;
  if (object->next != nullptr) object->next->previous = object->previous;
  if (band != nullptr && band->firstObject == object) band->firstObject = object->next;
  if (band != nullptr && band->lastObject == object) band->lastObject = object->previous;
  object->next = object->previous = nullptr;
}

// The object must be out of its old chain first. In an empty band both ends come to point at it,
// whichever end was asked for.
void link(ObjectRecord* object, BandRecord* band, bool atEnd) {
  if (atEnd) {
    object->previous = band->lastObject;
    if (band->lastObject != nullptr) band->lastObject->next = object;
    band->lastObject = object;
    if (band->firstObject == nullptr) band->firstObject = object;
  } else {
    object->next = band->firstObject;
    if (band->firstObject != nullptr) band->firstObject->previous = object;
    band->firstObject = object;
    if (band->lastObject == nullptr) band->lastObject = object;
  }
  object->band = band;
}

}  // namespace

// Recognises the band by comparing pointers, the fixed bands before the groups. A null band fails
// each test, skips the group loop and ends at the final "background" text.
void gfApiBandText(const ReportObject* report, const BandRecord* band, int32_t row, char* buffer, int length) {
  const long shown = static_cast<long>(row) + 1;
  if (band != nullptr && band == report->detail) {
    std::snprintf(buffer, length, "detail\t%ld", shown);
  } else if (band != nullptr && inHeaderChain(report, band)) {
    if (band == report->header) {
      std::snprintf(buffer, length, "header\t%ld", shown);
    } else {
      std::snprintf(buffer, length, "header[%d]\t%ld", band->level, shown);
    }
  } else if (band != nullptr && band == report->footer) {
    std::snprintf(buffer, length, "footer\t%ld", shown);
  } else if (band != nullptr && band == report->summary) {
    std::snprintf(buffer, length, "summary\t%ld", shown);
  } else if (band != nullptr && band == report->foreground) {
    std::snprintf(buffer, length, "foreground\t%ld", shown);
  } else {
    for (const GroupRecord* group = band != nullptr ? report->groups : nullptr; group != nullptr;
         group = group->next) {
      if (group->header == band || group->trailer == band) {
        // Positions count from 0 and the names from 1, so the group at position 1 gives "header.2"
        // or "trailer.2".
        std::snprintf(buffer, length, group->header == band ? "header.%d\t%ld" : "trailer.%d\t%ld",
                      group->position + 1, shown);
        return;
      }
    }
    std::snprintf(buffer, length, "background\t%ld", shown);
  }
}

int16_t gfApiGetObjectAtPointer(HWND window, char* buffer, int16_t length) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  if (buffer == nullptr || length < 1) return GF_API_BAD_ARGUMENT;
  // Emptied first because a miss or an unnamed object writes nothing and still answers 1.
  buffer[0] = '\0';
  const PointerHit hit = hitUnderPointer(call.report());
  if (hit.object != nullptr && hit.object->name != nullptr) {
    std::snprintf(buffer, length, "%s\t%ld", hit.object->name, static_cast<long>(hit.row) + 1);
  }
  return 1;
}

int16_t gfApiGetBandAtPointer(HWND window, char* buffer, int16_t length) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  if (buffer == nullptr || length < 1) return GF_API_BAD_ARGUMENT;
  buffer[0] = '\0';
  const PointerHit hit = hitUnderPointer(call.report());
  gfApiBandText(call.report(), hit.band, hit.row, buffer, length);
  return 1;
}

int16_t gfApiSetObjectBand(HWND window, const char* object, const char* band, int16_t onTop) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  if (object == nullptr || call.nested()) return GF_API_BAD_ARGUMENT;
  ReportObject* report = call.report();
  // The name is cut to 127 characters and lower-cased in a local copy, which leaves the caller's
  // text unchanged.
  char key[kBandNameMax + 1] = "";
  lstrcpyn(key, object, sizeof key);
  AnsiLower(key);
  ObjectRecord* moved = gfPropNamedObject(report, key);
  if (moved == nullptr) return GF_API_BAD_ARGUMENT;
  char bandKey[kBandNameMax + 1] = "";
  if (band != nullptr) {
    lstrcpyn(bandKey, band, sizeof bandKey);
    AnsiLower(bandKey);
  }
  // Remembered before the move so that a summary band becoming filled or empty can be noticed
  // afterwards.
  const ObjectRecord* summaryFirst = report->summary != nullptr ? report->summary->firstObject : nullptr;
  // Has to run while the object is still in its old band; the second call, after the link, covers
  // the new place.
  gfExprInvalidateObject(report, moved, -1, 1);
  BandRecord* own = moved->band;
  unlink(moved);
  BandRecord* target = namedBand(report, band != nullptr ? bandKey : nullptr);
  // By now the object is in no chain, so without a target it goes back to its own band. `onTop`
  // still applies, which makes an unknown or null band name a way to reorder within the band.
  if (target == nullptr) target = own;
  if (target != nullptr) link(moved, target, onTop != 0);
  gfExprInvalidateObject(report, moved, -1, 1);
  const ObjectRecord* summaryNow = report->summary != nullptr ? report->summary->firstObject : nullptr;
  // Layout, visible rows and scroll bars are worked out again only when the summary band gained
  // its first object or lost its last. Putting a second object in front changes the first pointer
  // too, but neither pointer is null, so that is skipped.
  if (summaryNow != summaryFirst && (summaryFirst == nullptr || summaryNow == nullptr)) {
    gfLayoutForClientSize(report, MAKELONG(static_cast<WORD>(report->clientWidth), static_cast<WORD>(report->clientHeight)));
    gfLayoutRecalc(report, 0);
    gfVisibleRows(report);
    gfUpdateScrollBars(report);
  }
  return 0;
}

int16_t gfApiPointToObject(HWND window, const char* object, POINT* point, int32_t row) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  if (object == nullptr || point == nullptr) return GF_API_BAD_ARGUMENT;
  ReportObject* report = call.report();
  const int32_t rows = call.table() != nullptr ? call.table()->primary.count : 0;
  // With 10 rows, 0 becomes 1 and 15 becomes 10. The inner max keeps the upper bound at 1 when
  // there are no rows, since clamp needs a range that is not reversed.
  row = std::clamp(row, 1, std::max(rows, 1));
  ObjectRecord* found = gfCtlFindObject(report, object);
  if (found == nullptr) return GF_API_NULL;
  RECT rect{};
  {
    // Takes a 0-based row. The inner block ends its lifetime as soon as the rectangle has been
    // worked out.
    EvaluationRow at(report, row - 1);
    gfLayoutObjectRect(report, found, &rect, 0);
  }
  // A point right of the split is measured in pane 1: with splitX 200, x 250 is in pane 1 and x
  // 200 in pane 0. A splitX of 0 means there is one pane.
  const int pane = report->splitX != 0 && point->x > report->splitX ? 1 : 0;
  const int32_t left = gfUnitsDocToWindowX(report, pane, rect.left, 1);
  // Without a band there is nothing to convert against, so the top is used as it is.
  const int32_t top = found->band != nullptr ? gfUnitsDocToWindowY(report, found->band, rect.top, 1) : rect.top;
  point->x -= left;
  point->y -= top;
  return 0;
}

int16_t gfApiOpenBlobItem(HWND window, int32_t row, int16_t column, int16_t activation) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  if (call.nested()) return GF_API_BAD_ARGUMENT;
  const TableRecord* table = call.table();
  if (table == nullptr || row < 1 || row > table->primary.count) return GF_API_BAD_ROW;
  if (column < 1 || column >= table->slotCount) return GF_API_BAD_COLUMN;
  ObjectRecord* object = table->columns[column].object;
  // A column without an object answers GF_API_BAD_ARGUMENT, while one whose object is of another
  // kind answers GF_API_BAD_COLUMN.
  if (object == nullptr) return GF_API_BAD_ARGUMENT;
  if (objectAs<TableBlobObject>(object) == nullptr) return GF_API_BAD_COLUMN;
  ztoleOpenColumnItem(call.report(), object, row - 1, column, activation);
  return 0;
}
