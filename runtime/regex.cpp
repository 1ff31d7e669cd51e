// Pattern compiler and matcher. The matcher backtracks one character at a
// time like the classic recursive matcher, and remembers every (rest of the
// code, text position) pair that failed after a repetition whose rest holds
// another repetition. A search therefore visits each such pair at most once:
// its time grows with (repetitions × text length²) at worst, never
// exponentially, and its memory with the failures actually met.
#include "runtime/regex.h"

#include <cstring>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kMaxSetLength = 255;  // the length byte counts itself

// Appends bytes to the caller's buffer, refusing the first that does not fit.
class CodeWriter {
 public:
  CodeWriter(BYTE* buffer, int size) : buffer_(buffer), size_(size < 0 ? 0 : size) {}

  bool put(BYTE byte) {
    if (length_ >= size_) return false;
    buffer_[length_++] = byte;
    return true;
  }
  int length() const { return length_; }
  BYTE* at(int offset) { return buffer_ + offset; }
  void truncate(int length) { length_ = length; }

 private:
  BYTE* buffer_;
  int size_;
  int length_ = 0;
};

// A set element: one character, or a range. The character 10 is written as
// a range of itself, as a single 10 would read as the range code.
bool putSetElement(CodeWriter& out, BYTE low, BYTE high) {
  if (low == high && low != REGEX_RANGE) return out.put(low);
  return out.put(REGEX_RANGE) && out.put(low) && out.put(high);
}

// Compiles the set that starts at p ("["), leaving p on its "]".
int16_t shRegexCompileSet(CodeWriter& out, const char*& p) {
  ++p;
  BYTE code = REGEX_SET;
  if (*p == '^') {
    code = REGEX_NEGATED_SET;
    ++p;
  }
  if (!out.put(code) || !out.put(0)) return REGEX_ERR_BUFFER;
  const int lengthAt = out.length() - 1;
  int singleAt = -1;  // where the last element, a single character, starts
  BYTE single = 0;
  for (;; ++p) {
    if (*p == '\0') return REGEX_ERR_SET;
    if (*p == ']') break;
    if (*p == '-' && singleAt >= 0 && p[1] != ']' && p[1] != '\0') {
      ++p;
      if (*p == '\\' && *++p == '\0') return REGEX_ERR_SET;
      out.truncate(singleAt);
      if (!putSetElement(out, single, static_cast<BYTE>(*p))) return REGEX_ERR_BUFFER;
      singleAt = -1;
      continue;
    }
    if (*p == '\\' && *++p == '\0') return REGEX_ERR_SET;
    singleAt = out.length();
    single = static_cast<BYTE>(*p);
    if (!putSetElement(out, single, single)) return REGEX_ERR_BUFFER;
  }
  int length = out.length() - lengthAt;  // the length byte and the elements
  if (length == 1) return REGEX_ERR_EMPTY_SET;
  if (length > kMaxSetLength) return REGEX_ERR_SET;
  *out.at(lengthAt) = static_cast<BYTE>(length);
  return 0;
}

// Turns the atom at atomStart into {repetition, atom, REGEX_CLOSE}.
int16_t wrapRepetition(CodeWriter& out, int atomStart, BYTE repetition) {
  if (!out.put(REGEX_CLOSE) || !out.put(0)) return REGEX_ERR_BUFFER;
  BYTE* atom = out.at(atomStart);
  std::memmove(atom + 1, atom, out.length() - 1 - atomStart);
  *atom = repetition;
  return 0;
}

BYTE repetitionCode(char mark) {
  return mark == '*' ? REGEX_STAR : (mark == '+' ? REGEX_PLUS : REGEX_OPTIONAL);
}

int atomLength(const BYTE* atom) {
  switch (*atom) {
    case REGEX_LITERAL: return 2;
    case REGEX_SET:
    case REGEX_NEGATED_SET: return 1 + atom[1];
    default: return 1;
  }
}

// Length of the code element at pc (a repetition includes its atom and close).
int elementLength(const BYTE* pc) {
  switch (*pc) {
    case REGEX_STAR:
    case REGEX_PLUS:
    case REGEX_OPTIONAL: return 1 + atomLength(pc + 1) + 1;
    default: return atomLength(pc);
  }
}

bool isRepetition(BYTE code) {
  return code == REGEX_STAR || code == REGEX_PLUS || code == REGEX_OPTIONAL;
}

bool inSet(const BYTE* set, BYTE c) {
  const BYTE* end = set + 1 + set[1];
  for (const BYTE* element = set + 2; element < end;) {
    if (*element == REGEX_RANGE) {
      if (element[1] <= c && c <= element[2]) return true;
      element += 3;
    } else {
      if (*element == c) return true;
      ++element;
    }
  }
  return false;
}

// Whether the atom matches the character at p (never the end of the text).
bool atomMatches(const BYTE* atom, const char* p) {
  BYTE c = static_cast<BYTE>(*p);
  switch (*atom) {
    case REGEX_LITERAL: return c == atom[1];
    case REGEX_ANY: return c != 0;
    case REGEX_SET: return c != 0 && inSet(atom, c);
    case REGEX_NEGATED_SET: return c != 0 && !inSet(atom, c);
    default: return false;
  }
}

class Matcher {
 public:
  Matcher(const char* textStart, const BYTE* code) : textStart_(textStart), code_(code) {
    markRestsWorthRemembering();
  }

  // The end of a match of the code at pc beginning at p, or null.
  const char* match(const BYTE* pc, const char* p) {
    for (;;) {
      switch (*pc) {
        case REGEX_LITERAL:
        case REGEX_ANY:
        case REGEX_SET:
        case REGEX_NEGATED_SET:
          if (!atomMatches(pc, p)) return nullptr;
          ++p;
          pc += atomLength(pc);
          break;
        case REGEX_START:
          if (p != textStart_) return nullptr;
          ++pc;
          break;
        case REGEX_END:
          if (*p != '\0') return nullptr;
          ++pc;
          break;
        case REGEX_STAR:
        case REGEX_PLUS:
        case REGEX_OPTIONAL: return repeat(pc, p);
        case REGEX_CLOSE: return p;
        default: return nullptr;
      }
    }
  }

 private:
  // Greedy: takes as many atoms as match, then tries the rest of the code
  // at each position from there back to the fewest allowed.
  const char* repeat(const BYTE* pc, const char* p) {
    const BYTE* atom = pc + 1;
    const BYTE* rest = atom + atomLength(atom) + 1;
    if (*pc == REGEX_PLUS) {
      if (!atomMatches(atom, p)) return nullptr;
      ++p;
    }
    const char* fewest = p;
    if (*pc == REGEX_OPTIONAL) {
      if (atomMatches(atom, p)) ++p;
    } else {
      while (*p != '\0' && atomMatches(atom, p)) ++p;
    }
    for (;; --p) {
      if (const char* end = matchRest(rest, p)) return end;
      if (p == fewest) return nullptr;
    }
  }

  const char* matchRest(const BYTE* rest, const char* p) {
    size_t offset = rest - code_;
    if (!rememberFailures_[offset]) return match(rest, p);
    uint64_t key = (uint64_t{offset} << 32) | static_cast<uint64_t>(p - textStart_);
    if (failures_.count(key)) return nullptr;
    const char* end = match(rest, p);
    if (!end) failures_.insert(key);
    return end;
  }

  // A rest is worth remembering when another repetition follows in it: only
  // then can its failures multiply with those of the repetition before it.
  void markRestsWorthRemembering() {
    std::vector<int> elementStarts;
    int length = 0;
    for (const BYTE* pc = code_; *pc != REGEX_CLOSE && *pc != REGEX_STOP; pc += elementLength(pc)) {
      elementStarts.push_back(static_cast<int>(pc - code_));
      length = static_cast<int>(pc - code_) + elementLength(pc);
    }
    rememberFailures_.assign(length + 1, false);
    bool repetitionFollows = false;
    for (auto start = elementStarts.rbegin(); start != elementStarts.rend(); ++start) {
      repetitionFollows = repetitionFollows || isRepetition(code_[*start]);
      rememberFailures_[*start] = repetitionFollows;
    }
  }

  const char* textStart_;
  const BYTE* code_;
  std::vector<bool> rememberFailures_;  // by code offset of a rest
  std::unordered_set<uint64_t> failures_;
};

}  // namespace

int16_t shRegexCompile(int16_t bufferSize, const char* pattern, BYTE* buffer) {
  CodeWriter out(buffer, bufferSize);
  int atomStart = -1;  // the atom a repetition mark would apply to
  for (const char* p = pattern; *p; ++p) {
    const int start = out.length();
    switch (*p) {
      case '^':
      case '$':
        if (!out.put(*p == '^' ? REGEX_START : REGEX_END)) return REGEX_ERR_BUFFER;
        atomStart = -1;
        break;
      case '.':
        if (!out.put(REGEX_ANY)) return REGEX_ERR_BUFFER;
        atomStart = start;
        break;
      case '[':
        if (int16_t code = shRegexCompileSet(out, p)) return code;
        atomStart = start;
        break;
      case '*':
      case '+':
      case '?':
        if (atomStart < 0) return REGEX_ERR_REPEAT;
        if (int16_t code = wrapRepetition(out, atomStart, repetitionCode(*p))) return code;
        atomStart = -1;
        break;
      case '\\':
        if (p[1] == '\0') return REGEX_ERR_SET;
        ++p;
        [[fallthrough]];
      default:
        if (!out.put(REGEX_LITERAL) || !out.put(static_cast<BYTE>(*p))) return REGEX_ERR_BUFFER;
        atomStart = start;
    }
  }
  if (!out.put(REGEX_CLOSE) || !out.put(REGEX_STOP)) return REGEX_ERR_BUFFER;
  return 0;
}

int shRegexSearch(const char* text, const BYTE* code) {
  Matcher matcher(text, code);
  int count = 0;
  for (const char* p = text; *p != '\0';) {
    const char* end = matcher.match(code, p);
    if (!end) {
      ++p;
      continue;
    }
    ++count;
    if (end == p) break;
    p = end;
  }
  return count;
}

const char* shRegexMatch(const char* textStart, const char* position, const BYTE* code) {
  return Matcher(textStart, code).match(code, position);
}

int16_t shRegexStubA(int16_t, int16_t, int16_t) { return 0; }

int16_t shRegexStubB(int16_t, int16_t, int16_t, int16_t) { return 0; }
