// The two sort syntaxes. The simple one is a small state machine over the
// text; the expression one belongs to the expression compiler.
#include "data/sort/sort_text.h"

#include <string>
#include <vector>

#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/tree/expr_tree.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/number_text.h"

namespace {

// Five digits reach 99999 at most, which fits the 32-bit column number; a sixth makes the text not
// simple.
constexpr std::size_t MAX_NUMBER_DIGITS = 5;
constexpr std::size_t MAX_NAME_LENGTH = 49;

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool continuesName(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == '$'; }

struct SimpleKey {
  int16_t column;
  bool descending;
};

// Ignores case and takes the first match. The 0 for an unknown name is refused by sortableColumn,
// as columns start at 1.
int16_t columnNamed(const TableRecord* table, const std::string& name) {
  for (int16_t column = 1; column < table->slotCount; ++column) {
    if (table->columns[column].name != nullptr && lstrcmpi(table->columns[column].name, name.c_str()) == 0) {
      return column;
    }
  }
  return 0;
}

// Takes the number in 32 bits so that the range is checked before it is narrowed: 70000 cut to 16
// bits would pass for column 4464.
bool sortableColumn(const TableRecord* table, int32_t column) {
  if (column < 1 || column >= table->slotCount) return false;
  const TableColumn& entry = table->columns[column];
  return entry.computeText == nullptr && entry.type != DATATYPE_BLOB;
}

// The keys of a text in the simple syntax, or false when it is not one.
bool parseSimple(const TableRecord* table, const char* text, std::vector<SimpleKey>& keys) {
  const char* at = text;
  for (;;) {
    while (*at == ' ' || *at == ',') ++at;
    // A text of nothing but blanks and commas ends here too, as a valid specification with no
    // keys.
    if (*at == '\0') return true;
    int32_t column = 0;
    if (isAsciiDigit(*at)) {
      std::string digits;
      while (isAsciiDigit(*at)) {
        if (digits.size() == MAX_NUMBER_DIGITS) return false;
        digits += *at++;
      }
      column = shAtol(digits.c_str());
    } else if (isAsciiLetter(*at)) {
      std::string name;
      while (continuesName(*at)) {
        if (name.size() == MAX_NAME_LENGTH) return false;
        name += *at++;
      }
      while (*at == ' ') ++at;
      column = columnNamed(table, name);
    } else {
      return false;
    }
    // One letter gives the direction. "2D, name A" yields column 2 descending, then name
    // ascending. In "name asc" the "a" is taken and "sc" is read as another name with no direction
    // after it, so the text is left to the expression syntax.
    const char direction = AnsiUpperChar(*at);
    if ((direction != 'A' && direction != 'D') || !sortableColumn(table, column)) return false;
    keys.push_back(SimpleKey{static_cast<int16_t>(column), direction == 'D'});
    ++at;
  }
}

SortKeyList* newKeyList(ReportObject* report, std::size_t count) {
  const std::size_t size = sizeof(SortKeyList) + count * sizeof(SortKey);
  auto* list = static_cast<SortKeyList*>(shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag));
  if (list != nullptr) list->count = static_cast<int16_t>(count);
  return list;
}

// The simple keys as column references; null when a reference cannot be
// made (everything made is freed).
SortKeyList* simpleKeyList(ReportObject* report, ExprSymbolTable* symbols, const std::vector<SimpleKey>& keys) {
  SortKeyList* list = newKeyList(report, keys.size());
  if (list == nullptr) return nullptr;
  for (std::size_t index = 0; index < keys.size(); ++index) {
    CompiledExpr* reference = gfExprColumnRef(symbols, keys[index].column);
    if (reference == nullptr) {
      // The count is cut to the entries already filled, so that the free does not touch the rest:
      // a failure at index 2 frees entries 0 and 1.
      list->count = static_cast<int16_t>(index);
      exprFreeSortKeys(report->heap, list);
      return nullptr;
    }
    list->keys[index] = SortKey{reference, static_cast<uint8_t>(keys[index].descending ? 1 : 0)};
  }
  return list;
}

// Called only once the new list is complete, so a failed parse leaves the old keys in force. The
// list takes over `parsed`, which may be null for no sort.
void acceptList(ReportObject* report, SortKeyList** list, SortKeyList* parsed) {
  report->stateFlags |= STATE_SYNTAX_MODIFIED;
  exprFreeSortKeys(report->heap, *list);
  *list = parsed;
}

}  // namespace

int gfParseSortSpec(ReportObject* report, ExprSymbolTable* symbols, const char* text, SortKeyList** list,
                    int compileFlag) {
  if (text == nullptr || report->table == nullptr || symbols == nullptr) return -1;
  std::vector<SimpleKey> keys;
  if (parseSimple(report->table, text, keys)) {
    SortKeyList* parsed = keys.empty() ? nullptr : simpleKeyList(report, symbols, keys);
    // A null list means success when there were no keys and failure otherwise; after a failure the
    // text gets a second try as an expression.
    if (keys.empty() || parsed != nullptr) {
      acceptList(report, list, parsed);
      return 1;
    }
  }
  // The compiler is given its text through the symbol table, so this has to come before the call.
  symbols->text = text;
  SortKeyList* parsed = gfExprParseSortKeys(symbols, compileFlag);
  if (parsed == nullptr) return -1;
  // An empty list is stored as null, the same form the simple syntax gives for no keys.
  if (parsed->count == 0) {
    exprFreeSortKeys(report->heap, parsed);
    parsed = nullptr;
  }
  acceptList(report, list, parsed);
  return 1;
}
