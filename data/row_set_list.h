// The control's RowSetList: its own rows and the foreign row sets whose rows
// it holds, each with a change version that every store and edit of one of
// its rows raises. The change-blob code saves, loads and compares the lists.
#pragma once

#include <cstdint>

struct ReportObject;

struct RowSetEntry {
  // Identity of the control owning the row set: for entry 0 this control's
  // own id, generated once and kept while the control lives; 0 marks a free
  // entry.
  uint32_t id;
  int32_t currentVersion;  // raised whenever a value of one of its rows changes
  int32_t savedVersion;    // the current version as of the last save
};

struct RowSetList {
  int32_t count;
  RowSetEntry entries[];
};

// Replaces the control's list (freeing the old one) by a fresh one: one
// entry, the control itself, versions 0. The control keeps the id of its old
// list's entry 0; a control without a list gets a new id. Returns the new list, which lives in
// the control's pool under its allocation tag.
RowSetList* gfRowSetListFresh(ReportObject* report);

// A new row-set id: never 0, distinct from every other id this process made,
// and randomly based so that controls of different processes differ.
uint32_t gfRowSetNewId();

// The list of `count` entries (the caller fills them) that replaces the
// control's list, the old one freed.
RowSetList* gfRowSetListReplace(ReportObject* report, int32_t count);

// Raises the current version of entry `index` of the control's list, when the
// control has a list holding that entry.
void gfRowSetNoteChange(ReportObject* report, int32_t index);
