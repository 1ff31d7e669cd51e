// A column's code table, built from the column's values text (items
// separated by "/", each a display value, a tab and a data value): its items
// with two hash tables to find them by display text and by data text.
#pragma once

#include <cstdint>

struct HashTable;
struct ReportObject;

struct CodeTableEntry {
  char* display;  // pool texts
  char* data;
};

struct CodeTable {
  uint16_t capacity;
  uint16_t count;
  HashTable* byDisplay;
  HashTable* byData;
  CodeTableEntry entries[];  // capacity entries, count in use
};

// Frees both halves of every item (display and data texts), the two hash
// tables and the table, in the report's pool. Null is ignored.
void gfCodeTableFree(ReportObject* report, CodeTable* table);
