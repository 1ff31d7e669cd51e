// The parts of the TABLE statement that Modify's TABLE request and the link
// phase reuse: one column, the argument list, a crosstab data chunk and the
// filter.
#pragma once

#include <cstdint>

#include "model/syntax/compile_context.h"
#include "model/records/table_record.h"

// A column as the statement reads it: the TableColumn (in the compile's
// scratch memory, its texts in the report's heap) and its validation texts,
// compiled once the table exists, with where they were read.
struct ColumnDraft {
  TableColumn column;
  char* validationText;
  char* validationMessageText;
  bool hasType;
};

// "(" column attributes ")": a new column, or null on error. A column needs a
// TYPE or a COMPUTE, and a DBNAME or a COMPUTE.
ColumnDraft* gfSynParseTableColumn(CompileContext* ctx);

// "(" then ("(" quoted name "," type word ")" [","])... ")": the declared
// arguments as a counted array in the report's heap, or null on error.
ArgumentDeclarationList* gfSynArguments(CompileContext* ctx);

// Puts a copy of `text` into chunk `n` (0-based) of `chunks`, grown as
// needed (skipped slots stay null), and sets its count to n + 1. Returns the
// array, or null when memory failed.
CrosstabData* gfSynCrosstabData(CompileContext* ctx, int32_t n, CrosstabData* chunks, const char* text);

// The table's filter: `text` compiled as a boolean value without the default
// form; a placeholder (retried by the link phase) when it does not compile.
CompiledExpr* gfSynTableFilter(CompileContext* ctx, const char* text);
