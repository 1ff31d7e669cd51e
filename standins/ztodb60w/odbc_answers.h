// The ODBC driver's answers that need no statement: literal texts of date and
// time values, quoted identifiers, the word lists of the engine's SQL
// scanners, the plain-name test and the capability answers.
#pragma once

#include "standins/ztodb60w/odbc_session.h"

// 49: the SQL literal of the marked DateTimeValue in the pointer argument
// ('YYYY-MM-DD', 'HH:MM:SS' or 'YYYY-MM-DD HH:MM:SS.ffffff'), kept in the
// session until the next answer; the result points to it.
void odbcFormatString(DbiBlock* block, OdbcSession& session);

// 172: the text argument quoted with the block's quote character (inner
// quote characters doubled) into the pointer argument's buffer; left empty
// for a name longer than an identifier may be or whose quoted form would
// not fit kDbiQuotedNameSize bytes.
void odbcQuoteIdentifier(DbiBlock* block);

// 184, 185, 186 and 191: the word list of the command, a null-terminated
// array of words in the result, or 0 for none.
void odbcWordList(DbiBlock* block);

// 19: error 1 when the name part at the pointer argument is not a plain
// identifier (a letter or '_' first, then letters, digits, '_' or '$', not
// followed by '(').
void odbcSpecialName(DbiBlock* block);

// True when `command` is a capability question this driver answers, with
// the answer in the result.
bool odbcCapability(DbiBlock* block);
