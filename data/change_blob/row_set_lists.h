// Writing and reading a control's RowSetList as an image: in a data blob
// (each value most significant byte first) or in a stream such as the report
// file's "RSM" (each value in little-endian order). Loading matches the
// incoming entries with the control's own and answers the map from incoming
// to local entry numbers that the change-blob reader translates rows with.
#pragma once

#include <cstdint>
#include <vector>

#include "data/row_set_list.h"

struct ReportObject;

// Modes of SAVEROWSETLISTS and LOADROWSETLISTS.
constexpr int16_t ROWSET_SAVE_BLOB = 4;
constexpr int16_t ROWSET_SAVE_STREAM = 5;
constexpr int16_t ROWSET_LOAD_BLOB = 14;
constexpr int16_t ROWSET_LOAD_STREAM = 15;

// Most incoming entries a load accepts, and the list length past which a
// load no longer appends entries.
constexpr int32_t ROWSET_MAX_INCOMING = 2;

// Writes the control's list (made fresh first when it has none) into `sink`:
// an SH_MI_DATA_BLOB in mode 4, an IStream in mode 5. Entry 0 is written with
// its saved version equal to its current one, and every saved version then
// becomes the current one. 1 when every value was written; 0 for another
// mode, for a blob that ran out of memory or a stream write that failed.
extern "C" int SAVEROWSETLISTS(ReportObject* report, void* sink, int16_t mode);

// Reads a list image from `source` (an SH_MI_DATA_BLOB_ITER in mode 14, an
// IStream in mode 15) and merges it into the control's list; *map receives a
// new zero-filled piece of the control's pool (under its allocation tag)
// mapping each incoming entry to its local entry. 1 on success; -2 when
// refused (more than two incoming entries, unsaved local changes, no room
// for a new entry, or an image cut short); 0 for another mode. On any answer
// but 1 the control's list is left as it was and *map is null.
extern "C" int LOADROWSETLISTS(ReportObject* report, void* source, int32_t** map, int16_t mode, int16_t hookValue);

// The outcome of merging an image without touching the control: the list the
// control would have and the map. Used by readers that must check a whole
// image before changing anything.
struct RowSetLoadPlan {
  std::vector<RowSetEntry> entries;
  std::vector<int32_t> map;
};

// Reads and merges as LOADROWSETLISTS does, into `plan` only. 1, -2 or 0.
int rowSetPlanLoad(ReportObject* report, void* source, int16_t mode, int16_t hookValue, RowSetLoadPlan* plan);

// Makes `plan` the control's list and hands out its map as a new pool piece.
void rowSetCommitLoad(ReportObject* report, const RowSetLoadPlan& plan, int32_t** map);

// Called for every incoming entry that matched a local entry; answers 0 (any
// other answer refuses the load).
int rowSetMatchHook(ReportObject* report, int32_t incoming, int32_t local, int16_t hookValue);
