// The evaluate item of Describe: an expression compiled for the report,
// evaluated at one row and answered as plain text. On a crosstab it works
// on the crosstab's own rows.
#include <cstdint>
#include <cstring>

#include "data/groups/group_breaks.h"
#include "data/recalculation.h"
#include "expr/aggregates/aggregate_linking.h"
#include "expr/compile/compiler.h"
#include "expr/eval/attribute_eval.h"
#include "expr/eval/evaluation_row.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "props/describe_context.h"
#include "props/describe_readers.h"
#include "props/describe_writers.h"
#include "runtime/text/lexer.h"

namespace {

// The text and the 1-based row of evaluate('text', row), read up to its
// closing parenthesis; false when a piece is missing. `text` is the token
// of the expression, which the caller releases.
bool readArguments(TokenStream* lexer, Token** text, int32_t* row) {
  *text = nullptr;
  if (shLexAccept(lexer, LEX_LPAREN) == 0) return false;
  *text = shLexNextToken(lexer, LEX_STRING);
  if (*text == nullptr) return false;
  Token* comma = shLexNextToken(lexer, LEX_OPERATOR);
  if (comma == nullptr) return false;
  if (std::strcmp(comma->text(), ",") != 0) {
    shLexPushBack(lexer, comma, LEX_OPERATOR);
    return false;
  }
  shLexRelease(lexer, comma);
  Token* digits = shLexNextToken(lexer, LEX_INTEGER);
  if (digits == nullptr) return false;
  long long number = 0;
  for (const char* at = digits->text(); *at != '\0' && number <= INT32_MAX; ++at) number = number * 10 + (*at - '0');
  shLexRelease(lexer, digits);
  *row = number > INT32_MAX ? INT32_MAX : static_cast<int32_t>(number);
  return shLexAccept(lexer, LEX_RPAREN) != 0;
}

// The value of `text` at 1-based `row` of `report` as text, or null when
// the text does not compile.
char* evaluatedText(ReportObject* report, const char* text, int32_t row) {
  CompiledExpr* root = gfExprCompile(report, text, ROOT_ANY);
  if (root == nullptr) return nullptr;
  if (root->head.type == ROOT_NUMBER) reinterpret_cast<NumberRoot*>(root)->defaultValue = EXPR_NULL_NUMBER;
  if (gfExprHasAggregate(&root->head) != 0) {
    gfExprLinkAggregates(report, &root->head);
    gfRefreshComputed(report);
    gfRecomputeGroups(report);
  }
  const int32_t rows = report->table != nullptr ? report->table->primary.count : 0;
  if (row > rows) row = rows;
  char* value = nullptr;
  {
    const EvaluationRow evaluation(report, row - 1);
    value = gfValueToText(report, root);
  }
  gfFreeExpr(report, root);
  return value;
}

}  // namespace

int gfDescEvaluate(DescribeContext* context) {
  Token* text = nullptr;
  int32_t row = 0;
  const bool complete = readArguments(context->lexer, &text, &row);
  if (!complete) {
    if (text != nullptr) shLexRelease(context->lexer, text);
    return 1;
  }
  ReportObject* report = context->crosstabReport != nullptr ? context->crosstabReport : context->report;
  char* value = evaluatedText(report, text->text(), row);
  shLexRelease(context->lexer, text);
  if (value == nullptr) return 1;
  gfDescWriteText(context, value);
  shPoolFree(report->heap, value);
  return 0;
}
