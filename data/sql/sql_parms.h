// The parameter string of a connection ("name = value, ..."): reading its
// items, setting one, testing one for a true value; and the collapsing of
// blank runs in a SQL text. Results live in the block's (or the given) heap.
#pragma once

#include <cstdint>

#include "data/dbi/dbi_block.h"
#include "data/sql/sql_scan_records.h"

struct PoolHeap;

constexpr std::size_t kSqlParmNameLimit = 256;

// The block's parameter string as an ShList of ScanParm in the result field
// (0 without a string): a value in single quotes (two standing for one) is
// the text value, a run of digits the number value; an item with any other
// value is dropped, an item without a value kept only when it is the last.
void gfSqlParseParms(DbiBlock* block);

// Frees a list of ScanParm with their texts.
void sqlFreeParms(DbiBlock* block, ShList* list);

// The parameter string with the value of item `name` (compared without
// regard to case) replaced by `value`, or with "name=value" appended (after
// ", " when the string is not empty). The new string, in the block's heap,
// replaces and frees the old one and is returned.
char* gfSqlSetParm(DbiBlock* block, const char* name, const char* value);

// 1 when the item's number is not 0 or its text is "YES" or "TRUE" (any
// case), else 0.
int gfSqlParmIsTrue(const ScanParm* parm);

// A new text in `heap` under `tag`: `text` with every space that follows
// another space outside single- and double-quoted strings dropped; tabs and
// line ends stay. Null for a null text.
char* gfSqlCollapseBlanks(PoolHeap* heap, uint32_t tag, const char* text);
