// What lies under a mouse point in the control window: the enterable cell,
// the clicked row and object, and the OLE object of a layer band.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;

// The point, row and pane gfRowObjectHitTest tests an object against.
struct RowHitPoint {
  POINT point;
  int32_t row;
  int pane;  // 0 left or only pane, 1 right pane
};

// The visible row whose window rectangle holds window y `y`, or -1.
int32_t gfRowAtWindowY(ReportObject* report, int32_t y);

// 1 with the row (the first of its n-up line) and the tab position of the
// enterable cell under window point `point`; 0 above the detail band, off
// the rows, off every column in the tab order, past the last row, or on a
// protected column that is not the current cell. In a grid report a point
// between objects takes the grid column under it.
int16_t gfRowTabAtPoint(ReportObject* report, POINT point, int32_t* row, int16_t* tab);

// Sets clickedRow (from 1; with the n-up copy index of a clicked column
// added), evalRow and clickedObject for window point (x, y), both cleared
// first; off the rows they stay cleared. Returns the n-up copy index of the
// clicked column (0 for another object or none), -1 off the rows.
int32_t gfRowClickedAt(ReportObject* report, int32_t x, int32_t y);

// Object-walk visitor: nonzero for a visible column or tableblob object
// whose rectangle in the RowHitPoint's row and pane holds its point.
int gfRowObjectHitTest(ReportObject* report, ObjectRecord* object, void* hitPoint);

// Sets layerHitObject to the first OLE object of the background or
// foreground layer whose rectangle holds `point` (edges included), whose
// range is 0 and whose activation is not 0; clears clickedRow. 1 when one
// was found.
int16_t gfLayerHitTest(ReportObject* report, POINT point);
