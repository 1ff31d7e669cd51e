// The lexical rules every SQL text scanner shares: which characters of a text
// lie in plain text (outside single-quoted literals, double-quoted
// identifiers and comments), blanks and words, identifier copies, the word
// lists a driver answers for its dialect, and the marking of a rejected word
// in the block's position and length fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/dbi/dbi_block.h"

// Driver word-list commands.
constexpr uint16_t kSqlWordsEndingFromList = 184;
constexpr uint16_t kSqlTableHintWords = 185;
constexpr uint16_t kSqlTableSkipWords = 186;
constexpr uint16_t kSqlRejectedFromWords = 191;

// One flag per character of `text` (and one for its NUL): true where the
// character is plain text, false inside a literal, identifier or comment,
// their delimiters included. Two single quotes inside a literal stand for
// one and do not end it; a comment ends after its closing "*/".
std::vector<bool> sqlPlainMask(const char* text);

bool sqlIsBlank(char character);  // space, CR, LF, TAB
const char* sqlSkipBlanks(const char* text);
// Past the closing "*/" of the comment that `text` opens (the end of the text
// when it is not closed).
const char* sqlSkipComment(const char* text);
// To the next blank or comma, then past the blanks.
const char* sqlSkipWord(const char* text);
// Trailing CR, LF and TAB, then trailing blanks, removed.
std::string sqlTrimLineEnds(std::string text);

// The identifier at `text`: one that begins with a double quote is taken with
// its quotes up to the closing quote, a doubled quote inside taken once; any
// other up to a blank, comma, CR, LF, TAB, '.' or the end. `consumed` gets
// the characters of the text it covers.
std::string sqlCopyIdentifier(const char* text, std::size_t* consumed);

// The block's position field, an offset from the start of its request text.
void sqlSetPosition(DbiBlock* block, intptr_t offset);
intptr_t sqlPosition(const DbiBlock* block);

// Sends word-list command `command`; when `text` begins with one of the
// driver's words (the word test), stores its offset and length in the
// position and length fields, copies it to `matched` when given, and
// answers true. A driver that answers 0, or fails, offers no words.
bool sqlMatchDriverWords(DbiBlock* block, const char* text, uint16_t command, std::string* matched = nullptr);

// Marks the word at `text` (to the next blank or comma; after a word that
// begins with "not" or "is" the blanks and next word too) in the position
// and length fields.
void sqlMarkError(DbiBlock* block, const char* text);

// True at the words that end a FROM list: where, group, having, union, for,
// order, or a word of the driver's list 184.
bool sqlIsFromListEnd(DbiBlock* block, const char* text);
