// The lexer's state machine. One character of look-ahead (the next
// character) and one token of look-ahead (the pending token); the input is
// never re-read. Line and column follow the current source level; lines are
// counted only for line feeds between tokens and at the end of a line
// comment, as error messages have always reported them.
#include "runtime/text/lexer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/text/text_helpers.h"

namespace {

constexpr uint32_t INITIAL_BUFFER = 255;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiAlnum(char c) { return isAsciiLetter(c) || isDigit(c); }
bool isHigh(char c) { return static_cast<unsigned char>(c) >= 128; }
// Characters 128-255 count as letters where a word starts or continues.
bool isLetter(char c) { return isAsciiLetter(c) || isHigh(c); }
bool isLetterOrDigit(char c) { return isLetter(c) || isDigit(c); }
bool isWordChar(char c) { return isLetterOrDigit(c) || c == '_' || c == '#' || c == '$'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }
int hexValue(char c) { return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// A nested level's text: included files are never read, so every include
// contributes an empty text.
char* shLexIncludeText(TokenStream* ts) {
  auto* text = static_cast<char*>(shPoolAlloc(ts->heap, 1, ts->tag));
  if (text != nullptr) text[0] = '\0';
  return text;
}

// Leaves exhausted levels until one has text; at the end of the main text
// the current and next characters become NUL.
void readCharSlow(TokenStream* ts) {
  for (;;) {
    SourceLevel* level = &ts->levels[ts->sourceLevel];
    if (*level->next != '\0') {
      ++level->column;
      ts->current = *level->next;
      ts->nextChar = level->next[1];
      ++level->next;
      return;
    }
    if (ts->sourceLevel == 0) {
      ts->current = ts->nextChar = '\0';
      return;
    }
    shPoolFree(ts->heap, level->text);
    shPoolFree(ts->heap, level->name);
    --ts->sourceLevel;
  }
}

inline void readChar(TokenStream* ts) {
  SourceLevel* level = &ts->levels[ts->sourceLevel];
  if (*level->next == '\0') {
    readCharSlow(ts);
    return;
  }
  ++level->column;
  ts->current = *level->next;
  ts->nextChar = level->next[1];
  ++level->next;
}

// The character `ahead` places after the next character, for the few rules
// that look further; the caller has checked that the ones between are not NUL.
char peek(const TokenStream* ts, int ahead) { return ts->levels[ts->sourceLevel].next[ahead]; }

void newLine(TokenStream* ts) {
  SourceLevel* level = &ts->levels[ts->sourceLevel];
  ++level->line;
  level->column = 0;
}

// Makes room for `more` characters and a NUL; false when the pool refuses.
// The buffer at least doubles whenever it grows, and keeps half as much
// again as it must hold, so that scanning one long token copies its
// characters a constant number of times on average.
bool reserve(TokenStream* ts, uint32_t more) {
  if (ts->capacity - ts->length > more) return true;
  const uint64_t needed = uint64_t{ts->length} + more;
  const uint64_t wanted = std::max<uint64_t>(uint64_t{ts->capacity} * 2, needed + needed / 2 + 1);
  if (wanted > UINT32_MAX) return false;
  const auto capacity = static_cast<uint32_t>(wanted);
  auto* grown = static_cast<char*>(shPoolRealloc(ts->heap, ts->buffer, capacity, ts->tag));
  if (grown == nullptr) return false;
  ts->buffer = grown;
  ts->capacity = capacity;
  return true;
}

inline void append(TokenStream* ts, char c) {
  if (ts->capacity - ts->length < 2 && !reserve(ts, 1)) return;
  ts->buffer[ts->length++] = c;
}

// Appends the current character and reads the next.
inline void take(TokenStream* ts) {
  append(ts, ts->current);
  readChar(ts);
}

// Reads past the current character and those after it in the current
// level's text while `inRun` holds at them (it sees the text, so it may look
// ahead, and it must refuse the NUL), copying them into the buffer at once
// when `keep` is set; reading goes on from the first character refused.
// Reading a run one character at a time costs a pass over the stream's state
// for every character.
template <typename InRun>
void readRun(TokenStream* ts, InRun inRun, bool keep) {
  if (ts->current == '\0') return;
  SourceLevel* level = &ts->levels[ts->sourceLevel];
  const char* start = level->next - 1;  // the current character
  const char* end = start;
  while (inRun(end)) ++end;
  const auto count = static_cast<uint32_t>(end - start);
  if (count == 0) return;
  if (keep && reserve(ts, count)) {
    std::memcpy(ts->buffer + ts->length, start, count);
    ts->length += count;
  }
  level->column += count - 1;
  level->next = end;
  readChar(ts);
}

template <typename InRun>
void takeRun(TokenStream* ts, InRun inRun) {
  readRun(ts, inRun, true);
}

bool digitAt(const char* at) { return isDigit(*at); }

// Takes the current character when it passes `test`; false otherwise.
template <typename Test>
bool expect(TokenStream* ts, Test test) {
  if (!test(ts->current)) return false;
  take(ts);
  return true;
}

bool expectChar(TokenStream* ts, char wanted) {
  return expect(ts, [wanted](char c) { return c == wanted; });
}

int16_t single(TokenStream* ts, int16_t kind) {
  take(ts);
  return kind;
}

int16_t scanWord(TokenStream* ts) {
  const bool dotJoins = ts->dotSplit == 0;
  takeRun(ts, [dotJoins](const char* at) {
    return isWordChar(*at) || (*at == '.' && dotJoins && isLetterOrDigit(at[1]));
  });
  return LEX_WORD;
}

bool endsOperator(const TokenStream* ts) {
  switch (const char c = ts->current) {
    case ' ': case '\t': case '\r': case '\n': case '\0':
    case ',': case '.': case '(': case ')': case '{': case '}': case '"': case '\'':
      return true;
    case '/':
      return ts->nextChar == '/' || ts->nextChar == '*';
    default:
      return isLetterOrDigit(c);
  }
}

int16_t scanOperator(TokenStream* ts) {
  while (!endsOperator(ts)) take(ts);
  return LEX_OPERATOR;
}

int16_t scanExponent(TokenStream* ts) {
  takeRun(ts, digitAt);
  return LEX_REAL;
}

int16_t scanExponentSign(TokenStream* ts) {
  if (ts->current == '+' || ts->current == '-') take(ts);
  if (!expect(ts, isDigit)) return LEX_ERROR;
  return scanExponent(ts);
}

int16_t scanFraction(TokenStream* ts) {
  takeRun(ts, digitAt);
  if (ts->current == 'e' || ts->current == 'E') {
    take(ts);
    return scanExponentSign(ts);
  }
  return LEX_REAL;
}

// After the first ":" of a time: mm:ss and an optional fraction.
int16_t scanTimeTail(TokenStream* ts, int16_t kind) {
  if (!(expect(ts, isDigit) && expect(ts, isDigit) && expectChar(ts, ':') && expect(ts, isDigit) &&
        expect(ts, isDigit))) {
    return LEX_ERROR;
  }
  if (ts->current == '.' || ts->current == ':') {
    take(ts);
    while (isDigit(ts->current)) take(ts);
  }
  return kind;
}

// After "yyyy-": mm-dd, and a time when a blank and "hh:" follow.
int16_t scanDate(TokenStream* ts) {
  if (!(expect(ts, isDigit) && expect(ts, isDigit) && expectChar(ts, '-') && expect(ts, isDigit) &&
        expect(ts, isDigit))) {
    return LEX_ERROR;
  }
  if (ts->current == ' ' && isDigit(ts->nextChar) && isDigit(peek(ts, 1)) && peek(ts, 2) == ':') {
    for (int i = 0; i < 4; ++i) take(ts);
    return scanTimeTail(ts, LEX_DATETIME);
  }
  return LEX_DATE;
}

int16_t scanInteger(TokenStream* ts) {
  takeRun(ts, digitAt);
  const char c = ts->current;
  if (c == '.') {
    take(ts);
    return scanFraction(ts);
  }
  if (c == 'e' || c == 'E') {
    take(ts);
    return scanExponentSign(ts);
  }
  if (c == '-' && isDigit(ts->nextChar) && ts->length == 4 && ts->dateSwitch == 1) {
    take(ts);
    return scanDate(ts);
  }
  if (c == ':' && isDigit(ts->nextChar) && ts->length <= 2) {
    take(ts);
    return scanTimeTail(ts, LEX_TIME);
  }
  return LEX_INTEGER;
}

// A tilde escape inside a quoted text, the tilde already read. False for a
// bad numeric escape or the end of the text.
bool scanEscape(TokenStream* ts) {
  const char c = ts->current;
  char plain = 0;
  switch (c) {
    case '"': case '\'': case '?': case '\\': case '~': plain = c; break;
    case 'a': plain = 7; break;
    case 'b': plain = 8; break;
    case 'f': plain = 12; break;
    case 'n': plain = 10; break;
    case 'r': plain = 13; break;
    case 't': plain = 9; break;
    case 'v': plain = 11; break;
    case '\0': return false;
    default: break;
  }
  if (plain != 0) {
    append(ts, plain);
    readChar(ts);
    return true;
  }
  int digits = 0;
  int base = 0;
  bool (*isBaseDigit)(char) = nullptr;
  int code = 0;
  if (c >= '0' && c <= '2') {
    base = 10, digits = 2, isBaseDigit = isDigit, code = c - '0';
  } else if (c == 'h' || c == 'H') {
    base = 16, digits = 2, isBaseDigit = isHexDigit;
  } else if (c == 'o' || c == 'O') {
    base = 8, digits = 3, isBaseDigit = isOctalDigit;
  } else {
    append(ts, '~');
    take(ts);
    return true;
  }
  readChar(ts);
  for (int i = 0; i < digits; ++i) {
    if (!isBaseDigit(ts->current)) return false;
    code = code * base + hexValue(ts->current);
    readChar(ts);
  }
  if (code < 1 || code > 255) return false;
  append(ts, static_cast<char>(code));
  return true;
}

// A quoted text, the opening quote already read.
int16_t scanString(TokenStream* ts, char quote) {
  for (;;) {
    const char c = ts->current;
    if (c == '\0') return LEX_ERROR;
    if (c == quote) {
      readChar(ts);
      return LEX_STRING;
    }
    if (c == '~') {
      readChar(ts);
      if (!scanEscape(ts)) return LEX_ERROR;
    } else {
      takeRun(ts, [quote](const char* at) { return *at != quote && *at != '~' && *at != '\0'; });
    }
  }
}

// After "/*": false when the text ends inside the comment.
bool skipBlockComment(TokenStream* ts) {
  for (;;) {
    if (ts->current == '\0') return false;
    if (ts->current == '*' && ts->nextChar == '/') {
      readChar(ts);
      readChar(ts);
      return true;
    }
    readChar(ts);
  }
}

void skipLineComment(TokenStream* ts) {
  while (ts->current != '\n' && ts->current != '\0') readChar(ts);
  if (ts->current == '\n') {
    newLine(ts);
    readChar(ts);
  }
}

// After "#" not followed by a digit. Only "#include name" is known: it enters
// a source level of its own, which ends at once, so the line contributes
// nothing. False for any other directive or a missing name.
bool scanDirective(TokenStream* ts) {
  while (isAsciiAlnum(ts->current)) take(ts);
  if (ts->length != 7 || std::memcmp(ts->buffer, "include", 7) != 0) return false;
  ts->length = 0;
  while (!isAsciiAlnum(ts->current)) {
    if (ts->current == '\0') return false;
    readChar(ts);
  }
  while (ts->current != ' ' && ts->current != '\r' && ts->current != '\n' && ts->current != '\0') take(ts);
  ts->buffer[ts->length] = '\0';
  // The five level slots are never crowded: an included level is empty and
  // is left on the very next read.
  SourceLevel* level = &ts->levels[++ts->sourceLevel];
  level->text = shLexIncludeText(ts);
  level->next = level->text != nullptr ? level->text : "";
  level->name = shStrDup(ts->heap, ts->buffer, ts->tag);
  level->line = 1;
  level->column = 0;
  ts->length = 0;
  readChar(ts);
  return true;
}

// Scans one token into the buffer and returns its kind.
int16_t scanToken(TokenStream* ts) {
  ts->length = 0;
  for (;;) {
    const char c = ts->current;
    if (isLetter(c)) {
      take(ts);
      return scanWord(ts);
    }
    if (isDigit(c)) {
      take(ts);
      return scanInteger(ts);
    }
    switch (c) {
      case ' ': case '\t': case '\r':
        readRun(ts, [](const char* at) { return *at == ' ' || *at == '\t' || *at == '\r'; }, false);
        continue;
      case '\n':
        newLine(ts);
        readChar(ts);
        continue;
      case '\0':
        return LEX_END;
      case '`': return single(ts, LEX_BACKQUOTE);
      case '{': return single(ts, LEX_LBRACE);
      case '}': return single(ts, LEX_RBRACE);
      case ':': return single(ts, LEX_COLON);
      case '(': return single(ts, LEX_LPAREN);
      case ')': return single(ts, LEX_RPAREN);
      case '=': return single(ts, LEX_OPERATOR);
      case '"': case '\'':
        readChar(ts);
        return scanString(ts, c);
      case '.':
        if (!isDigit(ts->nextChar)) return single(ts, LEX_DOT);
        take(ts);
        return scanFraction(ts);
      case '#':
        if (isDigit(ts->nextChar)) {
          readChar(ts);
          while (isDigit(ts->current)) take(ts);
          return LEX_COLUMN_NUMBER;
        }
        readChar(ts);
        if (!scanDirective(ts)) return LEX_ERROR;
        continue;
      case '/':
        if (ts->nextChar == '*') {
          readChar(ts);
          readChar(ts);
          if (!skipBlockComment(ts)) return LEX_ERROR;
          continue;
        }
        if (ts->nextChar == '/') {
          readChar(ts);
          readChar(ts);
          skipLineComment(ts);
          continue;
        }
        break;
      default:
        break;
    }
    take(ts);
    return scanOperator(ts);
  }
}

ShLexDateCheck gDateCheck = nullptr;

// A date, time or date-time token must also be a valid value.
int16_t checkDateTime(const TokenStream* ts, int16_t kind) {
  if (kind != LEX_DATE && kind != LEX_TIME && kind != LEX_DATETIME) return kind;
  if (gDateCheck != nullptr && !gDateCheck(kind, ts->buffer)) return LEX_ERROR;
  return kind;
}

// A new token holding the buffer's text, in the spare piece when the text
// fits it; null when memory fails.
Token* newToken(TokenStream* ts) {
  const uint32_t size = ts->length + 5;
  Token* token = ts->spare;
  if (token != nullptr && shPoolPieceSize(ts->heap, token) >= size) {
    ts->spare = nullptr;
  } else {
    token = static_cast<Token*>(shPoolAlloc(ts->heap, size, ts->tag));
  }
  if (token == nullptr) return nullptr;
  token->refCount = 1;
  std::memcpy(token->text(), ts->buffer, ts->length);
  token->text()[ts->length] = '\0';
  return token;
}

// Scans the next token into pending slot 0.
void scanPending(TokenStream* ts) {
  int16_t kind = scanToken(ts);
  ts->buffer[ts->length] = '\0';
  kind = checkDateTime(ts, kind);
  ts->pending[0] = PendingToken{newToken(ts), kind};
  ts->pendingIndex = 0;
}

// Every remaining character of the current level and the levels above it,
// after what the buffer still holds, as a new token. The text is consumed.
Token* restOfText(TokenStream* ts) {
  uint32_t rest = ts->current != '\0' ? 1 : 0;
  for (int32_t level = ts->sourceLevel; level >= 0; --level) {
    rest += static_cast<uint32_t>(std::strlen(ts->levels[level].next));
  }
  if (!reserve(ts, rest)) return nullptr;
  if (ts->current != '\0') ts->buffer[ts->length++] = ts->current;
  for (int32_t level = ts->sourceLevel; level >= 0; --level) {
    const char*& next = ts->levels[level].next;
    const size_t length = std::strlen(next);
    std::memcpy(ts->buffer + ts->length, next, length);
    ts->length += static_cast<uint32_t>(length);
    next += length;
  }
  ts->buffer[ts->length] = '\0';
  ts->current = ts->nextChar = '\0';
  return newToken(ts);
}

}  // namespace

ShLexDateCheck shLexSetDateCheck(ShLexDateCheck check) {
  const ShLexDateCheck previous = gDateCheck;
  gDateCheck = check;
  return previous;
}

TokenStream* shLexCreate(PoolHeap* heap, uint32_t tag, const char* text) {
  auto* ts = static_cast<TokenStream*>(shPoolAlloc(heap, sizeof(TokenStream), tag));
  if (ts == nullptr) return nullptr;
  *ts = TokenStream{};
  ts->heap = heap;
  ts->tag = tag;
  ts->buffer = static_cast<char*>(shPoolAlloc(heap, INITIAL_BUFFER, tag));
  if (ts->buffer == nullptr) {
    shPoolFree(heap, ts);
    return nullptr;
  }
  ts->capacity = INITIAL_BUFFER;
  ts->buffer[0] = '\0';
  ts->pendingIndex = -1;
  ts->dateSwitch = 1;
  ts->levels[0] = SourceLevel{text, nullptr, 0, 1, nullptr};
  readChar(ts);
  return ts;
}

Token* shLexNextToken(TokenStream* ts, int16_t kind) {
  if (kind == LEX_REST) return restOfText(ts);
  if (ts->pendingIndex < 0) scanPending(ts);
  PendingToken& top = ts->pending[ts->pendingIndex];
  if (top.kind != kind) return nullptr;
  --ts->pendingIndex;
  return top.token;
}

int shLexAccept(TokenStream* ts, int kind) {
  if (ts->pendingIndex < 0) scanPending(ts);
  PendingToken& top = ts->pending[ts->pendingIndex];
  if (kind != LEX_ANY && kind != top.kind) return 0;
  shLexRelease(ts, top.token);
  --ts->pendingIndex;
  return 1;
}

void shLexPushBack(TokenStream* ts, Token* token, int16_t kind) {
  if (ts->pendingIndex + 1 >= LEX_PENDING_MAX) return;
  ts->pending[++ts->pendingIndex] = PendingToken{token, kind};
}

void shLexRelease(TokenStream* ts, Token* token) {
  if (token == nullptr || --token->refCount != 0) return;
  if (ts->spare != nullptr && shPoolPieceSize(ts->heap, ts->spare) < shPoolPieceSize(ts->heap, token)) {
    std::swap(ts->spare, token);
  }
  if (ts->spare == nullptr) {
    ts->spare = token;
    return;
  }
  shPoolFree(ts->heap, token);
}

uint32_t shLexLine(const TokenStream* ts) { return ts->levels[ts->sourceLevel].line; }

uint32_t shLexColumn(const TokenStream* ts) { return ts->levels[ts->sourceLevel].column; }

const char* shLexSourceName(const TokenStream* ts) { return ts->levels[ts->sourceLevel].name; }

void shLexDestroy(TokenStream* ts) {
  if (ts == nullptr) return;
  shPoolFree(ts->heap, ts->spare);
  shPoolFree(ts->heap, ts->buffer);
  shPoolFree(ts->heap, ts);
}
