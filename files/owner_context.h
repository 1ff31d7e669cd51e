// The owner context: the record of the embedding host on whose behalf a
// report is built, handed from report to report. The syntax compiler reads
// whether the host wants errors without message boxes; the library
// manager keeps the libraries it opened on the context's behalf.
#pragma once

#include <cstdint>

struct HashTable;

struct OwnerContext {
  uint32_t noMessageBoxes;  // nonzero: errors go to the caller's buffer only
  HashTable* libraryCache = nullptr;  // open libraries by lower-cased name; null: none kept
};
