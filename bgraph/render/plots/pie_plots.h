// The pie plots: every series one ring (the first innermost), a wedge per
// positive point pulled out by its explode distance, the radius shrunk so
// that exploded wedges still fit, and point or ring labels with leader
// lines; flat wedges in 2D, wedge solids in depth rows in 3D.
#pragma once

#include <cstdint>

class BgrGraph;
class BgrSeries;

// Angles of the pie, in radians: straight up, half and full turn.
constexpr double BGR_PIE_START_ANGLE = 1.570796;
constexpr double BGR_PIE_HALF_TURN = 3.141592;
constexpr double BGR_PIE_FULL_TURN = 6.283184;

// The wedges of a pie share one depth key, so they draw in creation order.
constexpr int32_t BGR_PIE_WEDGE_KEY = 99999;

// One wedge of a ring: its point number and its angles.
struct BgrPieSlice {
  int32_t point = 0;
  double start = 0.0;
  double end = 0.0;
  double mid = 0.0;
};

// The walk over a series' wedges, clockwise from straight up.
struct BgrPieWalk {
  const BgrSeries* series = nullptr;
  double total = 0.0;
  double fraction = 0.0;
  double end = BGR_PIE_START_ANGLE;
  int32_t next = 1;
};

// Starts the walk over `series`' wedges; its total is the series total.
BgrPieWalk bgrPieBeginWalk(const BgrSeries* series);

// The next wedge into *slice: points that are null or whose value (the
// series' sum term) is not above 0 take no angle. False when the series
// has no further wedge, or when its total is not above 0 (no wedges).
bool bgrPieNextSlice(BgrPieWalk* walk, BgrPieSlice* slice);

// The radius that keeps exploded wedges inside the base radius R: R * R /
// (R + m), with m the largest ring radius times its series' largest
// explode fraction (at least 0); ring k of S has radius sqrt(R * k * R /
// S). 0 and *out set; *out is 1.0 for R not above 0.
int16_t bgrPieRadius(double radius, double* out, const BgrGraph* graph);

// Makes the wedges, labels and leader lines of the 2D pie. 0; 1 when the
// graph has no series.
int16_t bgrPlotPie(BgrGraph* graph);

// Makes the wedge solids, labels and 3D leaders of the 3D pie. 0.
int16_t bgrPlotPie3D(BgrGraph* graph);
