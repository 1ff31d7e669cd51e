// Dependency lists: for every table column, and for the row count, the band
// rows, the clock and the current row, the report objects whose attribute
// expressions read it, so that a change repaints only what shows it.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;

// Bit of ExprDependency::flags: some reference of the object reads another
// row; a change then repaints the whole window.
constexpr uint16_t DEPENDENCY_OTHER_ROW = 0x8000;

// One node of a dependency list, a piece of the report's heap.
struct ExprDependency {
  ExprDependency* next;
  ExprDependency* previous;  // null for the first node
  ObjectRecord* object;      // the dependent object
  int16_t column;            // a column object's column, when met in a column's compute expression
  uint16_t flags;
};

// Walks every attribute expression of `object` (linking the aggregates of
// each root first) and enters the object in the lists its references call
// for: the lists of the columns it reads, the table's row-count list, the
// report's band-rows, clock and current-row lists. An object entered twice
// into one list keeps one node, its flags combined. Compute fields
// named by the expressions are followed once each, so references that go
// round in a circle end.
void gfRegisterObjectDependencies(ReportObject* instance, ObjectRecord* object);

// Removes every node of `object` from the lists of every column and from the
// row-count, band-rows, clock and current-row lists, and frees the nodes. A
// null object does nothing. Callers register the object again after they
// changed it.
void gfExprRemoveDependencies(ReportObject* instance, ObjectRecord* object);

// Repaints every object of `list` for the changed row `row` (all visible rows
// when negative), with its border; an object that reads another row repaints
// the whole window. Nothing happens while the control defers redrawing.
void gfInvalidateDependents(ReportObject* instance, const ExprDependency* list, int32_t row);

// Repaints `object` for row `row` (all visible rows when negative) in every
// pane of the control's window: the object's rectangle on that row, grown by
// its border when `withBorder` is nonzero, or the whole window when the
// object's size follows its contents or its band is not tied to rows. No
// rectangle is invalidated while redraw is deferred.
void gfExprInvalidateObject(ReportObject* instance, ObjectRecord* object, int32_t row, int withBorder);

// Repaints every object of the report for all visible rows, without border,
// as after a sort or a filter.
void gfExprInvalidateAll(ReportObject* instance);

// Registers, for each table column with a compute expression and no object
// that shows it, the objects its expression makes it depend on: the walk is
// the one a column object would get, so that the column's list names what
// the compute reads.
void gfRegisterUnshownComputeColumns(ReportObject* instance);

// Repaints for row `row` the objects that show the computed columns at the
// end of the column list (those after the last column without a compute
// expression).
void gfInvalidateTrailingComputeColumns(ReportObject* instance, int32_t row);
