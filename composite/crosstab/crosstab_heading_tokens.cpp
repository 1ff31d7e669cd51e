// "@" tokens of expression text replaced by escaped string literals.
#include "composite/crosstab/crosstab_heading_tokens.h"

#include <cctype>
#include <string>

#include "composite/crosstab/crosstab_engine.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The escaped heading for a literal in `quote`: a single quote, which the
// double-quote escaping leaves alone, needs its tilde inside such a literal.
std::string forLiteral(const char* escaped, char quote) {
  std::string text;
  for (const char* at = escaped; *at != '\0'; ++at) {
    if (quote == '\'' && *at == '\'') text += '~';
    text += *at;
  }
  return text;
}

}  // namespace

char* gfCrossPutHeadingInExpression(PoolHeap* heap, uint32_t tag, const char* text, const char* heading) {
  char* escaped = gfCrossEscapeText(heap, heading != nullptr ? heading : "", tag);
  std::string result;
  char quote = '\0';  // the quote of the literal being read, or none
  for (const char* at = text; *at != '\0';) {
    const char c = *at;
    if (quote != '\0' && c == '~' && at[1] != '\0') {
      result.append(at, 2);
      at += 2;
      continue;
    }
    if (quote != '\0' && c == quote) quote = '\0';
    else if (quote == '\0' && (c == '"' || c == '\'')) quote = c;
    if (c != '@') {
      result += c;
      ++at;
      continue;
    }
    if (quote != '\0') {
      // The token runs to the closing quote; escapes inside it go with it.
      ++at;
      while (*at != '\0' && *at != quote) at += (*at == '~' && at[1] != '\0') ? 2 : 1;
      result += forLiteral(escaped, quote);
      continue;
    }
    ++at;
    while (isNameChar(*at)) ++at;
    result += '"';
    result += escaped;
    result += '"';
  }
  shPoolFree(heap, escaped);
  return shStrDup(heap, result.c_str(), tag);
}
