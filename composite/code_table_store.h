// The code table's storage steps, shared by the values-text parser and the
// single-entry setter: storing an entry without indexing, and indexing.
#pragma once

#include <cstdint>

struct CodeTable;
struct ReportObject;

// gfCodeTableSet without the re-indexing: for building many entries at once.
CodeTable* codeTableStore(ReportObject* report, CodeTable* table, int32_t index, const char* text, int which);

// Replaces both indexes of `table` by new ones over every entry, data index
// first; of entries with equal keys the lowest index is the one found.
void codeTableIndex(ReportObject* report, CodeTable* table);
