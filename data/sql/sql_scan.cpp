// The SQL text scanners the engine uses: FROM list, select item, word
// search, criteria point and dotted names.
#include "data/sql/sql_scan.h"

#include <cstring>
#include <string>
#include <vector>

#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_results.h"
#include "data/dbi/dbi_text.h"
#include "data/sql/sql_lexical.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/containers/list.h"
#include "runtime/text/text_helpers.h"

namespace {

// Scans the request text of a block for tables, select items, words and names, and leaves the
// findings in the block's fields. The FROM scan lets the driver answer first, then finds "from" in
// plain text and reads each table through gfSqlParseQualifiedName, with the driver's word lists
// consulted in between. Select items rest on sqlWalkSelectList, and the criteria point on
// gfSqlFindWord. The pointer field serves in turn as list, name text and numeric offset, so each
// value must be used before the next step replaces it.
constexpr int kNameParts = 5;

// Copies the text with its NUL and does not cut it, so the caller must first hold it to
// kSqlNameLimit characters.
void copyField(char* field, const std::string& text) {
  std::memcpy(field, text.c_str(), text.size() + 1);
}

// Rejects the text at `text`: error 999, the word marked, the list freed.
void rejectFromList(DbiBlock* block, ShList* list, const char* text) {
  // The list goes into the pointer field for dbiFreeScanTables and must be freed before
  // sqlMarkError, which overwrites that field with the word's offset.
  block->pointer = list;
  dbiFreeScanTables(block);
  block->error = kSqlScanRejected;
  sqlMarkError(block, text);
  block->result = 0;
}

// One part of a dotted name and the blanks after it; `special` is set when
// the driver does not take it as a plain name. False when it is too long.
bool readNamePart(DbiBlock* block, const char*& text, std::string& part, bool& special) {
  std::size_t consumed = 0;
  part = sqlCopyIdentifier(text, &consumed);
  // The limit applies to the copy with its quotes still on, since they are taken off further down.
  if (part.size() > static_cast<std::size_t>(kSqlNameLimit)) return false;
  char quote = block->quoteCharacter != 0 ? block->quoteCharacter : '"';
  // A part in the driver's own quote character is accepted without asking; an unquoted or empty
  // part, or one whose second character is the quote again, goes to the driver.
  if (part.empty() || part[0] != quote || (part.size() > 1 && part[1] == quote)) {
    std::string asked = part;
    block->pointer = asked.data();
    dbiSendCommand(block, DBI_CMD_IS_SPECIAL_NAME);
    // An error is the driver's way of saying that the name is not plain. It becomes the flag and
    // is cleared, so the caller does not take it for a failed scan.
    if (block->error != 0) special = true;
    block->error = 0;
  } else if (part.size() >= 2) {
    part = part.substr(1, part.size() - 2);
  }
  text = sqlSkipBlanks(text + consumed);
  return true;
}

// The offset of the plain-text word "from" at parenthesis depth 0, or -1.
intptr_t findFromAtDepthZero(const char* text) {
  std::vector<bool> plain = sqlPlainMask(text);
  int depth = 0;
  for (std::size_t i = 0; text[i] != '\0'; ++i) {
    if (!plain[i]) continue;
    if (text[i] == '(') ++depth;
    // A stray closing parenthesis leaves the depth at 0; a negative depth would hide every later
    // "from".
    if (text[i] == ')' && depth > 0) --depth;
    // In "select (select a from b) from c" the inner word is at depth 1, so the second "from" is
    // the one found.
    if (depth == 0 && dbiIsWordAt(text, text + i, "from")) return static_cast<intptr_t>(i);
  }
  return -1;
}

bool atWord(const char* start, const char* text, const char* word) { return dbiIsWordAt(start, text, word) != 0; }

}  // namespace

const char* gfSqlParseQualifiedName(DbiBlock* block, QualifiedNameRecord* record) {
  const char* text = record->textPosition;
  std::vector<std::string> parts;
  bool special = false;
  for (int k = 0; k < kNameParts; ++k) {
    std::string part;
    const char* partStart = text;
    if (!readNamePart(block, text, part, special)) {
      block->error = kSqlScanRejected;
      sqlMarkError(block, partStart);
      return nullptr;
    }
    parts.push_back(part);
    if (special || part.empty() || *text != '.') break;
    text = sqlSkipBlanks(text + 1);
  }
  record->special = special ? 1 : 0;
  if (!special) {
    std::size_t n = parts.size();
    // Parts are assigned from the right. In table mode "db.dbo.t" gives table t and owner dbo, and
    // db is dropped; in column mode "dbo.t.c" gives column c, table t and owner dbo.
    if (record->tableMode) {
      copyField(record->table, parts[n - 1]);
      if (n >= 2) copyField(record->owner, parts[n - 2]);
    } else {
      copyField(record->column, parts[n - 1]);
      if (n >= 2) copyField(record->table, parts[n - 2]);
      if (n >= 3) copyField(record->owner, parts[n - 3]);
    }
  }
  // The test reads the record's own field, so the record must come in zeroed, or an old owner
  // would stand. It runs for special names too.
  if (record->owner[0] == '\0' && block->logonName != nullptr) {
    std::string logon = block->logonName;
    if (logon.size() > static_cast<std::size_t>(kSqlNameLimit)) logon.resize(kSqlNameLimit);
    copyField(record->owner, logon);
  }
  record->textPosition = text;
  return text;
}

int gfSqlScanFromList(DbiBlock* block) {
  sqlSetPosition(block, 0);
  block->number = 0;
  if (block->text == nullptr) return 0;
  dbiSendCommand(block, DBI_CMD_SCAN_FROM_LIST);
  if (block->result != 0) return block->number;
  // An error without a list counts as the driver not offering this scan, and the text is read here
  // instead.
  block->error = 0;
  intptr_t from = findFromAtDepthZero(block->text);
  if (from < 0) return 0;
  ShList* list = shListCreate(block->heap, 0);
  int answer = 0;
  const char* text = block->text + from + 4;
  for (;;) {
    text = sqlSkipBlanks(text);
    if (text[0] == '/' && text[1] == '*') text = sqlSkipBlanks(sqlSkipComment(text));
    // The match left the word's length in the number field; it is used at once, as the next match
    // may overwrite it.
    if (sqlMatchDriverWords(block, text, kSqlTableSkipWords)) text = sqlSkipBlanks(text + block->number);
    if (sqlMatchDriverWords(block, text, kSqlRejectedFromWords)) {
      rejectFromList(block, list, text);
      return 0;
    }
    QualifiedNameRecord name{};
    name.textPosition = text;
    name.tableMode = 1;
    if (gfSqlParseQualifiedName(block, &name) == nullptr) {
      // The offset is read out first because rejectFromList begins by storing the list in the same
      // field.
      intptr_t position = sqlPosition(block);  // the part that was too long
      rejectFromList(block, list, block->text + position);
      return 0;
    }
    text = name.textPosition;
    if (name.special) {
      block->pointer = list;
      dbiFreeScanTables(block);
      sqlMarkError(block, text);
      block->result = 0;
      return 0;
    }
    // Until it is appended after the inner loop, the entry is not in the list, so each rejection
    // in between has to free it separately.
    auto* entry = static_cast<ScanTableEntry*>(shPoolAlloc(block->heap, sizeof(ScanTableEntry), 0));
    std::memset(entry, 0, sizeof *entry);
    std::memcpy(entry->table, name.table, sizeof entry->table);
    std::memcpy(entry->owner, name.owner, sizeof entry->owner);
    bool nextTable = false;
    for (;;) {
      text = sqlSkipBlanks(text);
      if (*text == '\0' || sqlIsFromListEnd(block, text)) break;
      if (*text == ',') {
        text = sqlSkipBlanks(text + 1);
        // A comma with nothing after it, or with a clause word after it, ends the list without
        // adding an empty table.
        nextTable = *text != '\0' && !sqlIsFromListEnd(block, text);
        break;
      }
      // Tested before the alias is read, because the alias step would take nearly any word.
      if (sqlMatchDriverWords(block, text, kSqlRejectedFromWords)) {
        shPoolFree(block->heap, entry);
        rejectFromList(block, list, text);
        return 0;
      }
      std::string hint;
      if (sqlMatchDriverWords(block, text, kSqlTableHintWords, &hint)) {
        // Other hint words are stepped over without a record.
        if (lstrcmpi(hint.c_str(), "holdlock") == 0) entry->holdlock = 1;
        text += hint.size();
        continue;
      }
      std::size_t consumed = 0;
      std::string alias = sqlCopyIdentifier(text, &consumed);
      if (alias.size() >= 2 && alias.front() == '"' && alias.back() == '"') alias = alias.substr(1, alias.size() - 2);
      // Nothing is consumed when the text stands at a dot; rejecting that also keeps the loop from
      // standing still.
      if (consumed == 0 || alias.size() > static_cast<std::size_t>(kSqlNameLimit)) {
        shPoolFree(block->heap, entry);
        rejectFromList(block, list, text);
        return 0;
      }
      // A later word replaces an earlier one. Where the driver's lists do not claim "as", "orders
      // as o" first stores "as" and then "o".
      copyField(entry->alias, alias);
      answer = 1;
      text += consumed;
    }
    shListAppend(list, entry);
    if (!nextTable) break;
  }
  // Stored last, since every word match on the way clears the result field.
  block->result = reinterpret_cast<intptr_t>(list);
  return answer;
}

bool sqlWalkSelectList(const char* start, std::vector<SqlSelectListItem>& items) {
  items.clear();
  std::vector<bool> plain = sqlPlainMask(start);
  const char* text = nullptr;
  for (std::size_t i = 0; start[i] != '\0'; ++i) {
    if (!plain[i]) continue;
    const char* at = start + i;
    // A "from" or "into" ahead of any "select", as in "delete from t", means there is no select
    // list.
    if (atWord(start, at, "from") || atWord(start, at, "into")) return false;
    if (dbiBeginsWithNoCase(at, "select") != 0 &&
        (at[6] == ' ' || at[6] == ',' || at[6] == '\r' || at[6] == '\n' || at[6] == '\t' || at[6] == '\0')) {
      // Steps over the character after "select" too, but not past the closing NUL; "distinct" and
      // "all" below get the same guard.
      text = at + 6 + (at[6] != '\0' ? 1 : 0);
      break;
    }
  }
  if (text == nullptr) return false;
  text = sqlSkipBlanks(text);
  if (dbiStartsWithWord(text, "distinct")) text += text[8] != '\0' ? 9 : 8;
  if (dbiStartsWithWord(text, "all")) text += text[3] != '\0' ? 4 : 3;
  for (;;) {
    text = sqlSkipBlanks(text);
    SqlSelectListItem item{text, text, false, false, false};
    int depth = 0;
    bool single = false;
    bool dquote = false;
    for (; *text != '\0'; ++text) {
      char c = *text;
      bool quoted = single || dquote;
      if (!quoted && depth == 0 && (c == ',' || atWord(start, text, "from") || atWord(start, text, "into"))) break;
      // A star followed by more text is a multiplication. In "price * 2" the star first sets the
      // star flag and the 2 then sets expression, so callers take a star item as one only when
      // expression is false.
      if (item.star && !sqlIsBlank(c)) item.expression = true;
      if (std::strchr("()+-/%=", c) != nullptr) item.expression = true;
      if (!quoted && c == '|' && text[1] == '|') item.expression = true;
      if (c == '\'') item.quoted = true;
      if (c == '\'' && !dquote) {
        if (single && text[1] == '\'') {
          ++text;
          continue;
        }
        single = !single;
      } else if (c == '"' && !single) {
        dquote = !dquote;
      } else if (!single && c == '(') {
        ++depth;
      } else if (!single && c == ')') {
        --depth;
      } else if (c == '*' && depth == 0 && !quoted && !item.expression) {
        item.star = true;
      } else if (!quoted && depth == 0 && item.expression && atWord(start, text, "as")) {
        text = sqlSkipBlanks(text + 2);
        item.begin = text;
        // Undoes the step the loop makes next, so the alias's first character is examined as well.
        --text;
      }
    }
    item.end = text;
    // The item goes in even when empty, so "select from t" yields one item with no text.
    items.push_back(item);
    if (*text == ',') ++text;
    text = sqlSkipBlanks(text);
    if (*text == '\0' || atWord(start, text, "from") || atWord(start, text, "into")) return true;
  }
}

void gfSqlSelectItem(DbiBlock* block) {
  block->result = 0;
  std::vector<SqlSelectListItem> items;
  if (block->text == nullptr || !sqlWalkSelectList(block->text, items)) return;
  // A number below 1 matches no item and leaves the result 0.
  int wanted = block->number;
  for (int n = 1; n <= static_cast<int>(items.size()); ++n) {
    const SqlSelectListItem& item = items[n - 1];
    // The items after a star cannot be counted.
    if (item.star && !item.expression) return;
    if (n == wanted) {
      std::string copy = sqlTrimLineEnds(std::string(item.begin, item.end));
      block->result = reinterpret_cast<intptr_t>(shStrDup(block->heap, copy.c_str(), 0));
      return;
    }
  }
}

int gfSqlFindWord(DbiBlock* block, const char* word) {
  sqlSetPosition(block, 0);
  block->number = 0;
  const char* start = block->text;
  if (start == nullptr) return 0;
  std::vector<bool> plain = sqlPlainMask(start);
  for (std::size_t i = 0; start[i] != '\0'; ++i) {
    if (!plain[i] || !dbiIsWordAt(start, start + i, word)) continue;
    sqlSetPosition(block, static_cast<intptr_t>(i));
    block->number = static_cast<int16_t>(std::strlen(word));
    return 1;
  }
  return 0;
}

void gfSqlCriteriaPoint(DbiBlock* block) {
  block->result = 0;
  if (block->text == nullptr) return;
  // Each search overwrites the position field, so the offset is turned into a pointer at once.
  // Afterwards that field describes the last word searched for, not the point chosen; callers
  // should read the result.
  auto found = [block](const char* word) -> const char* {
    return gfSqlFindWord(block, word) ? block->text + sqlPosition(block) : nullptr;
  };
  // The search ignores depth, so a "where" inside a subquery counts as well.
  const char* point = found("where");
  if (point == nullptr) {
    const char* group = found("group");
    const char* having = found("having");
    const char* order = found("order");
    if (group != nullptr && having != nullptr) point = group < having ? group : having;
    else if (group != nullptr) point = group;
    else if (having != nullptr) point = having;
    else point = order;
  }
  block->result = reinterpret_cast<intptr_t>(point);
}
