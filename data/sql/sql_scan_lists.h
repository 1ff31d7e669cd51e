// The SQL text scanners that serve other hosts of the engine: the whole
// select list with its stars expanded, GROUP BY and ORDER BY lists, WHERE
// and HAVING predicates and the test for an aggregate select. They read the
// block's request text like the engine's own scanners and leave ShLists of
// entries in the block's heap in the result field.
#pragma once

#include "data/dbi/dbi_block.h"
#include "data/sql/sql_scan_records.h"

constexpr uint16_t kSqlScanSelectList = 190;
constexpr uint16_t kSqlDescribeTableColumns = 9;
constexpr uint16_t kSqlScanWhere = 238;

// Clause modes of the block's size field.
constexpr intptr_t kSqlClauseGroupBy = 1;
constexpr intptr_t kSqlClauseOrderBy = 2;
constexpr intptr_t kSqlClauseWhere = 3;
constexpr intptr_t kSqlClauseHaving = 4;

// The select list as ScanColumnEntry items. The position field holds the
// ScanTableEntry list of the FROM scan, the length field a flag to resolve
// aliases. Star items become one entry per column the driver lists for the
// matching tables (command 9). A driver that answers command 190 ends the
// scan with its own result.
void gfSqlScanSelectList(DbiBlock* block);

// The GROUP BY (clause mode 1) or ORDER BY (mode 2) list as ScanColumnEntry
// items with their ascending flags; aliases resolved as for the select list.
void gfSqlScanGroupOrder(DbiBlock* block);

// The WHERE (mode 3) or HAVING (mode 4) predicates as ScanPredicate items.
// A piece that cannot be read ends the scan with error 999 at it; the
// predicates read so far stay, the last one without its logic word.
void gfSqlScanPredicates(DbiBlock* block);

// 1 when the select groups, unites or is distinct, or an aggregate function
// is called before its FROM; else 0.
int gfSqlIsAggregateSelect(DbiBlock* block);

// Frees a list of ScanColumnEntry (with their texts) or of ScanPredicate.
void sqlFreeColumnEntries(DbiBlock* block, ShList* list);
void sqlFreePredicates(DbiBlock* block, ShList* list);
