// Connection parameter strings and blank collapsing.
#include "data/sql/sql_parms.h"

#include <cstring>
#include <string>

#include "data/sql/sql_lexical.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/containers/list.h"
#include "runtime/text/text_helpers.h"

namespace {

// Reads a connection's "name = value, ..." string into a list of records and rewrites single items
// of it. Parsing and setting both use valueEnd to find where an item stops, so they agree that a
// comma inside single quotes belongs to the value. The records and their texts are separate pieces
// of the block's heap, which sqlFreeParms gives back. Blank collapsing stands apart and needs only
// a heap.
char* poolCopy(DbiBlock* block, const std::string& text) { return shStrDup(block->heap, text.c_str(), 0); }

// The end of a value: the next comma outside single quotes.
const char* valueEnd(const char* text) {
  // Plain toggling also copes with doubled quotes: in 'a'',b' the pair switches the flag off and
  // on again, so the comma still counts as quoted.
  bool quoted = false;
  for (; *text != '\0'; ++text) {
    if (*text == '\'') quoted = !quoted;
    if (*text == ',' && !quoted) break;
  }
  return text;
}

}  // namespace

void gfSqlParseParms(DbiBlock* block) {
  block->result = 0;
  const char* text = block->parameters;
  if (text == nullptr) return;
  ShList* list = shListCreate(block->heap, 0);
  while (*(text = sqlSkipBlanks(text)) != '\0') {
    const char* nameStart = text;
    while (*text != '\0' && *text != ',' && *text != '=' && !sqlIsBlank(*text)) ++text;
    // A longer name is cut to the limit, but text has already moved past all of it, so the item
    // still parses.
    std::string name(nameStart, std::min<std::size_t>(static_cast<std::size_t>(text - nameStart), kSqlParmNameLimit));
    text = sqlSkipBlanks(text);
    ScanParm parm{};
    bool keep = false;
    if (*text == '=') {
      text = sqlSkipBlanks(text + 1);
      if (*text == '\'') {
        std::string value;
        for (++text; *text != '\0'; ++text) {
          if (*text == '\'' && text[1] == '\'') {
            value += *text++;
          } else if (*text == '\'') {
            ++text;
            break;
          } else {
            value += *text;
          }
        }
        parm.text = poolCopy(block, value);
        keep = true;
      } else if (*text >= '0' && *text <= '9') {
        // The mask keeps the value within 32 bits at every digit, so a long run wraps instead of
        // overflowing; 4294967295 is stored as -1.
        int64_t number = 0;
        while (*text >= '0' && *text <= '9') number = (number * 10 + (*text++ - '0')) & 0xFFFFFFFF;
        parm.number = static_cast<int32_t>(number);
        keep = true;
      }
      text = valueEnd(text);
    } else {
      text = valueEnd(text);
      // In "a, b" the item a is dropped and b is kept with a null text and number 0, which
      // gfSqlParmIsTrue answers with 0.
      keep = *text == '\0';
    }
    if (keep && !name.empty()) {
      auto* entry = static_cast<ScanParm*>(shPoolAlloc(block->heap, sizeof(ScanParm), 0));
      *entry = parm;
      entry->name = poolCopy(block, name);
      // The record now owns the text copied above; an item with a quoted value but no name takes
      // the other branch, which frees that copy.
      shListAppend(list, entry);
    } else if (parm.text != nullptr) {
      shPoolFree(block->heap, parm.text);
    }
    if (*text == ',') ++text;
  }
  block->result = reinterpret_cast<intptr_t>(list);
}

void sqlFreeParms(DbiBlock* block, ShList* list) {
  if (list == nullptr) return;
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
    auto* parm = static_cast<ScanParm*>(item);
    shPoolFree(block->heap, parm->name);
    if (parm->text != nullptr) shPoolFree(block->heap, parm->text);
    shPoolFree(block->heap, parm);
  }
  shListDestroy(list);
}

char* gfSqlSetParm(DbiBlock* block, const char* name, const char* value) {
  std::string old = block->parameters != nullptr ? block->parameters : "";
  std::size_t length = std::strlen(name);
  std::string updated;
  std::size_t at = 0;
  while (at <= old.size()) {
    std::size_t itemStart = old.find_first_not_of(" \t\r\n", at);
    if (itemStart == std::string::npos) break;
    std::size_t itemEnd = static_cast<std::size_t>(valueEnd(old.c_str() + itemStart) - old.c_str());
    if (old.size() - itemStart > length && lstrcmpi(old.substr(itemStart, length).c_str(), name) == 0) {
      // After the name only spaces may precede the equals sign, so setting "time" does not touch
      // "timeout=5", where the next character is "o".
      std::size_t equals = old.find_first_not_of(' ', itemStart + length);
      if (equals != std::string::npos && equals < itemEnd && old[equals] == '=') {
        // Setting a to 7 in "a=1, b=2" keeps "a=", puts in 7 and adds ", b=2" from the item's end.
        updated = old.substr(0, equals + 1) + value + old.substr(itemEnd);
        break;
      }
    }
    at = itemEnd + 1;
  }
  // A replaced string holds at least the name and "=", so an empty one means that no item matched.
  if (updated.empty()) updated = old + (old.empty() ? "" : ", ") + name + "=" + value;
  char* fresh = poolCopy(block, updated);
  if (block->parameters != nullptr) shPoolFree(block->heap, block->parameters);
  block->parameters = fresh;
  // This is the pointer the block now holds, so it stays valid only until the next set and is not
  // the caller's to free.
  return fresh;
}

int gfSqlParmIsTrue(const ScanParm* parm) {
  // The number and the text are tested separately: a quoted '1' has number 0 and a text that is
  // neither word, so it is not true.
  if (parm->number != 0) return 1;
  if (parm->text == nullptr) return 0;
  return lstrcmpi(parm->text, "YES") == 0 || lstrcmpi(parm->text, "TRUE") == 0 ? 1 : 0;
}

char* gfSqlCollapseBlanks(PoolHeap* heap, uint32_t tag, const char* text) {
  if (text == nullptr) return nullptr;
  std::string collapsed;
  // Holds the delimiter that opened the string, so an apostrophe inside double quotes does not end
  // it.
  char quote = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (quote == 0 && *c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
    if (quote == 0 && (*c == '\'' || *c == '"')) quote = *c;
    else if (quote != 0 && *c == quote) quote = 0;
    collapsed += *c;
  }
  return shStrDup(heap, collapsed.c_str(), tag);
}
