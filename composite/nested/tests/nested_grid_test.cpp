// The origin of a nested child in its parent row and the width a composite
// parent takes from it.
#include <gtest/gtest.h>

#include "composite/nested/nested_rows.h"
#include "composite/nested/tests/nested_fixture.h"
#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "render/grid/grid_nested_layout.h"
#include "render/page_layout/page_layout.h"
#include "render/paint_context.h"
#include "render/units.h"

namespace {

class NestedGrid : public NestedTest {
 protected:
  // A free-form parent of two rows, each holding the grid child "items" at
  // x 30.
  ReportObject* gridParent() {
    library({{"grid", gridChildDefinition()}});
    return parentReport(
        "gridform(units=1 processing=0 color=16777215)\ndetail(height=90)\n"
        "table(column=(type=long name=id dbname=\"p.id\"))\n"
        "report(band=detail name=items x=\"30\" y=\"10\" width=\"300\" height=\"80\" dataobject=\"grid\")\n"
        "data(1, 2)\n");
  }
};

TEST_F(NestedGrid, TheChildStartsAtItsObjectAndAtLeastAtTheOffset) {
  ReportObject* parent = gridParent();
  ASSERT_NE(parent, nullptr);
  ObjectRecord* object = nestedObject(parent, "items");
  parent->evalRow = 1;
  EXPECT_EQ(gfGridNestedLayout(parent, object, 0), 30);
  EXPECT_EQ(detailState(parent, "items", 1)->x, 30);
  EXPECT_EQ(gfGridNestedLayout(parent, object, 45), 45) << "never left of the offset";
  EXPECT_EQ(detailState(parent, "items", 1)->x, 45);
  EXPECT_EQ(detailState(parent, "items", 0)->x, 30) << "another row keeps its place";

  ReportObject* child = detailState(parent, "items", 1)->child;
  const int32_t before = child->reportWidth;
  gfGridNestedLayout(parent, object, 0);
  gfGridNestedLayout(parent, object, 0);
  EXPECT_EQ(child->reportWidth, 2 + 60 + 2 + 80 + 2) << "both columns after a gap of 2, and the border allowance";
  EXPECT_EQ(child->reportWidth, before) << "laying out again does not grow the child";

  parent->processing = PROCESSING_COMPOSITE;
  parent->reportWidth = 10;
  EXPECT_EQ(gfGridNestedLayout(parent, object, 0), 30);
  EXPECT_EQ(parent->reportWidth, gfUnitsFromPixelsX(parent, 30 + gfUnitsToPixelsX(child, child->reportWidth)))
      << "a composite parent holds its child";
  parent->processing = PROCESSING_FREE_FORM;

  parent->evalRow = 7;
  EXPECT_EQ(gfGridNestedLayout(parent, object, 0), 0) << "no such parent row";
  EXPECT_EQ(child->nestedLink->nestCount, 0);
}

// The top parent takes its width from its children, and the layout puts
// each grid child's tab order back in grid order, whatever a host made of it.
TEST_F(NestedGrid, TheParentsWidthLayoutResetsEachChildsTabOrder) {
  ReportObject* parent = gridParent();
  ASSERT_NE(parent, nullptr);
  ReportObject* child = detailState(parent, "items", 0)->child;
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->gridColumns, nullptr);
  auto* n = objectAs<ColumnObject>(child->detail->firstObject);
  auto* m = objectAs<ColumnObject>(child->detail->firstObject->next);
  ASSERT_NE(n, nullptr);
  ASSERT_NE(m, nullptr);
  n->tabSequence = 30;
  m->tabSequence = 5;
  PaintContext context = gfPaintNewContext(0);
  gfLayoutReportWidth(parent, &context);
  EXPECT_EQ(n->tabSequence, 10);
  EXPECT_EQ(m->tabSequence, 20);
  EXPECT_EQ(parent->reportWidth, 30 + child->reportWidth);
}

}  // namespace
