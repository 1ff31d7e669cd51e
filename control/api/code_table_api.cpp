// Code-table entries read, set and cleared, with the two indexes kept.
#include "control/api/code_table_api.h"

#include <cstring>

#include "composite/code_table.h"
#include "composite/code_table_store.h"
#include "control/api/api_codes.h"
#include "control/api/api_lookup.h"
#include "control/api/column_attrs.h"
#include "control/edit/edit_lists.h"
#include "control/edit/edit_slot.h"
#include "control/window/catch_frames.h"
#include "model/records/object_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "platform/user/controls/controls.h"
#include "platform/user/messages/messages.h"
#include "runtime/containers/hash_table.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Reads, sets and clears the entries of one column's code table, starting from a window handle.
// The public calls resolve the handle through ApiCall, check the arguments and the column number,
// and only then touch the table. A table carries two hash indexes over the same entry objects, one
// keyed by display text and one by data text. Setting an entry therefore follows a fixed order:
// old keys leave the indexes, texts are freed, new texts are stored, the entry is indexed again,
// and last the drop-down list and the screen follow.
constexpr uint16_t kFirstIndexBuckets = 17;
// The two sizing rules meet at this count: 467 entries ask for 467 + 117 = 584 buckets, 468 ask
// for 468 + 117 = 585.
constexpr uint16_t kLargeTable = 467;
constexpr uint16_t kSmallTableSlack = 117;

// The entry's text: display text, and a tab and the data text when set.
void entryText(const CodeTableEntry* entry, char* text) {
  // At most 255 characters are copied, as the last byte holds the terminator.
  lstrcpyn(text, entry->display != nullptr ? entry->display : "", GF_API_CODE_TEXT_SIZE);
  if (entry->data == nullptr) return;
  const size_t used = std::strlen(text);
  // The tab needs a byte besides the terminator. With 255 characters used there is no room and the
  // data text is dropped; with 254 the tab fits but no data character does.
  if (used + 1 >= static_cast<size_t>(GF_API_CODE_TEXT_SIZE)) return;
  text[used] = '\t';
  lstrcpyn(text + used + 1, entry->data, static_cast<int>(GF_API_CODE_TEXT_SIZE - used - 1));
}

const CodeTableEntry* entryAt(const TableRecord* table, int16_t column, int16_t entry) {
  const CodeTable* codes = table->columns[column].codeTable;
  // Entry numbers start at 1 and the array at 0. Only the upper end is checked here, so callers
  // must refuse numbers below 1 first.
  if (codes == nullptr || entry > codes->count) return nullptr;
  return codes->entries[entry - 1];
}

// Removes exactly `entry` from `index`, among the nodes that share its key.
void unindex(HashTable* index, const CodeTableEntry* entry, const char* key) {
  // The key text must still be allocated and unchanged, so this runs before the entry's texts are
  // freed.
  if (index == nullptr || key == nullptr) return;
  for (void* item = shHashLookup(index, key); item != nullptr; item = shHashLookupNext(index, key)) {
    // Several entries may have equal texts, so the match is by address; removing the first node
    // with the key could drop another entry.
    if (item == entry) {
      shHashRemoveCurrent(index);
      return;
    }
  }
}

void destroyIndexes(CodeTable* codes) {
  if (codes->displayIndex != nullptr) shHashDestroy(codes->displayIndex);
  if (codes->dataIndex != nullptr) shHashDestroy(codes->dataIndex);
  // The pointers are cleared so that a later check sees missing indexes rather than destroyed
  // ones.
  codes->displayIndex = codes->dataIndex = nullptr;
}

void insert(CodeTable* codes, CodeTableEntry* entry) {
  // An entry without one of the texts is left out of that index, which has no key for it.
  if (entry->display != nullptr) shHashInsert(codes->displayIndex, entry);
  if (entry->data != nullptr) shHashInsert(codes->dataIndex, entry);
}

void createIndexes(ReportObject* report, CodeTable* codes, uint16_t buckets) {
  codes->displayIndex = shHashCreate(buckets, gfCodeKeyDisplay, 1, 0, report->heap, report->allocTag);
  codes->dataIndex = shHashCreate(buckets, gfCodeKeyData, 1, 0, report->heap, report->allocTag);
}

// Brings both indexes up to date after entry `slot` was set: made with 17
// buckets when missing; rebuilt at a size for the count when the entry
// array moved or the display index has fewer buckets than entries; else
// the entry is inserted.
void reindex(ReportObject* report, CodeTable* codes, int32_t slot, bool moved) {
  CodeTableEntry* entry = codes->entries[slot];
  // Both indexes are made together, so if either is missing the other is dropped first.
  if (codes->displayIndex == nullptr || codes->dataIndex == nullptr) {
    destroyIndexes(codes);
    createIndexes(report, codes, kFirstIndexBuckets);
    insert(codes, entry);
    return;
  }
  // For example, a table still on 17 buckets is rebuilt when its count reaches 18, with 18 + 117 =
  // 135 passed to gfCtlHashPrime.
  if (moved || codes->displayIndex->bucketCount < codes->count) {
    destroyIndexes(codes);
    const uint32_t count = codes->count;
    createIndexes(report, codes, gfCtlHashPrime(count > kLargeTable ? count + count / 4 : count + kSmallTableSlack));
    // The loop also covers the entry just set, so it must not be inserted separately.
    for (uint16_t each = 0; each < codes->count; ++each) insert(codes, codes->entries[each]);
    return;
  }
  insert(codes, entry);
}

// The column's drop-down list, when its edit slot has one.
HWND dropDownList(ReportObject* report, const TableColumn& column) {
  const EditSlot* slot = column.object != nullptr ? gfEditSlotOf(report, column.object) : nullptr;
  return slot != nullptr && gfEditStyleCode(slot->styleFlags) == EDITSTYLE_DDLB ? slot->dropDown : 0;
}

}  // namespace

int16_t gfApiGetCodeTableEntry(HWND window, int16_t column, char* buffer, int16_t length, int16_t entry) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  if (length < 1 || length > GF_API_CODE_TEXT_SIZE || entry < 1 || buffer == nullptr) return GF_API_BAD_ARGUMENT;
  const TableRecord* table = call.table();
  if (table == nullptr || column < 1 || column >= table->slotCount) return GF_API_BAD_COLUMN;
  // Emptied before the search, so a missing entry gives an empty text and result 0. The error
  // returns above leave the buffer as it was.
  buffer[0] = '\0';
  if (const CodeTableEntry* found = entryAt(table, column, entry)) {
    char text[GF_API_CODE_TEXT_SIZE] = "";
    entryText(found, text);
    lstrcpyn(buffer, text, length);
  }
  return 0;
}

int16_t gfApiGetCodeTableEntryLength(HWND window, int16_t column, int16_t entry) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  if (entry < 1) return GF_API_BAD_ARGUMENT;
  const TableRecord* table = call.table();
  if (table == nullptr || column < 1 || column >= table->slotCount) return GF_API_BAD_COLUMN;
  const CodeTableEntry* found = entryAt(table, column, entry);
  if (found == nullptr) return 0;
  // Counts the stored texts in full, without the cut to 256 bytes made when reading: "Yes" with
  // data "Y" gives 3 + 1 + 1 = 5.
  size_t length = found->display != nullptr ? std::strlen(found->display) : 0;
  if (found->data != nullptr) length += 1 + std::strlen(found->data);
  return static_cast<int16_t>(length);
}

int16_t gfApiSetCodeTableEntry(HWND window, int16_t column, const char* text, int16_t entry) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  if (text == nullptr || entry < 1 || call.nested()) return GF_API_BAD_ARGUMENT;
  ReportObject* report = call.report();
  TableRecord* table = call.table();
  if (report->processing == PROCESSING_CROSSTAB) return GF_API_BAD_COLUMN;
  if (table == nullptr || column < 1 || column >= table->slotCount) return GF_API_BAD_COLUMN;
  TableColumn& entryColumn = table->columns[column];
  CodeTable* codes = entryColumn.codeTable;
  const bool replaces = codes != nullptr && entry - 1 < codes->count;
  // In a table of 3 entries, entry 2 replaces slot 1, while entry 9 is appended at slot 3.
  const int32_t slot = codes == nullptr || replaces ? entry - 1 : codes->count;
  if (replaces) {
    CodeTableEntry* old = codes->entries[slot];
    // Both index removals read the old texts, so they come before the frees.
    unindex(codes->displayIndex, old, old->display);
    unindex(codes->dataIndex, old, old->data);
    shPoolFree(report->heap, old->display);
    shPoolFree(report->heap, old->data);
    old->display = old->data = nullptr;
  }
  const char* tab = std::strchr(text, '\t');
  // "Yes" + tab + "Y" gives display "Yes" and data "Y". Further tabs stay in the data text.
  const size_t displayLength = tab != nullptr ? static_cast<size_t>(tab - text) : std::strlen(text);
  char* display = static_cast<char*>(shPoolAlloc(report->heap, static_cast<uint32_t>(displayLength + 1), report->allocTag));
  std::memcpy(display, text, displayLength);
  display[displayLength] = '\0';
  // Remembered to tell afterwards whether storing moved the entry array, which makes reindex
  // rebuild.
  CodeTableEntry** before = codes != nullptr ? codes->entries : nullptr;
  codes = codeTableStore(report, codes, slot, display, CODE_DISPLAY);
  codes = codeTableStore(report, codes, slot, tab != nullptr ? tab + 1 : text, CODE_DATA);
  // The display text was a terminated scratch copy of the part before the tab, and it is released
  // once stored.
  shPoolFree(report->heap, display);
  entryColumn.codeTable = codes;
  reindex(report, codes, slot, before != nullptr && before != codes->entries);
  // The list gets position 0 after a replacement and the new entry's slot after an append.
  if (HWND list = dropDownList(report, entryColumn)) gfEditFillList(report, codes, list, replaces ? 0 : slot);
  gfApiRepaintColumn(ApiRecords{report, table}, column, 1);
  return 0;
}

int16_t gfApiClearCodeTable(HWND window, int16_t column) {
  ApiCall call(window);
  if (call.status() != 0) return call.status();
  ReportObject* report = call.report();
  if (call.nested() || report->processing == PROCESSING_CROSSTAB) return GF_API_BAD_ARGUMENT;
  TableRecord* table = call.table();
  if (table == nullptr || column < 1 || column >= table->slotCount) return GF_API_BAD_COLUMN;
  TableColumn& entry = table->columns[column];
  if (entry.codeTable == nullptr) return GF_API_BAD_COLUMN;
  const bool caught = gfCtlRunCaught(gfCtlCatchBuffer(report), [&] {
    gfCodeTableFree(report, entry.codeTable);
    // Cleared straight after the free, so an error in the list or repaint step does not leave the
    // column pointing at a freed table. GF_API_BAD_ROW can thus be returned with the table already
    // gone.
    entry.codeTable = nullptr;
    if (HWND list = dropDownList(report, entry)) SendMessage(list, LB_RESETCONTENT, 0, 0);
    gfApiRepaintColumn(ApiRecords{report, table}, column, 1);
  });
  return caught ? 0 : GF_API_BAD_ROW;
}
