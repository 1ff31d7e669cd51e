// The names that begin Describe items and Modify statements, and the control
// a request addresses.
#include "props/item_names.h"

#include <cstring>

#include "composite/nested/nested_rows.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/util/object_walk.h"
#include "runtime/containers/hash_table.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

namespace {

// The comparison is case-sensitive, so the caller must pass the name already lower-cased. Objects
// without a name do not match.
int matchesName(ReportObject*, ObjectRecord* object, void* name) {
  return object->name != nullptr && std::strcmp(object->name, static_cast<const char*>(name)) == 0 ? 1 : 0;
}

}  // namespace

void gfPropLowerCasedName(char* name, const char* text) {
  uint32_t length = 0;
  // The limit counts characters without the terminator, which is why the buffer must have
  // kItemNameMax + 1 bytes.
  for (; text[length] != '\0' && length < kItemNameMax; ++length) name[length] = shCharLower(text[length]);
  name[length] = '\0';
}

bool gfPropJoinBracketIndex(TokenStream* lexer, std::string* name) {
  // Only a "[" right after the word starts an index; nothing else is read.
  if (lexer->pendingIndex < 0 && lexer->current != '[') return true;
  Token* open = shLexNextToken(lexer, LEX_OPERATOR);
  if (open == nullptr) return true;
  if (std::strcmp(open->text(), "[") != 0) {
    // Another operator belongs to whatever the caller reads next, so it goes back and the name
    // stays as it was.
    shLexPushBack(lexer, open, LEX_OPERATOR);
    return true;
  }
  shLexRelease(lexer, open);
  Token* digits = shLexNextToken(lexer, LEX_INTEGER);
  // The "[" is already consumed here and is not pushed back, so a false result means the statement
  // cannot go on. Later failures can also leave `name` partly extended, for example ending in
  // "[2".
  if (digits == nullptr) return false;
  *name += '[';
  *name += digits->text();
  shLexRelease(lexer, digits);
  Token* close = shLexNextToken(lexer, LEX_OPERATOR);
  const bool closed = close != nullptr && std::strcmp(close->text(), "]") == 0;
  if (close != nullptr) shLexRelease(lexer, close);
  if (!closed) return false;
  *name += ']';
  // An index may end the name. With a dot, the next word is joined too: "gridform.header" becomes
  // "gridform.header[2]" and then "gridform.header[2].height".
  if (shLexAccept(lexer, LEX_DOT) == 0) return true;
  Token* rest = shLexNextToken(lexer, LEX_WORD);
  if (rest == nullptr) return false;
  *name += '.';
  *name += rest->text();
  shLexRelease(lexer, rest);
  return true;
}

ObjectRecord* gfPropNamedObject(ReportObject* report, const char* name) {
  // While the table exists its answer is final: an object missing from it is not searched for by
  // the walk. Code that creates a named object must therefore enter it in the table, as
  // gfModCreate does.
  if (report->objectNames != nullptr) return static_cast<ObjectRecord*>(shHashFind(report->objectNames, name));
  return forEachObject(report, const_cast<char*>(name), matchesName, 0);
}

int gfPropIsNestedChild(const ReportObject* report) {
  // The link alone proves nothing, because a report that merely contains nested reports gets a
  // link too (see addNestedReport); only the parent marks a child.
  return report->nestedLink != nullptr && report->nestedLink->parent != nullptr ? 1 : 0;
}

ReportObject* gfPropEnterOwner(ReportObject* report) {
  if (gfPropIsNestedChild(report) == 0) return report;
  NestedLink* link = report->nestedLink;
  const auto* nested = objectAs<NestedReportObject>(link->object);
  if (nested == nullptr) return nullptr;
  // Nested reports are numbered from 1 within their band, while the row is entered with a number
  // counted from 0.
  return gfEnterNestedRow(link->parent, static_cast<int16_t>(nested->number - 1), link->parentRow,
                          nested->head.band, link->object);
}

void gfPropLeaveOwner(ReportObject* report, ReportObject* owner) {
  // Both arguments are needed: a report that is no nested child was never entered and is its own
  // owner, and a null owner means that entering failed.
  if (gfPropIsNestedChild(report) != 0 && owner != nullptr) gfLeaveNestedRow(owner);
}

namespace {

// The decimal number `digits` when it lies in 1..limit, else 0.
int16_t columnNumberIn(const char* digits, int16_t limit) {
  int32_t number = 0;
  for (const char* at = digits; *at != '\0'; ++at) {
    if (*at < '0' || *at > '9') return 0;
    number = number * 10 + (*at - '0');
    // Checking after each digit also rules out overflow: the number is at most 32767 before it is
    // multiplied, so it never exceeds 327679. With a limit of 10, "12" stops at the second digit
    // and gives 0.
    if (number > limit) return 0;
  }
  return static_cast<int16_t>(number);
}

}  // namespace

int gfPropColumnNumberItem(TokenStream* lexer, const TableRecord* table, int16_t* number, char* attribute) {
  Token* digits = shLexNextToken(lexer, LEX_COLUMN_NUMBER);
  if (digits == nullptr) return 0;
  // Slot 0 is not a column, so a slot count of 11 means columns 1 to 10. Without a table the limit
  // is 0 and every number is refused.
  const int16_t columns = table != nullptr ? static_cast<int16_t>(table->slotCount - 1) : 0;
  *number = columnNumberIn(digits->text(), columns);
  shLexRelease(lexer, digits);
  // For a number out of range the dot is not even looked for, so it and the word after it stay
  // unread.
  if (*number < 1 || shLexAccept(lexer, LEX_DOT) == 0) {
    *number = 0;
    return 1;
  }
  Token* word = shLexNextToken(lexer, LEX_WORD);
  if (word == nullptr) {
    *number = 0;
    return 1;
  }
  gfPropLowerCasedName(attribute, word->text());
  shLexRelease(lexer, word);
  return 1;
}
