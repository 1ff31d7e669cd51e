// The string evaluator: column values, literals and roots; concatenation of
// values of any kind; case, trimming and substrings, clamped to the text so
// that no count can reach past a piece; values formatted through display
// formats; day names, profile strings, DESCRIBE, GETTEXT and LOOKUPDISPLAY;
// the conditionals, aggregate results and references by name. Every
// RefString obtained from an operand is released on every path.
#include <algorithm>
#include <cstring>
#include <string>

#include "expr/aggregates/aggregate_values.h"
#include "expr/eval/eval_profile.h"
#include "expr/eval/eval_support.h"
#include "expr/eval/report_calls.h"
#include "format/date_time.h"
#include "format/display_format.h"
#include "format/locale.h"
#include "format/value_format.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/memory/stack_room.h"
#include "runtime/text/lexer.h"

namespace {

// Longest text a concatenation, FILL or SPACE may make.
constexpr int64_t kLongestResult = 64000;
// Formatted values are built in buffers of this size.
constexpr int kFormatBufferSize = 512;
constexpr int kNumberTextSize = 256;
// This counts characters without the terminator: lookupDisplay allocates a string of this length
// and tells the callback it has one byte more.
constexpr int kLookupDisplaySize = 512;

// The length is given explicitly, so the text need not end where the piece ends. caseOrTrim,
// leftOrRight and mid rely on this to cut a piece out of an operand without building a temporary.
RefString* newString(const EvalContext* ctx, const char* text, std::size_t length) {
  return gfRefStringNew(exprHeap(ctx), exprTag(ctx), text, static_cast<uint32_t>(length));
}

RefString* newString(const EvalContext* ctx, const char* text) { return newString(ctx, text, std::strlen(text)); }

// The caller owns a reference to the result, so it either returns the result straight on or puts
// it in a HeldString, which releases it when the scope ends.
RefString* string(const ExprNode* node, const EvalContext* ctx) { return gfEvalStringNode(node, ctx); }

// A count or position operand truncated toward zero, or false for null.
bool integerOperand(const ExprNode* node, const EvalContext* ctx, int64_t& value) {
  // Null is a marker number, so it is tested before truncation could turn it into an ordinary
  // count. exprTruncate gives a 32-bit value, saturated at the ends, so callers can add and
  // subtract in 64 bits without overflow. 2.9 becomes 2 and -2.9 becomes -2.
  double number = gfEvalNumberNode(node, ctx);
  if (exprIsNullNumber(number)) return false;
  value = exprTruncate(number);
  return true;
}

// The text of a value of `kind` evaluated from `node`, as concatenation
// writes it; false for a null value or a kind without text.
bool textOf(const ExprNode* node, int16_t kind, const EvalContext* ctx, std::string& text) {
  const ReportObject* report = ctx->instance;
  char buffer[kNumberTextSize];
  switch (kind) {
    case EXPR_KIND_STRING: {
      HeldString value(ctx, string(node, ctx));
      if (value.isNull()) return false;
      text = value.text();
      return true;
    }
    case EXPR_KIND_NUMBER: {
      double value = gfEvalNumberNode(node, ctx);
      if (exprIsNullNumber(value)) return false;
      fmtFormatDouble(buffer, sizeof buffer - 1, report->defaultNumberFormat, value, FMT_CHOICE_VALUE);
      text = buffer;
      return true;
    }
    case EXPR_KIND_BOOLEAN: {
      int16_t value = gfEvalBooleanNode(node, ctx);
      // A negative result stands for null and must be ruled out first, or the nonzero test below
      // would write it as "true".
      if (value < 0) return false;
      text = value != 0 ? "true" : "false";
      return true;
    }
    case EXPR_KIND_TIME:
    case EXPR_KIND_DATE: {
      DateTimeValue value = gfEvalDateTimeNode(node, ctx);
      // A date-time value may hold just one of its two halves, so the half this kind needs is
      // tested. A date that also has a time takes the date-time format, even at midnight, where
      // formatted() would leave the time out of its default.
      if (kind == EXPR_KIND_TIME ? !exprHasTime(value) : !exprHasDate(value)) return false;
      const DisplayFormat* format = kind == EXPR_KIND_TIME ? report->defaultTimeFormat
                                    : exprHasTime(value)   ? report->defaultDateTimeFormat
                                                           : report->defaultDateFormat;
      gfFormatDateTime(buffer, sizeof buffer - 1, format, &value, FMT_CHOICE_VALUE);
      text = buffer;
      return true;
    }
    default: return false;
  }
}

// The kind of an operand of a concatenation: an aggregate's slot reference
// has the kind of the aggregate it stands for.
int16_t operandKind(const ExprNode* node, const EvalContext* ctx) {
  // A slot reference holds just a range and a slot number, so its kind has to be looked up through
  // the aggregate list; other nodes tell their kind themselves.
  if (node == nullptr || node->type != NODE_SLOT_REFERENCE) return gfExprResultKind(node);
  const auto& reference = exprRecord<SlotRefNode>(node);
  const AggregateList* list = exprAggregateList(ctx->instance, reference.range);
  // A slot outside the list gets the kind without text, for which textOf returns false, so the
  // whole concatenation becomes null.
  if (list == nullptr || reference.slot < 0 || reference.slot >= list->count) return EXPR_KIND_NONE;
  return gfExprResultKind(list->slots[reference.slot]);
}

// Both operands are turned into text by their own kind and then joined. One null operand makes the
// result null, and a null left operand means the right one is not evaluated.
RefString* concatenate(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<BinaryNode>(node).operands;
  std::string left;
  std::string right;
  if (!textOf(operands[0], operandKind(operands[0], ctx), ctx, left)) return nullptr;
  if (!textOf(operands[1], operandKind(operands[1], ctx), ctx, right)) return nullptr;
  // The limit is inclusive: 64000 characters pass and 64001 give null. As concatenations nest,
  // this also bounds what the outer ones receive from the inner ones.
  if (static_cast<int64_t>(left.size() + right.size()) > kLongestResult) return nullptr;
  // The joined temporary lives until the end of this statement, so its pointer stays valid for the
  // whole call.
  return newString(ctx, (left + right).c_str(), left.size() + right.size());
}

// WORDCAP: each word's first character upper case, its others lower case.
void capitalizeWords(char* text) {
  for (char* character = text; *character != '\0'; ++character) {
    if (*character == ' ') continue;
    // The first test also keeps character[-1] from reading before the buffer. Only a blank starts
    // a new word, so "o'neil-smith JR" becomes "O'neil-smith Jr".
    bool startsWord = character == text || character[-1] == ' ';
    *character = startsWord ? AnsiUpperChar(*character) : AnsiLowerChar(*character);
  }
}

// The trimmed range is found first and the case change is then made on the result rather than on
// the operand, whose string may be shared, as a literal's is. Only blanks are trimmed; tabs and
// line ends stay.
RefString* caseOrTrim(const ExprNode* node, const EvalContext* ctx) {
  HeldString value(ctx, string(exprRecord<UnaryNode>(node).operands[0], ctx));
  if (value.isNull()) return nullptr;
  const char* text = value.text();
  std::size_t length = std::strlen(text);
  std::size_t first = 0;
  if (node->type == NODE_LEFTTRIM || node->type == NODE_TRIM) {
    while (first < length && text[first] == ' ') ++first;
  }
  // For TRIM this runs after the left side, and stopping at first keeps the length from dropping
  // below it. Text made up of blanks alone ends with first equal to length and gives an empty
  // string, not null.
  if (node->type == NODE_RIGHTTRIM || node->type == NODE_TRIM) {
    while (length > first && text[length - 1] == ' ') --length;
  }
  RefString* result = newString(ctx, text + first, length - first);
  if (node->type == NODE_UPPER) AnsiUpper(result->text);
  if (node->type == NODE_LOWER) AnsiLower(result->text);
  if (node->type == NODE_WORDCAP) capitalizeWords(result->text);
  return result;
}

// LEFT and RIGHT: at most n characters from either end.
RefString* leftOrRight(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<BinaryNode>(node).operands;
  HeldString value(ctx, string(operands[0], ctx));
  int64_t count = 0;
  if (!integerOperand(operands[1], ctx, count) || value.isNull()) return nullptr;
  auto length = static_cast<int64_t>(std::strlen(value.text()));
  // A negative count gives an empty string and one beyond the text gives all of it. RIGHT of
  // "hello" with 2 takes 2 characters from offset 5 - 2 = 3, which is "lo".
  int64_t taken = std::clamp<int64_t>(count, 0, length);
  const char* start = node->type == NODE_LEFT ? value.text() : value.text() + (length - taken);
  return newString(ctx, start, static_cast<std::size_t>(taken));
}

// Positions count from 1 and the third operand may be absent, which means the rest of the text. An
// absent count differs from one that evaluates to null, which makes the result null.
RefString* mid(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<TernaryNode>(node).operands;
  HeldString value(ctx, string(operands[0], ctx));
  int64_t start = 0;
  int64_t count = 0;
  bool hasStart = integerOperand(operands[1], ctx, start);
  bool hasCount = operands[2] == nullptr || integerOperand(operands[2], ctx, count);
  if (value.isNull() || !hasStart || !hasCount) return nullptr;
  auto length = static_cast<int64_t>(std::strlen(value.text()));
  if (operands[2] == nullptr) count = length;
  // For "hello", start 2 and count 3, first is 1 and taken is 3, giving "ell". A start below 1 is
  // moved to the first character without shortening the count; a start past the end leaves first
  // at the length, so the result is empty.
  int64_t first = std::clamp<int64_t>(start - 1, 0, length);
  int64_t taken = std::clamp<int64_t>(count, 0, length - first);
  return newString(ctx, value.text() + first, static_cast<std::size_t>(taken));
}

RefString* replace(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<QuaternaryNode>(node).operands;
  HeldString value(ctx, string(operands[0], ctx));
  int64_t start = 0;
  int64_t count = 0;
  bool hasStart = integerOperand(operands[1], ctx, start);
  bool hasCount = integerOperand(operands[2], ctx, count);
  HeldString insert(ctx, string(operands[3], ctx));
  if (value.isNull() || !hasStart || !hasCount || insert.isNull()) return nullptr;
  std::string text = value.text();
  auto length = static_cast<int64_t>(text.size());
  // kept is the length of the prefix that survives and resumed is where the old text continues.
  // For "abcdef", start 3, count 2 and insert "XY1", they are 2 and 4, giving "abXY1ef". A start
  // past the end appends the insert, and a count of zero or less inserts without removing
  // anything.
  int64_t kept = std::clamp<int64_t>(start - 1, 0, length);
  int64_t resumed = std::clamp<int64_t>(kept + std::max<int64_t>(count, 0), kept, length);
  std::string result = text.substr(0, static_cast<std::size_t>(kept)) + insert.text() +
                       text.substr(static_cast<std::size_t>(resumed));
  return newString(ctx, result.c_str(), result.size());
}

RefString* fill(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<BinaryNode>(node).operands;
  HeldString pattern(ctx, string(operands[0], ctx));
  int64_t count = 0;
  // A count over the limit is refused with null rather than shortened, before memory is asked for.
  if (!integerOperand(operands[1], ctx, count) || pattern.isNull() || count > kLongestResult) return nullptr;
  std::size_t patternLength = std::strlen(pattern.text());
  // An empty pattern forces the length to 0, so the loop below never divides by a zero
  // patternLength. A negative count also gives an empty string.
  std::size_t length = patternLength == 0 ? 0 : static_cast<std::size_t>(std::max<int64_t>(count, 0));
  RefString* result = gfRefStringAlloc(exprHeap(ctx), exprTag(ctx), static_cast<uint32_t>(length));
  // The pattern is repeated and cut off wherever the count ends: "ab" with 5 gives "ababa".
  for (std::size_t i = 0; i < length; ++i) result->text[i] = pattern.text()[i % patternLength];
  result->text[length] = '\0';
  return result;
}

// SPACE(n): n blanks, and one for a count below 1. Counts above the longest
// text FILL may make are refused, so that no count can ask for more memory
// than a report could fill.
RefString* space(const ExprNode* node, const EvalContext* ctx) {
  int64_t count = 0;
  if (!integerOperand(exprRecord<UnaryNode>(node).operands[0], ctx, count) || count > kLongestResult) return nullptr;
  std::string blanks(static_cast<std::size_t>(std::max<int64_t>(count, 1)), ' ');
  return newString(ctx, blanks.c_str(), blanks.size());
}

RefString* character(const ExprNode* node, const EvalContext* ctx) {
  int64_t code = 0;
  if (!integerOperand(exprRecord<UnaryNode>(node).operands[0], ctx, code)) return nullptr;
  // Only the low byte of the code counts, so 321 gives the same character as 65. A code whose low
  // byte is 0 gives an empty string, because newString measures the text up to its terminator.
  char text[2] = {static_cast<char>(code & 0xFF), '\0'};
  return newString(ctx, text);
}

// The format operand of STRING compiled for `type`, or the default text
// compiled when there is none; false when the operand is null.
bool formatOperand(const ExprNode* node, const EvalContext* ctx, int type, const char* defaultText,
                   DisplayFormat*& format) {
  if (node == nullptr) {
    // With neither an operand nor a default text the format stays null, and that still counts as
    // success; false is kept for an operand that evaluates to null.
    format = defaultText != nullptr ? fmtCompileForType(ctx->instance, defaultText, type) : nullptr;
    return true;
  }
  HeldString text(ctx, string(node, ctx));
  if (text.isNull()) return false;
  format = fmtCompileForType(ctx->instance, text.text(), type);
  return true;
}

// A compiled format freed when the scope ends.
class HeldFormat {
 public:
  // This takes ownership of a format from fmtCompileForType, which must belong to the context's
  // heap, since that is where it is freed. Copying is deleted because two holders would free the
  // same format twice.
  HeldFormat(const EvalContext* ctx, DisplayFormat* format) : heap_(exprHeap(ctx)), format_(format) {}
  HeldFormat(const HeldFormat&) = delete;
  HeldFormat& operator=(const HeldFormat&) = delete;
  ~HeldFormat() { shPoolFree(heap_, format_); }
  const DisplayFormat* get() const { return format_; }

 private:
  PoolHeap* heap_;
  DisplayFormat* format_;
};

bool isMidnight(const DateTimeValue& value) {
  return value.hour == 0 && value.minute == 0 && value.second == 0 && value.microseconds == 0;
}

// The node type decides how the first operand is evaluated and which default format applies.
// Numbers, dates and times are written into the fixed buffer; strings leave the switch and get a
// buffer sized to their text.
RefString* formatted(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<BinaryNode>(node).operands;
  char buffer[kFormatBufferSize];
  DisplayFormat* format = nullptr;
  switch (node->type) {
    case NODE_STRING_OF_NUMBER: {
      double value = gfEvalNumberNode(operands[0], ctx);
      if (!formatOperand(operands[1], ctx, DATATYPE_NUMBER, "[GENERAL]", format)) return nullptr;
      // The holder is set up before the null test so that the early return frees the compiled
      // format too.
      HeldFormat held(ctx, format);
      if (exprIsNullNumber(value)) return nullptr;
      fmtFormatDouble(buffer, sizeof buffer - 1, held.get(), value, FMT_CHOICE_VALUE);
      return newString(ctx, buffer);
    }
    case NODE_STRING_OF_DATE:
    case NODE_STRING_OF_TIME: {
      bool time = node->type == NODE_STRING_OF_TIME;
      DateTimeValue value = gfEvalDateTimeNode(operands[0], ctx);
      // The default depends on the value: a date at 14:30 is shown with its time, while a date at
      // midnight or without a time uses the general format. The value must therefore be evaluated
      // before the format is compiled.
      const char* defaultText = time                                      ? "[time]"
                                : exprHasTime(value) && !isMidnight(value) ? "[shortdate] [time]"
                                                                           : "[GENERAL]";
      if (!formatOperand(operands[1], ctx, time ? DATATYPE_TIME : DATATYPE_DATETIME, defaultText, format))
        return nullptr;
      HeldFormat held(ctx, format);
      if (time ? !exprHasTime(value) : !exprHasDate(value)) return nullptr;
      gfFormatDateTime(buffer, sizeof buffer - 1, held.get(), &value, FMT_CHOICE_VALUE);
      return newString(ctx, buffer);
    }
    default: break;  // STRING of a string
  }
  HeldString value(ctx, string(operands[0], ctx));
  // Without a format the operand is the result, so its reference passes to the caller through
  // release() instead of being dropped at the end of the scope. A null operand stays null here.
  if (operands[1] == nullptr) return value.release();
  HeldString formatText(ctx, string(operands[1], ctx));
  if (formatText.isNull()) return nullptr;
  HeldFormat held(ctx, fmtCompileForType(ctx->instance, formatText.text(), DATATYPE_CHAR));
  // A null value is still formatted when there is a format, with a null pointer in place of its
  // text, so it needs a size of its own. Otherwise the room is twice the text or the format's
  // length, whichever is larger: "abc" with a 7-character format gives max(6, 7) + 1 = 8 bytes, of
  // which the formatter is told 7.
  std::size_t size = value.isNull() ? 200 : 2 * std::strlen(value.text());
  size = std::max(size, std::strlen(formatText.text())) + 1;
  std::string text(size, '\0');
  fmtFormatString(text.data(), static_cast<int>(size - 1), held.get(), value.isNull() ? nullptr : value.text(),
                  FMT_CHOICE_VALUE);
  return newString(ctx, text.c_str());
}

RefString* dayName(const ExprNode* node, const EvalContext* ctx) {
  DateTimeValue value = gfEvalDateTimeNode(exprRecord<UnaryNode>(node).operands[0], ctx);
  char name[LOCALE_NAME_SIZE] = {};
  // The date is tested before the weekday is worked out from it; a zero return from fmtDayName
  // also makes the result null.
  if (!exprHasDate(value) || fmtDayName(fmtDayOfWeek(&value), name) == 0) return nullptr;
  return newString(ctx, name);
}

RefString* profileString(const ExprNode* node, const EvalContext* ctx) {
  const auto& operands = exprRecord<QuaternaryNode>(node).operands;
  HeldString file(ctx, string(operands[0], ctx));
  HeldString section(ctx, string(operands[1], ctx));
  HeldString key(ctx, string(operands[2], ctx));
  HeldString fallback(ctx, string(operands[3], ctx));
  if (file.isNull() || section.isNull() || key.isNull() || fallback.isNull()) return nullptr;
  char buffer[EXPR_PROFILE_STRING_SIZE];
  // The four holders must outlive this call, because it receives pointers into their strings.
  exprProfileString(file.text(), section.text(), key.text(), fallback.text(), buffer);
  return newString(ctx, buffer);
}

// A pool text of another module copied into a RefString and freed.
RefString* adoptPoolText(const EvalContext* ctx, char* text) {
  // The text must come from the context's heap, where it is freed, and the caller must not use it
  // afterwards.
  if (text == nullptr) return nullptr;
  RefString* result = newString(ctx, text);
  shPoolFree(exprHeap(ctx), text);
  return result;
}

RefString* describe(const ExprNode* node, const EvalContext* ctx) {
  HeldString request(ctx, string(exprRecord<UnaryNode>(node).operands[0], ctx));
  // The report calls are function pointers that may be unset; DESCRIBE is then null, as it is for
  // a null request.
  const auto call = exprReportCalls().describe;
  if (request.isNull() || call == nullptr) return nullptr;
  return adoptPoolText(ctx, call(ctx->instance->window, request.text()));
}

// GETTEXT: the text being validated, else the open edit's text.
RefString* editText(const EvalContext* ctx) {
  // The pending text belongs to the instance, so it goes through newString and is not freed. The
  // callback's text is handed over to us, so it goes through adoptPoolText.
  if (ctx->instance->pendingValidationText != nullptr) return newString(ctx, ctx->instance->pendingValidationText);
  const auto call = exprReportCalls().editText;
  return call != nullptr ? adoptPoolText(ctx, call(ctx->instance)) : nullptr;
}

RefString* lookupDisplay(const ExprNode* node, const EvalContext* ctx) {
  // The lookup needs a row and column rather than a value, so the operand is not evaluated.
  // Anything but a direct column reference gives null.
  const auto* reference = exprAs<ColumnRefNode>(exprRecord<UnaryNode>(node).operands[0]);
  if (reference == nullptr) return nullptr;
  int32_t row = ctx->row + reference->rowOffset;
  if (exprPrimaryRow(ctx, row) == nullptr || reference->column < 1 || reference->column >= ctx->table->slotCount)
    return nullptr;
  RefString* result = gfRefStringAlloc(exprHeap(ctx), exprTag(ctx), kLookupDisplaySize);
  const auto call = exprReportCalls().itemDisplayText;
  // The extra byte is the terminator's, which gfRefStringAlloc provides beyond the requested
  // length; fill() writes its own terminator there.
  if (call != nullptr) call(ctx->instance, result->text, kLookupDisplaySize + 1, row, reference->column);
  return result;
}

RefString* caseValue(const ExprNode* node, const EvalContext* ctx) {
  const auto& selection = exprRecord<CaseNode>(node);
  int clause = gfEvalCaseSelect(&selection, ctx);
  // A negative clause number means that no clause was chosen. A missing ELSE is a null node, which
  // evaluates to null.
  return string(clause >= 0 ? selection.clauses[clause].result : selection.elseResult, ctx);
}

// A string root's tree, else its default text.
RefString* stringRoot(const ExprNode* tree, const char* defaultText, const EvalContext* ctx) {
  RefString* value = string(tree, ctx);
  // The default replaces a missing tree as well as one that evaluates to null. An empty string is
  // a value, so it is returned as it is.
  if (value != nullptr || defaultText == nullptr) return value;
  return newString(ctx, defaultText);
}

RefString* computeReference(const ExprNode* node, const EvalContext* ctx) {
  // The compute's expression is evaluated with the same context, and so for the same row. Computes
  // that name each other in a circle go down until the depth check in gfEvalStringNode refuses a
  // level.
  const CompiledExpr* expression = exprComputeExpression(ctx, exprRecord<NameRefNode>(node));
  return expression != nullptr ? string(&expression->head, ctx) : nullptr;
}

}  // namespace

static RefString* stringHere(const ExprNode* node, const EvalContext* ctx);

// Every operand is evaluated through here, so each level of a tree is
// counted and takes what stack it needs.
RefString* gfEvalStringNode(const ExprNode* node, const EvalContext* ctx) {
  if (node == nullptr) return nullptr;
  // The depth object must stay alive across the call below, so that nested operands are counted on
  // top of this level. A refused level gives null, like a missing node.
  const EvalDepth depth;
  if (!depth.allowed()) return nullptr;
  return shWithStackRoom([node, ctx] { return stringHere(node, ctx); });
}

// A non-null result carries a reference that the caller has to give up. Strings built here are
// passed on as they are, while strings with another owner are retained first.
static RefString* stringHere(const ExprNode* node, const EvalContext* ctx) {
  switch (node->type) {
    case NODE_COLUMN_STRING: {
      const auto* value = static_cast<const char*>(exprColumnValue(ctx, exprRecord<ColumnRefNode>(node)));
      return value != nullptr ? newString(ctx, value) : nullptr;
    }
    case NODE_STRING_LITERAL:
      // The literal's string belongs to its token and is shared between evaluations; without the
      // retain, the caller's release would use up the token's own reference.
      return gfRefStringRetain(gfRefStringFromToken(exprRecord<StringLiteralNode>(node).token));
    case ROOT_STRING: {
      const auto& root = exprRecord<StringRoot>(node);
      return stringRoot(root.root.tree, root.defaultText, ctx);
    }
    case ROOT_FORMAT: {
      const auto& root = exprRecord<FormatRoot>(node);
      return stringRoot(root.root.tree, root.defaultText, ctx);
    }
    case ROOT_POINTER: {
      const auto& root = exprRecord<PointerRoot>(node);
      return stringRoot(root.root.tree, root.defaultText, ctx);
    }
    // Unlike the roots above, this one has no default text, so a null tree result stays null.
    case ROOT_BITMAP: return string(exprRecord<CompiledExpr>(node).tree, ctx);
    case NODE_BITMAP: return string(exprRecord<UnaryNode>(node).operands[0], ctx);
    case NODE_CONCATENATE: return concatenate(node, ctx);
    case NODE_UPPER:
    case NODE_LOWER:
    case NODE_WORDCAP:
    case NODE_LEFTTRIM:
    case NODE_RIGHTTRIM:
    case NODE_TRIM: return caseOrTrim(node, ctx);
    case NODE_LEFT:
    case NODE_RIGHT: return leftOrRight(node, ctx);
    case NODE_MID: return mid(node, ctx);
    case NODE_REPLACE: return replace(node, ctx);
    case NODE_FILL: return fill(node, ctx);
    case NODE_SPACE: return space(node, ctx);
    case NODE_CHAR: return character(node, ctx);
    case NODE_STRING_OF_NUMBER:
    case NODE_STRING_OF_DATE:
    case NODE_STRING_OF_TIME:
    case NODE_STRING_OF_STRING: return formatted(node, ctx);
    case NODE_DAYNAME: return dayName(node, ctx);
    case NODE_PROFILESTRING: return profileString(node, ctx);
    case NODE_DESCRIBE: return describe(node, ctx);
    case NODE_GETTEXT: return editText(ctx);
    case NODE_LOOKUPDISPLAY: return lookupDisplay(node, ctx);
    case NODE_IF_STRING: {
      const auto& operands = exprRecord<TernaryNode>(node).operands;
      return string(gfEvalBooleanNode(operands[0], ctx) != 0 ? operands[1] : operands[2], ctx);
    }
    case NODE_CASE_STRING: return caseValue(node, ctx);
    case NODE_SLOT_REFERENCE: {
      // Aggregate values are untyped, so the cast is right only for a slot whose aggregate yields
      // text; concatenation checks this through operandKind. The const is dropped because
      // retaining changes the string's count, and the aggregate keeps its own reference.
      auto* value = static_cast<RefString*>(const_cast<void*>(exprAggregateValue(ctx, exprRecord<SlotRefNode>(node))));
      return value != nullptr ? gfRefStringRetain(value) : nullptr;
    }
    case NODE_COMPUTE_STRING: return computeReference(node, ctx);
    // Retrieval-argument references among the rest: the table holds no
    // argument values, since the engine never retrieves.
    default: return nullptr;
  }
}
