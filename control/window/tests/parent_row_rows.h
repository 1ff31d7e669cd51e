// The rows of a nested child kept in the state of one parent row, as a
// nested report keeps them, for the tests of a child that works on them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "composite/nested/nested_rows.h"
#include "model/records/nested_link.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "runtime/memory/pool_heap.h"

struct ParentRowRows {
  // Moves `child`'s rows into the state of 0-based row `row` of `parent`'s
  // detail band, for nested object `object`; the child's table is left
  // without rows until giveBack.
  void keep(ReportObject* parent, ReportObject* child, ObjectRecord* object, int32_t row) {
    child_ = child;
    state.child = child;
    state.object = object;
    state.parentRow = row;
    state.bandCode = NESTBAND_DETAIL;
    state.primary = child->table->primary;
    child->table->primary = RowBuffer{};
    auto* list = static_cast<NestedChildList*>(
        shPoolAlloc(parent->heap, offsetof(NestedChildList, states) + sizeof(NestedRowState*), 0));
    list->count = 1;
    list->states[0] = &state;
    ASSERT_EQ(gfNestSetRowSlot(parent, parent->detail, row, list), NESTBAND_DETAIL);
  }

  // Gives the rows back to the child's table, which frees them with it.
  void giveBack() { child_->table->primary = state.primary; }

  NestedRowState state{};

 private:
  ReportObject* child_ = nullptr;
};
