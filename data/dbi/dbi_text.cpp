// The text routines of the database layer.
#include "data/dbi/dbi_text.h"

#include <cstring>
#include <string>

#include "data/dbi/dbi_commands.h"
#include "platform/kernel/ansi_text.h"
#include "platform/kernel/module_table.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window.h"
#include "runtime/library_instance.h"
#include "runtime/text/text_helpers.h"

namespace {

bool endsWord(char character) {
  return character == ' ' || character == ',' || character == '\0' || character == '\n' || character == '\r' ||
         character == '\t';
}

bool startsWord(char character) {
  return character == ' ' || character == ',' || character == '\n' || character == '\r' || character == '\t';
}

bool isBlank(char character) { return character == ' ' || character == '\n' || character == '\r' || character == '\t'; }

char* poolCopy(DbiBlock* block, const std::string& text) { return shStrDup(block->heap, text.c_str(), block->ownerTag); }

}  // namespace

int dbiIsWordAt(const char* start, const char* position, const char* word) {
  std::size_t length = std::strlen(word);
  if (length == 1) return shCharUpper(*position) == shCharUpper(*word) ? 1 : 0;
  if (position != start && !startsWord(position[-1])) return 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (position[i] == '\0' || shCharUpper(position[i]) != shCharUpper(word[i])) return 0;
  }
  return endsWord(position[length]) ? 1 : 0;
}

int dbiStartsWithWord(const char* text, const char* word) {
  return dbiBeginsWithNoCase(text, word) != 0 && endsWord(text[std::strlen(word)]) ? 1 : 0;
}

int dbiBeginsWithNoCase(const char* text, const char* prefix) {
  std::size_t length = std::strlen(prefix);
  if (strnlen(text, length) < length) return 0;
  return lstrcmpi(std::string(text, length).c_str(), prefix) == 0 ? 1 : 0;
}

int dbiStartsWithWordAfterBlanks(const char* text, const char* word) {
  while (isBlank(*text)) ++text;
  return dbiStartsWithWord(text, word);
}

char* dbiQuoteText(DbiBlock* block) {
  std::string quoted;
  for (const char* c = block->text; c != nullptr && *c != '\0'; ++c) {
    quoted += *c;
    if (*c == '\'') quoted += '\'';
  }
  if (block->quotedText != nullptr) shPoolFree(block->heap, block->quotedText);
  block->quotedText = poolCopy(block, quoted);
  block->result = reinterpret_cast<intptr_t>(block->quotedText);
  return block->quotedText;
}

char* dbiReplaceAll(DbiBlock* block, const char* text, const char* from, const char* to, const char* skip) {
  std::size_t fromLength = std::strlen(from);
  std::size_t skipLength = skip != nullptr ? std::strlen(skip) : 0;
  std::string replaced;
  for (const char* c = text; *c != '\0';) {
    if (fromLength > 0 && std::strncmp(c, from, fromLength) == 0) {
      replaced += to;
      c += fromLength;
    } else if (skipLength > 0 && std::strncmp(c, skip, skipLength) == 0) {
      replaced.append(c, skipLength);
      c += skipLength;
    } else {
      replaced += *c++;
    }
  }
  return poolCopy(block, replaced);
}

namespace {

struct Replacement {
  const char* from;
  const char* to;
  const char* skip;
};

// Applies the replacements in order, freeing each text in between.
char* replaceInSteps(DbiBlock* block, const char* text, const Replacement* steps, int count) {
  char* current = nullptr;
  for (int i = 0; i < count; ++i) {
    char* next = dbiReplaceAll(block, current != nullptr ? current : text, steps[i].from, steps[i].to, steps[i].skip);
    if (current != nullptr) shPoolFree(block->heap, current);
    current = next;
  }
  return current;
}

}  // namespace

char* dbiEscapeText(DbiBlock* block, const char* text) {
  static const Replacement steps[] = {{"~", "~~", nullptr}, {"\n", "~n", "~~"}, {"\r", "~r", "~~"}};
  return replaceInSteps(block, text, steps, 3);
}

char* dbiUnescapeText(DbiBlock* block, const char* text) {
  static const Replacement steps[] = {{"~r", "\r", "~~"}, {"~n", "\n", "~~"}, {"~~", "~", nullptr}};
  return replaceInSteps(block, text, steps, 3);
}

namespace {

// One part as the driver quotes it, its quote characters escaped with "~".
std::string quotedPart(DbiBlock* block, const char* part) {
  char buffer[kDbiQuotedNameSize] = {};
  std::string name = part;
  dbiQuoteIdentifier(block, name.data(), buffer);
  std::string quoted = buffer[0] != '\0' ? buffer : part;
  char quote = block->quoteCharacter != '\0' ? block->quoteCharacter : '"';
  std::string escaped;
  for (char c : quoted) {
    if (c == quote) escaped += '~';
    escaped += c;
  }
  return escaped;
}

}  // namespace

char* dbiSourceQualifiedName(DbiBlock* block, const char* qualifier, const char* name) {
  std::string text;
  if (qualifier != nullptr && *qualifier != '\0') text = quotedPart(block, qualifier) + ".";
  text += quotedPart(block, name);
  return poolCopy(block, text);
}

void dbiFillBlanks(char* buffer, int count) {
  if (count > 0) std::memset(buffer, ' ', static_cast<std::size_t>(count));
}

void dbiCenterWindow(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  int x = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
  int y = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
  MoveWindow(window, x, y, width, height, TRUE);
}

const char* dbiLoadMessage(unsigned number) {
  static char loaded[kDbiLoadedMessageSize];
  LoadString(shGetLibraryInstance(), number, loaded, sizeof loaded);
  return loaded;
}

void dbiLoadMessageToResult(DbiBlock* block) {
  char text[kDbiResultMessageLength + 1] = {};
  LoadString(shGetLibraryInstance(), static_cast<UINT>(static_cast<uint16_t>(block->number)), text, sizeof text);
  if (block->extraText != nullptr) shPoolFree(block->heap, block->extraText);
  block->extraText = poolCopy(block, text);
  block->result = reinterpret_cast<intptr_t>(block->extraText);
}
