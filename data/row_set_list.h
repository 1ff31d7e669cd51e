// The control's RowSetList: its own rows and the foreign row sets whose rows
// it holds, each with a change version that every store and edit of one of
// its rows raises. The change-blob code saves, loads and compares the lists.
#pragma once

#include <cstdint>

struct ReportObject;

struct RowSetEntry {
  // Identity of the control owning the row set: for entry 0 the low 32 bits
  // of this control's record address, an identity token only; 0 marks a free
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
// entry, the control itself, versions 0. Returns the new list, which lives in
// the control's pool under its allocation tag.
RowSetList* gfRowSetListFresh(ReportObject* report);

// Raises the current version of entry `index` of the control's list, when the
// control has a list holding that entry.
void gfRowSetNoteChange(ReportObject* report, int32_t index);
