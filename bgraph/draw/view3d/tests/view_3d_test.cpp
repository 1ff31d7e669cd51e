// The 3D view: the size factor, the projection of the worked example, the
// perspective and rounding rules, and matrix products.
#include <gtest/gtest.h>

#include <cmath>

#include "bgraph/draw/primitives/vertex.h"
#include "bgraph/draw/tests/draw_fixture.h"

namespace {

class View3D : public DrawFixture {
 protected:
  // Takes the point by value, so the tests can project the same constant again after a rebuild.
  BgrPoint3D project(BgrPoint3D point) {
    context->view->project(&point);
    return point;
  }
};

TEST_F(View3D, ProjectsTheWorkedExample) {
  EXPECT_EQ(context->view->sizeFactor(), 0.0) << "before the first build";
  ASSERT_EQ(context->view->build(), 0);
  // The height is what limits the size here: with 1200 of depth span and 20 degrees of elevation
  // the box projects to about 692 against a chart height of 300, and 300 / 692.3 x 1.3 is 0.5633.
  // The width alone would allow about 0.661.
  EXPECT_NEAR(context->view->sizeFactor(), 0.5633, 0.0001);
  EXPECT_DOUBLE_EQ(context->view->depthSpan, 1200.0);
  EXPECT_DOUBLE_EQ(context->view->perspectiveFactor, 0.08);
  struct Case {
    BgrPoint3D world, screen;
  } cases[] = {
      {{250, 200, 150}, {250, 200, 0}},  // the box centre
      {{50, 350, 0}, {129, 306, -8}},    // front lower left
      {{450, 50, 300}, {371, 94, 9}},    // back upper right
  };
  for (const Case& c : cases) EXPECT_EQ(project(c.world), c.screen) << c.world.x << "," << c.world.y;

  graph->elevationDegrees = 0;
  graph->rotationDegrees = 0;
  context->view->build();
  EXPECT_DOUBLE_EQ(context->view->sizeFactor(), 0.8);
  // Centred, flipped and scaled by 0.8 the point is (-160, -120, -120). The factor is (150 - 120)
  // / 1200 x 0.08 x 2 + 1 = 1.004, so x is 250 - 159.36 = 90.64, rounded to 91, and y is 319.52,
  // rounded to 320. The depth of -120 plus a half truncates to -119.
  EXPECT_EQ(project({50, 350, 0}), (BgrPoint3D{91, 320, -119}));
  EXPECT_EQ(project({250, 200, 150}), (BgrPoint3D{250, 200, 0}));
}

TEST_F(View3D, SizeFactorIsAtMostPointEightAndAlwaysThatForPies) {
  for (int16_t elevation : {-60, -20, 0, 35, 80}) {
    for (int16_t rotation : {-80, -20, 0, 45}) {
      graph->elevationDegrees = elevation;
      graph->rotationDegrees = rotation;
      graph->axes = 1;
      context->view->build();
      EXPECT_LE(context->view->sizeFactor(), 0.8);
      // Without axes the fit to the chart is skipped, so the angles have no influence.
      graph->axes = 0;
      context->view->build();
      EXPECT_DOUBLE_EQ(context->view->sizeFactor(), 0.8) << elevation << " " << rotation;
    }
  }
}

TEST_F(View3D, PerspectiveZeroProjectsAsTwentyFive) {
  std::vector<BgrPoint3D> corners = {{50, 350, 0}, {450, 50, 300}, {100, 100, 250}, {400, 300, 10}};
  graph->perspectiveValue = 25;
  context->view->build();
  // The same view object is rebuilt below, so the results for 25 are kept before the setting
  // changes.
  std::vector<BgrPoint3D> at25;
  for (BgrPoint3D c : corners) at25.push_back(project(c));
  graph->perspectiveValue = 0;
  context->view->build();
  for (std::size_t i = 0; i < corners.size(); ++i) EXPECT_EQ(project(corners[i]), at25[i]);
}

TEST_F(View3D, ElevationTiltsWithItsSignTurnedAndRotationKeepsItsOwn) {
  graph->elevationDegrees = 30;
  graph->rotationDegrees = 40;
  context->view->build();
  double a = -30 * BGR_RADIANS_PER_DEGREE, b = 40 * BGR_RADIANS_PER_DEGREE;
  double s = context->view->sizeFactor();
  // Row 0 of T1 F S Rx Ry is s times row 0 of Ry: (cos b, 0, sin b); row 1 is
  // -s times row 1 of Rx Ry: -(-sin a sin b, cos a, sin a cos b).
  EXPECT_NEAR(context->view->model[0], s * std::cos(b), 1e-12);
  EXPECT_NEAR(context->view->model[2], s * std::sin(b), 1e-12);
  EXPECT_NEAR(context->view->model[4], s * std::sin(a) * std::sin(b), 1e-12);
  EXPECT_NEAR(context->view->model[5], -s * std::cos(a), 1e-12);
  EXPECT_NEAR(context->view->model[6], -s * std::sin(a) * std::cos(b), 1e-12);
  // The screen matrix turns y back downwards, and its last row holds the move to the plot centre.
  EXPECT_DOUBLE_EQ(context->view->screen[5], -1.0);
  EXPECT_DOUBLE_EQ(context->view->screen[12], 250.0);
  EXPECT_DOUBLE_EQ(context->view->screen[13], 200.0);
}

TEST_F(View3D, RoundsByAddingAHalfAndTruncatingAndNeverEnlargesTheFront) {
  BgrView3D* view = context->view;
  for (double* m : {view->model, view->screen}) {
    // Indexes 0, 5, 10 and 15 are the diagonal, so both matrices become identities. The test sets
    // the view's fields by hand and must not call build(), which would overwrite them.
    for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0 : 0.0;
  }
  view->model[0] = 0.9;
  view->model[5] = 0.5;
  view->depthSpan = 0.0;  // no defined perspective: points are not divided
  EXPECT_EQ(project({-3, 5, 0}), (BgrPoint3D{-2, 3, 0})) << "-2.7 becomes -2 and 2.5 becomes 3";

  view->model[0] = 1.0;
  view->model[5] = 1.0;
  view->depthSpan = 100.0;
  view->halfDepth = 50.0;
  view->perspectiveFactor = 1.0;
  // The formula gives (50 - 80) / 100 x 2 + 1 = 0.4, which is raised to 1.
  EXPECT_EQ(project({40, 20, -80}), (BgrPoint3D{40, 20, -79})) << "in front of the plane: f = 1; -79.5 truncates";
  // Only x and y are divided: 40 / 3 gives 13, 20 / 3 gives 7, and z stays 50.
  EXPECT_EQ(project({40, 20, 50}), (BgrPoint3D{13, 7, 50})) << "f = (50 + 50) / 100 x 2 + 1 = 3";
}

TEST(MatrixMultiply, MultipliesRectangularShapesAndMayWriteOverAnOperand) {
  const double row[3] = {1, 2, 3};
  const double m[6] = {1, 0, 0, 1, 2, 2};  // 3 x 2
  double out[2];
  // The sums are 1x1 + 2x0 + 3x2 = 7 and 1x0 + 2x1 + 3x2 = 8.
  bgrMatrixMultiply(nullptr, 1, 2, 3, row, m, out);
  EXPECT_DOUBLE_EQ(out[0], 7.0);
  EXPECT_DOUBLE_EQ(out[1], 8.0);

  double a[4] = {1, 2, 3, 4};
  const double b[4] = {0, 1, 1, 0};
  // The right operand swaps the columns. Written straight into `a`, the first result 2 would
  // replace the 1 that the second sum still needs, giving 2 instead of 1.
  bgrMatrixMultiply(nullptr, 2, 2, 2, a, b, a);
  EXPECT_DOUBLE_EQ(a[0], 2.0);
  EXPECT_DOUBLE_EQ(a[1], 1.0);
  EXPECT_DOUBLE_EQ(a[2], 4.0);
  EXPECT_DOUBLE_EQ(a[3], 3.0);
}

}  // namespace
