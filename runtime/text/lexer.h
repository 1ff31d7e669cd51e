// TokenStream: the one lexer of the engine, serving the report syntax
// compiler, Modify and Describe requests, the expression compiler, query
// criteria and the graphic select syntax. Callers ask for a token of the kind
// they expect; the lexer scans one token ahead and keeps it pending until a
// request of its kind takes it. Tokens are reference-counted texts in the
// caller's pool heap.
#pragma once

#include <cstdint>

#include "runtime/memory/pool_heap.h"

enum TokenKind : int16_t {
  LEX_WORD = 0,           // a name or keyword
  LEX_OPERATOR = 1,       // a run of operator characters, or a lone "="
  LEX_BACKQUOTE = 2,
  LEX_INTEGER = 3,
  LEX_REAL = 4,           // digits with a decimal point and/or an exponent
  LEX_STRING = 5,         // without its quotes, escapes resolved
  LEX_DOT = 6,
  LEX_COLON = 7,
  LEX_LPAREN = 8,
  LEX_RPAREN = 9,
  LEX_END = 11,           // empty text
  LEX_LBRACE = 12,
  LEX_RBRACE = 13,
  LEX_COLUMN_NUMBER = 14, // "#" and digits; the text holds the digits
  LEX_DATE = 15,          // yyyy-mm-dd
  LEX_TIME = 16,          // h:mm:ss or hh:mm:ss, optional fraction
  LEX_DATETIME = 17,      // a date, one blank and a time
  LEX_ERROR = 18,         // malformed input: the text scanned so far
  LEX_REST = 19,          // request only: the rest of the text
};

// shLexAccept's kind that takes whatever token is pending.
constexpr int LEX_ANY = -1;

// A pool piece: a reference count and, four bytes into the piece, the
// NUL-terminated text. A new token has count 1; whoever holds a reference
// drops it with shLexRelease.
struct Token {
  int32_t refCount;
  char* text() { return reinterpret_cast<char*>(this + 1); }
  const char* text() const { return reinterpret_cast<const char*>(this + 1); }
};
static_assert(sizeof(Token) == 4, "the text starts four bytes into a token");

struct PendingToken {
  Token* token;
  int16_t kind;
};

// A text being read: the main text (level 0) or an included one.
struct SourceLevel {
  const char* next;  // just after the current character
  char* text;        // the level's own text, null for the main text
  uint32_t column;   // 32-bit, so that positions on very long lines stay right
  uint32_t line;
  char* name;        // null for the main text
};

constexpr int LEX_PENDING_MAX = 5;
constexpr int LEX_LEVEL_MAX = 5;

struct TokenStream {
  PoolHeap* heap;  // every piece of the lexer lives here, under tag
  uint32_t tag;
  char* buffer;    // the token being scanned, reused for every token
  uint32_t capacity;
  uint32_t length;  // 32-bit, so that a long string literal cannot wrap it
  int32_t pendingIndex;  // -1: nothing pending
  PendingToken pending[LEX_PENDING_MAX];
  int32_t sourceLevel;  // 0 for the main text
  char current;
  char nextChar;
  uint16_t dotSplit;    // 0: "." between word characters continues the word
  uint16_t dateSwitch;  // 1: numbers may grow into dates and times
  SourceLevel levels[LEX_LEVEL_MAX];
  // The largest token released lately, kept for the next token that fits it,
  // so that a long run of values does not allocate and free a piece each.
  Token* spare;
};

// Whether the text of a date, time or datetime token (kind LEX_DATE, LEX_TIME
// or LEX_DATETIME) names a valid value; a token that does not scans as
// LEX_ERROR. Only the display formats know the calendar and the locale's
// order, so they install the check where the engine starts
// (fmtInstallLexerDateCheck); without one every such token stands as scanned.
using ShLexDateCheck = bool (*)(int16_t kind, const char* text);

// Installs the check every lexer uses and returns the one it replaces.
ShLexDateCheck shLexSetDateCheck(ShLexDateCheck check);

// A lexer over the NUL-terminated text, allocated in the heap under tag and
// positioned on the first character (line 1, column 1). The text must stay
// alive and unchanged while the lexer reads it. Null when memory fails.
TokenStream* shLexCreate(PoolHeap* heap, uint32_t tag, const char* text);

// With LEX_REST: a new token holding the rest of the text (see lexer.cpp),
// the pending tokens untouched. Otherwise scans a token when none is pending;
// when the pending token is of the kind it is handed over (the caller now
// holds its reference), else null and it stays pending.
Token* shLexNextToken(TokenStream* ts, int16_t kind);

// Scans a token when none is pending; when kind is LEX_ANY or the pending
// token's kind, drops the token and returns 1, else 0.
int shLexAccept(TokenStream* ts, int kind);

// Puts a token the caller holds back on top of the pending tokens, with its
// kind. A sixth pending token is not kept (its reference is left to the
// owner's allocation mark).
void shLexPushBack(TokenStream* ts, Token* token, int16_t kind);

// Drops one reference to a token; at zero the piece is freed or kept as the
// lexer's spare.
void shLexRelease(TokenStream* ts, Token* token);

// Line and column of the current source level, for "Line %d  Column %d"
// messages; the name of that level, null for the main text.
uint32_t shLexLine(const TokenStream* ts);
uint32_t shLexColumn(const TokenStream* ts);
const char* shLexSourceName(const TokenStream* ts);

// Frees the token buffer, the spare token and the record. Pending tokens and included texts
// are left to the owner's allocation mark.
void shLexDestroy(TokenStream* ts);
