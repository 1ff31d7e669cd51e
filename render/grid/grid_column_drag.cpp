// Dragging grid columns: the selection a press in a heading makes, the XOR
// feedback drawn on the window outside painting, and what a finished resize
// or move writes into the report's objects.
#include <algorithm>
#include <cstdio>
#include <string>

#include "expr/compile/compiler.h"
#include "expr/eval/attribute_eval.h"
#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/graph_object.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_names.h"
#include "model/util/report_window.h"
#include "platform/gdi/gdi.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/system_metrics.h"
#include "render/geometry/object_geometry.h"
#include "render/grid/grid_column_table.h"
#include "render/grid/grid_interaction.h"
#include "render/grid/grid_positions.h"
#include "render/page_layout/page_layout.h"
#include "render/units.h"
#include "render/view_calls.h"
#include "runtime/containers/list.h"
#include "runtime/images/image_object.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Carries a column drag through to its result, with the grid column table as the shared state.
// gfGridSelectColumns selects the pressed column and moves the inverted feedback, remembering what
// is drawn in feedbackX, dropIndex and dropPane; called with a nonzero ending it erases and draws
// nothing new. gfGridEndColumnDrag then reads the same fields, either to reorder the table entries
// or to turn feedbackX into a pixel change for the column's members, the spanning headings and the
// later columns. The erasing call must therefore leave feedbackX and dropIndex as they are.
constexpr uint16_t kIntegerRoot = 36;

// Draws the feedback of the current drag once at window x `x`: a second
// drawing at the same place removes it.
void drawFeedback(ReportObject* report, int32_t x) {
  const GridColumnTable* table = report->gridColumns;
  HDC hdc = GetDC(report->window);
  if (hdc == 0) return;
  // Both branches undo themselves only if the second drawing sees the same x, clientHeight and
  // moveArmed as the first; a change in between leaves stray pixels on the window.
  if (table->moveArmed == 0) {
    const int old = SetROP2(hdc, R2_NOT);
    MoveToEx(hdc, x, 0, nullptr);
    LineTo(hdc, x, report->clientHeight);
    SetROP2(hdc, old);
  } else {
    const int width = GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXBORDER);
    const int half = GetSystemMetrics(SM_CXSIZE) / 2;
    HPEN pen = CreatePen(PS_INSIDEFRAME, width, RGB(193, 193, 193));
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    const int old = SetROP2(hdc, R2_NOTXORPEN);
    MoveToEx(hdc, x, 0, nullptr);
    LineTo(hdc, x, report->clientHeight);
    // The short bars across the top and bottom sit half a pen width inside the client area, so
    // that the thick line is not cut off at the window's edge.
    MoveToEx(hdc, x - half, width / 2, nullptr);
    LineTo(hdc, x + half, width / 2);
    MoveToEx(hdc, x - half, report->clientHeight - width / 2, nullptr);
    LineTo(hdc, x + half, report->clientHeight - width / 2);
    SetROP2(hdc, old);
    // GDI does not delete a pen that is still selected, so the old one goes back first.
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
  }
  ReleaseDC(report->window, hdc);
}

// Has a name made for a column that lacks one, then reads the field again. The result is never
// null, because callers append it to a std::string.
const char* nameOf(ReportObject* report, ObjectRecord* column) {
  if (column->name == nullptr) gfLayoutMakeObjectName(report, column, nullptr);
  return column->name != nullptr ? column->name : "";
}

// Searches the shown columns only, so a column beyond shownCount gives -1 just like an unknown
// one.
int16_t indexOf(const GridColumnTable* table, const ObjectRecord* column) {
  for (int16_t i = 0; i < table->shownCount; ++i) {
    if (table->columns[i].column == column) return i;
  }
  return -1;
}

// The column object named first in the first range of `text`, or null.
ObjectRecord* anchorColumn(ReportObject* report, const std::string& text) {
  // A range reads "first row/last row/name/name...". For "1/20/dept/city;1/20/id" the part before
  // the semicolon is kept, the two row numbers are skipped by finding the second slash, and "dept"
  // is the first name tried. A part that matches no named column, such as "#3", is passed over for
  // the next one.
  const std::string range = text.substr(0, text.find(';'));
  std::size_t at = range.find('/');
  if (at != std::string::npos) at = range.find('/', at + 1);
  while (at != std::string::npos) {
    const std::size_t next = range.find('/', at + 1);
    const std::string name = range.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    ObjectRecord* object = nullptr;
    for (int16_t i = 0; i < report->gridColumns->totalCount && object == nullptr; ++i) {
      ObjectRecord* column = report->gridColumns->columns[i].column;
      if (column->kind == KIND_COLUMN && column->name != nullptr && name == column->name) object = column;
    }
    if (object != nullptr) return object;
    at = next;
  }
  return nullptr;
}

// Builds the selection text for a press in a heading. A plain press replaces the selection with
// the whole column, Ctrl appends the column as a further range, and Shift appends a range naming
// the columns from the anchor to the pressed one. With no rows or no earlier selection the keys
// make no difference.
void selectColumn(ReportObject* report) {
  GridColumnTable* table = report->gridColumns;
  ObjectRecord* clicked = table->columns[table->dragColumn].column;
  const int32_t rows = report->table != nullptr ? report->table->primary.count : 0;
  const std::string range = "1/" + std::to_string(rows) + "/" + nameOf(report, clicked);
  char* selection = renderCellCalls().selectedText(report);
  // The text is copied before its buffer goes back to the report's heap, as both key branches
  // still need it.
  const std::string previous = selection != nullptr ? selection : "";
  shPoolFree(report->heap, selection);
  std::string text = range;
  if (!previous.empty() && rows != 0) {
    const std::string prefix = previous + ";";
    if ((GetKeyState(VK_SHIFT) & 0x8000) != 0) {
      ObjectRecord* anchor = anchorColumn(report, previous);
      int16_t from = anchor != nullptr ? indexOf(table, anchor) : -1;
      // An anchor that is missing or not shown falls back to the pressed column, which makes the
      // span one column long.
      if (from < 0) from = table->dragColumn;
      text = prefix + range;
      // The anchor may lie on either side, hence min and max. With columns a, b, c, an earlier
      // "1/20/a" and Shift on c, the text becomes "1/20/a;1/20/c/a/b/c".
      for (int16_t i = std::min(from, table->dragColumn); i <= std::max(from, table->dragColumn); ++i) {
        ObjectRecord* column = table->columns[i].column;
        const auto* object = objectAs<ColumnObject>(column);
        // An unnamed database column is written as "#" and its id, so no name has to be made for
        // it; an unnamed computed field gets one through nameOf.
        text += column->name != nullptr ? std::string("/") + column->name
                : object != nullptr    ? "/#" + std::to_string(object->columnId)
                                       : std::string("/") + nameOf(report, column);
      }
    } else if ((GetKeyState(VK_CONTROL) & 0x8000) != 0) {
      text = prefix + range;
    }
  }
  renderCellCalls().setSelection(report, text.c_str());
  // Paints the new selection now. A paint still pending would cover the inverted line drawn next,
  // and the drawing meant to erase that line would then make it appear.
  if (report->window != 0) UpdateWindow(report->window);
}

// Changes one width attribute by `delta` pixels, never below 0. `attr` is a reference because the
// constant branch puts a new expression in its place. `object` is given only for the dragged
// column itself; null keeps the attribute's expression and takes the plain write at the end.
void setWidth(ReportObject* report, ObjectRecord* object, CompiledExpr*& attr, int32_t pixels, int32_t delta) {
  if (attr == nullptr) return;
  auto* integer = exprRootAs<IntegerRoot>(attr);
  if (integer == nullptr) return;
  const int32_t width = std::max(0, pixels + delta);
  const bool fixed = object != nullptr && attr->text != nullptr && std::string(attr->text).find('\t') != std::string::npos;
  if (fixed) {
    const int32_t units = std::max(0, gfUnitsFromPixelsX(report, width));
    CompiledExpr* constant = gfExprCompile(report, std::to_string(units).c_str(), kIntegerRoot);
    if (auto* root = exprRootAs<IntegerRoot>(constant)) {
      // The two fields differ in unit: `cached` holds pixels, `defaultValue` the report units that
      // were compiled. If compiling gives no integer root, control falls through to the ordinary
      // write below.
      root->cached = width;
      root->defaultValue = units;
      root->axis = AXIS_HORIZONTAL;
      attr = constant;
      return;
    }
  }
  gfGridWritePosition(report, attr, width, false);
}

// The width attribute a resize changes for `member`, or null.
CompiledExpr** widthAttr(ObjectRecord* member) {
  switch (member->kind) {
    case KIND_COLUMN: return &reinterpret_cast<ColumnObject*>(member)->width;
    case KIND_COMPUTE: return &reinterpret_cast<ComputeObject*>(member)->width;
    case KIND_TEXT: return &reinterpret_cast<TextObject*>(member)->width;
    case KIND_BITMAP: return &reinterpret_cast<BitmapObject*>(member)->width;
    case KIND_BUTTON: return &reinterpret_cast<ButtonObject*>(member)->width;
    case KIND_TABLEBLOB: return &reinterpret_cast<TableBlobObject*>(member)->width;
    case KIND_GRAPH: return &reinterpret_cast<GraphObject*>(member)->width;
    case KIND_REPORT: return &reinterpret_cast<NestedReportObject*>(member)->width;
    case KIND_OLE: return &reinterpret_cast<OleObject*>(member)->width;
    case KIND_GROUPBOX: return &reinterpret_cast<GroupBoxObject*>(member)->width;
    case KIND_ELLIPSE: return &reinterpret_cast<EllipseObject*>(member)->shape.width;
    case KIND_RECTANGLE: return &reinterpret_cast<RectangleObject*>(member)->shape.width;
    case KIND_ROUNDRECTANGLE: return &reinterpret_cast<RoundRectangleObject*>(member)->shape.width;
    // A line has no width attribute; its x2 end takes the change instead, which stretches the line
    // by the same pixels.
    case KIND_LINE: return &reinterpret_cast<LineObject*>(member)->x2;
    default: return nullptr;
  }
}

// Takes the field by reference and nulls it, so that the freed picture cannot be drawn or freed
// again.
void dropPicture(ImageObject*& picture) {
  if (picture != nullptr) shImageFree(picture);
  picture = nullptr;
}

bool inHeaderLevel(const ReportObject* report, const BandRecord* band) {
  for (const BandRecord* level = report->header; level != nullptr; level = level->next) {
    if (level == band) return true;
  }
  return false;
}

void resizeMembers(ReportObject* report, ObjectRecord* column, int32_t delta) {
  const bool levels = report->header != nullptr && report->header->next != nullptr;
  ShList* members = report->gridColumns->columns[report->gridColumns->dragColumn].members;
  for (void* item = shListFirst(members); item != nullptr; item = shListNext(members)) {
    auto* member = static_cast<ObjectRecord*>(item);
    // With several header levels the header texts are left to resizeSpanningHeadings, which visits
    // every level including the first. Handling them here too would add the delta twice.
    if (levels && member->kind == KIND_TEXT && inHeaderLevel(report, member->band)) continue;
    CompiledExpr** attr = widthAttr(member);
    if (attr == nullptr) continue;
    gfGridUnsharePositions(report, member);
    attr = widthAttr(member);
    const int32_t pixels = gfEvalInteger(report, *attr);
    setWidth(report, member == column ? member : nullptr, *attr, pixels, delta);
    // These pictures were cached for the old width.
    if (member->kind == KIND_BITMAP) dropPicture(reinterpret_cast<BitmapObject*>(member)->cachedPicture);
    if (member->kind == KIND_BUTTON) dropPicture(reinterpret_cast<ButtonObject*>(member)->cachedPicture);
  }
}

// Spanning headings over the column grow and shrink with it, unclamped.
void resizeSpanningHeadings(ReportObject* report, int32_t x, int32_t right, int32_t delta) {
  if (report->header == nullptr || report->header->next == nullptr) return;
  for (BandRecord* level = report->header; level != nullptr; level = level->next) {
    for (ObjectRecord* object = level->firstObject; object != nullptr; object = object->next) {
      if (object->kind != KIND_TEXT) continue;
      auto* text = reinterpret_cast<TextObject*>(object);
      const int32_t left = gfEvalInteger(report, text->x);
      const int32_t width = gfEvalInteger(report, text->width);
      // Edges that touch count as overlap. For a column from 100 to 180, a heading from 100 to 300
      // is resized, while one starting at 182 is skipped because 182 > 180.
      if (left > right || left + width < x) continue;
      gfGridUnsharePositions(report, object);
      gfGridWritePosition(report, text->width, width + delta, false);
    }
  }
}

void endResize(ReportObject* report) {
  GridColumnTable* table = report->gridColumns;
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  // Positions and widths may be expressions evaluated per row; the whole resize measures them for
  // row 0.
  report->evalRow = 0;
  ObjectRecord* column = table->columns[table->dragColumn].column;
  const int32_t x = gfGridColumnX(report, column);
  const int32_t width = gfGridColumnWidth(report, column);
  int32_t edge = 0;
  if (report->splitX != 0 && table->feedbackX > report->splitX) {
    // Turns the window x back into the document x of the pane it lies in. The second pane starts a
    // split bar's width (5/4 of a frame) after splitX and has its own scroll offset; the bar's
    // width must agree with paneStart in the hit test.
    edge = table->feedbackX - GetSystemMetrics(SM_CXFRAME) * 5 / 4 - report->splitX - report->marginLeftPx +
           report->scrollX2 + report->originOffsetX;
  } else {
    edge = table->feedbackX - report->marginLeftPx + report->scrollX + report->originOffsetX;
  }
  // A column at 100 with width 80 and the line dropped at 210 gives a delta of 30.
  int32_t delta = edge - (x + width);
  if (x > edge) {
    // A drop left of the column closes it up to its left neighbour's right edge. With the
    // neighbour ending at 98 and the column at 100, 80 wide, delta is 98 - 180 = -82: the width
    // stops at 0 and the later columns move 82 left, taking up the gap as well.
    const int32_t before =
        table->dragColumn > 0
            ? gfGridColumnX(report, table->columns[table->dragColumn - 1].column) +
                  gfGridColumnWidth(report, table->columns[table->dragColumn - 1].column)
            : 0;
    delta = before - (x + width);
  }
  // A column without width cannot shrink, so this leaves before the report is marked as modified.
  if (delta < 0 && width <= 0) {
    SetCursor(previous);
    return;
  }
  report->stateFlags |= STATE_SYNTAX_MODIFIED;
  resizeMembers(report, column, delta);
  // Must run before the shift, since it compares headings with the column's old edges. After a
  // shift of -50 a neighbour's heading would have moved from 182 to 132 and would wrongly count as
  // overlapping.
  resizeSpanningHeadings(report, x, x + width, delta);
  // Runs to totalCount rather than shownCount, so that hidden columns keep their place relative to
  // the shown ones.
  gfGridShiftColumns(report, delta, static_cast<int16_t>(table->dragColumn + 1), table->totalCount);
  // In preview a changed width can push columns onto another page strip, which a plain shift does
  // not handle.
  if ((report->stateFlags & STATE_PRINT_PREVIEW) != 0) gfGridLayoutColumns(report, 2);
  report->reportWidth += gfUnitsFromPixelsX(report, delta);
  if (report->window != 0) {
    // Packs height and width as a WM_SIZE message does, height in the high word: 800 by 600 gives
    // 600 * 65536 + 800.
    renderViewCalls().layoutForClientSize(report, (int32_t{report->clientHeight} << 16) | (report->clientWidth & 0xFFFF));
    // A wider autosizing column may wrap its text onto fewer lines.
    if (report->detail != nullptr && report->detail->heightAutosize != 0 &&
        (column->flags & OBJFLAG_HEIGHT_AUTOSIZE) != 0) {
      gfLayoutRecalc(report, 0);
    }
    renderViewCalls().updateScrollBars(report);
    gfModelInvalidate(report, nullptr);
    UpdateWindow(report->window);
  }
  SetCursor(previous);
}

}  // namespace

void gfGridSelectColumns(ReportObject* report, int32_t x, int16_t ending) {
  GridColumnTable* table = report->gridColumns;
  if (x < 0 || table == nullptr || table->dragColumn < 0) return;
  const bool move = table->moveArmed == 1;
  // No feedback drawn yet means that this is the press, so the column is selected before the first
  // line appears.
  if (move && table->feedbackX < 0) {
    selectColumn(report);
  } else if (move && ending == 0) {
    // gfGridDropIndex overwrites dropPane, but the old line must still be erased in the pane where
    // it was drawn, so the old value is put back. An unchanged index returns without redrawing,
    // which avoids flicker.
    const int16_t pane = table->dropPane;
    const int16_t index = gfGridDropIndex(report, x);
    table->dropPane = pane;
    if (index == table->dropIndex) return;
  }
  // For a move, the erasing x is computed again from the old dropIndex; feedbackX then only tells
  // that something is drawn. A resize line stands at feedbackX itself.
  if (table->feedbackX >= 0) drawFeedback(report, move ? gfGridDropLineX(report, table->dropIndex) : table->feedbackX);
  if (ending != 0) return;
  if (move) {
    table->dropIndex = gfGridDropIndex(report, x);
    drawFeedback(report, gfGridDropLineX(report, table->dropIndex));
  } else {
    drawFeedback(report, x);
  }
  table->feedbackX = static_cast<int16_t>(x);
}

// Moves the table entry, and with it the member list, to the gap dropIndex, then lays out again to
// give the objects their new x. Returns 1 if the order changed, else 0. The table must exist and
// dragColumn must not be negative; gfGridEndColumnDrag checks both.
int16_t gfGridMoveColumn(ReportObject* report) {
  GridColumnTable* table = report->gridColumns;
  const int16_t from = table->dragColumn;
  const int16_t to = table->dropIndex;
  // The gaps directly before and after the column both mean its present place.
  if (to == from || to == from + 1) return 0;
  GridColumnEntry moved = table->columns[from];
  if (to < from) {
    std::move_backward(table->columns + to, table->columns + from, table->columns + from + 1);
    table->columns[to] = moved;
  } else {
    // Taking the column out moves the later gaps down by one, hence to - 1. For A B C D with from
    // 1 and to 3, C slides to index 1 and B lands at 2, giving A C B D.
    std::move(table->columns + from + 1, table->columns + to, table->columns + from);
    table->columns[to - 1] = moved;
  }
  gfGridLayoutColumns(report, 2);
  if (report->window != 0) {
    gfModelInvalidate(report, nullptr);
    UpdateWindow(report->window);
  }
  return 1;
}

void gfGridEndColumnDrag(ReportObject* report) {
  GridColumnTable* table = report->gridColumns;
  if (table == nullptr || table->dragColumn < 0) return;
  if (table->moveArmed == 1) {
    // Only a real change of order marks the report as modified; a drop in the same place does not.
    if (gfGridMoveColumn(report) == 1) report->stateFlags |= STATE_SYNTAX_MODIFIED;
    return;
  }
  endResize(report);
}
