// Column words in value texts, scanned the way expressions are read: words
// of letters, digits, "_", "#" and "$" (a "." between two of them continues
// the word), quoted texts skipped whole.
#include "model/util/column_word_renaming.h"

#include <cstring>
#include <unordered_set>

#include "expr/tree/expr_tree.h"
#include "model/records/report_object.h"
#include "model/syntax/compile_context.h"
#include "model/util/report_values.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

bool isLetterOrDigit(char c) { return IsCharAlphaNumeric(c) != 0; }
bool isWordChar(char c) { return isLetterOrDigit(c) || c == '_' || c == '#' || c == '$'; }

// The end of the word that starts at `at`.
std::size_t wordEnd(const std::string& text, std::size_t at) {
  while (at < text.size() &&
         (isWordChar(text[at]) || (text[at] == '.' && at + 1 < text.size() && isLetterOrDigit(text[at + 1])))) {
    ++at;
  }
  return at;
}

// The end of the quoted text that starts at `at` (past its closing quote);
// a "~" escapes the character after it.
std::size_t quotedEnd(const std::string& text, std::size_t at) {
  const char quote = text[at++];
  while (at < text.size() && text[at] != quote) at += text[at] == '~' ? 2 : 1;
  return at < text.size() ? at + 1 : text.size();
}

bool callFollows(const std::string& text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
  return at < text.size() && text[at] == '(';
}

// The new name of `word` (its part before any ".original"), or null.
const ColumnRename* renameOf(const std::string& word, const std::vector<ColumnRename>& renames) {
  for (const ColumnRename& rename : renames) {
    if (lstrcmpi(word.c_str(), rename.from.c_str()) == 0) return &rename;
  }
  return nullptr;
}

struct Renaming {
  ReportObject* report;
  const std::vector<ColumnRename>* renames;
  std::unordered_set<const CompiledExpr*> done;
};

// True when `value` was read in the default-and-expression form, whose text
// before the first TAB is a constant.
bool hasDefaultPart(const CompiledExpr* value) {
  const uint16_t type = value->head.type;
  return type != ROOT_ANY && type != ROOT_NUMBER && type != ROOT_LIST && std::strchr(value->text, '\t') != nullptr;
}

// Renames the words of a value's expression; a constant's text names no
// column (a list keeps its trees in its items).
void renameText(Renaming& renaming, CompiledExpr* value) {
  if (value == nullptr || value->text == nullptr) return;
  if (value->tree == nullptr && exprRootAs<ExprListRoot>(value) == nullptr) return;
  if (!renaming.done.insert(value).second) return;
  const std::string text = value->text;
  const std::size_t expression = hasDefaultPart(value) ? text.find('\t') + 1 : 0;
  const std::string renamed =
      text.substr(0, expression) + gfModelRenameColumnWords(text.substr(expression), *renaming.renames);
  if (renamed == text) return;
  ReportObject* report = renaming.report;
  char* copy = shStrDup(report->heap, renamed.c_str(), report->allocTag);
  if (copy == nullptr) return;
  shPoolFree(report->heap, value->text);
  value->text = copy;
}

void renameValue(CompiledExpr** slot, void* data) {
  auto& renaming = *static_cast<Renaming*>(data);
  CompiledExpr* value = *slot;
  if (value == nullptr || (value->flags & EXPR_FLAG_UNRESOLVED) != 0) return;
  renameText(renaming, value);
  if (auto* list = exprRootAs<ExprListRoot>(value)) {
    for (int16_t index = 0; index < list->count; ++index) renameText(renaming, list->items[index]);
  }
}

}  // namespace

std::string gfModelRenameColumnWords(const std::string& text, const std::vector<ColumnRename>& renames) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    std::size_t end = at + 1;
    if (c == '"' || c == '\'') {
      end = quotedEnd(text, at);
    } else if (isWordChar(c)) {
      end = wordEnd(text, at);
      const std::string word = text.substr(at, end - at);
      const std::size_t dot = word.find('.');
      const std::string base = word.substr(0, dot);
      const bool plain = dot == std::string::npos || lstrcmpi(word.c_str() + dot, ".original") == 0;
      const ColumnRename* rename = IsCharAlpha(c) && plain && !callFollows(text, end) ? renameOf(base, renames) : nullptr;
      if (rename != nullptr) {
        out += rename->to;
        if (dot != std::string::npos) out += word.substr(dot);
        at = end;
        continue;
      }
    }
    out.append(text, at, end - at);
    at = end;
  }
  return out;
}

void gfModelRenameColumnsInValues(ReportObject* report, const std::vector<ColumnRename>& renames) {
  std::vector<ColumnRename> changed;
  for (const ColumnRename& rename : renames) {
    if (lstrcmpi(rename.from.c_str(), rename.to.c_str()) != 0) changed.push_back(rename);
  }
  if (changed.empty()) return;
  Renaming renaming{report, &changed, {}};
  gfModelForEachReportValue(report, renameValue, &renaming);
}
