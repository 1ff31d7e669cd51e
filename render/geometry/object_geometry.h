// An object's rectangle for the current row and the per-kind readers of its
// x, y, width and height that layout, painting and the control share.
// Document rectangles are signed 32-bit device pixels, right and bottom
// exclusive; a detail object's y counts from the top of its band instance.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct CompiledExpr;
struct ObjectRecord;
struct PaintContext;
struct ReportObject;
struct RowViewState;

// The position attributes of an object's kind: x, y, width, height, or for
// a line x1, y1, x2, y2 (isLine set); border when the kind has one that the
// border rectangle reads. Kinds without geometry give all null.
struct ObjectGeometryAttrs {
  CompiledExpr* x;
  CompiledExpr* y;
  CompiledExpr* width;
  CompiledExpr* height;
  CompiledExpr* x2;
  CompiledExpr* y2;
  CompiledExpr* border;
  bool isLine;
  bool known;  // false for the crosstab definition and unknown kinds
};

ObjectGeometryAttrs gfLayoutGeometryAttrs(ObjectRecord* object);

// Where the kind of `object` keeps those attributes, for code that replaces
// them: x, y, width, height, or for a line x1, y1, x2, y2 (width and height
// then null); all null for kinds without geometry.
struct ObjectGeometrySlots {
  CompiledExpr** x;
  CompiledExpr** y;
  CompiledExpr** width;
  CompiledExpr** height;
  CompiledExpr** x2;
  CompiledExpr** y2;
  CompiledExpr** border;
  bool isLine;
  bool known;
};

ObjectGeometrySlots gfLayoutGeometrySlots(ObjectRecord* object);

// The document rectangle of `object` for the report's evalRow: a
// sizetodisplay object fills the client area; a detail object is moved to
// its row when evalRow is a row of the primary buffer; yOffset is added to
// top and bottom. The crosstab definition and unknown kinds give -1 for
// left, top, right and height. No slide or autosize is applied.
void gfLayoutObjectRect(ReportObject* report, ObjectRecord* object, RECT* rect, int16_t yOffset);

// The state of primary row `row` in the control's own view of its rows, or
// null when the row or its view state does not exist.
const RowViewState* gfLayoutRowView(const ReportObject* report, int32_t row);

// The top of that row in the detail strip, or 0 when it has no view state.
int32_t gfLayoutRowTop(const ReportObject* report, int32_t row);

// Per-kind readers, pixels for the current row. A sizetodisplay object reads
// 0 for x and y and the client size for width and height; a line reads the
// smaller of its two ends and |difference| + 1 for its extent; the crosstab
// definition and unknown kinds read 0. x and y slide for an object that
// slides; with useAutosize set an autosizing object's height is its content's
// for the row (0 for a column whose row does not exist); the width is the
// displayed width, which a left-aligned text takes from its text. A nested
// report's y is the one its child reports for the row.
int32_t gfLayoutObjectRowX(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row);
int32_t gfLayoutObjectRowY(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row);
int32_t gfLayoutObjectRowHeight(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row,
                                int useAutosize);
int32_t gfLayoutObjectWidth(ReportObject* report, ObjectRecord* object, PaintContext* pc, int32_t row, int32_t x);
int32_t gfLayoutObjectAttrY(ReportObject* report, ObjectRecord* object);

// Design values (the constant or the expression's default), whatever the row.
int32_t gfLayoutObjectDesignX(ReportObject* report, ObjectRecord* object);
int32_t gfLayoutObjectDesignWidth(ReportObject* report, ObjectRecord* object);
