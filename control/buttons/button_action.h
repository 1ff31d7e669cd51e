// What a button object does when it is clicked or its mnemonic is pressed:
// one of 21 numbered actions, most of them carried out by sending the
// control's own private messages to its window so that a button does what
// a host sending that message would, with the host told before (and able
// to cancel) and after, with the action's result.
//
// The actions by number: 0 none; 1 and 2 retrieve (wParam 1 and 0) and
// commit; 3 cancel the fetch and roll back; 4 to 7 next, prior, first and
// last page; 8 sort and 9 filter, which ask the host for no text and so
// stop at once, because a null sort or filter text is refused (result 0);
// 10 delete row; 11 append row; 12 insert row; 13 update, which writes the
// rows through the real update and commits or rolls back on its answer;
// 14 save rows as; 15 print, when a default printer exists; 16 print
// preview on/off; 17 preview rulers on/off; 18 query mode on/off; 19 query
// sort; 20 query clear. Any other number does nothing.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;

// Runs the action of `button` in `report`. Unless the button suppresses
// event processing, GFN_BUTTONCLICKING goes first (argument 1 the button
// event's row + 1, argument 2 the button's event name; a non-zero reply
// cancels the action and is returned) and GFN_BUTTONCLICKED after (the row
// + 1, the action result, the name). Returns the host's reply to the last
// notification sent, 0 when none was.
int32_t gfButtonAction(ReportObject* report, ObjectRecord* button);

// Applies the Modify `text` to `report` leaving its syntax.modified state
// as it was. Both Modify answers are dropped.
void gfButtonModify(ReportObject* report, const char* text);
