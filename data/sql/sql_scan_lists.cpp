// Select lists with star expansion, GROUP BY and ORDER BY lists, WHERE and
// HAVING predicates, and aggregate detection.
#include "data/sql/sql_scan_lists.h"

#include <cstring>
#include <string>
#include <vector>

#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_text.h"
#include "data/sql/sql_lexical.h"
#include "data/sql/sql_scan.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/containers/list.h"
#include "runtime/text/text_helpers.h"

namespace {

// Breaks the clauses of a select into lists of heap records, one per column or predicate. The
// entry points take their arguments from the block's pointer, number and size fields before other
// calls reuse them, build the list, and store it in the result field last, because star expansion
// and word matching clear that field. Column items pass through readColumnName and, when asked
// for, resolveAliases, which needs the table list of an earlier FROM scan. The caller releases the
// lists with the two free functions here.
bool sameNoCase(const char* left, const char* right) { return lstrcmpi(left, right) == 0; }

ScanColumnEntry* newColumnEntry(DbiBlock* block, const std::string& text) {
  auto* entry = static_cast<ScanColumnEntry*>(shPoolAlloc(block->heap, sizeof(ScanColumnEntry), 0));
  std::memset(entry, 0, sizeof *entry);
  entry->text = shStrDup(block->heap, text.c_str(), 0);
  // An item without a direction sorts ascending, so only "desc" has to change this.
  entry->ascending = 1;
  return entry;
}

void copyField(char* field, const char* text) {
  // strncpy writes no NUL when the text fills the limit, so the next line sets it.
  std::strncpy(field, text, kSqlNameLimit);
  field[kSqlNameLimit] = '\0';
}

// The dotted name `item` read in column mode into `entry` (a copy of the
// item, so that the name ends with it). False when it is special.
bool readColumnName(DbiBlock* block, const std::string& item, ScanColumnEntry* entry, std::string* column) {
  QualifiedNameRecord name{};
  name.textPosition = item.c_str();
  if (gfSqlParseQualifiedName(block, &name) == nullptr || name.special) {
    // The callers go on with the item's raw text, so the error must not remain and make the whole
    // scan look failed. The entry's table and owner stay as they were.
    block->error = 0;
    return false;
  }
  *column = name.column;
  copyField(entry->table, name.table);
  copyField(entry->owner, name.owner);
  return true;
}

// The number of dots of `text` outside double quotes.
int dotsOf(const std::string& text) {
  // "dbo.t.*" counts 2, while a quoted name with a dot in it, as in "a.b".*, counts 1.
  int dots = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == '.' && !quoted) ++dots;
  }
  return dots;
}

// One entry per column of every table the star item names (all of them
// without a table part), as the driver lists them with command 9.
void expandStar(DbiBlock* block, ShList* tables, ShList* result, const ScanColumnEntry& star, bool ownerGiven) {
  if (tables == nullptr) return;
  // The text field is borrowed below to hand the table record to the driver, so the request text
  // is put back after the loop.
  char* savedText = block->text;
  for (void* item = shListFirst(tables); item != nullptr; item = shListNext(tables)) {
    auto* table = static_cast<ScanTableEntry*>(item);
    // A star may name the table or its alias; a bare star has an empty table part and matches
    // every table.
    if (star.table[0] != '\0' && !sameNoCase(star.table, table->table) && !sameNoCase(star.table, table->alias)) {
      continue;
    }
    if (ownerGiven && !sameNoCase(star.owner, table->owner)) continue;
    // The command may move the cursor of this same list, and the outer shListNext depends on it,
    // so it is saved here and restored after the columns are read.
    ShListNode* cursor = shListGetCursor(tables);
    block->text = reinterpret_cast<char*>(table);
    block->pointer = table->columnList;
    block->ownerArgument = table->owner;
    dbiSendCommand(block, kSqlDescribeTableColumns);
    auto* columns = reinterpret_cast<ShList*>(block->result);
    block->result = 0;
    // A table the driver fails to describe does not fail the scan.
    block->error = 0;
    for (void* described = shListFirst(columns); described != nullptr; described = shListNext(columns)) {
      auto* column = static_cast<ScanDescribedColumn*>(described);
      ScanColumnEntry* entry = newColumnEntry(block, column->texts[0] != nullptr ? column->texts[0] : "");
      // The entry takes the name written before the star. For "o.*" that is "o" until
      // resolveAliases replaces it with the table's name.
      std::memcpy(entry->table, star.table, sizeof entry->table);
      std::memcpy(entry->owner, star.owner, sizeof entry->owner);
      shListAppend(result, entry);
      // newColumnEntry made its own copy of the first text, so the driver's record can be freed
      // with all its texts.
      for (char* text : column->texts) {
        if (text != nullptr) shPoolFree(block->heap, text);
      }
      shPoolFree(block->heap, column);
    }
    if (columns != nullptr) shListDestroy(columns);
    shListSetCursor(tables, cursor);
  }
  block->text = savedText;
}

// Entries whose table part is a table's alias get the alias and the table.
void resolveAliases(ShList* tables, ShList* entries) {
  if (tables == nullptr) return;
  for (void* item = shListFirst(entries); item != nullptr; item = shListNext(entries)) {
    auto* entry = static_cast<ScanColumnEntry*>(item);
    ShListNode* cursor = shListGetCursor(entries);
    for (void* t = shListFirst(tables); t != nullptr; t = shListNext(tables)) {
      auto* table = static_cast<ScanTableEntry*>(t);
      // Tables without an alias are passed over, which also keeps an entry with no table part from
      // matching an empty alias.
      if (table->alias[0] == '\0' || !sameNoCase(entry->table, table->alias)) continue;
      // With "orders o" in the FROM list, the entry for "o.id" ends with alias "o" and table
      // "orders". The alias must come from the table record, as the entry's table part is
      // overwritten next.
      std::memcpy(entry->alias, table->alias, sizeof entry->alias);
      std::memcpy(entry->table, table->table, sizeof entry->table);
      break;
    }
    shListSetCursor(entries, cursor);
  }
}

// The position just after "word1 word2" (blanks between) in plain text, or
// null.
const char* afterWords(const char* start, const char* first, const char* second) {
  std::vector<bool> plain = sqlPlainMask(start);
  for (std::size_t i = 0; start[i] != '\0'; ++i) {
    if (!plain[i] || !dbiIsWordAt(start, start + i, first)) continue;
    const char* next = sqlSkipBlanks(start + i + std::strlen(first));
    if (second == nullptr) return next;
    // When the second word does not follow, the search goes on, so a lone "order" earlier in the
    // text does not end it.
    if (dbiIsWordAt(start, next, second)) return next + std::strlen(second);
  }
  return nullptr;
}

// Integers of fewer than five characters other than 0 are column positions.
bool isColumnPosition(const std::string& item) {
  // The length limit also keeps std::stoi within range: at most 9999 reaches it.
  if (item.empty() || item.size() >= 5) return false;
  for (char c : item) {
    if (c < '0' || c > '9') return false;
  }
  return std::stoi(item) != 0;
}

// The first match wins, so longer operators must stand before those they begin with: "<= all"
// before "<=", "<=" before "<", and "is not" before "is".
const char* const kOperators[] = {"= all",  "< all",  "> all",  "<= all", ">= all", "<> all", "= any",
                                  "< any",  "> any",  "<= any", ">= any", "<> any", "not between",
                                  "not exists", "not in", "not like", "is not", "=", "<=", ">=", "<>", "<", ">",
                                  "between", "exists", "in", "like", "is"};

// The operator at `text`: compared without regard to case, an operator
// ending in a letter followed by a blank, "(" or the end.
const char* operatorAt(const char* text) {
  for (const char* op : kOperators) {
    std::size_t n = std::strlen(op);
    if (dbiBeginsWithNoCase(text, op) == 0) continue;
    char last = op[n - 1];
    bool letter = (last >= 'a' && last <= 'z');
    // Keeps "is" from matching the start of "island" while "in(1,2)" still reads as "in". Symbols
    // need no separator, so "=5" matches "=".
    if (letter && !(sqlIsBlank(text[n]) || text[n] == '(' || text[n] == '\0')) continue;
    return op;
  }
  return nullptr;
}

// The piece has its full size whatever the text, so even an empty text leaves room to write in
// place; a longer text is cut to size - 1 characters.
char* fixedText(DbiBlock* block, const std::string& text, std::size_t size) {
  auto* piece = static_cast<char*>(shPoolAlloc(block->heap, static_cast<uint32_t>(size), 0));
  std::memset(piece, 0, size);
  std::strncpy(piece, text.c_str(), size - 1);
  return piece;
}

}  // namespace

void sqlFreeColumnEntries(DbiBlock* block, ShList* list) {
  if (list == nullptr) return;
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
    auto* entry = static_cast<ScanColumnEntry*>(item);
    // The text is a piece of its own, while table, owner and alias lie inside the entry and go
    // with it.
    if (entry->text != nullptr) shPoolFree(block->heap, entry->text);
    shPoolFree(block->heap, entry);
  }
  shListDestroy(list);
}

void sqlFreePredicates(DbiBlock* block, ShList* list) {
  if (list == nullptr) return;
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
    auto* predicate = static_cast<ScanPredicate*>(item);
    for (char* text : {predicate->column, predicate->value, predicate->logic, predicate->operation}) {
      if (text != nullptr) shPoolFree(block->heap, text);
    }
    shPoolFree(block->heap, predicate);
  }
  shListDestroy(list);
}

void gfSqlScanSelectList(DbiBlock* block) {
  // The table list and the flag are taken before the command is sent, since the driver may change
  // both fields.
  auto* tables = static_cast<ShList*>(block->pointer);
  bool resolve = block->number != 0;
  dbiSendCommand(block, kSqlScanSelectList);
  // A list from the driver is final: no stars are expanded and no aliases resolved in it here.
  if (block->result != 0) return;
  block->error = 0;
  std::vector<SqlSelectListItem> items;
  if (block->text == nullptr || !sqlWalkSelectList(block->text, items)) return;
  ShList* result = shListCreate(block->heap, 0);
  for (const SqlSelectListItem& item : items) {
    std::string text = sqlTrimLineEnds(std::string(item.begin, item.end));
    // Such items are kept as written, or as their alias where sqlWalkSelectList moved the start
    // past "as", and are not parsed as names.
    if (item.expression || item.quoted) {
      ScanColumnEntry* entry = newColumnEntry(block, text);
      entry->expression = 1;
      shListAppend(result, entry);
      continue;
    }
    std::string parsed = text;
    if (item.star) parsed.back() = 'x';  // the star stands last; a letter reads as a name
    ScanColumnEntry scratch{};
    std::string column;
    if (!readColumnName(block, parsed, &scratch, &column)) column = text;
    if (item.star) {
      // The name reader fills a missing owner with the log-on name, so the owner field cannot show
      // whether one was written. Two dots do: "dbo.t.*" compares owners, "t.*" does not.
      expandStar(block, tables, result, scratch, dotsOf(text) >= 2);
      continue;
    }
    ScanColumnEntry* entry = newColumnEntry(block, column);
    std::memcpy(entry->table, scratch.table, sizeof entry->table);
    std::memcpy(entry->owner, scratch.owner, sizeof entry->owner);
    shListAppend(result, entry);
  }
  if (resolve) resolveAliases(tables, result);
  block->result = reinterpret_cast<intptr_t>(result);
}

void gfSqlScanGroupOrder(DbiBlock* block) {
  auto* tables = static_cast<ShList*>(block->pointer);
  bool resolve = block->number != 0;
  // The size field carries the clause wanted, not a length.
  intptr_t mode = block->size;
  block->result = 0;
  if (block->text == nullptr || (mode != kSqlClauseGroupBy && mode != kSqlClauseOrderBy)) return;
  const char* start = block->text;
  const char* text = afterWords(start, mode == kSqlClauseGroupBy ? "group" : "order", "by");
  if (text == nullptr) return;
  ShList* result = shListCreate(block->heap, 0);
  text = sqlSkipBlanks(text);
  // GROUP BY ALL puts "all" into the list as an entry of its own ahead of the columns, so a reader
  // of the list must expect it there.
  if (mode == kSqlClauseGroupBy && dbiBeginsWithNoCase(text, "all") != 0 && text[3] == ' ') {
    shListAppend(result, newColumnEntry(block, "all"));
    text = sqlSkipBlanks(text + 4);
  }
  while (*text != '\0') {
    text = sqlSkipBlanks(text);
    // A GROUP BY list ends at "having" or "order"; an ORDER BY list has no such stop and runs to
    // the end of the text.
    if (mode == kSqlClauseGroupBy && (dbiIsWordAt(start, text, "having") || dbiIsWordAt(start, text, "order"))) break;
    const char* itemStart = text;
    int depth = 0;
    bool single = false;
    bool dquote = false;
    for (; *text != '\0'; ++text) {
      bool quoted = single || dquote;
      if (!quoted && depth == 0 && *text == ',') break;
      if (!quoted && depth == 0 && mode == kSqlClauseGroupBy &&
          (dbiIsWordAt(start, text, "having") || dbiIsWordAt(start, text, "order"))) {
        break;
      }
      if (*text == '\'' && !dquote) single = !single;
      else if (*text == '"' && !single) dquote = !dquote;
      else if (!quoted && *text == '(') ++depth;
      else if (!quoted && *text == ')') --depth;
    }
    std::string item = sqlTrimLineEnds(std::string(itemStart, text));
    int16_t ascending = 1;
    if (mode == kSqlClauseOrderBy) {
      // The direction is the last word after a blank: "name desc" becomes "name" with ascending 0.
      // An item that is just "desc" has no blank and stays a column.
      std::size_t blank = item.find_last_of(" \t\r\n");
      std::string last = blank == std::string::npos ? "" : item.substr(blank + 1);
      if (sameNoCase(last.c_str(), "desc") || sameNoCase(last.c_str(), "asc")) {
        ascending = sameNoCase(last.c_str(), "desc") ? 0 : 1;
        item = sqlTrimLineEnds(item.substr(0, blank));
      }
    }
    // The comma is stepped over before the empty-item test, so that two commas in a row cannot
    // hold the loop in place.
    if (*text == ',') ++text;
    if (item.empty()) continue;
    ScanColumnEntry scratch{};
    std::string column;
    // A position such as "2" stays as text with no table or owner, and so does a name the driver
    // finds special.
    if (isColumnPosition(item) || !readColumnName(block, item, &scratch, &column)) column = item;
    ScanColumnEntry* entry = newColumnEntry(block, column);
    std::memcpy(entry->table, scratch.table, sizeof entry->table);
    std::memcpy(entry->owner, scratch.owner, sizeof entry->owner);
    entry->ascending = ascending;
    shListAppend(result, entry);
  }
  if (resolve) resolveAliases(tables, result);
  block->result = reinterpret_cast<intptr_t>(result);
}

namespace {

// Reads the predicates from `text` into `result` up to the end of the
// clause; a piece it cannot read is rejected at its position.
void readPredicates(DbiBlock* block, const char* text, ShList* result) {
  const char* start = block->text;
  ScanPredicate* last = nullptr;
  auto reject = [&](const char* at) {
    block->error = kSqlScanRejected;
    sqlMarkError(block, at);
    // The last predicate's "and" or "or" would join it to one that was never read, so it is
    // emptied. The predicates read so far stay in the list.
    if (last != nullptr) last->logic[0] = '\0';
  };
  for (;;) {
    text = sqlSkipBlanks(text);
    if (*text == '\0' || sqlIsFromListEnd(block, text)) return;
    int opens = 0;
    while (*text == '(') {
      ++opens;
      text = sqlSkipBlanks(text + 1);
    }
    // None of these can begin a column: a comment, a closing parenthesis without its opening one,
    // or a condition starting with "exists" or "not".
    if ((text[0] == '/' && text[1] == '*') || *text == ')' ||
        (opens == 0 && (dbiBeginsWithNoCase(text, "exist") != 0 ||
                        dbiIsWordAt(start, text, "not")))) {
      reject(text);
      return;
    }
    const char* columnStart = text;
    // A comparison sign ends the column as a blank does, so "a=1" needs no blanks around the sign.
    while (*text != '\0' && !sqlIsBlank(*text) && *text != '=' && *text != '<' && *text != '>') {
      if (*text == '(' || *text == ')') break;
      ++text;
    }
    // A parenthesis here means a function call such as "upper(a)", which is rejected with the mark
    // at its start.
    if (*text == '\0' || *text == '(' || *text == ')' || text == columnStart) {
      reject(columnStart);
      return;
    }
    std::string column = sqlTrimLineEnds(std::string(columnStart, text));
    text = sqlSkipBlanks(text);
    const char* op = operatorAt(text);
    if (op == nullptr) {
      reject(text);
      return;
    }
    text = sqlSkipBlanks(text + std::strlen(op));
    const char* valueStart = text;
    int depth = 0;
    bool single = false;
    for (; *text != '\0'; ++text) {
      if (*text == '\'') single = !single;
      if (single) continue;
      // The value ends at the first blank or closing parenthesis outside quotes and nested
      // parentheses, so "(1, 2)" after "in" and the literal 'a b' each stay whole.
      if (depth == 0 && (sqlIsBlank(*text) || *text == ')')) break;
      if (*text == '(') ++depth;
      if (*text == ')') --depth;
    }
    // An operator with no value after it, as in "a =", is rejected where the value should begin.
    if (text == valueStart) {
      reject(valueStart);
      return;
    }
    std::string value = sqlTrimLineEnds(std::string(valueStart, text));
    // Closes only as many parentheses as this predicate opened; one too many is rejected at the
    // start of the next round.
    for (text = sqlSkipBlanks(text); opens > 0 && *text == ')'; --opens) text = sqlSkipBlanks(text + 1);
    auto* predicate = static_cast<ScanPredicate*>(shPoolAlloc(block->heap, sizeof(ScanPredicate), 0));
    predicate->column = shStrDup(block->heap, column.c_str(), 0);
    predicate->value = shStrDup(block->heap, value.c_str(), 0);
    // Twelve bytes just hold "not between", eleven characters and the NUL.
    predicate->operation = fixedText(block, op, 12);
    std::string logic;
    if (dbiIsWordAt(start, text, "and")) logic = "and";
    else if (dbiIsWordAt(start, text, "or")) logic = "or";
    predicate->logic = fixedText(block, logic, 5);
    text += logic.size();
    shListAppend(result, predicate);
    last = predicate;
    // Parentheses may surround one predicate but not a group. In "(a = 1 or b = 2)" the first
    // predicate is stored, its "or" emptied, and the scan rejected with b never read.
    if (opens != 0) {
      reject(text);
      return;
    }
  }
}

}  // namespace

void gfSqlScanPredicates(DbiBlock* block) {
  intptr_t mode = block->size;
  block->result = 0;
  if (block->text == nullptr || (mode != kSqlClauseWhere && mode != kSqlClauseHaving)) return;
  if (mode == kSqlClauseWhere) {
    dbiSendCommand(block, kSqlScanWhere);
    // Unlike in the select list scan, an error from the driver ends the work here. HAVING is not
    // offered to the driver at all.
    if (block->result != 0 || block->error != 0) return;
  }
  const char* text = afterWords(block->text, mode == kSqlClauseWhere ? "where" : "having", nullptr);
  // A missing clause leaves the result 0, while a clause with nothing in it gives an empty list.
  if (text == nullptr) return;
  ShList* result = shListCreate(block->heap, 0);
  readPredicates(block, text, result);
  // The list is handed over even after a rejection, so the caller has to check the error field and
  // still free the list.
  block->result = reinterpret_cast<intptr_t>(result);
}

int gfSqlIsAggregateSelect(DbiBlock* block) {
  const char* start = block->text;
  if (start == nullptr) return 0;
  if (afterWords(start, "group", "by") != nullptr) return 1;
  std::vector<bool> plain = sqlPlainMask(start);
  bool beforeFrom = true;
  for (std::size_t i = 0; start[i] != '\0'; ++i) {
    if (!plain[i]) continue;
    const char* at = start + i;
    if (dbiIsWordAt(start, at, "union") || dbiIsWordAt(start, at, "distinct")) return 1;
    // This "from" may stand at any depth, so aggregates after a subquery's "from" in the select
    // list are not looked for.
    if (dbiIsWordAt(start, at, "from")) beforeFrom = false;
    // A function name must start the text or follow a blank, comma or opening parenthesis, which
    // keeps "discount(" from being read as "count(".
    if (!beforeFrom || (i > 0 && !sqlIsBlank(at[-1]) && at[-1] != ',' && at[-1] != '(')) continue;
    for (const char* function : {"avg", "count", "max", "min", "sum"}) {
      if (dbiBeginsWithNoCase(at, function) == 0) continue;
      // Blanks may stand before the parenthesis, so "count (" is found, while a column named
      // "countries" or "max" is not.
      if (*sqlSkipBlanks(at + std::strlen(function)) == '(') return 1;
    }
  }
  return 0;
}
