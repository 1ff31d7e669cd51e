// Attribute values through the expression compiler. Placeholders are the
// compiler's constants of the wanted type, so every holder can point to one
// record that the link phase later overwrites in place with the compiled
// value.
#include "model/syntax/attribute_values.h"

#include <algorithm>
#include <cstring>

#include "expr/compile/compiler.h"
#include "expr/compile/symbol_table.h"
#include "expr/tree/expr_tree.h"
#include "expr/tree/node_layouts.h"
#include "expr/tree/tree_utilities.h"
#include "model/records/band_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_errors.h"
#include "runtime/containers/hash_table.h"
#include "runtime/containers/list.h"
#include "runtime/text/lexer.h"

namespace {

// Room for the compiler's message. The code here looks only at whether the message is empty, which
// separates two kinds of failure in gfSynCompileValue.
constexpr std::size_t EXPR_ERROR_SIZE = 256;

// An unresolved sort is a one-key list followed by the position of its text,
// so the position lives and dies with the list that needs it.
constexpr std::size_t UNRESOLVED_SORT_POSITION = sizeof(SortKeyList) + sizeof(SortKey);
// The layout is list header, one key, then the position. Nothing aligns the position, so it is
// written and read with memcpy and not through a typed pointer.
constexpr std::size_t UNRESOLVED_SORT_SIZE = UNRESOLVED_SORT_POSITION + sizeof(SourcePosition);

// Notes a placeholder with the root type and form it was first compiled for, so that a later
// attempt can ask for the same result. The form is reduced to 0 or 1 to fit its byte.
void enterRetry(CompileContext* ctx, CompiledExpr* placeholder, uint16_t rootType, int defaultForm) {
  auto* entry = static_cast<RetryEntry*>(shPoolAlloc(ctx->heap, sizeof(RetryEntry), ctx->mark));
  if (entry == nullptr) return;
  *entry = RetryEntry{placeholder, rootType, static_cast<uint8_t>(defaultForm != 0)};
  shListAppend(ctx->retries, entry);
}

// Values of one root type that may stand for each other.
bool interchangeable(const CompiledExpr* a, const CompiledExpr* b) {
  // Equal type and text are not enough. Each case adds the one property that the text does not
  // show: two integers "100" with different axis values must stay separate records. Types without
  // a case are never shared.
  if (a->head.type != b->head.type || std::strcmp(a->text, b->text) != 0) return false;
  switch (a->head.type) {
    case ROOT_INTEGER:
      return exprRootAs<IntegerRoot>(a)->axis == exprRootAs<IntegerRoot>(b)->axis;
    case ROOT_FORMAT:
      return exprRootAs<FormatRoot>(a)->columnType == exprRootAs<FormatRoot>(b)->columnType;
    case ROOT_STRING:
      return (exprRootAs<StringRoot>(a)->defaultText == nullptr) == (exprRootAs<StringRoot>(b)->defaultText == nullptr);
    case ROOT_POINTER:
      return (exprRootAs<PointerRoot>(a)->defaultText == nullptr) ==
             (exprRootAs<PointerRoot>(b)->defaultText == nullptr);
    default:
      return false;
  }
}

// A raw token compiled as a shared value, the token released.
CompiledExpr* compileToken(CompileContext* ctx, Token* token, uint16_t rootType) {
  if (token == nullptr) return nullptr;
  // The token owns the text, so it is released only after compiling. The value then goes through
  // sharing, so two bands with the same color can point to one record.
  CompiledExpr* value = gfSynCompileValue(ctx, token->text(), rootType, 1);
  shLexRelease(ctx->lexer, token);
  return gfSynLinkAttrValue(ctx, value);
}

void compileBand(CompileContext* ctx, BandRecord* band) {
  if (band == nullptr) return;
  // Both raw tokens are fetched before either compiled value is stored, so neither store can
  // disturb a token that is still to be compiled.
  Token* color = band->colorToken;
  Token* pointer = band->pointerToken;
  band->color = compileToken(ctx, color, ROOT_INTEGER);
  band->pointer = compileToken(ctx, pointer, ROOT_POINTER);
}

// The column type and length that hold values of a compiled compute.
void typeColumnFromValue(const ExprSymbolTable* symbols, TableColumn* column) {
  // Reads what the last compile left in the symbol table, so it must run right after the compute
  // of this column and before any other value is compiled.
  switch (symbols->resultClass) {
    case RESULT_CLASS_NUMBER:
      column->type = DATATYPE_NUMBER;
      column->length = 8;
      break;
    case RESULT_CLASS_DATE:
      column->type = DATATYPE_DATETIME;
      column->length = 12;
      break;
    case RESULT_CLASS_TIME:
      column->type = DATATYPE_TIME;
      column->length = 12;
      break;
    default:
      column->type = DATATYPE_CHAR;
      // One more than the result length, the same rule as for declared columns, where char(10) is
      // stored as 11.
      column->length = symbols->resultLength + 1;
      break;
  }
}

void compileComputedColumn(CompileContext* ctx, TableColumn* column) {
  char* text = column->computeText;
  // The type of a compute is not known beforehand, so any root is accepted and the column type is
  // derived from the result afterwards.
  CompiledExpr* value = gfSynCompileValue(ctx, text, ROOT_ANY, 0);
  if (auto* number = exprRootAs<NumberRoot>(value)) number->defaultValue = EXPR_NULL_NUMBER;
  column->compute = value;
  // The symbol table points to this text during the compile, so it can be freed only now that the
  // value is stored.
  shPoolFree(ctx->report->heap, text);
  typeColumnFromValue(ctx->symbols, column);
}

// The native size of the largest root a single value can compile to, so that
// the link phase can copy any compiled value over a placeholder in place.
uint32_t largestRootSize() {
  uint32_t largest = exprNativeSize(ROOT_CONSTANT, 0);
  // The loop relies on the root types being numbered without gaps between these two. A new type
  // for single values must fall inside the range, or placeholders may be too small for it.
  for (uint16_t type = ROOT_BOOLEAN; type <= ROOT_POINTER; ++type) largest = std::max(largest, exprNativeSize(type, 0));
  return largest;
}

// A constant of `rootType` standing in for `text`, in a piece large enough
// for whatever root the text compiles to later.
CompiledExpr* newPlaceholder(ExprSymbolTable* symbols, uint16_t rootType) {
  CompiledExpr* constant = gfExprConstant(symbols, rootType);
  if (constant == nullptr) return nullptr;
  static const uint32_t size = largestRootSize();
  // The pool may already have handed out a large enough piece. Otherwise the constant is enlarged,
  // which may move it, so this has to happen before anyone keeps its address.
  if (shPoolPieceSize(symbols->heap, constant) >= size) return constant;
  return static_cast<CompiledExpr*>(shPoolRealloc(symbols->heap, constant, size, symbols->tag));
}

}  // namespace

// Finds the shared mark of a value, or null for a root type that has none. The four types here are
// those that interchangeable can accept, so a new one needs an entry in both.
int16_t* gfSynSharedMark(CompiledExpr* value) {
  if (auto* integer = exprRootAs<IntegerRoot>(value)) return &integer->shared;
  if (auto* string = exprRootAs<StringRoot>(value)) return &string->shared;
  if (auto* format = exprRootAs<FormatRoot>(value)) return &format->shared;
  if (auto* pointer = exprRootAs<PointerRoot>(value)) return &pointer->shared;
  return nullptr;
}

// Builds the symbol table on first use and returns the same one until it is rebuilt.
ExprSymbolTable* gfSynExpressionContext(CompileContext* ctx) {
  return ctx->symbols != nullptr ? ctx->symbols : gfSynRebuildExpressionContext(ctx);
}

// Replaces the symbol table of the report and points the context to the new one, so that both stay
// the same. Needed after the columns change, since names are looked up in it.
ExprSymbolTable* gfSynRebuildExpressionContext(CompileContext* ctx) {
  gfExprBuildSymbols(ctx->report);
  ctx->symbols = ctx->report->symbols;
  return ctx->symbols;
}

bool gfSynIsUnresolved(const CompiledExpr* value) {
  return value != nullptr && (value->flags & EXPR_FLAG_UNRESOLVED) != 0;
}

// There are three outcomes. A compiled value is returned as it is. A failure without a message
// gives a plain constant of the wanted type. A failure with a message gives a flagged placeholder
// that is entered for a retry, so a name that is not known yet does not fail the statement.
CompiledExpr* gfSynCompileValue(CompileContext* ctx, const char* text, uint16_t rootType, int defaultForm) {
  ExprSymbolTable* symbols = gfSynExpressionContext(ctx);
  if (symbols == nullptr) return nullptr;
  char error[EXPR_ERROR_SIZE] = "";
  // The compiler takes its input from the symbol table and not as an argument, so this must be set
  // before each call.
  symbols->text = text;
  CompiledExpr* value = gfExprCompileText(symbols, rootType, defaultForm, error);
  if (value != nullptr) {
    // Only values in default form that have a tree mark the report, so computed columns, which are
    // compiled with form 0, do not.
    if (defaultForm != 0 && value->tree != nullptr) ctx->report->stateFlags |= STATE_HAS_EXPRESSIONS;
    return value;
  }
  if (error[0] == '\0') return gfExprConstant(symbols, rootType);
  CompiledExpr* placeholder = newPlaceholder(symbols, rootType);
  if (placeholder != nullptr) {
    placeholder->flags |= EXPR_FLAG_UNRESOLVED;
    enterRetry(ctx, placeholder, rootType, defaultForm);
  }
  return placeholder;
}

// Reads one string token and compiles it. Only a missing token sets the error; on success the
// variable is left untouched, so the caller must clear it first. Text that does not compile is no
// error here.
CompiledExpr* gfSynAttrValue(CompileContext* ctx, int* error, uint16_t rootType) {
  Token* text = shLexNextToken(ctx->lexer, LEX_STRING);
  if (text == nullptr) {
    *error = 1;
    return nullptr;
  }
  const int defaultForm = rootType != ROOT_ANY && rootType != ROOT_NUMBER;
  CompiledExpr* value = gfSynCompileValue(ctx, text->text(), rootType, defaultForm);
  shLexRelease(ctx->lexer, text);
  return value;
}

// Returns the record the holder should keep, which may not be the one passed in. When an equal
// value exists, the argument is freed, so callers must use the result and drop their own pointer.
CompiledExpr* gfSynLinkAttrValue(CompileContext* ctx, CompiledExpr* value) {
  // An unresolved placeholder is never shared, because it is to be overwritten in place and its
  // text does not yet say what it will become.
  if (ctx->sharedValues == nullptr || value == nullptr || value->text == nullptr || gfSynIsUnresolved(value)) {
    return value;
  }
  if (gfSynSharedMark(value) == nullptr) {
    shHashInsert(ctx->sharedValues, value);
    return value;
  }
  // Several values can have the same text but different types or axes, so the walk goes on until
  // one fits. For two equal integers "100" on one axis, the second is freed and the first gets its
  // mark set to 1. The search key is the text of the new value, which is why it is freed only when
  // the walk ends.
  for (void* item = shHashLookup(ctx->sharedValues, value->text); item != nullptr;
       item = shHashLookupNext(ctx->sharedValues, value->text)) {
    auto* earlier = static_cast<CompiledExpr*>(item);
    if (interchangeable(earlier, value)) {
      gfFreeExpr(ctx->report, value);
      *gfSynSharedMark(earlier) = 1;
      return earlier;
    }
  }
  shHashInsert(ctx->sharedValues, value);
  return value;
}

CompiledExpr* gfSynSharedValue(CompileContext* ctx, int* error, uint16_t rootType, int16_t axis) {
  CompiledExpr* value = gfSynAttrValue(ctx, error, rootType);
  // The axis has to be set before linking, since it decides whether two integers may share a
  // record.
  if (auto* integer = exprRootAs<IntegerRoot>(value)) integer->axis = axis;
  return gfSynLinkAttrValue(ctx, value);
}

// Stands in for a sort that cannot be read yet: one flagged string key made from the whole text,
// with the source position behind it. Unlike other placeholders it is not entered in the retry
// list here. Returns null when the symbol table or either piece cannot be had.
SortKeyList* gfSynUnresolvedSort(CompileContext* ctx, const char* text, SourcePosition position) {
  ExprSymbolTable* symbols = gfSynExpressionContext(ctx);
  if (symbols == nullptr) return nullptr;
  symbols->text = text;
  CompiledExpr* key = gfExprConstant(symbols, ROOT_STRING);
  ReportObject* report = ctx->report;
  auto* sort = static_cast<SortKeyList*>(shPoolAlloc(report->heap, UNRESOLVED_SORT_SIZE, report->allocTag));
  if (key == nullptr || sort == nullptr) return nullptr;
  key->flags |= EXPR_FLAG_UNRESOLVED;
  sort->count = 1;
  sort->keys[0] = SortKey{key, 0};
  std::memcpy(reinterpret_cast<char*>(sort) + UNRESOLVED_SORT_POSITION, &position, sizeof position);
  return sort;
}

// Valid only for a list made by gfSynUnresolvedSort, since an ordinary sort list has no position
// behind its first key.
SourcePosition gfSynSortPosition(const SortKeyList* sort) {
  SourcePosition position{};
  std::memcpy(&position, reinterpret_cast<const char*>(sort) + UNRESOLVED_SORT_POSITION, sizeof position);
  return position;
}

void gfSynCompileBandValues(CompileContext* ctx) {
  if (ctx->bandsPending == 0) return;
  // Cleared before the work starts, so the raw tokens and texts, which are released on the way,
  // are compiled once only.
  ctx->bandsPending = 0;
  ReportObject* report = ctx->report;
  // Headers form a chain, while the other bands are single records that may be absent, which
  // compileBand accepts.
  for (BandRecord* header = report->header; header != nullptr; header = header->next) compileBand(ctx, header);
  compileBand(ctx, report->detail);
  compileBand(ctx, report->footer);
  compileBand(ctx, report->summary);
  compileBand(ctx, report->background);
  compileBand(ctx, report->foreground);
  if (report->pointerText != nullptr) {
    char* text = report->pointerText;
    report->pointer = gfSynLinkAttrValue(ctx, gfSynCompileValue(ctx, text, ROOT_POINTER, 1));
    shPoolFree(report->heap, text);
  }
  TableRecord* table = report->table;
  if (table == nullptr) return;
  // Starts at 1 to skip the row status entry. Columns without a compute text have nothing to
  // compile and keep their declared type.
  for (int16_t index = 1; index < table->slotCount; ++index) {
    if (table->columns[index].computeText != nullptr) compileComputedColumn(ctx, &table->columns[index]);
  }
}
