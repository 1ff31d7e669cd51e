// Pattern compiler and matcher. The matcher gives the answers of greedy
// backtracking one character at a time (the longest repetition first, then
// one character less), but works them out from the end of the text back to
// its start, one position at a time: each (code, position) pair is answered
// once from the answers at the next position, so a search takes time in
// proportion to (code states x text length) and memory to the text length,
// whatever the pattern.
#include "runtime/text/regex.h"

#include <cstring>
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

// Whether the atom matches the character c (never the end of the text).
bool atomMatches(const BYTE* atom, BYTE c) {
  switch (*atom) {
    case REGEX_LITERAL: return c == atom[1];
    case REGEX_ANY: return true;
    case REGEX_SET: return inSet(atom, c);
    case REGEX_NEGATED_SET: return !inSet(atom, c);
    default: return false;
  }
}

bool isElement(BYTE code) {
  switch (code) {
    case REGEX_LITERAL:
    case REGEX_START:
    case REGEX_END:
    case REGEX_ANY:
    case REGEX_SET:
    case REGEX_NEGATED_SET:
    case REGEX_STAR:
    case REGEX_PLUS:
    case REGEX_OPTIONAL: return true;
    default: return false;
  }
}

constexpr uint32_t kNoMatch = UINT32_MAX;

// The code as a graph of states. A state's answer at a text position is the
// end of the match that backtracking would find from there, or kNoMatch: a
// Consume state takes one character and goes on at the next position; a
// Split tries its first branch and falls back on its second (a greedy
// repetition's first branch takes one more atom); Start and End test the
// position. Every edge but a Consume's leads to a state made earlier, so one
// position's answers are filled in index order once the Consume states have
// read theirs from the next position.
class Program {
 public:
  explicit Program(const BYTE* code) { build(code); }

  // Works out the answers of every state at each position from `length`
  // down to `first` (offsets in a text of `length` characters starting at
  // offset 0) and calls visit(position, answer of the whole code) at each.
  // The work is states x positions whatever the pattern and the text.
  template <typename Visit>
  void run(const char* text, uint32_t length, uint32_t first, Visit&& visit) const {
    std::vector<uint32_t> current(states_.size(), kNoMatch);
    std::vector<uint32_t> following(states_.size(), kNoMatch);
    for (uint32_t position = length + 1; position-- > first;) {
      const bool atEnd = position == length;
      const BYTE c = atEnd ? 0 : static_cast<BYTE>(text[position]);
      for (uint32_t index : consumers_) {
        const State& state = states_[index];
        current[index] = !atEnd && atomMatches(state.atom, c) ? following[state.next] : kNoMatch;
      }
      for (uint32_t index = 0; index < states_.size(); ++index) {
        const State& state = states_[index];
        switch (state.kind) {
          case Kind::Consume: break;
          case Kind::Split:
            current[index] = current[state.first] != kNoMatch ? current[state.first] : current[state.next];
            break;
          case Kind::Start: current[index] = position == 0 ? current[state.next] : kNoMatch; break;
          case Kind::End: current[index] = atEnd ? current[state.next] : kNoMatch; break;
          case Kind::Match: current[index] = position; break;
          case Kind::Fail: current[index] = kNoMatch; break;
        }
      }
      visit(position, current[entry_]);
      current.swap(following);
    }
  }

 private:
  enum class Kind : uint8_t { Consume, Split, Start, End, Match, Fail };
  struct State {
    Kind kind;
    uint32_t next;         // where Consume, Start and End go on; a Split's fallback
    uint32_t first;        // a Split's first branch
    const BYTE* atom;      // what a Consume takes
  };

  uint32_t add(Kind kind, uint32_t next, const BYTE* atom = nullptr, uint32_t first = 0) {
    const auto index = static_cast<uint32_t>(states_.size());
    states_.push_back(State{kind, next, first, atom});
    if (kind == Kind::Consume) consumers_.push_back(index);
    return index;
  }

  // Builds the states from the last element of the code back to the first,
  // so that each element knows the state that follows it.
  void build(const BYTE* code) {
    std::vector<const BYTE*> elements;
    const BYTE* pc = code;
    for (; isElement(*pc); pc += elementLength(pc)) elements.push_back(pc);
    uint32_t next = add(*pc == REGEX_CLOSE ? Kind::Match : Kind::Fail, 0);
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
      const BYTE* at = *element;
      switch (*at) {
        case REGEX_START: next = add(Kind::Start, next); break;
        case REGEX_END: next = add(Kind::End, next); break;
        case REGEX_STAR: next = loop(at + 1, next); break;
        case REGEX_PLUS: next = add(Kind::Consume, loop(at + 1, next), at + 1); break;
        case REGEX_OPTIONAL: next = add(Kind::Split, next, nullptr, add(Kind::Consume, next, at + 1)); break;
        default: next = add(Kind::Consume, next, at);
      }
    }
    entry_ = next;
  }

  // A greedy loop over one atom: one more atom, else what follows. The loop
  // state is made before the atom that returns to it.
  uint32_t loop(const BYTE* atom, uint32_t next) {
    const uint32_t split = add(Kind::Split, next);
    states_[split].first = add(Kind::Consume, split, atom);
    return split;
  }

  std::vector<State> states_;
  std::vector<uint32_t> consumers_;
  uint32_t entry_ = 0;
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
  const auto length = static_cast<uint32_t>(std::strlen(text));
  if (length == 0) return 0;
  std::vector<uint32_t> ends(length);  // the end of the match from each position
  Program(code).run(text, length, 0, [&](uint32_t position, uint32_t end) {
    if (position < length) ends[position] = end;
  });
  int count = 0;
  for (uint32_t position = 0; position < length;) {
    const uint32_t end = ends[position];
    if (end == kNoMatch) {
      ++position;
      continue;
    }
    ++count;
    if (end == position) break;
    position = end;
  }
  return count;
}

const char* shRegexMatch(const char* textStart, const char* position, const BYTE* code) {
  const auto from = static_cast<uint32_t>(position - textStart);
  const auto length = static_cast<uint32_t>(from + std::strlen(position));
  uint32_t end = kNoMatch;
  Program(code).run(textStart, length, from, [&](uint32_t at, uint32_t answer) {
    if (at == from) end = answer;
  });
  return end == kNoMatch ? nullptr : textStart + end;
}

int16_t shRegexStubA(int16_t, int16_t, int16_t) { return 0; }

int16_t shRegexStubB(int16_t, int16_t, int16_t, int16_t) { return 0; }
