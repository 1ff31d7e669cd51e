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
// report's band-rows, clock and current-row lists. An object entered twice in
// a row into one list keeps one node, its flags combined. Compute fields
// named by the expressions are followed once each, so references that go
// round in a circle end.
void gfRegisterObjectDependencies(ReportObject* instance, ObjectRecord* object);
