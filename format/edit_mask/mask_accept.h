// The acceptance routines of the mask-character table: for a character typed
// at a display position of the control's text, whether the mask takes it and
// what it writes there (digits completed to two, month names spelled out,
// days bounded by the month and year shown).
#pragma once

#include "format/edit_mask/mask_record.h"

// Each answers whether `c` typed at display `position` is accepted, and on
// acceptance leaves the text to write in record->insertText, setting
// EM_FLAG_TWO_CHAR_INSERT where the rule writes two digits for one
// keystroke. The number routine may leave the character in
// record->pendingText instead (an insertion).
bool emAcceptDigit(char c, EditMaskRecord* record, int position);
bool emAcceptLetterOrDigit(char c, EditMaskRecord* record, int position);
bool emAcceptAny(char c, EditMaskRecord* record, int position);
bool emAcceptUpper(char c, EditMaskRecord* record, int position);
bool emAcceptLower(char c, EditMaskRecord* record, int position);
bool emAcceptRightToLeft(char c, EditMaskRecord* record, int position);
bool emAcceptNumber(char c, EditMaskRecord* record, int position);
bool emAcceptYear(char c, EditMaskRecord* record, int position);
bool emAcceptMonthOrMinute(char c, EditMaskRecord* record, int position);
bool emAcceptDay(char c, EditMaskRecord* record, int position);
bool emAcceptDayOfYear(char c, EditMaskRecord* record, int position);
bool emAcceptHour(char c, EditMaskRecord* record, int position);
bool emAcceptSecond(char c, EditMaskRecord* record, int position);

// The AM/PM element of a twelve-hour time or datetime mask: at ampmPos the
// first character of the AM or PM text (compared exactly) is written over
// the element's first character.
bool emAcceptAmPm(char c, EditMaskRecord* record, int position);
