// Compiling roots: the choice of root record by the expression's kind and
// the requested type, default values, expression lists, sort keys, column
// references and constants, and the message box of a failed compile.
#include "expr/compile/compiler.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "control/window/control_style.h"
#include "expr/compile/parser.h"
#include "expr/compile/symbol_table.h"
#include "expr/eval/eval_support.h"
#include "format/date_time.h"
#include "format/locale.h"
#include "model/records/report_object.h"
#include "platform/kernel/ansi_text.h"
#include "platform/user/dialogs/message_box.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/number_text.h"

namespace {

// Turns expression text into compiled root records: it parses a tree, takes its result kind,
// matches that with the requested root type and attaches the tree and a copy of the text to a new
// root. The symbol table carries the input text in and, for single expressions and lists, the
// class of the result back out. NodePtr owns the nodes until a result is complete, and only then
// are raw pointers released to the caller. An error is recorded in the parser and copied to the
// caller's buffer; gfExprCompile alone goes on to show it in a message box.
constexpr int DEFAULT_TEXT_MAX = 255;

// The view may be a slice in the middle of a longer text, so the terminator is added here. The
// copy lives on the parser's heap and does not depend on the caller's text.
char* copyText(ExprParser& p, std::string_view text) {
  auto* copy = static_cast<char*>(shPoolAlloc(p.heap, static_cast<uint32_t>(text.size() + 1), p.tag));
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

// The kind of a root compiled from a default value alone.
int16_t kindOfRootType(uint16_t rootType) {
  switch (rootType) {
    case ROOT_BOOLEAN: return EXPR_KIND_BOOLEAN;
    case ROOT_NUMBER:
    case ROOT_INTEGER: return EXPR_KIND_NUMBER;
    case ROOT_STRING:
    case ROOT_FORMAT:
    case ROOT_POINTER: return EXPR_KIND_STRING;
    case ROOT_TIME: return EXPR_KIND_TIME;
    case ROOT_DATETIME: return EXPR_KIND_DATE;
    case ROOT_BITMAP: return EXPR_KIND_BITMAP;
    // A type without a kind of its own, such as ROOT_ANY, is then turned down by acceptedRootType,
    // so a default value without an expression needs a definite root type.
    default: return EXPR_KIND_NONE;
  }
}

uint8_t resultClassOf(int16_t kind) {
  switch (kind) {
    case EXPR_KIND_NUMBER: return RESULT_CLASS_NUMBER;
    case EXPR_KIND_TIME: return RESULT_CLASS_TIME;
    case EXPR_KIND_DATE: return RESULT_CLASS_DATE;
    default: return RESULT_CLASS_OTHER;
  }
}

bool isTrueText(std::string_view text) {
  const std::string value(text);
  // The words match in any letter case. Any other text, the empty one included, counts as false.
  return lstrcmpi(value.c_str(), "yes") == 0 || lstrcmpi(value.c_str(), "true") == 0 || value == "1";
}

// The root type an expression of `kind` gets when `rootType` is asked for,
// or 0 when the two do not go together.
uint16_t acceptedRootType(int16_t kind, uint16_t rootType) {
  const bool any = rootType == ROOT_ANY;
  switch (kind) {
    case EXPR_KIND_STRING:
      if (rootType == ROOT_FORMAT || rootType == ROOT_POINTER) return rootType;
      return any || rootType == ROOT_STRING ? ROOT_STRING : 0;
    case EXPR_KIND_NUMBER:
      if (rootType == ROOT_INTEGER) return rootType;
      return any || rootType == ROOT_NUMBER ? ROOT_NUMBER : 0;
    case EXPR_KIND_BOOLEAN: return any || rootType == ROOT_BOOLEAN ? ROOT_BOOLEAN : 0;
    case EXPR_KIND_TIME: return any || rootType == ROOT_TIME ? ROOT_TIME : 0;
    case EXPR_KIND_DATE: return any || rootType == ROOT_DATETIME ? ROOT_DATETIME : 0;
    case EXPR_KIND_BITMAP: return any || rootType == ROOT_BITMAP ? ROOT_BITMAP : 0;
    default: return 0;
  }
}

// The error of an expression that does not suit the requested root type: the
// message names the kind that type expects.
int rootTypeError(uint16_t rootType) {
  switch (rootType) {
    case ROOT_BOOLEAN: return 14023;
    case ROOT_NUMBER:
    case ROOT_INTEGER: return 14025;
    case ROOT_STRING:
    case ROOT_FORMAT:
    case ROOT_POINTER: return 14026;
    case ROOT_TIME: return 14027;
    case ROOT_DATETIME: return 14024;
    default: return 14029;
  }
}

// Stores a default value text in a new root: a copy for texts, a number
// valid under the locale's separators for numbers (false when it is not),
// yes, true or 1 for true, a parsed time or datetime.
bool setDefault(ExprParser& p, ExprNode* root, std::string_view text) {
  // The cut to 255 characters affects only the number roots, which read this copy; texts, booleans
  // and dates use the full text.
  const std::string value(text.substr(0, DEFAULT_TEXT_MAX));
  switch (exprNodeFamily(root->type)) {
    case ExprFamily::StringRoot: exprAs<StringRoot>(root)->defaultText = copyText(p, text); return true;
    case ExprFamily::FormatRoot: exprAs<FormatRoot>(root)->defaultText = copyText(p, text); return true;
    case ExprFamily::PointerRoot: exprAs<PointerRoot>(root)->defaultText = copyText(p, text); return true;
    case ExprFamily::IntegerRoot:
      // The text is checked before the conversion because nothing here looks at whether shAtof
      // succeeded.
      if (fmtIsNumberText(value.c_str()) == 0) return false;
      {
        // Held to the 32-bit range as evaluated integers are, instead of
        // wrapping: x="99999999999" is far to the right, not at 1215752191.
        double number = 0;
        shAtof(&number, value.c_str());
        exprAs<IntegerRoot>(root)->defaultValue = exprTruncate(number);
      }
      return true;
    case ExprFamily::NumberRoot:
      if (fmtIsNumberText(value.c_str()) == 0) return false;
      shAtof(&exprAs<NumberRoot>(root)->defaultValue, value.c_str());
      return true;
    case ExprFamily::BooleanRoot: exprAs<BooleanRoot>(root)->defaultValue = isTrueText(text) ? 1 : 0; return true;
    case ExprFamily::DateTimeRoot:
      // Time and datetime roots share one record, so the root's type decides how the text is
      // parsed.
      gfParseDateTime(&exprAs<DateTimeRoot>(root)->defaultValue, std::string(text).c_str(),
                      root->type == ROOT_TIME ? DT_PARSE_TIME : DT_PARSE_DATETIME);
      return true;
    default: return true;
  }
}

// The root record for an expression of `kind` asked for as `rootType`, with
// its default value; the requested type's error when they do not go together.
NodePtr makeRoot(ExprParser& p, uint16_t rootType, int16_t kind, const std::string_view* defaultText) {
  const uint16_t type = acceptedRootType(kind, rootType);
  if (type == 0) {
    exprFail(p, rootTypeError(rootType));
    return nullptr;
  }
  NodePtr root = exprNewNode(p, type);
  if (defaultText != nullptr && !setDefault(p, root.get(), *defaultText)) {
    // Only the integer and number roots can refuse a default, so the error is the one for an
    // expected number.
    exprFail(p, 14025);
    return nullptr;
  }
  return root;
}

// Roots whose value is evaluated at every use until a constant is cached.
bool reevaluates(uint16_t rootType) {
  // The range test depends on the numeric order of the ROOT_ constants: a type added between
  // ROOT_NUMBER and ROOT_DATETIME would be re-evaluated too.
  return (rootType >= ROOT_NUMBER && rootType <= ROOT_DATETIME) || rootType == ROOT_POINTER;
}

// The root takes over both the text and the tree, so the text passed in must be a copy made for
// this root.
void finishRoot(CompiledExpr* root, char* text, NodePtr tree) {
  root->text = text;
  root->tree = tree.release();
  root->reevaluate = reevaluates(root->head.type) ? 1 : 0;
}

void copyMessage(const ExprParser& p, char* errorBuffer) {
  if (errorBuffer == nullptr) return;
  // The buffer must hold EXPR_MESSAGE_SIZE characters; a longer message is cut to fit and still
  // terminated.
  lstrcpyn(errorBuffer, p.errorText != nullptr ? p.errorText : "", EXPR_MESSAGE_SIZE);
}

// The root type an item of a list or a sort key gets for its kind; 0 for a
// kind no item can have.
uint16_t itemRootType(int16_t kind) {
  switch (kind) {
    case EXPR_KIND_STRING: return ROOT_STRING;
    case EXPR_KIND_NUMBER: return ROOT_NUMBER;
    case EXPR_KIND_BOOLEAN: return ROOT_BOOLEAN;
    case EXPR_KIND_TIME: return ROOT_TIME;
    case EXPR_KIND_DATE: return ROOT_DATETIME;
    default: return 0;
  }
}

// A root of the item type for `tree`'s kind, with `text`.
NodePtr makeItemRoot(ExprParser& p, NodePtr tree, std::string_view text) {
  // The kind is read before the tree is moved into the root. Callers have already checked that it
  // has an item type, since 0 is no type to create a node with.
  NodePtr root = exprNewNode(p, itemRootType(gfExprResultKind(tree.get())));
  finishRoot(exprAs<CompiledExpr>(root.get()), copyText(p, text), std::move(tree));
  return root;
}

bool isTrailing(char c) { return c == ',' || c == ' '; }

bool showsMessageBoxes(const ReportObject* report) {
  return (report->windowStyle & GFCS_DROPDOWN_CHILD) == 0 && (report->modeFlags & MODE_NO_MESSAGE_BOXES) == 0 &&
         (report->modeFlags & MODE_NESTED_WITHOUT_WINDOW) == 0;
}

}  // namespace

CompiledExpr* gfExprCompileText(ExprSymbolTable* symbols, uint16_t rootType, int defaultForm, char* errorBuffer) {
  // Cleared before anything can return, so that a null result with an empty message means there
  // was nothing to compile rather than an error.
  if (errorBuffer != nullptr) errorBuffer[0] = '\0';
  if (rootType == ROOT_LIST) return gfExprCompileList(symbols, errorBuffer);
  const char* text = symbols->text;
  if (text == nullptr) return nullptr;
  std::string_view defaultText;
  const char* expression = text;
  if (defaultForm != 0) {
    // The default form is the default value, a tab and the expression. The text 5, a tab and area
    // * 2 gives the default 5 and the expression area * 2; without a tab the whole text is the
    // default and nothing is parsed.
    const char* tab = std::strchr(text, '\t');
    defaultText = tab != nullptr ? std::string_view(text, tab - text) : std::string_view(text);
    expression = tab != nullptr ? tab + 1 : nullptr;
  }
  ExprParser p(symbols, expression);
  NodePtr tree;
  // This kind stands only when there is no expression; otherwise the kind of the parsed tree
  // replaces it.
  int16_t kind = kindOfRootType(rootType);
  if (expression != nullptr) {
    tree = exprParseExpression(p);
    // The expression has to use up the whole text, so anything left after a complete tree is an
    // error.
    if (!p.failed && !exprAccept(p, LEX_END)) exprFail(p, 14008);
    // A parse can end without a tree and without an error. The caller then gets null and an empty
    // message.
    if (!p.failed && !tree) return nullptr;
    kind = gfExprResultKind(tree.get());
  }
  NodePtr root;
  // Without the default form no default is passed at all, which leaves the root with the one its
  // record starts with; an empty text would be stored or refused instead.
  if (!p.failed) root = makeRoot(p, rootType, kind, defaultForm != 0 ? &defaultText : nullptr);
  if (p.failed) {
    copyMessage(p, errorBuffer);
    return nullptr;
  }
  symbols->resultClass = resultClassOf(kind);
  // The length is taken while the tree is still held here, because finishRoot moves it into the
  // root. The tree is null when only a default was given.
  symbols->resultLength = exprResultLength(symbols, tree.get());
  auto* compiled = exprAs<CompiledExpr>(root.get());
  // The stored text is the complete input, with the default and the tab if there were any.
  finishRoot(compiled, copyText(p, text), std::move(tree));
  root.release();
  return compiled;
}

CompiledExpr* gfExprCompileList(ExprSymbolTable* symbols, char* errorBuffer) {
  if (errorBuffer != nullptr) errorBuffer[0] = '\0';
  const char* text = symbols->text;
  if (text == nullptr) return nullptr;
  ExprParser p(symbols, text);
  std::vector<NodePtr> items;
  std::size_t itemStart = 0;
  while (NodePtr tree = exprParseExpression(p)) {
    // The lexer's position after an item marks where its source text ends. It may already lie
    // beyond the comma and blanks that follow, which is why the slice is trimmed at its end.
    const std::size_t itemEnd = exprLexerPosition(p);
    if (itemRootType(gfExprResultKind(tree.get())) == 0) {
      exprFail(p, 14029);
      break;
    }
    std::string_view slice(text + itemStart, itemEnd - itemStart);
    while (slice.size() > 1 && isTrailing(slice.back())) slice.remove_suffix(1);
    NodePtr item = makeItemRoot(p, std::move(tree), slice);
    // A number item starts with NULL as its default value.
    if (auto* number = exprAs<NumberRoot>(item.get())) number->defaultValue = EXPR_NULL_NUMBER;
    items.push_back(std::move(item));
    itemStart = itemEnd;
    exprAcceptComma(p);
  }
  // An item that does not parse (a name not known yet) stops the loop
  // without an error of its own; the list must not quietly end there.
  if (!p.failed && !exprAccept(p, LEX_END)) exprFail(p, 14008);
  if (p.failed) {
    copyMessage(p, errorBuffer);
    return nullptr;
  }
  // A text without any item gives null with no message.
  if (items.empty()) return nullptr;
  const auto count = static_cast<uint16_t>(items.size());
  // The count is passed along because the item pointers are stored inside the list node itself.
  NodePtr node = exprNewNode(p, ROOT_LIST, count);
  auto* list = exprAs<ExprListRoot>(node.get());
  list->root.text = copyText(p, text);
  list->count = static_cast<int16_t>(count);
  // Each item passes from the vector to the list. No step after this can fail, so none of them is
  // left without an owner.
  for (uint16_t i = 0; i < count; ++i) list->items[i] = exprAs<CompiledExpr>(items[i].release());
  // The first item alone decides the class reported for the whole list.
  symbols->resultClass = resultClassOf(gfExprResultKind(&list->items[0]->head));
  node.release();
  return &list->root;
}

CompiledExpr* gfExprColumnRef(ExprSymbolTable* symbols, int16_t column) {
  ExprParser p(symbols, nullptr);
  NodePtr tree = exprMakeColumnRef(p, column, 0, 0);
  if (!tree) return nullptr;
  const char* name = symbols->entries[column].name;
  char number[16];
  // A column whose name is missing or does not begin with a letter is written by its number:
  // column 3 becomes #3.
  if (name == nullptr || !IsCharAlpha(name[0])) {
    std::snprintf(number, sizeof number, "#%d", column);
    name = number;
  }
  const int16_t kind = gfExprResultKind(tree.get());
  // Anything but a string or a number gets the datetime root, times included, unlike in
  // itemRootType.
  const uint16_t type = kind == EXPR_KIND_STRING ? ROOT_STRING : kind == EXPR_KIND_NUMBER ? ROOT_NUMBER : ROOT_DATETIME;
  NodePtr root = exprNewNode(p, type);
  auto* compiled = exprAs<CompiledExpr>(root.get());
  finishRoot(compiled, copyText(p, name), std::move(tree));
  root.release();
  return compiled;
}

CompiledExpr* gfExprConstant(ExprSymbolTable* symbols, uint16_t rootType) {
  const uint16_t type = rootType == ROOT_ANY ? uint16_t{ROOT_CONSTANT} : rootType;
  // A type that is not a root is refused before anything is allocated.
  if (!exprIsRootFamily(exprNodeFamily(type))) return nullptr;
  ExprParser p(symbols, nullptr);
  NodePtr root = exprNewNode(p, type);
  // A boolean constant is true, both as its cached value and as its default.
  if (auto* boolean = exprAs<BooleanRoot>(root.get())) boolean->cached = boolean->defaultValue = 1;
  auto* constant = exprAs<CompiledExpr>(root.get());
  if (symbols->text != nullptr) constant->text = copyText(p, symbols->text);
  const bool textual = type == ROOT_BOOLEAN || type == ROOT_STRING || type == ROOT_FORMAT ||
                       type == ROOT_POINTER || type == ROOT_LIST;
  // There is no tree to measure, so the class and the length follow from the root type alone.
  symbols->resultClass = textual ? RESULT_CLASS_OTHER : RESULT_CLASS_NUMBER;
  symbols->resultLength = textual ? 10 : 8;
  root.release();
  return constant;
}

SortKeyList* gfExprParseSortKeys(ExprSymbolTable* symbols, int endAllowed) {
  const char* text = symbols->text;
  if (text == nullptr) return nullptr;
  ExprParser p(symbols, text);
  std::vector<std::pair<NodePtr, uint8_t>> keys;
  std::size_t keyStart = 0;
  for (;;) {
    NodePtr tree = exprParseExpression(p);
    if (!tree) {
      // A missing tree means the end of the text or an item that does not parse. With endAllowed 0
      // it also discards the keys gathered so far, and the result is null.
      if (endAllowed == 0) keys.clear();
      break;
    }
    const std::size_t keyEnd = exprLexerPosition(p);
    // A kind that cannot be sorted ends the list without an error, and the keys before it are
    // kept.
    if (itemRootType(gfExprResultKind(tree.get())) == 0) break;
    std::string_view slice(text + keyStart, keyEnd - keyStart);
    while (!slice.empty() && isTrailing(slice.back())) slice.remove_suffix(1);
    // The slice can already contain a one-letter direction, which does not belong to the key's
    // text: "area d" becomes "area". The blank in front is required so that a name such as "id"
    // keeps its last letter.
    if (slice.size() >= 2 && slice[slice.size() - 2] == ' ' && std::strchr("aAdD", slice.back()) != nullptr)
      slice.remove_suffix(2);
    if (slice.empty()) break;
    NodePtr root = makeItemRoot(p, std::move(tree), slice);
    uint8_t descending = 0;
    if (TokenPtr word = exprNextToken(p, LEX_WORD)) {
      if (exprWordIs(word.get(), "d") || exprWordIs(word.get(), "descending")) {
        descending = 1;
      } else if (!exprWordIs(word.get(), "a") && !exprWordIs(word.get(), "ascending")) {
        // A word that is no direction goes back to the lexer, where it can begin the next key,
        // since the comma between keys is optional.
        exprPushBack(p, std::move(word), LEX_WORD);
      }
    }
    exprAcceptComma(p);
    keys.emplace_back(std::move(root), descending);
    keyStart = keyEnd;
  }
  if (keys.empty()) return nullptr;
  // The keys follow the list's header in the same block, so a single free releases them together.
  const std::size_t bytes = offsetof(SortKeyList, keys) + sizeof(SortKey) * keys.size();
  auto* list = static_cast<SortKeyList*>(shPoolAlloc(p.heap, static_cast<uint32_t>(bytes), p.tag));
  std::memset(list, 0, bytes);
  list->count = static_cast<int16_t>(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    list->keys[i].root = exprAs<CompiledExpr>(keys[i].first.release());
    list->keys[i].descending = keys[i].second;
  }
  return list;
}

void exprFreeSortKeys(PoolHeap* heap, SortKeyList* keys) {
  if (keys == nullptr) return;
  // The trees are separate allocations and have to go before the list that points to them. A key
  // without a root passes null.
  for (int16_t i = 0; i < keys->count; ++i)
    exprFreeTree(heap, keys->keys[i].root != nullptr ? &keys->keys[i].root->head : nullptr);
  shPoolFree(heap, keys);
}

CompiledExpr* gfExprCompileSilently(ReportObject* report, const char* text, uint16_t rootType, char* message) {
  // The symbol table is built on first use and kept in the report for later compiles.
  if (report->symbols == nullptr) gfExprBuildSymbols(report);
  ExprSymbolTable* symbols = report->symbols;
  // The table keeps pointing at the caller's text after the return, so this field must be set
  // again before every compile.
  symbols->text = text;
  // Only integer and format roots read a leading default here; for the other types a tab is simply
  // part of the expression text.
  const int defaultForm = rootType == ROOT_INTEGER || rootType == ROOT_FORMAT ? 1 : 0;
  return gfExprCompileText(symbols, rootType, defaultForm, message);
}

CompiledExpr* gfExprCompile(ReportObject* report, const char* text, uint16_t rootType) {
  char message[EXPR_MESSAGE_SIZE];
  CompiledExpr* root = gfExprCompileSilently(report, text, rootType, message);
  // The buffer has no initial value of its own; this test relies on the compile clearing it first.
  // A null root with an empty message stays silent.
  if (root == nullptr && message[0] != '\0') gfExprShowError(report, message);
  return root;
}

void gfExprShowError(ReportObject* report, const char* message) {
  // Reports that are dropdown children, are nested without a window or have message boxes switched
  // off drop the message here, so a caller that needs the text should use gfExprCompileSilently.
  if (!showsMessageBoxes(report)) return;
  const char* caption = report->messageTitle != nullptr ? report->messageTitle : "Gridform";
  MessageBox(report->window, message, caption, MB_TASKMODAL | MB_ICONEXCLAMATION | MB_OK);
}
