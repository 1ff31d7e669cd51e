// Describe's entry points and its item loop: the request is read with the
// shared lexer under an allocation mark of the owner report's heap, each
// item is handed to the reader of what it names, and everything but the
// answer is freed when the request ends.
#include "props/describe.h"

#include <cstring>
#include <string>

#include "expr/compile/symbol_table.h"
#include "files/control_calls.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "props/describe_context.h"
#include "props/describe_readers.h"
#include "props/item_names.h"
#include "props/prop_texts.h"
#include "props/report_property_groups.h"
#include "runtime/containers/hash_table.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

namespace {

// The request's temporaries: the mark taken when it starts and everything
// under it, the lexer included, freed however the request ends.
class RequestScope {
 public:
  RequestScope(DescribeContext* context, ReportObject* owner, const char* request) : context_(context) {
    context->heap = owner->heap;
    context->report = context->owner = owner;
    context->mark = shPoolNewTag(owner->heap);
    if (owner->processing == PROCESSING_CROSSTAB && owner->crosstabReport != nullptr &&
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

// An item that names an object, a column or the report: `name` holds the
// text before the first dot, `attribute` the rest.
int describeNamedItem(DescribeContext* context, const char* name, char* attribute) {
  if (std::strcmp(name, "gridform") == 0) return gfDescReportProperty(context, attribute);
  ReportObject* report = context->report;
  ObjectRecord* object = gfPropNamedObject(report, name);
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
  if (!gfPropJoinBracketIndex(lexer, &text)) return 1;
  char name[kItemNameMax + 1];
  gfPropLowerCasedName(name, text.c_str());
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
  ReportObject* report = filesControlCalls().reportOfWindow(window);
  if (report == nullptr) return nullptr;
  ReportObject* owner = gfPropEnterOwner(report);
  if (owner == nullptr) return nullptr;
  DescribeContext context{};
  char* answer = runRequest(&context, owner, request != nullptr ? request : "", nullptr);
  gfPropLeaveOwner(report, owner);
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
