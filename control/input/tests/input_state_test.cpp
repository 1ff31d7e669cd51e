// The edit style the mouse and keyboard handlers act on: the current edit
// slot's flags, and without a slot the style the edit itself would read, so
// that a column of the default style behaves as the edit shows it.
#include <gtest/gtest.h>

#include "control/edit/edit_slot.h"
#include "control/edit/edit_style_bits.h"
#include "control/helpers/edit_style_flags.h"
#include "control/input/input_state.h"
#include "control/input/tests/input_fixture.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

namespace {

TEST_F(InputTest, TheCurrentStyleIsTheSlotsElseTheColumnsWithItsDefault) {
  open(sixRows());
  struct Case {
    int16_t tab;
    bool withSlot;
    uint32_t style;
    bool dropsDown;
  } cases[] = {
      {0, false, EDITFLAGS_DEFAULT_EDIT, false},  // no values list: a plain edit
      {1, false, EDITFLAGS_DEFAULT_LIST, true},   // a values list: an editable drop-down list
      {1, true, EDITSTYLE_CHECKBOX, false},       // the slot's flags win
  };
  for (const Case& c : cases) {
    place({2, c.tab});
    gfInputCurrentColumn(report)->editStyle = 0;  // a column made without any edit style
    if (c.withSlot) {
      ASSERT_NE(gfEditCurrentSlot(report), nullptr);
      gfEditCurrentSlot(report)->styleFlags = EDITSTYLE_CHECKBOX;
    } else {
      report->currentEditSlot = -1;
    }
    EXPECT_EQ(gfInputCurrentStyle(report), c.style) << "column " << c.tab << (c.withSlot ? " with" : " without")
                                                    << " a slot";
    EXPECT_EQ(gfInputCurrentDropsDown(report), c.dropsDown) << "column " << c.tab;
  }
}

TEST_F(InputTest, QueryModeActsOnTheQueryStyleNotOnTheSlot) {
  open(sixRows());
  place({0, 0});
  ASSERT_NE(gfEditCurrentSlot(report), nullptr);
  gfEditCurrentSlot(report)->styleFlags = EDITSTYLE_CHECKBOX;
  report->stateFlags |= STATE_QUERY_MODE;
  report->modeFlags |= MODE_QUERY_SORT;
  EXPECT_EQ(gfInputCurrentStyle(report), GF_QUERY_SORT_STYLE) << "the sort row drops a list down";
  EXPECT_TRUE(gfInputCurrentDropsDown(report));
  report->stateFlags &= ~STATE_QUERY_MODE;
  report->modeFlags &= ~MODE_QUERY_SORT;
}

}  // namespace
