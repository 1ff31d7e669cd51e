// The lexical rules shared by the SQL text scanners.
#include "data/sql/sql_lexical.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_text.h"
#include "platform/kernel/ansi_text.h"

// Classifies and cuts up SQL text for the scanners built on it. A mask marks the characters
// outside quotes and comments, small steppers move over blanks, words and comments, and
// identifiers come out as copies. Matches against the driver's word lists, and the marking of a
// rejected word, report through the block's pointer and number fields, so a caller must use those
// before the next match overwrites them.
std::vector<bool> sqlPlainMask(const char* text) {
  std::size_t length = std::strlen(text);
  std::vector<bool> plain(length + 1, true);
  std::size_t i = 0;
  while (i < length) {
    char c = text[i];
    if (c == '\'' || c == '"') {
      plain[i++] = false;
      while (i < length) {
        plain[i] = false;
        if (text[i] == c) {
          // A doubled double quote needs no case of its own: in "a""b" the first quote of the pair
          // closes the identifier and the second opens another at once, so all six characters are
          // masked.
          if (c == '\'' && text[i + 1] == '\'') {
            plain[++i] = false;
            ++i;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
    } else if (c == '/' && text[i + 1] == '*') {
      std::size_t end = static_cast<std::size_t>(sqlSkipComment(text + i) - text);
      for (; i < end; ++i) plain[i] = false;
    } else {
      ++i;
    }
  }
  return plain;
}

bool sqlIsBlank(char character) {
  return character == ' ' || character == '\r' || character == '\n' || character == '\t';
}

const char* sqlSkipBlanks(const char* text) {
  while (sqlIsBlank(*text)) ++text;
  return text;
}

const char* sqlSkipComment(const char* text) {
  const char* end = std::strstr(text + 2, "*/");
  return end != nullptr ? end + 2 : text + std::strlen(text);
}

const char* sqlSkipWord(const char* text) {
  while (*text != '\0' && *text != ',' && !sqlIsBlank(*text)) ++text;
  return sqlSkipBlanks(text);
}

std::string sqlTrimLineEnds(std::string text) {
  while (!text.empty() && sqlIsBlank(text.back())) text.pop_back();
  return text;
}

std::string sqlCopyIdentifier(const char* text, std::size_t* consumed) {
  std::string copy;
  const char* c = text;
  if (*c == '"') {
    copy += *c++;
    while (*c != '\0') {
      // From "a""b" the copy is "a"b", five characters, while consumed is 6; advance through the
      // text by consumed, not by the size of the copy.
      if (*c == '"' && c[1] == '"') {
        copy += '"';
        c += 2;
        continue;
      }
      copy += *c;
      if (*c++ == '"') break;
    }
  } else {
    while (*c != '\0' && *c != ',' && *c != '.' && !sqlIsBlank(*c)) copy += *c++;
  }
  if (consumed != nullptr) *consumed = static_cast<std::size_t>(c - text);
  return copy;
}

void sqlSetPosition(DbiBlock* block, intptr_t offset) { block->pointer = reinterpret_cast<void*>(offset); }

intptr_t sqlPosition(const DbiBlock* block) { return reinterpret_cast<intptr_t>(block->pointer); }

bool sqlMatchDriverWords(DbiBlock* block, const char* text, uint16_t command, std::string* matched) {
  dbiSendCommand(block, command);
  auto words = reinterpret_cast<const char* const*>(block->result);
  // The failure is noted before error and result are cleared, so a driver without such a list
  // leaves no error behind and its word list is not taken for a scan's result.
  bool failed = block->error != 0;
  block->error = 0;
  block->result = 0;
  if (failed || words == nullptr) return false;
  for (; *words != nullptr; ++words) {
    if (!dbiIsWordAt(block->text, text, *words)) continue;
    sqlSetPosition(block, text - block->text);
    block->number = static_cast<int16_t>(std::strlen(*words));
    if (matched != nullptr) *matched = *words;
    return true;
  }
  return false;
}

void sqlMarkError(DbiBlock* block, const char* text) {
  const char* end = text;
  while (*end != '\0' && *end != ',' && !sqlIsBlank(*end)) ++end;
  std::string word(text, end);
  auto beginsWith = [&word](const char* prefix) {
    std::size_t n = std::strlen(prefix);
    return word.size() >= n && lstrcmpi(word.substr(0, n).c_str(), prefix) == 0;
  };
  // At "not in (1)" the mark covers "not in", length 6.
  if (beginsWith("not") || beginsWith("is")) {
    end = sqlSkipBlanks(end);
    while (*end != '\0' && *end != ',' && !sqlIsBlank(*end)) ++end;
  }
  sqlSetPosition(block, text - block->text);
  block->number = static_cast<int16_t>(std::min<intptr_t>(end - text, INT16_MAX));
}

bool sqlIsFromListEnd(DbiBlock* block, const char* text) {
  for (const char* word : {"where", "group", "having", "union", "for", "order"}) {
    if (dbiIsWordAt(block->text, text, word)) return true;
  }
  // A match here also overwrites the position and length fields, which the fixed words above leave
  // alone.
  return sqlMatchDriverWords(block, text, kSqlWordsEndingFromList);
}
