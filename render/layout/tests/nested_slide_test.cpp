// Tests of slide and autosize around nested reports, with children laid
// out in real control windows: a slide-left object after a child whose
// right edge moves with the parent row, slide-up and the stack top under a
// child whose height differs per row, the link marks that turn nested
// autosize off or lay children out again, and the row height keeping the
// recompute mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "composite/nested/nested_layout.h"
#include "composite/nested/nested_rows.h"
#include "composite/nested/tests/nested_fixture.h"
#include "data/insert/row_insert.h"
#include "model/records/band_record.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/util/object_walk.h"
#include "render/geometry/object_geometry.h"
#include "render/layout/object_layout.h"
#include "render/page_layout/page_layout.h"
#include "render/paint_context.h"

namespace {

// "upper" sits 10 right of the band's edge on row 0 and 60 on row 1; its
// child (62 wide: a column at 2, 60 wide) gets one row of 20 for parent
// row 0 and three for parent row 1.
const char* const kParent =
    "gridform(units=1 processing=0 color=16777215)\ndetail(height=200)\n"
    "table(column=(type=long name=id dbname=\"p.id\"))\n"
    "report(band=detail name=upper x=\"0~tif(id = 1, 10, 60)\" y=\"10\" width=\"200\" height=\"40\" "
    "dataobject=\"child\" height.autosize=yes)\n"
    "report(band=detail name=lower x=\"0\" y=\"70\" width=\"200\" height=\"40\" dataobject=\"child\" "
    "slideup=allabove)\n"
    "text(band=detail name=below x=\"300\" y=\"60\" width=\"50\" height=\"20\" text=\"x\" slideup=allabove)\n"
    "text(band=detail name=after x=\"300\" y=\"10\" width=\"50\" height=\"20\" text=\"x\" slideleft=yes)\n"
    "data(1, 2)\n";

class NestedSlide : public NestedTest {
 protected:
  // The parent of kParent on the screen, its children laid out for every row.
  ReportObject* screenParent() {
    library({{"child", childDefinition()}});
    ReportObject* parent = parentReport(kParent);
    if (parent == nullptr) return nullptr;
    giveRows(parent, "upper", 0, 1);
    giveRows(parent, "upper", 1, 3);
    toScreen(parent);
    return parent;
  }

  // Moves `report` and its children out of print preview and lays it out.
  static void toScreen(ReportObject* report) {
    report->stateFlags &= ~STATE_PRINT_PREVIEW;
    int16_t off = 0;
    forEachObject(report, &off, gfNestSetPreview, KIND_REPORT);
    gfLayoutRecalc(report, 0);
  }

  // Gives the child of nested `name` for parent row `row` `count` rows.
  static void giveRows(ReportObject* parent, const char* name, int32_t row, int count) {
    auto* object = objectAs<NestedReportObject>(nestedObject(parent, name));
    ReportObject* child =
        gfEnterNestedRow(parent, static_cast<int16_t>(object->number - 1), row, parent->detail, &object->head);
    ASSERT_NE(child, nullptr);
    for (int i = 0; i < count; ++i) gfInsertRow(child, 0);
    gfNestSaveRowState(child);
    gfLeaveNestedRow(child);
  }

  int32_t height(ReportObject* r, const char* name, int32_t row) {
    return gfLayoutObjectRowHeight(r, nestedObject(r, name), &pc, row, 1);
  }
  int32_t y(ReportObject* r, const char* name, int32_t row) {
    return gfLayoutObjectRowY(r, object(r, name), &pc, row);
  }
  int32_t x(ReportObject* r, const char* name, int32_t row) {
    return gfLayoutObjectRowX(r, object(r, name), &pc, row);
  }

  // Any object of the parent's detail band by name.
  static ObjectRecord* object(ReportObject* r, const char* name) {
    for (ObjectRecord* o = r->detail->firstObject; o != nullptr; o = o->next) {
      if (o->name != nullptr && std::string(o->name) == name) return o;
    }
    return nullptr;
  }

  PaintContext pc = gfPaintNewContext(0);
};

TEST_F(NestedSlide, ASlideLeftObjectStartsWhereTheNestedChildEndsOnItsRow) {
  ReportObject* parent = screenParent();
  ASSERT_NE(parent, nullptr);
  // The child's right edge: its x for the row plus its 62 pixels.
  EXPECT_EQ(x(parent, "after", 0), 10 + 62);
  EXPECT_EQ(x(parent, "after", 1), 60 + 62);

  // A child waiting to be laid out again is measured as an object: the
  // slider keeps its design distance from the object's right edge.
  detailState(parent, "upper", 1)->flags |= NESTSTATE_RELOAD;
  EXPECT_EQ(x(parent, "after", 1), 300 + (60 + 200) - 0 - 200);
}

TEST_F(NestedSlide, SlideUpAndTheStackTopFollowTheChildHeightOfEachRow) {
  ReportObject* parent = screenParent();
  ASSERT_NE(parent, nullptr);
  const int32_t h0 = height(parent, "upper", 0);
  const int32_t h1 = height(parent, "upper", 1);
  EXPECT_EQ(h1 - h0, 2 * 20) << "two more child rows of 20";
  EXPECT_EQ(y(parent, "upper", 1), 10) << "the child's y in its row";
  ObjectRecord* lower = object(parent, "lower");

  struct Case {
    bool noAutosize;
    int32_t row;
    int32_t below;     // the text keeps its distance, or sits on the child's bottom
    int32_t stackTop;  // the nested report below starts at the child's bottom
  };
  const Case cases[] = {
      {false, 0, 60 + (10 + h0) - 10 - 40, 10 + h0},
      {false, 1, 60 + (10 + h1) - 10 - 40, 10 + h1},
      // The child takes no autosize height: what it was laid out to counts.
      {true, 0, 10 + h0, 10 + h0},
      {true, 1, 10 + h1, 10 + h1},
  };
  for (const Case& c : cases) {
    parent->nestedLink->layoutMarks = c.noAutosize ? NESTMARK_NO_AUTOSIZE : 0;
    EXPECT_EQ(height(parent, "upper", c.row), c.noAutosize ? 0 : (c.row == 0 ? h0 : h1));
    EXPECT_EQ(y(parent, "below", c.row), c.below) << c.noAutosize << " row " << c.row;
    EXPECT_EQ(gfLayoutNestedStackTop(parent, lower, &pc, c.row), c.stackTop) << c.noAutosize << " row " << c.row;
  }
}

TEST_F(NestedSlide, TheRecomputeMarkLaysTheChildOutAgainFromAnyLevelAbove) {
  TwoLevels levels = twoLevels();
  ASSERT_NE(levels.leaf, nullptr);
  ObjectRecord* inner = levels.twin->detail->firstObject->next;
  inner->flags |= OBJFLAG_HEIGHT_AUTOSIZE;
  NestedRowState* state = gfNestRowState(levels.twin, 0, 0, levels.twin->detail);
  ASSERT_NE(state, nullptr);
  const int32_t laidOut = gfLayoutObjectHeight(levels.twin, inner, &pc, 0);
  ASSERT_GT(laidOut, 0);

  struct Case {
    ReportObject* marked;
    int32_t expected;
  };
  const Case cases[] = {
      {nullptr, 999},          // what the row's state kept
      {levels.twin, laidOut},  // the report's own link
      {levels.top, laidOut},   // the link of a report it is nested in
  };
  for (const Case& c : cases) {
    state->accumulatedHeight = 999;
    if (c.marked != nullptr) c.marked->nestedLink->layoutMarks = NESTMARK_RECOMPUTE;
    EXPECT_EQ(gfLayoutObjectHeight(levels.twin, inner, &pc, 0), c.expected);
    if (c.marked != nullptr) c.marked->nestedLink->layoutMarks = 0;
  }

  // The row height applies the mark to its nested objects and leaves it on.
  levels.twin->detail->heightAutosize = 1;
  levels.twin->designSlack = -1;
  state->accumulatedHeight = 999;
  EXPECT_EQ(gfLayoutRowHeight(levels.twin, 0, 0), 999) << "the child at y 0, no slack below it";
  state->accumulatedHeight = 999;
  levels.twin->nestedLink->layoutMarks = NESTMARK_RECOMPUTE;
  EXPECT_EQ(gfLayoutRowHeight(levels.twin, 0, 0), std::max<int32_t>(20, laidOut));
  EXPECT_EQ(levels.twin->nestedLink->layoutMarks, NESTMARK_RECOMPUTE);
  gfLeaveNestedRow(levels.twin);
}

}  // namespace
