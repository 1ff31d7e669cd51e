// Saving and loading the row-set list image in blob and stream modes.
#include "data/change_blob/row_set_lists.h"

#include <cstring>

#include "data/row_set_list.h"
#include "model/records/report_object.h"
#include "platform/ole/ole_interfaces.h"
#include "runtime/blob/data_blob.h"
#include "runtime/memory/pool_heap.h"

namespace {

// Moves one 32-bit value into the sink: true when it was written.
bool rowSetWriteLong(void* sink, int16_t mode, uint32_t value) {
  if (mode == ROWSET_SAVE_BLOB) {
    auto* blob = static_cast<SH_MI_DATA_BLOB*>(sink);
    blob->ADDULONG(value);
    return !blob->shBlobOutOfMemory();
  }
  // The stream form is least significant byte first whatever the host's byte order: 258 goes out
  // as 2, 1, 0, 0.
  uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                      static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  ULONG written = 0;
  HRESULT result = static_cast<IStream*>(sink)->Write(bytes, 4, &written);
  // A short write counts as a failure even when the stream answers S_OK.
  return result == S_OK && written == 4;
}

// Takes one 32-bit value from the source: true when four bytes were there.
bool rowSetReadLong(void* source, int16_t mode, uint32_t* value) {
  if (mode == ROWSET_LOAD_BLOB) return static_cast<SH_MI_DATA_BLOB_ITER*>(source)->GETULONG(value) == SHMI_OK;
  uint8_t bytes[4];
  ULONG got = 0;
  if (static_cast<IStream*>(source)->Read(bytes, 4, &got) != S_OK || got != 4) return false;
  *value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return true;
}

// Id 0 marks an entry as free; rowSetPlanLoad fills such entries with incoming ones.
RowSetEntry freeEntry() { return RowSetEntry{0, 0, 0}; }

}  // namespace

// Called for an incoming entry whose id the control already holds; a nonzero answer would make
// rowSetPlanLoad refuse the load with -2.
int rowSetMatchHook(ReportObject*, int32_t, int32_t, int16_t) { return 0; }

// Writes the count, then id, current version and saved version for each entry, so two entries take
// 28 bytes in a stream. Answers 1, or 0 for an unknown mode or a failed write; after a failure the
// sink may hold part of an image.
int SAVEROWSETLISTS(ReportObject* report, void* sink, int16_t mode) {
  RowSetList* list = report->rowSetList != nullptr ? report->rowSetList : gfRowSetListFresh(report);
  bool written = mode == ROWSET_SAVE_BLOB || mode == ROWSET_SAVE_STREAM;
  if (written) written = rowSetWriteLong(sink, mode, static_cast<uint32_t>(list->count));
  for (int32_t i = 0; written && i < list->count; ++i) {
    const RowSetEntry& entry = list->entries[i];
    // Entry 0 always goes out with its saved version equal to its current.
    int32_t saved = i == 0 ? entry.currentVersion : entry.savedVersion;
    written = rowSetWriteLong(sink, mode, entry.id) &&
              rowSetWriteLong(sink, mode, static_cast<uint32_t>(entry.currentVersion)) &&
              rowSetWriteLong(sink, mode, static_cast<uint32_t>(saved));
  }
  // The versions count as saved only when the whole image went out.
  if (written) {
    // rowSetPlanLoad refuses entries whose two versions differ, so this step lets a later load
    // through. An entry 1 with versions 7 and 5 goes out as 7 and 5, and is then held as 7 and 7.
    for (int32_t i = 0; i < list->count; ++i) list->entries[i].savedVersion = list->entries[i].currentVersion;
  }
  return written ? 1 : 0;
}

// Works out the merged list and the index map in the plan alone, leaving the control's list
// untouched. Answers 1 when the plan is complete, 0 for an unknown mode, -2 when the image is
// refused.
int rowSetPlanLoad(ReportObject* report, void* source, int16_t mode, int16_t hookValue, RowSetLoadPlan* plan) {
  if (mode != ROWSET_LOAD_BLOB && mode != ROWSET_LOAD_STREAM) return 0;
  uint32_t rawCount = 0;
  if (!rowSetReadLong(source, mode, &rawCount)) return -2;
  // The count is checked before anything is sized by it.
  auto count = static_cast<int32_t>(rawCount);
  // A count above the signed range turns negative in the cast and is refused here too.
  if (count < 0 || count > ROWSET_MAX_INCOMING) return -2;

  std::vector<RowSetEntry>& entries = plan->entries;
  entries.clear();
  const RowSetList* list = report->rowSetList;
  if (list == nullptr) {
    // One entry more than the image has: entry 0 takes a new id of its own, and the free ones have
    // room for every incoming entry.
    entries.assign(static_cast<std::size_t>(count) + 1, freeEntry());
    entries[0].id = gfRowSetNewId();
  } else {
    for (int32_t i = 0; i < list->count; ++i) entries.push_back(list->entries[i]);
    while (static_cast<int32_t>(entries.size()) < count) entries.push_back(freeEntry());
  }
  for (int32_t i = 0; i < count; ++i) {
    // Unsaved changes among the first count entries block the load; padding entries pass because
    // both their versions are 0.
    if (entries[i].currentVersion != entries[i].savedVersion) return -2;
  }

  plan->map.assign(static_cast<std::size_t>(count), 0);
  for (int32_t i = 0; i < count; ++i) {
    uint32_t id = 0;
    uint32_t current = 0;
    uint32_t saved = 0;
    if (!rowSetReadLong(source, mode, &id)) return -2;
    int32_t match = -1;
    int32_t firstFree = -1;
    for (int32_t j = 0; j < static_cast<int32_t>(entries.size()); ++j) {
      // Id 0 never matches, as it would otherwise hit a free entry. Entries placed earlier in this
      // loop are searched too, so a repeated id maps to the same place.
      if (entries[j].id == id && id != 0) {
        match = j;
        break;
      }
      if (entries[j].id == 0 && firstFree < 0) firstFree = j;
    }
    if (!rowSetReadLong(source, mode, &current) || !rowSetReadLong(source, mode, &saved)) return -2;
    RowSetEntry incoming{id, static_cast<int32_t>(current), static_cast<int32_t>(saved)};
    if (match >= 0) {
      // The control's entry keeps its own versions; the incoming ones are read but dropped.
      plan->map[i] = match;
      if (rowSetMatchHook(report, i, match, hookValue) != 0) return -2;
    } else if (firstFree >= 0) {
      entries[firstFree] = incoming;
      plan->map[i] = firstFree;
    } else if (entries.size() >= 2) {
      return -2;
    } else {
      entries.push_back(incoming);
      plan->map[i] = static_cast<int32_t>(entries.size()) - 1;
    }
  }
  return 1;
}

void rowSetCommitLoad(ReportObject* report, const RowSetLoadPlan& plan, int32_t** map) {
  auto count = static_cast<int32_t>(plan.entries.size());
  RowSetList* list = gfRowSetListReplace(report, count);
  for (int32_t i = 0; i < count; ++i) {
    list->entries[i].id = plan.entries[i].id;
    list->entries[i].currentVersion = plan.entries[i].currentVersion;
    list->entries[i].savedVersion = plan.entries[i].savedVersion;
  }
  if (map == nullptr) return;
  // An empty map still asks for one element, so the allocation size is never zero.
  uint32_t bytes = static_cast<uint32_t>(sizeof(int32_t) * (plan.map.empty() ? 1 : plan.map.size()));
  auto* out = static_cast<int32_t*>(shPoolAlloc(report->heap, bytes, report->allocTag));
  std::memset(out, 0, bytes);
  // The map is indexed by the entry's position in the image and gives its position in the
  // control's list.
  for (std::size_t i = 0; i < plan.map.size(); ++i) out[i] = plan.map[i];
  *map = out;
}

int LOADROWSETLISTS(ReportObject* report, void* source, int32_t** map, int16_t mode, int16_t hookValue) {
  if (map != nullptr) *map = nullptr;
  RowSetLoadPlan plan;
  int result = rowSetPlanLoad(report, source, mode, hookValue, &plan);
  // The list is replaced only after the whole image has been read and accepted, so a refused load
  // leaves it as it was and *map null.
  if (result == 1) rowSetCommitLoad(report, plan, map);
  return result;
}
