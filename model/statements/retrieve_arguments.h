// Retrieval-argument references in a retrieve or procedure text: the scan
// that replaces each ":name" (outside single-quoted literals) with the byte
// 0x01 and lists the names, and the binding of those names to the declared
// arguments. Modify uses both when it changes a retrieve text.
#pragma once

struct CompileContext;
struct TableRecord;

// The byte that stands for an argument reference in a marked select text.
constexpr char SELECT_ARGUMENT_MARK = 0x01;

// A copy of `text` in the report's heap with every argument reference
// replaced by SELECT_ARGUMENT_MARK; the references (names with their ":", in
// order) become the table's referenced-argument list, which stays null when
// there is none. A reference is ":" and a letter followed by letters,
// digits, "_" and "$"; colons inside single quotes ('' staying inside) are
// copied as they stand. Null only when memory failed.
char* gfSynScanRetrieveArgs(CompileContext* ctx, TableRecord* table, const char* text);

// Binds each reference to the first declared argument of the same name
// without regard to case, storing its index. 1 when every reference binds
// (or there is none), 0 when one names no declared argument or references
// exist without declared arguments.
int gfSynBindRetrieveArgs(CompileContext* ctx, TableRecord* table);
