// Item searches of the drop-down list, case-blind through the code page's
// upper-case table.
#include "control/child_windows/list_search.h"

#include "platform/kernel/ansi_text.h"

namespace {

// An empty prefix matches every item because the loop never runs, so the exported searches turn
// empty texts away first. An item shorter than the prefix fails at its terminator, before anything
// past it is read.
bool startsWithIgnoringCase(const char* item, const char* prefix) {
  for (; *prefix != '\0'; ++item, ++prefix) {
    if (*item == '\0' || AnsiUpperChar(*item) != AnsiUpperChar(*prefix)) return false;
  }
  return true;
}

bool isEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

// The range is half open: `to` is not looked at, and an empty range gives -1.
int findPrefixIn(char* const* items, int from, int to, const char* text) {
  for (int index = from; index < to; ++index) {
    if (startsWithIgnoringCase(items[index], text)) return index;
  }
  return -1;
}

}  // namespace

int gfListFindExact(char* const* items, int count, int start, const char* text) {
  if (isEmpty(text)) return -1;
  for (int index = start; index < count; ++index) {
    if (lstrcmp(items[index], text) == 0) return index;
  }
  return -1;
}

int gfListFindPrefix(char* const* items, int count, int start, const char* text) {
  if (isEmpty(text)) return -1;
  return findPrefixIn(items, start, count, text);
}

int gfListFindChar(char* const* items, int count, int selection, char character) {
  const char wanted = AnsiUpperChar(character);
  for (int step = 1; step <= count; ++step) {
    // Step `count` comes back to the selection itself. With no selection (-1), step 1 gives item
    // 0.
    const int index = (selection + step) % count;
    if (index < 0) continue;
    if (AnsiUpperChar(items[index][0]) == wanted && items[index][0] != '\0') return index;
  }
  return -1;
}

int gfListFindPrefixAfter(char* const* items, int count, int selection, const char* text) {
  if (isEmpty(text)) return -1;
  const int found = findPrefixIn(items, selection + 1, count, text);
  // Only a one-character text wraps. With selection 2, "c" tries items 3 and up and then 0 and 1,
  // while "ca" stops at the end.
  if (found >= 0 || text[1] != '\0') return found;
  return findPrefixIn(items, 0, selection < 0 ? 0 : selection, text);
}
