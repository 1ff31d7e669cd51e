// The group record: one GROUP statement of a report, with its header and
// trailer bands, its sort and aggregates and its grouping expressions, which
// follow the record in the same piece of memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/records/foreign_types.h"

struct BandRecord;

struct GroupRecord {
  GroupRecord* next;  // chain in ascending level
  GroupRecord* previous;
  BandRecord* header;
  BandRecord* trailer;
  // Null, or a sort-key list; the compiler writes SORT as one key whose value
  // is an unresolved constant string holding the text.
  SortKeyList* sort;
  AggregateList* aggregates;
  int16_t position;  // the LEVEL while compiling, the 0-based chain position after linking
  int16_t expressionCount;
  uint8_t newPage;
  uint8_t resetPageCount;
  CompiledExpr* expressions[];  // one per BY item
};

// Native bytes of a group record with `expressionCount` grouping expressions.
constexpr std::size_t groupRecordSize(int expressionCount) {
  return offsetof(GroupRecord, expressions) + sizeof(CompiledExpr*) * static_cast<std::size_t>(expressionCount);
}
