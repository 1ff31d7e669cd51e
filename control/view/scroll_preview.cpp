// Preview scrolling: line and page moves over the stacked pages, stepping
// the shown page with the control's own navigation messages, and the page
// indicator of a dragged thumb.
#include "control/view/scroll_preview.h"

#include <algorithm>

#include "control/notify/notify_parent.h"
#include "control/view/scroll_content.h"
#include "control/view/scroll_messages.h"
#include "control/view/scroll_position.h"
#include "control/view/view_styles.h"
#include "control/window/scroll_children.h"
#include "model/records/page_layout_fields.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "platform/user/wsprintf.h"

namespace {

// The stacked height of one page: its height times its strips.
int32_t pageSpan(const ReportObject* report) {
  // A height of 0 would make pageAt divide by zero, so a span is at least 1 pixel. A page 800
  // pixels high in 2 strips spans 1600.
  return std::max(report->pageHeightPx * gfScrollPreviewStrips(report), 1);
}

// The page (from 0) under stacked position `y`.
int32_t pageAt(const ReportObject* report, int32_t y) {
  // At least one page is assumed, because std::clamp needs its upper bound, pages - 1, not to fall
  // below 0. With a span of 1600 and 3 pages, y 3300 gives page 2, and y 9000 gives 5, which is
  // held at 2.
  const int32_t pages = std::max(gfScrollPreviewPagesDown(report), 1);
  return std::clamp(y / pageSpan(report), 0, pages - 1);
}

// Pages count from 0 in the code and from 1 in the text. Without an indicator window nothing
// happens, so stepPages may call this whether or not one is up.
void setTipText(ReportObject* report, int32_t page) {
  if (report->pageTipWnd == 0) return;
  // Room for the six characters of the prefix, a signed 32-bit number of up to 11 characters and
  // the terminator.
  char text[32];
  wsprintf(text, kPageTipFormat, static_cast<long>(page + 1));
  SetWindowText(report->pageTipWnd, text);
}

// The window is made at the first tracked position of a drag and reused after that, so further
// track messages change only its text.
void showTip(ReportObject* report, int32_t page) {
  if (report->pageTipWnd == 0) {
    report->pageTipWnd = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_READONLY,
                                      report->clientWidth - 100, report->clientHeight / 2, 80, 25, report->window, 0,
                                      0, nullptr);
    // The flag and the window handle go together: both are set here and both are cleared in
    // removeTip.
    report->viewFlags |= VIEW_PAGE_TIP;
  }
  setTipText(report, page);
}

// Also correct when no indicator is up, as when a thumb is released without having been tracked.
// The handle must go back to 0, or the next drag would write to a destroyed window.
void removeTip(ReportObject* report) {
  if (report->pageTipWnd != 0) DestroyWindow(report->pageTipWnd);
  report->pageTipWnd = 0;
  report->viewFlags &= static_cast<uint8_t>(~VIEW_PAGE_TIP);
}

// The thumb released: the page under it is shown from its origin.
void showPageUnderThumb(ReportObject* report, int32_t target) {
  removeTip(report);
  const int32_t page = pageAt(report, target);
  const int32_t columns = std::max<int32_t>(report->printColumns, 1);
  // With newspaper columns one stacked page covers several page records: with 3 columns stacked
  // page 2 starts at record 6. The last record is the upper limit.
  const int32_t record = std::min(page * columns, report->layout.pageTableLast);
  // With no records the last index can be negative; the visible rows then stay as they were.
  if (report->table != nullptr && record >= 0) {
    report->table->firstRowOnPage = report->pageTable[record].firstRow;
    report->table->lastRowOnPage = report->pageTable[record].lastRow;
  }
  // The origin of a late page can lie beyond the scroll range: page 2 of span 1600 starts at 3200,
  // but a maximum of 3000 holds the view at 3000.
  report->previewScrollY = std::min(page * pageSpan(report), report->scrollMaxY);
  gfScrollSetBarPos(gfScrollBarRef(report, GF_CHILD_VSCROLL, SB_VERT), report->previewScrollY,
                    report->scrollMaxY, false);
  InvalidateRect(report->window, nullptr, TRUE);
}

// Steps the shown page toward `page` one navigation message at a time; a
// step that leaves the visible rows unchanged ends the walk.
void stepPages(ReportObject* report, int32_t from, int32_t page) {
  const int32_t pages = std::max(gfScrollPreviewPagesDown(report), 1);
  for (int32_t steps = 0; from != page && steps < pages; ++steps) {
    // Remembered to notice a step that moved nothing. Without a table the walk ends after its
    // first message.
    const int32_t first = report->table != nullptr ? report->table->firstRowOnPage : -1;
    // SendMessage returns only after the window has handled the message, so the row compared below
    // is already that of the new page.
    SendMessage(report->window, from < page ? GFM_SCROLLNEXTPAGE : GFM_SCROLLPRIORPAGE, 0, 0);
    from += from < page ? 1 : -1;
    setTipText(report, from);
    // The host hears of every step sent, including the one that turns out to end the walk.
    if (report->notifyVScroll != 0) gfNotifyParent(report, GFN_VSCROLL);
    if (report->table == nullptr || report->table->firstRowOnPage == first) break;
  }
}

}  // namespace

// Thumb codes are dealt with first and return early. Other codes compute a pixel target, clamp it,
// bring the right page up through messages and only then store the position and shift the content.
int32_t gfScrollPreview(ReportObject* report, int32_t position, int code) {
  if (report->pageTable == nullptr) return 0;
  const int32_t current = report->previewScrollY;
  const int32_t maximum = std::max(report->scrollMaxY, 0);
  const int32_t line = report->vLineStep;
  // A distance in pixels, not a page number. It is never shorter than a line, so a page move goes
  // at least as far as a line move.
  const int32_t page = std::max<int32_t>(report->clientHeight, line);
  if (code == GF_SCROLL_THUMB_TRACK || code == GF_SCROLL_THUMB_POSITION) {
    // For the thumb codes the position is a bar value of 0..10000, while GF_SCROLL_TO_POSITION
    // below takes it as pixels.
    const int32_t target = gfScrollThumbTarget(maximum, position, true);
    if (code == GF_SCROLL_THUMB_TRACK) {
      showTip(report, pageAt(report, target));
    } else {
      showPageUnderThumb(report, target);
    }
    return 0;
  }
  // Held in 64 bits so that adding a step to a large position cannot overflow before the clamp.
  int64_t target = current;
  switch (code) {
    case GF_SCROLL_LINE_UP: target -= line; break;
    case GF_SCROLL_LINE_DOWN: target += line; break;
    case GF_SCROLL_PAGE_UP: target -= page; break;
    case GF_SCROLL_PAGE_DOWN: target += page; break;
    case GF_SCROLL_TOP: target = 0; break;
    case GF_SCROLL_BOTTOM: target = maximum; break;
    case GF_SCROLL_TO_POSITION: target = position; break;
    default: return 0;
  }
  const int32_t clamped = static_cast<int32_t>(std::clamp<int64_t>(target, 0, maximum));
  if (clamped == current) return 0;
  // Taken before the messages below replace the visible rows; gfScrollContent is given the old
  // ones.
  const int32_t oldFirst = report->table != nullptr ? report->table->firstRowOnPage : -1;
  const int32_t oldLast = report->table != nullptr ? report->table->lastRowOnPage : -1;
  if (code == GF_SCROLL_TOP) {
    SendMessage(report->window, GFM_SCROLLFIRSTROW, 0, 0);
  } else if (code == GF_SCROLL_BOTTOM) {
    SendMessage(report->window, GFM_SCROLLLASTROW, 0, 0);
  } else {
    // A move inside one page sends no message: with a span of 1600, positions 100 and 120 are both
    // on page 0.
    stepPages(report, pageAt(report, current), pageAt(report, clamped));
  }
  // Pending painting is finished while the old position is still stored.
  if (report->window != 0) UpdateWindow(report->window);
  // Stored after the messages, so the clamped target holds whatever their handlers left here.
  report->previewScrollY = clamped;
  gfScrollSetBarPos(gfScrollBarRef(report, GF_CHILD_VSCROLL, SB_VERT), clamped, maximum, false);
  // The content shifts against the view: going from 100 to 120 passes -20.
  gfScrollContent(report, 0, clamped, 0, current - clamped, 0, oldFirst, oldLast);
  return 0;
}
