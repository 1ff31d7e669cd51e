// The small text routines of the database layer: word tests for the SQL
// scanners, quoting a text as the body of a SQL string, replacing, escaping
// and unescaping texts for the report syntax, a qualified name quoted for the
// report syntax, and centring a window.
#pragma once

#include <cstdint>

#include "data/dbi/dbi_block.h"
#include "platform/win_types.h"

// 1 when `word` stands at `position` of the text that begins at `start`: a
// one-character word matches that character in either case without looking
// at its neighbours; a longer word must match without regard to case, be
// followed by a blank, comma, NUL, LF, CR or TAB and be preceded by a blank,
// comma, LF, CR or TAB, or stand at the start of the text.
int dbiIsWordAt(const char* start, const char* position, const char* word);

// 1 when `text` begins with `word` (compared without regard to case, in the
// system's dictionary order) followed by a blank, comma, NUL, LF, CR or TAB;
// a text shorter than the word gives 0. The AfterBlanks form first skips
// leading blanks, LF, CR and TAB.
int dbiStartsWithWord(const char* text, const char* word);

// 1 when `text` begins with `prefix`, compared without regard to case in the
// system's dictionary order; a text shorter than the prefix gives 0. Reads
// no further into `text` than the prefix is long, so that scanners asking at
// every position stay linear.
int dbiBeginsWithNoCase(const char* text, const char* prefix);
int dbiStartsWithWordAfterBlanks(const char* text, const char* word);

// The block's text argument as the body of a SQL string, every single quote
// doubled; a null or empty text gives an empty text. The result, in the
// block's heap, replaces (and frees) the block's previous quoted text and is
// also the block's result.
char* dbiQuoteText(DbiBlock* block);

// A new text in the block's heap: `text` with every occurrence of `from`
// replaced by `to`, scanning left to right and going on after each
// replacement; where `from` does not match but `skip` (when not null) does,
// the scan steps over the whole of `skip`.
char* dbiReplaceAll(DbiBlock* block, const char* text, const char* from, const char* to, const char* skip);

// "~" -> "~~", LF -> "~n", CR -> "~r", and back, as new texts in the block's
// heap; the texts in between are freed.
char* dbiEscapeText(DbiBlock* block, const char* text);
char* dbiUnescapeText(DbiBlock* block, const char* text);

// "qualifier.name" (the name alone for an empty or null qualifier) with each
// part quoted by the driver (command 172; the plain part when it answers
// nothing) and every quote character of the DBMS written as "~" and that
// character, so that the text can stand inside a quoted string of the report
// syntax. A new text in the block's heap.
char* dbiSourceQualifiedName(DbiBlock* block, const char* qualifier, const char* name);

// Writes `count` blanks into `buffer` (no NUL).
void dbiFillBlanks(char* buffer, int count);

// Moves `window`, keeping its size, so that its centre is the screen's
// centre (each half size rounded toward zero).
void dbiCenterWindow(HWND window);

// Bytes dbiLoadMessage keeps, and the longest message dbiLoadMessageToResult
// gives.
constexpr int kDbiLoadedMessageSize = 250;
constexpr int kDbiResultMessageLength = 48;

// String `number` of the engine's string table in a static buffer of
// kDbiLoadedMessageSize bytes (empty when there is none), valid until the
// next call.
const char* dbiLoadMessage(unsigned number);

// The string numbered by the block's number argument, at most
// kDbiResultMessageLength characters, as the block's result; the text is the
// block's extra text, valid until the next call or the block's end.
void dbiLoadMessageToResult(DbiBlock* block);

// Combo boxes of a driver's dialogs filled from ranges of the engine's
// string table, chosen by the combo box's control number. This library's
// table holds no range, so nothing is found.
// Adds the strings of the range of combo box `control` in `dialog`, each
// with its string number as item data: the number of strings added.
int dbiComboFill(HWND dialog, int control);
// Selects the item whose string number is `stringId`: true when found.
bool dbiComboSelect(HWND dialog, int control, unsigned stringId);
// The string number of the selected item of the combo box's range, or 0.
unsigned dbiComboSelectedId(HWND dialog, int control);

// A list of 120-character lines laid out in columns for a window's font.
constexpr int kDbiLayoutLineLength = 120;
struct DbiColumnLayout {
  HWND window;
  HDC dc;
  HGDIOBJ oldFont;
  int32_t separatorWidth;  // the extent of ";"
  int32_t widest;          // the widest line padded so far
  int32_t lineCount;
  int32_t current;  // the line being written
  char* lines;      // lineCount x kDbiLayoutLineLength bytes, blank-filled
};
// Starts a layout of `lineCount` lines for the window in the block's number
// argument: a new record in the block's heap, also left in the pointer
// argument, or null (lineCount not positive, no memory).
DbiColumnLayout* dbiColumnLayoutBegin(DbiBlock* block, int32_t lineCount);
// Ends the current line: measures it, keeps the widest extent and moves to
// the next line (the rest of the line stays blank).
void dbiColumnLayoutPad(DbiColumnLayout* layout);
// Releases the display context and frees the record; the widest extent is
// the block's result.
void dbiColumnLayoutEnd(DbiBlock* block, DbiColumnLayout* layout);
