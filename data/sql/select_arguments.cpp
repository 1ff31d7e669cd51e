// The reader of a select text's retrieval-argument list: ARG(NAME='a'
// TYPE=numberlist) clauses after a graphic select, or after the 0x01 byte
// that ends a marked SQL text.
#include <cstring>
#include <string>

#include "data/sql/select_converter.h"
#include "data/sql/select_grammar.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr uint16_t kArgumentsPerBlock = 6;

// readArgument tells the two items apart by these ids: 0 takes a quoted string, 1 a type word.
const SqlKeyword ARG_ITEMS[] = {{"NAME", 0}, {"TYPE", 1}};
const SqlKeyword ARG_TYPES[] = {{"date", SQLARG_DATE},
                                {"datelist", SQLARG_DATE_LIST},
                                {"datetime", SQLARG_DATETIME},
                                {"datetimelist", SQLARG_DATETIME_LIST},
                                {"number", SQLARG_NUMBER},
                                {"numberlist", SQLARG_NUMBER_LIST},
                                {"string", SQLARG_STRING},
                                {"stringlist", SQLARG_STRING_LIST},
                                {"time", SQLARG_TIME},
                                {"timelist", SQLARG_TIME_LIST}};
const SqlKeyword TAIL_ARG[] = {{"ARG", 0}};

// Six entries take 4 + 6 * 42 = 256 bytes.
std::size_t listSize(uint16_t capacity) { return sizeof(SelectArgumentList) + capacity * sizeof(ArgumentDescriptor); }

// One "ARG ( NAME = string TYPE = type )" appended to the list.
bool readArgument(TokenStream* lexer, SelectArgumentList*& list, PoolHeap* heap, uint32_t tag) {
  std::string word;
  if (!sqlTake(lexer, LEX_WORD, &word) || sqlFindKeyword(TAIL_ARG, word) < 0 || !sqlTake(lexer, LEX_LPAREN)) {
    return false;
  }
  std::string name;
  int type = -1;
  bool named = false;
  // Items may come in either order, and a repeated one replaces the earlier value. The first token
  // that is not a word ends the loop.
  while (sqlTake(lexer, LEX_WORD, &word)) {
    int id = sqlFindKeyword(ARG_ITEMS, word);
    if (id < 0 || !sqlTakeEquals(lexer)) return false;
    if (id == 0) {
      if (!sqlTake(lexer, LEX_STRING, &name)) return false;
      named = true;
    } else {
      std::string typeWord;
      if (!sqlTake(lexer, LEX_WORD, &typeWord)) return false;
      type = sqlFindKeyword(ARG_TYPES, typeWord);
      if (type < 0) return false;
    }
  }
  // At most 40 characters fit, so the cleared 41-byte field keeps a closing zero.
  if (!named || type < 0 || name.size() > static_cast<std::size_t>(kSqlArgumentNameLimit)) return false;
  if (!sqlTake(lexer, LEX_RPAREN)) return false;
  if (list->count == list->capacity) {
    // Growing past this point would wrap the 16-bit capacity. The reallocation may move the list,
    // which is why the caller's pointer is passed by reference.
    if (list->capacity > UINT16_MAX - kArgumentsPerBlock) return false;
    uint16_t capacity = static_cast<uint16_t>(list->capacity + kArgumentsPerBlock);
    list = static_cast<SelectArgumentList*>(shPoolRealloc(heap, list, static_cast<uint32_t>(listSize(capacity)), tag));
    list->capacity = capacity;
  }
  ArgumentDescriptor& entry = list->items[list->count++];
  std::memset(&entry, 0, sizeof entry);
  std::memcpy(entry.name, name.c_str(), name.size());
  entry.type = static_cast<uint8_t>(type);
  return true;
}

// The position of the first "ARG(" in any case, or null.
char* findArgumentList(char* text) {
  for (char* at = text; *at != '\0'; ++at) {
    // The tests stop at the first mismatch, so the bytes after the closing zero are not read.
    if (shCharUpper(at[0]) == 'A' && shCharUpper(at[1]) == 'R' && shCharUpper(at[2]) == 'G' && at[3] == '(') {
      return at;
    }
  }
  return nullptr;
}

}  // namespace

// Returns null when there is no list or any clause is malformed; a mark with nothing after it
// gives a list of count 0. "ZTSELECT" must start the text in capitals. In a marked text the 0x01
// byte is overwritten by a zero, so the caller's text ends before the arguments from then on, even
// if reading them fails.
SelectArgumentList* gfSqlSelectArguments(char* text, PoolHeap* heap, uint32_t tag) {
  if (text == nullptr) return nullptr;
  char* start = nullptr;
  if (std::strncmp(text, "ZTSELECT", 8) == 0) {
    start = findArgumentList(text);
  } else if (char* mark = std::strchr(text, '\x01')) {
    *mark = '\0';
    start = mark + 1;
  }
  if (start == nullptr) return nullptr;
  auto* list = static_cast<SelectArgumentList*>(shPoolAlloc(heap, static_cast<uint32_t>(listSize(kArgumentsPerBlock)), tag));
  list->capacity = kArgumentsPerBlock;
  list->count = 0;
  TokenStream* lexer = shLexCreate(heap, tag, start);
  bool done = lexer != nullptr;
  while (done && sqlPeekKind(lexer) != LEX_END) done = readArgument(lexer, list, heap, tag);
  sqlCloseLexer(lexer);
  // One bad clause discards the entries already read; a partial list is not returned.
  if (!done) {
    shPoolFree(heap, list);
    return nullptr;
  }
  return list;
}
