// The drop-down child reports of a control as a whole: the guard that keeps
// a report from dropping down a report that one of its drop-down ancestors
// already shows, and the retrieval of the children that have no rows yet
// through the parent's database block.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ColumnObject;
struct ReportObject;

// Whether `control` or one of its drop-down ancestors shows the definition
// `definitionName` (ASCII case ignored): 0 for a control that is no
// drop-down child or has no definition name; 1 for a drop-down child that
// shows it; otherwise what the control's parent window answers to the same
// question (GFM_ISDDGFANCESTOR). A parent that is no control answers 0.
LRESULT gfDdgfIsAncestor(ReportObject* control, const char* definitionName);

// Retrieves the drop-down children of `column`'s edit slot, or of every slot
// when `column` is null, that hold no rows and share no other control's
// rows: each borrows the parent table's database block as its transaction
// for its retrieve message and gives it back afterwards, and the block's
// error is cleared after each. Nothing happens when the parent has no
// block.
void gfDdgfRetrieveChildren(ReportObject* parent, const ColumnObject* column);
