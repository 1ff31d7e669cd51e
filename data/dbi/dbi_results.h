// The lists and tables that commands leave in a block: the block's string
// list, and the freeing and searching of the lists and hash tables of driver
// entries that a command answers in the block's pointer argument.
#pragma once

#include <cstdint>

#include "data/dbi/dbi_block.h"

// An entry of a driver's hash table result (a driver table of the block).
struct DbiHashResultEntry {
  char* name;
  char* owner;
  int32_t reserved[3];
  char* remark;
  int32_t more[8];
};

// An entry of a driver's list result.
struct DbiListResultEntry {
  char* name;
  char* owner;
  int32_t reserved[9];
};

// Appends a copy of `text` (in the block's heap) to the block's string list,
// creating the list on first use.
void dbiStringListAppend(DbiBlock* block, const char* text);

// Frees the texts of the block's string list and the list.
void dbiFreeStringList(DbiBlock* block);

// Frees every DbiHashResultEntry of the hash table in the pointer argument
// (its name, owner and remark first), then the table. A null table is fine.
void dbiFreeHashResult(DbiBlock* block);

// Frees every DbiListResultEntry of the list in the pointer argument (its
// name and owner first), then the list. A null list is fine.
void dbiFreeListResult(DbiBlock* block);

// Sets the block's result to the first DbiListResultEntry of the list in the
// pointer argument whose name equals the table argument without regard to
// case, or 0.
void dbiFindListResult(DbiBlock* block);

// Free the list in the pointer argument with its entries: entries holding no
// texts of their own (the FROM-list entries of the SQL scanner), entries
// holding one text at their start, entries holding up to three texts at
// their start (null texts are skipped).
void dbiFreeScanTables(DbiBlock* block);
void dbiFreeSingleTextList(DbiBlock* block);
void dbiFreeTripleTextList(DbiBlock* block);
