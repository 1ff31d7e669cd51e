// LIKE patterns: a two-state compile (normal, after a %) and a match that
// tries each floating segment at successive text positions until it first
// fits.
#include "expr/eval/like_pattern.h"

#include <cstring>

#include "expr/eval/eval_support.h"
#include "runtime/memory/pool_heap.h"

// Turns a LIKE pattern into literals and control codes in one pass, then walks text and codes side
// by side. The pattern a%b%c becomes a, start, b, end, start, c, end, and a% becomes a, rest. The
// matcher counts on the compile having closed each floating segment, so it must be given compiled
// patterns and not the raw text.
char* gfLikeCompilePattern(const EvalContext* ctx, const char* pattern, char escape) {
  std::size_t length = std::strlen(pattern);
  // A pattern character writes at most two codes, as the underscore of %a_ does when it first
  // closes the segment. Twice the length plus the slack therefore also holds a last end code and
  // the NUL.
  auto* code = static_cast<char*>(shPoolAlloc(exprHeap(ctx), static_cast<uint32_t>((length + 5) * 2), exprTag(ctx)));
  char* out = code;
  bool afterPercent = false;
  for (const char* in = pattern; *in != '\0'; ++in) {
    if (*in == escape) {
      if (in[1] == '\0') {
        shPoolFree(exprHeap(ctx), code);
        return nullptr;
      }
      *out++ = *++in;
    } else if (*in == '%') {
      if (afterPercent) {
        // A start code still last in the output means that nothing stood between the two percent
        // signs.
        if (out[-1] == LIKE_SEGMENT_START) {
          shPoolFree(exprHeap(ctx), code);
          return nullptr;
        }
        *out++ = LIKE_SEGMENT_END;
      }
      *out++ = LIKE_SEGMENT_START;
      afterPercent = true;
    } else if (*in == '_') {
      if (afterPercent) *out++ = LIKE_SEGMENT_END;
      *out++ = LIKE_ANY_CHARACTER;
      afterPercent = false;
    } else {
      *out++ = *in;
    }
  }
  if (afterPercent) {
    if (out[-1] == LIKE_SEGMENT_START) {
      out[-1] = LIKE_REST;
    } else {
      *out++ = LIKE_SEGMENT_END;
    }
  }
  *out = '\0';
  return code;
}

namespace {

enum class Verdict { Undecided, Failed, RestMatches };

// Compares the segment starting at `segment` (up to its end code) with the
// text at `text`: the number of segment characters, or -1 when they differ
// or the text ends first (`textEnded` tells which).
int matchSegment(const char* segment, const char* text, bool& textEnded) {
  int length = 0;
  for (; segment[length] != LIKE_SEGMENT_END && segment[length] != '\0'; ++length) {
    // Running out of text is told apart from a mismatch because any later start would leave even
    // less text, so the caller can give up.
    if (text[length] == '\0') {
      textEnded = true;
      return -1;
    }
    if (text[length] != segment[length]) return -1;
  }
  return length;
}

}  // namespace

int gfLikeMatch(const char* text, const char* pattern) {
  Verdict verdict = Verdict::Undecided;
  bool inSegment = false;
  while (*pattern != '\0' && *text != '\0' && verdict == Verdict::Undecided) {
    if (!inSegment) {
      switch (*pattern) {
        case LIKE_ANY_CHARACTER:
          ++pattern;
          ++text;
          break;
        case LIKE_SEGMENT_START:
          ++pattern;
          inSegment = true;
          break;
        case LIKE_REST: verdict = Verdict::RestMatches; break;
        default:
          if (*pattern != *text) {
            verdict = Verdict::Failed;
            break;
          }
          ++pattern;
          ++text;
          break;
      }
      continue;
    }
    bool textEnded = false;
    int length = matchSegment(pattern, text, textEnded);
    const char* segmentEnd = pattern + (length < 0 ? 0 : length);
    // The last segment must also reach the end of the text: %ab against abab fits at 0, is passed
    // over because text remains, and is taken at 2.
    bool morePattern = length >= 0 && *segmentEnd == LIKE_SEGMENT_END && segmentEnd[1] != '\0';
    if (length >= 0 && (morePattern || text[length] == '\0')) {
      pattern = *segmentEnd == LIKE_SEGMENT_END ? segmentEnd + 1 : segmentEnd;
      text += length;
      inSegment = false;
    } else if (textEnded) {
      verdict = Verdict::Failed;
    } else {
      ++text;
    }
  }
  // The loop also stops when the text ends, so ab% against ab arrives here with its rest code
  // unread; it may stand for no characters.
  if (*pattern == LIKE_REST) ++pattern;
  return verdict == Verdict::RestMatches || (verdict == Verdict::Undecided && *pattern == '\0' && *text == '\0');
}
