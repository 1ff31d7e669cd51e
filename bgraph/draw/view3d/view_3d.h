// The graph's 3D view: a fixed pipeline of 4x4 matrices that moves the plot
// box's centre to the origin, turns y upwards, shrinks by the size factor,
// tilts by the elevation, turns by the rotation, divides by a depth-dependent
// perspective factor and moves back to the screen. Points are row vectors
// multiplied on the left (v' = v * M); matrices are stored row by row.
#pragma once

#include <cstdint>

#include "runtime/objects/sh_object.h"

class BgrDrawContext;
struct BgrPoint3D;

// Radians per degree as the graph computes them (2 pi taken as 6.283184).
constexpr double BGR_RADIANS_PER_DEGREE = 6.283184 / 360.0;

class BgrProjection : public ShObject {
 public:
  // A projection asking the graph of `owner` for its inputs.
  BgrProjection(PoolHeap* heap, uint32_t ownerTag, BgrDrawContext* owner);

  // Reads the graph and prepares every later projection; 0.
  virtual int16_t build() = 0;
  // Replaces the point's x, y and z by their projection; 0.
  virtual int16_t project(BgrPoint3D* point) = 0;
  // The factor the last build shrank the model by.
  virtual double sizeFactor() = 0;

  BgrDrawContext* owner;
};

class BgrView3D : public BgrProjection {
 public:
  // A view whose matrices are zero until the first build.
  BgrView3D(PoolHeap* heap, uint32_t ownerTag, BgrDrawContext* owner);

  int16_t build() override;
  int16_t project(BgrPoint3D* point) override;
  double sizeFactor() override;

  double model[16] = {};   // model space to centred, scaled and turned space
  double screen[16] = {};  // back to screen pixels
  double chartWidth = 0.0;
  double chartHeight = 0.0;
  double depthSpan = 0.0;         // chart width x depth extent / 100
  double perspectiveFactor = 0.0;  // perspective / 25, 1 for 0
  double centreX = 0.0;
  double centreY = 0.0;
  double halfDepth = 0.0;  // depth extent / 2
  double size = 0.0;       // at most 0.8
};

// Builds the view from the graph's chart size, depth extent, plot centre,
// elevation, rotation, perspective and whether it has axes; 0. A view whose
// context has no graph is left as it is.
int16_t bgrBuildViewMatrix(BgrView3D* view);

// Projects the point in place: through the model matrix, divided by the
// perspective factor of its depth (never enlarged), through the screen
// matrix, each coordinate rounded by adding 0.5 and truncating; 0.
int16_t bgrProject3D(BgrView3D* view, BgrPoint3D* point);

// The size factor of the last build (0 before the first).
double bgrViewSizeFactor(BgrView3D* view);

// result (rows x columns) = left (rows x inner) * right (inner x columns),
// each at most 4 and stored row by row with its own column count; the result
// may be one of the operands. The view is not read. 0.
int16_t bgrMatrixMultiply(BgrView3D* view, int rows, int columns, int inner, const double* left, const double* right,
                          double* result);
