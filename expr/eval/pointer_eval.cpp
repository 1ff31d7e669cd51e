// Pointer attributes: the pointer name of the root found in the control's
// cursor list, else loaded as a stock cursor or, where the untrusted-content
// policy allows the file, as a cursor file, and added to the list.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "expr/eval/attribute_eval.h"
#include "expr/eval/eval_support.h"
#include "platform/kernel/ansi_text.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/input/input.h"
#include "platform/user/windows/window.h"
#include "render/cursor_cache.h"
#include "runtime/images/cursor_file.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

struct StockPointer {
  const char* name;
  LPCSTR cursor;
};

// Sorted by name, as the binary search compares them.
const StockPointer STOCK_POINTERS[] = {
    {"ARROW!", IDC_ARROW},       {"BEAM!", IDC_IBEAM},         {"CROSS!", IDC_CROSS},
    {"HOURGLASS!", IDC_WAIT},    {"IBEAM!", IDC_IBEAM},        {"ICON!", IDC_ICON},
    {"SIZE!", IDC_SIZE},         {"SIZENESW!", IDC_SIZENESW},  {"SIZENS!", IDC_SIZENS},
    {"SIZENWSE!", IDC_SIZENWSE}, {"SIZEWE!", IDC_SIZEWE},      {"UPARROW!", IDC_UPARROW},
};

const StockPointer* stockPointer(const char* name) {
  auto found = std::lower_bound(std::begin(STOCK_POINTERS), std::end(STOCK_POINTERS), name,
                                [](const StockPointer& entry, const char* key) { return lstrcmpi(entry.name, key) < 0; });
  return found != std::end(STOCK_POINTERS) && lstrcmpi(found->name, name) == 0 ? found : nullptr;
}

HCURSOR classCursor(const ReportObject* report) {
  return static_cast<HCURSOR>(GetClassWord(report->window, GCW_HCURSOR));
}

// A cursor file named by a report: read only where the policy allows.
HCURSOR loadCursorFile(const ReportObject* report, const char* name) {
  return untrustedFileAllowed(name) ? shLoadCursorFile(nullptr, 0, report->window, name, FALSE, nullptr) : 0;
}

// The entry's cursor, loading its file again when it was released or its
// load failed; the class cursor when there is still none.
HCURSOR entryCursor(const ReportObject* report, CursorCacheEntry* entry) {
  if (entry->cursor == 0) entry->cursor = loadCursorFile(report, entry->name);
  return entry->cursor != 0 ? entry->cursor : classCursor(report);
}

CursorCacheEntry* findEntry(const ReportObject* report, const char* name) {
  for (CursorCacheEntry* entry = report->cursorCache; entry != nullptr; entry = entry->next) {
    if (lstrcmp(entry->name, name) == 0) return entry;
  }
  return nullptr;
}

// A new entry at the end of the control's list.
CursorCacheEntry* appendEntry(ReportObject* report, const char* name, HCURSOR cursor, int16_t stock) {
  auto* entry = static_cast<CursorCacheEntry*>(shPoolAlloc(report->heap, sizeof(CursorCacheEntry), report->allocTag));
  *entry = CursorCacheEntry{nullptr, 1, shStrDup(report->heap, name, report->allocTag), cursor, stock};
  CursorCacheEntry** link = &report->cursorCache;
  while (*link != nullptr) link = &(*link)->next;
  *link = entry;
  return entry;
}

}  // namespace

HCURSOR gfEvalPointer(ReportObject* report, CompiledExpr* root) {
  auto* pointer = exprRootAs<PointerRoot>(root);
  if (pointer == nullptr) return classCursor(report);
  if (root->reevaluate == 0 && pointer->cursor != nullptr) return entryCursor(report, pointer->cursor);
  shPoolFree(report->heap, pointer->cached);
  pointer->cached = nullptr;
  EvalContext ctx{report, report->evalRow, report->table};
  HeldString value(&ctx, gfEvalStringNode(root->tree, &ctx));
  const char* name = value.isNull() ? pointer->defaultText : value.text();
  if (root->tree == nullptr) root->reevaluate = 0;
  if (name == nullptr) return classCursor(report);
  if (CursorCacheEntry* entry = findEntry(report, name)) {
    ++entry->useCount;
    pointer->cursor = entry;
    return entryCursor(report, entry);
  }
  const StockPointer* stock = stockPointer(name);
  HCURSOR cursor = stock != nullptr ? LoadCursor(0, stock->cursor) : loadCursorFile(report, name);
  if (cursor == 0) return classCursor(report);
  pointer->cursor = appendEntry(report, name, cursor, stock != nullptr ? 1 : 0);
  return cursor;
}
