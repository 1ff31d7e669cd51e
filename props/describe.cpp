// Describe's entry points and its item loop: the request is read with the
// shared lexer under an allocation mark of the owner report's heap, each
// item is handed to the reader of what it names, and everything but the
// answer is freed when the request ends.
#include "props/describe.h"

#include <cstring>
#include <string>

#include "composite/nested_link.h"
#include "composite/nested_rows.h"
#include "control/control_lookup.h"
#include "expr/symbol_table.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/util/object_walk.h"
#include "props/describe_context.h"
#include "props/describe_readers.h"
#include "props/prop_texts.h"
#include "props/report_property_groups.h"
#include "runtime/hash_table.h"
#include "runtime/lexer.h"
#include "runtime/text_helpers.h"

namespace {

constexpr uint32_t kItemNameMax = 127;

bool isNestedChild(const ReportObject* report) {
  return report->nestedLink != nullptr && report->nestedLink->parent != nullptr;
}

// The request's temporaries: the mark taken when it starts and everything
// under it, the lexer included, freed however the request ends.
class RequestScope {
 public:
  RequestScope(DescribeContext* context, ReportObject* owner, const char* request) : context_(context) {
    context->heap = owner->heap;
    context->report = context->owner = owner;
    context->mark = shPoolNewTag(owner->heap);
    if (owner->processing == DESC_PROCESSING_CROSSTAB && owner->crosstabReport != nullptr &&
        (owner->modeFlags & MODE_STATIC_CROSSTAB) == 0) {
      context->crosstabReport = owner;
      context->report = owner->crosstabReport;
    }
    context->lexer = shLexCreate(context->heap, context->mark, request);
  }
  ~RequestScope() {
    if (context_->lexer != nullptr) shLexDestroy(context_->lexer);
    context_->lexer = nullptr;
    shPoolFreeTag(context_->heap, context_->mark);
  }
  RequestScope(const RequestScope&) = delete;
  RequestScope& operator=(const RequestScope&) = delete;

 private:
  DescribeContext* context_;
};

// The answer to hand back: the empty text when nothing was written.
char* finishedAnswer(DescribeContext* context) {
  if (context->answer.text == nullptr) {
    ReportObject* owner = context->owner;
    context->answer.text = shStrDup(owner->heap, "", owner->allocTag);
  }
  return context->answer.text;
}

// Runs a request on `owner` and returns its answer; the status of the item
// loop in `status`.
char* runRequest(DescribeContext* context, ReportObject* owner, const char* request, int16_t* status) {
  int result = 1;
  {
    const RequestScope scope(context, owner, request);
    if (context->lexer != nullptr) result = gfDescStatements(context);
  }
  if (status != nullptr) *status = static_cast<int16_t>(result);
  return finishedAnswer(context);
}

// The copy of a word token's text cut to the item name limit and
// lower-cased, in `name` (kItemNameMax + 1 bytes).
void lowerCasedCopy(char* name, const char* text) {
  uint32_t length = 0;
  for (; text[length] != '\0' && length < kItemNameMax; ++length) name[length] = shCharLower(text[length]);
  name[length] = '\0';
}

int matchesName(ReportObject*, ObjectRecord* object, void* name) {
  return object->name != nullptr && std::strcmp(object->name, static_cast<const char*>(name)) == 0 ? 1 : 0;
}

// The object named `name` (lower case): through the report's object-name
// table while it has one, else by walking its objects.
ObjectRecord* namedObject(ReportObject* report, const char* name) {
  if (report->objectNames != nullptr) return static_cast<ObjectRecord*>(shHashFind(report->objectNames, name));
  return forEachObject(report, const_cast<char*>(name), matchesName, 0);
}

// An item that names an object, a column or the report: `name` holds the
// text before the first dot, `attribute` the rest.
int describeNamedItem(DescribeContext* context, const char* name, char* attribute) {
  if (std::strcmp(name, "gridform") == 0) return gfDescReportProperty(context, attribute);
  ReportObject* report = context->report;
  ObjectRecord* object = namedObject(report, name);
  if (object != nullptr) {
    context->object = object;
    if (const ColumnObject* column = objectAs<ColumnObject>(object)) {
      context->columnNumber = column->columnId;
      return gfDescColumn(context, object, attribute, column->columnId);
    }
    return gfDescObjectAttribute(context, object, attribute);
  }
  if (report->symbols == nullptr) gfExprBuildSymbols(report);
  const ExprSymbolTable* symbols = report->symbols;
  const auto* entry = symbols != nullptr && symbols->columnNames != nullptr
                          ? static_cast<const ExprSymbolEntry*>(shHashFind(symbols->columnNames, name))
                          : nullptr;
  if (entry == nullptr || report->table == nullptr) return 1;
  const auto number = static_cast<int16_t>(entry->column);
  context->object = report->table->columns[number].object;
  context->columnNumber = number;
  return gfDescColumn(context, context->object, attribute, number);
}

// A bracket index the lexer cut off the item's word, as in
// gridform.header[2].height: "[", digits, "]" and, when a dot follows, the
// next word, joined to `name` (cut to the item name limit). False when a
// "[" that starts one is not followed by the rest.
bool joinBracketIndex(TokenStream* lexer, std::string* name) {
  Token* open = shLexNextToken(lexer, LEX_OPERATOR);
  if (open == nullptr) return true;
  if (std::strcmp(open->text(), "[") != 0) {
    shLexPushBack(lexer, open, LEX_OPERATOR);
    return true;
  }
  shLexRelease(lexer, open);
  Token* digits = shLexNextToken(lexer, LEX_INTEGER);
  if (digits == nullptr) return false;
  *name += '[';
  *name += digits->text();
  shLexRelease(lexer, digits);
  Token* close = shLexNextToken(lexer, LEX_OPERATOR);
  const bool closed = close != nullptr && std::strcmp(close->text(), "]") == 0;
  if (close != nullptr) shLexRelease(lexer, close);
  if (!closed) return false;
  *name += ']';
  if (shLexAccept(lexer, LEX_DOT) == 0) return true;
  Token* rest = shLexNextToken(lexer, LEX_WORD);
  if (rest == nullptr) return false;
  *name += '.';
  *name += rest->text();
  shLexRelease(lexer, rest);
  return true;
}

// One item; 0 when it answered.
int describeItem(DescribeContext* context) {
  TokenStream* lexer = context->lexer;
  Token* word = shLexNextToken(lexer, LEX_WORD);
  if (word == nullptr) {
    int result = 1;
    return gfDescColumnByNumber(context, &result) != 0 ? result : 1;
  }
  std::string text = word->text();
  shLexRelease(lexer, word);
  if (!joinBracketIndex(lexer, &text)) return 1;
  char name[kItemNameMax + 1];
  lowerCasedCopy(name, text.c_str());
  char* dot = std::strchr(name, '.');
  if (dot == nullptr) return std::strcmp(name, "evaluate") == 0 ? gfDescEvaluate(context) : 1;
  *dot = '\0';
  return describeNamedItem(context, name, dot + 1);
}

}  // namespace

int gfDescStatements(DescribeContext* context) {
  while (shLexAccept(context->lexer, LEX_END) == 0) {
    if (describeItem(context) != 0) {
      gfPropAppendAnswer(context, "!");
      return 1;
    }
  }
  return 0;
}

char* gfDescribe(HWND window, const char* request) {
  ReportObject* report = gfApiControlFromHwnd(window);
  if (report == nullptr) return nullptr;
  ReportObject* owner = report;
  if (isNestedChild(report)) {
    NestedLink* link = report->nestedLink;
    const auto* nested = objectAs<NestedReportObject>(link->object);
    if (nested == nullptr) return nullptr;
    owner = gfEnterNestedRow(link->parent, static_cast<int16_t>(nested->number - 1), link->parentRow,
                             nested->head.band, link->object);
    if (owner == nullptr) return nullptr;
  }
  DescribeContext context{};
  char* answer = runRequest(&context, owner, request != nullptr ? request : "", nullptr);
  if (isNestedChild(report)) gfLeaveNestedRow(owner);
  return answer;
}

char* gfDescribeObject(ReportObject* report, const char* request, int16_t* status, ObjectRecord** object,
                       int16_t* columnNumber) {
  DescribeContext context{};
  char* answer = runRequest(&context, report, request != nullptr ? request : "", status);
  if (object != nullptr) *object = context.object;
  if (columnNumber != nullptr) *columnNumber = context.columnNumber;
  return answer;
}
