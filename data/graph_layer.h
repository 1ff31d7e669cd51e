// The graph layer as the layers below it reach it: a table of its entries
// that the engine installs at start-up, so that painting builds, paints and
// frees the graphs of graph objects, and the row, file and Modify code resets
// them after a change, without including the graph layer. Until the table is
// installed graph objects draw their border only and resets do nothing.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ObjectRecord;
struct ReportObject;

struct GfGraphLayer {
  // The object's graph built (or reused) for the report's current row at
  // width x height pixels of `hdc`; null when there is none to paint (also
  // when the control was destroyed meanwhile).
  void* (*build)(ReportObject* report, ObjectRecord* object, int32_t row, int width, int height, HDC hdc);
  // Frees the object's graphs; while the object draws the free is put off.
  void (*free)(ReportObject* report, ObjectRecord* object);
  // Paints through the graph's cached bitmap.
  void (*paintCached)(void* graph, HDC hdc, int x, int y, int width, int height);
  // Renders straight into `target`, measuring on `reference`.
  void (*paintDirect)(void* graph, HDC target, HDC reference, int x, int y, int width, int height);
  // Called once the object no longer draws: does the free put off meanwhile.
  void (*painted)(ReportObject* report, ObjectRecord* object);
  // Frees the graphs of every graph object of the report.
  void (*reset)(ReportObject* report);
};

// The installed table; every entry null until the engine installs it.
GfGraphLayer& gfGraphLayer();

// Frees the graphs of every graph object of `report`, so that the next paint
// builds them from the rows as they are now; nothing for a report without
// graph objects or before the table is installed.
void gfResetReportGraphs(ReportObject* report);

// Frees the graphs of one graph object (put off while it draws); nothing
// before the table is installed.
void gfFreeObjectGraphs(ReportObject* report, ObjectRecord* object);
