// Cursor movement by navigation codes: the target, skipping, the scroll that
// brings the target into view, and the move itself.
#include "control/cursor/move_cursor.h"
#include "control/preview/preview_paging.h"

#include <algorithm>

#include "control/cursor/cell_checks.h"
#include "control/cursor/edit_move.h"
#include "control/edit_text/accept_text.h"
#include "control/notify/row_focus.h"
#include "control/view/row_geometry.h"
#include "control/view/row_rects.h"
#include "control/view/scroll_bars.h"
#include "control/view/scroll_content.h"
#include "control/view/scroll_position.h"
#include "control/window/control_messages.h"
#include "control/window/control_style.h"
#include "control/window/scroll_children.h"
#include "data/retrieval.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "render/geometry/object_geometry.h"
#include "render/layout/object_layout.h"
#include "render/layout_recalc.h"
#include "render/paint_context.h"
#include "render/units.h"

namespace {

// Turns a navigation code into a target cell, the scroll that shows it and the move itself.
// gfMoveCursor makes a fresh CursorMove for each attempt, and its run chooses the target, accepts
// the pending text, passes over cells that cannot take the cursor, works out the scroll deltas,
// stores the new scroll positions and then redraws. The target lives in row_ and tab_ while the
// table still holds the old cell, so the two can be compared up to the end. A step that finds no
// target ends the attempt with a Stop, whose result goes back to the caller.
constexpr int kMaxRestarts = 8;  // the tab order cannot keep changing under one move

// The outcome of choosing or skipping: go on, or end with a result.
struct Stop {
  bool stopped = false;
  int16_t result = 0;
};

Stop stopWith(int16_t result) { return Stop{true, result}; }

// With drawing switched off a layout asked for meanwhile waited: the move
// needs the rows where they are now, so the layout, the visible rows and the
// scroll bars are brought up to date first, drawing staying off.
void catchUpLayout(ReportObject* report) {
  if ((report->stateFlags & STATE_REDRAW_OFF) == 0 || (report->layout.flags & PAGEFLAG_PENDING) == 0) return;
  // The suspended bit is remembered rather than assumed, so that a layout that was not suspended
  // does not come back suspended.
  const uint16_t suspended = report->layout.flags & PAGEFLAG_SUSPENDED;
  report->stateFlags &= ~STATE_REDRAW_OFF;
  report->layout.flags &= static_cast<uint16_t>(~PAGEFLAG_SUSPENDED);
  gfLayoutRecalc(report, 0);
  gfVisibleRows(report);
  gfUpdateScrollBars(report);
  report->stateFlags |= STATE_REDRAW_OFF;
  report->layout.flags |= suspended;
}

// The state of one attempt. The steps depend on each other's fields: the deltas need rect_, rect_
// needs the final row_ and object_, and redraw needs the deltas as apply has clamped them.
class CursorMove {
 public:
  CursorMove(ReportObject* report, int16_t code, int32_t argument)
      : report_(report), table_(report->table), code_(code), argument_(argument) {}

  // One attempt; `restart` is set when accepting the text took the target
  // column away and the move must be chosen anew.
  int16_t run(bool* restart);

 private:
  int32_t rows() const { return table_->primary.count; }
  int32_t stops() const { return table_->currentCellColumnCount; }
  // At least 1, so that it can serve as a divisor and as a row step that makes progress.
  int32_t n() const { return report_->rowsPerDetail > 0 ? report_->rowsPerDetail : 1; }
  bool tallRows() const { return (report_->stateFlags & STATE_VSCROLL_BY_ROWS) != 0; }
  bool groups() const { return report_->groups != nullptr; }
  bool varying() const { return gfRowsVaryInHeight(report_); }
  // The codes that, with tall rows, scroll inside the current row: verticalDelta leaves them alone
  // and inRowDelta takes them over.
  bool inRowCode() const {
    return tallRows() && (code_ == GF_NAV_PRIOR_COLUMN || code_ == GF_NAV_NEXT_COLUMN ||
                          code_ == GF_NAV_FIRST_COLUMN || code_ == GF_NAV_LAST_COLUMN || code_ == GF_NAV_TO_COLUMN);
  }
  bool atCurrentCell() const { return row_ == table_->currentRow && tab_ == table_->currentColumn; }
  // True means that a fetch was asked for, not that rows arrived, so callers compare with rows()
  // again afterwards.
  bool moreRows() {
    if ((table_->flags & TABLEFLAG_RETRIEVE_ASNEEDED) == 0) return false;
    tblFetchMoreRows(report_, 0);
    return true;
  }

  Stop chooseTarget();
  Stop choosePage(bool down);
  Stop chooseRow();
  Stop chooseColumn();
  Stop skip();
  void targetRect();
  void verticalDelta();
  void inRowDelta();
  void horizontalDelta();
  void apply();
  int16_t redraw();

  ReportObject* report_;
  TableRecord* table_;
  int16_t code_;
  int32_t argument_;
  int32_t bandHeight_ = 0;
  // With several rows across, the first row of the line; the row a cell shows is row_ plus the
  // copy index of its object.
  int32_t row_ = -1;
  int32_t tab_ = -1;
  ObjectRecord* object_ = nullptr;
  RECT rect_{};
  // The change to scrollY, in virtual-area pixels.
  int32_t vDelta_ = 0;
  // Set when choosing the target has already fixed vDelta_, which verticalDelta must then keep.
  bool vSet_ = false;
  // The change to rowInnerOffset, the scroll inside a tall row.
  int32_t inRow_ = 0;
  int32_t hDelta_ = 0;
};

Stop CursorMove::choosePage(bool down) {
  const int32_t page = tallRows() ? bandHeight_ : gfDetailAreaHeight(report_);
  const int32_t position = report_->scrollY;
  if (!down) {
    if (!varying() || groups()) {
      row_ = gfRowAtVirtualY(report_, position - page);
      // Less than a page above the position, the view goes exactly to the top: position 300 with
      // page 400 gives -300.
      vDelta_ = page > position ? -position : gfRowTop(report_, row_) - position;
    } else {
      // Whole rows are gathered upward from the one above the first shown while they fit the page.
      // With page 100 and heights 40, 50 and 30 going up, two rows fit (90) and the third would
      // make 120, so the target is the second row up.
      int32_t sum = 0;
      int32_t above = table_->firstRowOnPage - 1;
      while (above >= 0 && sum + gfRowHeight(report_, above) <= page) sum += gfRowHeight(report_, above--);
      row_ = std::clamp(above + 1, 0, rows() - 1);
      vDelta_ = gfRowTop(report_, row_) - position;
    }
  } else {
    if ((table_->flags & TABLEFLAG_RETRIEVE_ASNEEDED) != 0) {
      // About one page of rows. With page 300, band height 20 and one row across, k is 16, so rows
      // are fetched ahead once the current row is within 32 of the end.
      const int32_t k = bandHeight_ > 0 ? page / bandHeight_ * n() + 1 : 1;
      if (table_->currentRow + 2 * k >= rows()) {
        moreRows();
        moreRows();
      }
    }
    // Rows of differing heights without groups go on with the row after the last one shown;
    // otherwise the row is looked up by pixel position.
    row_ = !varying() || groups() ? gfRowAtVirtualY(report_, position + page)
                                  : std::min(table_->lastRowOnPage + 1, rows() - 1);
    if (row_ >= rows()) moreRows();
    vDelta_ = gfRowTop(report_, row_) - position;
  }
  // The delta is worked out again with the row, since the one above belongs to a row past the end.
  if (row_ >= rows()) {
    row_ = rows() - 1;
    vDelta_ = gfRowTop(report_, row_) - position;
  }
  if (row_ < 0) {
    row_ = 0;
    vDelta_ = -position;
  }
  vSet_ = true;
  return {};
}

Stop CursorMove::chooseRow() {
  // The argument counts rows from 1; 0 and negative values lead to the first row.
  int32_t target = std::max(argument_ - 1, 0);
  // Fetches until the target row exists or a fetch brings nothing, which keeps a row number past
  // the end from looping forever.
  while (target >= rows() && (table_->flags & TABLEFLAG_RETRIEVE_ASNEEDED) != 0 && tblFetchMoreRows(report_, 0) > 0) {
  }
  if (target >= rows()) target = rows() - 1;
  if (tallRows()) {
    vDelta_ = (target - table_->firstRowOnPage) * bandHeight_;
    vSet_ = true;
  }
  row_ = target;
  // Across the band a row is shown by its own copy of the column. With n 3, target 7 is copy 7 % 3
  // = 1 of the line starting at row 6, so tab_ goes to the same column's object in copy 1 and row_
  // becomes 6.
  if (n() > 1 && tab_ >= 0) {
    const int16_t number = gfCursorColumnNumber(gfCursorColumnAt(table_, tab_));
    for (int32_t index = 0; index < table_->displayColumnCount; ++index) {
      ObjectRecord* candidate = table_->displayColumns[index];
      if (gfCursorColumnNumber(candidate) == number && gfCursorCopyIndex(candidate) == target % n()) {
        tab_ = index;
        break;
      }
    }
    row_ = target / n() * n();
  }
  return {};
}

Stop CursorMove::chooseColumn() {
  for (int32_t index = 0; index < table_->displayColumnCount; ++index) {
    const auto* column = objectAs<ColumnObject>(table_->displayColumns[index]);
    if (column == nullptr || column->columnId != argument_) continue;
    // A column without a tab stop cannot be a target, and the request ends with 0 and the cell
    // unmoved.
    if (index >= stops() || column->tabSequence == GF_NO_TAB_STOP) return stopWith(0);
    tab_ = index;
    return {};
  }
  return stopWith(0);
}

Stop CursorMove::chooseTarget() {
  switch (code_) {
    case GF_NAV_PRIOR_ROW:
      row_ -= n();
      if (row_ < 0) return stopWith(1);
      return {};
    case GF_NAV_NEXT_ROW:
      row_ += n();
      // The limit is tested again after the fetch, as new rows may have made room for the step.
      if (row_ >= rows()) moreRows();
      if (row_ >= rows()) return stopWith(1);
      return {};
    case GF_NAV_PRIOR_COLUMN:
      if (tab_ < 0) return stopWith(1);
      if (tab_ > 0) {
        --tab_;
        return {};
      }
      // A tall row keeps column moves to itself; otherwise the step wraps to the last stop of the
      // line above, if there is one.
      if (tallRows() || row_ - n() < 0) return stopWith(1);
      tab_ = stops() - 1;
      row_ -= n();
      return {};
    case GF_NAV_NEXT_COLUMN:
      if (tab_ < 0) return stopWith(1);
      if (tab_ + 1 < stops()) {
        ++tab_;
        const int32_t columns = table_->slotCount - 1;
        // Entering the next copy across needs a row for it. With 4 columns, row_ 4 and 6 rows, tab
        // 8 starts copy 2, and 4 + 2 is past the last row, so the move ends.
        if (n() > 1 && columns > 0 && tab_ % columns == 0 && row_ + tab_ / columns >= rows()) return stopWith(1);
        return {};
      }
      if (tallRows()) return stopWith(1);
      if (row_ + n() >= rows()) moreRows();
      if (row_ + n() >= rows()) return stopWith(1);
      tab_ = 0;
      row_ += n();
      return {};
    case GF_NAV_FIRST_COLUMN: tab_ = 0; return {};
    case GF_NAV_FIRST_ROW:
      row_ = 0;
      tab_ = 0;
      vDelta_ = -report_->scrollY;
      vSet_ = true;
      return {};
    case GF_NAV_LAST_COLUMN: tab_ = stops() - 1; return {};
    case GF_NAV_LAST_ROW:
      row_ = rows() - 1;
      tab_ = stops() - 1;
      return {};
    case GF_NAV_PRIOR_PAGE: return choosePage(false);
    case GF_NAV_NEXT_PAGE: return choosePage(true);
    case GF_NAV_TO_ROW: return chooseRow();
    case GF_NAV_TO_COLUMN: return chooseColumn();
    default: return stopWith(0);
  }
}

// Passes over cells that cannot take the cursor in the code's direction.
Stop CursorMove::skip() {
  const bool toNext = code_ == GF_NAV_NEXT_COLUMN;
  // Running out of rows counts as a refused move (1) for the next-column code and gives 0 for the
  // others.
  const int16_t beyondEnd = toNext ? 1 : 0;
  for (;;) {
    object_ = gfCursorColumnAt(table_, tab_);
    if (object_ == nullptr) return stopWith(0);
    // The attributes read by gfCursorTakesCell are evaluated for evalRow, so it has to follow the
    // candidate at every turn.
    report_->evalRow = row_ + gfCursorCopyIndex(object_);
    if (gfCursorRowHidden(report_, object_, row_)) {
      row_ += n();
      tab_ = 0;
      if (row_ >= rows()) return stopWith(beyondEnd);
      continue;
    }
    if (gfCursorTakesCell(report_, object_)) return {};
    switch (code_) {
      case GF_NAV_NEXT_COLUMN: ++tab_; break;
      case GF_NAV_NEXT_ROW:
        row_ += n();
        if (row_ >= rows()) return stopWith(1);
        break;
      case GF_NAV_PRIOR_ROW:
        row_ -= n();
        if (row_ < 0) return stopWith(0);
        break;
      // The codes without a case of their own search to the left, wrapping to the line above.
      default: --tab_; break;
    }
    // Inside a row taller than the view the column moves never leave the
    // row, not even to pass over a cell.
    const bool keepsRow = tallRows() && (toNext || code_ == GF_NAV_PRIOR_COLUMN);
    if (tab_ < 0) {
      if (keepsRow || row_ - n() < 0) return stopWith(1);
      tab_ = stops() - 1;
      row_ -= n();
    } else if (tab_ >= stops()) {
      if (keepsRow) return stopWith(1);
      if (toNext) {
        tab_ = 0;
        row_ += n();
      } else {
        tab_ = stops() - 1;
        row_ -= n();
        if (row_ < 0) return stopWith(0);
      }
    }
    // The last line across may be partly filled, so the row of the candidate's own copy is tested
    // and not just row_.
    if (row_ + gfCursorCopyIndex(gfCursorColumnAt(table_, tab_)) >= rows()) return stopWith(beyondEnd);
  }
}

// The target in virtual-area pixels.
void CursorMove::targetRect() {
  const int32_t top = gfRowTop(report_, row_);
  // Without a column the target is the whole row, as wide as the client area.
  if (object_ == nullptr) {
    const int32_t height = varying() ? gfRowHeight(report_, row_) : bandHeight_;
    rect_ = RECT{0, top, report_->clientWidth, top + height};
    return;
  }
  RECT design{};
  gfLayoutObjectRect(report_, object_, &design, 0);
  const int32_t objectTop = top + gfLayoutObjectAttrY(report_, object_);
  // Capped at the client width, so that a very wide column does not ask for more than the view can
  // show.
  const int32_t width = std::min<int32_t>(design.right - design.left, report_->clientWidth);
  // Shift+Tab brings a slid column into view where it stands for the row.
  int32_t left = design.left;
  if (code_ == GF_NAV_PRIOR_COLUMN && (object_->flags & OBJFLAG_SLIDELEFT) != 0 && report_->window != 0) {
    HDC dc = GetDC(report_->window);
    PaintContext measure = gfPaintNewContext(dc);
    // The position depends on the row, so evalRow must still be the target's here.
    left = gfLayoutObjectRowX(report_, object_, &measure, report_->evalRow);
    ReleaseDC(report_->window, dc);
  }
  rect_ = RECT{left, objectTop, left + width, objectTop + (design.bottom - design.top)};
}

void CursorMove::verticalDelta() {
  if (vSet_ || inRowCode()) return;
  const int32_t first = table_->firstRowOnPage;
  const int32_t last = table_->lastRowOnPage;
  const int32_t area = gfDetailAreaHeight(report_);
  const int32_t lineStep = tallRows() ? bandHeight_ : report_->vLineStep;
  const int32_t position = report_->scrollY;
  const bool byOneRow = first >= 0 && !groups();
  if ((code_ == GF_NAV_NEXT_ROW || code_ == GF_NAV_TO_ROW) && byOneRow && row_ == last + 1) {
    if (!varying()) {
      vDelta_ = lineStep;
    } else {
      const int32_t bottom = gfRowTop(report_, row_) + gfRowHeight(report_, row_);
      // Rows are dropped from the top until the target's bottom fits. With area 100, position 0,
      // shown rows of 40 and 40 and a target of 50, the bottom is 130; dropping one row gives a
      // delta of 40 and a view down to 140.
      for (int32_t shown = first; shown < row_ && bottom > position + area + vDelta_; ++shown) {
        vDelta_ += gfRowHeight(report_, shown);
      }
    }
    return;
  }
  if ((code_ == GF_NAV_PRIOR_ROW || code_ == GF_NAV_TO_ROW) && byOneRow && row_ == first - 1) {
    vDelta_ = -(varying() ? gfRowHeight(report_, row_) : lineStep);
    return;
  }
  // A row already on the page needs no vertical scroll.
  if (row_ >= first && row_ <= last) return;
  const int32_t top = gfRowTop(report_, row_);
  // The start of the page holding the row: top 950 with area 300 gives 900, less the position.
  const int32_t pageAligned = area != 0 ? top / area * area - position : 0;
  if (groups() && area != 0) {
    vDelta_ = pageAligned;
    return;
  }
  vDelta_ = top - position;
  // Cut to whole line steps, 50 with a step of 20 becoming 40. If nothing is left, the page start
  // is used instead.
  if (!varying() && report_->vLineStep > 0) vDelta_ = vDelta_ / report_->vLineStep * report_->vLineStep;
  if (vDelta_ == 0 && area != 0) vDelta_ = pageAligned;
}

// Inside a row taller than the detail area the column moves keep the
// target's top and bottom in view.
void CursorMove::inRowDelta() {
  if (!inRowCode()) return;
  const int32_t top = rect_.top - report_->scrollY;
  const int32_t bottom = rect_.bottom - report_->scrollY;
  const int32_t offset = report_->rowInnerOffset;
  const int32_t height = gfDetailAreaHeight(report_);
  // One pixel is kept above the target: top 30 with offset 50 gives -21, a new offset of 29.
  if (top - 1 < offset) {
    inRow_ = top - offset - 1;
  } else if (bottom + 5 > offset + height) {
    inRow_ = bottom - height - offset + 5;
  }
  // When the target is taller than the area its top wins. With offset 0, height 100, top 60 and
  // bottom 180, the bottom asks for 85, which would hide the top, so 59 is used.
  if (top - 1 < offset + inRow_) inRow_ = top - offset - 1;
}

void CursorMove::horizontalDelta() {
  if ((report_->windowStyle & GFCS_NO_HORIZONTAL_FOLLOW) != 0 || tab_ < 0) return;
  const bool rightPane = (report_->viewFlags & VIEW_RIGHT_PANE) != 0;
  const int32_t position = rightPane ? report_->scrollX2 : report_->scrollX;
  // The left pane ends at the split, or fills the client area when there is none; the right pane
  // gets what remains beyond the split bar.
  int32_t width = report_->splitX != 0 ? report_->splitX : report_->clientWidth;
  if (rightPane) width = report_->clientWidth - report_->splitX - gfSplitBarWidth();
  if (rect_.left < position) {
    hDelta_ = rect_.left - position;
  } else if (rect_.right > position + width) {
    // Scrolls until the right edge shows, but not past the left edge. At position 0 and width 200,
    // a target from 150 to 400 would need 200 and gets 150.
    hDelta_ = std::min<int32_t>(rect_.right - position - width, rect_.left - position);
  }
}

void CursorMove::apply() {
  // Without a vertical range neither the rows nor the inside of a row may scroll.
  if (report_->scrollMaxY == 0) vDelta_ = inRow_ = 0;
  const ScrollBarRef vertical = gfScrollBarRef(report_, GF_CHILD_VSCROLL, SB_VERT);
  if (!inRowCode()) {
    if (tallRows()) {
      report_->scrollY += vDelta_;
    } else {
      // The delta itself is clamped, not just the position, because redraw shifts the content by
      // it: position 90 of 100 with a delta of 30 leaves 10.
      vDelta_ = std::clamp(vDelta_, -report_->scrollY, report_->scrollMaxY - report_->scrollY);
      if (vDelta_ != 0) {
        report_->scrollY += vDelta_;
        gfScrollSetBarPos(vertical, report_->scrollY, report_->scrollMaxY, false);
      }
    }
  } else if (atCurrentCell()) {
    inRow_ = 0;
  } else {
    inRow_ = std::clamp(inRow_, -report_->rowInnerOffset, report_->scrollMaxY - report_->rowInnerOffset);
    report_->rowInnerOffset += inRow_;
    gfScrollSetBarPos(vertical, report_->rowInnerOffset, report_->scrollMaxY, false);
  }
  const bool rightPane = (report_->viewFlags & VIEW_RIGHT_PANE) != 0;
  // A reference, so the addition below changes the report's own position for the pane in use.
  int32_t& position = rightPane ? report_->scrollX2 : report_->scrollX;
  const int32_t maximum = rightPane ? report_->scrollMaxX2 : report_->scrollMaxX;
  if (maximum == 0 || tab_ < 0 || (report_->windowStyle & GFCS_NO_HORIZONTAL_FOLLOW) != 0) {
    hDelta_ = 0;
    return;
  }
  hDelta_ = std::clamp(hDelta_, -position, maximum - position);
  position += hDelta_;
  const ScrollBarRef horizontal = rightPane ? ScrollBarRef{gfScrollChild(report_, GF_CHILD_HSCROLL_RIGHT), SB_CTL}
                                            : gfScrollBarRef(report_, GF_CHILD_HSCROLL_LEFT, SB_HORZ);
  if (hDelta_ != 0) gfScrollSetBarPos(horizontal, position, maximum, false);
}

int16_t CursorMove::redraw() {
  const bool rightPane = (report_->viewFlags & VIEW_RIGHT_PANE) != 0;
  if (vDelta_ != 0 || inRow_ != 0 || hDelta_ != 0) {
    RECT editRect{};
    // The edit's place is noted in client coordinates before the scroll and the move, and
    // repainted after them so that no remains of it stay on the screen.
    const bool rememberEdit = tab_ >= 0 && report_->editWindow != 0 && IsWindow(report_->editWindow);
    if (rememberEdit) {
      GetWindowRect(report_->editWindow, &editRect);
      POINT corners[2] = {{editRect.left, editRect.top}, {editRect.right, editRect.bottom}};
      ScreenToClient(report_->window, &corners[0]);
      ScreenToClient(report_->window, &corners[1]);
      editRect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    const int32_t oldFirst = table_->firstRowOnPage;
    const int32_t oldLast = table_->lastRowOnPage;
    // The positions are already stored, and the content shifts by the opposite of the deltas.
    gfScrollContent(report_, rightPane ? report_->scrollX2 : report_->scrollX, report_->scrollY, -hDelta_,
                    -(vDelta_ + inRow_), rightPane ? 1 : 0, oldFirst, oldLast);
    if (tab_ >= 0) {
      gfEditMoveToCell(report_, row_, static_cast<int16_t>(tab_));
      if (rememberEdit) InvalidateRect(report_->window, &editRect, TRUE);
      if (report_->window != 0) UpdateWindow(report_->window);
      return 0;
    }
  } else {
    if (atCurrentCell()) return 0;
    if (tab_ >= 0) {
      gfEditMoveToCell(report_, row_, static_cast<int16_t>(tab_));
      return 0;
    }
  }
  // Without a column there is no cell to hand to gfEditMoveToCell, so the row change is passed on
  // by itself.
  if (row_ != table_->currentRow) gfRowChangeCurrent(report_, row_, table_->currentRow);
  return 0;
}

int16_t CursorMove::run(bool* restart) {
  *restart = false;
  const bool preview = (report_->stateFlags & STATE_PRINT_PREVIEW) != 0;
  if (rows() == 0 && !preview) return 1;
  if (rows() > 0) catchUpLayout(report_);
  // Paging through print preview belongs to the preview; the cell stays.
  if (preview) return gfPreviewMoveCursor(report_, code_, argument_);
  bandHeight_ = report_->detail != nullptr ? gfUnitsToPixelsY(report_, report_->detail->height) : 0;
  row_ = table_->currentRow;
  // Without display columns the move concerns rows alone, which tab_ -1 stands for in all later
  // steps.
  tab_ = table_->displayColumnCount == 0 ? -1 : table_->currentColumn;
  if (Stop stop = chooseTarget(); stop.stopped) return stop.result;
  if (tab_ >= stops()) tab_ = -1;
  // The object is held on to because accepting the text can change the tab order, after which tab_
  // may point at another column.
  object_ = gfCursorColumnAt(table_, tab_);
  // Text is accepted only when the move leaves an existing current row or cell. A refusal keeps
  // the cell and returns the keys to the edit.
  if (!atCurrentCell() && table_->currentRow >= 0 && gfAcceptText(report_, nullptr) == 0) {
    SetFocus(report_->editWindow != 0 ? report_->editWindow : report_->window);
    return 0;
  }
  if (object_ != nullptr && gfCursorColumnAt(table_, tab_) != object_) {
    const auto* first = table_->displayColumns;
    const auto* found = std::find(first, first + table_->displayColumnCount, object_);
    // The column is gone from the list, so the target has to be chosen again from the start.
    if (found == first + table_->displayColumnCount) {
      *restart = true;
      return 0;
    }
    tab_ = static_cast<int32_t>(found - first);
  }
  report_->evalRow = row_ + gfCursorCopyIndex(object_);
  // The copy's row may not exist even if the line does: copy 2 of the line at row 6 needs row 8,
  // and with 8 rows the move ends here.
  if (row_ < 0 || report_->evalRow >= rows()) return 0;
  // Pending painting is done now, while the scroll positions still match what is on the screen.
  if (report_->window != 0) UpdateWindow(report_->window);
  const bool ownHeights = (report_->layout.flags & PAGEFLAG_OWN_HEIGHTS) != 0;
  const bool columnMove = code_ == GF_NAV_PRIOR_COLUMN || code_ == GF_NAV_NEXT_COLUMN;
  if (object_ != nullptr &&
      ((report_->gridColumns != nullptr && columnMove) || !gfCursorTakesCell(report_, object_) || ownHeights)) {
    if (Stop stop = skip(); stop.stopped) return stop.result;
  }
  targetRect();
  verticalDelta();
  inRowDelta();
  horizontalDelta();
  apply();
  return redraw();
}

}  // namespace

int16_t gfMoveCursor(ReportObject* report, int16_t code, int32_t argument) {
  if (report->table == nullptr) return 1;
  // A new object is built every time, so a restart reads the current cell and the column list
  // afresh. After the last attempt the move is given up with 0.
  for (int attempt = 0; attempt < kMaxRestarts; ++attempt) {
    bool restart = false;
    CursorMove move(report, code, argument);
    const int16_t result = move.run(&restart);
    if (!restart) return result;
  }
  return 0;
}

int16_t gfScrollRequest(ReportObject* report, int16_t code, int32_t argument) {
  const TableRecord* table = report->table;
  // With a single row and an unscrolled preview there is nowhere to go, so the request ends with 0
  // before any text is accepted; composite reports still go through.
  if (code == GF_NAV_TO_ROW && table != nullptr && table->primary.count == 1 && report->previewScrollY == 0 &&
      report->processing != PROCESSING_COMPOSITE) {
    return 0;
  }
  return gfMoveCursor(report, code, argument);
}
