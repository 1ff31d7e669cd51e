// Lists and tables of driver results in a block.
#include "data/dbi/dbi_results.h"

#include "platform/kernel/ansi_text.h"
#include "runtime/containers/hash_table.h"
#include "runtime/containers/list.h"
#include "runtime/text/text_helpers.h"

namespace {

// Keeps a block's string list and frees or searches the results that commands leave in its pointer
// argument. List results share one routine that is told how many text pointers each entry begins
// with; hash results have their own, since their remark lies further inside the entry. Texts and
// entries are freed through the heap recorded in the list or table, not the block's.
void freeText(PoolHeap* heap, char* text) {
  if (text != nullptr) shPoolFree(heap, text);
}

// Frees every entry of the list in the pointer argument after freeing the
// first `texts` text pointers at its start, then the list.
void freeListWithTexts(DbiBlock* block, int texts) {
  auto* list = static_cast<ShList*>(block->pointer);
  if (list == nullptr) return;
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
    // Reads the entry as an array of text pointers, which holds only while the texts are its first
    // members: a count of 2 frees name and owner.
    auto** fields = static_cast<char**>(item);
    for (int i = 0; i < texts; ++i) freeText(list->heap, fields[i]);
    shPoolFree(list->heap, item);
  }
  shListDestroy(list);
}

}  // namespace

void dbiStringListAppend(DbiBlock* block, const char* text) {
  if (block->stringList == nullptr) block->stringList = shListCreate(block->heap, block->ownerTag);
  shListAppend(block->stringList, shStrDup(block->heap, text, block->ownerTag));
}

void dbiFreeStringList(DbiBlock* block) {
  if (block->stringList == nullptr) return;
  shListDestroyWithItems(block->stringList);
  // Lets the next dbiStringListAppend start a new list.
  block->stringList = nullptr;
}

void dbiFreeHashResult(DbiBlock* block) {
  auto* table = static_cast<HashTable*>(block->pointer);
  if (table == nullptr) return;
  for (void* item = shHashFirst(table); item != nullptr; item = shHashNext(table)) {
    auto* entry = static_cast<DbiHashResultEntry*>(item);
    freeText(table->heap, entry->name);
    freeText(table->heap, entry->owner);
    freeText(table->heap, entry->remark);
    shPoolFree(table->heap, entry);
  }
  shHashDestroy(table);
}

void dbiFreeListResult(DbiBlock* block) { freeListWithTexts(block, 2); }

void dbiFindListResult(DbiBlock* block) {
  // Cleared first, so a null list, a null table argument and a failed search all give 0.
  block->result = 0;
  auto* list = static_cast<ShList*>(block->pointer);
  if (list == nullptr || block->tableArgument == nullptr) return;
  for (void* item = shListFirst(list); item != nullptr; item = shListNext(list)) {
    auto* entry = static_cast<DbiListResultEntry*>(item);
    if (entry->name != nullptr && lstrcmpi(entry->name, block->tableArgument) == 0) {
      // The result points into the list, so it lasts only until the list is freed.
      block->result = reinterpret_cast<intptr_t>(entry);
      return;
    }
  }
}

void dbiFreeScanTables(DbiBlock* block) { freeListWithTexts(block, 0); }

void dbiFreeSingleTextList(DbiBlock* block) { freeListWithTexts(block, 1); }

void dbiFreeTripleTextList(DbiBlock* block) { freeListWithTexts(block, 3); }
