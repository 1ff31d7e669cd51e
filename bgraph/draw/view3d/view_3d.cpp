// Building the 3D view's matrices and projecting points through them.
#include "bgraph/draw/view3d/view_3d.h"

#include <algorithm>
#include <cmath>

#include "bgraph/draw/context/draw_context.h"
#include "bgraph/draw/context/part.h"
#include "bgraph/draw/primitives/vertex.h"

namespace {

using Matrix = double[16];

// Copies as many values as the list holds, so a caller must give all 16 or the rest of the matrix
// stays uninitialised.
void setRows(Matrix m, std::initializer_list<double> values) { std::copy(values.begin(), values.end(), m); }

// The larger magnitude of two extents.
double largerMagnitude(double a, double b) { return std::fabs(a) >= std::fabs(b) ? std::fabs(a) : std::fabs(b); }

// 1 when the projected extent fits the chart extent, else the share that
// fits, widened by 1.3.
double fitFactor(double projected, double available) {
  // Just past the limit the result exceeds 1: 301 against 300 gives about 1.296. The caller's cap
  // of 0.8 takes care of that.
  return projected <= available ? 1.0 : available / projected * 1.3;
}

// The cast truncates towards zero, so negative values do not round to the nearest: -2.7 becomes
// -2.
int32_t rounded(double value) { return static_cast<int32_t>(value + 0.5); }

}  // namespace

BgrProjection::BgrProjection(PoolHeap* heap, uint32_t ownerTag, BgrDrawContext* owner)
    : ShObject(heap, ownerTag), owner(owner) {}

BgrView3D::BgrView3D(PoolHeap* heap, uint32_t ownerTag, BgrDrawContext* owner)
    : BgrProjection(heap, ownerTag, owner) {}

int16_t BgrView3D::build() { return bgrBuildViewMatrix(this); }

int16_t BgrView3D::project(BgrPoint3D* point) { return bgrProject3D(this, point); }

double BgrView3D::sizeFactor() { return bgrViewSizeFactor(this); }

int16_t bgrMatrixMultiply(BgrView3D*, int rows, int columns, int inner, const double* left, const double* right,
                          double* result) {
  // Summing into a local array is what lets `result` be one of the operands. Its 16 slots limit
  // rows x columns.
  double product[16] = {};
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      for (int k = 0; k < inner; ++k) product[r * columns + c] += left[r * inner + k] * right[k * columns + c];
    }
  }
  std::copy(product, product + rows * columns, result);
  return 0;
}

int16_t bgrBuildViewMatrix(BgrView3D* view) {
  BgrGraphItem* graph = view->owner ? view->owner->graph : nullptr;
  if (!graph) return 0;
  double width = graph->chartWidth();
  double height = graph->chartHeight();
  double extent = graph->depthExtent();
  view->chartWidth = width;
  view->chartHeight = height;
  view->centreX = graph->plotCentreX();
  view->centreY = graph->plotCentreY();
  // A depth extent of 300 on a chart 400 wide gives 1200.
  view->depthSpan = extent * width / 100.0;
  view->halfDepth = extent / 2.0;

  double alpha = -graph->elevation() * BGR_RADIANS_PER_DEGREE;
  double beta = graph->rotation() * BGR_RADIANS_PER_DEGREE;
  double ca = std::cos(alpha), sa = std::sin(alpha), cb = std::cos(beta), sb = std::sin(beta);

  double size = 0.8;
  if (graph->hasAxes()) {
    double depth = view->depthSpan;
    // The signs of the sine and cosine vary with the angle, so both the sum and the difference are
    // tried and the larger magnitude counts as the projected extent.
    double fy = fitFactor(largerMagnitude(depth * sa - height * ca, height * ca + depth * sa), height);
    double fx = fitFactor(largerMagnitude(width * cb - depth * sb, width * cb + depth * sb), width);
    size = std::min(0.8, std::min(fx, fy));
  }
  view->size = size;
  view->perspectiveFactor = graph->perspective() / 25.0;
  // A perspective of 0 thus acts like 25, whose factor is also 1.
  if (view->perspectiveFactor == 0.0) view->perspectiveFactor = 1.0;

  double cx = view->centreX, cy = view->centreY, hz = view->halfDepth;
  Matrix toCentre, flip, scale, tilt, turn, back;
  // Points are row vectors, so the translation sits in the last row.
  setRows(toCentre, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -cx, -cy, -hz, 1});
  setRows(flip, {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  setRows(scale, {size, 0, 0, 0, 0, size, 0, 0, 0, 0, size, 0, 0, 0, 0, 1});
  setRows(tilt, {1, 0, 0, 0, 0, ca, sa, 0, 0, -sa, ca, 0, 0, 0, 0, 1});
  setRows(turn, {cb, 0, sb, 0, 0, 1, 0, 0, -sb, 0, cb, 0, 0, 0, 0, 1});
  // Moves only x and y back; z stays relative to the box centre, which therefore has depth 0.
  setRows(back, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, cx, cy, 0, 1});

  bgrMatrixMultiply(view, 4, 4, 4, flip, back, view->screen);
  // The model matrix is built from its last step backwards, each product putting an earlier step
  // on the left: toCentre, flip, scale, tilt, turn. Matrix products do not commute, so changing
  // the order changes the picture.
  bgrMatrixMultiply(view, 4, 4, 4, tilt, turn, view->model);
  bgrMatrixMultiply(view, 4, 4, 4, scale, view->model, view->model);
  bgrMatrixMultiply(view, 4, 4, 4, flip, view->model, view->model);
  bgrMatrixMultiply(view, 4, 4, 4, toCentre, view->model, view->model);
  return 0;
}

int16_t bgrProject3D(BgrView3D* view, BgrPoint3D* point) {
  const double v[4] = {static_cast<double>(point->x), static_cast<double>(point->y), static_cast<double>(point->z), 1};
  double turned[4];
  bgrMatrixMultiply(view, 1, 4, 4, v, view->model, turned);
  double factor = 1.0;
  // A span of 0, as before the first build, would divide by zero, so the perspective is left out.
  if (view->depthSpan != 0.0) {
    factor = (view->halfDepth + turned[2]) / view->depthSpan * view->perspectiveFactor * 2.0 + 1.0;
    // Points in front of the reference plane would get a factor below 1 and be enlarged by the
    // division.
    if (factor < 1.0) factor = 1.0;
  }
  // Only x and y shrink with distance; turned[2] keeps the rotated depth, and turned[3] stays 1 so
  // that the screen matrix applies its translation in full.
  turned[0] /= factor;
  turned[1] /= factor;
  double onScreen[4];
  bgrMatrixMultiply(view, 1, 4, 4, turned, view->screen, onScreen);
  point->x = rounded(onScreen[0]);
  point->y = rounded(onScreen[1]);
  point->z = rounded(onScreen[2]);
  return 0;
}

double bgrViewSizeFactor(BgrView3D* view) { return view->size; }
