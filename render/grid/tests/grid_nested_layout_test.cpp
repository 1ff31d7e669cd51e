// Tests of a nested grid child laid out in its parent row: its columns
// break onto the top control's strips from where the child starts, the
// child follows a first column that does not fit, and its tab order stays;
// and a crosstab being regenerated does not repaint at each table rebuild.
#include "render/grid/grid_nested_layout.h"

#include <gtest/gtest.h>

#include "composite/nested/nested_layout.h"
#include "composite/nested/nested_rows.h"
#include "composite/nested/tests/nested_fixture.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/util/object_walk.h"
#include "platform/user/paint/paint.h"
#include "render/grid/grid_column_table.h"
#include "render/page_layout/page_layout.h"
#include "render/units.h"

namespace {

class GridNestedLayout : public NestedTest {};

TEST_F(GridNestedLayout, TheFirstStripIsWhatIsLeftOfItAndTheTabOrderStays) {
  library({{"grid", gridChildDefinition()}});
  ReportObject* parent = parentReport(
      "gridform(units=1 processing=0 color=16777215)\ndetail(height=90)\n"
      "table(column=(type=long name=id dbname=\"p.id\"))\n"
      "report(band=detail name=items x=\"0\" y=\"10\" width=\"300\" height=\"80\" dataobject=\"grid\")\n"
      "data(1)\n");
  ASSERT_NE(parent, nullptr);
  parent->stateFlags &= ~STATE_PRINT_PREVIEW;
  int16_t off = 0;
  forEachObject(parent, &off, gfNestSetPreview, KIND_REPORT);
  gfLayoutRecalc(parent, 0);
  parent->clientWidth = 200;  // strips of 200 pixels on the screen
  parent->marginLeftPx = 0;
  parent->evalRow = 0;
  ObjectRecord* object = nestedObject(parent, "items");
  ReportObject* child = detailState(parent, "items", 0)->child;
  ASSERT_NE(child, nullptr);
  ObjectRecord* n = child->gridColumns->columns[0].column;
  ObjectRecord* m = child->gridColumns->columns[1].column;
  // A child shows no tab stops of its own; give it some to see them kept.
  reinterpret_cast<ColumnObject*>(n)->tabSequence = 30;
  reinterpret_cast<ColumnObject*>(m)->tabSequence = 5;

  struct Case {
    int32_t offset;
    int32_t origin;  // where the child starts in the parent
    int32_t n, m;    // the columns' x inside the child
  };
  const Case cases[] = {
      {10, 10, 2, 64},    // both fit in the 190 pixels left of the first strip
      {100, 100, 2, 102},  // m would cross 200: it starts 2 into the next strip
      {150, 200, 2, 64},   // n does not fit in 50: the child starts on the next strip
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gfGridNestedLayout(parent, object, c.offset), c.origin) << c.offset;
    EXPECT_EQ(gfGridColumnXUnits(child, n), c.n) << c.offset;
    EXPECT_EQ(gfGridColumnXUnits(child, m), c.m) << c.offset;
    EXPECT_EQ(child->reportWidth, c.m + 80 + 2) << "the last column's right edge and the border allowance";
  }
  EXPECT_EQ(reinterpret_cast<ColumnObject*>(n)->tabSequence, 30);
  EXPECT_EQ(reinterpret_cast<ColumnObject*>(m)->tabSequence, 5);

  parent->clientWidth = 0;  // an unsized control: nothing is laid out
  EXPECT_EQ(gfGridNestedLayout(parent, object, 150), 150);
  EXPECT_EQ(gfGridColumnXUnits(child, m), 64);
}

TEST_F(GridNestedLayout, ARegeneratingCrosstabIsNotRepaintedAtEachRebuild) {
  ReportObject* report = compiled(
      "gridform(units=1 processing=1 color=16777215)\ndetail(height=20)\n"
      "table(column=(type=long name=n dbname=\"c.n\"))\n"
      "column(band=detail id=1 name=n x=\"2\" y=\"2\" height=\"16\" width=\"60\")\n");
  ASSERT_NE(report, nullptr);
  HWND window = control(report);
  ASSERT_NE(window, 0);
  for (const bool regenerating : {false, true}) {
    pump();
    ValidateRect(window, nullptr);
    report->crosstabFlags = regenerating ? CROSSFLAG_BUILDING : 0;
    gfGridRebuildColumnTable(report);
    RECT update{};
    EXPECT_EQ(GetUpdateRect(window, &update, FALSE) != FALSE, !regenerating) << regenerating;
    EXPECT_NE(report->gridColumns, nullptr);
  }
  report->crosstabFlags = 0;
}

}  // namespace
