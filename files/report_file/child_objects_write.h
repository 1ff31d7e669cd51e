// Writing the child-report definitions of a report file: one "source_N" and
// "object_N" pair in "gfstg" for every distinct child definition of the
// whole tree (nested reports and drop-down child reports, at any depth),
// numbered from 1 in the order met, and the "gflookup" table naming them.
#pragma once

#include <cstdint>

#include "platform/ole/ole_interfaces.h"

struct HashTable;
struct ObjectRecord;
struct ReportObject;

// The state one save of the child definitions shares over the whole tree.
struct ChildSaveContext {
  IStorage* childStorage;  // "gfstg"
  IStorage* oleStorage;    // "olestg"
  IStream* lookup;         // "gflookup", made first so that it leads "gfstg"
  HashTable* names;        // ChildLookupEntry records by name, 503 buckets
  int16_t count;           // the last number N given
  uint32_t tag;            // owner tag of the entries in the report's pool
  bool failed;             // a definition could not be written in full
};

// Writes "gfstg" with "gflookup" and every child definition of `report`
// into `root`, whose "olestg" receives the children's OLE objects. 0, or -8
// when "olestg", "gfstg" or "gflookup" cannot be opened or made, or the
// table or a definition cannot be written.
int rfWriteChildDefinitions(IStorage* root, ReportObject* report);

// Walks the nested report objects and then the columns of `report` with
// gfSaveDW.
void gfSaveChildObjects(ReportObject* report, ChildSaveContext* context);

// Object walk callback (`argument` the ChildSaveContext*): saves the child
// definition of a nested report object or of a column with a drop-down
// child report, once per name, as a fresh compile of the live child's
// current source; then its OLE objects and, recursively, its own children.
// A child without a live instance, or whose name does not fit the lookup
// entry, is not saved. Always 0, so the walk goes on.
int gfSaveDW(ReportObject* report, ObjectRecord* object, void* argument);

// Writes the lookup table's record count and its records (44 bytes each, in
// the table's bucket order) into "gflookup": true when all were written.
bool gfWriteChildLookup(ChildSaveContext* context);
